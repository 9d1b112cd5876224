// The train runner on its frame: the three buttons and their refusals, the
// rows by fever stage, boxes, thieves, signboards and stars meeting the hero,
// the drink and the giant, bonus time, clean-up and the end of the game.
#include "Scene_Game_08.h"

#include <gtest/gtest.h>

#include <vector>

#include "TZ_Box.h"
#include "TZ_Monster.h"
#include "TZ_Star.h"
#include "game_04_05_fixture.h"
#include "engine/Array.h"
#include "engine/Sprite.h"

namespace {

using game_test::Plays;
using G8 = Scene_Game_08;

// The beat comes from the first train's action, which is stopped before the opening. Rows then
// appear only when a test calls MonsterSet, BonusTimeSet or MovingTrainEnd, or places single
// objects, whose x is given as a fraction of the width 480 and y of the height 800.
class Game08Test : public game_test::Game_Fixture<Scene_Game_08> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        g_Info.Set_Last_Game_ID(G8::GAME_ID);
        // A hit scores 10 on combo 0, and the last value is the chance of the drink: a draw of 500
        // arms it, 501 does not.
        m_Rows[8] = MG_PARAM{8, {10, 0, 0, 0, 500}};
    }
    // No beat: only the rows and objects a test places come along.
    void Before_Opening() override { G()->Get_Node(G8::TAG_TRAIN_A)->stopAllActions(); }
    G8* G() const { return m_pGame; }
    engine::Sprite* Hero() const { return G()->Get_Hero(); }
    engine::Rect Hero_Box() const { return G()->Get_Node(G8::TAG_HERO_BOX)->boundingBox(); }
    void Press(int tag) { Tap(G()->Get_Node(tag)); }
    // Compared with a small tolerance, because sizes such as 110.4 have no exact float value.
    void Expect_Box(float w, float h) const {
        EXPECT_NEAR(Hero_Box().size.width, w, 0.01f);
        EXPECT_NEAR(Hero_Box().size.height, h, 0.01f);
    }
    // The node leaves its parent while the list still holds it, and only then does the list let
    // go. The list is the only source of the pointer, so this order matters. An empty list is left
    // as it is.
    static void Empty(engine::Array* list) {
        while (list->count() > 0) {
            static_cast<engine::Node*>(list->lastObject())->removeFromParent();
            list->removeLastObject();
        }
    }
    // A new game in place of the running one.
    void Restart() {
        // An empty scene replaces the running game and gets two frames before the next one starts.
        // Sounds are cleared in between so that the old game's plays are not counted in the new
        // one.
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        engine::SoundEngine::instance().reset();
        Start();
        Empty_Roof();
    }
    // Takes away what the game itself has put on the roof, which would otherwise meet the hero and
    // disturb scores and counts. The drink is in none of these lists and has to be removed by its
    // tag.
    void Empty_Roof() {
        Empty(G()->Get_Stars());
        Empty(G()->Get_Boxes());
        Empty(G()->Get_Monsters());
    }
    void Hold_Combo() {
        UI()->m_Combo = 3;
        UI()->m_fCombo_Time = 1000.f;
    }
    // Frames until the hero is back on his feet, running.
    void Back_To_Running() {
        // The assertion ends only this helper, not the test that called it, though it still marks
        // the test as failed.
        m_Kit.seconds(1.f);
        ASSERT_FALSE(G()->m_bJumping || G()->m_bSliding || G()->m_bAttacking || G()->m_bInvulnerable);
    }
};

// A slide is refused during a jump, a slide or an attack. A jump is refused during a jump or an
// attack and whenever the hero is off the ground line, but it may break into a slide. An attack is
// accepted during both a jump and a slide.
TEST_F(Game08Test, ButtonsTakeTheirActionOnlyWhenItIsAllowed) {
    // The names are the button tags themselves, so a case's press goes straight to the tap helper.
    enum { SLIDE = G8::TAG_SLIDE_BTN, JUMP = G8::TAG_JUMP_BTN, ATTACK = G8::TAG_ATTACK_BTN };
    struct Case {
        const char* what;
        bool jumping, sliding, attacking, off_ground;
        int press;
        bool taken;
    };
    const Case cases[] = {
        {"slide", false, false, false, false, SLIDE, true},
        {"slide while jumping", true, false, false, false, SLIDE, false},
        {"slide while sliding", false, true, false, false, SLIDE, false},
        {"slide while attacking", false, false, true, false, SLIDE, false},
        {"jump", false, false, false, false, JUMP, true},
        {"jump while jumping", true, false, false, false, JUMP, false},
        {"jump while attacking", false, false, true, false, JUMP, false},
        {"jump a point above the ground", false, false, false, true, JUMP, false},
        {"jump during a slide", false, true, false, false, JUMP, true},
        {"attack while jumping", true, false, false, false, ATTACK, true},
        {"attack while sliding", false, true, false, false, ATTACK, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are set without running the actions behind them, so a case tests the refusal
        // alone, with the hero standing on the ground.
        G()->m_bJumping = c.jumping;
        G()->m_bSliding = c.sliding;
        G()->m_bAttacking = c.attacking;
        // One point above the line at 400 with every flag down, which shows that the height is
        // checked apart from the jumping flag.
        if (c.off_ground) Hero()->setPositionY(401.f);
        engine::SoundEngine::instance().reset();
        Press(c.press);
        m_Kit.frame();
        // The swing sounds even for a refused press, so only the slide and jump sounds tell
        // whether the action was taken.
        EXPECT_EQ(Plays("SOUND_west_swing.wav"), 1) << "every press pulses";
        EXPECT_EQ(Plays("SOUND_west_slide.wav"), c.press == SLIDE && c.taken ? 1 : 0);
        EXPECT_EQ(Plays("SOUND_west_jump.wav"), c.press == JUMP && c.taken ? 1 : 0);
        // A flag that was up stays up: a jump or an attack taken during a slide does not lower the
        // slide flag on that frame.
        EXPECT_EQ(G()->m_bSliding, c.sliding || (c.press == SLIDE && c.taken));
        EXPECT_EQ(G()->m_bJumping, c.jumping || (c.press == JUMP && c.taken));
        EXPECT_EQ(G()->m_bAttacking, c.attacking || (c.press == ATTACK && c.taken));
        // The hit box has its own size while sliding, 48 by 40, and while attacking, 110.4 by 80.
        // A jump has no size to check here.
        if (c.taken && c.press != JUMP) {
            if (c.press == SLIDE) {
                Expect_Box(48.f, 40.f);
            } else {
                Expect_Box(110.4f, 80.f);
            }
        }
        // Ends the action and puts the hero back on the ground line. After the jump cases he would
        // otherwise hang above it, where the next jump is refused.
        G()->QuorvanActionFinish();
        Hero()->stopAllActions();
        Hero()->setPosition(96.f, 400.f);
        m_Kit.frames(2);
    }
}

// Three jumps in a row show that the landing is exact: a hero left even one point above 400 would
// have his next jump refused. He is in the air at 0.3 s and down again by 0.75 s.
TEST_F(Game08Test, AJumpLandsOnTheGroundLineAndTheNextOneIsTaken) {
    Start();
    for (int jump = 0; jump < 3; ++jump) {
        SCOPED_TRACE(jump);
        engine::SoundEngine::instance().reset();
        Press(G8::TAG_JUMP_BTN);
        m_Kit.seconds(0.3f);
        EXPECT_GT(Hero()->getPositionY(), 400.f);
        m_Kit.seconds(0.45f);
        EXPECT_FALSE(G()->m_bJumping);
        EXPECT_FLOAT_EQ(Hero()->getPositionY(), 400.f);
        EXPECT_EQ(Plays("SOUND_west_jump.wav"), 1);
    }
}

// In stage 0 a row draw up to 5000 brings a box and a higher one a thief. Stage 1 brings a box and
// a thief, or three thieves. The third draw is for the drink, which stage 0 places at once while
// stage 1 only arms it.
TEST_F(Game08Test, RowsByStageAndDraw) {
    struct Case {
        const char* what;
        int stage;
        bool playing;
        // In the stage 2 case the third value, 0, would arm the drink if it were read, so the
        // unarmed result shows that this stage does not draw for it.
        std::vector<long> draws;  // row draw, dropped draw, drink draw
        std::vector<float> star_y;
        std::vector<float> boxes, monsters;
        bool armed, drink;
    };
    // The two star heights as fractions of 800, that is 392 and 520.
    const float L = 0.49f, R = 0.65f;
    const Case cases[] = {
        {"stage 0, low draw: a box", 0, true, {5000, 7, 501}, {L, L, R, L, L}, {1.5f}, {}, false, false},
        {"stage 0, high draw: a thief", 0, true, {5001, 7, 9000}, {L, L, R, L, L}, {}, {1.5f}, false, false},
        {"stage 1, low draw", 1, true, {0, 7, 9000}, {R, L, L, R, L}, {1.1f}, {1.7f}, false, false},
        {"stage 1, high draw, drink armed but not placed", 1, true, {10000, 7, 500}, {R, R, L, R, L}, {},
         {1.1f, 1.3f, 1.7f}, true, false},
        {"stage 2: stars only, no drink draw", 2, true, {0, 7, 0}, {L, L, L, L, L}, {}, {}, false, false},
        {"stage 0 before play: stars only", 0, false, {5000, 7, 9000}, {L, L, R, L, L}, {}, {}, false, false},
        {"stage 0, drink at the chance", 0, true, {5000, 7, 500}, {L, L, R, L, L}, {1.5f}, {}, true, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty_Roof();
        // The drink, its flag and the count of those placed carry over between rows. A count left
        // at 1 would keep the last case from getting its drink.
        G()->Get_Play_Layer()->removeChildByTag(G8::TAG_DRINK);
        G()->m_bDrink_Armed = false;
        G()->m_Drink_Placed = 0;
        UI()->m_Fever_Stage = c.stage;
        UI()->m_Game_State = c.playing ? Scene_Game_UI::STATE_PLAYING : Scene_Game_UI::STATE_READY;
        QV_Random_Script(c.draws);
        G()->MonsterSet();
        QV_Random_Script({});
        // Back in play before anything is checked. No frame runs inside this loop, so the
        // positions read below are exactly those given at placing.
        UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
        std::vector<float> ys, boxes, monsters;
        for (engine::Ref* r : *G()->Get_Stars()) ys.push_back(static_cast<engine::Node*>(r)->getPositionY() / 800.f);
        for (engine::Ref* r : *G()->Get_Boxes()) boxes.push_back(static_cast<engine::Node*>(r)->getPositionX() / 480.f);
        for (engine::Ref* r : *G()->Get_Monsters()) {
            monsters.push_back(static_cast<engine::Node*>(r)->getPositionX() / 480.f);
        }
        // The sizes are asserted before the loops index into the vectors, because a shorter list
        // would be read past its end.
        ASSERT_EQ(ys.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(ys[i], c.star_y[i]) << "star " << i;
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_FLOAT_EQ(boxes[i], c.boxes[i]);
        ASSERT_EQ(monsters.size(), c.monsters.size());
        for (std::size_t i = 0; i < monsters.size(); ++i) EXPECT_FLOAT_EQ(monsters[i], c.monsters[i]);
        EXPECT_EQ(G()->m_bDrink_Armed, c.armed);
        engine::Node* drink = G()->Get_Node(G8::TAG_DRINK);
        EXPECT_EQ(drink != nullptr, c.drink);
        if (drink) {
            EXPECT_FLOAT_EQ(drink->getPositionX(), 1.7f * 480.f);
        }
    }
    UI()->m_Fever_Stage = 0;
    // Once placed, no second drink comes before bonus time.
    QV_Random_Script({5000, 7, 0});
    // Relies on the last case having placed a drink. The scripted drink draw of 0 is below the
    // chance, yet the count stays at 1.
    G()->MonsterSet();
    QV_Random_Script({});
    EXPECT_EQ(G()->m_Drink_Placed, 1);
}

// The shield saves the combo and keeps him running in his usual picture, but it is used up, the
// crash sounds and he blinks as without one.
TEST_F(Game08Test, ABoxRunIntoIsAMissAndAShieldSparesTheHitPictureButNotTheBlink) {
    for (bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield" : "no shield");
        // A fresh game for either pass, so that the blinking and pictures of the first do not
        // reach into the second.
        Restart();
        Hold_Combo();
        UI()->m_Shield_Count = shield ? 1 : 0;
        // Starts at x 240 and rides into the standing hero within the half second.
        G()->Place_Box(0.5f);
        m_Kit.seconds(0.5f);
        EXPECT_EQ(Plays("SOUND_crash_lock.wav"), 1);
        EXPECT_TRUE(G()->m_bInvulnerable);
        EXPECT_EQ(G()->Get_Boxes()->count(), 0u) << "spent and taken away";
        EXPECT_EQ(UI()->m_Combo, shield ? 3 : 0);
        EXPECT_EQ(UI()->m_Shield_Count, 0);
        // Compares two truths: the hit picture must show exactly when there was no shield. The
        // check on the running action below works the same way.
        EXPECT_EQ(Hero()->getTextureRect().origin == engine::Point(380, 414), !shield) << "the hit picture";
        EXPECT_EQ(Hero()->getActionByTag(1001) == nullptr, !shield) << "he stops running";
        // Placed at x 144, it goes through him while he cannot be hit. A crash count that is still
        // 1 proves it.
        G()->Place_Box(0.3f);  // meets him while he blinks
        m_Kit.seconds(0.5f);
        EXPECT_EQ(Plays("SOUND_crash_lock.wav"), 1);
        m_Kit.seconds(0.5f);
        EXPECT_FALSE(G()->m_bInvulnerable) << "0.7 s of blinking";
        EXPECT_NE(Hero()->getActionByTag(1001), nullptr) << "running again";
    }
}

TEST_F(Game08Test, AJumpedBoxScoresOnceWhenItHasPassedBehindHim) {
    Start();
    Empty_Roof();
    TZ_Box* box = G()->Place_Box(0.45f);
    // Held by the test because a box that has ridden past may be taken off the roof, and its flags
    // are still read at the end.
    box->retain();
    // Timed so that the box, starting at x 216, passes beneath him while he is in the air.
    m_Kit.seconds(0.15f);
    Press(G8::TAG_JUMP_BTN);
    m_Kit.seconds(0.7f);
    // Cleared and spent are separate outcomes: a box jumped over is cleared and scores, one run
    // into is spent and counts as a miss.
    EXPECT_TRUE(box->m_bCleared);
    EXPECT_FALSE(box->m_bSpent);
    EXPECT_EQ(UI()->Get_Score(), 10);
    EXPECT_EQ(UI()->m_Combo, 1);
    EXPECT_FALSE(G()->m_bInvulnerable) << "no miss";
    m_Kit.seconds(0.5f);
    EXPECT_EQ(UI()->Get_Score(), 10) << "once only";
    box->release();
}

TEST_F(Game08Test, AJumpedBoxHasPassedBehindHimOnlyBelowATenthOfTheWidth) {
    Start();
    Empty_Roof();
    // The hero has to be in the air, because the line is tested only for a box he is jumping over.
    Press(G8::TAG_JUMP_BTN);
    m_Kit.seconds(0.3f);
    ASSERT_TRUE(G()->m_bJumping);
    // Held either side of the line at 48: one point on, one point off.
    TZ_Box* behind = G()->Place_Box(47.f / 480.f);
    // The line is a tenth of 480, which is 48. The box at 47 counts as passed and scores 10, the
    // one at 49 is neither cleared nor spent.
    TZ_Box* level = G()->Place_Box(49.f / 480.f);
    for (TZ_Box* b : {behind, level}) {
        b->retain();
        // Stops the ride, or the box at 49 would cross the line on the frame that is checked.
        b->stopAllActions();
    }
    ASSERT_GT(Hero()->getPositionY(), behind->getPositionY());
    m_Kit.frame();
    EXPECT_TRUE(behind->m_bCleared);
    EXPECT_FALSE(level->m_bCleared);
    EXPECT_FALSE(level->m_bSpent);
    EXPECT_EQ(UI()->Get_Score(), 10);
    behind->release();
    level->release();
}

// The same meeting ends in two ways. During an attack the thief loses his one hit point and
// scores; otherwise the hero takes the miss and the thief keeps his hit point.
TEST_F(Game08Test, AThiefIsKnockedOutByAnAttackAndIsAMissOtherwise) {
    Start();
    Empty_Roof();
    TZ_Monster* first = G()->Place_Monster(0.55f);
    // Kept alive past his removal, so that looking for him in the list later compares a valid
    // pointer.
    first->retain();
    // Lets the thief ride in from x 264 so that he is within reach when the attack is pressed.
    m_Kit.seconds(0.3f);
    Press(G8::TAG_ATTACK_BTN);
    m_Kit.frames(3);
    EXPECT_EQ(first->m_HP, 0);
    EXPECT_EQ(first->getTextureRect().origin, engine::Point(380, 0));
    EXPECT_EQ(UI()->Get_Score(), 10);
    EXPECT_EQ(Plays("SOUND_west_hit.wav"), 1);
    EXPECT_FALSE(G()->m_bInvulnerable);
    m_Kit.seconds(1.f);
    EXPECT_FALSE(G()->Get_Monsters()->containsObject(first)) << "flown off and taken away";
    first->release();

    // The attack must be over first, or the second thief could be knocked out by it as well.
    Back_To_Running();
    Hold_Combo();
    TZ_Monster* second = G()->Place_Monster(0.45f);
    m_Kit.seconds(0.4f);
    EXPECT_TRUE(G()->m_bInvulnerable);
    EXPECT_EQ(UI()->m_Combo, 0);
    EXPECT_EQ(second->m_HP, 1) << "he runs on";
    EXPECT_EQ(second->numberOfRunningActions(), 2u) << "walking and riding";
}

// The sign is either passed or hit. A standing hero breaks it, which changes its picture, takes a
// miss and scores nothing; a sliding one gets the points.
TEST_F(Game08Test, ASignboardIsSlidUnderForPointsAndBreaksOnAStandingHero) {
    for (bool slide : {true, false}) {
        SCOPED_TRACE(slide ? "slides" : "stands");
        Restart();
        UI()->m_Fever_Stage = 2;
        QV_Random_Script({0});  // flight 1.2 T
        G()->UpdateSignBoardMove();
        QV_Random_Script({});
        EXPECT_TRUE(G()->m_bSign1_Moving);
        // The slide starts shortly before the sign arrives, so that he is still low when it
        // reaches him at some point in the next 0.45 s.
        m_Kit.seconds(0.85f);
        if (slide) Press(G8::TAG_SLIDE_BTN);
        m_Kit.seconds(0.45f);
        EXPECT_EQ(G()->m_bSign1_Passed, slide);
        EXPECT_EQ(G()->m_bSign1_Hit, !slide);
        // The first hit on combo 0 gives the plain 10, times 3 for the stage, so 30.
        EXPECT_EQ(UI()->Get_Score(), slide ? 10 * 3 : 0) << "stage 2 triples the points";
        EXPECT_EQ(G()->m_bInvulnerable, !slide) << "a miss";
        auto* sign = static_cast<engine::Sprite*>(G()->Get_Node(G8::TAG_SIGN_1));
        EXPECT_EQ(sign->getPictureName(), slide ? "MG_09_Signboard(182x512).png" : "MG_09_Signboard02(182x512).png");
        // Long enough for the flight to end. The broken picture is put back then, because the same
        // sign node is used for later flights.
        m_Kit.seconds(1.f);
        EXPECT_FALSE(G()->m_bSign1_Moving);
        EXPECT_FALSE(sign->isVisible());
        EXPECT_EQ(sign->getPictureName(), "MG_09_Signboard(182x512).png") << "whole again for its next flight";
    }
}

// There are two sign nodes, so a call uses whichever is free and a third call finds none. After
// both have landed, only the giant flag can keep the next one on the ground.
TEST_F(Game08Test, TwoSignboardsFlyAtOnceAndNoneWhileAGiant) {
    Start();
    UI()->m_Fever_Stage = 2;
    QV_Random_Script({2, 2, 2, 2});
    G()->UpdateSignBoardMove();
    G()->UpdateSignBoardMove();
    EXPECT_TRUE(G()->m_bSign1_Moving && G()->m_bSign2_Moving);
    G()->UpdateSignBoardMove();  // both in the air: skipped
    m_Kit.seconds(2.5f);
    EXPECT_FALSE(G()->m_bSign1_Moving || G()->m_bSign2_Moving);
    G()->m_bGiant = true;
    G()->UpdateSignBoardMove();
    QV_Random_Script({});
    EXPECT_FALSE(G()->m_bSign1_Moving);
    G()->m_bGiant = false;
}

TEST_F(Game08Test, TheDrinkMakesAGiantWhoSmashesForTwentyAndIsTakenOnlyOnce) {
    Start();
    Empty_Roof();
    // Armed and placed by hand, without a row. The drink is then moved to x 216, since from its
    // usual start at 816 it would take far longer to arrive.
    G()->m_bDrink_Armed = true;
    G()->Place_Drink();
    G()->Get_Node(G8::TAG_DRINK)->setPositionX(0.45f * 480.f);
    m_Kit.seconds(0.4f);
    ASSERT_TRUE(G()->m_bGiant);
    EXPECT_FLOAT_EQ(Hero()->getScaleX(), 2.f);
    // The giant stands at 144, 448 in place of 96, 400, at twice the scale, and his hit box is 160
    // high.
    EXPECT_EQ(Hero()->getPosition(), engine::Point(0.3f * 480.f, 0.56f * 800.f));
    Expect_Box(48.f, 160.f);
    EXPECT_EQ(Plays("SOUND_uwaang.wav"), 1);
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);

    // The box and the thief would each be a miss for an ordinary hero. Here both count as smashes,
    // taking the combo from 3 to 5 and the giant's counter to 2.
    Hold_Combo();
    G()->Place_Box(0.5f);
    G()->Place_Monster(0.55f);
    m_Kit.seconds(0.4f);
    EXPECT_EQ(G()->m_Giant_Counter, 2);
    EXPECT_EQ(UI()->m_Combo, 5) << "two smashes, no miss";
    EXPECT_FALSE(G()->m_bInvulnerable);

    // One short of the end. The star is placed at the giant's own height, 0.56, and meeting it
    // makes the twentieth.
    G()->m_Giant_Counter = 19;
    G()->Place_Star(0.45f, 0.56f, false);
    m_Kit.seconds(0.3f);
    EXPECT_FALSE(G()->m_bGiant) << "the twentieth ends him";
    // Shrinking back brings a spell of invulnerability, with no miss behind it.
    EXPECT_TRUE(G()->m_bInvulnerable);
    EXPECT_FLOAT_EQ(Hero()->getScaleX(), 1.f);
    EXPECT_EQ(Hero()->getPosition(), engine::Point(96.f, 400.f));
}

// A drink that was taken stays on the roof, hidden, until it has ridden off. Were it still taken
// while hidden, the shrunken hero would turn giant again and a second trend event would go out.
TEST_F(Game08Test, ADrinkTakenIsNotTakenAgainWhileItRidesOffHidden) {
    Start();
    Empty_Roof();
    G()->m_bDrink_Armed = true;
    G()->Place_Drink();
    G()->Get_Node(G8::TAG_DRINK)->setPositionX(0.45f * 480.f);
    // Steps by single frames to stop on the very one where he becomes a giant, while the drink is
    // still where he stands.
    for (int f = 0; f < 60 && !G()->m_bGiant; ++f) m_Kit.frame();
    ASSERT_TRUE(G()->m_bGiant);
    G()->m_Giant_Counter = 20;  // he ends at once, the drink still at his feet
    m_Kit.frames(10);
    EXPECT_FALSE(G()->m_bGiant);
    EXPECT_FALSE(G()->Get_Node(G8::TAG_DRINK)->isVisible());
    Settle();
    EXPECT_EQ(Trend_Requests(), 1);
}

// A drink can be pending in two ways, as a raised flag alone or as a node already riding in. Bonus
// time lowers the flag in both, and without the flag even a visible drink has no effect on the
// hero.
TEST_F(Game08Test, BonusTimeClearsAnArmedDrinkSoThatItNeitherComesNorCanBeTaken) {
    const struct {
        const char* name;
        int stage;                // of the row that arms it
        std::vector<long> draws;  // row draw, dropped draw, drink draw
        bool placed;
    } cases[] = {
        {"armed in stage 1, not yet on the roof", 1, {10000, 7, 500}, false},
        {"armed and placed in stage 0, riding in", 0, {5000, 7, 500}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UI()->m_Fever_Stage = c.stage;
        QV_Random_Script(c.draws);
        G()->MonsterSet();
        ASSERT_TRUE(G()->m_bDrink_Armed);
        ASSERT_EQ(G()->Get_Node(G8::TAG_DRINK) != nullptr, c.placed);

        UI()->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
        // The stage was written straight into the UI, so the game needs a frame to notice it and
        // do its bonus set-up. The return to stage 0 below needs one for the same reason.
        m_Kit.frame();
        EXPECT_FALSE(G()->m_bDrink_Armed);
        if (c.placed) {
            // Still on the roof, it rides through the hero untaken.
            G()->Get_Node(G8::TAG_DRINK)->setPositionX(0.45f * 480.f);
            m_Kit.seconds(0.4f);
            EXPECT_FALSE(G()->m_bGiant);
            EXPECT_EQ(Plays("SOUND_uwaang.wav"), 0);
        }
        UI()->m_Fever_Stage = 0;
        m_Kit.frame();
        // The next stage-0 row draws no drink, and none armed before comes.
        G()->Get_Play_Layer()->removeChildByTag(G8::TAG_DRINK);
        // The drink draw of 9000 is far above the chance, so a drink could come from this row only
        // through a flag left up from before.
        QV_Random_Script({5000, 7, 9000});
        G()->MonsterSet();
        QV_Random_Script({});
        EXPECT_FALSE(G()->m_bDrink_Armed);
        EXPECT_EQ(G()->Get_Node(G8::TAG_DRINK), nullptr);
        Settle();
        EXPECT_EQ(Trend_Requests(), 0);
    }
}

TEST_F(Game08Test, BonusTimeClearsTheRoofTurnsStarsToBonusStarsAndLeavesThreeAtItsEnd) {
    Start();
    Empty_Roof();
    // One hit is enough for a stage, so the three low stars placed close ahead of the hero carry
    // him from stage 0 into bonus time.
    for (int s = 0; s < 3; ++s) UI()->m_Fever_Stage_Max[8][s] = 1;
    TZ_Box* box = G()->Place_Box(0.9f);
    TZ_Monster* thief = G()->Place_Monster(0.95f);
    box->retain();
    // Starts at the right edge and at the upper height, so the hero does not collect it before the
    // change and it is still there to be turned into a bonus star.
    TZ_Star* left = G()->Place_Star(1.f, 0.65f, false);
    for (float x : {0.3f, 0.33f, 0.36f}) G()->Place_Star(x, 0.49f, false);
    thief->retain();
    // Single frames are used because the wipe is looked at on the frame after the stage changes.
    // The limit keeps a failure from looping on.
    for (int f = 0; f < 60 && UI()->m_Fever_Stage != Scene_Game_UI::BONUS_STAGE; ++f) m_Kit.frame();
    ASSERT_EQ(UI()->m_Fever_Stage, Scene_Game_UI::BONUS_STAGE);
    // Read after the third star has scored and before the frame that clears the roof, so a
    // difference could come only from the wipe.
    const int score = UI()->Get_Score();
    m_Kit.frame();
    EXPECT_TRUE(G()->m_bBonus_Set_Up);
    EXPECT_TRUE(box->m_bCleared);
    EXPECT_FALSE(G()->Get_Boxes()->containsObject(box));
    EXPECT_EQ(thief->m_HP, 0);
    // A bonus star shows another part of the sheet, starting at 62, 62, while the ordinary stars
    // checked at the end start at 0, 0.
    EXPECT_EQ(left->getTextureRect().origin, engine::Point(62, 62));
    EXPECT_EQ(UI()->Get_Score(), score) << "the wipe scores nothing";
    box->release();
    thief->release();

    // Only the stars of the next beat may count, since any other one met would change the number
    // of targets used up.
    Empty_Roof();
    G()->MovingTrainEnd();  // a beat in bonus time
    EXPECT_EQ(G()->Get_Stars()->count(), 20u);
    const float targets = UI()->m_fBonus_Select;
    m_Kit.seconds(2.5f);
    // A bonus beat lays 20 stars, but the running hero reaches just the low ones, so 10 targets
    // are used and not 20.
    EXPECT_FLOAT_EQ(targets - UI()->m_fBonus_Select, 10.f) << "one target for each low star he met";

    UI()->m_fBonus_Select = 1.f;  // the next star ends bonus time
    G()->MovingTrainEnd();
    for (int f = 0; f < 120 && UI()->m_Fever_Stage != 0; ++f) m_Kit.frame();
    ASSERT_EQ(UI()->m_Fever_Stage, 0);
    // The game tidies up on the frame after the stage has returned to 0, not on the one that ends
    // bonus time.
    m_Kit.frame();
    EXPECT_FALSE(G()->m_bBonus_Set_Up);
    EXPECT_EQ(G()->Get_Stars()->count(), 3u) << "every star gone, three new ones";
    for (engine::Ref* r : *G()->Get_Stars()) {
        EXPECT_EQ(static_cast<engine::Sprite*>(r)->getTextureRect().origin, engine::Point(0, 0));
    }
}

// A stage 0 row, one far star and a bonus beat are laid together: 5 + 1 + 20 stars. The row's
// draws are not scripted, but a box and a thief both have to leave, so either will do.
TEST_F(Game08Test, ObjectsThatRideOffTheScreenLeaveTheirLists) {
    Start();
    Empty_Roof();
    G()->MonsterSet();
    G()->Place_Star(1.9f, 0.65f, false);  // its run ends just off the left edge
    G()->BonusTimeSet();
    EXPECT_GT(G()->Get_Stars()->count(), 20u);
    // The star from 1.9 has the longest way to go, so the wait covers its full run and half a
    // second more.
    m_Kit.seconds(2.f * 1.4f + 0.5f);
    EXPECT_EQ(G()->Get_Stars()->count(), 0u);
    EXPECT_EQ(G()->Get_Boxes()->count(), 0u);
    EXPECT_EQ(G()->Get_Monsters()->count(), 0u);
}

// Unlike a refused press during play, a press outside it does not even sound the swing. The box
// and the low star both ride through the hero within the second, leaving combo and score alone.
TEST_F(Game08Test, OutsidePlayObjectsPassAndButtonsDoNothing) {
    Start();
    Empty_Roof();
    Hold_Combo();
    UI()->m_Game_State = Scene_Game_UI::STATE_TIME_ADD;
    // Keeps the offer open for the whole test.
    UI()->m_fTime_Add_Wait = 1000.f;
    engine::SoundEngine::instance().reset();
    G()->Place_Box(0.5f);
    G()->Place_Star(0.5f, 0.49f, false);
    Press(G8::TAG_JUMP_BTN);
    m_Kit.seconds(1.f);
    EXPECT_EQ(Plays("SOUND_west_swing.wav"), 0);
    EXPECT_FALSE(G()->m_bJumping);
    EXPECT_FALSE(G()->m_bInvulnerable);
    EXPECT_EQ(UI()->m_Combo, 3);
    EXPECT_EQ(UI()->Get_Score(), 0);
    UI()->m_Game_State = Scene_Game_UI::STATE_PLAYING;
}

TEST_F(Game08Test, WithoutItsRowNoDrinkAndNoPoints) {
    // The row at the game's own index is now just past the end of the table, so there are neither
    // points nor a chance for the drink.
    g_Info.m_MG_PARAM_Count = G8::GAME_ID;
    Start();
    Empty_Roof();
    // A drink draw of 0 would pass the usual chance of 500, so the lowered flag is due to the
    // absent row.
    QV_Random_Script({0, 0, 0});
    G()->MonsterSet();
    QV_Random_Script({});
    EXPECT_FALSE(G()->m_bDrink_Armed);
    G()->Place_Star(0.4f, 0.49f, false);
    m_Kit.seconds(0.5f);
    EXPECT_EQ(UI()->Get_Score(), 0);
    // A star worth nothing still counts as a hit, so the combo grows while the score stays at 0.
    EXPECT_EQ(UI()->m_Combo, 1);
}

TEST_F(Game08Test, TheGameEndsAndHandsItsScoreToTheTipScreen) {
    Start();
    Empty_Roof();
    // One low star close ahead gives a known score of 10 to follow to the end.
    G()->Place_Star(0.4f, 0.49f, false);
    m_Kit.seconds(0.5f);
    ASSERT_EQ(UI()->Get_Score(), 10);
    // Replaces the id stored in SetUp, so that finding this game's id afterwards means the ending
    // has written it.
    g_Info.Set_Last_Game_ID(0);
    Expect_Game_End(G8::GAME_ID);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 10);
}

}  // namespace
