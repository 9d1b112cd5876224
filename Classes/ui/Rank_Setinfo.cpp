/*
 * Sends a change of the player's own profile and applies it locally once the server has taken it.
 * Rank_Setinfo_Send blocks the popup and posts the request; the target's completion handler is
 * expected to pass the response to Rank_Setinfo_Reply, which checks the tag, has Rank_Setinfo_Read
 * judge the body and only on success writes g_Info and the cached list rows. Nothing local changes
 * before that, so a failed or refused reply leaves the old nickname and head in place.
 */
#include "Rank_Setinfo.h"

#include <json/json.h>

#include "Info.h"
#include "Text_Copy.h"
#include "Util_Alarm_Loading.h"
#include "Util_Popup.h"
#include "Web_Request.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "rank_setinfo";
}

engine::HttpRequest* Rank_Setinfo_Request(const char* nickname, const char* head) {
    // Both profile fields go out in each request; one that is null here is sent as an empty text.
    return Web_Request("userAction_setInfo.action")
        .Param("playindex", std::to_string(g_Info.m_Play_Index))
        .Param("openid", g_Info.m_Open_ID)
        .Param("nickname", nickname != nullptr ? nickname : "")
        .Param("upic", head != nullptr ? head : "")
        .Build(kTag, nullptr, nullptr);
}

Rank_Setinfo_Result Rank_Setinfo_Read(engine::HttpResponse* response, std::string* msg) {
    // Emptied first, so that msg holds text only after a refusal and never that of an earlier
    // reply.
    msg->clear();
    Json::Value root;
    if (!response->isSucceed() || !Web_Request::Parse_Reply(response, kTag, true, root) || !root.isObject()) {
        QV_LOGW(kTag, "reply failed: status %ld, %zu bytes", response->getResponseCode(), response->responseData().size());
        return RANK_SETINFO_FAILED;
    }
    // Only "-1" refuses: any other flag, or none, saves the change.
    if (Web_Request::Flag_Text(root) != "-1") return RANK_SETINFO_OK;
    Web_Request::Get_Text(root, "msg", *msg);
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
    // Done before the tag is checked, so a response to another request hides the spinner too. The
    // popup's input is not restored here; that is left to the caller.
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
    // The row is null when a list does not hold the player, which is no error: that list is then
    // skipped.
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
    // This lookup goes by play index, so it runs even when the open id is empty.
    update(g_Info.m_World_List.Find_INFO(g_Info.m_Play_Index));
}
