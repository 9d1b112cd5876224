#pragma once
// A plausible game server for the card screens: the player's owned cards and
// balances as plain fields a test may change, and what each card request does
// to them. The card bag's requests are answered here (41 save, 43 intensify,
// 45 combine, 67 bag places, 115 sale), the card-pack shop's (111 product
// list, 17 purchase) and the affection places' (31 love talk, 33 love bonus);
// the reply builders with given fields
// serve tests of exact replies. An installed copy keeps its state across
// requests, so a bag that intensifies and then sells sees one consistent
// server. The default cards and balances are Sample_Player's.
//
// More card requests join this class the same way: a state field or two, a
// reply builder of exact fields, a reply that reads the request and changes
// the state, and one line in Install.
#include <memory>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

namespace peers {

struct Player_Record;

class Sample_Cards {
public:
    struct Card {
        int m_ID;
        int m_Index;
        int m_Lv;
    };
    // One card pack on sale, in the wire's order of fields.
    struct Product {
        int m_Pack_ID;
        int m_Star;   // jewel price
        int m_Money;  // coin price; 1 or more makes it a coin product
        int m_Count;  // cards in the pack
        int m_Mark;
    };
    // A card a purchase produced: unique id and definition.
    struct Won {
        int m_ID;
        int m_Index;
    };

    // ---- the player as the server knows it
    std::vector<Card> m_Cards{{5001, 3, 2}, {5002, 17, 0}, {5003, 8, 5}, {5004, 3, 1}};
    int m_Equip[3] = {5001, 5003, -1};
    int m_Capacity = 20;
    int m_Capacity_Max = 100;
    int m_Money = 23800;
    int m_Star = 45;

    // ---- prices and outcomes the server decides
    int m_Inten_Price = 3000;      // coins
    int m_Inten_Luck_Price = 50;   // jewels
    int m_Combi_Luck_Price = 5;    // jewels
    int m_Places = 4;              // per purchase
    int m_Place_Price = 10;        // jewels
    int m_Sell_Price = 300;        // coins, whatever the card
    bool m_Inten_Fails = false;    // an affordable intensify fails (result 2): the material is spent all the same
    int m_Combi_Index = 12;        // definition of the card a combine makes
    int m_Next_ID = 6001;          // unique id of the next card made

    // ---- the card-pack shop
    std::vector<Product> m_Products{
        {0, 0, 1000, 1, 0}, {2, 10, 0, 5, 1}, {6, 30, 0, 5, 2}, {27, 5, 0, 1, 3}, {8, 20, 0, 1, 4}};
    int m_Product_Result = 0;           // a result other than 0 refuses the list
    std::vector<int> m_Draws{1, 4, 7, 10, 2, 5, 8, 11};  // definitions a pack yields, in turn
    size_t m_Next_Draw = 0;

    // ---- the dog (place 0) and the village (place 1)
    int m_Love[2] = {50, 90};
    int m_Love_Step = 10;               // per talk, up to 100
    int m_Skip_Price = 1;               // jewels for a talk during its cool-down
    int m_Cool_Down[5] = {600, 900, 1200, 1800, 3600};  // seconds, per action
    bool m_Cooling[2][5] = {};          // a free talk is refused until paid for
    int m_Bonus_Time = 1800;            // seconds a taken bonus applies
    int m_Next_Bonus[2] = {0, 1};       // the next bonus drawn: dog 0..5, village 1..10
    int m_Drawn[2] = {-1, -1};          // the bonus drawn and not yet taken or declined

    // ---- replies of exact fields (counts: -1 the number of cards given)
    static std::string Owned_Block(const std::vector<Card>& cards, int declaredCount = -1);
    static std::string Save_Bytes(int result, const int equip[3]);
    static std::string Inten_Bytes(int result, int currency = 0, int balance = 0, const std::vector<Card>& cards = {},
                                   int declaredCount = -1);
    static std::string Combi_Bytes(int result, int mode, int star = 0, int newId = 0, const std::vector<Card>& cards = {},
                                   int declaredCount = -1);
    static std::string Slot_Bytes(int result, int capacity, int star = 0);
    static std::string Sell_Bytes(int result, int money = 0, const std::vector<Card>& cards = {}, int declaredCount = -1);
    // The capsule variant of 17: result, coins, jewels, u16 count.
    static std::string Capsule_Bytes(int result, int money, int star, int count);
    static std::string Product_List_Bytes(int result, const std::vector<Product>& products = {}, int declaredCount = -1);
    // Result 0 carries the balances, the product index and the cards.
    static std::string Buy_Bytes(int result, int money = 0, int star = 0, int productIndex = 0,
                                 const std::vector<Won>& cards = {});
    // Love and jewels follow every result but 255, 250 and 240; the cool-down only result 0.
    static std::string Love_Talk_Bytes(int result, int love = 0, int star = 0, int coolDown = 0);
    // Kind, love and bonus follow every result but 255, 250 and 240; the time only result 0 of kind 2.
    static std::string Love_Bonus_Bytes(int result, int kind = 0, int love = 0, int bonus = -1, int time = 0);

    // ---- replies to a request, changing the state as the server would
    std::string Save_Reply(const Peer_Request& request);
    std::string Inten_Reply(const Peer_Request& request);
    std::string Combi_Reply(const Peer_Request& request);
    std::string Slot_Reply(const Peer_Request& request);
    std::string Sell_Reply(const Peer_Request& request);
    std::string Product_List_Reply(const Peer_Request& request);
    // Sells the first product of the pack id asked for: result 1 or 2 for too
    // few coins or jewels, 3 when the bag has no room or no such pack is on sale.
    std::string Buy_Reply(const Peer_Request& request);
    // A free talk on an action already used is refused (result 1); a paid one
    // needs the skip price (result 2 without it). Love grows by the step.
    std::string Love_Talk_Reply(const Peer_Request& request);
    // A draw needs full love (result 1 otherwise); declining keeps the love,
    // taking the bonus empties it and starts the bonus's time.
    std::string Love_Bonus_Reply(const Peer_Request& request);

    // Answers 41, 43, 45, 67, 115, 111, 17, 31 and 33 on peer from a copy of
    // this server. With a record, the cards, the bag and the balances are the record's.
    void Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record = nullptr) const;
    // A world's record's fields into this server, and back with what a request changed.
    void Take(const Player_Record& record);
    void Give(Player_Record& record) const;

    // A 32-bit field of a request frame at a payload offset (0 when outside).
    static int Field(const Peer_Request& request, size_t payloadOffset);
    // Payload offset of the first field after version, player byte and player index.
    static constexpr size_t kFirst_Field = 7;

private:
    Card* Find(int id);
    void Remove(int id);
};

}  // namespace peers
