/*
 * Answers card requests in two layers: static builders turn given fields into frame bytes, and the
 * reply methods read the request, test it against the state, change the state and hand the outcome
 * to a builder. A refusal returns before anything is changed, so price, ownership and room tests
 * stand ahead of each deduction. Install puts a copy of the object behind a mutex and, where a
 * record is given, loads the shared player before each reply and stores it afterwards.
 */
#include "peers/Sample_Cards.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "peers/Player_Record.h"

namespace peers {

namespace {

// CAPSULE and BUY are two layouts of the same reply number; Install registers the BUY one.
enum { SAVE = 41, INTEN = 43, COMBI = 45, SLOT = 67, SELL = 115, CAPSULE = 17, BUY = 17, PRODUCT_LIST = 111,
       LOVE_TALK = 31, LOVE_BONUS = 33 };
constexpr int kTop_Level = 10;

// Results after which a reply carries nothing more.
bool Ends_Request(int result) { return result == 255 || result == 250 || result == 240; }

}  // namespace

// ---- exact replies -----------------------------------------------------------

std::string Sample_Cards::Owned_Block(const std::vector<Card>& cards, int declaredCount) {
    // The frame serves only as an encoder here: its payload is returned for other builders to
    // append with raw.
    Peer_Frame f(0);
    // A declared count of 0 or more is written as it stands, even if it disagrees with the list: 5
    // with two cards gives the number 5 and two entries.
    f.i32(declaredCount >= 0 ? declaredCount : static_cast<int>(cards.size()));
    for (const Card& c : cards) f.i32(c.m_ID).u16(static_cast<unsigned>(c.m_Index)).u16(static_cast<unsigned>(c.m_Lv));
    return f.Payload();
}

std::string Sample_Cards::Save_Bytes(int result, const int equip[3]) {
    Peer_Frame f(SAVE);
    f.u8(static_cast<unsigned>(result));
    if (result == 0) f.i32(equip[0]).i32(equip[1]).i32(equip[2]);
    return f.Bytes();
}

std::string Sample_Cards::Inten_Bytes(int result, int currency, int balance, const std::vector<Card>& cards,
                                      int declaredCount) {
    Peer_Frame f(INTEN);
    f.u8(static_cast<unsigned>(result));
    // Result 2 is the failed intensify, which still costs the price and the material, so it
    // carries the new balance and cards just as success does.
    if (result == 0 || result == 2) {
        f.i32(currency);
        if (currency == 0 || currency == 1) f.i32(balance);
        f.raw(Owned_Block(cards, declaredCount));
    }
    return f.Bytes();
}

std::string Sample_Cards::Combi_Bytes(int result, int mode, int star, int newId, const std::vector<Card>& cards,
                                      int declaredCount) {
    Peer_Frame f(COMBI);
    // The mode follows even a refusal; the balance, new id and cards need result 0.
    f.u8(static_cast<unsigned>(result)).i32(mode);
    if (result == 0) f.i32(star).i32(newId).raw(Owned_Block(cards, declaredCount));
    return f.Bytes();
}

std::string Sample_Cards::Slot_Bytes(int result, int capacity, int star) {
    Peer_Frame f(SLOT);
    f.u8(static_cast<unsigned>(result)).i32(capacity);
    if (result == 0) f.i32(star);
    return f.Bytes();
}

std::string Sample_Cards::Sell_Bytes(int result, int money, const std::vector<Card>& cards, int declaredCount) {
    Peer_Frame f(SELL);
    f.u8(static_cast<unsigned>(result));
    if (result == 0) f.i32(money).raw(Owned_Block(cards, declaredCount));
    return f.Bytes();
}

std::string Sample_Cards::Capsule_Bytes(int result, int money, int star, int count) {
    return Peer_Frame(CAPSULE).u8(static_cast<unsigned>(result)).i32(money).i32(star).u16(static_cast<unsigned>(count)).Bytes();
}

std::string Sample_Cards::Product_List_Bytes(int result, const std::vector<Product>& products, int declaredCount) {
    Peer_Frame f(PRODUCT_LIST);
    f.u8(static_cast<unsigned>(result));
    if (result != 0) return f.Bytes();
    f.i32(declaredCount >= 0 ? declaredCount : static_cast<int>(products.size()));
    for (const Product& p : products) f.i32(p.m_Pack_ID).i32(p.m_Star).i32(p.m_Money).i32(p.m_Count).i32(p.m_Mark);
    return f.Bytes();
}

std::string Sample_Cards::Buy_Bytes(int result, int money, int star, int productIndex, const std::vector<Won>& cards) {
    Peer_Frame f(BUY);
    f.u8(static_cast<unsigned>(result));
    if (result != 0) return f.Bytes();
    f.i32(money).i32(star).i32(productIndex);
    // No count precedes the cards; in Buy_Reply their number is the m_Count of the product bought.
    for (const Won& c : cards) f.i32(c.m_ID).i32(c.m_Index);
    return f.Bytes();
}

std::string Sample_Cards::Love_Talk_Bytes(int result, int love, int star, int coolDown) {
    Peer_Frame f(LOVE_TALK);
    f.u8(static_cast<unsigned>(result));
    if (Ends_Request(result)) return f.Bytes();
    f.i32(love).i32(star);
    if (result == 0) f.i32(coolDown);
    return f.Bytes();
}

std::string Sample_Cards::Love_Bonus_Bytes(int result, int kind, int love, int bonus, int time) {
    Peer_Frame f(LOVE_BONUS);
    f.u8(static_cast<unsigned>(result));
    if (Ends_Request(result)) return f.Bytes();
    f.i32(kind).i32(love).i32(bonus);
    // Only a bonus taken (kind 2) has a running time; a draw or a decline ends after the bonus.
    if (result == 0 && kind == 2) f.i32(time);
    return f.Bytes();
}

// ---- replies to requests -----------------------------------------------------

int Sample_Cards::Field(const Peer_Request& request, size_t payloadOffset) {
    // Payload offsets leave out the 4 header bytes: kFirst_Field 7 reads bytes 11 to 14, so the
    // frame must hold at least 15.
    const size_t at = 4 + payloadOffset;
    int v = 0;
    if (request.m_Frame.size() >= at + 4) std::memcpy(&v, request.m_Frame.data() + at, 4);
    return v;
}

// The pointer leads into m_Cards and is valid only until a card is added or removed.
Sample_Cards::Card* Sample_Cards::Find(int id) {
    for (Card& c : m_Cards)
        if (c.m_ID == id) return &c;
    return nullptr;
}

void Sample_Cards::Remove(int id) {
    m_Cards.erase(std::remove_if(m_Cards.begin(), m_Cards.end(), [id](const Card& c) { return c.m_ID == id; }),
                  m_Cards.end());
}

std::string Sample_Cards::Save_Reply(const Peer_Request& request) {
    for (int k = 0; k < 3; ++k) {
        // The slots lie 8 bytes apart, so the ids are read at payload offsets 7, 15 and 23.
        const int id = Field(request, kFirst_Field + 8 * k);
        // An id the player does not own empties the slot instead of refusing the request; the
        // reply then shows what was stored.
        m_Equip[k] = Find(id) ? id : -1;
    }
    return Save_Bytes(0, m_Equip);
}

std::string Sample_Cards::Inten_Reply(const Peer_Request& request) {
    const int mode = Field(request, kFirst_Field);
    const int target = Field(request, kFirst_Field + 4);
    // The material's id is at payload offset 19; the four bytes between the target's id and it are
    // not read.
    const int material = Field(request, kFirst_Field + 12);
    const bool luck = mode == 1;
    // Any mode but 1 pays in coins. The price is tested before the cards, so a player who is short
    // gets 1 or 3 even if the ids are wrong too.
    if (!luck && m_Money < m_Inten_Price) return Inten_Bytes(1);
    if (luck && m_Star < m_Inten_Luck_Price) return Inten_Bytes(3);
    Card* t = Find(target);
    // A card cannot be its own material, since it would be raised and then removed.
    if (t == nullptr || Find(material) == nullptr || target == material) return Inten_Bytes(4);
    // The level must be raised before Remove, which shifts the cards and would leave t pointing at
    // another one. A card at level 10 stays there but still costs the price and the material.
    if (!m_Inten_Fails) t->m_Lv = std::min(t->m_Lv + 1, kTop_Level);
    Remove(material);
    if (luck) {
        m_Star -= m_Inten_Luck_Price;
        return Inten_Bytes(m_Inten_Fails ? 2 : 0, 1, m_Star, m_Cards);
    }
    m_Money -= m_Inten_Price;
    return Inten_Bytes(m_Inten_Fails ? 2 : 0, 0, m_Money, m_Cards);
}

std::string Sample_Cards::Combi_Reply(const Peer_Request& request) {
    const int mode = Field(request, kFirst_Field);
    if (mode == 1 && m_Star < m_Combi_Luck_Price) return Combi_Bytes(1, mode);
    std::vector<int> ids;
    for (int k = 0; k < 3; ++k) {
        const int id = Field(request, kFirst_Field + 4 + 8 * k);
        // Slots holding -1 or an unowned id are passed over, so two or three usable ids make a
        // valid request.
        if (id != -1 && Find(id)) ids.push_back(id);
    }
    if (ids.size() < 2) return Combi_Bytes(4, mode);
    for (int id : ids) Remove(id);
    if (mode == 1) m_Star -= m_Combi_Luck_Price;
    // The made card takes the next unused id and starts at level 0; its definition is
    // m_Combi_Index, whatever was combined.
    const int made = m_Next_ID++;
    m_Cards.push_back({made, m_Combi_Index, 0});
    return Combi_Bytes(0, mode, m_Star, made, m_Cards);
}

std::string Sample_Cards::Slot_Reply(const Peer_Request&) {
    // The limit is tested before the price, so a full bag gives 2 even without jewels. With steps
    // of 4 and a limit of 100, 96 places may grow to 100 but 97 may not.
    if (m_Capacity + m_Places > m_Capacity_Max) return Slot_Bytes(2, m_Capacity);
    if (m_Star < m_Place_Price) return Slot_Bytes(1, m_Capacity);
    m_Capacity += m_Places;
    m_Star -= m_Place_Price;
    return Slot_Bytes(0, m_Capacity, m_Star);
}

std::string Sample_Cards::Sell_Reply(const Peer_Request& request) {
    const int id = Field(request, kFirst_Field);
    // An equipped card is refused like an unowned one, so a sale never leaves an equipped id
    // without its card; it has to be unequipped by a save first.
    if (Find(id) == nullptr || std::find(m_Equip, m_Equip + 3, id) != m_Equip + 3) return Sell_Bytes(1);
    Remove(id);
    m_Money += m_Sell_Price;
    return Sell_Bytes(0, m_Money, m_Cards);
}

std::string Sample_Cards::Product_List_Reply(const Peer_Request&) {
    return Product_List_Bytes(m_Product_Result, m_Products);
}

std::string Sample_Cards::Buy_Reply(const Peer_Request& request) {
    const int pack = Field(request, kFirst_Field);
    // The search keeps the position, because the reply names the product by its place in the list,
    // not by its pack id.
    size_t at = 0;
    while (at < m_Products.size() && m_Products[at].m_Pack_ID != pack) ++at;
    if (at == m_Products.size()) return Buy_Bytes(3);
    const Product& p = m_Products[at];
    // The coin price alone decides the currency: pack 0 costs 1000 coins, while pack 2 has a coin
    // price of 0 and costs 10 jewels.
    if (p.m_Money >= 1 && m_Money < p.m_Money) return Buy_Bytes(1);
    if (p.m_Money < 1 && m_Star < p.m_Star) return Buy_Bytes(2);
    // Room is needed for the whole pack before anything is paid: 4 cards and a pack of 5 make 9,
    // within 20 places.
    if (static_cast<int>(m_Cards.size()) + p.m_Count > m_Capacity) return Buy_Bytes(3);
    if (p.m_Money >= 1) {
        m_Money -= p.m_Money;
    } else {
        m_Star -= p.m_Star;
    }
    std::vector<Won> won;
    for (int k = 0; k < p.m_Count; ++k) {
        // The draws go round in a circle: a first pack of five yields 1, 4, 7, 10, 2 and the next
        // one starts at 5. An empty list yields definition 0 and avoids a division by zero.
        const int index = m_Draws.empty() ? 0 : m_Draws[m_Next_Draw++ % m_Draws.size()];
        won.push_back({m_Next_ID++, index});
        m_Cards.push_back({won.back().m_ID, index, 0});
    }
    return Buy_Bytes(0, m_Money, m_Star, static_cast<int>(at), won);
}

std::string Sample_Cards::Love_Talk_Reply(const Peer_Request& request) {
    // Any place but 1 counts as the dog, which keeps the index within the two-element arrays.
    const int place = Field(request, kFirst_Field) == 1 ? 1 : 0;
    const bool pay = Field(request, kFirst_Field + 4) == 1;
    const int action = Field(request, kFirst_Field + 8);
    if (action < 0 || action >= 5) return Love_Talk_Bytes(3, m_Love[place], m_Star);
    if (!pay && m_Cooling[place][action]) return Love_Talk_Bytes(1, m_Love[place], m_Star);
    if (pay && m_Star < m_Skip_Price) return Love_Talk_Bytes(2, m_Love[place], m_Star);
    if (pay) m_Star -= m_Skip_Price;
    // Paid talks mark the action as well as free ones, so a later talk on it goes through only
    // when paid.
    m_Cooling[place][action] = true;
    // Love stops at 100, so a talk at full love still succeeds and still costs its jewels if paid.
    m_Love[place] = std::min(m_Love[place] + m_Love_Step, 100);
    return Love_Talk_Bytes(0, m_Love[place], m_Star, m_Cool_Down[action]);
}

std::string Sample_Cards::Love_Bonus_Reply(const Peer_Request& request) {
    const int place = Field(request, kFirst_Field) == 1 ? 1 : 0;
    const int kind = Field(request, kFirst_Field + 4);
    int& drawn = m_Drawn[place];
    if (kind == 0) {
        if (m_Love[place] < 100) return Love_Bonus_Bytes(1, kind, m_Love[place], drawn);
        int& next = m_Next_Bonus[place];
        // The current value is handed out before the turn advances. The dog's runs 0 to 5 and back
        // to 0; the village's runs 1 to 10, where 10 % 10 + 1 gives 1 again.
        drawn = next;
        next = place == 0 ? (next + 1) % 6 : next % 10 + 1;
        return Love_Bonus_Bytes(0, kind, m_Love[place], drawn);
    }
    if (drawn < 0) return Love_Bonus_Bytes(1, kind, m_Love[place], drawn);
    // Copied first, because drawn is a reference into m_Drawn and is reset to -1 before the reply
    // is built.
    const int bonus = drawn;
    if (kind == 1) {
        drawn = -1;
        return Love_Bonus_Bytes(0, kind, m_Love[place], bonus);
    }
    // Clearing the drawn bonus means it can be taken once; the next draw needs love back at 100.
    drawn = -1;
    m_Love[place] = 0;
    return Love_Bonus_Bytes(0, 2, m_Love[place], bonus, m_Bonus_Time);
}

void Sample_Cards::Take(const Player_Record& record) {
    // The lists are replaced, not merged. Love, prices, products and the draw position are not in
    // the record and stay this server's own.
    m_Cards.clear();
    for (const Sample_Player::Card& c : record.m_Cards) m_Cards.push_back({c.m_ID, c.m_Index, c.m_Lv});
    for (int k = 0; k < 3; ++k) m_Equip[k] = record.m_Equip[k];
    m_Capacity = record.m_Bag_Size;
    m_Money = record.m_Money;
    m_Star = record.m_Star;
    m_Next_ID = record.m_Next_Card_ID;
}

// Overwrites the record's whole card list, so it must follow Take under the same hold of the
// record's mutex; otherwise cards another server added in between would be lost.
void Sample_Cards::Give(Player_Record& record) const {
    record.m_Cards.clear();
    for (const Card& c : m_Cards) record.m_Cards.push_back({c.m_ID, c.m_Index, c.m_Lv});
    for (int k = 0; k < 3; ++k) record.m_Equip[k] = m_Equip[k];
    record.m_Bag_Size = m_Capacity;
    record.m_Money = m_Money;
    record.m_Star = m_Star;
    record.m_Next_Card_ID = m_Next_ID;
}

void Sample_Cards::Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record) const {
    struct Shared {
        std::mutex mutex;
        Sample_Cards server;
    };
    auto shared = std::make_shared<Shared>();
    // The handlers work on this copy, so later changes to the original object do not reach the
    // peer.
    shared->server = *this;
    // Turns a reply method into a handler. Each handler holds the same shared state, which
    // therefore lives as long as any of them.
    auto answer = [shared, record](std::string (Sample_Cards::*reply)(const Peer_Request&)) {
        return [shared, record, reply](const Peer_Request& r) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            // The server's mutex is already held when With_Record takes the record's; keeping that
            // order everywhere avoids a deadlock.
            return Peer_Reply::Answer(With_Record(record.get(), shared->server, [&] { return (shared->server.*reply)(r); }));
        };
    };
    peer.On(SAVE, answer(&Sample_Cards::Save_Reply));
    peer.On(INTEN, answer(&Sample_Cards::Inten_Reply));
    peer.On(COMBI, answer(&Sample_Cards::Combi_Reply));
    peer.On(SLOT, answer(&Sample_Cards::Slot_Reply));
    peer.On(SELL, answer(&Sample_Cards::Sell_Reply));
    peer.On(PRODUCT_LIST, answer(&Sample_Cards::Product_List_Reply));
    peer.On(BUY, answer(&Sample_Cards::Buy_Reply));
    peer.On(LOVE_TALK, answer(&Sample_Cards::Love_Talk_Reply));
    peer.On(LOVE_BONUS, answer(&Sample_Cards::Love_Bonus_Reply));
}

}  // namespace peers
