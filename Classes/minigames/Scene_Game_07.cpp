/*
 * Lays rows of objects at a far point, lets them grow towards a rider who changes lanes, and
 * settles what he runs into. A 0.15 s timer alternates obstacle rows with item rows, and the
 * action given to an object both moves it and removes it at the end. The frame update compares
 * object positions with a box around the rider, so hits, misses and the booster start there, while
 * the row timer counts blinking and booster down. Ordinary and bonus objects fill two lists side
 * by side, and m_bBonus_Mode selects the one that is shown and tested.
 */
#include "Scene_Game_07.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/CallFuncN.h"
#include "engine/EaseExponentialIn.h"
#include "engine/EaseIn.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

const char* const kPicObjects = "MG_08_Obj_01(128x128).png";
const char* const kPicRider = "MG_08_Cha(163x171).png";
const char* const kSndCrash = "SOUND_crash_lock.wav";
const char* const kSndMove = "SOUND_snowmove.wav";
const char* const kSndBooster = "SOUND_booster.wav";

// Must stay above 999999, the z at which track objects start, so that the rider, buttons and
// effects cover the track.
const int kTop_Z = 9999999;
const float kLane_Step = 150.f;  // design points between lanes
// With a row every 0.15 s, a run of 2.7 s keeps about 18 rows on the track at once.
const float kRun_Time = 2.7f;
// Obstacle rows and item rows of stages 0, 1 and 2.
const int kObstacle_Rows[3] = {1, 2, 4};
// Read in pairs with kObstacle_Rows: stage 0 has 1 obstacle row and then 6 item rows, a cycle of 7
// ticks or about 1.05 s.
const int kItem_Rows[3] = {6, 5, 4};
const int kBlink_Ticks = 4;     // the blinking ends on the tick after the fourth
// Fifteen ticks of 0.15 s make the booster last between 2.1 and 2.25 s, depending on when in a
// tick it was taken.
const int kBooster_Ticks = 14;  // the booster ends on the tick after the fourteenth

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

}  // namespace

Scene_Game_07* Scene_Game_07::create() { return createObject<Scene_Game_07>(); }

Scene_Game_07::~Scene_Game_07() {
    Free_List(m_pObjects);
    Free_List(m_pBonus_Objects);
    SoundEngine& sound = SoundEngine::instance();
    // These pair with the three preloads in init; a sound added there needs its unload here.
    sound.unloadEffect(kSndCrash);
    sound.unloadEffect(kSndMove);
    sound.unloadEffect(kSndBooster);
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Game_07::init() {
    if (!Init_Common("Scene_Game_07::init", 0, false)) return false;
    const Size win = Win();
    m_bGame_Start = false;
    m_bFever_Flag = false;
    // Both lists have to exist before the row timer and Fever_Stage_Change use them.
    m_pObjects = Make_List();
    m_pBonus_Objects = Make_List();

    Add_Sprite("MG_08_Bg(480x649).png", Rect(0, 0, 480, 649), Point(0.5f, 0.5f),
               Point(0.5f * win.width, 0.45f * win.height), 0);
    SoundEngine& sound = SoundEngine::instance();
    sound.preloadEffect(kSndCrash);
    sound.preloadEffect(kSndMove);
    sound.preloadEffect(kSndBooster);
    Add_Sprite("MG_08_Bg_Top(480x100).png", Rect(), Point(0.5f, 0.5f), Point(0.5f * win.width, 600.f * m_fScale_Y),
               kTop_Z);

    m_Lane = 0;
    m_Z_Counter = 999999;
    // Set before the sprites are built, because setQVTexture reads m_bBlinking and
    // createWindLineEff reads m_bBooster_On.
    m_bItem_Phase = m_bBlinking = m_bBooster_On = m_bBooster_Armed = m_bBonus_Mode = false;
    m_Row_Counter = 0;

    schedule(&Scene_Game_07::bgTreeLoop, 0.2f);
    schedule(&Scene_Game_07::bgGameLoop, 0.15f);
    scheduleUpdate();

    if (!Make_Frame(99999)) return false;
    Build_Rider();
    createWindLineEff();
    Build_Buttons();
    // Draws the first layout. Without it m_Layout would still hold LAY_NONE in all lanes and the
    // first obstacle row would come out empty.
    Fever_Stage_Change(0, false);
    return true;
}

void Scene_Game_07::Build_Rider() {
    const Size win = Win();
    Add_Sprite(kPicRider, Rect(0, 0, 163, 171), Point(0.5f, 0.f),
               Point(0.5f * win.width + m_Lane * kLane_Step * m_fScale_X, 0.2f * win.height), kTop_Z, TAG_RIDER);
    // Comes after Add_Sprite because setQVTexture finds the rider by his tag.
    setQVTexture(m_Lane);
}

void Scene_Game_07::Build_Buttons() {
    const Size win = Win();
    Add_Sprite("MG_08_Touch(127x127).png", Rect(0, 0, 127, 127), Point(0.5f, 0.5f),
               Point(0.15f * win.width, 0.165f * win.height), kTop_Z, TAG_LEFT);
    Add_Sprite("MG_08_Touch(127x127).png", Rect(127, 0, 127, 127), Point(0.5f, 0.5f),
               Point(0.85f * win.width, 0.165f * win.height), kTop_Z, TAG_RIGHT);
}

Sprite* Scene_Game_07::Get_Rider() const { return static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_RIDER)); }

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Game_07::update(float) {
    if (!Playing()) return;
    Collide();
}

// Tests the anchor point of an object, not its picture, against the rider's box, then handles the
// collected hits by tag and removes them.
void Scene_Game_07::Collide() {
    const Size win = Win();
    Sprite* rider = Get_Rider();
    if (!rider) return;
    // On a 480 by 800 screen a rider in lane 1 stands at x 390, so his box spans x 315 to 465 and
    // y 120 to 280. The booster widens it to the full screen width at the same height, which is
    // how it sweeps the lanes.
    const Rect box = m_bBooster_On
                         ? Rect(0, 0.15f * win.height, win.width, 0.2f * win.height)
                         : Rect(rider->getPositionX() - 75.f * m_fScale_X, 0.15f * win.height, 150.f * m_fScale_X,
                                0.2f * win.height);

    // Hits are collected first and removed after the walk.
    std::vector<Node*> hit;
    Array* list = m_bBonus_Mode ? m_pBonus_Objects : m_pObjects;
    // A blinking rider passes through everything, so he misses items as well as ice.
    if (!m_bBlinking) {
        for (Ref* r : *list) {
            Node* obj = static_cast<Node*>(r);
            if (box.containsPoint(obj->getPosition())) hit.push_back(obj);
        }
    }
    for (Node* obj : hit) {
        const Point at = obj->getPosition();
        switch (obj->getTag()) {
            case TAG_ITEM:
            case TAG_BONUS:
                Report_Hit(m_Point, at.x, at.y, 0.1f, 0, at.x, at.y);
                if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
                break;
            case TAG_ICE:
                createIceDebris(at);
                Play(kSndCrash);
                // The flag is read afresh for each hit: ice that follows a booster item in the
                // same pass already counts as smashed. Blinking starts only if Report_Miss returns
                // true.
                if (!m_bBooster_On && Report_Miss(at.x, at.y)) processQVMiss();
                break;
            case TAG_BOOSTER:
                processQVBooster();
                Play(kSndBooster);
                Report_Special();
                break;
            default: break;
        }
    }
    for (Node* obj : hit) sel_removeSpr(obj);

    if (m_bBooster_On) {
        // Draw(n) yields 0 to n - 1, as the lane draws need, so the layer shakes between -10 and 9
        // across and -5 and 4 upwards.
        const float x = static_cast<float>(Draw(20) - 10);
        m_pPlay_Layer->setPosition(x, static_cast<float>(Draw(10) - 5));
    } else {
        // Takes back the last shake offset once the booster has ended; nothing else here recentres
        // the layer.
        m_pPlay_Layer->setPosition(0.f, 0.f);
    }
}

// ===========================================================================
// objects
// ===========================================================================

void Scene_Game_07::createBGObj(int kind, double p, bool bonus) {
    // LAY_NONE leaves here, which is how an empty lane in m_Layout produces nothing.
    if (kind != LAY_ICE && kind != LAY_ITEM && kind != KIND_TREE) return;
    const bool tree = kind == KIND_TREE;
    // Trees belong to no list, so they are never tested for hits and are not held back by
    // Has_Room.
    Array* list = tree ? nullptr : bonus ? m_pBonus_Objects : m_pObjects;
    if (list && !Has_Room(list)) return;

    const Size win = Win();
    const float lane = static_cast<float>(p);
    const float f = tree ? 2.f : 0.9f;
    // The lane offset widens along the run: an object in lane 1 starts 12 design points right of
    // centre and ends 240 right, while a tree at 4 goes from 20 to 800.
    const float startX = 0.5f * win.width + (tree ? 5.f : 12.f) * lane * m_fScale_X;
    const float startY = (tree ? 680.f : 640.f) * m_fScale_Y;
    const float endX = 0.5f * win.width + (tree ? 200.f : 240.f) * lane * m_fScale_X;

    Sprite* obj = nullptr;
    int tag = TAG_TREE;
    if (tree) {
        obj = Sprite::create("MG_08_Bg_Side(182x256).png", Rect(0, 0, 182, 256));
    } else {
        int cell = 0;
        if (kind == LAY_ITEM) {
            static const int kItem_Cell[4] = {1, 2, 3, 1};
            cell = bonus ? 4 : kItem_Cell[Stage()];
            tag = bonus ? TAG_BONUS : TAG_ITEM;
        } else {
            tag = bonus ? TAG_BONUS : TAG_ICE;
        }
        obj = Sprite::create(kPicObjects, Rect(128.f * cell, 0, 128, 128));
    }
    obj->setAnchorPoint(Point(0.5f, 0.f));
    obj->setPosition(startX, startY);
    obj->setScaleX(0.05f * f * m_fScale_X);
    obj->setScaleY(0.05f * f * m_fScale_Y);
    // The z falls with each new object, so nearer, older ones are drawn over those behind them. At
    // no more than 50 objects a second the counter needs over five hours to reach the background's
    // 0.
    m_pPlay_Layer->addChild(obj, m_Z_Counter, tag);
    if (list) {
        // Objects of the list not in use are laid hidden and run along, ready for a change of
        // mode.
        obj->setVisible(bonus == m_bBonus_Mode);
        list->addObject(obj);
    }
    --m_Z_Counter;

    // Across and down are separate moves so that each has its own easing. The removal is the last
    // step of the same sequence, so an object that is never hit still leaves its list.
    obj->runAction(Sequence::create(
        {Spawn::create({EaseIn::create(ScaleTo::create(kRun_Time, 1.7f * f * m_fScale_X, 1.7f * f * m_fScale_Y), 6.f),
                        EaseExponentialIn::create(MoveBy::create(kRun_Time, Point(endX - startX, 0.f))),
                        EaseIn::create(MoveBy::create(kRun_Time, Point(0.f, 30.f * m_fScale_Y - startY)), 4.f)}),
         CallFuncN::create(this, &Scene_Game_07::sel_removeSpr)}));

    // The first ordinary item laid after arming becomes the booster and uses the flag up. If the
    // list had no room, the method has already returned and the flag waits for the next item.
    if (kind == LAY_ITEM && !bonus && m_bBooster_Armed) {
        m_bBooster_Armed = false;
        Sprite* mark = Sprite::create("MG_08_Item_01(64x70).png", Rect(0, 0, 64, 70));
        mark->setAnchorPoint(Point(0.5f, 0.f));
        mark->setPosition(64.f, 96.f);
        mark->setScale(1.5f);
        obj->addChild(mark);
        obj->setTag(TAG_BOOSTER);
    }
}

// Chooses the list by the tag the node has now, so an item retagged TAG_BOOSTER still leaves
// m_pObjects. Trees go with a null list.
void Scene_Game_07::sel_removeSpr(Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    Array* list = tag == TAG_BONUS                                               ? m_pBonus_Objects
                  : tag == TAG_ICE || tag == TAG_ITEM || tag == TAG_BOOSTER ? m_pObjects
                                                                                 : nullptr;
    Remove_Object(list, node);
}

void Scene_Game_07::allObjVisibleSet(Array* list, bool visible) {
    if (!list) return;
    for (Ref* r : *list) static_cast<Node*>(r)->setVisible(visible);
}

void Scene_Game_07::createIceDebris(const Point& at) { Debris(at, "MG_08_Eff_04(64x64).png", 1.f, 64, 64); }

// ===========================================================================
// timers
// ===========================================================================

void Scene_Game_07::bgTreeLoop(float) {
    // Not tied to the frame state, so the scenery keeps moving while the row timer pauses.
    createBGObj(KIND_TREE, -4, false);
    createBGObj(KIND_TREE, 4, false);
}

void Scene_Game_07::bgGameLoop(float) {
    const int state = Frame_State();
    // Leaving here also freezes the row, blink and booster counters, so none of them runs out
    // while play is halted.
    if (state != Scene_Game_UI::STATE_PLAYING && state != Scene_Game_UI::STATE_TIME_ADD) return;
    const int stage = Stage();
    ++m_Row_Counter;
    // Bonus rows are laid at all times and stay hidden outside bonus mode, so the track is already
    // full when bonus time starts.
    for (int lane = -1; lane <= 1; ++lane) createBGObj(LAY_ITEM, lane, true);

    if (stage == Scene_Game_UI::BONUS_STAGE) {
        createBGObj(LAY_ITEM, Draw(3) - 1, false);
    } else if (m_bItem_Phase) {
        createBGObj(LAY_ITEM, Draw(3) - 1, false);
        // The counter was raised above, so in stage 0 the sixth item row resets it and draws the
        // layout for the next obstacle row.
        if (m_Row_Counter >= kItem_Rows[stage]) {
            m_Row_Counter = 0;
            m_bItem_Phase = false;
            resetWaveLayout(stage);
        }
    } else {
        // The layout is not redrawn between obstacle rows: stage 2 sends four equal rows, leaving
        // the same lane open throughout.
        for (int lane = -1; lane <= 1; ++lane) createBGObj(m_Layout[lane + 1], lane, false);
        if (m_Row_Counter >= kObstacle_Rows[stage]) {
            m_Row_Counter = 0;
            m_bItem_Phase = true;
        }
    }

    if (m_bBlinking) {
        ++m_Blink_Ticks;
        if (Sprite* rider = Get_Rider()) rider->setVisible(!rider->isVisible());
        if (m_Blink_Ticks > kBlink_Ticks) processQVMissEnd();
    }
    if (m_bBooster_On && ++m_Booster_Ticks > kBooster_Ticks) processQVBoosterEnd();
}

// Draws one obstacle row. Stages 0 and 1 get one ice block, one item and an empty lane; stage 2
// gets two ice blocks and one item, so some lane is free of ice in every layout.
void Scene_Game_07::resetWaveLayout(int stage) {
    for (int& l : m_Layout) l = LAY_NONE;
    if (stage < 0 || stage >= Scene_Game_UI::BONUS_STAGE) return;
    if (stage == 2) {
        const int c = Draw(3);
        for (int i = 0; i < 3; ++i) m_Layout[i] = i == c ? LAY_ITEM : LAY_ICE;
        return;
    }
    const int a = Draw(3);
    int b = Draw(3);
    // Another lane for the item; the tries are bounded so a stuck draw cannot hang the game.
    for (int tries = 0; b == a && tries < 100; ++tries) b = Draw(3);
    // After 100 equal draws the next lane is taken, wrapping round: a = 2 gives b = 0.
    if (b == a) b = (a + 1) % 3;
    m_Layout[a] = LAY_ICE;
    m_Layout[b] = LAY_ITEM;
    // The comparison is inclusive: a rate of 99 arms on draws 0 to 99, which is 100 in 10000.
    if (Draw(10000) <= m_Special_Rate) m_bBooster_Armed = true;
}

// ===========================================================================
// the rider
// ===========================================================================

void Scene_Game_07::ccTouchesBegan(const TouchSet& touches) {
    if (!Playing() || touches.empty()) return;
    // The buttons are children of the play layer, which shakes during the booster, so the touch is
    // converted to that layer's space first.
    const Point at = m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation());
    Node* left = m_pPlay_Layer->getChildByTag(TAG_LEFT);
    Node* right = m_pPlay_Layer->getChildByTag(TAG_RIGHT);
    if (left && left->boundingBox().containsPoint(at)) {
        Press(left);
        m_Lane = std::max(m_Lane - 1, -1);
    } else if (right && right->boundingBox().containsPoint(at)) {
        Press(right);
        m_Lane = std::min(m_Lane + 1, 1);
    }
    // Also reached by a touch outside both buttons; the rider then just moves to the lane he
    // already has.
    qvMove(m_Lane);
}

void Scene_Game_07::Press(Node* button) {
    button->runAction(Sequence::create({ScaleTo::create(0.05f, 1.3f * m_fScale_X, 1.1f * m_fScale_Y),
                                        ScaleTo::create(0.05f, m_fScale_X, m_fScale_Y)}));
    Play(kSndMove);
}

void Scene_Game_07::qvMove(int lane) {
    const Size win = Win();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    Sprite* rider = Get_Rider();
    if (!rider) return;
    setQVTexture(lane);
    // The sheet has one leaning picture for both sides; a negative x scale mirrors it for the left
    // lane.
    rider->setScaleX(lane == -1 ? -m_fScale_X : m_fScale_X);
    rider->setScaleY(m_fScale_Y);
    // Ends a lane move still under way. The new one has an absolute target, so quick presses
    // cannot leave him between lanes.
    rider->stopAllActions();
    rider->runAction(
        MoveTo::create(0.05f, Point(0.5f * win.width + lane * kLane_Step * m_fScale_X, rider->getPositionY())));
    if (m_bBooster_On) createBoosterEffon(lane);
}

void Scene_Game_07::setQVTexture(int lane) {
    Sprite* rider = Get_Rider();
    if (!rider) return;
    // Columns 0 and 1 are upright and leaning, 2 and 3 the same while blinking: lane -1 during a
    // blink gives column 3.
    const int column = std::abs(lane) + (m_bBlinking ? 2 : 0);
    rider->setTextureRect(Rect(163.f * column, 0, 163, 171));
}

void Scene_Game_07::processQVMiss() {
    m_bBlinking = true;
    m_Blink_Ticks = 0;
    setQVTexture(m_Lane);
}

void Scene_Game_07::processQVMissEnd() {
    // The fifth blink tick has just hidden him, as an odd number of toggles does, so he must be
    // shown again here.
    if (Sprite* rider = Get_Rider()) rider->setVisible(true);
    m_bBlinking = false;
    setQVTexture(m_Lane);
}

// Ends any blinking first, since a blinking rider collects no hits and the sweep would do nothing.
void Scene_Game_07::processQVBooster() {
    processQVMissEnd();
    createBoosterEffon(m_Lane);
    m_bBooster_On = true;
    m_Booster_Ticks = 0;
    // Has to follow the flag, because createWindLineEff picks its picture row from m_bBooster_On.
    createWindLineEff();
}

void Scene_Game_07::processQVBoosterEnd() {
    m_pPlay_Layer->removeChildByTag(TAG_FLAME);
    m_bBooster_On = false;
    createWindLineEff();
}

// Replaces the flame, found by its tag, with one placed at the target lane at once; it does not
// follow the rider's 0.05 s move.
void Scene_Game_07::createBoosterEffon(int lane) {
    m_pPlay_Layer->removeChildByTag(TAG_FLAME);
    const Size win = Win();
    const bool side = lane != 0;
    Texture* tex = TextureCache::instance().addImage("MG_08_Eff_02(128x136).png");
    const int c = side ? 0 : 2;
    Sprite* flame = Sprite::createWithTexture(tex, Rect(128.f * c, 0, 128, 136));
    flame->setScaleX((lane == -1 ? -2.f : 1.8f) * m_fScale_X);
    flame->setScaleY(1.8f * m_fScale_Y);
    flame->setAnchorPoint(side ? Point(0.5f - 0.08f, 0.29f - 0.05f) : Point(0.5f - 0.03f, 0.29f));
    flame->runAction(RepeatForever::create(Animate::create(Sheet(tex, 128, 136, 8, c, 2, 0.1f))));
    flame->setPosition(0.5f * win.width + lane * kLane_Step * m_fScale_X, 0.2f * win.height);
    m_pPlay_Layer->addChild(flame, kTop_Z, TAG_FLAME);
}

void Scene_Game_07::createWindLineEff() {
    m_pPlay_Layer->removeChildByTag(TAG_WIND);
    const Size win = Win();
    Texture* tex = TextureCache::instance().addImage("MG_08_Eff_01(240x240).png");
    const float row = m_bBooster_On ? 240.f : 0.f;
    Sprite* wind = Sprite::createWithTexture(tex, Rect(0, row, 240, 240));
    wind->setScaleX(2.f * m_fScale_X);
    wind->setScaleY(2.f * m_fScale_Y);
    wind->setAnchorPoint(Point(0.5f, 0.f));
    wind->setPosition(0.5f * win.width, 0.f);
    Animation* a = Animation::create();
    a->addSpriteFrameWithTexture(tex, Rect(0, row, 240, 240));
    a->addSpriteFrameWithTexture(tex, Rect(240, row, 240, 240));
    a->setDelayPerUnit(0.05f);
    wind->runAction(RepeatForever::create(Animate::create(a)));
    m_pPlay_Layer->addChild(wind, kTop_Z, TAG_WIND);
}

// ===========================================================================
// frame callbacks
// ===========================================================================

void Scene_Game_07::Fever_Stage_Change(int stage, bool) {
    // Stages 1 and 2 change nothing here: their row counts are picked up by the timer, and their
    // layout at the next redraw. Within this class bonus mode is left only through stage 0.
    if (stage == 0) {
        m_Row_Counter = 0;
        m_bItem_Phase = false;
        resetWaveLayout(0);
        m_bBonus_Mode = false;
        allObjVisibleSet(m_pObjects, true);
        allObjVisibleSet(m_pBonus_Objects, false);
    } else if (stage == Scene_Game_UI::BONUS_STAGE) {
        m_Row_Counter = 0;
        m_bItem_Phase = false;
        m_bBonus_Mode = true;
        allObjVisibleSet(m_pObjects, false);
        allObjVisibleSet(m_pBonus_Objects, true);
    }
}
