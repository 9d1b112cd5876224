#pragma once
// What the servers answer the lobby of the sample player: the web service's
// friends ("rank_friends": the Java stand-in's playing friends) and names of
// the second list ("rank_world"), the share service's gift posts, and the
// game server's replies to the lobby's requests (19 rank list, 51 gift
// switch, 53 gift, 55 gift reward, 73 receiver options, 77 review reward, 83
// half-price pack, 85 profile, 97 school ranks), each in its layout and built
// from plain fields that a test may change before installing them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

class Http_Peer;

namespace peers {

class Sample_Lobby {
public:
    struct Friend {
        int m_Play_Index;
        std::string m_Open_ID;
        std::string m_Nickname;
        std::string m_Upic;
        int m_Utype;
        // What reply 19 says of the friend.
        int m_Lv;
        int m_Score;
        int m_Card;
        int m_Card_Lv;
        int m_School;
    };
    struct Week_Row {
        int m_Score;
        int m_Card;
        int m_Card_Lv;
    };
    struct World {
        int m_Play_Index;
        int m_Lv;
        int m_Score;
        int m_Card;
        int m_Card_Lv;
        std::string m_Nickname;
        std::string m_Upic;
        int m_Utype;
    };

    // ---- "rank_friends"
    int m_Grade_Type = 2;
    int m_Grade_Index = 3;
    std::string m_Grade_Name = "Silver";
    std::vector<Friend> m_Friends{
        {2002, "20000002", "Mina", "3", 1, 14, 61200, 17, 2, 10023},
        {2003, "20000003", "Jun", "5", 2, 9, 23050, -1, 0, 10031},
    };
    // The player as reply 19 answers for it (the web reply leaves the player out).
    int m_My_Play_Index = 1207;
    Friend m_Me{1207, "", "", "", 1, 12, 41520, 3, 2, 10023};

    // ---- reply 19
    int m_Rank_Down = 0;
    int m_New_Post = 2;
    int m_Action_Point = 250;
    int m_Weekly = 0;
    // One row per entry of the friend list copy; the reply repeats the last
    // row (or a zero row) for copies beyond them.
    std::vector<Week_Row> m_Week{{58000, 17, 2}, {40100, 3, 2}, {21000, -1, 0}};
    int m_Prize = 800;
    int m_Ranks[15] = {1, 2, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2};
    std::vector<World> m_World{{9001, 20, 80100, 8, 3, "Lark", "6", 1}, {9002, 7, 15500, -1, 0, "Wren", "", 2}};
    std::optional<int> m_World_Count;

    // ---- 73, 53, 55, 77, 83, 85
    int m_Accepts_Gifts = 1;
    int m_Accepts_Messages = 1;
    int m_Gift_Points = 8;          // after a gift
    int m_Gift_Action_Point = 260;  // after a gift
    int m_Gift_Cool_Down = 3600;
    int m_Reward_Points = 1;
    int m_Reward_Card = 3;
    int m_Reward_Unique = 6001;
    int m_Review_Jewels = 55;
    int m_Sale_Jewels = 20;
    int m_Profile_Card[2] = {17, -1};
    int m_Profile_Card_Lv[2] = {4, 0};
    int m_Profile_School = 10031;

    // The result byte of a packet type (0 when not set).
    std::map<int, int> m_Result;

    int Result(int type) const;
    // Reply 19 to a request (its friends answered in the order sent).
    std::string Rank_List_Reply(const Peer_Request& request) const;
    std::string Option_Reply() const;    // 73
    std::string Present_Reply() const;   // 53
    std::string Reward_Reply() const;    // 55
    std::string Switch_Reply() const;    // 51
    std::string Review_Reply() const;    // 77
    std::string Sale_Reply() const;      // 83
    std::string Profile_Reply() const;   // 85
    std::string School_Reply(const Peer_Request& request) const;  // 97: every entry unranked, no week
    // The web replies.
    std::string Friends_Json() const;
    std::string World_Json(const std::string& pindex) const;

    // Answers the lobby's packets on peer from a copy of the fields as they stand now.
    void Install(Game_Server_Peer& peer) const;
    // Answers "rank_friends" and "rank_world" on the web peer and "/share/jx/" on the share peer.
    void Install_Web(Http_Peer& web, Http_Peer& share) const;
};

}  // namespace peers
