// Request and reply 19 as one codec: exact request bytes, every field of the
// reply, a reply cut at every byte, and the second list's count capped.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Rank_List_Codec.h"
#include "Scene_Base.h"
#include "WM_Packet.h"
#include "peers/Game_Server_Peer.h"

namespace {

using peers::Peer_Frame;

// Tests the codec against the global g_Info, which supplies the request's fields and receives the
// committed list. SetUp fills it with three friends and two rank copies; Body and Frame build
// replies to match. A reply carries no count for its friend or weekly rows, so the reader must be
// told both through Sent.
class Rank_List : public ::testing::Test {
protected:
    void SetUp() override {
        g_Info.Reset();
        g_Info.m_Play_Index = 0x01020304;
        g_Info.m_Group_Index = 0x0A0B0C0D;
        g_Info.m_Echo_Byte = 0x5A;
        // The player's own pair sits in the middle, so the request test shows that it is sent in
        // its place like the others.
        const int friends[][2] = {{2002, 4}, {0x01020304, 0x0A0B0C0D}, {2003, 9}};
        for (const auto& f : friends) {
            auto* e = new Net_Info_Rank();
            e->m_Play_Index = f[0];
            e->m_Group_Index = f[1];
            g_Info.m_Friend_List.Add(e);
        }
        for (int i = 0; i < 2; ++i) g_Info.m_Friend_Rank_List.Add(new Net_Info_Rank());
    }
    void TearDown() override { g_Info.Reset(); }

    // The whole reply after the result byte, for the three friends and two copies.
    static Peer_Frame Body(int weekly, int worldCount, int worldRows) {
        // Three friend rows of 14 bytes each, whose first field is read back as m_Lv and whose
        // last as m_wSchool_ID.
        Peer_Frame f(19);
        f.u16(14).i32(61200).i32(17).u16(2).u16(10023);
        f.u16(12).i32(41520).i32(3).u16(2).u16(10023);
        f.u16(9).i32(23050).i32(-1).u16(0).u16(10031);
        f.i32(2).i32(5).i32(250).i32(weekly);
        // Only a flag of 1 brings the weekly block: two rows of 10 bytes and the prize, 24 bytes
        // in all.
        if (weekly == 1) f.i32(58000).i32(17).u16(2).i32(40100).i32(-1).u16(0).i32(800);
        for (int g = 0; g < 15; ++g) f.i32(100 + g);
        // The declared count and the rows really written are separate arguments, so a test can
        // make them disagree.
        f.i32(worldCount);
        for (int i = 0; i < worldRows; ++i) f.i32(9001 + i).i32(20 + i).i32(80100 - i).i32(8).i32(3);
        return f;
    }
    // A received frame: two ints, the result byte, then body (cut to its first `keep` bytes).
    static std::string Frame(const Peer_Frame& body, int result, size_t keep = std::string::npos) {
        // Only the payload of body is wrapped, so its own frame head does not end up inside the
        // new frame. The cut shortens the body and never the ints or the result byte before it.
        const std::string payload = body.Payload().substr(0, keep);
        return Peer_Frame(19).i32(11).i32(12).u8(static_cast<unsigned>(result)).raw(payload).Bytes();
    }
};

TEST_F(Rank_List, RequestCarriesTheFriendListInOrder) {
    Net_Request req(Rank_List_Codec::PACKET_TYPE, "PT_CS_RANK_LIST");
    const Rank_List_Codec::Sent sent = Rank_List_Codec::Write_Request(req, "Scene_Rank");
    EXPECT_EQ(sent.m_Friends, 3);
    EXPECT_EQ(sent.m_Week_Rows, 2);
    const std::string want = Peer_Frame(19)
                                 .u16(2184)
                                 .u8(0x5A)
                                 .i32(g_Client_Type)
                                 .i32(0x01020304)
                                 .i32(0x0A0B0C0D)
                                 .i32(3)
                                 .i32(2002)
                                 .i32(4)
                                 .i32(0x01020304)
                                 .i32(0x0A0B0C0D)
                                 .i32(2003)
                                 .i32(9)
                                 .Bytes();
    // 2 + 1 + 4 + 4 + 4 + 4 + 8 n bytes.
    ASSERT_EQ(req.Packet().Get_Length(), 2 + 1 + 4 + 4 + 4 + 4 + 8 * 3);
    // Compares the whole frame, head included, so a wrong order or width of any field fails here.
    EXPECT_EQ(std::string(req.Packet().Frame(), req.Packet().Frame_Size()), want);
}

TEST_F(Rank_List, FriendsBeyondTheFrameAreNotAskedFor) {
    // 1021 friends fill the frame to its last pair; more are left out, and the
    // count field and the rows the reply is read for say what was sent.
    const struct {
        // Weekly rows are limited by the friends sent: 1022 copies give 1021, while 3 copies stay
        // 3. With 1021 friends the payload is 19 + 8 * 1021 = 8187 bytes, and one more pair would
        // need 8195.
        int friends, copies;
        int sent, weeks;
    } cases[] = {{1021, 1021, 1021, 1021}, {1022, 1022, 1021, 1021}, {1100, 3, 1021, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friends);
        // Drops the friends and copies from SetUp or the previous case, so the counts are exactly
        // those added below.
        g_Info.Reset();
        g_Info.m_Echo_Byte = 0x5A;
        for (int i = 0; i < c.friends; ++i) {
            auto* e = new Net_Info_Rank();
            e->m_Play_Index = 3000 + i;
            e->m_Group_Index = 4;
            g_Info.m_Friend_List.Add(e);
        }
        for (int i = 0; i < c.copies; ++i) g_Info.m_Friend_Rank_List.Add(new Net_Info_Rank());
        Net_Request req(Rank_List_Codec::PACKET_TYPE, "PT_CS_RANK_LIST");
        const Rank_List_Codec::Sent sent = Rank_List_Codec::Write_Request(req, "Scene_Rank");
        EXPECT_EQ(sent.m_Friends, c.sent);
        EXPECT_EQ(sent.m_Week_Rows, c.weeks);
        const WM_Packet& p = req.Packet();
        ASSERT_EQ(p.Get_Length(), 2 + 1 + 4 + 4 + 4 + 4 + 8 * c.sent);
        EXPECT_LE(p.Frame_Size(), WM_Packet::FRAME_SIZE);
        int count = 0, last = 0;
        // The count follows the 4-byte frame head and 2 + 1 + 4 + 4 + 4 bytes of fields. That
        // offset, 19, is not aligned for an int, hence memcpy.
        std::memcpy(&count, p.Frame() + 4 + 15, 4);
        // The last 8 bytes are the last pair sent, and its first int is the play index: 3000 +
        // 1020 = 4020 for a full frame.
        std::memcpy(&last, p.Frame() + p.Frame_Size() - 8, 4);
        EXPECT_EQ(count, c.sent);
        EXPECT_EQ(last, 3000 + c.sent - 1);
    }
}

// A flag of 7 must act like 0: no weekly rows are read and the fields after it stay in step.
TEST_F(Rank_List, ReplyFieldsGoWhereTheyBelong) {
    const struct {
        int weekly;
        bool world;
    } cases[] = {{0, true}, {1, true}, {1, false}, {7, true}};
    for (const auto& c : cases) {
        const std::string bytes = Frame(Body(c.weekly, 2, 2), 0);
        Net_Reply r(bytes.data(), static_cast<int>(bytes.size()));
        // Takes the two ints and the result byte that Frame puts first, leaving the reader at the
        // start of the body.
        r.Read_Head(2);
        Rank_List_Reply t;
        // Sent must match Body, three friends and two weekly rows; other numbers would shift every
        // field that follows.
        Rank_List_Codec::Read_Reply(r, Rank_List_Codec::Sent{3, 2}, c.world, 100, t);
        ASSERT_FALSE(r.Malformed()) << c.weekly;
        // Without the second list the reply is left at its count and two entries.
        EXPECT_EQ(r.Left(), c.world ? 0 : 4 + 2 * Rank_List_Codec::WORLD_ROW_BYTES) << c.weekly;
        ASSERT_EQ(t.m_Friends.size(), 3u);
        EXPECT_EQ(t.m_Friends[0].m_Lv, 14);
        EXPECT_EQ(t.m_Friends[2].m_CHAR_ID, -1);
        EXPECT_EQ(t.m_Friends[2].m_wSchool_ID, 10031);
        EXPECT_EQ(t.m_Rank_Down, 2);
        EXPECT_EQ(t.m_New_Post, 5);
        EXPECT_EQ(t.m_Action_Point, 250);
        // A weekly flag of 1 does not shift the per-game ranks.
        EXPECT_EQ(t.m_Rank[0], 100);
        EXPECT_EQ(t.m_Rank[14], 114);
        // An absent weekly block must leave the list empty, not filled with default rows.
        EXPECT_EQ(t.m_Week.size(), c.weekly == 1 ? 2u : 0u);
        if (c.weekly == 1) {
            EXPECT_EQ(t.m_Week[1].m_Score, 40100);
            EXPECT_EQ(t.m_Prize, 800);
        }
        EXPECT_EQ(t.m_World.size(), c.world ? 2u : 0u);
        if (c.world) {
            EXPECT_EQ(t.m_World[1].m_Play_Index, 9002);
        }
    }
}

TEST_F(Rank_List, ReplyCutAnywhereIsMalformed) {
    const Peer_Frame body = Body(1, 2, 2);
    // Body(1, 2, 2) has every optional part, 186 bytes in all, and the second list is read too.
    // Each shorter length therefore lacks something the reader needs and must be reported.
    for (size_t keep = 0; keep < body.Payload().size(); ++keep) {
        const std::string bytes = Frame(body, 0, keep);
        Net_Reply r(bytes.data(), static_cast<int>(bytes.size()));
        r.Read_Head(2);
        Rank_List_Reply t;
        Rank_List_Codec::Read_Reply(r, Rank_List_Codec::Sent{3, 2}, true, 100, t);
        EXPECT_TRUE(r.Malformed()) << "cut after " << keep << " bytes";
    }
}

TEST_F(Rank_List, SecondListCountKeepsWhatFitsAndReadsPastTheRest) {
    const struct {
        int count, rows, room;
        size_t kept;
        bool malformed;
    } cases[] = {
        {2, 2, 100, 2, false},   // as declared
        {5, 5, 2, 2, false},     // the list is nearly full: the surplus is read past
        {5, 5, 0, 0, false},     // full: nothing kept
        {-3, 0, 100, 0, false},  // a negative count is none
        {3, 2, 100, 3, true},    // more declared than sent
        {0x7FFFFFFF, 2, 2, 2, true},
    };
    for (const auto& c : cases) {
        const std::string bytes = Frame(Body(0, c.count, c.rows), 0);
        Net_Reply r(bytes.data(), static_cast<int>(bytes.size()));
        r.Read_Head(2);
        Rank_List_Reply t;
        // c.room limits what is kept, not what is read: with 5 rows and room for 2, the other 3
        // are still consumed, so nothing is left over.
        Rank_List_Codec::Read_Reply(r, Rank_List_Codec::Sent{3, 2}, true, c.room, t);
        EXPECT_EQ(r.Malformed(), c.malformed) << c.count;
        // For a malformed reply the contents of t are not checked; only the flag counts.
        if (!c.malformed) {
            EXPECT_EQ(t.m_World.size(), c.kept) << c.count;
            EXPECT_EQ(r.Left(), 0) << c.count;
        }
    }
}

TEST_F(Rank_List, CommitStopsAtTheListCap) {
    {
        // The lock ends with this block. std::mutex is not recursive, so holding it across the
        // codec calls below would deadlock if they take it themselves.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        for (int i = 0; i < Rank_List_Codec::WORLD_LIST_MAX - 1; ++i) g_Info.m_World_List.Add(new Net_Info_Rank());
    }
    EXPECT_EQ(Rank_List_Codec::World_Room(), 1);
    Rank_List_Reply t;
    t.m_World.resize(3);
    t.m_World[0].m_Play_Index = 77;
    // Three rows meet one free place, so only the first, with play index 77, is added and the
    // other two are dropped.
    Rank_List_Codec::Commit_World(t);
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    EXPECT_EQ(g_Info.m_World_List.m_Count, Rank_List_Codec::WORLD_LIST_MAX);
    EXPECT_EQ(g_Info.m_World_List.m_pLast->m_Play_Index, 77);
}

}  // namespace
