// The coupon box of the settings: the kinds (59) and their rows, the keypad,
// the redeeming (61) with the rewards applied and shown, refusals, faults and
// the answers of the alarm box.
#include "shop_fixture.h"

#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_Logo.h"
#include "Scene_Setting.h"
#include "Util_Coupon_Box.h"
#include "Util_Effect_Egg_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace shop_test {
namespace {

// Keys of the keypad: 0-8 type 1-9, 9 types 0, 10-35 the letters.
int Key_Of(char c) {
    // Upper and lower case share a key, and the keypad's page decides which one is typed: '7'
    // gives 6, 'C' and 'c' both give 12. Only letters and digits may be passed.
    if (c >= '1' && c <= '9') return c - '1';
    if (c == '0') return 9;
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    return 10 + (c - 'a');
}

// Builds reply 59: a result byte of 0, the count, then an id and a name for each kind. Without a
// count given, the number of kinds is sent.
std::string List_Reply(const std::vector<std::pair<int, std::string>>& kinds, int count = -1) {
    Peer_Frame f(59);
    f.u8(0).i32(count >= 0 ? count : static_cast<int>(kinds.size()));
    for (const auto& k : kinds) f.i32(k.first).text(k.second);
    return f.Bytes();
}

// Drives the settings scene and its coupon box by taps, against replies scripted per request type.
// The usual order is Open, Open_List, Choose, Type, Confirm, Settle; each step waits long enough
// for the next one to find its panel.
class CouponTest : public Shop_Fixture {
protected:
    void SetUp() override {
        Shop_Fixture::SetUp();
        g_Info.m_bSwitch[6] = 1;
        game_test_fixture::Use_Port(m_Peer.Listen());
        // The default list for every test; a test that needs another calls Answer(59, ...) again
        // before it opens the list.
        Answer(59, List_Reply({{1, "Welcome gift"}, {2, "Weekend box"}}));
    }
    Scene_Setting* Open() {
        Info::Move_Scene(2, 12);
        // The scene change takes effect in this frame; only then can the running scene be asked
        // for. Each Open replaces both pointers, so nodes kept from an earlier scene must not be
        // used.
        m_Kit.frame();
        m_pSetting = Running<Scene_Setting>();
        m_pBox = m_pSetting->Get_Coupon_Box();
        return m_pSetting;
    }
    // Coupon button, the list arrives and opens.
    void Open_List() {
        Tap(m_pSetting->Get_Button(Scene_Setting::BTN_COUPON));
        Settle();
        m_Kit.seconds(0.3f);
    }
    // A row chosen: the code panel opens.
    void Choose(int row) {
        Tap(m_pBox->Get_Row_Button(row));
        m_Kit.seconds(0.4f);
    }
    // Takes a key's index, not its character. The key's position is relative to its parent, so it
    // is turned into a world position before the tap.
    void Key(int k) {
        engine::Sprite* key = m_pBox->Get_Key(k);
        m_Kit.tapAtGL(key->getParent()->convertToWorldSpace(key->getPosition()));
        m_Kit.seconds(0.25f);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            const bool lower = c >= 'a' && c <= 'z';
            const bool upper = c >= 'A' && c <= 'Z';
            // Page 1 types upper case, page 0 lower case, and digits work on both. For "AB12cd" on
            // page 1 the case key is pressed once, just before the c.
            if ((lower && m_pBox->Get_Page() == 1) || (upper && m_pBox->Get_Page() == 0)) Key(Util_Coupon_Box::KEY_CASE);
            Key(Key_Of(c));
        }
    }
    void Tap_Box(int p) {
        engine::Sprite* b = m_pBox->Get_Input_Box(p);
        m_Kit.tapAtGL(b->getParent()->convertToWorldSpace(b->getPosition()));
    }
    // Does not wait for the server, so a test can look at the box while the request is under way;
    // Settle waits for the answer.
    void Confirm() {
        Tap(m_pBox->Get_OK());
        m_Kit.seconds(0.2f);
    }
    void Settle() {
        // The extra frames after the request give the box time to act on the reply.
        Until([this] { return !m_pBox->Request_Running(); });
        m_Kit.frames(3);
    }
    bool Shown(engine::Node* n) const { return n->isVisible(); }

    Scene_Setting* m_pSetting = nullptr;
    Util_Coupon_Box* m_pBox = nullptr;
};

TEST_F(CouponTest, TheListOpensWithARowPerKindAndClosesBackToTheSettings) {
    Open();
    Open_List();
    // The list request has no fields of its own beyond the common prefix.
    EXPECT_EQ(Last_Frame(59), Frame(59, Prefix()));
    EXPECT_TRUE(m_pBox->Is_Open());
    EXPECT_TRUE(Shown(m_pBox->Get_List_Panel()));
    EXPECT_TRUE(Shown(m_pBox->Get_Dim()));
    EXPECT_FLOAT_EQ(m_pBox->Get_List_Panel()->getScale(), 1.f);
    ASSERT_EQ(m_pBox->Row_Count(), 2);
    EXPECT_STREQ(m_pBox->Get_Row_Label(0)->getString(), "Welcome gift");
    // The tag is the kind's id from the reply, 2 for "Weekend box", not the row number 1.
    EXPECT_EQ(m_pBox->Get_Row_Button(1)->getTag(), 2);
    // The settings menu is off while the box is open, so taps cannot reach the buttons behind it.
    EXPECT_FALSE(m_pSetting->Get_Menu()->isEnabled());
    EXPECT_FALSE(Spinner_Shown());
    // A second tap while it is open does nothing.
    Tap(m_pSetting->Get_Button(Scene_Setting::BTN_COUPON));
    m_Kit.frames(3);
    EXPECT_EQ(Requests_Of(59), 1u);

    Tap(m_pBox->Get_List_Close());
    m_Kit.seconds(0.2f);
    EXPECT_FALSE(m_pBox->Is_Open());
    EXPECT_FALSE(Shown(m_pBox->Get_Dim()));
    EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
    // Opened again, the kinds are fetched again.
    Open_List();
    EXPECT_EQ(Requests_Of(59), 2u);
}

TEST_F(CouponTest, ListRepliesAreBounded) {
    struct Case {
        const char* name;
        std::string reply;
        int rows;
        const char* first;  // first row's name, null: none
    };
    const std::string longName(100, 'n');
    std::vector<std::pair<int, std::string>> many;
    // 70 kinds are sent and 64 kept, so the list stops at its limit instead of growing with the
    // reply.
    for (int i = 0; i < 70; ++i) many.push_back({i, "k" + std::to_string(i)});
    const Case cases[] = {
        {"no kinds: only the close button", List_Reply({}), 0, nullptr},
        {"a negative count", List_Reply({}, -5), 0, nullptr},
        {"a long name is cut to its field", List_Reply({{9, longName}}), 1, nullptr},
        {"more kinds than kept", List_Reply(many), 64, "k0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(59, c.reply);
        Open();
        Open_List();
        EXPECT_TRUE(Shown(m_pBox->Get_List_Panel()));
        EXPECT_EQ(m_pBox->Row_Count(), c.rows);
        EXPECT_EQ(g_Info.m_Coupon_Count, c.rows);
        if (c.first) {
            EXPECT_STREQ(m_pBox->Get_Row_Label(0)->getString(), c.first);
        }
        if (c.rows == 1) {
            // Of the 100 letters sent, 63 are left.
            EXPECT_EQ(std::string(m_pBox->Get_Row_Label(0)->getString()), std::string(63, 'n'));
        }
    }
}

TEST_F(CouponTest, ListFaultsAskTheAlarmOrGiveTheSettingsBack) {
    struct Case {
        const char* name;
        std::string reply;
        int alarm;  // -1: none
    };
    const Case cases[] = {
        {"old version", Peer_Frame(59).u8(255).Bytes(), 1},
        {"information error", Peer_Frame(59).u8(250).Bytes(), 3},
        {"expired", Peer_Frame(59).u8(240).Bytes(), 2},
        {"cut inside a kind", Peer_Frame(59).u8(0).i32(2).i32(1).text("a").i32(2).Bytes(), 3},
        {"another result", Peer_Frame(59).u8(7).Bytes(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the kept list first, so the count of 0 checked below cannot come from an earlier
        // case.
        Coupon_Commit_List({});
        Answer(59, c.reply);
        Open();
        Open_List();
        EXPECT_FALSE(Shown(m_pBox->Get_List_Panel()));
        // Holds for the cut reply too: its first kind is complete, but the second lacks its name,
        // and neither is kept.
        EXPECT_EQ(g_Info.m_Coupon_Count, 0);
        if (c.alarm < 0) {
            // A result the box has no alarm for closes it quietly and gives the settings menu
            // back.
            EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
            EXPECT_FALSE(m_pBox->Is_Open());
            EXPECT_TRUE(m_pSetting->Get_Menu()->isEnabled());
            continue;
        }
        ASSERT_TRUE(Alarm_Open(c.alarm, 59));
        EXPECT_TRUE(Spinner_Shown());
        gp_Util_Alarm_Box->setVisible(false);
        // The settings hand the answer to the box: a reconnect asks again.
        Answer(59, List_Reply({{4, "Again"}}));
        // The answer is handed in directly in place of a tap on the alarm box, which was hidden
        // just before.
        m_pSetting->Result_Alarm_Box(59, Util_Alarm_Box::ACTION_RETRY);
        Settle();
        m_Kit.seconds(0.3f);
        ASSERT_EQ(m_pBox->Row_Count(), 1);
        EXPECT_STREQ(m_pBox->Get_Row_Label(0)->getString(), "Again");
    }
    // Quit restarts at the logo.
    Answer(59, Peer_Frame(59).u8(250).Bytes());
    Open();
    Open_List();
    ASSERT_TRUE(Alarm_Open(3, 59));
    // An information error's box offers only its give-up button.
    Tap_Alarm(gp_Util_Alarm_Box->Get_Version());
    m_Kit.seconds(0.2f);
    // One more frame for the scene change to the logo to take effect.
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
}

TEST_F(CouponTest, KeypadTypesSixteenCharactersAndEnablesOk) {
    Open();
    Open_List();
    Choose(0);
    // The chosen kind is the id of row 0, which is 1.
    EXPECT_EQ(m_pBox->Get_Chosen_Kind(), 1);
    EXPECT_FALSE(Shown(m_pBox->Get_List_Panel()));
    EXPECT_TRUE(Shown(m_pBox->Get_Code_Panel()));
    EXPECT_EQ(m_pBox->Get_Page(), 1);
    EXPECT_FALSE(m_pBox->Get_OK()->isEnabled());

    // Fifteen characters, one short of a full code, so OK must still be off.
    Type("AB12cd34EF56gh7");
    EXPECT_STREQ(m_pBox->Get_Code(), "AB12cd34EF56gh7");
    EXPECT_FALSE(m_pBox->Get_OK()->isEnabled());
    EXPECT_TRUE(m_pBox->Get_Cursor()->isVisible());
    Type("8");
    // Position 16 is one past the last box, 15, so there is no place left to show the cursor.
    EXPECT_EQ(m_pBox->Get_Cursor_Position(), 16);
    EXPECT_FALSE(m_pBox->Get_Cursor()->isVisible());
    EXPECT_TRUE(m_pBox->Get_OK()->isEnabled());
    // The lower-case glyph of 'c' sits in the second half of the picture.
    EXPECT_FLOAT_EQ(m_pBox->Get_Cell(4)->getTextureRect().origin.y, 180.f);
    EXPECT_FLOAT_EQ(m_pBox->Get_Cell(0)->getTextureRect().origin.x, 4 * 22.f);

    // Full: a character key only clicks; the case switch does nothing.
    const int page = m_pBox->Get_Page();
    // Counted before the two presses, so the check below sees exactly their clicks.
    const int clicks = Plays("SOUND_UI_Click.wav");
    Key(Key_Of('Z'));
    Key(Util_Coupon_Box::KEY_CASE);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks + 2);
    EXPECT_STREQ(m_pBox->Get_Code(), "AB12cd34EF56gh78");
    EXPECT_EQ(m_pBox->Get_Page(), page);

    // The first delete steps back onto the last character, the next empties it.
    Key(Util_Coupon_Box::KEY_DELETE);
    EXPECT_EQ(m_pBox->Get_Cursor_Position(), 15);
    EXPECT_STREQ(m_pBox->Get_Code(), "AB12cd34EF56gh78");
    EXPECT_TRUE(m_pBox->Get_OK()->isEnabled());
    Key(Util_Coupon_Box::KEY_DELETE);
    EXPECT_STREQ(m_pBox->Get_Code(), "AB12cd34EF56gh7");
    // The cursor moves back along with the emptied box and now stands on box 14, which still holds
    // the 7.
    EXPECT_EQ(m_pBox->Get_Cursor_Position(), 14);
    EXPECT_FALSE(m_pBox->Get_OK()->isEnabled());
    EXPECT_FALSE(m_pBox->Get_Cell(15)->isVisible());
}

TEST_F(CouponTest, TypingAfterAnEmptyBoxLeavesTheCodeEmpty) {
    Open();
    Open_List();
    Choose(1);
    Tap_Box(5);
    EXPECT_EQ(m_pBox->Get_Cursor_Position(), 5);
    Type("XY");
    // The letters went into boxes 5 and 6, but the code is read from box 0 up to the first empty
    // one, so nothing is read.
    EXPECT_EQ(std::string(m_pBox->Get_Code()), "");
    EXPECT_FALSE(m_pBox->Get_OK()->isEnabled());
    // The case switch flips the letters the keys type.
    Key(Util_Coupon_Box::KEY_CASE);
    EXPECT_EQ(m_pBox->Get_Page(), 0);
    EXPECT_FLOAT_EQ(m_pBox->Get_Key(10)->getTextureRect().origin.y, 276.f);
    Tap_Box(0);
    // Pressed through Key because Type would switch back to upper case for a Q. Box 0 now gives
    // "q", and the empty box 1 ends the code before the X and Y further on.
    Key(Key_Of('Q'));
    EXPECT_EQ(std::string(m_pBox->Get_Code()), "q");
}

TEST_F(CouponTest, RedeemingAppliesTheServersRewardsAndShowsThem) {
    // A bag of two places holding one card.
    Own_Cards::Set_Capacity(2);
    ASSERT_TRUE(Own_Cards::Append(OWN_CHAR_INFO{5001, 3, 0}));
    Peer_Frame reply(61);
    // Five entries follow; the one of type 9 has no fields but counts as one of them.
    reply.u8(0).i32(5);
    reply.i32(1).i32(50).i32(700);      // coins: 50, balance 700
    reply.i32(9);                        // another type: nothing more
    reply.i32(3).i32(12).i32(7001);      // a card
    reply.i32(4).i32(13).i32(7002);      // an intensify card: the bag is full
    reply.i32(3).i32(14).i32(7003);      // full too
    Answer(61, reply.Bytes());
    Open();
    Open_List();
    Choose(0);
    Type("WELCOME2024ABCDE");
    Confirm();
    EXPECT_FALSE(Shown(m_pBox->Get_Code_Panel()));
    Settle();
    // Prefix of 7 bytes, the kind's id in 4, then the 16 characters and a closing zero byte: 28
    // bytes in all.
    const std::string payload = Prefix() + Le32(1) + "WELCOME2024ABCDE" + '\0';
    EXPECT_EQ(Last_Frame(61), Frame(61, payload));
    EXPECT_EQ(payload.size(), 7u + 4u + 17u);
    // The balance in the reply replaces the money; the 50 is only the amount shown.
    EXPECT_EQ(g_Info.Get_Money(), 700);
    // One card was there and 7001 took the last place, so 7002 and 7003 are not added to the bag.
    EXPECT_EQ(g_Info.m_CHAR_Count, 2);
    EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[1].m_Unique_ID, 7001);
    EXPECT_EQ(g_Info.m_pOWN_CHAR_INFO[1].m_CHAR_Index, 12);
    // All five entries count, even the type 9 one and the cards that found no room. The text below
    // names four, as type 9 has no words of its own.
    EXPECT_EQ(m_pBox->Get_Reward_Count(), 5);
    Util_Effect_Egg_Box* egg = m_pBox->Get_Egg_Box();
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->m_pBox_Layer->isVisible());
    EXPECT_EQ(std::string(egg->m_pReward_Label->getString()), "恭喜您获得Welcome gift：\n50闪电币, 新卡牌, 强化卡牌, 新卡牌");
    // The code goes to the log by its length only.
    for (const std::string& l : Log()) EXPECT_EQ(l.find("WELCOME2024ABCDE"), std::string::npos) << l;
    EXPECT_TRUE(Logged("COUPON : (code) [16]"));

    // Once the egg popup is closed, the list comes back.
    egg->m_pBox_Layer->setVisible(false);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Shown(m_pBox->Get_List_Panel()));
    EXPECT_TRUE(Shown(m_pBox->Get_Dim()));
}

TEST_F(CouponTest, MoreThanTenRewardsShowTenAndApplyAll) {
    Peer_Frame reply(61);
    reply.u8(0).i32(12);
    // Eleven jewel rewards with balances from 100 to 110. The last of them, and the coins after
    // it, lie beyond the ten that are shown, so 110 and 555 prove that those were applied too.
    for (int i = 0; i < 11; ++i) reply.i32(2).i32(1).i32(100 + i);
    reply.i32(1).i32(5).i32(555);
    Answer(61, reply.Bytes());
    Open();
    Open_List();
    Choose(1);
    Type("AAAAAAAAAAAAAAAA");
    Confirm();
    Settle();
    EXPECT_EQ(m_pBox->Get_Reward_Count(), 10);
    EXPECT_EQ(g_Info.Get_Star(), 110);
    EXPECT_EQ(g_Info.Get_Money(), 555);
}

TEST_F(CouponTest, RefusedCodesOpenTheFailurePopupAndFaultsTheAlarm) {
    struct Case {
        const char* name;
        std::string reply;
        bool failure;   // the failure popup
        int alarm;      // -1 none
        bool panel;     // the code panel is back
    };
    const Case cases[] = {
        {"unknown code", Peer_Frame(61).u8(1).Bytes(), true, -1, false},
        {"redeemed before", Peer_Frame(61).u8(2).Bytes(), true, -1, false},
        {"another result", Peer_Frame(61).u8(9).Bytes(), false, -1, true},
        {"expired", Peer_Frame(61).u8(240).Bytes(), false, 2, false},
        {"a reward cut short", Peer_Frame(61).u8(0).i32(1).i32(1).i32(50).Bytes(), false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(61, c.reply);
        // Set anew for each case, so the check below shows that a refused or broken reply changes
        // nothing. The cut one even names 50 coins but ends before the balance.
        g_Info.Set_Money(23800);
        Open();
        Open_List();
        Choose(0);
        Type("ZZZZZZZZZZZZZZZZ");
        Confirm();
        Settle();
        m_Kit.seconds(0.3f);
        EXPECT_EQ(g_Info.Get_Money(), 23800);
        EXPECT_EQ(Shown(m_pBox->Get_Failure_Popup()), c.failure);
        EXPECT_EQ(Shown(m_pBox->Get_Code_Panel()), c.panel);
        // Without an expected alarm both sides are false and Alarm_Open is not called, as -1 is no
        // alarm number.
        EXPECT_EQ(c.alarm >= 0 && Alarm_Open(c.alarm, 61), c.alarm >= 0);
        if (c.failure) {
            // Its OK gives the code panel back with the code as typed, OK off until a key.
            Tap(m_pBox->Get_Failure_OK());
            m_Kit.seconds(0.4f);
            EXPECT_TRUE(Shown(m_pBox->Get_Code_Panel()));
            EXPECT_STREQ(m_pBox->Get_Code(), "ZZZZZZZZZZZZZZZZ");
            EXPECT_FALSE(m_pBox->Get_OK()->isEnabled());
            // Choosing a kind again starts empty, on the upper-case page.
            Tap(m_pBox->Get_Code_Close());
            m_Kit.seconds(0.4f);
            // Closing the code panel has brought the list back, so another row can be tapped.
            Choose(1);
            EXPECT_STREQ(m_pBox->Get_Code(), "");
            EXPECT_EQ(m_pBox->Get_Page(), 1);
        }
        if (c.alarm >= 0) {
            gp_Util_Alarm_Box->setVisible(false);
            // Reconnect sends the same code again.
            Answer(61, Peer_Frame(61).u8(0).i32(1).i32(2).i32(3).i32(48).Bytes());
            // Counted just before the retry, so the check sees one new request whatever was sent
            // earlier.
            const size_t sent = Requests_Of(61);
            m_pSetting->Result_Alarm_Box(61, Util_Alarm_Box::ACTION_RETRY);
            Settle();
            EXPECT_EQ(Requests_Of(61), sent + 1);
            // The entry is type 2, amount 3, balance 48; the jewels take the balance.
            EXPECT_EQ(g_Info.Get_Star(), 48);
        }
    }
}

}  // namespace
}  // namespace shop_test
