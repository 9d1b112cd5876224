/*
 * Runs a falling game in which the hero stays at one height while objects rise past him. Timers
 * fill two lists, ordinary objects and bonus stars, and both go on filling whatever the mode;
 * Fever_Stage_Change decides which one is shown. update steers the hero, walks the shown list
 * through Catch and removes what was taken, while an object nobody takes goes through
 * sel_removeSpr when its rise ends. A bird can start the stun and a magnet star the magnet;
 * gameLoop counts both down in ticks of 0.2 seconds. An object's tag tells its list, so tag and
 * list must agree.
 */
#include "Scene_Game_10.h"

#include <cmath>

#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/BezierTo.h"
#include "engine/CallFuncN.h"
#include "engine/Director.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

const char* const kTag = "Scene_Game_10";

const char* const kPicBg = "MG_11_Bg(480x649).png";
const char* const kPicHero = "MG_11_Cha(124x118).png";
const char* const kPicStar = "MG_11_Obj_01(62x62).png";
const char* const kPicMagnet = "MG_11_Item_01(64x70).png";
const char* const kPicBird = "MG_11_Mon_01(50x50).png";
const char* const kPicCloud = "MG_11_Obj_02(199x241).png";
const char* const kPicFastCloud = "MG_11_Obj_03(120x158).png";
const char* const kPicSparkle = "MG_11_Eff_01(128x128).png";

const char* const kSndMagnet = "SOUND_item_auto.wav";
const char* const kSndBirdHit = "SOUND_west_hit.wav";
const char* const kSndStar = "SOUND_get_honey.wav";
const char* const kSndBirdFall = "SOUND_FJ_hit.wav";
const char* const kSounds[] = {kSndMagnet, kSndBirdHit, kSndStar, kSndBirdFall};

const float kHeroY = 0.65f;     // of H
const float kRiseTime = 3.f;    // from y 0 to 0.9 H
const float kRiseTop = 0.9f;    // of H
const float kMagnetLine = 0.4f; // of H: the magnet pulls what is above
// Counted by gameLoop every 0.2 seconds. The first tick can come right after the catch, so six
// ticks last between 1.0 and 1.2 seconds and fifteen between 2.8 and 3.0.
const int kStunTicks = 6;
const int kMagnetTicks = 15;

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

}  // namespace

Scene_Game_10::Scene_Game_10() : Scene_Game_Common(GAME_ID) {}

Scene_Game_10::~Scene_Game_10() {
    Free_List(m_pObjects);
    Free_List(m_pBonus_Stars);
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// Initialisation
// ===========================================================================

bool Scene_Game_10::init() {
    if (!Init_Common("Scene_Game_10::init", 0, true)) return false;
    // Without its row even a draw of 0 brings no magnet.
    if (!Param_Row(GAME_ID)) m_Special_Rate = -1;

    m_bGame_Start = false;
    m_bFever_Flag = false;
    m_pObjects = Make_List();
    m_pBonus_Stars = Make_List();

    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);
    Build_Background();

    schedule(&Scene_Game_10::gameLoop, 0.2f);
    schedule(&Scene_Game_10::magnetLoop, 0.2f);
    schedule(&Scene_Game_10::cloudLoop, 10.f);
    schedule(&Scene_Game_10::fastCloudLoop, 5.f);
    scheduleUpdate();

    if (!Make_Frame(99999)) return false;
    // update and magnetLoop use m_pHero without a null test, so the hero has to be built before
    // the timers first run.
    Build_Hero();
    Fever_Stage_Change(0, false);
    return true;
}

void Scene_Game_10::Build_Background() {
    const Size& win = Director::instance().getWinSize();
    Sprite* bg = Sprite::create(kPicBg);
    bg->setPosition(0.5f * win.width, 0.45f * win.height);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(bg, 0);
}

void Scene_Game_10::Build_Hero() {
    const Size& win = Director::instance().getWinSize();
    m_pHero = Sprite::create(kPicHero, Rect(0, 0, 124, 118));
    m_pHero->setPosition(0.5f * win.width, kHeroY * win.height);
    m_pHero->setScaleX(0.7f * m_fScale_X);
    m_pHero->setScaleY(0.7f * m_fScale_Y);
    m_pPlay_Layer->addChild(m_pHero, 5, TAG_HERO);
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Game_10::update(float dt) {
    (void)dt;
    const Size& win = Director::instance().getWinSize();
    // m_fSteer is a distance per frame; dt plays no part. The clamp and the steering also work
    // while the game isn't being played, since Playing() is asked only below.
    float x = m_pHero->getPositionX() + m_fSteer;
    if (x < 0.1f * win.width) x = 0.1f * win.width;
    if (x > 0.9f * win.width) x = 0.9f * win.width;
    m_pHero->setPositionX(x);
    // A stunned hero spins on by 15 degrees a frame from wherever he was. Once the stun ends, the
    // next frame sets the angle straight from the tilt, so nothing has to be reset.
    m_pHero->setRotation(m_bStunned ? m_pHero->getRotation() + 15.f : m_fSteer * 3.f);

    if (!Playing()) return;

    // Takes are collected and removed after the walk, which must not see its
    // array change under it.
    Array* tested = m_bBonus_Mode ? m_pBonus_Stars : m_pObjects;
    std::vector<Node*> taken;
    // Read once before the walk: a magnet star caught in this frame starts to pull in the next
    // one, and the rest of the list is still tested by touch.
    const bool magnet = m_bMagnet;
    for (Ref* r : tested->objects()) Catch(static_cast<Node*>(r), magnet, taken);
    for (Node* n : taken) sel_removeSpr(n);
}

// Decides the fate of one object and only notes it in taken, as the caller is still walking the
// list. With the magnet on, height alone counts; otherwise the hero must be near the object in
// both axes.
void Scene_Game_10::Catch(Node* object, bool magnet, std::vector<Node*>& taken) {
    const Size& win = Director::instance().getWinSize();
    const Point at = object->getPosition();
    const int tag = object->getTag();
    const bool star = tag == TAG_STAR || tag == TAG_BONUS_STAR;
    if (magnet) {
        // At a height of 800 the line lies at 320: a star at 300 is left to rise, one at 330 is
        // taken at any x.
        if (at.y < kMagnetLine * win.height) return;
        const Point hero = m_pHero->getPosition();
        if (star) {
            Play(kSndStar);
            Score_Star(hero.x, hero.y, hero.x, hero.y);
            createMagnetGetEff(at, Stage());
            taken.push_back(object);
        } else if (tag == TAG_MAGNET_STAR) {
            processQVMagnet();
            Play(kSndMagnet);
            Report_Special();
            createMagnetGetEff(at, KIND_BONUS);
            taken.push_back(object);
        }
        // Birds end here too, so none can stun the hero while the magnet pulls.
        return;
    }
    // Asked anew for each object: once a bird has stunned him, the rest of this walk takes
    // nothing.
    if (m_bStunned) return;
    const Point hero = m_pHero->getPosition();
    if (std::fabs(at.x - hero.x) > 40.f * m_fScale_X || std::fabs(at.y - hero.y) > 40.f * m_fScale_Y) return;
    if (star) {
        Play(kSndStar);
        Score_Star(at.x, at.y, at.x, at.y);
    } else if (tag == TAG_BIRD) {
        createBirdDieEff(at);
        if (Report_Miss(at.x, at.y)) processQVMiss();
    } else if (tag == TAG_MAGNET_STAR) {
        processQVMagnet();
        Play(kSndMagnet);
        Report_Special();
    } else {
        return;
    }
    taken.push_back(object);
}

void Scene_Game_10::Score_Star(float x, float y, float effectX, float effectY) {
    Report_Hit(m_Point, x, y, 0.1f, 0, effectX, effectY);
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Game_10::ccTouchesBegan(const TouchSet& touches) { (void)touches; }

void Scene_Game_10::ccTouchesMoved(const TouchSet& touches) { (void)touches; }

void Scene_Game_10::didAccelerate(const Acceleration& acceleration) {
    // A reading of 0.5 at scale 1 gives 15 units a frame and, in update, a lean of 45 degrees.
    m_fSteer = static_cast<float>(acceleration.x * 30.0 * m_fScale_X);
}

void Scene_Game_10::Fever_Stage_Change(int stage, bool flag) {
    (void)flag;
    if (stage != 0 && stage != Scene_Game_UI::BONUS_STAGE) return;
    m_bBonus_Mode = stage == Scene_Game_UI::BONUS_STAGE;
    // Hidden objects keep rising and removing themselves, so the list that comes back is already
    // spread over the screen.
    for (Ref* r : m_pObjects->objects()) static_cast<Node*>(r)->setVisible(!m_bBonus_Mode);
    for (Ref* r : m_pBonus_Stars->objects()) static_cast<Node*>(r)->setVisible(m_bBonus_Mode);
}

void Scene_Game_10::sel_removeSpr(Node* node) {
    Remove_Object(node->getTag() == TAG_BONUS_STAR ? m_pBonus_Stars : m_pObjects, node);
}

// ===========================================================================
// Timers
// ===========================================================================

void Scene_Game_10::gameLoop(float dt) {
    (void)dt;
    // The cast cuts toward zero, so a runs from -2 to 2 and the three neighbouring columns a + 2
    // to a + 4 stay within 0 to 6. At tick 5 the sine is about 0.997, a is 2, and columns 4, 5 and
    // 6 get stars.
    const int a = static_cast<int>(2.5 * std::sin(0.3 * m_Stream_Ticks));
    for (int c = a + 2; c <= a + 4; ++c) createStar(c, KIND_BONUS, true);
    ++m_Stream_Ticks;

    Spawn_By_Stage(Stage());

    if (m_bStunned) {
        ++m_Stun_Ticks;
        m_pHero->setVisible(!m_pHero->isVisible());
        if (m_Stun_Ticks >= kStunTicks) processQVMissEnd();
    }
    if (m_bMagnet) {
        ++m_Magnet_Ticks;
        if (m_Magnet_Ticks >= kMagnetTicks) processQVMagnetEnd();
    }
}

// The star and the bird of one tick draw their columns separately, so they can share one. Bonus
// time takes the default branch and goes on laying hidden plain stars for the time after it.
void Scene_Game_10::Spawn_By_Stage(int stage) {
    const int column = Draw(COLUMNS);
    switch (stage) {
        case 1:
            if (Draw(100) <= 80) createStar(column, 1, false);
            if (Draw(100) <= 10) createBird(Draw(COLUMNS));
            break;
        case 2:
            createStar(column, 2, false);
            if (Draw(100) <= 20) createBird(Draw(COLUMNS));
            break;
        default:  // 0 and bonus time
            if (Draw(100) <= 60) createStar(column, 0, false);
            break;
    }
}

void Scene_Game_10::magnetLoop(float dt) {
    (void)dt;
    if (!m_bMagnet) return;
    // Sparkles hang on the marker, not on the play layer, so they follow the hero and go with the
    // marker when the magnet ends.
    Node* marker = m_pHero->getChildByTag(TAG_MARKER);
    if (!marker) return;
    Sprite* sparkle = Sprite::create(kPicSparkle);
    sparkle->setOpacity(0);
    sparkle->setScaleX(2.f * m_fScale_X);
    sparkle->setScaleY(2.f * m_fScale_Y);
    sparkle->setPosition(62.f, 44.f);
    marker->addChild(sparkle);
    sparkle->runAction(Sequence::create(
        {Spawn::create({EaseIn::create(ScaleTo::create(0.7f, 0.f), 1.f), EaseOut::create(FadeIn::create(0.7f), 2.f)}),
         CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
}

void Scene_Game_10::cloudLoop(float dt) {
    (void)dt;
    const Size& win = Director::instance().getWinSize();
    const float x = m_bCloud_Right ? win.width : 0.f;
    Sprite* cloud = Sprite::create(kPicCloud);
    cloud->setPosition(x, -0.2f * win.height);
    cloud->setScaleX(2.f * m_fScale_X);
    cloud->setScaleY(2.f * m_fScale_Y);
    m_pPlay_Layer->addChild(cloud, 1);
    cloud->runAction(Sequence::create({MoveTo::create(12.f, Point(x, 1.1f * win.height)),
                                       CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
    m_bCloud_Right = !m_bCloud_Right;
}

void Scene_Game_10::fastCloudLoop(float dt) {
    (void)dt;
    const Size& win = Director::instance().getWinSize();
    Sprite* cloud = Sprite::create(kPicFastCloud);
    cloud->setPosition(0.5f * win.width, -0.3f * win.height);
    cloud->setScaleX(4.f * m_fScale_X);
    cloud->setScaleY(4.f * m_fScale_Y);
    cloud->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR});
    m_pPlay_Layer->addChild(cloud, 0);
    cloud->runAction(Sequence::create({MoveTo::create(5.f, Point(0.5f * win.width, 2.f * win.height)),
                                       CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
}

// ===========================================================================
// Objects
// ===========================================================================

float Scene_Game_10::Column_X(int column) const {
    const float W = Director::instance().getWinSize().width;
    // At width 480 and scale 1 the columns are (480 - 60) / 7 = 60 wide, so the centres run from
    // 60 for column 0 to 420 for column 6.
    const float w = (W - 60.f * m_fScale_X) / COLUMNS;
    return 30.f * m_fScale_X + (column + 0.5f) * w;
}

Sprite* Scene_Game_10::Star_Sprite(int cell) const {
    Sprite* star = Sprite::create(kPicStar, Rect(62.f * (cell % 2), 62.f * (cell / 2), 62, 62));
    star->setScaleX(0.6f * m_fScale_X);
    star->setScaleY(0.6f * m_fScale_Y);
    return star;
}

// Puts a sprite at the foot of its column and sends it up. The caller must add it to the list that
// fits the tag, or sel_removeSpr looks in the wrong one at the end of the rise.
Sprite* Scene_Game_10::Riser(Sprite* sprite, int column, int tag) {
    const float H = Director::instance().getWinSize().height;
    const float x = Column_X(column);
    sprite->setPosition(x, 0.f);
    m_pPlay_Layer->addChild(sprite, 1, tag);
    sprite->runAction(Sequence::create(
        {MoveTo::create(kRiseTime, Point(x, kRiseTop * H)), CallFuncN::create(this, &Scene_Game_10::sel_removeSpr)}));
    return sprite;
}

void Scene_Game_10::createStar(int column, int kind, bool bonus) {
    if (column < 0 || column >= COLUMNS || kind < 0 || kind > KIND_BONUS) {
        QV_LOGE(kTag, "Scene_Game_10::createStar: column %d kind %d refused", column, kind);
        return;
    }
    Array* list = bonus ? m_pBonus_Stars : m_pObjects;
    if (!Has_Room(list)) return;
    Sprite* star = Riser(Star_Sprite(kind), column, bonus ? TAG_BONUS_STAR : TAG_STAR);
    star->setVisible(bonus == m_bBonus_Mode);
    list->addObject(star);
    // Only kinds 0 and 1 can turn into magnet stars. A bonus star must therefore be laid with a
    // higher kind, as the new tag would send its removal to m_pObjects.
    if (kind > 1) return;
    if (Draw(10000) > m_Special_Rate) return;
    star->setTag(TAG_MAGNET_STAR);
    Sprite* magnet = Sprite::create(kPicMagnet, Rect(0, 0, 64, 70));
    magnet->setAnchorPoint(Point(0.5f, 0.f));
    magnet->setPosition(31.f, 31.f);
    star->addChild(magnet);
    Animation* frames = Animation::create();
    for (int i = 0; i < 4; ++i) frames->addSpriteFrameWithFileName(kPicMagnet, Rect(64.f * i, 0, 64, 70));
    frames->setDelayPerUnit(0.1f);
    magnet->runAction(RepeatForever::create(Animate::create(frames)));
}

void Scene_Game_10::createBird(int column) {
    if (column < 0 || column >= COLUMNS) {
        QV_LOGE(kTag, "Scene_Game_10::createBird: column %d refused", column);
        return;
    }
    if (!Has_Room(m_pObjects)) return;
    // The tiny holder carries the rise, the scale and the tag, while the bird on its middle spins
    // by itself.
    Sprite* holder = Sprite::create(kPicBird, Rect(0, 0, 4, 4));
    holder->setScaleX(1.2f * m_fScale_X);
    holder->setScaleY(1.2f * m_fScale_Y);
    Sprite* bird = Sprite::create(kPicBird);
    bird->setPosition(2.f, 2.f);
    holder->addChild(bird);
    bird->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    Riser(holder, column, TAG_BIRD);
    holder->setVisible(!m_bBonus_Mode);
    m_pObjects->addObject(holder);
}

void Scene_Game_10::processQVMiss() {
    m_bStunned = true;
    m_Stun_Ticks = 0;
}

void Scene_Game_10::processQVMissEnd() {
    m_bStunned = false;
    m_pHero->setVisible(true);
}

// Also frees a stunned hero at once. A catch during a running magnet restarts the count, and the
// old marker goes first, so there is never more than one.
void Scene_Game_10::processQVMagnet() {
    processQVMissEnd();
    m_bMagnet = true;
    m_Magnet_Ticks = 0;
    m_pHero->removeChildByTag(TAG_MARKER);
    Sprite* marker = Sprite::create(kPicStar, Rect(0, 0, 8, 8));
    marker->setPosition(0.f, 0.f);
    m_pHero->addChild(marker, 0, TAG_MARKER);
}

void Scene_Game_10::processQVMagnetEnd() {
    m_bMagnet = false;
    m_pHero->removeChildByTag(TAG_MARKER);
}

void Scene_Game_10::createBirdDieEff(const Point& at) {
    Play(kSndBirdHit);
    Play(kSndBirdFall);
    // The fall ends up to about 150 units to either side. From x 200 with a draw of 225 at scale 1
    // the bird comes down at x 275, bent by a control point at x 237.5 and 150 above the start.
    const float x = at.x + static_cast<float>(Draw(300) - 150) * m_fScale_X;
    Sprite* bird = Sprite::create(kPicBird);
    bird->setPosition(at);
    bird->setScaleX(1.2f * m_fScale_X);
    bird->setScaleY(1.2f * m_fScale_Y);
    m_pPlay_Layer->addChild(bird, 0);
    BezierConfig path;
    path.endPosition = Point(x, 0.f);
    path.controlPoint1 = path.controlPoint2 = Point(0.5f * (at.x + x), at.y + 150.f * m_fScale_Y);
    bird->runAction(
        Sequence::create({BezierTo::create(1.f, path), CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
}

// Flies a copy, as the caught star itself is removed in the same frame. The target is the hero's
// place at the moment of the catch; he may have moved on when the copy arrives.
void Scene_Game_10::createMagnetGetEff(const Point& from, int cell) {
    Sprite* star = Star_Sprite(cell >= 0 && cell <= KIND_BONUS ? cell : 0);
    star->setPosition(from);
    m_pPlay_Layer->addChild(star, 1);
    star->runAction(Sequence::create(
        {MoveTo::create(0.2f, m_pHero->getPosition()), CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
}
