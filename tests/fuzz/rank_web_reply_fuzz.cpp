// The lobby's two web replies are JSON bodies: the first byte picks which
// ("rank_friends" or "rank_world"), the rest is the body. Whatever the body,
// the readers take it or refuse it without reading a value of the wrong type,
// and what they take is stored within the fields of the lists.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Info.h"
#include "Rank_Web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool friends = (data[0] & 1) == 0;
    const char* body = reinterpret_cast<const char*>(data) + 1;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(body, body + size - 1, &root, &errors)) return 0;
    g_Info.m_Play_Index = 1207;
    if (friends) {
        Rank_Web::Friends_Reply reply;
        if (!Rank_Web::Parse_Friends(root, reply)) return 0;
        Rank_Web::Commit_Friends(reply);
        if (strnlen(g_Info.m_Grade_Name, sizeof g_Info.m_Grade_Name) >= sizeof g_Info.m_Grade_Name) __builtin_trap();
    } else {
        {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            for (int play : {9001, 9002, 10023}) {
                auto* e = new Net_Info_Rank();
                e->m_Play_Index = play;
                g_Info.m_World_List.Add(e);
            }
        }
        std::vector<Rank_Web::World_Entry> entries;
        if (Rank_Web::Parse_World(root, entries)) Rank_Web::Commit_World(entries);
    }
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List, &g_Info.m_World_List}) {
        for (const Net_Info_Rank* e = list->Get_First(); e; e = e->m_pNext) {
            if (strnlen(e->m_Nickname, sizeof e->m_Nickname) >= sizeof e->m_Nickname) __builtin_trap();
            if (strnlen(e->m_Open_ID, sizeof e->m_Open_ID) >= sizeof e->m_Open_ID) __builtin_trap();
            if (strnlen(e->m_Pic, sizeof e->m_Pic) >= sizeof e->m_Pic) __builtin_trap();
        }
        list->Reset();
    }
    return 0;
}
