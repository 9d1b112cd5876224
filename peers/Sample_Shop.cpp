/*
 * Answers shop, receipt, coupon and web pay requests from one set of balances that the requests
 * themselves change. The first install copies the fields into a shared state with a mutex, and
 * both the game server and the web handlers work on that copy. Handlers that use the state lock
 * it, exchange balances with a player record where one is given, and build the reply through the
 * matching member function. After an install, tests reach the live values through State and
 * Change, as the outer object's own fields no longer take part.
 */
#include "peers/Sample_Shop.h"

#include <cstring>

#include "peers/Player_Record.h"

namespace peers {

namespace {

// Reads a request frame's fields in order; past the end it reads zeros.
class Frame_Reader {
public:
    // Reading starts behind the four bytes that precede the payload. The frame is held by
    // reference, so it must outlive the reader.
    explicit Frame_Reader(const std::string& frame) : m_Frame(frame), m_Pos(4) {}
    unsigned u8() { return m_Pos < m_Frame.size() ? static_cast<unsigned char>(m_Frame[m_Pos++]) : 0u; }
    unsigned u16() {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation. Bytes 10 27 (hex) give 0x2710, which is 10000.
        const unsigned lo = u8();
        return lo | u8() << 8;
    }
    int i32() {
        unsigned v = 0;
        // Lowest byte first; four FF bytes come out as -1, the value Receipt_Reply compares
        // against.
        for (int i = 0; i < 4; ++i) v |= u8() << (8 * i);
        return static_cast<int>(v);
    }
    std::string text() {
        std::string s;
        while (m_Pos < m_Frame.size() && m_Frame[m_Pos] != '\0') s += m_Frame[m_Pos++];
        // Steps over the terminator so the next read starts at the following field. At the end of
        // the frame this moves past the size, which u8 still answers with 0.
        ++m_Pos;
        return s;
    }

private:
    const std::string& m_Frame;
    size_t m_Pos;
};

// The price and amount tables have six entries, so a row such as -1 or 6 falls back to row 0
// instead of indexing outside them.
int Row_Of(int row) { return row >= 0 && row < 6 ? row : 0; }

}  // namespace

void Sample_Shop::Share() {
    // A later install reuses the existing state, so fields edited on this object after the first
    // one do not reach the handlers.
    if (m_pState) return;
    m_pMutex = std::make_shared<std::mutex>();
    // The copy is made while m_pState is still null, so the shared state holds no pointer to
    // itself. That avoids an ownership cycle and lets its members work directly on its own fields.
    m_pState = std::make_shared<Sample_Shop>(*this);
}

Sample_Shop Sample_Shop::State() const {
    if (!m_pState) return *this;
    // The copy is finished before the lock is released, so it cannot show a half-applied request.
    // Changing it does not affect the handlers.
    std::lock_guard<std::mutex> lock(*m_pMutex);
    Sample_Shop copy = *m_pState;
    return copy;
}

void Sample_Shop::Change(const std::function<void(Sample_Shop&)>& change) {
    if (!m_pState) {
        change(*this);
        return;
    }
    // The mutex is not recursive: the callback must use the state it is given and not call State
    // or Change on this shop, which would lock it again.
    std::lock_guard<std::mutex> lock(*m_pMutex);
    change(*m_pState);
}

std::string Sample_Shop::Exchange_Reply(const Peer_Request& request, bool choco) {
    const unsigned short type = choco ? 25 : 23;
    Frame_Reader r(request.m_Frame);
    // The leading fields are not used, but must be read in order to bring the reader to the row.
    r.u16();
    r.u8();
    r.i32();
    const int row = Row_Of(r.i32());
    const int price = choco ? m_Shop_Choco_Price[row] : m_Shop_Money_Price[row];
    int result = m_Exchange_Result;
    // A negative setting means the price decides. With 45 jewels, coin row 1 costs 20 and
    // succeeds, leaving 25 jewels and 33800 coins; row 2 costs 50 and answers 1.
    if (result < 0) result = m_Star >= price ? 0 : 1;
    if (result == 255 || result == 250 || result == 240) return Peer_Frame(type).u8(static_cast<unsigned>(result)).Bytes();
    if (result == 0) {
        m_Star -= price;
        if (choco)
            m_Choco += m_Shop_Choco[row];
        else
            m_Money += m_Shop_Money[row];
    }
    // A refusal such as 1 also carries both balances, unchanged.
    return Peer_Frame(type).u8(static_cast<unsigned>(result)).i32(choco ? m_Choco : m_Money).i32(m_Star).Bytes();
}

std::string Sample_Shop::Receipt_Reply(const Peer_Request& request) {
    Frame_Reader r(request.m_Frame);
    r.u16();
    r.u16();
    r.u8();
    r.i32();
    const int friendPlay = r.i32();
    r.i32();
    r.text();
    r.u8();
    const int row = Row_Of(r.i32());
    const std::string receipt = r.text();
    // An empty receipt overrides the configured result, so no jewels are credited for it.
    const int result = receipt.empty() ? 1 : m_Receipt_Result;
    Peer_Frame f(27);
    f.i32(0).i32(0).u8(static_cast<unsigned>(result));
    if (result == 255 || result == 250 || result == 240) return f.Bytes();
    // Any index other than -1 names a friend as the receiver: it is echoed back and this player's
    // jewels stay as they are.
    if (friendPlay != -1) return f.i32(friendPlay).Bytes();
    // Row 2 adds 50, taking 45 jewels to 95. Other results still send -1 and the unchanged
    // balance.
    if (result == 0) m_Star += m_Shop_Jewel[row];
    return f.i32(-1).i32(m_Star).Bytes();
}

std::string Sample_Shop::Check_Reply() const {
    Peer_Frame f(101);
    f.u8(static_cast<unsigned>(m_Check_Result));
    // Apart from these three results the text is sent, even when the result is not 0.
    if (m_Check_Result == 255 || m_Check_Result == 250 || m_Check_Result == 240) return f.Bytes();
    return f.text(m_Check_Text).Bytes();
}

std::string Sample_Shop::Coupon_List_Reply() const {
    Peer_Frame f(59);
    f.u8(static_cast<unsigned>(m_Coupon_List_Result));
    if (m_Coupon_List_Result != 0) return f.Bytes();
    f.i32(static_cast<int>(m_Coupon_Kinds.size()));
    for (const Coupon_Kind& k : m_Coupon_Kinds) f.i32(k.m_ID).text(k.m_Name);
    return f.Bytes();
}

std::string Sample_Shop::Coupon_Check_Reply(const Peer_Request& request) {
    Frame_Reader r(request.m_Frame);
    r.u16();
    r.u8();
    r.i32();
    r.i32();
    const std::string code = r.text();
    auto it = m_Coupons.find(code);
    // An unknown code is 1, one already redeemed 2.
    if (it == m_Coupons.end()) return Peer_Frame(61).u8(m_Redeemed.count(code) ? 2 : 1).Bytes();
    Peer_Frame f(61);
    f.u8(0).i32(static_cast<int>(it->second.size()));
    // Each entry carries the balance as it stands after that reward. The first default code gives
    // 500 and 24300 coins, then 5 and 50 jewels.
    for (const Reward& w : it->second) {
        f.i32(w.m_Type);
        switch (w.m_Type) {
        case 1: m_Money += w.m_Value; f.i32(w.m_Value).i32(m_Money); break;
        case 2: m_Star += w.m_Value; f.i32(w.m_Value).i32(m_Star); break;
        case 3:
        case 4: {
            // A fixed unique id is used as it is and leaves the counter alone; 0 takes the next
            // free id and advances it.
            const int id = w.m_Second ? w.m_Second : m_Card_Next_ID++;
            m_Made.push_back({id, w.m_Value, 0});
            f.i32(w.m_Value).i32(id);
            break;
        }
        default: break;
        }
    }
    // Remembering the code before dropping its rewards is what turns a second attempt into answer
    // 2 instead of 1. The erase comes last because the loop reads the rewards through the
    // iterator.
    m_Redeemed.insert(code);
    m_Coupons.erase(it);
    return f.Bytes();
}

std::string Sample_Shop::Bare_Reply(unsigned short type) { return Peer_Frame(type).u8(0).Bytes(); }

void Sample_Shop::Take(const Player_Record& record) {
    record.Lend(m_Money, m_Star, m_Choco, m_Card_Next_ID);
    // Starting from an empty list means Give hands over just the cards made since this call, so
    // none is added to the record twice.
    m_Made.clear();
}

void Sample_Shop::Give(Player_Record& record) { record.Take_Back(m_Money, m_Star, m_Choco, m_Card_Next_ID, m_Made); }

namespace {

// Builds a reply under the shop's mutex, and with a record, from and back into it.
template <class Build>
auto Locked(std::shared_ptr<std::mutex> mutex, std::shared_ptr<Sample_Shop> state, std::shared_ptr<Player_Record> record,
            Build build) {
    // The captured pointers keep the mutex, state and record alive for as long as the handler
    // exists. The generic parameter lets the same wrapper serve game server and web requests.
    return [mutex, state, record, build](const auto& request) {
        // Held until the reply is built, so two requests cannot both spend the same balance.
        std::lock_guard<std::mutex> lock(*mutex);
        return With_Record(record.get(), *state, [&] { return build(*state, request); });
    };
}

}  // namespace

void Sample_Shop::Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record) {
    Share();
    auto mutex = m_pMutex;
    auto state = m_pState;
    auto locked = [mutex, state, record](auto build) {
        return Locked(mutex, state, record, [build](Sample_Shop& s, const Peer_Request& r) { return Peer_Reply::Answer(build(s, r)); });
    };
    peer.On(23, locked([](Sample_Shop& s, const Peer_Request& r) { return s.Exchange_Reply(r, false); }));
    peer.On(25, locked([](Sample_Shop& s, const Peer_Request& r) { return s.Exchange_Reply(r, true); }));
    peer.On(27, locked([](Sample_Shop& s, const Peer_Request& r) { return s.Receipt_Reply(r); }));
    peer.On(101, locked([](Sample_Shop& s, const Peer_Request&) { return s.Check_Reply(); }));
    peer.On(59, locked([](Sample_Shop& s, const Peer_Request&) { return s.Coupon_List_Reply(); }));
    peer.On(61, locked([](Sample_Shop& s, const Peer_Request& r) { return s.Coupon_Check_Reply(r); }));
    // These two replies read no state, so they need neither the lock nor the record.
    peer.On(71, [](const Peer_Request&) { return Peer_Reply::Answer(Bare_Reply(71)); });
    peer.On(75, [](const Peer_Request&) { return Peer_Reply::Answer(Bare_Reply(75)); });
}

std::string Sample_Shop::Plist_Json() const {
    std::string list;
    for (const Product& p : m_Products) {
        if (!list.empty()) list += ",";
        list += "{\"platid\":" + std::to_string(p.m_Platid) + ",\"gold\":" + std::to_string(p.m_Gold) +
                ",\"productid\":" + std::to_string(p.m_Product_ID) + ",\"price\":" + std::to_string(p.m_Price);
        // The field is left out altogether when empty, as it is for the default products.
        if (!p.m_Palis.empty()) list += ",\"palis\":\"" + p.m_Palis + "\"";
        list += "}";
    }
    return "{\"flag\":\"1\",\"retMap\":{\"plist\":[" + list + "]}}";
}

std::string Sample_Shop::Order_Json() const {
    return "{\"flag\":\"1\",\"retMap\":{\"order\":{\"platid\":" + std::to_string(m_Order_Plat) +
           ",\"orderid\":" + std::to_string(m_Order_ID) + "}}}";
}

std::string Sample_Shop::Gold_Json() {
    // Every call credits the payment again: 45 becomes 75, then 105.
    m_Star += m_Web_Paid;
    return "{\"flag\":\"1\",\"retMap\":{\"gold\":" + std::to_string(m_Star) + "}}";
}

void Sample_Shop::Install_Web(Http_Peer& peer, std::shared_ptr<Player_Record> record) {
    Share();
    auto locked = [this, record](std::string (*build)(Sample_Shop&)) {
        // The shared pointers are copied into the handler here, so it does not depend on this
        // object after the install.
        return Locked(m_pMutex, m_pState, record,
                      [build](Sample_Shop& s, const Http_Peer::Request&) { return Http_Peer::Reply::Json(build(s)); });
    };
    peer.On_Web("pay_getPlist.action", locked([](Sample_Shop& s) { return s.Plist_Json(); }));
    peer.On_Web("pay_getOrder.action", locked([](Sample_Shop& s) { return s.Order_Json(); }));
    peer.On_Web("pay_gold.action", locked([](Sample_Shop& s) { return s.Gold_Json(); }));
}

}  // namespace peers
