#include "Social_Java_Entry.h"

#include <string>

#include "GAME_INFO_TEXT.h"
#include "Java_Entry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

std::atomic<int> g_CHK_CHOCO_PRESENT_INVITE{0};

namespace {

const char* const kTag = "Social_Java_Entry";

// A failed answer's message box, then its flag: both on the GL thread.
void Failed(std::atomic<int>& flag, const char* message) {
    Java_Entry_Hand_Over([&flag, text = std::string(message), title = std::string(g_TEXT.Get_Text(51))] {
        engine::MessageBox::show(text.c_str(), title.c_str());
        flag.store(-1, std::memory_order_release);
    });
}

}  // namespace

const char* Social_Invite_Message(int code) { return Messenger_Code_Text(code, "상대방에게 지금은\n친구초대를 할 수 없습니다"); }

const char* Messenger_Code_Text(int code, const char* other) {
    switch (code) {
    case -14:
    case -16:
    case -17: return g_TEXT.Get_Text(90);
    case -30: return g_TEXT.Get_Text(91);
    case -31: return g_TEXT.Get_Text(93);
    case -32: return g_TEXT.Get_Text(92);
    case -13: return g_TEXT.Get_Text(94);
    case -11: return g_TEXT.Get_Text(95);
    case -10: return g_TEXT.Get_Text(96);
    default: return other;
    }
}

int Social_Entry_ChocoPresentInvite(int code) {
    QV_LOGD(kTag, "ChocoPresentInvite: code %d", code);
    if (code == 0) {
        Java_Entry_Hand_Over([] { g_CHK_CHOCO_PRESENT_INVITE.store(1, std::memory_order_release); });
    } else {
        Failed(g_CHK_CHOCO_PRESENT_INVITE, Social_Invite_Message(code));
    }
    return 0;
}
