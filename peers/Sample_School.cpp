/*
 * Builds reply frames for the school requests from plain fields, and registers them on a game
 * server peer. Install copies the object and gives each handler its own copy, so changing the
 * fields afterwards leaves installed handlers as they were. The builders are const and keep
 * nothing between requests. The student list is the one reply that depends on what the request
 * carries.
 */
#include "peers/Sample_School.h"

#include "peers/Peer_Fields.h"

namespace peers {

std::string Sample_School::Student_Rank_Reply(const Peer_Request& request) const {
    Peer_Fields in(request.m_Frame);
    in.U16();  // version
    in.U8();   // server byte
    in.I32();  // own play index
    const unsigned school = in.U16();
    // School 0 is taken to have no region list behind it, so nothing more is read and the reply
    // carries a score count of 0.
    const unsigned n = school != 0 ? in.U16() : 0;
    Peer_Frame f(99);
    f.i32(0).i32(0).u8(static_cast<unsigned>(m_Rank_Result));
    // These three results end the frame at the result byte; other values, nonzero ones included,
    // are followed by the full body.
    if (m_Rank_Result == 255 || m_Rank_Result == 250 || m_Rank_Result == 240) return f.Bytes();
    f.i32(m_School_Score);
    // One score per region id sent: the school's own, then the others in turn.
    std::vector<int> scores;
    size_t other = 0;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned id = in.U16();
        if (id == school) {
            scores.push_back(m_School_Score);
        } else {
            // Scores go by position among the other schools, not by id. With school 9 and ids 5,
            // 9, 7, 8 the defaults give 201000, 184200, 99000, 0.
            scores.push_back(other < m_Region_Scores.size() ? m_Region_Scores[other] : 0);
            ++other;
        }
    }
    f.u16(static_cast<unsigned>(scores.size()));
    for (int s : scores) f.i32(s);
    f.u16(static_cast<unsigned>(m_Students.size()));
    for (const Student& s : m_Students) {
        f.i32(s.m_Play_Index).text(s.m_Open_ID).text(s.m_Nickname).text(s.m_Pic);
        f.u8(static_cast<unsigned>(s.m_Lv)).i32(s.m_Score).i32(s.m_Card).u16(static_cast<unsigned>(s.m_Card_Lv));
    }
    // A total of 0 is sent as 0; a negative one becomes the student count, 6 with the default
    // list.
    f.u8(m_Rank_Shown ? 1 : 0).i32(m_Total >= 0 ? m_Total : static_cast<int>(m_Students.size()));
    return f.Bytes();
}

std::string Sample_School::Result_Reply(unsigned short type, int result) const {
    return Peer_Frame(type).u8(static_cast<unsigned>(result)).Bytes();
}

std::string Sample_School::Present_Reply() const {
    Peer_Frame f(53);
    f.i32(0).i32(0).u8(static_cast<unsigned>(m_Present_Result));
    // The three values follow only a result of 0; a refusal stops at the result byte.
    if (m_Present_Result == 0) f.i32(m_Present_Point).i32(m_Action_Point).i32(m_Cool_Down);
    return f.Bytes();
}

std::string Sample_School::Option_Reply() const {
    Peer_Frame f(73);
    f.i32(0).i32(0).u8(static_cast<unsigned>(m_Option_Result));
    if (m_Option_Result == 0) f.i32(m_Accept).i32(m_Message);
    return f.Bytes();
}

std::string Sample_School::Profile_Reply() const {
    Peer_Frame f(85);
    f.i32(0).i32(0).u8(static_cast<unsigned>(m_Profile_Result));
    if (m_Profile_Result == 0) {
        f.i32(m_Profile_Card[0]).u8(static_cast<unsigned>(m_Profile_Card_Lv[0]));
        f.i32(m_Profile_Card[1]).u8(static_cast<unsigned>(m_Profile_Card_Lv[1]));
    }
    return f.Bytes();
}

void Sample_School::Install(Game_Server_Peer& peer, bool giftRequests) const {
    const Sample_School s = *this;
    peer.On(99, [s](const Peer_Request& r) { return Peer_Reply::Answer(s.Student_Rank_Reply(r)); });
    peer.On(95, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Result_Reply(95, s.m_Admission_Result)); });
    peer.On(105, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Result_Reply(105, s.m_Proud_Result)); });
    // Without gift requests, whatever answers 51, 53, 73 and 85 on this peer is left untouched.
    if (!giftRequests) return;
    peer.On(51, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Result_Reply(51, s.m_Permission_Result)); });
    peer.On(53, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Present_Reply()); });
    peer.On(73, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Option_Reply()); });
    peer.On(85, [s](const Peer_Request&) { return Peer_Reply::Answer(s.Profile_Reply()); });
}

}  // namespace peers
