/*
 * Invites a chosen friend to the player's own school through the Java side. On_Invate fills the
 * question popup, On_Option sends the invitation once the friend's option allows it, and the tick
 * collects the answer from a global flag. Both handlers look the school up again in the tables,
 * because nothing about it is stored in the box.
 */
#include "Util_School_Invite_Box.h"

#include <cstring>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Scene_Student_Rank.h"
#include "Social_Java_Entry.h"
#include "School_Tables.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Util_School_Invite_Box";
}

bool Util_School_Invite_Box::init() {
    return Build({224.f, 0.f, 34.f});
}

void Util_School_Invite_Box::Set_Owner(Scene_Student_Rank* owner) {
    // Without an owner the request owner is null as well, so the two are set and cleared together.
    Util_Friend_Box::Set_Owner(owner, owner ? &owner->Net() : nullptr);
}

void Util_School_Invite_Box::On_Invate(const Net_Info_Rank& f) {
    // With no known school there is no text to fill, and the popup label keeps what it had.
    if (!School_Tables::Find(g_Info.m_wSchool)) return;
    char text[256];
    g_TEXT.Format_Text(text, sizeof text, 167, f.m_Nickname);
    m_pPopup_Label[POP_INVITE]->setString(text);
}

void Util_School_Invite_Box::On_Option(const School_Requests::Option_Reply& o) {
    if (o.m_Message != 1) {
        Open_Popup(POP_MESSAGE);
        return;
    }
    const School_Info* school = School_Tables::Find(g_Info.m_wSchool);
    if (!school) {
        QV_LOGE(kTag, "own school %d is in no school table: no invitation", g_Info.m_wSchool);
        // No Java call was made on this path, so no answer will come to end it; Self_Run(true) is
        // called here instead.
        Self_Run(true);
        return;
    }
    School_Requests::Admission own;
    School_Requests::Own_Texts(own);
    const std::string name = School_Tables::Field(school->m_Name, sizeof school->m_Name);
    // The friend's messenger id is the messenger's own: only its length is logged.
    QV_LOGD(kTag, "school invitation to a friend (id of %zu bytes)", std::strlen(m_Target_Open_ID));
    Wait_For_Java();
    // The name is a local string, so the pointer passed here is valid only until this function
    // returns.
    mirelSendMessage_School_Invite(m_Target_Open_ID, own.m_Nickname, name.c_str(), INVITE_CODE, INVITE_PICTURE);
}

void Util_School_Invite_Box::updateTime_Process(float dt) {
    Take_Java_Answer(g_CHK_SCHOLL_INVITE.exchange(0, std::memory_order_acq_rel), 168);
    Util_Friend_Box::updateTime_Process(dt);
}
