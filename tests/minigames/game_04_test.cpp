// The slashing game on its frame: jumpers spawned with scripted draws, taps
// and swipes on the fake clock, the hero's miss with and without a shield,
// the item that slashes every monster, bonus-time spawns and the end.
#include "Scene_Game_04.h"

#include <gtest/gtest.h>

#include "Game_04_Object.h"
#include "engine/Sprite.h"
#include "game_04_05_fixture.h"

namespace {

const int kPoints[4] = {10, 20, 30, 40};

class Game04Test : public game_test::Game_Fixture<Scene_Game_04> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        MG_PARAM& row = m_Rows[Scene_Game_04::GAME_ID];
        row.m_Game_ID = Scene_Game_04::GAME_ID;
        for (int s = 0; s < 4; ++s) row.m_Value[s] = kPoints[s];
        row.m_Value[4] = 10;
    }
    // Plays through the opening with the spawn timer off: the tests spawn each jumper themselves.
    void Start_Quiet() {
        m_bQuiet = true;
        Start({0});  // 20 monsters before the first item
    }
    void Before_Opening() override {
        if (m_bQuiet) m_pGame->unschedule(&Scene_Game_04::updateTime_Create);
    }
    bool m_bQuiet = false;
    int Spawned() const {
        int n = 0;
        while (n < Scene_Game_04::OBJECT_MAX && m_pGame->m_pObject[n]) ++n;
        return n;
    }
    // One spawn tick with scripted draws: x in hundredths of the width from
    // 0.1 W, the longest jump of its kind, the jump height's draw (0: the lowest).
    Game_04_Object* Spawn(bool hero, int x100, long height = 0) {
        const int stage = UI()->m_Fever_Stage;
        std::vector<long> draws;
        if (stage != Scene_Game_UI::BONUS_STAGE) draws.push_back(0);  // tick reset (dropped in stage 2)
        draws.push_back(hero ? 9 : 0);                                // kind
        draws.push_back(29);                                          // monster time 3.4 s
        if (hero) draws.push_back(19);                                // hero time 2.9 s
        if (!hero && stage != Scene_Game_UI::BONUS_STAGE && m_pGame->m_Item_Count <= 1) draws.push_back(0);
        if (!hero && stage == Scene_Game_UI::BONUS_STAGE) draws.push_back(0);  // picture
        draws.push_back(x100);
        draws.push_back(height);
        QV_Random_Script(draws);
        const int before = Spawned();
        m_pGame->m_Create_Tick = 0;
        m_pGame->updateTime_Create(0.2f);
        EXPECT_EQ(Spawned(), before + 1);
        return m_pGame->m_pObject[before];
    }
};

TEST_F(Game04Test, AJumpPeaksAtThreeTenthsOfTheScreenPlusItsDrawnHundredths) {
    Start_Quiet();
    const float H = 800.f;
    struct Case {
        long draw;
        int hundredths;  // of H above the start
    } cases[] = {{0, 30}, {7, 37}, {19, 49}, {20, 30}, {45, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Game_04_Object* o = Spawn(false, 0, c.draw);
        const float start = o->m_pSprite->getPositionY();
        EXPECT_FLOAT_EQ(start, 0.2f * H);
        float peak = start;
        for (int i = 0; i < 400 && o->m_bLive; ++i) {
            m_Kit.frame();
            if (o->m_pSprite->getPositionY() > peak) peak = o->m_pSprite->getPositionY();
        }
        EXPECT_FALSE(o->m_bLive);
        EXPECT_NEAR(peak - start, 0.01f * static_cast<float>(c.hundredths) * H, 0.5f);
    }
}

TEST_F(Game04Test, HeroTouchIsAMissThatAShieldAbsorbs) {
    Start_Quiet();
    Tap(Spawn(false, 60)->m_pSprite);  // a combo of 1
    UI()->m_Shield_Count = 1;
    struct Case {
        int shields_after;
        int combo_after;  // the hero's 1 point goes through Set_Score after the miss
        bool down;        // spins down and shows his big picture
    };
    for (const Case c : {Case{0, 2, false}, Case{0, 1, true}}) {
        SCOPED_TRACE(c.down);
        Game_04_Object* hero = Spawn(true, 0);
        m_Kit.frames(10);
        const int score = UI()->Get_Score();
        Tap(hero->m_pSprite);
        EXPECT_EQ(UI()->m_Shield_Count, c.shields_after);
        EXPECT_EQ(UI()->m_Combo, c.combo_after);
        EXPECT_EQ(UI()->Get_Score(), score + 1);  // stage 0, combo bonus of 1 point truncated to 0
        EXPECT_EQ(hero->m_bDown, c.down);
        EXPECT_EQ(hero->m_bLive, c.down);
        EXPECT_EQ(hero->m_pSprite->isVisible(), c.down);
    }
    EXPECT_EQ(game_test::Plays("SOUND_Item_shild.wav"), 1);
    EXPECT_EQ(game_test::Plays("SOUND_miss.wav"), 1);
}

TEST_F(Game04Test, DownedHeroBlocksEveryTouchUntilHisBigPictureIsGone) {
    Start_Quiet();
    Game_04_Object* hero = Spawn(true, 0);
    Game_04_Object* monster = Spawn(false, 60);
    m_Kit.frames(10);
    Tap(hero->m_pSprite);

    // Taps and swipes over the monster during the 0.3 s spin and the 1 s picture do nothing.
    for (float wait : {0.f, 0.5f, 0.7f}) {
        SCOPED_TRACE(wait);
        m_Kit.seconds(wait);
        Tap(monster->m_pSprite);
        m_Kit.touchDown(10, 10);
        Move_To(World(monster->m_pSprite));
        m_Kit.touchUp(10, 10);
        EXPECT_TRUE(monster->m_bTouchable);
    }
    EXPECT_EQ(game_test::Plays("SOUND_stuvk_QV.wav"), 1);
    m_Kit.seconds(0.15f);  // 1.35 s after the touch
    EXPECT_FALSE(hero->m_bDown);
    EXPECT_FALSE(hero->m_pSprite->isVisible());
    Tap(monster->m_pSprite);
    EXPECT_FALSE(monster->m_bTouchable);
}

TEST_F(Game04Test, SwipeHitsOneJumperPerMoveInSlotOrderAndNeverTwice) {
    Start_Quiet();
    Game_04_Object* first = Spawn(false, 30);
    Game_04_Object* second = Spawn(false, 30);  // same place, same jump: under the same finger
    Game_04_Object* apart = Spawn(false, 0);
    m_Kit.frames(20);
    m_Kit.touchDown(10, 10);  // starts on nothing
    const engine::Point under = World(first->m_pSprite);

    Move_To(under);
    EXPECT_FALSE(first->m_bTouchable);
    EXPECT_TRUE(second->m_bTouchable);
    Move_To(under);
    EXPECT_FALSE(second->m_bTouchable);
    Move_To(under);  // both fly off now; neither is hit again
    EXPECT_EQ(UI()->m_Combo, 2);
    EXPECT_TRUE(apart->m_bTouchable);
    EXPECT_EQ(game_test::Plays("SOUND_hit_ninja.wav"), 2);
    m_Kit.touchUp(10, 10);

    // A hit monster shows its hit cell and flies off, then is hidden for good.
    EXPECT_FLOAT_EQ(first->m_pSprite->getTextureRect().origin.x, 154.f);
    m_Kit.seconds(2.1f);
    EXPECT_FALSE(first->m_bLive);
    EXPECT_FALSE(first->m_pSprite->isVisible());
}

TEST_F(Game04Test, ItemMonsterSlashesEveryLiveMonsterButNeverTheHero) {
    Start_Quiet();
    Game_04_Object* gone = Spawn(false, 10);
    Tap(gone->m_pSprite);  // already flying off
    Game_04_Object* hero = Spawn(true, 40);
    Game_04_Object* a = Spawn(false, 50);
    Game_04_Object* b = Spawn(false, 60);
    m_pGame->m_Item_Count = 1;
    Game_04_Object* item = Spawn(false, 0);
    ASSERT_NE(item->m_pItem, nullptr);
    EXPECT_GE(m_pGame->m_Item_Count, 20);
    EXPECT_LT(m_pGame->m_Item_Count, 30);
    m_Kit.frames(10);
    const int combo = UI()->m_Combo;

    Tap(item->m_pSprite);
    EXPECT_EQ(item->m_pItem, nullptr);
    for (Game_04_Object* o : {item, a, b}) EXPECT_FALSE(o->m_bTouchable);
    EXPECT_TRUE(hero->m_bTouchable);
    EXPECT_EQ(UI()->m_Shield_Count, 0);
    EXPECT_EQ(UI()->m_Combo, combo + 3);
    Settle();
    EXPECT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    EXPECT_EQ(Trend_Requests(), 1);
}

TEST_F(Game04Test, ItemSpacingWithoutSpreadIsTwentyMonsters) {
    m_Rows[Scene_Game_04::GAME_ID].m_Value[4] = 0;  // the pack's 0: no spread, never a division
    Start_Quiet();
    m_pGame->m_Item_Count = 1;
    EXPECT_NE(Spawn(false, 0)->m_pItem, nullptr);
    EXPECT_EQ(m_pGame->m_Item_Count, 20);
}

TEST_F(Game04Test, NothingSpawnsUnlessPlayingAndTheGameEndsOnItsFrame) {
    g_Info.m_bSwitch[2] = 1;
    g_Info.Set_Star(g_Info.m_Time_Add_Price + 1);
    m_pGame = Scene_Game_04::create();
    m_Kit.runInScene(m_pGame);
    m_Kit.seconds(3.f);  // READY is still up
    EXPECT_EQ(Spawned(), 0);
    m_Kit.seconds(1.f);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    EXPECT_GT(Spawned(), 0);

    UI()->Set_Time(0.01f);  // the time-extension offer opens
    m_Kit.frames(2);
    ASSERT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
    int spawned = Spawned();
    m_Kit.seconds(1.f);
    EXPECT_EQ(Spawned(), spawned);
    UI()->Callback_TA_Close(nullptr);
    m_Kit.seconds(0.3f);

    EXPECT_EQ(UI()->m_Game_State, Scene_Game_UI::STATE_FINISHED);
    spawned = Spawned();
    m_Kit.seconds(1.f);
    EXPECT_EQ(Spawned(), spawned);
    m_Kit.seconds(2.f);
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), Scene_Game_04::GAME_ID);
    m_pGame = nullptr;
}

TEST_F(Game04Test, BonusTimeLastsTwentySpawnsOfFasterMonstersWithoutItems) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);  // the random box's start in bonus time
    Start_Quiet();
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    const int items = m_pGame->m_Item_Count;
    const float time = static_cast<float>(29 % 30) * 0.1f + 0.5f;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
        Game_04_Object* o = Spawn(i == 0, 0);  // the kind draw cannot give the hero
        EXPECT_EQ(o->m_Type, Game_04_Object::TYPE_MONSTER);
        EXPECT_EQ(o->m_Point, kPoints[3]);
        EXPECT_EQ(o->m_pItem, nullptr);
        if (i > 0) continue;
        // 0.7 of the normal 3.4 s jump: landed and hidden by then, not before.
        m_Kit.seconds(time * 0.7f - 0.05f);
        EXPECT_TRUE(o->m_bLive);
        m_Kit.seconds(0.1f);
        EXPECT_FALSE(o->m_bLive);
    }
    EXPECT_EQ(UI()->m_Fever_Stage, 0);
    EXPECT_EQ(m_pGame->m_Item_Count, items);
}

TEST_F(Game04Test, NoSpawnOnceAllSevenHundredSlotsAreUsed) {
    Start_Quiet();
    for (int i = 0; i < Scene_Game_04::OBJECT_MAX; ++i) {
        m_pGame->m_Create_Tick = 0;
        m_pGame->updateTime_Create(0.2f);
    }
    ASSERT_EQ(Spawned(), Scene_Game_04::OBJECT_MAX);
    const size_t children = m_pGame->Get_Play_Layer()->getChildrenCount();
    const int jumps = game_test::Plays("SOUND_jump.wav");
    m_pGame->schedule(&Scene_Game_04::updateTime_Create, 0.2f);
    m_Kit.seconds(2.f);
    EXPECT_EQ(m_pGame->Get_Play_Layer()->getChildrenCount(), children);
    EXPECT_EQ(game_test::Plays("SOUND_jump.wav"), jumps);
}

}  // namespace
