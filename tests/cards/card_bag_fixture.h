#pragma once
// What the card bag tests share: a card table and owned cards put into the
// record (and the record reset again after), the shared layers the title
// screen would have made, the fake clock, a loopback game server and a running
// card bag, with small ways to touch it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Card_Rules.h"
#include "GL_Handover.h"
#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Net_Server_Info.h"
#include "Own_Cards.h"
#include "Scene_Base.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Shop.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Cards.h"

namespace card_bag_test {

// Card definitions: grade 0 unless listed; 1 and 13 grade 1, 12 grade 2, 3
// grade 3, 16 grade 7 (outside 0..3); 14 (grade 2) and 15 (grade 1) are
// upgrade cards.
constexpr int kDefinitions = 20;
enum { DEF_GRADE_1 = 13, DEF_GRADE_2 = 12, DEF_GRADE_3 = 3, DEF_BAD_GRADE = 16, UPGRADE_2 = 14, UPGRADE_1 = 15 };

inline std::string Picture(int def) {
    char name[64];
    std::snprintf(name, sizeof name, "Card_%02d(168x236).png", def);
    return name;
}

inline void Install_Card_Table() {
    auto* table = new CHAR_INFO[kDefinitions]();
    for (int i = 0; i < kDefinitions; ++i) {
        CHAR_INFO& c = table[i];
        c.m_Index = i;
        c.m_Bonus[0] = 5.f;
        std::snprintf(c.m_Pic, sizeof c.m_Pic, "%s", Picture(i).c_str());
        c.m_Rect_W = 168;
        c.m_Rect_H = 236;
    }
    table[1].m_Grade = table[13].m_Grade = 1;
    table[12].m_Grade = 2;
    table[3].m_Grade = 3;
    table[16].m_Grade = 7;
    table[14].m_Number = 1;
    table[14].m_Grade = 2;
    table[15].m_Number = 1;
    table[15].m_Grade = 1;
    // Freed by the record's reset.
    g_Info.m_pCHAR_INFO = table;
    g_Info.m_CHAR_INFO_Count = kDefinitions;
}

// The owned cards and the bag capacity.
inline void Own(const std::vector<OWN_CHAR_INFO>& cards, int capacity) {
    g_Info.m_CHAR_Slot = capacity;
    Own_Cards::Block block;
    block.m_Cards = cards;
    Own_Cards::Replace(block);
}

// n cards with unique ids 100.. and definitions 0.., level 0.
inline std::vector<OWN_CHAR_INFO> Cards(int n) {
    std::vector<OWN_CHAR_INFO> v;
    for (int i = 0; i < n; ++i)
        v.push_back({100 + i, static_cast<unsigned short>(i % 12), 0});
    return v;
}

// The buttons under a node (a popup, a menu, a screen), shown or not, in the
// order they were added. Tests name a button by its place in this list.
inline void Collect_Buttons(engine::Node* node, std::vector<engine::MenuItem*>& out) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        out.push_back(item);
        return;
    }
    for (engine::Node* child : node->getChildren()) Collect_Buttons(child, out);
}
inline engine::MenuItem* Button(engine::Node* root, size_t index) {
    std::vector<engine::MenuItem*> items;
    if (root) Collect_Buttons(root, items);
    EXPECT_LT(index, items.size()) << "no such button";
    return index < items.size() ? items[index] : nullptr;
}
// The bag's popups' buttons as Button counts them.
enum Bag_Button {
    CONFIRM_CANCEL = 0,  // places, save, intensify and combine confirmations
    CONFIRM_OK = 1,
    SHORTAGE_YES = 0,  // the coin and jewel shortages, the sale
    SHORTAGE_NO = 1,
    SELL_YES = 0,
    SELL_NO = 1,
    RESULT_INFO = 0,  // the intensify and combine results
    RESULT_OK = 1,
    ONLY_BUTTON = 0,  // notices, the full bag, the capsule's OK
    INFO_CORNER = 3,  // the card information's corner close, after Sell, Close and Select
};
// A popup's button as a finger presses it: once the popup has grown, a tap at
// the button's place on screen; then its release (0.05 s) and the popup's
// closing (0.2 s) run out, and hardly more.
inline void Press_Button(engine::TestKit& kit, engine::MenuItem* button) {
    ASSERT_NE(button, nullptr);
    kit.seconds(0.25f);
    kit.tapAtGL(button->getParent()->convertToWorldSpace(button->getPosition()));
    kit.seconds(0.27f);
}

// The record the card rules read: reset before and after, the card table in place.
class Card_Record : public ::testing::Test {
protected:
    void SetUp() override {
        std::copy(g_Info.m_Tutorial, g_Info.m_Tutorial + Info::TUTORIAL_COUNT, m_Tutorial);
        g_Info.Reset();
        Install_Card_Table();
        std::fill(g_Info.m_Tutorial, g_Info.m_Tutorial + Info::TUTORIAL_COUNT, 1);
    }
    void TearDown() override {
        g_Info.Reset();
        std::copy(m_Tutorial, m_Tutorial + Info::TUTORIAL_COUNT, g_Info.m_Tutorial);
    }

private:
    unsigned char m_Tutorial[Info::TUTORIAL_COUNT] = {};
};

class Card_Bag : public Card_Record {
protected:
    void SetUp() override {
        Card_Record::SetUp();
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        gp_Util_Alarm_Box->setVisible(false);
        m_Back_Scene = g_Back_Scene_ID_CHAR_Buy;
        m_Shop_Back = g_Back_Scene_ID_Shop;
        m_Shop_Tab = g_Scene_Shop_Tab;
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Play_Index = 0x01020304;
        g_Info.Set_Money(10000);
        g_Info.Set_Star(40);
        g_Info.m_bSwitch[7] = 1;  // add places
        g_Info.m_bSwitch[9] = 1;  // luck intensify
        for (int& e : g_Info.m_Equip_CHAR) e = -1;
        engine::SoundEngine::instance().reset();
    }
    void TearDown() override {
        if (m_pBag && Still_Open()) Settle();
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        g_Back_Scene_ID_CHAR_Buy = m_Back_Scene;
        g_Back_Scene_ID_Shop = m_Shop_Back;
        g_Scene_Shop_Tab = m_Shop_Tab;
        Card_Record::TearDown();
    }

    void Serve() {
        const int port = m_Peer.Listen();
        ASSERT_NE(port, 0);
        game_test_fixture::Use_Port(port);
    }
    void Answer(unsigned short type, const std::string& bytes) {
        m_Peer.On(type, [bytes](const peers::Peer_Request&) { return peers::Peer_Reply::Answer(bytes); });
    }

    Scene_CHAR_Buy* Open() {
        m_pBag = Scene_CHAR_Buy::create();
        EXPECT_NE(m_pBag, nullptr);
        m_Kit.runInScene(m_pBag);
        m_Kit.frame();
        return m_pBag;
    }
    template <class Cond>
    bool Until(Cond cond, int maxFrames = 1000) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames);
    }
    // Waits for the request thread, then lets its posted steps and the bag's frames run.
    void Settle() {
        EXPECT_TRUE(game_test_fixture::Settle_Threads(m_Kit, 3));
        Still_Open();
    }
    bool Still_Open() {
        if (m_pBag && Running<Scene_CHAR_Buy>() != m_pBag) m_pBag = nullptr;
        return m_pBag != nullptr;
    }
    template <class T>
    static T* Running() {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        if (!s) return nullptr;
        for (engine::Node* c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // ---- touching the bag
    Char_Item_Info& Item(int row, int column) { return m_pBag->m_pSlot_List[row].m_pItem[column]; }
    engine::Point Card_Point(int row, int column) { return Item(row, column).m_Card.m_pChar_Sprite->getPosition(); }
    void Tap_Card(int row, int column) {
        m_Kit.tapAtGL(Card_Point(row, column));
        m_Kit.frame();
    }
    void Tap_Tab(int tab) {
        const engine::Rect box = m_pBag->m_pTap_Sprite[tab]->boundingBox();
        m_Kit.tapAtGL(engine::Point(box.getMidX(), box.getMidY()));
        m_Kit.frame();
    }
    // A slot's card picture, on the content layer (which lies at the origin).
    void Tap_Slot(const Char_Item_Info& slot) {
        m_Kit.tapAtGL(slot.m_Card.m_pChar_Sprite->getPosition());
        m_Kit.frame();
    }
    // One finger at GL points (y up).
    void Down(const engine::Point& p) { const engine::Point v = To_View(p); m_Kit.touchDown(v.x, v.y); }
    void Move(const engine::Point& p) { const engine::Point v = To_View(p); m_Kit.touchMove(v.x, v.y); }
    void Up(const engine::Point& p) { const engine::Point v = To_View(p); m_Kit.touchUp(v.x, v.y); }
    static engine::Point To_View(const engine::Point& p) { return engine::Director::instance().convertToUI(p); }
    // A drag at x 240 from one height to another (fractions of the 800-point screen), in eight steps.
    void Drag(float from, float to) {
        Down(engine::Point(240, from * 800.f));
        for (int i = 1; i <= 8; ++i) Move(engine::Point(240, (from + (to - from) * static_cast<float>(i) / 8.f) * 800.f));
        Up(engine::Point(240, to * 800.f));
        m_Kit.frame();
    }
    void Press(engine::MenuItem* button) { Press_Button(m_Kit, button); }
    void Press(engine::Node* popup, Bag_Button button) { Press(Button(popup, button)); }
    // A real tap on a menu item, and its release animation run out.
    void Tap_Item(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.1f);
    }
    // Tap on a bag card, then Select in its popup.
    void Select(int row, int column) {
        Tap_Card(row, column);
        Press(m_pBag->m_pInfo_Btn_Select);
    }
    // The action buttons of the equip and combine tabs.
    engine::MenuItem* Save_Button() { return Button(m_pBag->m_pMenu_Save, 0); }
    engine::MenuItem* Combine_Button(bool luck) { return Button(m_pBag->m_pMenu_Combi, luck ? 1 : 0); }
    bool Input() const { return m_pBag->m_bTouch_Enable == 1 && m_pBag->m_pMenu_Main->isEnabled(); }
    static int Plays(const char* sound) { return game_test_fixture::Plays(sound); }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    Scene_CHAR_Buy* m_pBag = nullptr;

private:
    int m_Back_Scene = 2;
    int m_Shop_Back = 2;
    int m_Shop_Tab = 0;
};

}  // namespace card_bag_test
