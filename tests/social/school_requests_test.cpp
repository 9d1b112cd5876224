// The school screens' requests as they go on the wire, and the decoding of
// their replies: the student list (99) with its region scores and students,
// cut at every byte, with counts larger than what follows; the gift, option
// and card replies.
#include "Net_Reply.h"
#include "Net_Request.h"
#include "School_Requests.h"
#include "Student_Rank_Codec.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using game_test_fixture::Le32;
using peers::Peer_Frame;

class School_Request : public School {
protected:
    static std::string Bytes(const Net_Request& req) {
        Net_Request& r = const_cast<Net_Request&>(req);
        return std::string(r.Packet().Frame(), static_cast<size_t>(r.Packet().Frame_Size()));
    }
};

TEST_F(School_Request, EachRequestsExactBytes) {
    const School_Requests::Target who{0x11223344, 0x55667788};
    School_Requests::Admission a;
    a.m_School = OTHER;
    std::strcpy(a.m_Nickname, "momo");
    std::strcpy(a.m_Open_ID, "mirel_me");
    std::strcpy(a.m_Pic, "3");
    const struct {
        const char* name;
        unsigned short type;
        std::function<void(Net_Request&)> write;
        std::string rest;
    } cases[] = {
        {"gift switch", 51, [](Net_Request& r) { School_Requests::Choco_Permission(r, 0); }, Le32(0)},
        {"gift", 53, [&](Net_Request& r) { School_Requests::Choco_Present(r, "momo", who); },
         std::string("momo\0", 5) + Le32(0x11223344) + Le32(0x55667788)},
        {"option check", 73, [&](Net_Request& r) { School_Requests::Option_CHK(r, who); },
         Le32(0x11223344) + Le32(0x55667788)},
        {"profile", 85, [&](Net_Request& r) { School_Requests::Profile(r, who); }, Le32(0x11223344) + Le32(0x55667788)},
        {"admission", 95, [&](Net_Request& r) { School_Requests::School_Admission(r, a); },
         Le16(OTHER) + std::string("momo\0mirel_me\0" "3\0", 16)},
        {"brag", 105, [](Net_Request& r) { School_Requests::Proud(r); }, ""},
        {"students of a school and its region", 99,
         [](Net_Request& r) { Student_Rank_Codec::Write(r, OWN, {10001, 10003}); },
         Le16(OWN) + Le16(2) + Le16(10001) + Le16(10003)},
        {"school 0: only the id", 99, [](Net_Request& r) { Student_Rank_Codec::Write(r, 0, {10001}); }, Le16(0)},
        {"a school in no table: an empty region", 99, [](Net_Request& r) { Student_Rank_Codec::Write(r, 12345, {}); },
         Le16(12345) + Le16(0)},
    };
    for (const auto& c : cases) {
        Net_Request req(c.type, "test");
        c.write(req);
        EXPECT_EQ(Bytes(req), Frame(c.type, c.rest)) << c.name;
    }
}

TEST_F(School_Request, RegionIdsStopAtWhatOneFrameHolds) {
    std::vector<unsigned short> region(Student_Rank_Codec::REGION_MAX + 50, 10001);
    Net_Request req(99, "test");
    Student_Rank_Codec::Write(req, OWN, region);
    const std::string b = Bytes(req);
    // version, byte, index, id, count, then the ids: every one announced is there.
    ASSERT_EQ(b.size(), 4u + 2 + 1 + 4 + 2 + 2 + 2u * Student_Rank_Codec::REGION_MAX);
    EXPECT_EQ(b.substr(13, 2), Le16(Student_Rank_Codec::REGION_MAX));
}

// A reply of 99 as a server builds it: two ints, the result, then the fields.
std::string Rank_Reply(int score, const std::vector<int>& region, const std::vector<peers::Sample_School::Student>& s,
                       bool shown, int total, int declaredRegion = -1, int declaredStudents = -1) {
    Peer_Frame f(99);
    f.i32(0).i32(0).u8(0).i32(score).u16(static_cast<unsigned>(declaredRegion >= 0 ? declaredRegion : region.size()));
    for (int r : region) f.i32(r);
    f.u16(static_cast<unsigned>(declaredStudents >= 0 ? declaredStudents : s.size()));
    for (const auto& st : s) {
        f.i32(st.m_Play_Index).text(st.m_Open_ID).text(st.m_Nickname).text(st.m_Pic);
        f.u8(static_cast<unsigned>(st.m_Lv)).i32(st.m_Score).i32(st.m_Card).u16(static_cast<unsigned>(st.m_Card_Lv));
    }
    f.u8(shown ? 1 : 0).i32(total);
    return f.Bytes();
}

bool Decode(const std::string& frame, Student_Rank_Codec::Reply& out) {
    Net_Reply r(frame.data(), static_cast<int>(frame.size()));
    r.Read_Head(2);
    if (r.Malformed()) return false;
    const bool ok = Student_Rank_Codec::Read(r, out);
    EXPECT_EQ(ok, !r.Malformed());
    return ok;
}

TEST_F(School_Request, StudentReplyDecodesScoresPlaceAndStudents) {
    const std::string longer(200, 'n');
    const std::vector<peers::Sample_School::Student> students{
        {ME, "mirel_me", "momo", "3", 250, 900, 4, 2},
        {77, "o", longer, "", 1, -40, -1, 0},
    };
    Student_Rank_Codec::Reply t;
    ASSERT_TRUE(Decode(Rank_Reply(500, {500, 501, 499, 500, 900}, students, false, 31), t));
    EXPECT_EQ(t.m_School_Score, 500);
    EXPECT_EQ(t.m_Region_Count, 5);
    EXPECT_EQ(t.m_Schools_Ahead, 2);  // equal scores are not ahead
    ASSERT_EQ(t.m_Students.size(), 2u);
    const Net_Info_Rank& a = t.m_Students[0];
    EXPECT_EQ(a.m_Play_Index, ME);
    EXPECT_STREQ(a.m_Open_ID, "mirel_me");
    EXPECT_STREQ(a.m_Nickname, "momo");
    EXPECT_STREQ(a.m_Pic, "3");
    EXPECT_EQ(a.m_Lv, 250);  // an unsigned byte
    EXPECT_EQ(a.m_Score, 900);
    EXPECT_EQ(a.m_CHAR_ID, 4);
    EXPECT_EQ(a.m_wCHAR_Lv, 2);
    EXPECT_EQ(a.m_Group_Index, -1);
    const Net_Info_Rank& b = t.m_Students[1];
    EXPECT_EQ(b.m_Score, 0);  // negative scores count as 0
    EXPECT_EQ(b.m_CHAR_ID, -1);
    EXPECT_EQ(std::string(b.m_Nickname), longer.substr(0, 63));  // cut to its field
    EXPECT_FALSE(t.m_bRank_Shown);
    EXPECT_EQ(t.m_Total, 31);

    // A school alone in its region with its own score is first; no students is an empty list.
    ASSERT_TRUE(Decode(Rank_Reply(700, {700}, {}, true, 0), t));
    EXPECT_EQ(t.m_Schools_Ahead, 0);
    EXPECT_TRUE(t.m_Students.empty());
    EXPECT_TRUE(t.m_bRank_Shown);
}

TEST_F(School_Request, StudentReplyCutAnywhereIsMalformed) {
    const std::string whole = Rank_Reply(10, {3, 40}, {{5, "a", "b", "c", 1, 2, 3, 4}, {6, "d", "e", "f", 1, 2, 3, 4}},
                                         true, 2);
    Student_Rank_Codec::Reply t;
    ASSERT_TRUE(Decode(whole, t));
    // The frame's length says where it ends: every shorter declared payload
    // past the result byte ends before the last field.
    for (size_t len = 9; len + 4 < whole.size(); ++len) {
        std::string cut = whole.substr(0, len + 4);
        cut[0] = static_cast<char>(len & 0xFF);
        cut[1] = static_cast<char>(len >> 8);
        EXPECT_FALSE(Decode(cut, t)) << len;
    }
}

TEST_F(School_Request, CountsAboveWhatFollowsAreMalformed) {
    Student_Rank_Codec::Reply t;
    // 65535 region scores announced, three there: reading stops at the payload's end.
    EXPECT_FALSE(Decode(Rank_Reply(10, {1, 2, 3}, {}, true, 0, 65535), t));
    EXPECT_LE(t.m_Region_Count, 65535);
    EXPECT_FALSE(Decode(Rank_Reply(10, {}, {{5, "a", "b", "c", 1, 2, 3, 4}}, true, 1, -1, 400), t));
    // A text without its zero byte inside the payload.
    std::string frame = Rank_Reply(10, {}, {{5, "abc", "b", "c", 1, 2, 3, 4}}, true, 1);
    frame.resize(4 + 2 * 4 + 1 + 4 + 2 + 2 + 4 + 3);
    frame[0] = static_cast<char>(frame.size() - 4);
    frame[1] = 0;
    EXPECT_FALSE(Decode(frame, t));
}

TEST_F(School_Request, GiftOptionAndCardRepliesDecodeTheirFields) {
    const std::string gift = Peer_Frame(53).i32(1).i32(2).u8(0).i32(9).i32(130).i32(3600).Bytes();
    Net_Reply present(gift.data(), static_cast<int>(gift.size()));
    present.Read_Head(2);
    School_Requests::Choco_Present_Reply p;
    School_Requests::Read(present, p);
    EXPECT_FALSE(present.Malformed());
    EXPECT_EQ(p.m_Present_Point, 9);
    EXPECT_EQ(p.m_Action_Point, 130);
    EXPECT_EQ(p.m_Seconds, 3600);

    const std::string option = Peer_Frame(73).i32(0).i32(0).u8(0).i32(1).Bytes();  // the message value is missing
    Net_Reply o(option.data(), static_cast<int>(option.size()));
    o.Read_Head(2);
    School_Requests::Option_Reply ov;
    School_Requests::Read(o, ov);
    EXPECT_TRUE(o.Malformed());

    const std::string profile = Peer_Frame(85).i32(0).i32(0).u8(0).i32(-1).u8(0).i32(5).u8(7).Bytes();
    Net_Reply c(profile.data(), static_cast<int>(profile.size()));
    c.Read_Head(2);
    School_Requests::Profile_Reply pv;
    School_Requests::Read(c, pv);
    EXPECT_FALSE(c.Malformed());
    EXPECT_EQ(pv.m_CHAR_ID[0], -1);
    EXPECT_EQ(pv.m_CHAR_ID[1], 5);
    EXPECT_EQ(pv.m_CHAR_Lv[1], 7);
}

TEST_F(School_Request, GiftCommitKeepsOneCoolDownPerReceiver) {
    Choco_Present_Info* t = g_Info.m_pChoco_Present;
    t[0] = {77, 10.f};
    t[1] = {88, 20.f};
    t[2] = {77, 30.f};
    g_Info.m_Choco_Present_Count = 3;
    School_Requests::Commit({4, 50, 600}, 77);
    EXPECT_EQ(g_Info.m_Present_Point, 4);
    EXPECT_EQ(g_Info.m_Action_Point, 50);
    EXPECT_EQ(g_Info.m_Choco_Present_Count, 3);  // every entry of 77 renewed, none added
    EXPECT_FLOAT_EQ(t[0].m_fTime, 600.f);
    EXPECT_FLOAT_EQ(t[2].m_fTime, 600.f);
    EXPECT_FLOAT_EQ(t[1].m_fTime, 20.f);
    School_Requests::Commit({4, 50, 900}, 99);
    EXPECT_EQ(g_Info.m_Choco_Present_Count, 4);
    EXPECT_EQ(t[3].m_Play_Index, 99);

    // 2999 entries: the new receiver is counted; a full table gives up the
    // cool-down that ends first and keeps its count.
    for (int i = 0; i < Info::CHOCO_PRESENT_MAX; ++i) t[i] = {1000 + i, 100.f + static_cast<float>(i)};
    t[1234].m_fTime = 1.f;
    g_Info.m_Choco_Present_Count = 2999;
    School_Requests::Commit({0, 0, 60}, 5);
    EXPECT_EQ(g_Info.m_Choco_Present_Count, 3000);
    EXPECT_EQ(t[2999].m_Play_Index, 5);
    School_Requests::Commit({0, 0, 60}, 6);
    EXPECT_EQ(g_Info.m_Choco_Present_Count, 3000);
    EXPECT_EQ(t[1234].m_Play_Index, 6);
    // Without a table nothing is written.
    delete[] g_Info.m_pChoco_Present;
    g_Info.m_pChoco_Present = nullptr;
    School_Requests::Commit({1, 1, 1}, 7);
    EXPECT_EQ(g_Info.m_Present_Point, 1);
}

}  // namespace
}  // namespace school_test
