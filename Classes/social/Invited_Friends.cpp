/*
 * Keeps the ids of invited friends in a linked list in g_Info: Read takes them from a reply
 * without touching that list, and the other functions replace, extend, count or copy it under the
 * table mutex.
 */
#include "Invited_Friends.h"

#include <cstring>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Text_Copy.h"

namespace {

Friend_Invite_Info* Entry(const std::string& id) {
    auto* e = new Friend_Invite_Info{};
    Copy_Text(e->m_Open_ID, id.c_str());
    return e;
}

}  // namespace

namespace Invited_Friends {

bool Read(Net_Reply& r, std::vector<std::string>& ids) {
    ids.clear();
    unsigned short count = 0;
    r >> count;
    // Stops at the first malformed read, whatever the count says. Ids read before it stay in the
    // vector, so callers must check the result.
    for (int i = 0; i < count && !r.Malformed(); ++i) {
        char id[ID_SIZE];
        if (r.Read_Text(id, ID_SIZE)) ids.emplace_back(id);
    }
    return !r.Malformed();
}

void Replace(const std::vector<std::string>& ids) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_Invite_Friend_List.Reset();
    for (const std::string& id : ids) g_Info.m_Invite_Friend_List.Add(Entry(id));
}

void Add(const std::string& id) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_Invite_Friend_List.Add(Entry(id));
}

int Count() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return g_Info.m_Invite_Friend_List.m_Count;
}

std::vector<std::string> Snapshot() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    std::vector<std::string> out;
    // Copies the texts, so the caller needs no lock afterwards.
    for (const Friend_Invite_Info* e = g_Info.m_Invite_Friend_List.Get_First(); e; e = e->m_pNext)
        out.emplace_back(e->m_Open_ID, strnlen(e->m_Open_ID, sizeof e->m_Open_ID));
    return out;
}

}  // namespace Invited_Friends
