/*
 * Serializes a sample player into the login replies and registers handlers that send them. The
 * builders are const and only compute bytes, so any lasting change of balance is made by the
 * handlers in Install. Without a record, these answer from a frozen copy, and repeated requests
 * see the same starting balances. With one, each of the handlers for 9, 29 and 117 lays the record
 * over a fresh copy, builds the reply and stores Choco and Star back, all under the record's
 * mutex.
 */
#include "peers/Sample_Player.h"

#include <cstring>

#include "peers/Player_Record.h"

namespace peers {

namespace {

// Only the declared number changes, not the rows written: a card count set to 9 with four cards
// sends 9 followed by four rows.
int Count_Of(const std::optional<int>& declared, size_t actual) { return declared ? *declared : static_cast<int>(actual); }

}  // namespace

std::string Sample_Player::Auth_Reply(const std::vector<int>& gamePorts) const {
    Peer_Frame f(5);
    f.u8(0).i32(m_Play_Index).i32(m_Group_Index);
    // Two records the client skips.
    f.u16(2).i32(1).text("kr-1").i32(0).i32(2).text("kr-2").i32(1);
    f.i32(static_cast<int>(gamePorts.size()));
    // The position in gamePorts doubles as the server's number in the reply, counted from 0.
    for (size_t i = 0; i < gamePorts.size(); ++i) f.i32(static_cast<int>(i)).i32(100).text("127.0.0.1").i32(gamePorts[i]);
    f.i32(static_cast<int>(m_Notices.size()));
    for (const std::string& n : m_Notices) f.text(n);
    return f.Bytes();
}

// The fields carry no tags, so their order and widths are the format: moving one or changing its
// width shifts everything after it. The frame here serves as a buffer, and only its payload is
// returned for User_Info_Reply to place behind the result byte.
std::string Sample_Player::User_Info_Fields() const {
    Peer_Frame f(9);
    f.i32(m_Play_Index).u8(static_cast<unsigned>(m_Echo_Byte)).i32(m_Lv).i32(m_Exp).i32(m_Money).i32(m_Star).i32(m_Choco);
    f.i32(m_Item_Kind[0]).i32(m_Item_Kind[1]).i32(m_Treasure_State).i32(m_Choco_Timer);
    f.i32(m_Gift_Permission).i32(m_Message_Switch).i32(m_Gift_Gauge).i32(m_Bag_Size);
    f.i32(m_Dog_Bonus).i32(m_Dog_Bonus_Time).i32(m_Dog_Love);
    for (int v : m_Dog_Cool) f.i32(v);
    f.i32(m_Village_Prize).i32(m_Village_Bonus_Time).i32(m_Village_Love);
    for (int v : m_Village_Cool) f.i32(v);
    f.i32(Count_Of(m_Card_Count, m_Cards.size()));
    for (const Card& c : m_Cards) f.i32(c.m_ID).u16(static_cast<unsigned>(c.m_Index)).u16(static_cast<unsigned>(c.m_Lv));
    for (int v : m_Equip) f.i32(v);
    f.i32(m_Dropped);
    for (int v : m_Scores) f.i32(v);
    f.f32(m_Week_Time).i32(m_Attendance).i32(m_Gift_Gauge_Max_Old);
    f.i32(Count_Of(m_Gift_Count, m_Gift_Cool.size()));
    for (const Cool_Down& c : m_Gift_Cool) f.i32(c.m_ID).i32(c.m_Sec);
    f.i32(Count_Of(m_Rent_Count, m_Rent_Cool.size()));
    for (const Cool_Down& c : m_Rent_Cool) f.i32(c.m_ID).i32(c.m_Sec);
    f.i32(Count_Of(m_Game_Count, m_Games.size()));
    for (int g : m_Games) f.i32(g);
    f.i32(m_Featured_Game).i32(m_Gift_Gauge_Max);
    for (int v : {m_Time_Add_Sec, m_Time_Add_Price, m_Treasure_Price_Old, m_Bag_Add, m_Bag_Price, m_Card_Capacity}) f.u16(static_cast<unsigned>(v));
    f.i32(m_Choco_Max).f32(m_Choco_Interval).f32(m_Card_Factors[0]).f32(m_Card_Factors[1]);
    for (int v : m_Sell) f.i32(v);
    f.f32(m_Sell_Factor);
    for (unsigned char v : m_Switch_A) f.u8(v);
    for (int v : m_Prices) f.i32(v);
    for (int i = 0; i < 6; ++i) f.i32(m_Shop_Money[i]).i32(m_Shop_Money_Price[i]);
    // Amount and price alternate, and unlike the Money and Choco shops the price here is a float:
    // 10 then 0.99, 30 then 2.99.
    for (int i = 0; i < 6; ++i) f.i32(m_Shop_Jewel[i]).f32(m_Shop_Jewel_Price[i]);
    for (int i = 0; i < 6; ++i) f.i32(m_Shop_Choco[i]).i32(m_Shop_Choco_Price[i]);
    // This count is 16 bits wide, while those of the cards, cool-downs and games above take 32.
    f.u16(static_cast<unsigned>(Count_Of(m_Banner_Count, m_Banners.size())));
    for (const Banner& b : m_Banners) f.u16(static_cast<unsigned>(b.m_ID)).text(b.m_Pic).u16(static_cast<unsigned>(b.m_Action));
    for (unsigned char v : m_Switch_B) f.u8(v);
    f.u16(static_cast<unsigned>(m_School)).i32(m_Info_Open).u8(static_cast<unsigned>(m_Featured_Mark));
    // No count precedes the marks, so this list must stay as long as m_Games or the later fields
    // move.
    for (int v : m_Game_Marks) f.u8(static_cast<unsigned>(v));
    f.u16(static_cast<unsigned>(m_Mission_Lottery));
    for (int v : m_Reversal_Price) f.i32(v);
    for (int v : {m_Mission_Bonus_Max, m_Mission_Value, m_School_Change, m_Action_Cost}) f.u16(static_cast<unsigned>(v));
    for (const auto& e : m_Reversal) f.i32(e[0]).u16(static_cast<unsigned>(e[1])).u16(static_cast<unsigned>(e[2]));
    f.i32(m_Trend);
    for (int v : m_Four) f.u16(static_cast<unsigned>(v));
    f.u16(static_cast<unsigned>(m_Last));
    return f.Payload();
}

std::string Sample_Player::User_Info_Reply() const { return Peer_Frame(9).u8(0).raw(User_Info_Fields()).Bytes(); }

int Sample_Player::Paid(const Peer_Request& request) {
    int balance = 0;
    // Eight bytes are the 4-byte header plus one whole int; anything shorter counts as 0 paid. The
    // copy goes through memcpy because the int may lie unaligned in the frame.
    if (request.m_Frame.size() >= 8) std::memcpy(&balance, request.m_Frame.data() + request.m_Frame.size() - 4, 4);
    return balance;
}

std::string Sample_Player::Charge_Reply(const Peer_Request& request) const {
    const int balance = Paid(request);
    // With 45 Star and 30 paid, the reply says 75 and then 30; m_Star itself stays 45.
    return Peer_Frame(117).u8(0).i32(m_Star + balance).i32(balance).Bytes();
}

std::string Sample_Player::Choco_Reply() const {
    // With a maximum of 5, 3 becomes 4 and 5 stays 5; a count already above the maximum is not cut
    // down.
    const int choco = m_Choco < m_Choco_Max ? m_Choco + 1 : m_Choco;
    return Peer_Frame(29).u8(0).i32(choco).Bytes();
}

std::string Sample_Player::Push_Reply() { return Peer_Frame(69).Bytes(); }

void Sample_Player::Install(Game_Server_Peer& peer, const std::vector<int>& gamePorts,
                            std::shared_ptr<Player_Record> record) const {
    const Sample_Player p = *this;
    peer.On(5, [p, gamePorts](const Peer_Request&) { return Peer_Reply::Answer(p.Auth_Reply(gamePorts)); });
    peer.On(69, [](const Peer_Request&) { return Peer_Reply::Answer(Push_Reply()); });
    if (record) {
        // What the other servers changed is what a new record says.
        auto answer = [p, record](std::string (*reply)(Sample_Player&, const Peer_Request&)) {
            // The handler holds the shared pointer, so the record lives at least as long as the
            // handler does.
            return [p, record, reply](const Peer_Request& r) {
                // Held from reading the record to writing it back, so that two requests cannot
                // both start from the same balance and lose a change.
                std::lock_guard<std::mutex> lock(record->m_Mutex);
                Sample_Player now = record->Applied_To(p);
                const std::string bytes = reply(now, r);
                // Only Choco and Star go back to the record; a reply function that changes any
                // other field of now loses that change.
                record->m_Choco = now.m_Choco;
                record->m_Star = now.m_Star;
                return Peer_Reply::Answer(bytes);
            };
        };
        peer.On(9, answer([](Sample_Player& now, const Peer_Request&) { return now.User_Info_Reply(); }));
        peer.On(29, answer([](Sample_Player& now, const Peer_Request&) {
            // The reply is built first because Choco_Reply adds the one itself. Raising the count
            // beforehand would answer 5 for a player who had 3.
            const std::string bytes = now.Choco_Reply();
            if (now.m_Choco < now.m_Choco_Max) ++now.m_Choco;
            return bytes;
        }));
        peer.On(117, answer([](Sample_Player& now, const Peer_Request& r) {
            const std::string bytes = now.Charge_Reply(r);
            // Added after the reply for the same reason: Charge_Reply already includes the
            // payment, so 45 plus 30 would otherwise be answered as 105.
            now.m_Star += Paid(r);
            return bytes;
        }));
        // Keeps the fixed handlers below from being registered for the types just bound to the
        // record.
        return;
    }
    peer.On(9, [p](const Peer_Request&) { return Peer_Reply::Answer(p.User_Info_Reply()); });
    peer.On(29, [p](const Peer_Request&) { return Peer_Reply::Answer(p.Choco_Reply()); });
    peer.On(117, [p](const Peer_Request& r) { return Peer_Reply::Answer(p.Charge_Reply(r)); });
}

}  // namespace peers
