#pragma once
// The lobby's two web requests and their replies: "rank_friends" (the
// player's weekly grade and the messenger friends who play) and "rank_world"
// (names, heads and kinds of the second ranking list's entries). Replies are
// read into the structures below first and stored into g_Info only whole.
#include <json/json.h>

#include <string>
#include <vector>

namespace Rank_Web {

constexpr const char* TAG_FRIENDS = "rank_friends";
constexpr const char* TAG_WORLD = "rank_world";

struct Friend {
    int m_Play_Index = -1;
    int m_User_Type = 0;
    std::string m_Open_ID;
    std::string m_Nickname;
    std::string m_Pic;
};

struct Friends_Reply {
    int m_Grade_Type = 1;
    int m_Grade_Index = 1;
    std::string m_Grade_Name;
    std::vector<Friend> m_List;
};

struct World_Entry {
    int m_Play_Index = -1;
    int m_User_Type = 0;
    std::string m_Nickname;
    std::string m_Pic;
};

// "retMap"."rank" with its "list" array. A member that is missing takes its
// default; the containers missing, or any member of another type, fail.
bool Parse_Friends(const Json::Value& root, Friends_Reply& out);
// "retMap"."list"; the same rules.
bool Parse_World(const Json::Value& root, std::vector<World_Entry>& out);

// Appends the friends to the friend list and its copy (with the player's own
// entry when the reply lacks it) and stores the grade (under the record mutex).
void Commit_Friends(const Friends_Reply& reply);
// Completes the second-list entries named by play index; the others are
// skipped. Returns the entries completed.
int Commit_World(const std::vector<World_Entry>& entries);

// The request addresses: by the player's open id, and by the play indices of
// the second ranking list in its order, joined by ",".
std::string World_Action();

}  // namespace Rank_Web
