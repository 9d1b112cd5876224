/*
 * Answers login queries by looking a key up in one of two maps and writing the result as JSON
 * text. A handler on the peer takes one request parameter, hands it to the matching reply method
 * and wraps the returned text. The reply methods only read the maps, so they also work without a
 * peer. The maps must be filled before Install, which takes a snapshot.
 */
#include "peers/Web_Service_Login.h"

#include <json/json.h>

namespace peers {

namespace {
std::string Write(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    // An empty indentation keeps the whole reply on one line.
    b["indentation"] = "";
    return Json::writeString(b, v);
}
}  // namespace

std::string Web_Service_Login::Profile_Reply(const std::string& openId) const {
    Json::Value root(Json::objectValue);
    const auto it = m_Profiles.find(openId);
    if (it == m_Profiles.end()) {
        // The flag is a string, and a miss is "-1" here but "0" in Fastra_Reply.
        root["flag"] = "-1";
        root["retMap"] = Json::Value(Json::objectValue);
        return Write(root);
    }
    Json::Value info(Json::objectValue);
    info["nickname"] = it->second.m_Nickname;
    info["upic"] = it->second.m_Upic;
    info["utype"] = it->second.m_Utype;
    info["payment"] = it->second.m_Payment;
    root["flag"] = "1";
    root["retMap"]["info"] = info;
    return Write(root);
}

std::string Web_Service_Login::Fastra_Reply(const std::string& token) const {
    Json::Value root(Json::objectValue);
    const auto it = m_Tokens.find(token);
    if (it == m_Tokens.end()) {
        root["flag"] = "0";
        root["msg"] = "token expired";
        root["retMap"]["info"]["code"] = "E401";
        return Write(root);
    }
    root["flag"] = "1";
    root["msg"] = "";
    root["retMap"]["info"]["accountID"] = it->second;
    return Write(root);
}

void Web_Service_Login::Install(Http_Peer& peer) const {
    // Both handlers share this copy, so it lives as long as either of them, even after the
    // original object is gone.
    auto self = std::make_shared<Web_Service_Login>(*this);
    peer.On_Web("userAction_getInfo.action", [self](const Http_Peer::Request& r) {
        const auto it = r.params.find("openid");
        // A request without the parameter is looked up under the empty key.
        return Http_Peer::Reply::Json(self->Profile_Reply(it == r.params.end() ? std::string() : it->second));
    });
    peer.On_Web("userAction_getFastra.action", [self](const Http_Peer::Request& r) {
        const auto it = r.params.find("vamtok");
        return Http_Peer::Reply::Json(self->Fastra_Reply(it == r.params.end() ? std::string() : it->second));
    });
}

}  // namespace peers
