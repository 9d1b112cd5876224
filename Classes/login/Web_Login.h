#pragma once
// The two web service requests of the login: the profile query
// "rank_userinfo" after every platform login and the store-channel login
// "fastra-login". Sending builds the web request frame; Completed() is the
// title screen's reply handler: it parses the reply, stores what it carries
// and tells the screen what to do next. Everything here runs on the GL thread.
#include <json/json.h>

#include <string>

#include "Web_Request.h"

class Web_Login {
public:
    static constexpr const char* TAG_RANK_USERINFO = "rank_userinfo";
    static constexpr const char* TAG_FASTRA_LOGIN = "fastra-login";
    static constexpr const char* ACTION_GET_INFO = "userAction_getInfo.action";
    static constexpr const char* ACTION_GET_FASTRA = "userAction_getFastra.action";
    // Settings key of the channel's numeric product id (slot 2 of a store-channel login).
    static constexpr const char* FASTRA_PRODUCT_ID = "QV_FASTRA_PRODUCT_ID";
    static constexpr const char* FASTRA_PRODUCT_ID_DEFAULT = "3000000001";

    enum Outcome {
        IGNORED,          // no response, or a tag this handler does not know
        FAILED,           // unusable reply: the alarm box is open with kind 3
        PROFILE_STORED,   // the web profile is in g_Info: offer the start touch
        FASTRA_DONE,      // g_CHK_LogIn raised (1 logged in, 10 refused)
    };

    // What "rank_userinfo" answers.
    struct Profile {
        std::string nickname;
        std::string upic;
        int utype = 0;
        int payment = 0;
        bool generated = false;  // no profile yet: a random head number
    };

    static Web_Request Rank_Userinfo_Request(const char* openId);
    static Web_Request Fastra_Login_Request(const char* token);
    template <class T>
    static void Send_Rank_Userinfo(const char* openId, T* target) {
        Rank_Userinfo_Request(openId).Send(TAG_RANK_USERINFO, target);
        Log_Sent(TAG_RANK_USERINFO);
    }
    template <class T>
    static void Send_Fastra_Login(const char* token, T* target) {
        Fastra_Login_Request(token).Send(TAG_FASTRA_LOGIN, target);
        Log_Sent(TAG_FASTRA_LOGIN);
    }

    static Outcome Completed(engine::HttpResponse* response);

    // ---- pieces, public for the tests
    static bool Parse_Profile(const Json::Value& root, Profile& out);
    static void Store_Profile(const Profile& profile);
    // The store-channel reply: fills the login record and raises g_CHK_LogIn
    // (1, or 10 for a refusal or an account id that does not fit its slot).
    static bool Parse_Fastra(const Json::Value& root);

private:
    static void Log_Sent(const char* tag);
};
