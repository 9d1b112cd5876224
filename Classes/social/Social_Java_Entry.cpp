/*
 * Turns result codes from the Java side into flags the social screens poll. Every entry point
 * hands its work to the GL thread: code 0 raises the flag to 1, while any other code is turned
 * into a message, shown in a box, and then marked with -1. The flag is written last, so a screen
 * that sees -1 finds the box already requested.
 */
#include "Social_Java_Entry.h"

#include <string>

#include "GAME_INFO_TEXT.h"
#include "Java_Entry.h"
#include "Messenger_Texts.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

std::atomic<int> g_CHK_CHOCO_PRESENT_INVITE{0};
std::atomic<int> g_CHK_CHOCO_PRESENT_SCHOOL{0};
std::atomic<int> g_CHK_SCHOLL_INVITE{0};
std::atomic<int> g_CHK_CHOCO_PRESENT_PROUD{0};

namespace {

const char* const kTag = "Social_Java_Entry";

const char* const kNotice = "알림";

// A failed answer's message box, then its flag: both on the GL thread.
void Failed(std::atomic<int>& flag, const char* message, const char* title = nullptr) {
    // The strings are copied into the closure because message may point to the caller's stack
    // buffer, gone by the time the closure runs. The flag is held by reference, which works
    // because the flags are globals. A null title is replaced by text 51 here, on the calling
    // thread.
    Java_Entry_Hand_Over([&flag, text = std::string(message), title = std::string(title ? title : g_TEXT.Get_Text(51))] {
        engine::MessageBox::show(text.c_str(), title.c_str());
        flag.store(-1, std::memory_order_release);
    });
}

void Sent(std::atomic<int>& flag) {
    Java_Entry_Hand_Over([&flag] { flag.store(1, std::memory_order_release); });
}

// The messenger's refusals of school invitations and brags.
const char* Messenger_Refusal(int code, const char* other) {
    // Several codes share one text: -14, -16 and -17 all give the same refusal. A code not listed
    // gets the caller's own fallback, which is how invitations and brags differ.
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

}  // namespace

// Uses the shared Messenger_Code_Text rather than Messenger_Refusal; only the fallback text is
// given here.
const char* Social_Invite_Message(int code) { return Messenger_Code_Text(code, "상대방에게 지금은\n친구초대를 할 수 없습니다"); }

int Social_Entry_ChocoPresentInvite(int code) {
    QV_LOGD(kTag, "ChocoPresentInvite: code %d", code);
    if (code == 0) {
        Java_Entry_Hand_Over([] { g_CHK_CHOCO_PRESENT_INVITE.store(1, std::memory_order_release); });
    } else {
        Failed(g_CHK_CHOCO_PRESENT_INVITE, Social_Invite_Message(code));
    }
    return 0;
}

const char* Social_School_Invite_Message(int code) {
    return Messenger_Refusal(code, "상대방에게 지금은\n학교초대를 할 수 없습니다");
}

const char* Social_Proud_Message(int code) { return Messenger_Refusal(code, "상대방에게 지금은\n자랑하기를 할 수 없습니다"); }

void Social_Entry_ChocoPresentChocoSchool(int code) {
    QV_LOGD(kTag, "ChocoPresentChocoSchool: code %d", code);
    if (code == 0) return Sent(g_CHK_CHOCO_PRESENT_SCHOOL);
    char message[256];
    // The text is built in a local buffer, which is enough because Failed copies it before this
    // function returns.
    Choco_Present_Message(code, message, sizeof message);
    Failed(g_CHK_CHOCO_PRESENT_SCHOOL, message);
}

void Social_Entry_SchoolInvite(int code) {
    QV_LOGD(kTag, "SchoolInvite: code %d", code);
    if (code == 0) return Sent(g_CHK_SCHOLL_INVITE);
    Failed(g_CHK_SCHOLL_INVITE, Social_School_Invite_Message(code), kNotice);
}

int Social_Entry_ChocoPresentProud(int code) {
    QV_LOGD(kTag, "ChocoPresentProud: code %d", code);
    if (code == 0) {
        Sent(g_CHK_CHOCO_PRESENT_PROUD);
    } else {
        Failed(g_CHK_CHOCO_PRESENT_PROUD, Social_Proud_Message(code), kNotice);
    }
    return 0;
}
