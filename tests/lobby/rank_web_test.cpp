// The two web replies of the lobby read into the friend list and the second
// list: defaults for missing members, refusals for other shapes, cut texts.
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>

#include "Info.h"
#include "Rank_Web.h"

namespace {

// Turns JSON texts into values, has Rank_Web read them and checks what ends up in g_Info. Reading
// goes in two steps: Parse_Friends and Parse_World check the shape and fill plain entries, then
// Commit_Friends and Commit_World write those into the global lists. A commit therefore follows a
// parse that returned true. The fixture resets g_Info around each test, because the record is
// shared.
Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    Json::Value v;
    std::string errors;
    EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

class Rank_Web_Reply : public ::testing::Test {
protected:
    // Gives the record a player of known index, group 4 and kind 3; an entry added for the player
    // takes these values.
    void SetUp() override {
        g_Info.Reset();
        g_Info.m_Play_Index = 1207;
        g_Info.m_Group_Index = 4;
        g_Info.m_User_Type = 3;
        std::snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "dockHive_1");
        std::snprintf(g_Info.m_Nickname, sizeof g_Info.m_Nickname, "Tori");
        std::snprintf(g_Info.m_Head_Pic, sizeof g_Info.m_Head_Pic, "7");
    }
    void TearDown() override { g_Info.Reset(); }
};

TEST_F(Rank_Web_Reply, FriendsFillBothListsAndAddThePlayerWhenMissing) {
    const struct {
        const char* name;
        std::string list;
        int count;       // entries in each list after the commit
        int ownAt;       // index of the player's entry
        int ownType;     // the player's kind as stored
    } cases[] = {
        {"nobody plays yet", "[]", 1, 0, 3},
        {"the player is not listed", "[{\"playindex\":2002,\"openid\":\"o2\",\"nickname\":\"Mina\",\"upic\":\"3\",\"utype\":1}]", 2, 1, 3},
        {"the player is listed", "[{\"playindex\":1207,\"nickname\":\"Me\",\"utype\":2},{\"playindex\":2002}]", 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives a case, so both lists are emptied; otherwise the counts would add up
        // over the cases.
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_Rank_List.Reset();
        Rank_Web::Friends_Reply reply;
        ASSERT_TRUE(Rank_Web::Parse_Friends(Parse("{\"retMap\":{\"rank\":{\"gtype\":4,\"gid\":9,\"gname\":\"Gold\",\"list\":" + c.list + "}}}"), reply));
        Rank_Web::Commit_Friends(reply);
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        ASSERT_EQ(g_Info.m_Friend_List.m_Count, c.count);
        ASSERT_EQ(g_Info.m_Friend_Rank_List.m_Count, c.count);
        // A player missing from the reply is appended behind its entries with kind 3 from the
        // record, so index 1 of 2. A listed one stays at index 0 and keeps the reply's kind 2.
        const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(c.ownAt);
        EXPECT_EQ(me->m_Play_Index, 1207);
        EXPECT_EQ(me->m_User_Type, c.ownType);
        // The reply names no group for the player, so the 4 comes from m_Group_Index in all three
        // cases.
        EXPECT_EQ(me->m_Group_Index, 4);
        EXPECT_EQ(g_Info.m_Friend_Rank_List.Get_INFO(c.ownAt)->m_Play_Index, 1207);
        EXPECT_EQ(g_Info.m_Grade_Type, 4);
        EXPECT_EQ(g_Info.m_Grade_Index, 9);
        EXPECT_STREQ(g_Info.m_Grade_Name, "Gold");
    }
}

TEST_F(Rank_Web_Reply, FriendMembersMissingTakeTheirDefaultsAndTextsAreCut) {
    const std::string longName(80, 'n');
    const std::string longGrade(30, 'g');
    Rank_Web::Friends_Reply reply;
    ASSERT_TRUE(Rank_Web::Parse_Friends(
        Parse("{\"retMap\":{\"rank\":{\"gname\":\"" + longGrade + "\",\"list\":[{\"nickname\":\"" + longName + "\"}]}}}"), reply));
    // The reply has neither gtype nor gid; both fall back to 1.
    EXPECT_EQ(reply.m_Grade_Type, 1);
    EXPECT_EQ(reply.m_Grade_Index, 1);
    ASSERT_EQ(reply.m_List.size(), 1u);
    // An entry with no playindex is kept, with -1, and not dropped.
    EXPECT_EQ(reply.m_List[0].m_Play_Index, -1);
    EXPECT_EQ(reply.m_List[0].m_User_Type, 0);
    EXPECT_EQ(reply.m_List[0].m_Open_ID, "");
    Rank_Web::Commit_Friends(reply);
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    // The 30 letters of the grade name are stored as 19, and the nickname's 80 as 62.
    EXPECT_EQ(std::string(g_Info.m_Grade_Name), longGrade.substr(0, 19));
    EXPECT_EQ(std::string(g_Info.m_Friend_List.Get_INFO(0)->m_Nickname), longName.substr(0, 62));
}

TEST_F(Rank_Web_Reply, OtherShapesAreRefused) {
    // Each body is valid JSON, so what is refused is its shape. A missing gtype or playindex takes
    // its default, but one of the wrong type, such as a text or 1.5, refuses the whole reply. The
    // list itself has no default: it must be there and be an array.
    const char* bodies[] = {
        "[]",
        "{}",
        "{\"retMap\":[]}",
        "{\"retMap\":{\"rank\":{}}}",
        "{\"retMap\":{\"rank\":{\"list\":{}}}}",
        "{\"retMap\":{\"rank\":{\"gtype\":\"2\",\"list\":[]}}}",
        "{\"retMap\":{\"rank\":{\"list\":[7]}}}",
        "{\"retMap\":{\"rank\":{\"list\":[{\"playindex\":1.5}]}}}",
        "{\"retMap\":{\"rank\":{\"list\":[{\"openid\":12}]}}}",
    };
    for (const char* body : bodies) {
        Rank_Web::Friends_Reply reply;
        EXPECT_FALSE(Rank_Web::Parse_Friends(Parse(body), reply)) << body;
    }
    std::vector<Rank_Web::World_Entry> world;
    // Here the list lies directly under retMap, without the rank object of the friends reply.
    EXPECT_FALSE(Rank_Web::Parse_World(Parse("{\"retMap\":{}}"), world));
    EXPECT_FALSE(Rank_Web::Parse_World(Parse("{\"retMap\":{\"list\":[{\"nickname\":[]}]}}"), world));
}

TEST_F(Rank_Web_Reply, WorldNamesCompleteTheEntriesTheyName) {
    for (int play : {10023, 9001, 9002}) {
        auto* e = new Net_Info_Rank();
        e->m_Play_Index = play;
        std::snprintf(e->m_Nickname, sizeof e->m_Nickname, "school %d", play);
        g_Info.m_World_List.Add(e);
    }
    EXPECT_EQ(Rank_Web::World_Action(), "userAction_getList.action?pindex=10023,9001,9002");
    std::vector<Rank_Web::World_Entry> entries;
    ASSERT_TRUE(Rank_Web::Parse_World(
        Parse("{\"retMap\":{\"list\":[{\"playindex\":9002,\"nickname\":\"Wren\",\"upic\":\"4\",\"utype\":2},"
              "{\"playindex\":555,\"nickname\":\"Nobody\"},{\"playindex\":9001}]}}"),
        entries));
    // 9002 and 9001 are matched by play index, whatever their order in the reply; 555 is in no
    // entry, so it is skipped and not added. 10023, which the reply leaves out, keeps its name.
    EXPECT_EQ(Rank_Web::Commit_World(entries), 2);
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    EXPECT_STREQ(g_Info.m_World_List.Get_INFO(0)->m_Nickname, "school 10023");
    EXPECT_STREQ(g_Info.m_World_List.Get_INFO(2)->m_Nickname, "Wren");
    EXPECT_STREQ(g_Info.m_World_List.Get_INFO(2)->m_Pic, "4");
    EXPECT_EQ(g_Info.m_World_List.Get_INFO(2)->m_User_Type, 2);
    // Named without its members: empty texts and kind 0.
    EXPECT_STREQ(g_Info.m_World_List.Get_INFO(1)->m_Nickname, "");
    EXPECT_EQ(g_Info.m_World_List.Get_INFO(1)->m_User_Type, 0);
    EXPECT_EQ(g_Info.m_World_List.m_Count, 3);
}

}  // namespace
