// The card bag on screen: its rows and limits, the switches of the record,
// the ways out, the list's presses, drags and taps, and the slots of the
// three tabs as taps fill and empty them.
#include "Scene_CHAR_Book.h"
#include "Scene_Select.h"
#include "card_bag_fixture.h"
#include "engine/Label.h"

namespace card_bag_test {
namespace {

// Opens the card bag scene on cards set up beforehand, works it with taps, drags and keys, and
// reads the scene's own members for the outcome. The owned cards and the fields of g_Info are set
// before the bag opens, since its rows and slots are built from them. Chosen cards are kept as
// uids in one array, m_nSlot_UID, with -1 for an empty slot: 0 to 2 are the equip slots, 3 the
// intensify target, 4 its material, 5 to 7 the combine slots. An open popup takes the bag's input
// away, so a test closes it before going on.
constexpr float kRow = 138.f;  // design points from row to row at 480 x 800

// ---- construction -------------------------------------------------------------

TEST_F(Card_Bag, RowsHoldTheOwnedCardsUpToTheBag) {
    // The rows come from the capacity, not from the cards owned: 12 places make 12 / 4 = 3 rows.
    // Cards beyond the places are not shown, so 14 cards in 12 places show 12. The scroll range is
    // the rows less 2.2: 0.8 for 3 rows, 1.8 for 4, 2.8 for 5.
    const struct {
        int owned, capacity, rows, shown;
        float bottom_rows;  // bottom limit - top limit, in rows
    } cases[] = {{9, 12, 3, 9, 0.8f}, {14, 12, 3, 12, 0.8f}, {16, 16, 4, 16, 1.8f}, {3, 20, 5, 3, 2.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        Own(Cards(c.owned), c.capacity);
        Open();
        ASSERT_EQ(m_pBag->m_nSlot_Count, c.rows);
        int shown = 0;
        for (int r = 0; r < c.rows; ++r) {
            for (int k = 0; k < 4; ++k) {
                const Char_Item_Info& item = Item(r, k);
                // Places fill row by row, and card i carries the uid 100 + i. Row 2, column 1 is
                // place 9, which with 9 cards owned is the first empty one and holds -1.
                const int i = 4 * r + k;
                EXPECT_EQ(item.m_Card.Has_Card(), i < c.shown) << r << "," << k;
                EXPECT_EQ(item.m_nUID, i < c.shown ? 100 + i : -1);
                shown += item.m_Card.Has_Card() ? 1 : 0;
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FLOAT_EQ(m_pBag->m_fList_Top_Limit, 0.43f * 800.f);
        EXPECT_NEAR(m_pBag->m_fList_Bottom_Limit - m_pBag->m_fList_Top_Limit, c.bottom_rows * kRow, 0.01f);
        char count[32];
        std::snprintf(count, sizeof count, "背包(%d/%d)", c.owned, c.capacity);
        EXPECT_STREQ(m_pBag->m_pBag_Count_Label->getString(), count);
    }
}

// Three places are less than a row of four, and 3 / 4 is 0 in whole numbers. The tap falls where
// the first rows would be and must find no card there.
TEST_F(Card_Bag, BagBelowOneRowShowsNoRowAndIgnoresTheList) {
    Own(Cards(2), 3);
    Open();
    EXPECT_EQ(m_pBag->m_nSlot_Count, 0);
    m_Kit.tapAtGL(engine::Point(240, 300));
    m_Kit.frame();
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
}

TEST_F(Card_Bag, SwitchesOfTheRecordOfferAddPlacesAndLuckIntensify) {
    for (int on : {0, 1}) {
        // Both switches change together, so the test shows what the pair offers, not which switch
        // belongs to which button. The bag is opened anew in each round, after the switches are
        // set, to pick up their values.
        g_Info.m_bSwitch[7] = static_cast<unsigned char>(on);
        g_Info.m_bSwitch[9] = static_cast<unsigned char>(on);
        Own(Cards(4), 8);
        Open();
        EXPECT_EQ(m_pBag->m_pBtn_Add_Slot->isVisible(), on == 1) << on;
        EXPECT_EQ(m_pBag->m_pBtn_Add_Slot->isEnabled(), on == 1) << on;
        EXPECT_EQ(m_pBag->m_pBtn_Inten_Luck->isVisible(), on == 1) << on;
        EXPECT_EQ(m_pBag->m_pBtn_Inten_Luck->isEnabled(), on == 1) << on;
        // The button is touchable only when offered.
        Tap_Item(m_pBag->m_pBtn_Add_Slot);
        EXPECT_EQ(m_pBag->m_pPopup_Slot_Buy->isVisible(), on == 1) << on;
    }
}

TEST_F(Card_Bag, EquippedCardsAreMarkedAndFillTheEquipSlots) {
    Own(Cards(6), 8);
    // Cards(6) has the uids 100 to 105, so 102 is column 2 of row 0 and 105 is column 1 of row 1.
    // The loop below reads row 0 only, hence the single equipped card at k == 2.
    g_Info.m_Equip_CHAR[0] = 102;
    g_Info.m_Equip_CHAR[1] = 777;  // names no owned card: the slot stays as it was (empty)
    g_Info.m_Equip_CHAR[2] = 105;
    Open();
    EXPECT_EQ(m_pBag->m_nSlot_UID[0], 102);
    EXPECT_EQ(m_pBag->m_nSlot_UID[1], -1);
    EXPECT_EQ(m_pBag->m_nSlot_UID[2], 105);
    EXPECT_TRUE(m_pBag->m_Save_Slot[0].m_Card.Has_Card());
    EXPECT_TRUE(m_pBag->m_Save_Slot[2].m_pUsed_Mark->isVisible());
    EXPECT_FALSE(m_pBag->m_pMenu_Save->isVisible());
    for (int tab : {0, 1, 2}) {
        Tap_Tab(tab);
        EXPECT_EQ(m_pBag->m_nContent_Tap, tab);
        for (int k = 0; k < 4; ++k) {
            const Char_Item_Info& item = Item(0, k);
            const bool equipped = k == 2;
            // The flag stays with the card on all three tabs. Only the mark that shows it changes:
            // m_pUsed_Mark on the equip tab, m_pMark_2 on the other two.
            EXPECT_EQ(item.m_nFlag, equipped ? 1 : 0) << tab << "," << k;
            EXPECT_EQ(item.m_pUsed_Mark->isVisible(), equipped && tab == 0) << tab << "," << k;
            EXPECT_EQ(item.m_pMark_2->isVisible(), equipped && tab != 0) << tab << "," << k;
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_pBag->m_pContent_Layer[i]->isVisible(), i == tab);
    }
}

TEST_F(Card_Bag, WaysOutKeepOrUseTheRememberedScene) {
    Own(Cards(2), 4);
    // Entered from the game selection: the back button returns there.
    Info::Move_Scene(3, 7);
    m_Kit.frame();
    m_pBag = Running<Scene_CHAR_Buy>();
    ASSERT_NE(m_pBag, nullptr);
    m_Kit.menuKey();
    m_Kit.frame();
    EXPECT_EQ(Running<Scene_CHAR_Buy>(), m_pBag);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 3);
    // From the card-pack shop the remembered scene stays.
    Tap_Item(m_pBag->m_pBtn_Card_Shop);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_CHAR_Book>(), nullptr);
    // Coming from scene 8 does not overwrite the 3 of the first entry, so after the detour the
    // back key still leads to the game selection.
    Info::Move_Scene(8, 7);
    m_Kit.frame();
    m_pBag = Running<Scene_CHAR_Buy>();
    ASSERT_NE(m_pBag, nullptr);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 3);
    m_Kit.backKey();
    m_Kit.frame();
    m_pBag = nullptr;
    EXPECT_NE(Running<Scene_Select>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2);
}

// ---- the list -------------------------------------------------------------------

TEST_F(Card_Bag, DragScrollsOnlyBagsOfMoreThanFourRowsBetweenTheLimits) {
    auto drag = [this](float from, float to) { Drag(from, to); };
    // 16 places are 4 rows and stay put, 20 are 5 rows and scroll. The drags are repeated to run
    // the list into its limit, so the checks also show that it stops there.
    for (int capacity : {16, 20}) {
        SCOPED_TRACE(capacity);
        Own(Cards(capacity), capacity);
        Open();
        auto row0 = [this] { return m_pBag->m_pSlot_List[0].m_pSlot_Bg->getPositionY(); };
        for (int i = 0; i < 3; ++i) drag(0.15f, 0.5f);
        // For 5 rows the bottom limit is 344 + 2.8 * 138 = 730.4, where row 0 ends up after
        // starting at 344.
        EXPECT_FLOAT_EQ(row0(), capacity == 16 ? 0.43f * 800.f : m_pBag->m_fList_Bottom_Limit);
        // Cards and marks follow their row.
        const engine::Rect box = m_pBag->m_pSlot_List[0].m_pSlot_Bg->boundingBox();
        // Sprites and marks have a y of their own, measured from the lower edge of the row's
        // background: 0.75 * 86.5 = 64.875 points up for the sprite, 0.77 * 86.5 = 66.605 for the
        // mark. A scroll has to move them along with the row.
        EXPECT_FLOAT_EQ(Item(0, 2).m_Card.m_pChar_Sprite->getPositionY(), box.getMinY() + 0.75f * 86.5f);
        EXPECT_FLOAT_EQ(Item(0, 2).m_pMark_2->getPositionY(), box.getMinY() + 0.77f * 86.5f);
        for (int i = 0; i < 3; ++i) drag(0.5f, 0.15f);
        EXPECT_FLOAT_EQ(row0(), 0.43f * 800.f);
        EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    }
}

TEST_F(Card_Bag, RowsALongDragBringsOnScreenShowTheirCardsInPlace) {
    Own(Cards(80), 80);
    Open();
    ASSERT_EQ(m_pBag->m_nSlot_Count, 20);
    // Twelve drags carry the list to its end, well past the rows that were on screen at first.
    // With 20 rows the range is 17.8 rows, so the limit is 344 + 17.8 * 138 = 2800.4.
    for (int i = 0; i < 12; ++i) Drag(0.15f, 0.5f);
    const float row0 = m_pBag->m_pSlot_List[0].m_pSlot_Bg->getPositionY();
    ASSERT_FLOAT_EQ(row0, m_pBag->m_fList_Bottom_Limit);
    // Every row on screen stands in its place with its four cards.
    int shown = 0;
    for (int r = 0; r < 20; ++r) {
        const float y = row0 - 138.f * static_cast<float>(r);
        // Only rows whose y lies on the screen are checked for their place. Counted down from
        // 2800.4 these are rows 15 to 19, at 730.4 to 178.4, the five expected below.
        if (y < 0.f || y > 800.f) continue;
        ++shown;
        EXPECT_FLOAT_EQ(m_pBag->m_pSlot_List[r].m_pSlot_Bg->getPositionY(), y) << r;
        const engine::Rect box = m_pBag->m_pSlot_List[r].m_pSlot_Bg->boundingBox();
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(Item(r, k).m_Card.Has_Card()) << r << "," << k;
            EXPECT_FLOAT_EQ(Item(r, k).m_Card.m_pChar_Sprite->getPositionY(), box.getMinY() + 0.75f * 86.5f) << r << "," << k;
            EXPECT_EQ(Item(r, k).m_nUID, 100 + 4 * r + k);
        }
    }
    EXPECT_GE(shown, 5);
    // A card of the last rows takes its tap.
    Down(Card_Point(18, 2));
    Up(Card_Point(18, 2));
    m_Kit.seconds(0.1f);
    ASSERT_TRUE(m_pBag->m_pPopup_Card_Info->isVisible());
    EXPECT_EQ(m_pBag->m_nInfo_UID, 100 + 4 * 18 + 2);
    // The popup has to go first: while it is open the bag takes no input, and the turn button
    // below would not answer.
    Press(m_pBag->m_pPopup_Card_Info, INFO_CORNER);
    ASSERT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    // Turning the cards turns every card of the bag, on screen or not.
    Tap_Item(m_pBag->m_pBtn_Card_Back);
    ASSERT_EQ(m_pBag->m_bCard_Back, 1);
    for (int r = 0; r < 20; ++r)
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(Item(r, k).m_Card.Has_Card()) << r << "," << k;
            EXPECT_FALSE(Item(r, k).m_Card.m_pChar_Sprite->isVisible()) << r << "," << k;
        }
}

TEST_F(Card_Bag, PressTapOrDragIsToldApartBySlopAndBand) {
    Own(Cards(4), 8);
    Open();
    const engine::Point at = Card_Point(0, 1);
    const float full = 0.528f, pressed = 0.462f;
    auto scale = [this] { return Item(0, 1).m_Card.m_pChar_Sprite->getScaleX(); };

    // Out 11 points and back: no tap; the card grew back once it was 11 points away.
    Down(at);
    m_Kit.seconds(0.1f);
    EXPECT_FLOAT_EQ(scale(), pressed);
    EXPECT_EQ(Item(0, 1).m_bPress, 1);
    Move(engine::Point(at.x + 11.f, at.y));
    m_Kit.seconds(0.1f);
    EXPECT_FLOAT_EQ(scale(), full);
    EXPECT_EQ(Item(0, 1).m_bPress, 0);
    // Coming back to the start does not revive the press. Once given up, it stays so until the
    // next touch begins.
    Move(at);
    Up(at);
    m_Kit.seconds(0.1f);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());

    // Within 10 points: a tap.
    Down(at);
    // The slop counts along each axis: 10 across and 10 down are 14.1 points in a straight line
    // and still a tap, while 11 along one axis are too many.
    Move(engine::Point(at.x + 10.f, at.y - 10.f));
    Up(engine::Point(at.x + 10.f, at.y - 10.f));
    m_Kit.seconds(0.1f);
    EXPECT_TRUE(m_pBag->m_pPopup_Card_Info->isVisible());
    EXPECT_FLOAT_EQ(scale(), full);
    EXPECT_EQ(m_pBag->m_nInfo_UID, 101);
}

TEST_F(Card_Bag, TouchEndingOutsideTheBandDoesNothing) {
    Own(Cards(20), 20);
    Open();
    // Scrolled so that card (0, 0) reaches above the band's top at 0.53 h.
    Down(engine::Point(240, 200));
    Move(engine::Point(240, 230));
    Move(engine::Point(240, 260));
    Up(engine::Point(240, 260));
    m_Kit.frame();
    const engine::Rect card = Item(0, 0).m_Card.m_pChar_Sprite->boundingBox();
    // Both ends of the next touch, at 422.4 and 432 points, must lie on the card. They are 9.6
    // points apart, inside the slop, so only the band's top at 424 can be the reason for refusing
    // the tap.
    ASSERT_LT(card.getMinY(), 0.528f * 800.f);
    ASSERT_GT(card.getMaxY(), 0.54f * 800.f);
    const float x = card.getMidX();
    // Under 10 points from where it began, but ending at 0.54 h: no tap.
    Down(engine::Point(x, 0.528f * 800.f));
    Up(engine::Point(x, 0.54f * 800.f));
    m_Kit.seconds(0.1f);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    // The press is undone even though the touch ended outside the band; otherwise the card would
    // stay shrunk.
    EXPECT_EQ(Item(0, 0).m_bPress, 0);
    EXPECT_FLOAT_EQ(Item(0, 0).m_Card.m_pChar_Sprite->getScaleX(), 0.528f);
    // The same touch ending inside the band is a tap.
    Down(engine::Point(x, 0.528f * 800.f));
    Up(engine::Point(x, 0.52f * 800.f));
    m_Kit.seconds(0.1f);
    EXPECT_TRUE(m_pBag->m_pPopup_Card_Info->isVisible());
}

TEST_F(Card_Bag, TurnCardsButtonTurnsEveryCardAndBack) {
    Own(Cards(3), 4);
    Open();
    for (int turn = 1; turn <= 2; ++turn) {
        Tap_Item(m_pBag->m_pBtn_Card_Back);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Item(0, k).m_Card.m_pChar_Sprite->isVisible(), turn == 2) << k;
        EXPECT_EQ(m_pBag->m_bCard_Back, turn == 1 ? 1 : 0);
    }
    EXPECT_EQ(Plays("SOUND_card_flip.wav"), 2);
}

TEST_F(Card_Bag, DisabledBagIgnoresTabsSlotsAndList) {
    Own(Cards(4), 8);
    Open();
    m_pBag->Self_Run(false);
    Tap_Tab(2);
    Tap_Card(0, 0);
    EXPECT_EQ(m_pBag->m_nContent_Tap, 0);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    EXPECT_FALSE(m_pBag->m_pMenu_Main->isEnabled());
}

// ---- slots ------------------------------------------------------------------------

TEST_F(Card_Bag, EquipSelectTakeOutAndTabSwitchDropsUnsavedChanges) {
    Own(Cards(5), 8);
    g_Info.m_Equip_CHAR[0] = 100;
    Open();
    Select(0, 1);
    EXPECT_TRUE(Input());
    EXPECT_EQ(m_pBag->m_nSlot_UID[1], 101);
    EXPECT_TRUE(Item(0, 1).m_pUsed_Mark->isVisible());
    EXPECT_TRUE(m_pBag->m_pMenu_Save->isVisible());
    EXPECT_FALSE(m_pBag->m_pTip_Sprite[0]->isVisible());

    // A marked card does nothing; the card in the slot comes out with a tap on it.
    Tap_Card(0, 1);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    Tap_Slot(m_pBag->m_Save_Slot[1]);
    EXPECT_EQ(m_pBag->m_nSlot_UID[1], -1);
    EXPECT_FALSE(Item(0, 1).m_pUsed_Mark->isVisible());
    EXPECT_FALSE(m_pBag->m_Save_Slot[1].m_Card.Has_Card());

    // Taking out the only equipped card is a change too.
    Tap_Slot(m_pBag->m_Save_Slot[0]);
    EXPECT_EQ(m_pBag->m_nSlot_UID[0], -1);
    // The save button shows although no slot holds a card any more, because the record still has
    // 100 in slot 0.
    EXPECT_TRUE(m_pBag->m_pMenu_Save->isVisible());

    // Tapping the current tab again shows what is saved.
    Tap_Tab(0);
    // The slots are filled again from g_Info.m_Equip_CHAR, which the unsaved taps left alone, so
    // 100 returns.
    EXPECT_EQ(m_pBag->m_nSlot_UID[0], 100);
    EXPECT_FALSE(m_pBag->m_pMenu_Save->isVisible());
    EXPECT_TRUE(m_pBag->m_pTip_Sprite[0]->isVisible());
}

TEST_F(Card_Bag, RefusedTapsOpenTheirNotice) {
    // The fields are uid, definition and level. Uids 2 and 3 share definition 7, so two different
    // cards count as the same character; uid 4 is at level 10.
    std::vector<OWN_CHAR_INFO> cards = {{1, 4, 0}, {2, 7, 0}, {3, 7, 0}, {4, 5, 10}};
    Own(cards, 8);
    Open();
    Select(0, 0);
    Select(0, 1);
    Tap_Card(0, 2);  // another card of definition 7
    EXPECT_TRUE(m_pBag->m_pPopup_Alarm->isVisible());
    EXPECT_STREQ(m_pBag->m_pAlarm_Label->getString(), "不能选择相同的角色");
    EXPECT_FALSE(Input());
    Press(m_pBag->m_pPopup_Alarm, ONLY_BUTTON);
    EXPECT_FALSE(m_pBag->m_pPopup_Alarm->isVisible());
    EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    EXPECT_TRUE(Input());

    Tap_Tab(1);
    Tap_Card(0, 3);  // level 10
    // Both refusals write to the same label. The texts differ, so the first notice cannot satisfy
    // this check.
    EXPECT_STREQ(m_pBag->m_pAlarm_Label->getString(), "已到达最高级。无法再强化");
}

// The bag's popups pressed where their buttons stand: one answer however often
// they are pressed while the popup shrinks, the bag back once it has gone.
TEST_F(Card_Bag, PopupsTakeOneAnswerAndTheBagWaitsForThemToGo) {
    enum { CARD_INFO, SALE, BAG_PLACES };
    struct Case {
        const char* name;
        int kind;
        engine::Layer* Scene_CHAR_Buy::*popup;
        size_t answer;
    } cases[] = {
        {"card information", CARD_INFO, &Scene_CHAR_Buy::m_pPopup_Card_Info, INFO_CORNER},
        {"sale", SALE, &Scene_CHAR_Buy::m_pPopup_Sell, SELL_NO},
        {"bag places", BAG_PLACES, &Scene_CHAR_Buy::m_pPopup_Slot_Buy, CONFIRM_CANCEL},
    };
    Own(Cards(4), 8);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == BAG_PLACES) {
            Tap_Item(m_pBag->m_pBtn_Add_Slot);
        } else {
            Tap_Card(0, 0);
            // The sale popup is reached through the card information, so this case passes through
            // two popups. The clicks are counted after that, from the open popup on.
            if (c.kind == SALE) Press(m_pBag->m_pInfo_Btn_Sell);
        }
        engine::Layer* popup = m_pBag->*c.popup;
        m_Kit.seconds(0.25f);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_FALSE(Input());
        const int clicks = Plays("SOUND_UI_Click.wav");
        std::vector<engine::MenuItem*> buttons;
        Collect_Buttons(popup, buttons);
        // The point is worked out at the moment of the touch, so it follows a button whose popup
        // is shrinking.
        auto touch = [this](engine::MenuItem* b) {
            m_Kit.tapAtGL(b->getParent()->convertToWorldSpace(b->getPosition()));
        };
        touch(buttons[c.answer]);
        // After 0.1 s the popup is still shrinking and the bag still waits. The visible buttons,
        // the answer among them, are now pressed as well; a single click in the end shows that
        // only the first press counted.
        m_Kit.seconds(0.1f);
        for (engine::MenuItem* b : buttons) {
            if (!b->isVisible()) continue;
            touch(b);
            m_Kit.frame();
        }
        EXPECT_FALSE(Input());
        m_Kit.seconds(0.3f);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
        EXPECT_TRUE(Input());
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), clicks + 1);
    }
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(Card_Bag, InformationPopupArrangesItsButtonsByType) {
    // A card of definition UPGRADE_2 can be sold but not selected, so its sell button stands alone
    // in the middle, at 0.5 * 480 = 240. With the select button shown too, it moves left to 0.35 *
    // 480 = 168.
    std::vector<OWN_CHAR_INFO> cards = {{1, UPGRADE_2, 0}, {2, 5, 3}};
    Own(cards, 4);
    Open();
    const struct {
        int column;
        bool sell, select, close;
        float sell_x;
    } cases[] = {{0, true, false, false, 0.5f}, {1, true, true, false, 0.35f}};
    for (const auto& c : cases) {
        Tap_Card(0, c.column);
        ASSERT_TRUE(m_pBag->m_pPopup_Card_Info->isVisible());
        EXPECT_EQ(m_pBag->m_pInfo_Btn_Sell->isVisible(), c.sell);
        EXPECT_EQ(m_pBag->m_pInfo_Btn_Select->isVisible(), c.select);
        EXPECT_EQ(m_pBag->m_pInfo_Btn_Close->isVisible(), c.close);
        EXPECT_FLOAT_EQ(m_pBag->m_pInfo_Btn_Sell->getPositionX(), c.sell_x * 480.f);
        EXPECT_TRUE(m_pBag->m_Info_Card.Has_Card());
        Press(m_pBag->m_pPopup_Card_Info, INFO_CORNER);
        EXPECT_TRUE(Input());
        EXPECT_FALSE(m_pBag->m_pDimmer->isVisible());
    }
}

TEST_F(Card_Bag, IntensifySlotsTargetMaterialAndWarning) {
    // Uids 1 and 2 share definition 12. Unlike the equip slots, which refuse a second card of one
    // definition, this tab takes both together.
    std::vector<OWN_CHAR_INFO> cards = {{1, 12, 2}, {2, 12, 3}, {3, 4, 0}};
    Own(cards, 4);
    Open();
    Tap_Tab(1);
    EXPECT_TRUE(m_pBag->m_pInten_Target_Glow->isVisible());
    Select(0, 0);
    EXPECT_EQ(m_pBag->m_nSlot_UID[3], 1);
    EXPECT_FALSE(m_pBag->m_pInten_Target_Glow->isVisible());
    EXPECT_TRUE(m_pBag->m_pInten_Material_Glow->isVisible());
    EXPECT_TRUE(m_pBag->m_Inten_Target.m_pUsed_Mark->isVisible());

    // A material at level 3: the warning opens, the card is placed all the same.
    Select(0, 1);
    EXPECT_TRUE(m_pBag->m_pPopup_Inten_Alarm->isVisible());
    EXPECT_EQ(m_pBag->m_nSlot_UID[4], 2);
    Press(m_pBag->m_pPopup_Inten_Alarm, ONLY_BUTTON);
    EXPECT_TRUE(Input());
    EXPECT_EQ(m_pBag->m_nSlot_UID[4], 2);
    EXPECT_TRUE(m_pBag->m_pMenu_Inten->isVisible());
    EXPECT_TRUE(m_pBag->m_pInten_Price_Label->isVisible());
    EXPECT_TRUE(m_pBag->m_pInten_Luck_Chat->isVisible());
    EXPECT_FALSE(m_pBag->m_pTip_Sprite[1]->isVisible());

    // A tap on the material alone does nothing; on the target both come out.
    Tap_Slot(m_pBag->m_Inten_Material);
    EXPECT_EQ(m_pBag->m_nSlot_UID[4], 2);
    Tap_Slot(m_pBag->m_Inten_Target);
    EXPECT_EQ(m_pBag->m_nSlot_UID[3], -1);
    // Emptying the target puts the tab back to its opening state: the glow returns to the target,
    // the intensify button goes, and both cards lose their marks in the list.
    EXPECT_EQ(m_pBag->m_nSlot_UID[4], -1);
    EXPECT_FALSE(m_pBag->m_Inten_Material.m_Card.Has_Card());
    EXPECT_FALSE(m_pBag->m_pMenu_Inten->isVisible());
    EXPECT_TRUE(m_pBag->m_pInten_Target_Glow->isVisible());
    EXPECT_FALSE(Item(0, 0).m_pUsed_Mark->isVisible());
    EXPECT_FALSE(Item(0, 1).m_pUsed_Mark->isVisible());
}

TEST_F(Card_Bag, CombineButtonNeedsTwoSlotsAndFullSlotsIgnoreTaps) {
    Own(Cards(5), 8);
    Open();
    Tap_Tab(2);
    Select(0, 0);
    EXPECT_FALSE(m_pBag->m_pMenu_Combi->isVisible());
    // Two cards, in slots 5 and 6, are enough for the button; the third slot may stay empty.
    Select(0, 1);
    EXPECT_TRUE(m_pBag->m_pMenu_Combi->isVisible());
    EXPECT_TRUE(m_pBag->m_pCombi_Luck_Chat->isVisible());
    Tap_Slot(m_pBag->m_Combi_Slot[1]);
    EXPECT_FALSE(m_pBag->m_pMenu_Combi->isVisible());
    EXPECT_TRUE(m_pBag->m_pTip_Sprite[2]->isVisible());
    Select(0, 1);
    Select(0, 2);
    ASSERT_EQ(m_pBag->m_nSlot_UID[7], 102);
    // Card (1, 0) is in no slot, so it is the full slots and not a mark that stop this tap. No
    // notice opens either, unlike for a card of the same character.
    Tap_Card(1, 0);
    EXPECT_FALSE(m_pBag->m_pPopup_Card_Info->isVisible());
    EXPECT_FALSE(m_pBag->m_pPopup_Alarm->isVisible());
    EXPECT_TRUE(Input());
    // The tab tapped again empties its slots.
    Tap_Tab(2);
    for (int s = 5; s < 8; ++s) EXPECT_EQ(m_pBag->m_nSlot_UID[s], -1) << s;
    EXPECT_FALSE(m_pBag->m_pMenu_Combi->isVisible());
}

}  // namespace
}  // namespace card_bag_test
