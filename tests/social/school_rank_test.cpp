// The school ranking screen: what it asks for and shows of a school, the
// student rows, drags and taps on the list, the info layers with their cards,
// the failures of its requests and the ways out.
#include <functional>

#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Scene_Logo.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "school_fixture.h"

namespace school_test {
namespace {

using Student = peers::Sample_School::Student;
using peers::Peer_Frame;

// Makes a student of level 7, which the info layers show as Lv.7, with a card of level 1. A card
// of -1 means none.
Student St(int play, int score, const char* nick = "s", int card = -1, int group_hint = 0) {
    (void)group_hint;
    return Student{play, "id", nick, "2", 7, score, card, 1};
}

// Replaces only the students; school score, total and flags keep the sample's values until a test
// sets them.
peers::Sample_School With(std::vector<Student> s) {
    peers::Sample_School c;
    c.m_Students = std::move(s);
    return c;
}

// n students with scores n*10, ..., 10; the one at 0-based place `own` is the player.
std::vector<Student> Ranked(int n, int own) {
    // Three students get 30, 20 and 10, so the list is already in rank order and index i is row i.
    // With own = -1 no index matches and the player is not in the list.
    std::vector<Student> s;
    for (int i = 0; i < n; ++i) s.push_back(St(i == own ? ME : 3000 + i, (n - i) * 10));
    return s;
}

class School_Rank : public School {
protected:
    const char* Text(int slot) { return g_TEXT.Get_Text(slot); }
    std::string Formatted(int slot, int v) {
        char b[128];
        g_TEXT.Format_Text(b, sizeof b, slot, v);
        return b;
    }
    // Height of the row's centre on the screen. It grows upwards, so row 0 has the largest value
    // and scrolling towards the end raises all rows.
    float Row_Y(int i) const { return m_pScreen->Row(i).m_pBG->getPositionY(); }
};

TEST_F(School_Rank, OwnSchoolOffersInvitationsAnyOtherAdmission) {
    for (unsigned short school : {OWN, OTHER}) {
        SCOPED_TRACE(school);
        Open(school);
        ASSERT_NE(m_pScreen, nullptr);
        EXPECT_EQ(m_pScreen->Own_School(), school == OWN);
        EXPECT_EQ(m_pScreen->Invite_Button() != nullptr, school == OWN);
        EXPECT_EQ(m_pScreen->Admission_Button() != nullptr, school != OWN);
        // Only one of the two buttons exists, and both use the same place; the other getter
        // returns null.
        engine::MenuItem* second = school == OWN ? m_pScreen->Invite_Button() : m_pScreen->Admission_Button();
        EXPECT_FLOAT_EQ(second->getPositionX(), 0.15f * W());
        EXPECT_FLOAT_EQ(second->getPositionY(), 0.22f * H());
        EXPECT_STREQ(m_pScreen->Name_Label()->getString(), school == OWN ? "Bravo" : "Charlie");
        EXPECT_STREQ(m_pScreen->Place_Label()->getString(), "Seoul Mapo");
        // The region is the two Mapo schools of table A, in table order.
        const peers::Peer_Request* r = Last(99);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_Frame, Frame(99, Le16(school) + Le16(2) + Le16(10001) + Le16(10003)));
        // An empty scene takes the screen's place and the threads come to rest before the next
        // Open, so nothing of one round reaches the next.
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
    }
}

// The place in the region is one more than the number of schools with a strictly higher score. An
// equal 1,234,567 leaves the school at 1; a rival with 1,234,568 moves it to 2.
TEST_F(School_Rank, HeaderShowsScorePlaceInTheRegionAndStudentTotal) {
    peers::Sample_School c = With({St(ME, 100), St(2001, 90)});
    c.m_School_Score = 1234567;
    c.m_Region_Scores = {1234567};  // the other Mapo school scores the same: not ahead
    c.m_Total = 41;
    Open(OWN, c);
    EXPECT_STREQ(m_pScreen->Score_Label()->getString(), "1,234,567");
    EXPECT_EQ(m_pScreen->Region_Label()->getString(), Formatted(147, 1));
    // The total is the number the server sends, 41, not the two students in the list.
    EXPECT_EQ(m_pScreen->Total_Label()->getString(), Formatted(131, 41));
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());

    m_Kit.run(engine::Scene::create());
    game_test_fixture::Settle_Threads(m_Kit);
    c.m_Region_Scores = {1234568};
    Open(OWN, c);
    EXPECT_EQ(m_pScreen->Region_Label()->getString(), Formatted(147, 2));
}

TEST_F(School_Rank, ASchoolInNoTableShowsNoNameAndTakesNoAdmission) {
    Open(12345);
    // A school in no table has no region either, so its request carries a count of 0 and no IDs.
    EXPECT_EQ(Last(99)->m_Frame, Frame(99, Le16(12345) + Le16(0)));
    EXPECT_STREQ(m_pScreen->Name_Label()->getString(), "");
    EXPECT_STREQ(m_pScreen->Place_Label()->getString(), "");
    Tap(m_pScreen->Admission_Button());
    EXPECT_FALSE(m_pScreen->Popup_Layer(Scene_Student_Rank::POP_ADMISSION)->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
}

TEST_F(School_Rank, FewStudentsFillFiveRowsThatNeverScroll) {
    Open(OTHER, With({St(2001, 50), St(ME, 70)}));
    // Rows are filled up to five, while Student_Count keeps the real number. Code that goes over
    // the rows must expect ones without a student, which have no nickname label.
    ASSERT_EQ(m_pScreen->Row_Count(), 5);
    EXPECT_EQ(m_pScreen->Student_Count(), 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_pScreen->Row(i).m_pNickname_Label != nullptr, i < 2) << i;
        // The backgrounds lie below each other in one texture, 80 high: the first for row 0, the
        // second for row 1, the third for all others.
        EXPECT_FLOAT_EQ(m_pScreen->Row(i).m_pBG->getTextureRect().origin.y, i == 0 ? 0.f : (i == 1 ? 80.f : 160.f)) << i;
    }
    const float before = Row_Y(0);
    Down(0.5f * W(), Row_Y(1));
    // With five rows the upper and lower scroll limits are equal, so even a drag of 60 points
    // leaves the list in place.
    Move(0.5f * W(), Row_Y(1) + 60.f);
    Up(0.5f * W(), Row_Y(1) + 60.f);
    EXPECT_FLOAT_EQ(Row_Y(0), before);

    // No students at all: five empty rows.
    m_Kit.run(engine::Scene::create());
    game_test_fixture::Settle_Threads(m_Kit);
    Open(OTHER, With({}));
    EXPECT_EQ(m_pScreen->Row_Count(), 5);
    EXPECT_EQ(m_pScreen->Student_Count(), 0);
}

TEST_F(School_Rank, RowsAreSortedAndMarked) {
    // Given out of order on purpose, with ME behind 2002 at the same score of 500, so that keeping
    // the received order would fail.
    peers::Sample_School c = With({St(2001, 10, "low"), St(2002, 500, "NONE", 4), St(ME, 500, "momo"), St(2003, 900)});
    c.m_Rank_Shown = false;
    Open(OTHER, c);
    const int order[4] = {2003, ME, 2002, 2001};  // equal scores: the player first
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_pScreen->Row(i).m_Play_Index, order[i]) << i;
    // The nickname NONE is replaced by text 149 on the label alone.
    EXPECT_STREQ(m_pScreen->Row(2).m_pNickname_Label->getString(), g_TEXT.Get_Text(149));
    EXPECT_STREQ(m_pScreen->Row(2).m_Nickname, "NONE");  // the row keeps the name as received
    EXPECT_TRUE(m_pScreen->Row(2).m_CHAR.Has_Card());
    EXPECT_FALSE(m_pScreen->Row(3).m_CHAR.Has_Card());
    // Without the rank flag the player's row shows the mark, the others their ranks.
    ASSERT_NE(m_pScreen->Row(1).m_pRank_Label, nullptr);
    EXPECT_STREQ(static_cast<engine::Label*>(m_pScreen->Row(1).m_pRank_Label)->getString(), "루저");
    // A row shows its rank in one of two ways: a label in m_pRank_Label or the number in
    // m_Rank_Num. The pointer of the way not used stays null, which is how these checks tell them
    // apart.
    EXPECT_EQ(m_pScreen->Row(1).m_Rank_Num.m_pRank_Label, nullptr);
    EXPECT_EQ(m_pScreen->Row(0).m_pRank_Label, nullptr);
    EXPECT_NE(m_pScreen->Row(0).m_Rank_Num.m_pRank_Label, nullptr);
    EXPECT_STREQ(static_cast<engine::DigitLabel*>(m_pScreen->Row(0).m_pScore_Label)->getString(), "900");
}

TEST_F(School_Rank, FromPlaceOneHundredOnRanksArePlainNumbers) {
    // The player stands at place 0, so the list starts at its top and the drags below cover its
    // whole length.
    Open(OTHER, With(Ranked(101, 0)));
    ASSERT_EQ(m_pScreen->Row_Count(), 101);
    for (int i : {0, 2}) EXPECT_NE(m_pScreen->Row(i).m_Rank_Num.m_pRank_Sprite, nullptr) << i;
    // The last rows, as they come on screen.
    Drag_Up(30);
    // The drags go further than the list is long, so it must have stopped at its upper limit. Row
    // 100 then stands 100 rows below that limit; the assertion makes sure the end was reached
    // before the last rows are looked at.
    ASSERT_FLOAT_EQ(Row_Y(100), m_pScreen->Scroll_Max() - 100.f * 80.f * H() / 800.f);
    // Index 98 is place 99, the last without a plain number; index 99 is place 100, the first with
    // one.
    EXPECT_EQ(m_pScreen->Row(98).m_pRank_Label, nullptr);
    ASSERT_NE(m_pScreen->Row(99).m_pRank_Label, nullptr);
    EXPECT_STREQ(static_cast<engine::Label*>(m_pScreen->Row(99).m_pRank_Label)->getString(), "100");
    EXPECT_STREQ(static_cast<engine::Label*>(m_pScreen->Row(100).m_pRank_Label)->getString(), "101");
}

TEST_F(School_Rank, ThePlayersRowStartsInView) {
    const float sy = H() / 800.f;
    const struct {
        // n is the number of students, own the player's index and index the row expected at the
        // top. That row is own - 4, so the player comes fifth, but not below 0. With five or fewer
        // rows from the player to the end, the last five rows are shown instead: of 30 students,
        // own 24 gives 20, while 25, 26 and 27 give 25.
        int n, own;
        int index;
    } cases[] = {{30, 9, 5},  {30, 27, 25}, {30, 4, 0}, {6, 5, 1}, {4, 3, 0}, {30, -1, 0},
                 // Six, exactly five and four rows from the end.
                 {30, 24, 20}, {30, 25, 25}, {30, 26, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n * 100 + c.own);
        Open(OTHER, With(Ranked(c.n, c.own)));
        // A row is 0.1 of the height. For own 9 the top row is 5, so row 0 goes to 0.68 + 0.5 =
        // 1.18 of the height and row 9 to 1.18 - 0.9 = 0.28.
        float top = 0.68f * H() + static_cast<float>(c.index) * 80.f * sy;
        // Index 0 gives 0.68, which lies below the lower scroll limit of 0.7, so the list starts
        // at the limit.
        if (top < m_pScreen->Scroll_Min()) top = m_pScreen->Scroll_Min();
        // The player's row (the first when none) stands where the first row's place puts it.
        const int mine = c.own < 0 ? 0 : c.own;
        EXPECT_FLOAT_EQ(Row_Y(mine), top - static_cast<float>(mine) * 80.f * sy);
        EXPECT_FLOAT_EQ(m_pScreen->Scroll_Min(), 0.7f * H());
        const int rows = c.n < 5 ? 5 : c.n;
        // The upper limit brings the last five rows into view: 30 students give 0.7 + 25 * 0.1 =
        // 3.2 times the height. Up to five rows it equals the lower limit.
        EXPECT_FLOAT_EQ(m_pScreen->Scroll_Max(), 0.7f * H() + static_cast<float>(rows - 5) * 80.f * sy);
        if (c.own == 9) {
            EXPECT_FLOAT_EQ(Row_Y(9), 0.28f * H());
        }
        // In view: the player's row has its centre inside the list's band.
        EXPECT_GE(Row_Y(mine), 0.255f * H());
        EXPECT_LE(Row_Y(mine), 0.74f * H());
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
    }
}

TEST_F(School_Rank, DragsMoveTheListOnlyInsideTheBand) {
    // The player is at index 0, so the list starts at its lower limit and has seven rows of room
    // to move up.
    Open(OTHER, With(Ranked(12, 0)));
    const float x = 0.5f * W();
    const float y0 = Row_Y(0);
    const float grab = Row_Y(2);
    Down(x, grab);
    Move(x, grab + 100.f);
    EXPECT_FLOAT_EQ(Row_Y(0), y0 + 100.f);
    Move(x, 0.8f * H());  // out of the band: the list stays where it was
    EXPECT_FLOAT_EQ(Row_Y(0), y0 + 100.f);
    // Further out and lifted there: the movement outside the band must not be added afterwards.
    Move(x, grab + 5000.f);
    Up(x, grab + 5000.f);
    EXPECT_FLOAT_EQ(Row_Y(0), y0 + 100.f);
    Down(x, grab);
    // A second drag counts from where the first one left the list, not from its starting place.
    Move(x, 0.73f * H());
    // The expected place is the old one plus the finger's way, cut off at the upper limit. Both
    // cases are written out, as the 100 points are fixed while the rest grows with the screen's
    // height.
    EXPECT_FLOAT_EQ(Row_Y(0), m_pScreen->Scroll_Max() < y0 + 100.f + (0.73f * H() - grab)
                                   ? m_pScreen->Scroll_Max()
                                   : y0 + 100.f + (0.73f * H() - grab));
    Up(x, 0.73f * H());
    // A touch outside the band grabs nothing.
    const float now = Row_Y(0);
    // What counts is where the touch begins: starting below the band, it moves nothing even after
    // it has come inside.
    Down(x, 0.2f * H());
    Move(x, 0.5f * H());
    Up(x, 0.5f * H());
    EXPECT_FLOAT_EQ(Row_Y(0), now);
    EXPECT_FALSE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
}

TEST_F(School_Rank, OnlyATapOpensARow) {
    Open(OTHER, With({St(2001, 90, "f"), St(ME, 80)}));
    // Row 0 belongs to a schoolmate, so a tap taken by mistake would show up as a request 85 for
    // the cards.
    const engine::Rect b = m_pScreen->Row(0).m_pBG->boundingBox();
    // More than 10 points of movement: never a tap, even when lifted over the row.
    Down(b.getMidX(), b.getMidY());
    Move(b.getMidX(), b.getMidY() + 11.f);
    Move(b.getMidX(), b.getMidY());
    Up(b.getMidX(), b.getMidY());
    Wait();
    EXPECT_EQ(Sent(85), 0);
    EXPECT_FALSE(m_pScreen->Inactive());
    // An empty row opens nothing.
    Tap_Row(3);
    // Row 3 is one of the fillers behind the two students; it has nobody to ask about.
    EXPECT_EQ(Sent(85), 0);
}

// The player's own cards are already in g_Info, so the layer opens without request 85, unlike a
// schoolmate's.
TEST_F(School_Rank, TheOwnRowOpensTheOwnLayerAtOnce) {
    g_Info.m_pOWN_CHAR_INFO = new OWN_CHAR_INFO[2]{{501, 3, 2}, {502, 6, 0}};
    g_Info.m_CHAR_Count = g_Info.m_CHAR_Slot_Max = 2;
    // One owned card, one empty slot and one card missing from the table: only the first may
    // appear on the layer, and the unknown ID must not be looked up as if it were there.
    g_Info.m_Equip_CHAR[0] = 502;
    g_Info.m_Equip_CHAR[1] = -1;
    g_Info.m_Equip_CHAR[2] = 999;  // not owned: stays empty
    Open(OWN, With({St(2001, 90), St(ME, 41230, "momo")}));
    const int own = Row_Of(ME);
    Tap_Row(own);
    Wait();
    EXPECT_EQ(Sent(85), 0);
    engine::Layer* layer = m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_MY);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
    EXPECT_TRUE(m_pScreen->Dim_Layer()->isVisible());
    EXPECT_TRUE(m_pScreen->Inactive());
    // The level and nickname come from the student's row, where St sets level 7.
    EXPECT_STREQ(m_pScreen->Info_Name(Scene_Student_Rank::LAYER_MY)->getString(), "Lv.7\nmomo");
    EXPECT_STREQ(m_pScreen->Info_Score(Scene_Student_Rank::LAYER_MY)->getString(), "41,230");
    EXPECT_TRUE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_MY, 0).Has_Card());
    EXPECT_FALSE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_MY, 1).Has_Card());
    EXPECT_FALSE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_MY, 2).Has_Card());

    // A tap on the card turns it over, a second turns it back.
    const GAME_INFO_CHAR& card = m_pScreen->Info_Card(Scene_Student_Rank::LAYER_MY, 0);
    // The sprite's position is relative to its layer, while touches are given in screen
    // coordinates. The layer has to be fully grown first, which the scale check above makes sure
    // of.
    const engine::Point at = layer->convertToWorldSpace(card.m_pChar_Sprite->getPosition());
    for (bool evert : {true, false}) {
        Down(at.x, at.y);
        Up(at.x, at.y);
        EXPECT_EQ(card.m_bEvert, evert);
    }
    // Each turn has its own sound, so turning the card and turning it back make two.
    EXPECT_EQ(Plays("SOUND_card_flip.wav"), 2);

    Tap(m_pScreen->Info_Button(Scene_Student_Rank::LAYER_MY, 0));
    Wait();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
}

TEST_F(School_Rank, AnotherRowFetchesItsCardsBeforeItsLayerOpens) {
    Open(OWN, With({St(2001, 90, "mina", 4), St(ME, 80)}));
    // Installed after Open, so the list came from the earlier content and only the request for the
    // cards gets these values.
    peers::Sample_School c;
    c.m_Profile_Card[0] = -1;
    c.m_Profile_Card[1] = 9;
    c.m_Profile_Card_Lv[1] = 3;
    c.Install(m_Peer);
    Tap_Row(0);
    Settle();
    const peers::Peer_Request* r = Last(85);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Frame, Frame(85, game_test_fixture::Le32(2001) + game_test_fixture::Le32(-1)));
    Wait();
    EXPECT_TRUE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
    EXPECT_EQ(m_pScreen->Selected_Row(), 0);
    EXPECT_STREQ(m_pScreen->Info_Name(Scene_Student_Rank::LAYER_PLAYER)->getString(), "Lv.7\nmina");
    // The layer puts together two sources: card 0 is the one known from the row, cards 1 and 2 are
    // the two entries of the answer. The answer's index is therefore one lower than the layer's,
    // and its entry 1 with level 3 becomes card 2.
    EXPECT_TRUE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_PLAYER, 0).Has_Card());   // the row's card
    EXPECT_FALSE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_PLAYER, 1).Has_Card());  // -1: none
    ASSERT_TRUE(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_PLAYER, 2).Has_Card());
    EXPECT_EQ(m_pScreen->Info_Card(Scene_Student_Rank::LAYER_PLAYER, 2).m_Level, 3);
    EXPECT_TRUE(m_pScreen->Inactive());
}

// Only a negative ID means no card. A check for zero or for truth would lose definition 0, so it
// is tried in the row and in both entries of the answer, mixed with empty slots.
TEST_F(School_Rank, CardDefinitionZeroIsARealCardOnTheSchoolmatesLayer) {
    const struct {
        int row_card, second, third;
    } cases[] = {{0, 0, 0}, {-1, -1, 0}, {0, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row_card) + " " + std::to_string(c.second) + " " + std::to_string(c.third));
        Open(OWN, With({St(2001, 90, "mina", c.row_card), St(ME, 80)}));
        peers::Sample_School p;
        p.m_Profile_Card[0] = c.second;
        p.m_Profile_Card_Lv[0] = 3;
        p.m_Profile_Card[1] = c.third;
        p.m_Profile_Card_Lv[1] = 5;
        p.Install(m_Peer);
        Tap_Row(0);
        Settle();
        Wait();
        ASSERT_TRUE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
        const int ids[3] = {c.row_card, c.second, c.third};
        // Level 1 comes from St, 3 and 5 from the answer.
        const int levels[3] = {1, 3, 5};
        for (int k = 0; k < 3; ++k) {
            const GAME_INFO_CHAR& card = m_pScreen->Info_Card(Scene_Student_Rank::LAYER_PLAYER, k);
            EXPECT_EQ(card.Has_Card(), ids[k] >= 0) << k;
            // The answer carries a level for an empty slot too, so the level is compared only
            // where a card is expected.
            if (ids[k] >= 0) {
                EXPECT_EQ(card.m_Level, levels[k]) << k;
            }
        }
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
    }
}

TEST_F(School_Rank, ARefusedCardRequestGivesTheInputBack) {
    Open(OWN, With({St(2001, 90), St(ME, 80)}));
    // Set after Open, so the list loads normally and only the cards are refused. Such a result
    // opens no alarm; it just ends the wait, and the screen takes input again.
    Answer(85, Peer_Frame(85).i32(0).i32(0).u8(7).Bytes());
    Tap_Row(0);
    Settle();
    Wait();
    EXPECT_FALSE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

// One way for the list request to fail and the kind of alarm it must open. The reply is a
// std::string because its bytes may contain zeros.
struct Failure_Case {
    const char* name;
    std::string reply;  // "-": the server refuses the connection
    int kind;
};

// Adds the parameter to the ranking fixture, so each failure runs as a test of its own with the
// same helpers.
class School_Rank_Failure : public School_Rank, public ::testing::WithParamInterface<Failure_Case> {};

TEST_P(School_Rank_Failure, OpensTheAlarmOfItsKind) {
    const Failure_Case& c = GetParam();
    if (c.reply == "-") {
        Refuse();
    } else {
        Serve();
        // The answer is set before the screen opens, because the request for the list goes out on
        // opening.
        Answer(99, c.reply);
    }
    Open_Only(OWN);
    EXPECT_TRUE(Alarm_Open(c.kind, 99));
    // A failed request leaves no rows, not even the five fillers of an empty school, and the
    // screen stays without input while the alarm is up.
    EXPECT_EQ(m_pScreen->Row_Count(), 0);
    EXPECT_TRUE(m_pScreen->Inactive());
    // Only a failed connection offers Reconnect; the next try is answered and the list comes.
    if (c.kind != 0) return;
    Serve();
    peers::Sample_School().Install(m_Peer);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    Settle();
    // Reconnect sends the whole request again, with the same school and region.
    EXPECT_EQ(Last(99)->m_Frame, Frame(99, Le16(OWN) + Le16(2) + Le16(10001) + Le16(10003)));
    EXPECT_EQ(m_pScreen->Row_Count(), 6);
    EXPECT_FALSE(m_pScreen->Inactive());
}

// Three result codes have an alarm of their own: 255, 250 and 240. An answer that ends too early
// for its contents counts as kind 3, like 250, while a connection closed in the middle of a frame
// is kind 4. The last reply gives its length because a string made from the literal would end at
// the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, School_Rank_Failure,
    ::testing::Values(Failure_Case{"refused connection", "-", 0},
                      Failure_Case{"old version", Peer_Frame(99).i32(0).i32(0).u8(255).Bytes(), 1},
                      Failure_Case{"information error", Peer_Frame(99).i32(0).i32(0).u8(250).Bytes(), 3},
                      Failure_Case{"login expired", Peer_Frame(99).i32(0).i32(0).u8(240).Bytes(), 2},
                      Failure_Case{"truncated", Peer_Frame(99).i32(0).i32(0).u8(0).i32(5).u16(3).i32(1).Bytes(), 3},
                      Failure_Case{"closed half-way", std::string("\x40\x00\x63\x00\x00", 5), 4}),
    [](const ::testing::TestParamInfo<Failure_Case>& i) {
        // Test names may hold only letters, digits and underscores, so closed half-way becomes
        // closed_half_way. Two cases whose names become equal this way would clash.
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

// Result 3 is none of the codes with an alarm, so the list is read as usual. The request for the
// cards is stricter: there a result of 7 counts as a refusal.
TEST_F(School_Rank, AnyOtherResultIsASuccess) {
    peers::Sample_School c = With({St(ME, 10)});
    c.m_Rank_Result = 3;
    Open(OWN, c);
    EXPECT_EQ(m_pScreen->Student_Count(), 1);
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

TEST_F(School_Rank, QuitRestartsAtTheLogo) {
    Refuse();
    Open_Only(OWN);
    ASSERT_TRUE(Alarm_Open(0, 99));
    // Moved away from 1 first, so that finding 1 at the end proves the record was reset.
    g_Info.m_Lv = 9;
    m_pCards.reset();  // the reset frees the record's card table
    Tap_Alarm(gp_Util_Alarm_Box->Get_Quit());
    m_Kit.frame();
    EXPECT_EQ(g_Info.m_Lv, 1);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
}

TEST_F(School_Rank, WhileARequestRunsTheScreenTakesNoInput) {
    Serve();
    // The server takes the request and never answers, which holds the screen in its waiting state
    // for as long as the test needs.
    m_Peer.On(99, [](const peers::Peer_Request&) { return peers::Peer_Reply::Silent(); });
    // The screen learns its school from this global, so it must be set before create.
    g_wScene_Student_Rank_School_ID = OWN;
    m_pScreen = Scene_Student_Rank::create();
    m_Kit.runInScene(m_pScreen);
    // Waits up to five seconds for the request to arrive, so the checks below surely fall in the
    // middle of it.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    EXPECT_TRUE(m_pScreen->Inactive());
    EXPECT_FALSE(m_pScreen->Main_Menu()->isTouchEnabled());
    // Tapped by its place on the screen, as a finger would; the height is measured from the top,
    // so 0.823 becomes 0.177 from below.
    m_Kit.tap(0.91f * W(), (1.f - 0.823f) * H());  // the close button
    m_Kit.frames(3);
    EXPECT_EQ(Running<Scene_Student_Rank>(), m_pScreen);
}

TEST_F(School_Rank, CloseAlwaysLeadsToTheLobbysWorldTab) {
    Open(OTHER);
    m_Kit.backKey();  // the back key does nothing here
    m_Kit.frame();
    EXPECT_EQ(Running<Scene_Student_Rank>(), m_pScreen);
    // Set to another tab, so that the 1 below can only have come from closing.
    g_TAB_RANK_SELECT = 0;
    Tap(m_pScreen->Close_Button());
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(g_TAB_RANK_SELECT, 1);
}

TEST_F(School_Rank, ScoreButtonsOpenTheScorePageThatReturnsHere) {
    const struct {
        int layer;
        int play;
    } cases[] = {{Scene_Student_Rank::LAYER_MY, ME}, {Scene_Student_Rank::LAYER_PLAYER, 2001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        Open(OWN, With({St(2001, 90), St(ME, 80)}));
        // The schoolmate has 90 points and the player 80, so they stand in rows 0 and 1.
        Tap_Row(c.layer == Scene_Student_Rank::LAYER_MY ? 1 : 0);
        Settle();
        Wait();
        Tap(m_pScreen->Info_Button(c.layer, 1));
        m_Kit.frame();
        // The score page learns through these globals whose scores to show and where to return, so
        // both must be right when it opens.
        EXPECT_EQ(g_MG_Score_Player_Index, c.play);
        EXPECT_EQ(g_MG_Score_Back_Scene, Scene_MG_Score::BACK_SCHOOL);
        ASSERT_NE(Running<Scene_MG_Score>(), nullptr);
        game_test_fixture::Settle_Threads(m_Kit);
    }
}

// Every popup and info layer of the screen, opened as a player does: a press
// that starts its closing (No, OK, close), then 0.1 s later, while it
// shrinks, a press on its other button (Yes, OK again, the score page), which
// does nothing: no click, no request, no other popup or screen.
TEST_F(School_Rank, APopupTakesNoPressOnceItsClosingStarts) {
    using S = Scene_Student_Rank;
    // Turns the jewel gift on; without it the button on the schoolmate's layer is hidden and
    // disabled.
    g_Info.m_bSwitch[8] = 1;
    // With no stars, Yes on the price leads to the shortage popup that one of the cases needs.
    g_Info.Set_Star(0);
    // The helpers return functions instead of nodes, because the table is built before any screen
    // is open. Each case opens a new screen, and m_pScreen is read only when the function is
    // called. The index parameters are captured by value, since they are gone by then.
    auto popup = [this](int p, int b) { return [this, p, b] { return m_pScreen->Popup_Button(p, b); }; };
    auto layer = [this](int l, int b) { return [this, l, b] { return m_pScreen->Info_Button(l, b); }; };
    auto popup_node = [this](int p) { return [this, p]() -> engine::Node* { return m_pScreen->Popup_Layer(p); }; };
    auto layer_node = [this](int l) { return [this, l]() -> engine::Node* { return m_pScreen->Info_Layer_Of(l); }; };
    // The Wait lets a popup finish growing, so that its own buttons take the next press when
    // several popups follow each other.
    auto press = [this](engine::MenuItem* item) {
        Tap(item);
        Wait();
    };
    const struct {
        const char* name;
        unsigned short school;
        int accept;
        std::function<engine::Node*()> shown;
        std::function<void()> open;
        std::function<engine::MenuItem*()> first, second;
    } cases[] = {
        {"admission", OTHER, 1, popup_node(S::POP_ADMISSION), [&] { press(m_pScreen->Admission_Button()); },
         popup(S::POP_ADMISSION, 1), popup(S::POP_ADMISSION, 0)},
        {"price", OTHER, 1, popup_node(S::POP_PRICE),
         [&] {
             // The price follows only after Yes on the admission, so each popup of the chain is
             // confirmed in turn.
             press(m_pScreen->Admission_Button());
             press(m_pScreen->Popup_Button(S::POP_ADMISSION, 0));
         },
         popup(S::POP_PRICE, 1), popup(S::POP_PRICE, 0)},
        {"jewel shortage", OTHER, 1, popup_node(S::POP_JEWEL),
         [&] {
             press(m_pScreen->Admission_Button());
             press(m_pScreen->Popup_Button(S::POP_ADMISSION, 0));
             press(m_pScreen->Popup_Button(S::POP_PRICE, 0));
         },
         popup(S::POP_JEWEL, 1), popup(S::POP_JEWEL, 0)},
        {"gift switch", OWN, 1, popup_node(S::POP_CHOCO_SET), [&] { press(Gift_Item(Row_Of(ME))); },
         popup(S::POP_CHOCO_SET, 1), popup(S::POP_CHOCO_SET, 0)},
        {"gift", OWN, 1, popup_node(S::POP_CHOCO_PRESENT), [&] { press(Gift_Item(Row_Of(2001))); },
         popup(S::POP_CHOCO_PRESENT, 1), popup(S::POP_CHOCO_PRESENT, 0)},
        {"gift result", OWN, 0, popup_node(S::POP_CHOCO_RESULT),
         [&] {
             // This popup comes with the answer to a gift, so the gift is sent and settled first.
             // It has a single button, which therefore serves as both the first and the second
             // press.
             press(Gift_Item(Row_Of(2001)));
             Tap(m_pScreen->Popup_Button(S::POP_CHOCO_PRESENT, 0));
             Settle();
             Wait();
         },
         popup(S::POP_CHOCO_RESULT, 0), popup(S::POP_CHOCO_RESULT, 0)},
        {"jewel gift", OWN, 1, popup_node(S::POP_JEWEL_PRESENT),
         [&] {
             // A schoolmate's layer opens only when the cards have arrived, hence the Settle,
             // which the player's own layer does without.
             Tap_Row(Row_Of(2001));
             Settle();
             Wait();
             press(m_pScreen->Info_Button(S::LAYER_PLAYER, 2));
         },
         popup(S::POP_JEWEL_PRESENT, 1), popup(S::POP_JEWEL_PRESENT, 0)},
        {"own layer", OWN, 1, layer_node(S::LAYER_MY),
         [&] {
             Tap_Row(Row_Of(ME));
             Wait();
         },
         layer(S::LAYER_MY, 0), layer(S::LAYER_MY, 1)},
        {"schoolmate's layer", OWN, 1, layer_node(S::LAYER_PLAYER),
         [&] {
             Tap_Row(Row_Of(2001));
             Settle();
             Wait();
         },
         layer(S::LAYER_PLAYER, 0), layer(S::LAYER_PLAYER, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peers::Sample_School content = With({St(2001, 90, "mina"), St(ME, 80)});
        content.m_Accept = c.accept;
        Open(c.school, content);
        m_Kit.frame();
        c.open();
        Wait();  // grown, also when it follows another popup's closing
        engine::Node* shown = c.shown();
        ASSERT_TRUE(shown->isVisible());
        ASSERT_FLOAT_EQ(shown->getScale(), 1.f);
        // Counted only now, since opening some of these popups sends requests of its own.
        const size_t requests = m_Peer.Requests().size();
        Tap(c.first());
        // Counted after the first press, whose click is allowed; the second may add none.
        const int clicks = Plays("SOUND_UI_Click.wav");
        // No Wait before this press: once the popup had closed, the test would no longer show that
        // a shrinking one is shut to input.
        Tap(c.second());
        Wait();
        Settle();
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks);
        EXPECT_EQ(m_Peer.Requests().size(), requests);
        // Fatal, because after a change of screen m_pScreen would point to one that may be gone,
        // and the checks below read through it.
        ASSERT_EQ(Running<Scene_Student_Rank>(), m_pScreen);
        // Looks at every popup and layer, so it also catches a second press that opened a
        // different one.
        for (int p = 0; p < S::POP_COUNT; ++p) EXPECT_FALSE(m_pScreen->Popup_Layer(p)->isVisible()) << p;
        for (int l = 0; l < S::LAYER_COUNT; ++l) EXPECT_FALSE(m_pScreen->Info_Layer_Of(l)->isVisible()) << l;
        EXPECT_FALSE(m_pScreen->Dim_Layer()->isVisible());
        EXPECT_FALSE(m_pScreen->Inactive());
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
    }
}

TEST_F(School_Rank, JewelGiftGoesToTheShopForTheSchoolmate) {
    // Tries the switch off and then on. It is left on, which the gift below needs.
    for (unsigned char sw : {0, 1}) {
        SCOPED_TRACE(sw);
        g_Info.m_bSwitch[8] = sw;
        Open(OWN, With({St(2001, 90, "mina"), St(ME, 80)}));
        // With the switch off the button still exists, hidden and disabled, whereas the bubble is
        // not made at all and its getter returns null.
        engine::MenuItem* present = m_pScreen->Info_Button(Scene_Student_Rank::LAYER_PLAYER, 2);
        EXPECT_EQ(present->isVisible(), sw == 1);
        EXPECT_EQ(present->isEnabled(), sw == 1);
        EXPECT_EQ(m_pScreen->Gift_Bubble() != nullptr, sw == 1);
        m_Kit.run(engine::Scene::create());
        game_test_fixture::Settle_Threads(m_Kit);
    }
    Open(OWN, With({St(2001, 90, "mina"), St(ME, 80)}));
    Tap_Row(0);
    Settle();
    Wait();
    Tap(m_pScreen->Info_Button(Scene_Student_Rank::LAYER_PLAYER, 2));
    Wait();
    char text[128];
    g_TEXT.Format_Text(text, sizeof text, 28, "mina");
    EXPECT_STREQ(m_pScreen->Popup_Label(Scene_Student_Rank::POP_JEWEL_PRESENT)->getString(), text);
    // No: back to the list; the schoolmate's layer is gone until a row is tapped again.
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_JEWEL_PRESENT, 1));
    Wait();
    EXPECT_FALSE(m_pScreen->Inactive());
    EXPECT_FALSE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
    // The first visit must leave nothing behind: the same row fetches its cards and opens its
    // layer again.
    Tap_Row(0);
    Settle();
    Wait();
    EXPECT_TRUE(m_pScreen->Info_Layer_Of(Scene_Student_Rank::LAYER_PLAYER)->isVisible());
    Tap(m_pScreen->Info_Button(Scene_Student_Rank::LAYER_PLAYER, 2));
    Wait();
    Tap(m_pScreen->Popup_Button(Scene_Student_Rank::POP_JEWEL_PRESENT, 0));
    Wait();
    EXPECT_NE(Running<Scene_Shop>(), nullptr);
    EXPECT_EQ(g_Scene_Shop_Tab, 1);
    // The shop has to know the receiver, here schoolmate 2001, and through the global below the
    // screen it returns to.
    EXPECT_EQ(Running<Scene_Shop>()->Get_Present(), 2001);
    EXPECT_EQ(g_Back_Scene_ID_Shop, 16);
}

}  // namespace
}  // namespace school_test
