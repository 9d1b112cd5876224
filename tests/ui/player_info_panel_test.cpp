// The player's own info layer: the equipped cards it shows, found as play
// and the result find them, and its closing, from whose first frame nothing
// of it takes a touch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Card_Table_Fixture.h"
#include "Info.h"
#include "My_Info_Panel.h"
#include "Net_Info_Rank.h"
#include "Player_Info_Parts.h"
#include "Util_Head.h"
#include "Util_Head_Delegate.h"
#include "Util_Nickname.h"
#include "Util_Nickname_Delegate.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/Touch.h"

namespace {

constexpr int ME = 42;

// The screen under the layer: it hands its touches to the layer first and
// counts what the layer asks of it.
class Host : public engine::Layer, public My_Info_Host, public Util_Head_Delegate, public Util_Nickname_Delegate {
public:
    static Host* create() { return engine::createObject<Host>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void ccTouchesBegan(const engine::TouchSet& touches) override {
        for (engine::Touch* t : touches) panel.Touch_Began(t->getLocation());
    }
    void Info_Self_Run(bool on) override { input.push_back(on); }
    void Info_Self_Clean() override { ++cleans; }
    Util_Head_Delegate* Info_Head_Delegate() override { return this; }
    Util_Nickname_Delegate* Info_Nickname_Delegate() override { return this; }
    void delegateHead(bool changed, const char* head) override { panel.delegateHead(changed, head); }
    void delegateNickname(bool ok) override { panel.delegateNickname(ok); }

    My_Info_Panel panel;
    std::vector<bool> input;
    int cleans = 0;
};

const My_Info_Look kLook = {"Panel_Test", 0, 100, 100, false, 1.f, false, true, 0.6675f, false, false};

class Player_Info_Panel : public ::testing::Test {
protected:
    void SetUp() override {
        m_Kept_Own = g_Info.m_pOWN_CHAR_INFO;
        m_Kept_Count = g_Info.m_CHAR_Count;
        m_Kept_Slot_Max = g_Info.m_CHAR_Slot_Max;
        m_Kept_Play_Index = g_Info.m_Play_Index;
        std::memcpy(m_Kept_Equip, g_Info.m_Equip_CHAR, sizeof m_Kept_Equip);
        g_Info.m_Play_Index = ME;
        g_Info.m_Friend_List.Reset();
        auto* me = new Net_Info_Rank();
        me->m_Play_Index = ME;
        me->m_Lv = 12;
        std::strcpy(me->m_Nickname, "momo");
        std::strcpy(me->m_Pic, "3");
        g_Info.m_Friend_List.Add(me);
        g_Info.m_My_Friend_Index = 0;
        Own({{501, 1, 3}}, 1);
        Equip(501, -1, -1);
        engine::SoundEngine::instance().reset();
        m_pHost = Host::create();
        m_Kit.runInScene(m_pHost);
    }
    void TearDown() override {
        g_Info.m_Friend_List.Reset();
        g_Info.m_pOWN_CHAR_INFO = m_Kept_Own;
        g_Info.m_CHAR_Count = m_Kept_Count;
        g_Info.m_CHAR_Slot_Max = m_Kept_Slot_Max;
        g_Info.m_Play_Index = m_Kept_Play_Index;
        std::memcpy(g_Info.m_Equip_CHAR, m_Kept_Equip, sizeof m_Kept_Equip);
        engine::SoundEngine::instance().reset();
    }

    // The owned cards, in the order the server sent them, and the bag maximum.
    void Own(const std::vector<OWN_CHAR_INFO>& cards, int slotMax) {
        m_Own = cards;
        g_Info.m_pOWN_CHAR_INFO = m_Own.data();
        g_Info.m_CHAR_Count = static_cast<int>(m_Own.size());
        g_Info.m_CHAR_Slot_Max = slotMax;
    }
    static void Equip(int a, int b, int c) {
        g_Info.m_Equip_CHAR[0] = a;
        g_Info.m_Equip_CHAR[1] = b;
        g_Info.m_Equip_CHAR[2] = c;
    }
    My_Info_Panel& Build() {
        m_pHost->panel.Build(m_pHost, m_pHost, m_pHost, kLook);
        return m_pHost->panel;
    }
    // A tap where the node is on the screen now (the panel may be shrinking).
    void Tap(engine::Node* node) {
        m_Kit.tapAtGL(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    int Clicks() const {
        int n = 0;
        for (const auto& c : engine::SoundEngine::instance().calls()) n += c.file == "SOUND_UI_Click.wav";
        return n;
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Card_Table_Fixture m_Cards{{{0, {10, 0, 0, 0, 0, 0}}, {1, {0, 5, 0, 0, 0, 0}}, {2, {0, 0, 7, 0, 0, 0}}}};
    Host* m_pHost = nullptr;
    std::vector<OWN_CHAR_INFO> m_Own;

private:
    OWN_CHAR_INFO* m_Kept_Own = nullptr;
    int m_Kept_Count = 0, m_Kept_Slot_Max = 0, m_Kept_Play_Index = 0;
    int m_Kept_Equip[3] = {};
};

// The bag maximum bounds what the bag shows, not what the player owns: an
// equipped card stored at or past it is shown as play and the result count it.
TEST_F(Player_Info_Panel, EquippedCardsAreFoundAmongEveryOwnedCard) {
    Own({{601, 2, 1}, {602, 1, 2}, {603, 0, 4}, {604, 2, 9}}, 2);
    Equip(602, 603, 604);  // at the last place inside the maximum, at the maximum, past it
    std::vector<std::string> log;
    engine::setLogWatcher([&log](const std::string& line) { log.push_back(line); });
    My_Info_Panel& p = Build();
    engine::setLogWatcher(nullptr);

    const Bonus_Sources sources = g_Info.Get_Bonus_Sources();
    const int definition[3] = {1, 0, 2};  // definition 0 is a card like any other
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(sources.First_In_Slot(slot), nullptr);
        ASSERT_TRUE(p.m_Info_Card[slot].Has_Card());
        EXPECT_EQ(p.m_Info_Card[slot].m_pChar_Sprite->getPictureName(), Card_Table_Fixture::Picture(definition[slot]));
    }
    for (const std::string& line : log) EXPECT_EQ(line.find("is not owned"), std::string::npos) << line;

    // A card owned by nobody stays an empty slot, with its line.
    Equip(999, -1, 603);
    log.clear();
    engine::setLogWatcher([&log](const std::string& line) { log.push_back(line); });
    Player_Info_Parts::Equip_Cards(p.m_Info_Card, p.m_My_Info_Layer, "Panel_Test");
    engine::setLogWatcher(nullptr);
    EXPECT_FALSE(p.m_Info_Card[0].Has_Card());
    EXPECT_FALSE(p.m_Info_Card[1].Has_Card());
    EXPECT_TRUE(p.m_Info_Card[2].Has_Card());
    bool logged = false;
    for (const std::string& line : log) logged = logged || line.find("equipped card 999 is not owned") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Player_Info_Panel, NothingOfItTakesATouchOnceItsClosingStarts) {
    My_Info_Panel& p = Build();
    engine::Node* const screen = m_Kit.runningScene();
    p.Open();
    m_Kit.seconds(0.25f);
    engine::MenuItem* close = nullptr;
    engine::MenuItem* score = nullptr;
    for (engine::Node* menu : p.m_My_Info_Layer->getChildren()) {
        if (auto* items = dynamic_cast<engine::Menu*>(menu)) {
            close = static_cast<engine::MenuItem*>(items->getChildren()[0]);
            score = static_cast<engine::MenuItem*>(items->getChildren()[2]);
        }
    }
    ASSERT_NE(close, nullptr);
    const int clicks = Clicks();

    Tap(close);
    m_Kit.seconds(0.08f);  // the press has run: the panel shrinks
    ASSERT_GT(p.m_My_Info_Layer->getScale(), 0.f);
    ASSERT_LT(p.m_My_Info_Layer->getScale(), 1.f);
    Tap(close);
    Tap(score);
    Tap(p.m_pHead);
    m_Kit.seconds(0.3f);

    EXPECT_EQ(Clicks(), clicks + 1);
    ASSERT_EQ(m_Kit.runningScene(), screen);  // the score page was not opened
    EXPECT_EQ(m_pHost->cleans, 0);
    for (engine::Node* child : m_pHost->getChildren()) EXPECT_EQ(dynamic_cast<Util_Head*>(child), nullptr);
    EXPECT_FALSE(p.Is_Open());
    EXPECT_FALSE(p.m_My_Info_Layer->isVisible());
    EXPECT_EQ(m_pHost->input, (std::vector<bool>{false, true}));

    // Opened again, its buttons and its head take their touches.
    p.Open();
    m_Kit.seconds(0.25f);
    Tap(p.m_pHead);
    bool headPopup = false;
    for (engine::Node* child : m_pHost->getChildren()) headPopup = headPopup || dynamic_cast<Util_Head*>(child);
    EXPECT_TRUE(headPopup);
}

}  // namespace
