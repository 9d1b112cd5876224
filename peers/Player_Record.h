#pragma once
// The player as every loopback server of one world knows it: the balances,
// the owned cards, the equipped ones and the bag's places. The servers of a
// world share one record, so that what one request spends or earns is what
// the next request of any server sees and what a new player record (reply 9)
// says. A server given a record takes the fields it uses from it before it
// builds a reply and gives back what the request changed, all under the
// record's mutex (a server's own mutex, if it has one, is taken first).
#include <memory>
#include <mutex>
#include <vector>

#include "peers/Sample_Player.h"

namespace peers {

struct Player_Record {
    std::mutex m_Mutex;
    int m_Money = 0;
    int m_Star = 0;
    int m_Choco = 0;
    int m_Choco_Max = 0;
    std::vector<Sample_Player::Card> m_Cards;
    int m_Equip[3] = {-1, -1, -1};
    int m_Bag_Size = 0;
    int m_Mission_Points = 0;
    // The unique id of the next card any server makes.
    int m_Next_Card_ID = 6001;

    // A record holding what the player's record says.
    static std::shared_ptr<Player_Record> Of(const Sample_Player& player);
    // The player with the balances, cards and bag of this record (the caller holds the mutex).
    Sample_Player Applied_To(const Sample_Player& player) const;
    // A server's own copies of the balances and of the next card id, from
    // the record and back; the cards it made meanwhile join the record's
    // (made is emptied).
    void Lend(int& money, int& star, int& choco, int& nextCard) const;
    void Take_Back(int money, int star, int choco, int nextCard, std::vector<Sample_Player::Card>& made);
};

// Runs build() with the server's fields taken from the record before and
// given back after, under the record's mutex; without a record, build alone.
template <class Server, class Build>
auto With_Record(Player_Record* record, Server& server, Build build) {
    if (!record) return build();
    std::lock_guard<std::mutex> lock(record->m_Mutex);
    server.Take(*record);
    auto out = build();
    server.Give(*record);
    return out;
}

}  // namespace peers
