/*
 * Turns a messenger result code into a flag that a screen can poll and, for a failure, into a text
 * for the player. Each entry logs the code, passes its flag's new value through Raise, and then
 * shows a box if the code is not 0. Invitations and brags share one table of fixed texts, while
 * gifts look theirs up in the game's text table.
 */
#include "School_Java_Entry.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"
#include "Java_Entry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

std::atomic<int> g_CHK_CHOCO_PRESENT_SCHOOL{0};
std::atomic<int> g_CHK_SCHOLL_INVITE{0};
std::atomic<int> g_CHK_CHOCO_PRESENT_PROUD{0};

namespace {

const char* const kTag = "QV";
const char* const kNotice = "알림";

// The messenger's refusal texts shared by invitations and brags.
const char* Messenger_Text(int code, const char* other) {
    // Codes -17, -16 and -14 share one text. An unlisted code, say -5, returns the caller's own
    // text unchanged.
    switch (code) {
        case -32: return "초대 메세지 1일쿼터 초과";
        case -31: return "초대메세지를 보낼 수 없는 사용자입니다.";
        case -30: return "게임 전체 쿼터 초과";
        case -17:
        case -16:
        case -14: return "메세지 수신을 차단한 사용자입니다";
        case -13: return "등록되지 않은 사용자입니다.";
        case -11: return "탈퇴한 사용자입니다.";
        case -10: return "해당 사용자를 찾을 수 없습니다.";
        default: return other;
    }
}

void Raise(std::atomic<int>& flag, int value) {
    // The lambda may run after Raise has returned, so value is captured by copy. The flag is
    // captured by reference and must therefore live as long as the program, as the globals above
    // do.
    Java_Entry_Hand_Over([&flag, value] { flag.store(value, std::memory_order_release); });
}

}  // namespace

void School_Gift_Message(int code, char* out, int size) {
    // -1 means no slot was found: code -16 falls through to slot 90, while -5 stays at -1 and gets
    // the fixed text below.
    int slot = -1;
    switch (code) {
        case -17:
        case -16:
        case -14: slot = 90; break;
        case -30: slot = 91; break;
        case -32: slot = 92; break;
        case -31: slot = 93; break;
        case -13: slot = 94; break;
        case -11: slot = 95; break;
        case -10: slot = 96; break;
        default: break;
    }
    // Printed through "%s", so a percent sign in a table text stays as it is. The text is cut to
    // size - 1 bytes plus the ending zero, so size must be at least 1.
    std::snprintf(out, static_cast<size_t>(size), "%s",
                  slot >= 0 ? g_TEXT.Get_Text(slot) : "상대방에게 지금은\n콩도리선물을 할 수 없습니다");
}

const char* School_Invite_Message(int code) {
    return Messenger_Text(code, "상대방에게 지금은\n학교초대를 할 수 없습니다");
}

const char* Proud_Message(int code) { return Messenger_Text(code, "상대방에게 지금은\n자랑하기를 할 수 없습니다"); }

void Choco_Present_Choco_School(int code) {
    QV_LOGD(kTag, "Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChocoSchool: code = %d", code);
    if (code == 0) {
        Raise(g_CHK_CHOCO_PRESENT_SCHOOL, 1);
        return;
    }
    Raise(g_CHK_CHOCO_PRESENT_SCHOOL, -1);
    char message[256];
    School_Gift_Message(code, message, sizeof message);
    engine::MessageBox::show(message, g_TEXT.Get_Text(51));
}

void School_Invite(int code) {
    QV_LOGD(kTag, "Java_com_orbelco_brqs_dorvelta_Quorvan_SchoolInvite: code = %d", code);
    Raise(g_CHK_SCHOLL_INVITE, code == 0 ? 1 : -1);
    if (code != 0) engine::MessageBox::show(School_Invite_Message(code), kNotice);
}

int Choco_Present_Proud(int code) {
    QV_LOGD(kTag, "Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentProud: code = %d", code);
    Raise(g_CHK_CHOCO_PRESENT_PROUD, code == 0 ? 1 : -1);
    if (code != 0) engine::MessageBox::show(Proud_Message(code), kNotice);
    return 0;
}
