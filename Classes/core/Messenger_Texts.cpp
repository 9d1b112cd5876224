/*
 * Turns refusal codes into texts of the shared table, with a fallback text for codes that have no
 * entry.
 */
#include "Messenger_Texts.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"

namespace {
const char* const kOther_Gift = "상대방에게 지금은\n콩도리선물을 할 수 없습니다";
}  // namespace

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

void Choco_Present_Message(int code, char* out, int size) {
    // Writes nothing without a buffer; a text longer than size - 1 bytes is cut and still
    // terminated.
    if (!out || size <= 0) return;
    std::snprintf(out, static_cast<size_t>(size), "%s", Messenger_Code_Text(code, kOther_Gift));
}
