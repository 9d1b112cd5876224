/*
 * Carries the result of a gift message over to the flag that the gift request waits for, and
 * writes a friend's cool-down into the shared table of g_Info. The flag is set only inside
 * handed-over closures; the table is touched only under its mutex.
 */
#include "Choco_Present.h"

#include <mutex>
#include <string>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Entry.h"
#include "Messenger_Texts.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

std::atomic<int> g_CHK_CHOCO_PRESENT{0};

namespace {
const char* const kTag = "QV";
}  // namespace

void Choco_Present_Choco(int code) {
    QV_LOGD(kTag, "Java_com_orbelco_brqs_dorvelta_Quorvan_ChocoPresentChoco: code = %d", code);
    if (code == 0) {
        Java_Entry_Hand_Over([] { g_CHK_CHOCO_PRESENT.store(1, std::memory_order_release); });
        return;
    }
    char message[256];
    Choco_Present_Message(code, message, sizeof message);
    // Both texts are copied into the closure, since message is a local buffer that ends with this
    // call.
    Java_Entry_Hand_Over([text = std::string(message), title = std::string(g_TEXT.Get_Text(51))] {
        engine::MessageBox::show(text.c_str(), title.c_str());
        g_CHK_CHOCO_PRESENT.store(-1, std::memory_order_release);
    });
}

bool Set_Choco_Cool_Down(int playIndex, float seconds) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    Choco_Present_Info* table = g_Info.m_pChoco_Present;
    if (!table) {
        QV_LOGE(kTag, "Scene_Rank: no gift cool-down table, cool-down of %d not kept", playIndex);
        return false;
    }
    int count = g_Info.m_Choco_Present_Count;
    if (count < 0) count = 0;
    if (count > Info::CHOCO_PRESENT_MAX) count = Info::CHOCO_PRESENT_MAX;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        // The walk goes on after a match, so duplicate entries of one friend never disagree.
        if (table[i].m_Play_Index != playIndex) continue;
        table[i].m_fTime = seconds;
        found = true;
    }
    if (found) return true;
    int slot = count;
    if (count == Info::CHOCO_PRESENT_MAX) {
        slot = 0;
        // Times 30, 5 and 12 pick entry 1; on a tie the lower index stays.
        for (int i = 1; i < count; ++i)
            if (table[i].m_fTime < table[slot].m_fTime) slot = i;
        QV_LOGW(kTag, "Scene_Rank: gift cool-down table full, entry %d reused", slot);
    } else {
        ++count;
    }
    table[slot].m_Play_Index = playIndex;
    table[slot].m_fTime = seconds;
    g_Info.m_Choco_Present_Count = count;
    return true;
}
