#pragma once
// A plausible game server for the play loop after the login: the replies to
// the game start (11), box buy (15), game result (13), rank list (19),
// Choco recharge (29), card rent (79), more time (81), mission report (89),
// mission list (87), mission lottery (93), trend event (107) and reversal
// ticket (113). Unlike Sample_Player's fixed replies, the server keeps the
// player's balances as the play spends and earns them (Choco down by one per
// game and up by one per recharge, Money up by what each result reports,
// jewels down for paid extras), starting from a Sample_Player's record.
// Plain fields a test may change before Install.
#include <memory>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

namespace peers {

class Sample_Player;
struct Player_Record;

class Sample_Play {
public:
    struct Mission {
        int m_ID;
        std::string m_Text;
        int m_Condition;  // (game + 1) x 100 + kind: 0 exact score, 1 score at least, 2 combo at least
        int m_Target;
    };

    // ---- game start (11)
    int m_Choco_Seconds = 40;  // the refill clock after a start
    int m_Target_Play_Index = 20000002;
    int m_Target_Score = 9000;
    int m_Target_Rank = 1;
    int m_Event_Type = 0;
    // ---- game result (13)
    int m_Result_Offer = 0;
    int m_Sale_Offer = 0;
    // ---- rank list (19): row i of the friends the request names
    int m_Row_Lv = 10;
    int m_Row_Score = 30000;       // row i scores m_Row_Score - i x 5000
    int m_Row_Card = -1;           // a showcase card id makes the friend-card overlay offer the friend
    int m_Posts = 2;
    int m_Action_Point = 150;
    int m_Ranks[15] = {0, 1, 0, 2, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1};
    // ---- mission list (87): games the sample player's level still locks,
    // so a player reaches them through the board; the first is easy to meet.
    std::vector<Mission> m_Missions{{301, "Serve one drink", 101, 1},
                                    {302, "Score 90000 sorting", 301, 90000},
                                    {303, "Score 90000 catching honey", 401, 90000},
                                    {304, "Score 90000 in the quiz", 701, 90000},
                                    {305, "Score 90000 on the train", 901, 90000},
                                    {306, "Score 90000 brawling", 1001, 90000},
                                    {307, "Score 90000 jumping", 1201, 90000},
                                    {308, "Score 90000 as the gunner", 1301, 90000}};
    std::vector<int> m_Done;        // mission ids already done
    int m_Mission_Seconds = 86400;  // until the list is asked for again
    int m_Mission_Points = 150;
    // ---- mission lottery (93)
    int m_Lottery_Coins = 500;
    int m_Luck_Price = 3;           // jewels the lucky draw costs
    int m_Lottery_Threshold = 100;  // points one draw takes
    // ---- extras
    int m_Time_Add_Price = 2;  // jewels for more time (81)
    int m_Rent_Seconds = 3600; // a rented card's cool-down (79)
    int m_Box_Price = 300;     // Money of the random box (15)

    // Answers every type above on peer; the balances are the given record's
    // (the world's, shared with its other servers), else start from player's
    // record and are shared by these handlers (the peer's threads).
    void Install(Game_Server_Peer& peer, const Sample_Player& player,
                 std::shared_ptr<Player_Record> record = nullptr) const;

    // Reply 87 as this server sends it.
    std::string Mission_List_Reply() const;
};

}  // namespace peers
