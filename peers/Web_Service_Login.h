#pragma once
// The web service's side of the login on an Http_Peer: the profile query
// "userAction_getInfo.action" (by open id) and the store-channel login
// "userAction_getFastra.action" (by token), answered from plain fields.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "peers/Http_Peer.h"

namespace peers {

class Web_Service_Login {
public:
    struct Profile {
        std::string m_Nickname = "Mossy Otter";
        std::string m_Upic = "7";
        int m_Utype = 1;
        int m_Payment = 3300;
    };

    // Open ids the service knows; any other gets flag "-1".
    std::map<std::string, Profile> m_Profiles;
    // Tokens the store channel accepts, with their account ids.
    std::map<std::string, std::string> m_Tokens;

    // Answers both actions on the peer from a copy of the fields as they
    // stand now (later changes are not seen).
    void Install(Http_Peer& peer) const;

    std::string Profile_Reply(const std::string& openId) const;
    std::string Fastra_Reply(const std::string& token) const;
};

}  // namespace peers
