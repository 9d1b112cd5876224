/*
 * Turns requests 21, 103 and 109 into reply frames. The two handlers that depend on their request
 * walk its frame with a forward-only reader, so the skipped fields must still be read, in order
 * and at their exact widths. Each reply starts its body with a result byte (after two zero ints in
 * 21), and a nonzero result ends it there. Install binds the builders to a copy of the object.
 */
#include "peers/Sample_Lobby_Pages.h"

#include <cstring>

namespace peers {

namespace {

// Little-endian fields of a received request frame, read in order; a read
// past its end gives 0.
class Request_Reader {
public:
    explicit Request_Reader(const std::string& frame) : m_Frame(frame), m_At(4) {}
    unsigned U8() { return static_cast<unsigned>(Bytes(1)); }
    unsigned U16() { return static_cast<unsigned>(Bytes(2)); }
    int I32() { return static_cast<int>(static_cast<unsigned>(Bytes(4))); }

private:
    // Assembles the value byte by byte, so a field cut off by the frame's end keeps the low bytes
    // it has and the rest count as 0.
    unsigned long Bytes(size_t n) {
        unsigned long v = 0;
        for (size_t i = 0; i < n; ++i, ++m_At) {
            if (m_At < m_Frame.size()) v |= static_cast<unsigned long>(static_cast<unsigned char>(m_Frame[m_At])) << (8 * i);
        }
        return v;
    }
    // A reference, so the frame must outlive the reader.
    const std::string& m_Frame;
    size_t m_At;
};

}  // namespace

std::string Sample_Lobby_Pages::Rank_Sub_Reply(const Peer_Request& request) const {
    Request_Reader in(request.m_Frame);
    in.U16();                    // version
    in.U8();                     // server byte
    in.I32();                    // client type
    in.I32();                    // own play index
    in.I32();                    // game id
    in.I32();                    // own group
    const int n = in.I32();
    Peer_Frame f(21);
    f.i32(0).i32(0).u8(static_cast<unsigned>(m_Rank_Sub_Result));
    if (m_Rank_Sub_Result == 0) {
        // The count comes from the request: a negative one gives no rows, a huge one stops at
        // 3000.
        for (int i = 0; i < n && i < 3000; ++i) {
            const int play = in.I32();
            in.I32();  // group
            Game_Score s{play, m_Unknown_Score, -1, 0};
            // No break here, so if a player is listed twice the last entry wins.
            for (const Game_Score& k : m_Game_Scores) {
                if (k.m_Play_Index == play) s = k;
            }
            f.i32(s.m_Score).i32(s.m_Card).u16(static_cast<unsigned>(s.m_Card_Lv));
        }
    }
    return f.Bytes();
}

std::string Sample_Lobby_Pages::Pick_Reply() const {
    Peer_Frame f(103);
    f.u8(static_cast<unsigned>(m_Pick_Result));
    if (m_Pick_Result == 0) f.i32(m_Points_Left).i32(m_Reward_Kind).i32(m_Reward_Value).i32(m_Reward_Total);
    return f.Bytes();
}

std::string Sample_Lobby_Pages::Score_Reply(const Peer_Request& request) const {
    Request_Reader in(request.m_Frame);
    in.U16();  // version
    in.U8();   // server byte
    in.I32();  // own play index
    in.I32();  // the player asked for
    const int n = in.I32();
    Peer_Frame f(109);
    f.u8(static_cast<unsigned>(m_Score_Result));
    if (m_Score_Result == 0) {
        for (int i = 0; i < n && i < 15; ++i) {
            const unsigned game = in.U16();
            // The bound guards the 15-entry table: with the default scores, game 2 answers 930 and
            // game 20 answers 0.
            f.i32(game < 15 ? m_Scores[game] : 0);
        }
    }
    return f.Bytes();
}

void Sample_Lobby_Pages::Install(Game_Server_Peer& peer) const {
    // Later changes to this object do not reach the installed handlers.
    const Sample_Lobby_Pages p = *this;
    peer.On(21, [p](const Peer_Request& r) { return Peer_Reply::Answer(p.Rank_Sub_Reply(r)); });
    peer.On(103, [p](const Peer_Request&) { return Peer_Reply::Answer(p.Pick_Reply()); });
    peer.On(109, [p](const Peer_Request& r) { return Peer_Reply::Answer(p.Score_Reply(r)); });
}

}  // namespace peers
