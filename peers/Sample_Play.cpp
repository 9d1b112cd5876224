#include "peers/Sample_Play.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "peers/Player_Record.h"
#include "peers/Sample_Player.h"

namespace peers {

namespace {

// Reads little-endian request fields after the 4-byte header and the prefix
// nearly every request begins with (u16 version, byte echo, int player); a
// read past the frame yields 0 and marks the reader.
class Request_Reader {
public:
    explicit Request_Reader(const Peer_Request& r) : m_Frame(r.m_Frame), m_At(4 + 2 + 1 + 4) {}
    int I32() { return static_cast<int>(Take(4)); }
    void Text() {
        while (m_At < m_Frame.size() && m_Frame[m_At] != '\0') ++m_At;
        ++m_At;
    }
    bool Ok() const { return m_At <= m_Frame.size(); }

private:
    uint32_t Take(size_t n) {
        uint32_t v = 0;
        if (m_At + n <= m_Frame.size()) std::memcpy(&v, m_Frame.data() + m_At, n);
        m_At += n;
        return m_At <= m_Frame.size() ? v : 0;
    }
    const std::string& m_Frame;
    size_t m_At;
};

}  // namespace

std::string Sample_Play::Mission_List_Reply() const {
    Peer_Frame f(87);
    f.u8(0).u16(static_cast<unsigned>(m_Missions.size()));
    for (const Mission& m : m_Missions)
        f.u16(static_cast<unsigned>(m.m_ID)).text(m.m_Text).u16(static_cast<unsigned>(m.m_Condition)).i32(m.m_Target);
    f.u16(static_cast<unsigned>(m_Done.size()));
    for (int id : m_Done) f.u16(static_cast<unsigned>(id));
    f.i32(m_Mission_Seconds).u16(static_cast<unsigned>(m_Mission_Points));
    return f.Bytes();
}

void Sample_Play::Install(Game_Server_Peer& peer, const Sample_Player& player, std::shared_ptr<Player_Record> record) const {
    const Sample_Play p = *this;
    // What the server keeps between requests: the world's record, or one of its own.
    std::shared_ptr<Player_Record> b = record ? record : Player_Record::Of(player);
    {
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        b->m_Mission_Points = m_Mission_Points;
    }

    // Game start: one Choco, refused with 1 when none is left.
    peer.On(11, [p, b](const Peer_Request&) {
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        Peer_Frame f(11);
        f.i32(0).i32(0);
        if (b->m_Choco <= 0) return Peer_Reply::Answer(f.u8(1).Bytes());
        --b->m_Choco;
        f.u8(0).i32(b->m_Money).i32(b->m_Choco).i32(p.m_Choco_Seconds);
        f.i32(p.m_Target_Play_Index).i32(p.m_Target_Score).i32(p.m_Target_Rank).i32(p.m_Event_Type);
        return Peer_Reply::Answer(f.Bytes());
    });
    // Box buy: the box for Money, its upgrade for jewels.
    peer.On(15, [p, b](const Peer_Request& r) {
        Request_Reader in(r);
        const int kind = in.I32();
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (kind == 0) {
            if (b->m_Money < p.m_Box_Price) return Peer_Reply::Answer(Peer_Frame(15).u8(1).Bytes());
            b->m_Money -= p.m_Box_Price;
        } else {
            if (b->m_Star < 1) return Peer_Reply::Answer(Peer_Frame(15).u8(2).Bytes());
            b->m_Star -= 1;
        }
        return Peer_Reply::Answer(Peer_Frame(15).u8(0).i32(b->m_Money).i32(b->m_Star).i32(kind).i32(0).i32(kind ? 1 : -1).Bytes());
    });
    // Game result: the Money the game earned is the server's too.
    peer.On(13, [p, b](const Peer_Request& r) {
        Request_Reader in(r);
        in.I32();
        in.I32();
        in.Text();
        in.I32();
        const int earned = in.I32();
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (in.Ok() && earned > 0) b->m_Money += earned;
        return Peer_Reply::Answer(Peer_Frame(13).u8(0).i32(b->m_Choco).i32(b->m_Star).i32(p.m_Result_Offer).i32(p.m_Sale_Offer).Bytes());
    });
    // Rank list: one row per friend the request names.
    peer.On(19, [p](const Peer_Request& r) {
        Request_Reader in(r);
        in.I32();
        in.I32();
        int count = in.I32();
        if (!in.Ok() || count < 0) count = 0;
        if (count > 500) count = 500;
        Peer_Frame f(19);
        f.i32(0).i32(0).u8(0);
        for (int i = 0; i < count; ++i)
            f.u16(static_cast<unsigned>(p.m_Row_Lv + i)).i32(p.m_Row_Score - 5000 * i).i32(p.m_Row_Card).u16(1).u16(0);
        f.i32(0).i32(p.m_Posts).i32(p.m_Action_Point).i32(0);
        for (int rank : p.m_Ranks) f.i32(rank);
        f.i32(0);
        return Peer_Reply::Answer(f.Bytes());
    });
    // Choco recharge: one more, up to the ceiling.
    peer.On(29, [b](const Peer_Request&) {
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (b->m_Choco < b->m_Choco_Max) ++b->m_Choco;
        return Peer_Reply::Answer(Peer_Frame(29).u8(0).i32(b->m_Choco).Bytes());
    });
    // Card rent: free or for a jewel.
    peer.On(79, [p, b](const Peer_Request& r) {
        Request_Reader in(r);
        const int paid = in.I32();
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (paid == 1) {
            if (b->m_Star < 1) return Peer_Reply::Answer(Peer_Frame(79).u8(1).Bytes());
            b->m_Star -= 1;
        }
        return Peer_Reply::Answer(Peer_Frame(79).u8(0).i32(b->m_Star).i32(p.m_Rent_Seconds).Bytes());
    });
    peer.On(81, [p, b](const Peer_Request&) {
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (b->m_Star < p.m_Time_Add_Price) return Peer_Reply::Answer(Peer_Frame(81).u8(1).Bytes());
        b->m_Star -= p.m_Time_Add_Price;
        return Peer_Reply::Answer(Peer_Frame(81).u8(0).i32(b->m_Star).Bytes());
    });
    // The points the record holds now: a draw took some.
    peer.On(87, [p, b](const Peer_Request&) {
        Sample_Play now = p;
        {
            std::lock_guard<std::mutex> lock(b->m_Mutex);
            now.m_Mission_Points = b->m_Mission_Points;
        }
        return Peer_Reply::Answer(now.Mission_List_Reply());
    });
    peer.On(89, [](const Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(89).u8(0).Bytes()); });
    // Mission lottery: a standard draw takes the threshold's points; a lucky
    // one also jewels, and doubles the coins.
    peer.On(93, [p, b](const Peer_Request& r) {
        Request_Reader in(r);
        const int lucky = in.I32() == 1;
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        if (b->m_Mission_Points < p.m_Lottery_Threshold || (lucky && b->m_Star < p.m_Luck_Price))
            return Peer_Reply::Answer(Peer_Frame(93).u8(1).Bytes());
        b->m_Mission_Points -= p.m_Lottery_Threshold;
        const int coins = lucky ? 2 * p.m_Lottery_Coins : p.m_Lottery_Coins;
        b->m_Money += coins;
        if (lucky) b->m_Star -= p.m_Luck_Price;
        return Peer_Reply::Answer(Peer_Frame(93)
                                      .u8(0)
                                      .u16(static_cast<unsigned>(b->m_Mission_Points))
                                      .i32(coins)
                                      .i32(b->m_Money)
                                      .i32(lucky ? 1 : 0)
                                      .i32(b->m_Star)
                                      .Bytes());
    });
    peer.On(107, [](const Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(107).u8(0).i32(1).Bytes()); });
    // Reversal ticket: kind 1 is paid in Money, the others in jewels.
    peer.On(113, [b](const Peer_Request& r) {
        Request_Reader in(r);
        const int kind = in.I32();
        std::lock_guard<std::mutex> lock(b->m_Mutex);
        return Peer_Reply::Answer(Peer_Frame(113).u8(0).i32(kind == 1 ? b->m_Money : b->m_Star).Bytes());
    });
}

}  // namespace peers
