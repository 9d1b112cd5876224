/*
 * Brags about the player's total score to a chosen friend, then reports the brag to the server. A
 * reply of 1 from the option request leads to the Java call, whose answer waits in a global flag
 * until the next tick takes it. On_Reward_Yes starts the server request, whose reply raises an
 * atomic flag that the same tick reads before it runs the base class.
 */
#include "Util_Proud_Box.h"

#include <cstdio>
#include <cstring>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Menu_Ex.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Social_Java_Entry.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

namespace {
const char* const kTag = "Util_Proud_Box";
}

bool Util_Proud_Box::init() { return Build({196.f, 68.f, 102.f}); }

void Util_Proud_Box::CHK_Proud_Account() {
    for (Cell& c : m_Cells) c.item->setEnabled(false);
}

void Util_Proud_Box::On_Invate(const Net_Info_Rank& f) {
    QV_LOGD(kTag, "선택 친구 리스트 --> %d", m_nSelected);
    char text[256];
    g_TEXT.Format_Text(text, sizeof text, 165, f.m_Nickname);
    m_pPopup_Label[POP_INVITE]->setString(text);
    g_TEXT.Format_Text(text, sizeof text, 166, f.m_Nickname);
    m_pPopup_Label[POP_REWARD]->setString(text);
}

void Util_Proud_Box::On_Option(const School_Requests::Option_Reply& o) {
    // Only a value of exactly 1 goes on; with any other the message popup opens and no brag is
    // sent.
    if (o.m_Message != 1) {
        Open_Popup(POP_MESSAGE);
        return;
    }
    // The messenger post of the brag: the Java side answers through the brag entry point.
    School_Requests::Admission own;
    School_Requests::Own_Texts(own);
    char score[16];
    std::snprintf(score, sizeof score, "%d", g_Info.Get_Total_Score());
    QV_LOGD(kTag, "brag to a friend (id of %zu bytes)", std::strlen(m_Target_Open_ID));
    // The wait begins before the Java call, so the box is already pending when an answer can
    // arrive.
    Wait_For_Java();
    JXFriendProud(m_Target_Open_ID, own.m_Nickname, score);
}

void Util_Proud_Box::updateTime_Process(float dt) {
    // The exchange reads and clears the flag in one step, so an answer is taken once and one that
    // arrives between ticks is kept.
    Take_Java_Answer(g_CHK_CHOCO_PRESENT_PROUD.exchange(0, std::memory_order_acq_rel), 166);
    if (m_nProud_Done.exchange(0, std::memory_order_acq_rel) != 0) Self_Run(true);
    Util_Friend_Box::updateTime_Process(dt);
}

void Util_Proud_Box::On_Reward_Yes() { Start(&Util_Proud_Box::do_Socket_Proud, "PT_CS_PROUD"); }

void Util_Proud_Box::Retry(int packetType) {
    if (packetType == PT_CS_PROUD) {
        Start(&Util_Proud_Box::do_Socket_Proud, "PT_CS_PROUD");
        return;
    }
    Util_Friend_Box::Retry(packetType);
}

void* Util_Proud_Box::do_Socket_Proud(void* arg) {
    auto* self = static_cast<Util_Proud_Box*>(arg);
    // NET_PROUD runs as an argument, so the request has returned before Net_Thread_End gets its
    // result.
    Net_Thread_End(self->m_pNet, self->NET_PROUD(), PT_CS_PROUD);
    return nullptr;
}

int Util_Proud_Box::NET_PROUD() {
    Net_Request req(PT_CS_PROUD, "PT_CS_PROUD", m_pNet);
    School_Requests::Proud(req);
    req.With_Spinner().Screen([&](const Net_Reply& r) {
        if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_PROUD: result %d", r.Result());
        // Raised for a failed result too, so the tick calls Self_Run(true) either way.
        m_nProud_Done.store(1, std::memory_order_release);
    });
    return req.Run();
}
