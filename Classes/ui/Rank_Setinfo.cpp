#include "Rank_Setinfo.h"

#include <json/json.h>

#include <memory>

#include "Info.h"
#include "Json_Parse.h"
#include "Settings.h"
#include "Text_Copy.h"
#include "Url_Encode.h"
#include "Util_Alarm_Loading.h"
#include "Util_Popup.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "rank_setinfo";
}

engine::HttpRequest* Rank_Setinfo_Request(const char* nickname, const char* head) {
    std::string url = Settings::instance().Web_Service_URL() + "/userAction_setInfo.action";
    Url_Add_Param(url, "playindex", std::to_string(g_Info.m_Play_Index));
    Url_Add_Param(url, "openid", g_Info.m_Open_ID);
    Url_Add_Param(url, "nickname", nickname != nullptr ? nickname : "");
    Url_Add_Param(url, "upic", head != nullptr ? head : "");
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setHeaders({"Content-Type:application/x-www-form-urlencoded;"});
    request->setTag(kTag);
    return request;
}

Rank_Setinfo_Result Rank_Setinfo_Read(engine::HttpResponse* response, std::string* msg) {
    msg->clear();
    const std::vector<char>& body = response->responseData();
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        QV_LOGW(kTag, "reply failed: status %ld, %zu bytes", response->getResponseCode(), body.size());
        return RANK_SETINFO_FAILED;
    }
    Json::Value root;
    if (!Json_Parse(body.data(), body.size(), root) || !root.isObject()) {
        QV_LOGW(kTag, "reply is not a JSON object (%zu bytes)", body.size());
        return RANK_SETINFO_FAILED;
    }
    const Json::Value& flag = root["flag"];
    std::string flagText;
    if (flag.isString()) {
        flagText = flag.asString();
    } else if (flag.isInt64()) {
        flagText = std::to_string(flag.asInt64());
    } else if (flag.isUInt64()) {
        // Whole numbers above the signed range would throw on a signed read.
        flagText = std::to_string(flag.asUInt64());
    } else {
        QV_LOGW(kTag, "reply without a usable \"flag\"");
        return RANK_SETINFO_FAILED;
    }
    if (flagText != "-1") return RANK_SETINFO_OK;
    const Json::Value& text = root["msg"];
    if (text.isString()) *msg = text.asString();
    QV_LOGI(kTag, "refused by the server");
    return RANK_SETINFO_REFUSED;
}

void Rank_Setinfo_Send(Util_Popup* popup, engine::HttpTarget* target, const char* nickname, const char* head) {
    // One request at a time: input comes back with the reply.
    popup->Self_Run(false);
    if (gp_Util_Alarm_Loading != nullptr) gp_Util_Alarm_Loading->Set_Active(true);
    engine::HttpRequest* request = Rank_Setinfo_Request(nickname, head);
    // The popup is the target: it is held until the reply has run.
    request->setResponseCallback(popup, [target](engine::HttpClient* client, engine::HttpResponse* response) {
        target->onHttpRequestCompleted(client, response);
    });
    engine::HttpClient::instance().send(request);
}

bool Rank_Setinfo_Reply(engine::HttpResponse* response, const char* nickname, const char* head,
                        Rank_Setinfo_Result* result, std::string* msg) {
    if (response == nullptr) return false;
    if (gp_Util_Alarm_Loading != nullptr) gp_Util_Alarm_Loading->Set_Active(false);
    engine::HttpRequest* request = response->getHttpRequest();
    if (request == nullptr || request->getTag() != kTag) return false;
    *result = Rank_Setinfo_Read(response, msg);
    if (*result == RANK_SETINFO_OK) {
        if (nickname != nullptr) Copy_Text(g_Info.m_Nickname, nickname);
        if (head != nullptr) Copy_Text(g_Info.m_Head_Pic, head);
        Rank_Setinfo_Own_Rows(nickname, head);
    }
    return true;
}

void Rank_Setinfo_Own_Rows(const char* nickname, const char* head) {
    auto update = [nickname, head](Net_Info_Rank* row) {
        if (row == nullptr) return;
        if (nickname != nullptr) {
            row->m_Play_Index = g_Info.m_Play_Index;
            Copy_Text(row->m_Nickname, nickname);
        }
        if (head != nullptr) Copy_Text(row->m_Pic, head);
    };
    // An unknown open id would match every row that has none.
    if (g_Info.m_Open_ID[0] != '\0') {
        update(g_Info.m_Friend_List.Find_INFO(g_Info.m_Open_ID));
        update(g_Info.m_Friend_Rank_List.Find_INFO(g_Info.m_Open_ID));
    }
    update(g_Info.m_World_List.Find_INFO(g_Info.m_Play_Index));
}
