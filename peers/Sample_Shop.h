#pragma once
// The game server's and the web service's side of the shop and the settings,
// for a plausible player: the coin and Choco exchanges (23, 25), store
// receipts (27) and their check (101), the coupon list and check (59, 61),
// the server switches (71), the account deletion (75), and the web pay
// actions "pay_getPlist.action", "pay_getOrder.action" and "pay_gold.action".
//
// The fields are what a test may change before installing. Installed
// handlers keep one shared state that the requests change (balances,
// redeemed coupons) and that State() reads back while they run.
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Sample_Player.h"

namespace peers {

struct Player_Record;

class Sample_Shop {
public:
    struct Coupon_Kind {
        int m_ID;
        std::string m_Name;
    };
    struct Reward {
        int m_Type;     // 1 coins, 2 jewels, 3 card, 4 intensify card, others: the type alone
        int m_Value;    // amount, or card definition index
        int m_Second;   // card unique id (3, 4); balances are the server's own
    };
    struct Product {
        int m_Platid;
        int m_Gold;
        int m_Product_ID;
        int m_Price;    // hundredths
        std::string m_Palis;
    };

    // ---- balances the server holds (the sample player's)
    int m_Money = 23800;
    int m_Star = 45;
    int m_Choco = 3;
    int m_Shop_Money[6] = {5000, 10000, 25000, 50000, 150000, 250000};
    int m_Shop_Money_Price[6] = {10, 20, 50, 100, 300, 500};
    int m_Shop_Choco[6] = {5, 10, 20, 40, 75, 100};
    int m_Shop_Choco_Price[6] = {5, 10, 20, 40, 75, 100};
    int m_Shop_Jewel[6] = {10, 30, 50, 100, 300, 500};
    // A result byte that 23 and 25 answer instead of judging the price (-1: judge).
    int m_Exchange_Result = -1;

    // ---- store receipts
    // Result of 27 for a receipt that is not empty (an empty one is refused with 1).
    int m_Receipt_Result = 0;
    int m_Check_Result = 0;
    std::string m_Check_Text = "no pending purchase";

    // ---- coupons: the kinds, and the valid codes with their rewards
    int m_Coupon_List_Result = 0;
    std::vector<Coupon_Kind> m_Coupon_Kinds{{1, "Welcome gift"}, {2, "Weekend box"}};
    std::map<std::string, std::vector<Reward>> m_Coupons{
        {"WELCOME2024ABCDE", {{1, 500, 0}, {2, 5, 0}}},
        {"CARDBOX0000Kx9Zq", {{3, 12, 7001}}},
    };
    std::set<std::string> m_Redeemed;
    int m_Card_Next_ID = 7100;

    // ---- web pay
    std::vector<Product> m_Products{{1, 10, 301, 99, ""},  {1, 30, 302, 299, ""},   {1, 50, 303, 499, ""},
                                    {1, 100, 304, 999, ""}, {1, 300, 305, 2999, ""}, {1, 500, 306, 4999, ""}};
    int m_Order_Plat = 1;
    int m_Order_ID = 880001;
    // Jewels a finished web payment gives: "gold" is the new balance.
    int m_Web_Paid = 30;

    // Answers 23, 25, 27, 59, 61, 71, 75 and 101 on peer. With a record, the
    // balances are the record's and a coupon's cards join its cards.
    void Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record = nullptr);
    // Answers the three pay actions on peer (the same shared state and record).
    void Install_Web(Http_Peer& peer, std::shared_ptr<Player_Record> record = nullptr);

    // The state the installed handlers keep (a copy), and a change to it.
    Sample_Shop State() const;
    void Change(const std::function<void(Sample_Shop&)>& change);

    // Reply frames, from the state as it stands (each request changes it as the server would).
    std::string Exchange_Reply(const Peer_Request& request, bool choco);
    std::string Receipt_Reply(const Peer_Request& request);
    std::string Check_Reply() const;
    std::string Coupon_List_Reply() const;
    std::string Coupon_Check_Reply(const Peer_Request& request);
    static std::string Bare_Reply(unsigned short type);

    std::string Plist_Json() const;
    std::string Order_Json() const;
    std::string Gold_Json();

    // A world's record's fields into this state, and back with what a request changed.
    void Take(const Player_Record& record);
    void Give(Player_Record& record);

private:
    // The state the installed handlers share (made from these fields at the first install).
    void Share();
    // Cards a coupon made since the last Take.
    std::vector<Sample_Player::Card> m_Made;
    std::shared_ptr<std::mutex> m_pMutex;
    std::shared_ptr<Sample_Shop> m_pState;
};

}  // namespace peers
