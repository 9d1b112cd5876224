#pragma once
// A plausible player as the game and authentication servers know it: the
// replies to the login requests (5 authentication, 9 player record, 29 Choco
// recharge, 69 push text, 117 jewel charge) built from plain fields that a
// test may change before building or installing them. Counts left unset are
// the lengths of their lists; a set count is declared instead (for replies
// whose counts disagree with what follows).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

namespace peers {

struct Player_Record;

class Sample_Player {
public:
    struct Card {
        int m_ID;
        int m_Index;
        int m_Lv;
    };
    struct Cool_Down {
        int m_ID;
        int m_Sec;
    };
    struct Banner {
        int m_ID;
        std::string m_Pic;
        int m_Action;
    };

    // ---- Authentication reply
    int m_Play_Index = 1207;
    int m_Group_Index = 4;
    std::vector<std::string> m_Notices{"Welcome back! Double coins all weekend.", "Maintenance on Tuesday 04:00-06:00."};

    // ---- Player record, in the reply's order
    int m_Echo_Byte = 3;
    int m_Lv = 12;
    int m_Exp = 5400;
    int m_Money = 23800;
    int m_Star = 45;
    int m_Choco = 3;
    int m_Item_Kind[2] = {1, -1};
    int m_Treasure_State = 0;
    int m_Choco_Timer = 312;
    int m_Gift_Permission = 1;
    int m_Message_Switch = 1;
    int m_Gift_Gauge = 7;
    int m_Bag_Size = 20;
    int m_Dog_Bonus = 1;
    int m_Dog_Bonus_Time = 1800;
    int m_Dog_Love = 40;
    int m_Dog_Cool[5] = {0, 120, 0, 3600, 0};
    int m_Village_Prize = 5;
    int m_Village_Bonus_Time = 900;
    int m_Village_Love = 25;
    int m_Village_Cool[5] = {60, 0, 0, 0, 0};
    std::vector<Card> m_Cards{{5001, 3, 2}, {5002, 17, 0}, {5003, 8, 5}, {5004, 3, 1}};
    std::optional<int> m_Card_Count;
    int m_Equip[3] = {5001, 5003, -1};
    int m_Dropped = 0;
    int m_Scores[15] = {12000, 8400, 0, 15230, 990, 0, 0, 4410, 0, 0, 0, 0, 0, 0, 7070};
    float m_Week_Time = 302400.f;
    int m_Attendance = 3;
    int m_Gift_Gauge_Max_Old = 8;
    std::vector<Cool_Down> m_Gift_Cool{{2001, 3600}, {2002, 7200}};
    std::optional<int> m_Gift_Count;
    std::vector<Cool_Down> m_Rent_Cool{{2003, 1800}};
    std::optional<int> m_Rent_Count;
    std::vector<int> m_Games{0, 1, 2, 3, 4, 5, 6, 7};
    std::optional<int> m_Game_Count;
    int m_Featured_Game = 4;
    int m_Gift_Gauge_Max = 10;
    int m_Time_Add_Sec = 10, m_Time_Add_Price = 2, m_Treasure_Price_Old = 35, m_Bag_Add = 4, m_Bag_Price = 10, m_Card_Capacity = 100;
    int m_Choco_Max = 5;
    float m_Choco_Interval = 420.f;
    float m_Card_Factors[2] = {0.05f, 0.1f};
    int m_Sell[4] = {100, 300, 900, 2700};
    float m_Sell_Factor = 1.5f;
    unsigned char m_Switch_A[10] = {1, 1, 1, 1, 0, 0, 1, 1, 1, 0};
    int m_Prices[12] = {700, 300, 500, 1000, 30, 3000, 50, 5, 1000, 5000, 10, 50};
    int m_Shop_Money[6] = {5000, 10000, 25000, 50000, 150000, 250000};
    int m_Shop_Money_Price[6] = {10, 20, 50, 100, 300, 500};
    int m_Shop_Jewel[6] = {10, 30, 50, 100, 300, 500};
    float m_Shop_Jewel_Price[6] = {0.99f, 2.99f, 4.99f, 9.99f, 29.99f, 49.99f};
    int m_Shop_Choco[6] = {5, 10, 20, 40, 75, 100};
    int m_Shop_Choco_Price[6] = {5, 10, 20, 40, 75, 100};
    std::vector<Banner> m_Banners{{1, "banner_event_01.png", 2}, {2, "banner_shop_02.png", 6}};
    std::optional<int> m_Banner_Count;
    unsigned char m_Switch_B[7] = {1, 1, 1, 1, 0, 1, 1};
    int m_School = 10023;
    int m_Info_Open = 1;
    int m_Featured_Mark = 1;
    std::vector<int> m_Game_Marks{0, 1, 0, 2, 0, 0, 5, 3};  // one per listed game
    int m_Mission_Lottery = 3;
    int m_Reversal_Price[3] = {5000, 20, 50};
    int m_Mission_Bonus_Max = 100, m_Mission_Value = 25, m_School_Change = 30, m_Action_Cost = 100;
    int m_Reversal[3][3] = {{0, 10, 0}, {5000, 20, 0}, {10000, 30, 1}};
    int m_Trend = 2;
    int m_Four[4] = {5, 10, 1, 1};
    int m_Last = 50;

    // Reply 5 with result 0 naming the given loopback ports as game servers.
    std::string Auth_Reply(const std::vector<int>& gamePorts) const;
    // The payload of reply 9 after its result byte, and the whole frame.
    std::string User_Info_Fields() const;
    std::string User_Info_Reply() const;
    // Reply 117: Star grows by the balance at the end of the request, which is the paid amount.
    std::string Charge_Reply(const Peer_Request& request) const;
    static int Paid(const Peer_Request& request);
    // Reply 29: one Choco more, up to the maximum.
    std::string Choco_Reply() const;
    // Reply 69: a bare header.
    static std::string Push_Reply();

    // Answers 5, 9, 29, 69 and 117 on peer as this player (a copy is kept).
    // With a record, 9 says the record's balances, cards and bag, and 29
    // and 117 change the record.
    void Install(Game_Server_Peer& peer, const std::vector<int>& gamePorts,
                 std::shared_ptr<Player_Record> record = nullptr) const;
};

}  // namespace peers
