// Mini-game 3 on its frame: what a spawn makes in each stage, the slot limit,
// bees with and without a shield, the item pot that turns everything into
// honey, objects ending their flight while play is held, the drag limits and
// the end of the game, with scripted draws on the fake clock.
#include "Scene_Game_03.h"

#include <cmath>
#include <vector>

#include "Game_03_Object.h"
#include "engine/ParticleExplosion.h"
#include "engine/Sprite.h"
#include "game_02_03_fixture.h"

namespace {

using games_test::Game_Fixture;

// The tests write the scene's slots, ticks and stage directly, then run single frames, so a change
// in score, stun flag or slot count can be traced to the objects a test placed itself.
class Game03Test : public Game_Fixture {
protected:
    // The base set-up must run first, because it allocates the parameter table written here. The
    // first four values differ by stage, so a pot's result of 33 proves that stage 2's value was
    // read; the fifth is the item spacing, used as draw % 7 + 20.
    void SetUp() override {
        Game_Fixture::SetUp();
        int* v = g_Info.m_pMG_PARAM[3].m_Value;
        v[0] = 31, v[1] = 32, v[2] = 33, v[3] = 34, v[4] = 7;
    }
    // Starts the game, then clears the meadow and holds the spawner so each
    // test places its own objects.
    Scene_Game_03* Start_Quiet() {
        // Start plays through READY and GO, so the spawner may already have filled slots by the
        // time it returns; that is why they are emptied below.
        m_pGame = Start<Scene_Game_03>();
        if (!m_pGame) return nullptr;
        Hold_Spawner();
        // The slots are walked by reference so that the entry itself becomes null. A released
        // object left in its slot would still be visited by the next frame.
        for (Game_03_Object*& o : m_pGame->m_pObject) {
            if (o) o->release();
            o = nullptr;
        }
        return m_pGame;
    }
    // A tick this far below zero keeps a spawn from coming due for the length of a test. Setting
    // it to 0 and calling updateTime_Create(0.2f) makes one spawn at once.
    void Hold_Spawner() { m_pGame->m_Create_Tick = -1000000; }
    // An object hovering at `at` (a flight from there to there).
    Game_03_Object* Place(int type, engine::Point at, bool item = false, float flight = 100.f) {
        // Takes the first free slot, so the order of Place calls is the order in which a catching
        // pass meets the objects. The slot keeps the object; the caller only borrows the pointer,
        // and gets null when the table is full.
        for (Game_03_Object*& slot : m_pGame->m_pObject) {
            if (slot) continue;
            slot = new Game_03_Object;
            slot->Init_Game_03_Object(m_pGame->m_pPlay_Layer, type, 15, item, 0);
            // Equal start and end points keep the object still while its flight time runs. The
            // default of 100 seconds outlasts the tests, and a short flight ends on the spot.
            slot->Set_Move_To(flight, at, at);
            return slot;
        }
        return nullptr;
    }
    int Objects() const {
        int n = 0;
        for (Game_03_Object* o : m_pGame->m_pObject) n += o != nullptr;
        return n;
    }
    // Counts explosions that are direct children of the play layer; the cast yields null for
    // objects, the hero and other nodes there.
    int Bursts() const {
        int n = 0;
        for (engine::Node* c : m_pGame->m_pPlay_Layer->getChildren())
            n += dynamic_cast<engine::ParticleExplosion*>(c) != nullptr;
        return n;
    }
    engine::Point Hero_Centre() const {
        const engine::Rect b = m_pGame->m_pHero->boundingBox();
        return engine::Point(b.getMidX(), b.getMidY());
    }
    // A bee's bottom centre that puts its small box on the hero's.
    engine::Point Bee_On_Hero() const {
        // The bee is placed by its bottom centre, while the part of it that is compared begins
        // halfway up its box. It therefore goes 0.3 * 80 * 0.8 = 19.2 below the hero's centre.
        const engine::Point c = Hero_Centre();
        return engine::Point(c.x, c.y - 0.3f * 80.f * 0.8f);
    }
    // Takes view coordinates, where y grows downwards, while sprite positions grow upwards. A
    // smaller toY therefore moves the hero up.
    void Drag(float fromX, float fromY, float toX, float toY) {
        m_Kit.drag(engine::Point(fromX, fromY), engine::Point(toX, toY));
    }

    Scene_Game_03* m_pGame = nullptr;
};

// Out of the hero's reach at his starting place, so an object here is neither caught nor stings
// unless a test moves it.
const engine::Point kFar(60.f, 700.f);

// The rows share one game and must keep their order, because the item count and the side carry
// over. The count goes from 10 to 9 with the first honey, stays at 9 for the bee, drops to 8 in
// stage 1, and is set to 1 again only before the two item rows.
TEST_F(Game03Test, ASpawnMakesTheStagesHoneyOrABeeFromTheNextSide) {
    ASSERT_NE(Start_Quiet(), nullptr);
    struct Case {
        int stage;
        std::vector<long> draws;  // kind, [spacing], flight, two path values, [tick]
        int type;
        int points;
        bool item;
        int itemCountAfter;
        int rate = 7;  // item spacing of the row
    } cases[] = {
        {0, {5, 0, 10, 20, 1}, Game_03_Object::TYPE_HONEY, 15, false, 9},
        {0, {6, 0, 50, 50, 0}, Game_03_Object::TYPE_BEE, 10, false, 9},
        {1, {15, 0, 30, 70, 0}, Game_03_Object::TYPE_HONEY, 18, false, 8},
        {2, {9, 0, 99, 0, 1}, Game_03_Object::TYPE_BEE, 10, false, 8},
        {0, {0, 3, 0, 5, 5, 0}, Game_03_Object::TYPE_HONEY, 15, true, 23},  // spacing 3 % 7 + 20
        {0, {1, 0, 5, 5, 0}, Game_03_Object::TYPE_HONEY, 15, true, 20, 0},  // no spacing in the pack: 20, no draw
        {2, {4, 0, 40, 40, 1}, Game_03_Object::TYPE_HONEY, 21, false, 19},
        {3, {9, 0, 1, 2}, Game_03_Object::TYPE_HONEY, 25, false, 19},  // bonus time: honey only, no item count
    };
    m_pGame->m_Create_Side = 0;
    m_pGame->m_Item_Count = 10;
    // Both bonus counters start at 5 and end at 4, since the one bonus-time row takes one from
    // each and the other rows leave them alone.
    m_pUI->m_fBonus_Target = m_pUI->m_fBonus_Select = 5.f;
    const engine::Point edge[4] = {{-110.f, -1.f}, {590.f, -1.f}, {-1.f, 910.f}, {-1.f, -110.f}};
    int side = 0;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // With one left on the count, the next honey is the item pot and the count starts over
        // from the spacing.
        if (c.item) m_pGame->m_Item_Count = 1;
        m_pGame->m_Item_Rate = c.rate;
        m_pUI->m_Fever_Stage = c.stage;
        std::vector<long> draws = c.draws;
        // A marker behind the expected draws. If the spawn draws too few or too many, the read
        // after it no longer returns 12345.
        draws.push_back(12345);
        QV_Random_Script(draws);
        m_pGame->m_Create_Tick = 0;
        const int before = Objects();
        m_pGame->updateTime_Create(0.2f);
        // The side advances before the object is made, so from 0 the first spawn comes from side
        // 1, and side 3 is followed by 0.
        side = (side + 1) % 4;
        ASSERT_EQ(Objects(), before + 1);
        Game_03_Object* made = nullptr;
        // Keeps the last filled slot, which is the new object because the slots started empty,
        // fill from the front and are not emptied between rows.
        for (Game_03_Object* o : m_pGame->m_pObject) made = o ? o : made;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_Type, c.type);
        EXPECT_EQ(made->m_Point, c.points);
        EXPECT_EQ(made->m_pItem != nullptr, c.item);
        EXPECT_EQ(m_pGame->m_Item_Count, c.itemCountAfter);
        EXPECT_EQ(m_pGame->m_Create_Side, side);
        const engine::Point start = made->m_pSprite->getPosition();
        if (edge[side].x >= 0.f) {
            EXPECT_FLOAT_EQ(start.x, edge[side].x);
        }
        if (edge[side].y >= 0.f) {
            EXPECT_FLOAT_EQ(start.y, edge[side].y);
        }
        // The tick left by a spawn delays the next one. Bonus time takes no tick draw and leaves
        // -1; stage 2 takes one but stays at 0 even when it is 1; stages 0 and 1 leave minus the
        // draw % 2, so 1 gives -1.
        const int tick = c.stage == 3 ? -1 : c.stage == 2 ? 0 : -static_cast<int>(c.draws.back() % 2);
        EXPECT_EQ(m_pGame->m_Create_Tick, tick);
        EXPECT_EQ(QV_lrand48(), 12345) << "the spawn took exactly its draws";
        if (c.type == Game_03_Object::TYPE_BEE) {
            // Aimed through the hero: a few frames on it is still on the line to him.
            const engine::Point aim = Hero_Centre() - start;
            // Running frames would otherwise let the spawner, whose tick has just restarted, add
            // objects and use up draws during the bee's flight.
            Hold_Spawner();
            m_Kit.frames(30);
            const engine::Point flown = made->m_pSprite->getPosition() - start;
            // A bee that never moved would give a zero cross product and pass the line check
            // below, so movement is required first.
            EXPECT_GT(flown.length(), 0.f);
            // The cross product equals both lengths times the sine of the angle between them. A
            // bound of 0.01 thus allows about 0.6 degrees off the line, whatever the distances
            // are.
            EXPECT_NEAR(aim.x * flown.y - aim.y * flown.x, 0.f, 0.01f * aim.length() * flown.length());
        }
    }
    EXPECT_EQ(m_pUI->m_fBonus_Target, 4.f);
    EXPECT_EQ(m_pUI->m_fBonus_Select, 4.f);
}

TEST_F(Game03Test, WithEverySlotTakenATickSpawnsAndDrawsNothing) {
    ASSERT_NE(Start_Quiet(), nullptr);
    for (int i = 0; i < Scene_Game_03::SLOTS; ++i) ASSERT_NE(Place(Game_03_Object::TYPE_HONEY, kFar), nullptr);
    // Comparing the pointers, not just the number of objects, also shows that no occupied slot was
    // given a new object.
    std::vector<Game_03_Object*> before(m_pGame->m_pObject, m_pGame->m_pObject + Scene_Game_03::SLOTS);
    m_pGame->m_Create_Tick = 0;
    QV_Random_Script({7});
    m_pGame->updateTime_Create(0.2f);
    EXPECT_EQ(QV_lrand48(), 7);
    EXPECT_EQ(std::vector<Game_03_Object*>(m_pGame->m_pObject, m_pGame->m_pObject + Scene_Game_03::SLOTS), before);
}

TEST_F(Game03Test, ABeeCostsTheShieldIfOneIsLeftElseItStunsAndSweepsTheMeadow) {
    struct Case {
        bool shield;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shield ? "with a shield" : "without a shield");
        // Set before the game starts, because the shield count is expected to be there as soon as
        // the opening is over.
        g_Info.Set_Game_Item(1, c.shield);
        engine::SoundEngine::instance().reset();
        ASSERT_NE(Start_Quiet(), nullptr);
        ASSERT_EQ(m_pUI->m_Shield_Count, c.shield ? 1 : 0);
        Place(Game_03_Object::TYPE_BEE, Bee_On_Hero());
        Place(Game_03_Object::TYPE_HONEY, kFar);
        Place(Game_03_Object::TYPE_BEE, engine::Point(420.f, 700.f));
        m_Kit.frame();
        EXPECT_EQ(m_pUI->m_Shield_Count, 0);
        EXPECT_EQ(m_pGame->m_bMiss, c.shield ? 0 : 1);
        EXPECT_EQ(Objects(), c.shield ? 2 : 0);  // the sweep takes the far honey too
        // Without a shield three objects leave but only two burst: the honey and the second bee
        // that the sweep takes, not the bee that struck the hero.
        EXPECT_EQ(Bursts(), c.shield ? 0 : 2);
        EXPECT_EQ(m_pUI->Get_Score(), 0);       // nothing scores on the way out
        EXPECT_EQ(Played("SOUND_hit_FK.wav"), c.shield ? 0 : 1);
        EXPECT_EQ(m_pGame->m_Hero_Ani, c.shield ? Scene_Game_03::ANI_DOWN : Scene_Game_03::ANI_STUN);

        const float x = m_pGame->m_pHero->getPositionX();
        Drag(240.f, 500.f, 140.f, 500.f);
        EXPECT_EQ(m_pGame->m_pHero->getPositionX(), c.shield ? x - 100.f : x);  // stunned: the drag is ignored
        m_Kit.seconds(0.55f);
        EXPECT_EQ(m_pGame->m_bMiss, 0);
        if (!c.shield) {
            EXPECT_EQ(m_pGame->m_Hero_Ani, Scene_Game_03::ANI_DOWN);
        }
        // Lets outstanding trend requests finish while this game's interface still exists, before
        // the next pass starts another game.
        Settle();
    }
}

TEST_F(Game03Test, AnItemPotTurnsEverythingIntoHoneyOfTheStageWorthItsRowValue) {
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        ASSERT_NE(Start_Quiet(), nullptr);
        m_pUI->m_Fever_Stage = stage;
        Place(Game_03_Object::TYPE_HONEY, Hero_Centre(), true);
        Game_03_Object* bee = Place(Game_03_Object::TYPE_BEE, kFar);
        Game_03_Object* honey = Place(Game_03_Object::TYPE_HONEY, engine::Point(420.f, 700.f));
        m_Kit.frame();
        EXPECT_GT(m_pUI->Get_Score(), 0);
        // The pot itself is used up; the bee and the honey stay in their slots as changed objects,
        // so the pointers taken above remain valid.
        EXPECT_EQ(Objects(), 2);
        EXPECT_EQ(bee->m_Type, Game_03_Object::TYPE_HONEY);
        EXPECT_EQ(bee->m_Point, 31 + stage);
        EXPECT_EQ(honey->m_Point, 31 + stage);
        EXPECT_EQ(Bursts(), 2);
        // The server's list of requests runs on through all four games, so the expected number is
        // a running total: one more per pot.
        EXPECT_EQ(Trend_Requests(), stage + 1);
        // The changed bee is honey now: on the hero it scores instead of stunning.
        bee->m_pSprite->stopAllActions();
        // The flight has to be stopped beforehand, or its move action would set the position again
        // in the next frame and take the sprite off the hero.
        bee->m_pSprite->setPosition(Hero_Centre());
        const int score = m_pUI->Get_Score();
        m_Kit.frame();
        EXPECT_GT(m_pUI->Get_Score(), score);
        EXPECT_EQ(m_pGame->m_bMiss, 0);
    }
}

// The part of a bounding box that catching compares: fractions of it.
engine::Rect Part_Of(const engine::Rect& r, float x, float y, float w, float h) {
    // The fractions are of the given box, measured from its lower left. A box from 50 to 150 with
    // x 0.2 and w 0.6 gives 70 to 130.
    return engine::Rect(r.getMinX() + x * r.size.width, r.getMinY() + y * r.size.height, w * r.size.width,
                        h * r.size.height);
}

TEST_F(Game03Test, CatchingComparesTheBoxesMiddlesAndTheTighterOnesOnceABeeIsChecked) {
    ASSERT_NE(Start_Quiet(), nullptr);
    const engine::Rect heroBox = m_pGame->m_pHero->boundingBox();
    const engine::Rect wide = Part_Of(heroBox, 0.2f, 0.2f, 0.6f, 0.6f);   // against honey
    const engine::Rect tight = Part_Of(heroBox, 0.3f, 0.3f, 0.4f, 0.4f);  // against bees
    const float d = 0.25f;  // just overlapping or just apart
    // Moves the object so that its compared box lies on the side of ref with
    // this gap (negative: overlapping), centred on ref the other way.
    auto put = [](Game_03_Object* o, const engine::Rect& ref, int side, float gap) {
        o->m_pSprite->stopAllActions();
        const bool bee = o->m_Type == Game_03_Object::TYPE_BEE;
        const engine::Rect box = bee ? Part_Of(o->m_pSprite->boundingBox(), 0.4f, 0.5f, 0.15f, 0.15f)
                                     : Part_Of(o->m_pSprite->boundingBox(), 0.2f, 0.2f, 0.6f, 0.6f);
        // Starts by centring the compared box on ref both ways, then one axis is replaced for the
        // chosen side. With ref's right edge at 300, a gap of -0.25 and the box's left edge at
        // 250, dx is 49.75 and the edges overlap by 0.25.
        float dx = ref.getMidX() - box.getMidX(), dy = ref.getMidY() - box.getMidY();
        if (side == 0) dx = ref.getMaxX() + gap - box.getMinX();   // right of it
        if (side == 1) dx = ref.getMinX() - gap - box.getMaxX();   // left of it
        if (side == 2) dy = ref.getMaxY() + gap - box.getMinY();   // above it
        if (side == 3) dy = ref.getMinY() - gap - box.getMaxY();   // below it
        // The box moves along with the sprite, so shifting the position by the difference puts the
        // compared part exactly where it was worked out.
        o->m_pSprite->setPosition(o->m_pSprite->getPosition() + engine::Point(dx, dy));
    };
    auto clear = [&] {
        for (Game_03_Object*& o : m_pGame->m_pObject) {
            if (o) o->release();
            o = nullptr;
        }
        m_Kit.seconds(0.6f);  // a stun ends
    };
    for (int type : {Game_03_Object::TYPE_HONEY, Game_03_Object::TYPE_BEE}) {
        for (int side = 0; side < 4; ++side) {
            for (bool overlap : {true, false}) {
                SCOPED_TRACE(testing::Message() << (type == Game_03_Object::TYPE_BEE ? "bee" : "honey") << " on side "
                                                << side << (overlap ? " overlapping" : " apart"));
                Game_03_Object* o = Place(type, kFar);
                put(o, type == Game_03_Object::TYPE_BEE ? tight : wide, side, overlap ? -d : d);
                m_Kit.frame();
                // An overlap empties the table for both types: honey is caught, and a bee is
                // removed by its own hit. The stun flag below tells the two apart.
                EXPECT_EQ(Objects(), overlap ? 0 : 1);
                EXPECT_EQ(m_pGame->m_bMiss, overlap && type == Game_03_Object::TYPE_BEE ? 1 : 0);
                clear();
            }
        }
    }
    // A pot inside the wide box but outside the tight one: caught before the
    // first bee of the pass, missed after it.
    for (bool beeFirst : {false, true}) {
        SCOPED_TRACE(beeFirst ? "a bee checked first" : "the pot checked first");
        // The order of creation decides which slot is checked first. The bee stays far away and
        // touches nothing; merely checking it narrows the hero's box for the rest of that pass.
        Game_03_Object* bee = beeFirst ? Place(Game_03_Object::TYPE_BEE, kFar) : nullptr;
        Game_03_Object* pot = Place(Game_03_Object::TYPE_HONEY, kFar);
        if (!beeFirst) bee = Place(Game_03_Object::TYPE_BEE, kFar);
        put(pot, tight, 0, d);
        ASSERT_LT(tight.getMaxX() + d, wide.getMaxX());
        const int score = m_pUI->Get_Score();
        m_Kit.frame();
        EXPECT_EQ(m_pUI->Get_Score() > score, !beeFirst);
        // A caught pot leaves only the bee, while a missed one leaves both objects in place.
        EXPECT_EQ(Objects(), beeFirst ? 2 : 1);
        (void)bee;
        clear();
    }
}

TEST_F(Game03Test, BonusTimeLastsTwentySpawnsAllHoney) {
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);  // the random box's start in bonus time
    ASSERT_NE(Start_Quiet(), nullptr);
    // No frame runs between these spawns, so nothing is caught or flies off. The table needs at
    // least twenty slots, and the last filled one is the newest object.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(m_pUI->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
        m_pGame->m_Create_Tick = 0;
        const int before = Objects();
        m_pGame->updateTime_Create(0.2f);
        ASSERT_EQ(Objects(), before + 1);
        Game_03_Object* made = nullptr;
        for (Game_03_Object* o : m_pGame->m_pObject) made = o ? o : made;
        EXPECT_EQ(made->m_Type, Game_03_Object::TYPE_HONEY);
    }
    EXPECT_EQ(m_pUI->m_Fever_Stage, 0);
}

TEST_F(Game03Test, AFlightThatEndsWhilePlayIsHeldStaysUntilCatchingResumes) {
    // Start is not used because it would play through the opening, and this flight has to end
    // while READY is still showing.
    g_Info.Set_Last_Game_ID(3);
    m_pGame = Scene_Game_03::create();
    ASSERT_NE(m_pGame, nullptr);
    m_Kit.runInScene(m_pGame);
    m_pUI = m_pGame->m_pUI;
    Hold_Spawner();
    Game_03_Object* early = Place(Game_03_Object::TYPE_HONEY, kFar, false, 0.1f);
    m_Kit.seconds(0.5f);  // READY is still up
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);
    // The end of the flight only clears the live flag. The object keeps its slot, so reading it
    // here is valid; the first playing frame empties the slot without scoring, and the pointer
    // must not be used after that.
    EXPECT_FALSE(early->m_bLive);
    EXPECT_EQ(Objects(), 1);
    Through_Opening();
    m_Kit.frame();
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(m_pUI->Get_Score(), 0);
}

TEST_F(Game03Test, TheHeroStaysInsideTheMeadowAndFacesTheWayHeIsDragged) {
    ASSERT_NE(Start_Quiet(), nullptr);
    struct Case {
        float toX, toY;  // view coordinates of the drag's end
        float x, y;      // hero's position after it (GL), -1 unchecked
        int facing;
        bool mirrored;
    } cases[] = {
        {240.f, -400.f, 240.f, 600.f, Scene_Game_03::ANI_UP, false},     // 0.75 H
        {240.f, 1300.f, 240.f, 8.f, Scene_Game_03::ANI_DOWN, false},     // 0.01 H
        {-300.f, 500.f, 0.f, -1.f, Scene_Game_03::ANI_LEFT, false},
        {900.f, 500.f, 480.f, -1.f, Scene_Game_03::ANI_RIGHT, true},
    };
    // The hero is not put back between rows. After the third row he stands at x 0, and the fourth
    // drag of 660 to the right is cut at the screen width of 480.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.toX << ", " << c.toY);
        Drag(240.f, 500.f, c.toX, c.toY);
        EXPECT_FLOAT_EQ(m_pGame->m_pHero->getPositionX(), c.x);
        if (c.y >= 0.f) {
            EXPECT_FLOAT_EQ(m_pGame->m_pHero->getPositionY(), c.y);
        }
        EXPECT_EQ(m_pGame->m_Hero_Ani, c.facing);
        EXPECT_EQ(m_pGame->m_pHero->isFlipX(), c.mirrored);
    }
}

TEST_F(Game03Test, FacingFollowsTheDragAngleInEightSectors) {
    // The sectors are an eighth of a turn wide and include their lower edge, with edges at odd
    // multiples of 0.3925. So -0.3925 is still right while 0.3925 is already up-right, and left
    // spans the jump from 3.14 to -3.14.
    struct Case {
        float angle;
        int facing;
    } cases[] = {
        {0.f, Scene_Game_03::ANI_RIGHT},       {-0.3925f, Scene_Game_03::ANI_RIGHT},
        {0.3925f, Scene_Game_03::ANI_UP_RIGHT}, {1.5708f, Scene_Game_03::ANI_UP},
        {2.f, Scene_Game_03::ANI_UP_LEFT},     {2.7475f, Scene_Game_03::ANI_LEFT},
        {-3.14159f, Scene_Game_03::ANI_LEFT},  {-2.7475f, Scene_Game_03::ANI_DOWN_LEFT},
        {-1.5708f, Scene_Game_03::ANI_DOWN},   {-1.f, Scene_Game_03::ANI_DOWN_RIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(Scene_Game_03::Facing_For_Angle(c.angle), c.facing) << c.angle;
}

TEST_F(Game03Test, TheClockRunningOutEndsTheGameAtTheTipScreen) {
    ASSERT_NE(Start_Quiet(), nullptr);
    // Catching one honey gives a score above zero, so the comparison with the recorded last score
    // cannot pass on an untouched default.
    Place(Game_03_Object::TYPE_HONEY, Hero_Centre());
    m_Kit.frame();
    const int score = m_pUI->Get_Score();
    ASSERT_GT(score, 0);
    Settle();
    Run_Out_Clock();
    // The tip screen has replaced the game by now. TearDown calls Settle on a pointer that is not
    // null, so it is cleared to keep it from reaching the old interface.
    m_pUI = nullptr;
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 3);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), score);
}

}  // namespace
