/*
 * Moves the balances, owned cards, equipped ids and bag size between a Sample_Player and the
 * record the servers share. Of fills a new record and Applied_To overlays one on a copy of the
 * player, while Lend and Take_Back pass the balances and next card id to a server and back. None
 * of them locks.
 */
#include "peers/Player_Record.h"

namespace peers {

std::shared_ptr<Player_Record> Player_Record::Of(const Sample_Player& player) {
    auto r = std::make_shared<Player_Record>();
    r->m_Money = player.m_Money;
    r->m_Star = player.m_Star;
    r->m_Choco = player.m_Choco;
    r->m_Choco_Max = player.m_Choco_Max;
    r->m_Cards = player.m_Cards;
    for (int k = 0; k < 3; ++k) r->m_Equip[k] = player.m_Equip[k];
    r->m_Bag_Size = player.m_Bag_Size;
    // With ids 5001 and 6005 the next id becomes 6006; with lower ids alone it stays 6001.
    for (const Sample_Player::Card& c : player.m_Cards)
        if (c.m_ID >= r->m_Next_Card_ID) r->m_Next_Card_ID = c.m_ID + 1;
    return r;
}

Sample_Player Player_Record::Applied_To(const Sample_Player& player) const {
    Sample_Player p = player;
    p.m_Money = m_Money;
    p.m_Star = m_Star;
    p.m_Choco = m_Choco;
    p.m_Choco_Max = m_Choco_Max;
    p.m_Cards = m_Cards;
    p.m_Card_Count.reset();
    for (int k = 0; k < 3; ++k) p.m_Equip[k] = m_Equip[k];
    p.m_Bag_Size = m_Bag_Size;
    return p;
}

void Player_Record::Lend(int& money, int& star, int& choco, int& nextCard) const {
    money = m_Money;
    star = m_Star;
    choco = m_Choco;
    nextCard = m_Next_Card_ID;
}

void Player_Record::Take_Back(int money, int star, int choco, int nextCard, std::vector<Sample_Player::Card>& made) {
    m_Money = money;
    m_Star = star;
    m_Choco = choco;
    m_Cards.insert(m_Cards.end(), made.begin(), made.end());
    made.clear();
    // The next id only rises, so an older value handed back cannot cause a reused id.
    if (nextCard > m_Next_Card_ID) m_Next_Card_ID = nextCard;
}

}  // namespace peers
