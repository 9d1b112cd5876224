/*
 * Turns the JSON replies of two lobby requests into plain structures and copies those into the
 * shared g_Info tables. Parsing and committing are separate steps: a Parse function writes nothing
 * but its out argument and takes no lock, so a reply that turns out malformed halfway has not
 * touched g_Info. A caller hands the result to the matching Commit after a true return.
 * World_Action runs before its request and builds the address from the list that Commit_World
 * later completes. The commits and World_Action take the table mutex themselves, and a std::mutex
 * is not recursive, so the caller must not already hold it.
 */
#include "Rank_Web.h"

#include <mutex>

#include "Info.h"
#include "Text_Copy.h"
#include "Web_Request.h"
#include "engine/Log.h"

namespace Rank_Web {

namespace {

const char* const kTag = "QV";
// Bytes kept of the texts: the grade name and the friends' nicknames have
// their own, shorter limits.
constexpr int kGrade_Name_Max = 19;
constexpr int kFriend_Nickname_Max = 62;

// An optional member: absent keeps out, present it must have the right type.
bool Opt_Int(const Json::Value& object, const char* key, int& out) {
    // Leaving out untouched is what makes the initialisers in the structures the defaults: a
    // friend without "playindex" keeps -1.
    if (!object.isMember(key)) return true;
    return Web_Request::Get_Int(object, key, out);
}
bool Opt_Text(const Json::Value& object, const char* key, std::string& out) {
    if (!object.isMember(key)) return true;
    return Web_Request::Get_Text(object, key, out);
}

// isObject() is tested first because jsoncpp treats a member lookup on a number, text or array as
// an error. On failure out is unchanged; an empty array passes and gives a reply without entries.
bool Get_Array(const Json::Value& object, const char* key, Json::Value& out) {
    if (!object.isObject() || !object.isMember(key) || !object[key].isArray()) return false;
    out = object[key];
    return true;
}

Net_Info_Rank* Make_Friend(int play, int group, int type, const char* openId, const char* nickname, const char* pic) {
    auto* e = new Net_Info_Rank();
    e->m_Play_Index = play;
    e->m_Group_Index = group;
    e->m_User_Type = type;
    Copy_Text(e->m_Open_ID, openId);
    Copy_Text(e->m_Nickname, kFriend_Nickname_Max + 1, nickname);
    Copy_Text(e->m_Pic, pic);
    return e;
}

}  // namespace

bool Parse_Friends(const Json::Value& root, Friends_Reply& out) {
    // A reused out must not keep friends of an earlier reply. After a false return it may hold the
    // grade and the entries read so far, so it counts only when the result is true.
    out = Friends_Reply();
    Json::Value map, rank, list;
    if (!Web_Request::Get_Object(root, "retMap", map) || !Web_Request::Get_Object(map, "rank", rank) ||
        !Get_Array(rank, "list", list)) {
        QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: rank_friends without \"retMap\".\"rank\".\"list\"");
        return false;
    }
    if (!Opt_Int(rank, "gtype", out.m_Grade_Type) || !Opt_Int(rank, "gid", out.m_Grade_Index) ||
        !Opt_Text(rank, "gname", out.m_Grade_Name)) {
        QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: rank_friends grade of the wrong type");
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& e = list[i];
        Friend f;
        // One bad entry rejects the whole reply. The isObject() test has to stay in front, since
        // Opt_Int and Opt_Text call isMember on the entry.
        if (!e.isObject() || !Opt_Int(e, "playindex", f.m_Play_Index) || !Opt_Int(e, "utype", f.m_User_Type) ||
            !Opt_Text(e, "openid", f.m_Open_ID) || !Opt_Text(e, "nickname", f.m_Nickname) || !Opt_Text(e, "upic", f.m_Pic)) {
            QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: rank_friends entry %u of the wrong shape", i);
            return false;
        }
        out.m_List.push_back(std::move(f));
    }
    return true;
}

bool Parse_World(const Json::Value& root, std::vector<World_Entry>& out) {
    out.clear();
    Json::Value map, list;
    if (!Web_Request::Get_Object(root, "retMap", map) || !Get_Array(map, "list", list)) {
        QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted_School: rank_world without \"retMap\".\"list\"");
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& e = list[i];
        World_Entry w;
        if (!e.isObject() || !Opt_Int(e, "playindex", w.m_Play_Index) || !Opt_Int(e, "utype", w.m_User_Type) ||
            !Opt_Text(e, "nickname", w.m_Nickname) || !Opt_Text(e, "upic", w.m_Pic)) {
            QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted_School: rank_world entry %u of the wrong shape", i);
            return false;
        }
        out.push_back(std::move(w));
    }
    return true;
}

void Commit_Friends(const Friends_Reply& reply) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.m_Grade_Type = reply.m_Grade_Type;
    g_Info.m_Grade_Index = reply.m_Grade_Index;
    Copy_Text(g_Info.m_Grade_Name, kGrade_Name_Max + 1, reply.m_Grade_Name.c_str());
    QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted: rank_friends...gradename = %s, gradeIndex = %d", g_Info.m_Grade_Name,
            g_Info.m_Grade_Index);
    // Set once an entry of the reply carries the player's own play index. A reply of three friends
    // without it adds four entries to each list, one with it adds just its own.
    bool me = false;
    for (const Friend& f : reply.m_List) {
        me = me || f.m_Play_Index == g_Info.m_Play_Index;
        // Two separate objects per friend: entries are chained through their own m_pNext, so one
        // object could not stand in both lists.
        for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List}) {
            list->Add(Make_Friend(f.m_Play_Index, g_Info.m_Group_Index, f.m_User_Type, f.m_Open_ID.c_str(),
                                  f.m_Nickname.c_str(), f.m_Pic.c_str()));
        }
    }
    if (me) return;
    for (NET_INFO_MGR* list : {&g_Info.m_Friend_List, &g_Info.m_Friend_Rank_List}) {
        list->Add(Make_Friend(g_Info.m_Play_Index, g_Info.m_Group_Index, g_Info.m_User_Type, g_Info.m_Open_ID,
                              g_Info.m_Nickname, g_Info.m_Head_Pic));
    }
}

int Commit_World(const std::vector<World_Entry>& entries) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    int done = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const World_Entry& w = entries[i];
        // Matched by play index, not by position, so the reply may come in another order or name
        // fewer entries than were asked for.
        Net_Info_Rank* e = g_Info.m_World_List.Find_INFO(w.m_Play_Index);
        if (!e) continue;
        Copy_Text(e->m_Nickname, w.m_Nickname.c_str());
        Copy_Text(e->m_Pic, w.m_Pic.c_str());
        e->m_User_Type = w.m_User_Type;
        QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_School: i = %zu, playindex = %d, nickname = %s", i,
                w.m_Play_Index, e->m_Nickname);
        ++done;
    }
    return done;
}

// Entries 12, 7 and 30 give an address ending in "pindex=12,7,30"; an empty list leaves it ending
// in "pindex=". The lock covers the whole walk, so the chain cannot change under it.
std::string World_Action() {
    std::string action = "userAction_getList.action?pindex=";
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    bool first = true;
    for (const Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e; e = e->m_pNext) {
        if (!first) action += ',';
        action += std::to_string(e->m_Play_Index);
        first = false;
    }
    return action;
}

}  // namespace Rank_Web
