/*
 * Builds the two login requests and turns their replies into fields of g_Info and a value of
 * g_CHK_LogIn. Completed() picks the parser by the request's tag. A profile is first parsed into a
 * local Profile and reaches g_Info through Store_Profile() only once parsing has succeeded, while
 * the store-channel parser writes g_Info itself and raises g_CHK_LogIn last. A parser's false
 * means an unusable reply and leads to the alarm box; a refused login is a usable reply and
 * returns true.
 */
#include "Web_Login.h"

#include <cstdio>
#include <cstring>

#include "Info.h"
#include "Java_Bridge.h"
#include "Java_Entry.h"
#include "Random_Draw.h"
#include "Settings.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Web_Login";
const char* const kHead = "Scene_Title::onHttpRequestCompleted";

// Letters, digits, dot, underscore and hyphen pass, so a head name can hold no path separator; the
// ban on a leading dot also rules out "." and "..".
bool Is_Plain_Head(const std::string& s) {
    if (s.empty() || s[0] == '.') return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}
}  // namespace

Web_Request Web_Login::Rank_Userinfo_Request(const char* openId) {
    Web_Request request(ACTION_GET_INFO);
    request.Secret_Param("openid", openId ? openId : "");
    QV_LOGD(kTag, "Scene_Title::updateTime_Rank: request rank user info url = %s", request.Log_Url().c_str());
    return request;
}

Web_Request Web_Login::Fastra_Login_Request(const char* token) {
    Web_Request request(ACTION_GET_FASTRA);
    request.Secret_Param("vamtok", token ? token : "");
    QV_LOGD(kTag, "Scene_Title::fastraLogin: request url = %s", request.Log_Url().c_str());
    return request;
}

void Web_Login::Log_Sent(const char* tag) {
    // Compares the text, not the pointer; a tag other than the fastra one gets the rank line.
    if (std::strcmp(tag, TAG_FASTRA_LOGIN) == 0)
        QV_LOGD(kTag, "Scene_Title::fastraLogin: posted!!");
    else
        QV_LOGD(kTag, "Scene_Title::updateTime_Rank: request rank user info post");
}

bool Web_Login::Parse_Profile(const Json::Value& root, Profile& out) {
    // Cleared first, so that a reused Profile keeps nothing of an earlier reply, even when the
    // body is refused.
    out = Profile();
    // A body that is no JSON object is no reply of the service.
    if (!root.isObject()) {
        QV_LOGE(kTag, "%s: rank_userinfo is not a JSON object", kHead);
        return false;
    }
    // Flag "-1" returns before "retMap" is looked at. The head number comes from the remainder: a
    // draw of 35 gives 35 % 16 + 1 = 4, and 16 is the highest, which fits the 8 bytes with its
    // terminator.
    if (Web_Request::Flag_Text(root) == "-1") {
        char upic[8];
        std::snprintf(upic, sizeof upic, "%ld", QV_lrand48() % 16 + 1);
        out.upic = upic;
        out.generated = true;
        QV_LOGD(kTag, "%s: generate upic = %s", kHead, upic);
        return true;
    }
    // What the reply lacks, or holds of another type, stays empty or 0 and
    // the login goes on.
    Json::Value map, info;
    if (!Web_Request::Get_Object(root, "retMap", map) || !Web_Request::Get_Object(map, "info", info)) {
        QV_LOGW(kTag, "%s: rank_userinfo without \"retMap\".\"info\": empty profile", kHead);
        return true;
    }
    // An absent key is silent; only a key that is present with an unusable value is worth a
    // warning. Neither stops the parse.
    auto text = [&info](const char* key, std::string& value) {
        if (info.isMember(key) && !Web_Request::Get_Text(info, key, value))
            QV_LOGW(kTag, "%s: rank_userinfo %s is not a text: empty", kHead, key);
    };
    auto number = [&info](const char* key, int& value) {
        if (info.isMember(key) && !Web_Request::Get_Int(info, key, value))
            QV_LOGW(kTag, "%s: rank_userinfo %s is not a number: 0", kHead, key);
    };
    text("nickname", out.nickname);
    text("upic", out.upic);
    number("utype", out.utype);
    number("payment", out.payment);
    // The array also holds the terminator, so a name as long as sizeof is already too long: 16
    // bytes would take 15 characters. An overlong name is dropped whole, since a cut one would
    // name another picture.
    if (!out.upic.empty() && (!Is_Plain_Head(out.upic) || out.upic.size() >= sizeof g_Info.m_Head_Pic)) {
        QV_LOGE(kTag, "%s: head number refused (not a plain name of at most %zu bytes), shown empty", kHead,
                sizeof g_Info.m_Head_Pic - 1);
        out.upic.clear();
    }
    return true;
}

// Each field is overwritten, also with empty text or 0, so nothing of a previously stored profile
// shows through.
void Web_Login::Store_Profile(const Profile& p) {
    g_Info.m_payMent = p.payment;
    Copy_Text(g_Info.m_Nickname, p.nickname.c_str());
    Copy_Text(g_Info.m_Head_Pic, p.upic.c_str());
    g_Info.m_User_Type = p.utype;
    if (g_Info.m_Nickname[0] == '\0') QV_LOGD(kTag, "%s: nickname is empty", kHead);
    QV_LOGD(kTag, "%s: upic = %s, m_payMent = %d", kHead, g_Info.m_Head_Pic, g_Info.m_payMent);
}

// The result tells whether the reply was usable, not whether the login succeeded. On false
// g_CHK_LogIn is left as it was.
bool Web_Login::Parse_Fastra(const Json::Value& root) {
    std::string flag;
    if (!Web_Request::Get_Text(root, "flag", flag)) {
        QV_LOGE(kTag, "%s: fastra-login without a text \"flag\"", kHead);
        return false;
    }
    Json::Value map, info;
    // Looked up before the flag is judged, because a refusal reads its code from the same object.
    const bool has_info = Web_Request::Get_Object(root, "retMap", map) && Web_Request::Get_Object(map, "info", info);
    if (flag != "1") {
        std::string msg, code;
        // msg and code serve only the log line, so a failed read of either does not change the
        // outcome.
        Web_Request::Get_Text(root, "msg", msg);
        if (has_info) Web_Request::Get_Text(info, "code", code);
        QV_LOGD(kTag, "fastra-login: fail msg:%s, code:%s", msg.c_str(), code.c_str());
        g_CHK_LogIn.store(10, std::memory_order_release);
        return true;
    }
    std::string account;
    if (!has_info || !Web_Request::Get_Text(info, "accountID", account)) {
        QV_LOGE(kTag, "%s: fastra-login without a text accountID", kHead);
        return false;
    }
    const std::string openId = info_PlatFormName + "_" + account;
    // The account is tested itself, because openId holds at least the "_" and is never empty.
    // Platform "AB" and account "123" give "AB_123".
    if (account.empty() || !Text_Fits(g_Info.m_Open_ID, openId.c_str())) {
        QV_LOGE(kTag, "fastra-login: open id of %zu bytes does not fit %zu: failed login", openId.size(),
                sizeof g_Info.m_Open_ID);
        g_CHK_LogIn.store(10, std::memory_order_release);
        return true;
    }
    const std::string product = Settings::instance().Get(FASTRA_PRODUCT_ID, FASTRA_PRODUCT_ID_DEFAULT);
    Copy_Text(g_Info.m_Open_ID, openId.c_str());
    // All slots are emptied before slot 1 is filled, so no slot keeps a value of an earlier login.
    for (auto& slot : g_Info.m_Login_Info) slot[0] = '\0';
    Copy_Text(g_Info.m_Login_Info[1], product.c_str());
    QV_LOGD(kTag, "openid: (%zu bytes)", openId.size());
    // Must stay last: the release store makes the fields written above visible to a thread that
    // reads the 1 with acquire.
    g_CHK_LogIn.store(1, std::memory_order_release);
    return true;
}

Web_Login::Outcome Web_Login::Completed(engine::HttpResponse* response) {
    if (!response) return IGNORED;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    const bool profile = tag == TAG_RANK_USERINFO;
    const bool fastra = tag == TAG_FASTRA_LOGIN;
    Json::Value root;
    // A reply with an unknown tag is parsed too, so an unusable body gives FAILED whatever its
    // tag; IGNORED follows only after a successful parse.
    bool ok = Web_Request::Parse_Reply(response, kHead, !fastra, root);
    Profile p;
    if (ok && profile) ok = Parse_Profile(root, p);
    if (ok && fastra) ok = Parse_Fastra(root);
    if (!ok) {
        QV_LOGE(kTag, "%s: fail", kHead);
        if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Alarm(3, 0);
        return FAILED;
    }
    if (profile) {
        Store_Profile(p);
        QV_LOGD(kTag, "%s: set m_CHK_Auth_CHN = CHK_AUTH_CN_OVER", kHead);
        return PROFILE_STORED;
    }
    return fastra ? FASTRA_DONE : IGNORED;
}
