/*
 * Exercises the item buttons and the random box on a bare layer, with a host that writes down each
 * request as a word. Callbacks are called directly, and g_Info, reset around each test, holds the
 * money, choices, kinds and box state that they read and change. No purchase request runs here: a
 * test sets the done or refused field by hand, and Update turns it into what is shown and into
 * calls to the host. The order of those words matters, because it shows when input is taken and
 * when it is given back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Info.h"
#include "Ready_Items.h"
#include "engine/Clock.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// The pre-game screen as far as the items see it: records what they ask of it.
class Host : public Ready_Items_Host {
public:
    // "lock" means the input was taken and "run" that it was given back. Several tests compare the
    // exact sequence.
    void Items_Self_Run(bool on) override { calls.push_back(on ? "run" : "lock"); }
    void Items_Money_Shortage() override { calls.push_back("money"); }
    void Items_Jewel_Shortage() override { calls.push_back("jewel"); }
    void Items_Show_Dim(bool on) override { calls.push_back(on ? "dim" : "undim"); }
    bool Items_Start_Box_Buy() override {
        calls.push_back("buy");
        // Reports the request as started, but no outcome follows until a test writes one.
        return true;
    }
    void Items_Top_Bar_Update() override { calls.push_back("bar"); }
    std::vector<std::string> calls;
    // Finds a word anywhere in the history, so a test that cares about one step clears calls
    // first.
    bool Saw(const std::string& c) const {
        for (const auto& s : calls)
            if (s == c) return true;
        return false;
    }
};

class ReadyItems : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    engine::Layer* layer = nullptr;
    Host host;
    // Declared after host and kit, so it is destroyed before both.
    Ready_Items items;

    void SetUp() override {
        g_Info.Reset();
        // Enough for each single purchase at the prices used here. Build is left to the tests,
        // since some must change the record before it.
        g_Info.Set_Money(10000);
        layer = engine::Layer::create();
        kit.runInScene(layer);
    }
    void TearDown() override { g_Info.Reset(); }
    void Build() { items.Build(layer, &host); }
    // What the box-buy request writes on success.
    void Box_Bought(int state, int k0, int k1) {
        g_Info.m_Random_Box_State = state;
        g_Info.Set_Item_Kind(k0, k1);
        g_Info.Set_Game_Item(3, true);
        // Set last, after the values that Update shows once it sees this flag.
        items.m_Box_Buy_Done = 1;
    }
    static std::string Text(engine::Label* l) { return l->getString(); }
};

TEST_F(ReadyItems, ChoosingAndUnchoosingRestoresMoney) {
    Build();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Read from the record for each item, so the test holds whatever the three prices are.
        const int price = g_Info.Get_Game_Item_Price(i);
        (i == 0 ? items.Callback_Item_00() : i == 1 ? items.Callback_Item_01() : items.Callback_Item_02());
        EXPECT_TRUE(g_Info.Get_Game_Item(i));
        EXPECT_TRUE(items.m_pCheck[i]->isVisible());
        EXPECT_TRUE(items.m_pBubble[i]->isVisible());
        EXPECT_EQ(g_Info.Get_Money(), 10000 - price);
        (i == 0 ? items.Callback_Item_00() : i == 1 ? items.Callback_Item_01() : items.Callback_Item_02());
        EXPECT_FALSE(g_Info.Get_Game_Item(i));
        EXPECT_FALSE(items.m_pCheck[i]->isVisible());
        EXPECT_EQ(g_Info.Get_Money(), 10000);
    }
    // With enough money, choosing an item never takes the screen's input.
    EXPECT_FALSE(host.Saw("lock"));
}

TEST_F(ReadyItems, MoneyCheckOnlyWhenChoosing) {
    struct Case {
        int money;
        bool chosenBefore;
        bool chosenAfter;
        int moneyAfter;
        bool shortage;
    } cases[] = {
        {700, false, true, 0, false},     // exactly the price
        {699, false, false, 699, true},   // one short
        {0, true, false, 700, false},     // un-choosing needs no Money
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        host.calls.clear();
        g_Info.Set_Money(c.money);
        // Written straight to the record, without a charge. The press goes by this flag, so the
        // third case starts from 0 and ends with the price of 700 refunded.
        g_Info.Set_Game_Item(0, c.chosenBefore);
        items.Callback_Item_00();
        EXPECT_EQ(g_Info.Get_Game_Item(0), c.chosenAfter);
        EXPECT_EQ(g_Info.Get_Money(), c.moneyAfter);
        EXPECT_EQ(host.Saw("money"), c.shortage);
        // A shortage takes the input along with opening its popup; a normal press does neither.
        EXPECT_EQ(host.Saw("lock"), c.shortage);
    }
}

// One held kind in either slot is enough, kind 0 counts as held, and two kinds still halve only
// once. The division drops the remainder: 999 gives 499, 1001 gives 500 and 1 gives 0.
TEST_F(ReadyItems, BoxPriceIsHalvedWhileAKindIsHeld) {
    struct Case {
        int price, k0, k1, expected;
    } cases[] = {
        {1000, -1, -1, 1000}, {1000, 2, -1, 500}, {999, -1, 4, 499}, {1001, 0, 0, 500}, {1, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        g_Info.m_Game_Item_Price[3] = c.price;
        g_Info.Set_Item_Kind(c.k0, c.k1);
        // Static and worked out from g_Info alone, so no Build is needed.
        EXPECT_EQ(Ready_Items::Box_Price(), c.expected);
    }
}

TEST_F(ReadyItems, BuildShowsWhatTheRecordHolds) {
    // Back on the screen after leaving it: item 1 chosen, a kind held, the box upgraded.
    g_Info.Set_Game_Item(1, true);
    g_Info.m_Random_Box_State = 1;
    g_Info.Set_Item_Kind(5, -1);
    Build();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items.m_pCheck[i]->isVisible(), i == 1);
        EXPECT_EQ(items.m_pBubble[i]->isVisible(), i == 1);
    }
    EXPECT_EQ(g_Info.Get_Money(), 10000);  // nothing charged again
    // The upgraded look is another cell of the same picture: y 75 for the button and x 105 for the
    // box in the popup.
    EXPECT_EQ(static_cast<engine::Sprite*>(items.m_pBox_Button->getNormalImage())->getTextureRect().origin.y, 75.f);
    EXPECT_EQ(items.m_pPopup_Box->getTextureRect().origin.x, 105.f);
    // The test does not set item 3 itself. A held kind is enough for the box to count as chosen.
    EXPECT_TRUE(g_Info.Get_Game_Item(3));
    EXPECT_TRUE(items.m_pSale->isVisible());
    EXPECT_EQ(Text(items.m_pBox_Price), "500");
    EXPECT_TRUE(items.m_pKind_Icon[0]->isVisible());
    EXPECT_FALSE(items.m_pKind_Icon[1]->isVisible());
    // Kind 5 lands at (75, 150), which matches a grid two wide with 75-point cells: column 5 % 2 =
    // 1, row 5 / 2 = 2.
    EXPECT_EQ(items.m_pKind_Icon[0]->getTextureRect().origin.x, 75.f);
    EXPECT_EQ(items.m_pKind_Icon[0]->getTextureRect().origin.y, 150.f);
}

TEST_F(ReadyItems, KindsOutsideTheTableShowNothing) {
    Build();
    // -1 is the empty slot and 6 the first number past the last kind. The other two lie far
    // outside on either side, and none may pick a cell of the picture.
    for (int kind : {-1, 6, 99, -7}) {
        SCOPED_TRACE(kind);
        g_Info.Set_Item_Kind(kind, kind);
        items.On_Box_Item_Make();
        for (int s = 0; s < 2; ++s) {
            EXPECT_FALSE(items.m_pKind_Icon[s]->isVisible());
            EXPECT_FALSE(items.m_pKind_Bubble[s]->isVisible());
        }
    }
}

TEST_F(ReadyItems, BoxButtonWithoutMoneyOpensShortageNotPopup) {
    // One short of the full price of 1000. No kind is held, so the half price does not apply.
    g_Info.Set_Money(999);
    Build();
    items.Callback_Item_03();
    EXPECT_FALSE(items.m_pPopup->isVisible());
    // Exact list: the input is taken before the shortage popup is asked for, and the screen is
    // never dimmed.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"lock", "money"}));
}

TEST_F(ReadyItems, PopupCloseGivesInputBackOnceItIsGone) {
    Build();
    items.Callback_Item_03();
    kit.seconds(0.25f);
    EXPECT_TRUE(items.m_pPopup->isVisible());
    EXPECT_FLOAT_EQ(items.m_pPopup->getScale(), 1.f);
    items.Callback_Box_Rando_Close();
    // Nothing has been given back yet: the last call is still the one from opening.
    EXPECT_EQ(host.calls.back(), "dim");
    EXPECT_TRUE(items.m_pPopup->isVisible());  // still scaling away
    kit.seconds(0.25f);
    EXPECT_FALSE(items.m_pPopup->isVisible());
    // The dimming and the input lock both end only after the popup has scaled away, in that order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"lock", "dim", "undim", "run"}));
    EXPECT_FALSE(host.Saw("buy"));
}

TEST_F(ReadyItems, BuyStartsTheRequestOnceThePopupIsGone) {
    // Gives the first slot an icon, so that Buy has something to hide.
    g_Info.Set_Item_Kind(1, -1);
    Build();
    items.Callback_Item_03();
    kit.seconds(0.25f);
    // Set to the upgrade's value, so the 0 expected below proves that Buy chose the plain purchase
    // itself.
    items.m_Box_Buy_Kind = 1;
    items.Callback_Box_Rando_Buy();
    EXPECT_FALSE(items.m_pKind_Icon[0]->isVisible());
    // The held icon goes at once, but the request waits for the popup to finish closing.
    EXPECT_FALSE(host.Saw("buy"));
    kit.seconds(0.25f);
    EXPECT_TRUE(host.Saw("buy"));
    EXPECT_EQ(items.m_Box_Buy_Kind, 0);
    EXPECT_FALSE(items.m_pPopup->isVisible());
    EXPECT_NE(host.calls.back(), "run");  // input stays taken until the outcome
}

// A second press while the popup scales away must not start a second purchase.
TEST_F(ReadyItems, PopupButtonsAnswerOnlyWhileOpen) {
    // Has Build add the upgrade offer, which brings the popup's second menu.
    g_Info.m_bSwitch[3] = 1;
    Build();
    auto buttons_on = [this] {
        int on = 0, menus = 0;
        for (engine::Node* n : items.m_pPopup->getChildren())
            if (auto* m = dynamic_cast<engine::Menu*>(n)) {
                ++menus;
                on += m->isEnabled();
            }
        EXPECT_EQ(menus, 2);  // Close and Buy, the upgrade offer
        return on;
    };
    // Each round leaves by another way: Buy, the upgrade, Close. All three must switch off both
    // menus at once, and the next opening must switch them on again.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        // Called directly, so the popup opens again although the purchase of the round before
        // never got an outcome.
        items.Callback_Item_03();
        kit.seconds(0.25f);
        EXPECT_EQ(buttons_on(), 2);
        (press == 0 ? items.Callback_Box_Rando_Buy() : press == 1 ? items.Callback_Treasure() : items.Callback_Box_Rando_Close());
        EXPECT_EQ(buttons_on(), 0);
        kit.seconds(0.25f);
    }
}

TEST_F(ReadyItems, BoxPurchaseFlashesAndShowsTheKind) {
    Build();
    // Marks the outcome as a plain purchase, since this test does not go through the popup.
    items.m_Box_Buy_Kind = 0;
    Box_Bought(0, 3, -1);
    kit.frame();
    items.Update();
    EXPECT_TRUE(host.Saw("bar"));
    EXPECT_EQ(host.calls.back(), "run");
    EXPECT_TRUE(items.m_pSale->isVisible());
    // The kind just drawn is now held, so the next box costs half: 1000 / 2.
    EXPECT_EQ(Text(items.m_pBox_Price), "500");
    EXPECT_TRUE(items.m_pFlash[0][0]->isVisible());
    // The second kind is -1, so its slot does not flash.
    EXPECT_FALSE(items.m_pFlash[1][0]->isVisible());
    // Both factors are one, so the picture is added to what lies behind it, and tinting it to
    // black makes it vanish.
    EXPECT_EQ(items.m_pFlash[0][0]->getBlendFunc(), (engine::BlendFunc{engine::BLEND_ONE, engine::BLEND_ONE}));
    kit.seconds(1.6f);
    EXPECT_FALSE(items.m_pKind_Icon[0]->isVisible());  // shown when the flash ends
    // Brings the time to 1.75 s, past the end of the flash, which lies after 1.6 s.
    kit.seconds(0.15f);
    EXPECT_TRUE(items.m_pKind_Icon[0]->isVisible());
    EXPECT_EQ(items.m_pKind_Bubble[0]->getTextureRect().origin.x, 88.f);
    kit.seconds(0.6f);
    // Half a turn, then a quarter more while tinting to black (the additive flash fades).
    EXPECT_NEAR(items.m_pFlash[0][0]->getRotation(), 270.f, 0.01f);
    // The second flash is stopped by the first one's end, within a frame of its half turn.
    EXPECT_NEAR(items.m_pFlash[0][1]->getRotation(), -270.f, 3.f);
    EXPECT_EQ(items.m_pFlash[0][0]->getColor().r, 0);
    EXPECT_EQ(items.m_pFlash[0][1]->getColor().g, 0);
    // Acted on once.
    host.calls.clear();
    items.Update();
    // The first Update used up the outcome. Otherwise each frame would update the bar and give the
    // input back again.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ReadyItems, UpgradeChangesLookAndTheNextBoxDrawsTwo) {
    g_Info.m_bSwitch[3] = 1;
    Build();
    ASSERT_NE(items.m_pOffer[1], nullptr);
    items.Callback_Item_03();
    kit.seconds(0.25f);
    items.Callback_Treasure();
    // Unlike Buy, the upgrade asks for its request at once, while the popup is still shrinking.
    EXPECT_TRUE(host.Saw("buy"));
    EXPECT_EQ(items.m_Box_Buy_Kind, 1);
    // Answered while the popup shrinks: shown, and the input given back, once it is gone.
    Box_Bought(1, -1, -1);
    items.Update();
    // The outcome is held back, not dropped: this Update leaves it for the one after the popup has
    // gone.
    EXPECT_FALSE(host.Saw("run"));
    kit.seconds(0.25f);
    items.Update();
    EXPECT_TRUE(host.Saw("run"));
    EXPECT_EQ(items.m_pPopup_Box->getTextureRect().origin.x, 105.f);
    // The button keeps a picture for each of its three states, and all of them must change, or the
    // old box would show again when pressed or disabled.
    for (engine::Node* image : {items.m_pBox_Button->getNormalImage(), items.m_pBox_Button->getSelectedImage(),
                                items.m_pBox_Button->getDisabledImage()})
        EXPECT_EQ(static_cast<engine::Sprite*>(image)->getTextureRect().origin.y, 75.f);
    for (engine::Node* n : items.m_pOffer) EXPECT_FALSE(n->isVisible());
    EXPECT_FALSE(items.m_pFlash[0][0]->isVisible());  // an upgrade draws nothing

    items.m_Box_Buy_Kind = 0;
    // The box stays upgraded and two kinds arrive, so both slots flash, with two flash pictures
    // each.
    Box_Bought(1, 0, 4);
    items.Update();
    for (int s = 0; s < 2; ++s)
        for (int f = 0; f < 2; ++f) EXPECT_TRUE(items.m_pFlash[s][f]->isVisible());
    kit.seconds(1.75f);
    EXPECT_TRUE(items.m_pKind_Icon[0]->isVisible());
    EXPECT_TRUE(items.m_pKind_Icon[1]->isVisible());
    EXPECT_EQ(items.m_pKind_Bubble[1]->getTextureRect().origin.y, 124.f);
}

TEST_F(ReadyItems, OfferBuiltOnlyWhenNotUpgradedAndSwitchedOn) {
    struct Case {
        int state;
        unsigned char sw;
        bool built;
    } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.sw);
        g_Info.m_Random_Box_State = c.state;
        g_Info.m_bSwitch[3] = c.sw;
        // A new object for each case, because the offer is decided in Build. The fixture's own
        // items stay unbuilt.
        Ready_Items other;
        other.Build(layer, &host);
        EXPECT_EQ(other.m_pOffer[0] != nullptr, c.built);
    }
}

TEST_F(ReadyItems, RefusalsOpenTheirPopupOrGiveInputBack) {
    struct Case {
        int result;
        // 1 and 2 each open their shortage popup. 7 has none, so all that is left is to give the
        // input back.
        const char* call;
    } cases[] = {{1, "money"}, {2, "jewel"}, {7, "run"}};
    g_Info.Set_Item_Kind(2, -1);
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        host.calls.clear();
        // Hides the held icon, which Update must bring back. No time passes before the refusal, so
        // "buy" never enters the list.
        items.Callback_Box_Rando_Buy();
        items.m_Box_Buy_Refused = c.result;
        items.Update();
        // One call exactly: a shortage popup must not come with "run", as the input stays taken
        // under it.
        EXPECT_EQ(host.calls, (std::vector<std::string>{c.call}));
        // The kind still held comes back on screen.
        EXPECT_TRUE(items.m_pKind_Icon[0]->isVisible());
        // Cleared once handled, so a later Update does not open the popup again.
        EXPECT_EQ(items.m_Box_Buy_Refused, 0);
    }
}

}  // namespace
