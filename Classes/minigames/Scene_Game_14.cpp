/*
 * Runs a side-view swimming game from timers, a per-frame update and action call-backs that share
 * three retained lists: fish, stars and magnet rings. The timers put sprites into a list and onto
 * the play layer; fish then travel by actions, while update shifts the stars by hand. update also
 * applies gravity to the hero and tests him against fish and stars, and m_Kind keeps a contact
 * from counting twice. Whatever leaves a list goes through Remove_Object, so list and layer stay
 * in step. Game state and stage are read from the frame that Make_Frame builds.
 */
#include "Scene_Game_14.h"

#include <cmath>
#include <vector>

#include "MG14_Fish.h"
#include "MG14_Star.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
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

const char* const kTag = "Scene_Game_14";

const char* const kPicFish[3] = {"MG_15_Fish_01(101x65).png", "MG_15_Fish_02(133x84).png",
                                 "MG_15_Fish_03(158x86).png"};
// The three fish tables share one index: 0 small, 1 medium, 2 big. A size is one frame's cell in
// the picture and has to change together with the artwork.
const Size kFish_Size[3] = {{101, 65}, {133, 84}, {158, 86}};
const float kFish_Scale[3] = {0.8f, 0.9f, 1.f};
const char* const kPicStar = "MG_15_Obj_01(62x62).png";
const char* const kPicItem = "MG_15_Item_01(64x70).png";
const char* const kPicHero = "MG_15_Cha(132x118).png";
const char* const kPicAlert = "MG_15_Ef_01(54x66).png";
const char* const kPicBg = "MG_15_Bg_01(480x480).png";
const char* const kPicBg_Far = "MG_15_Bg_02(960x649).png";
const char* const kPicRing = "MG_11_Eff_01(128x128).png";
const char* const kSndMagnet = "SOUND_item_auto.wav";

// Extra crossing seconds of a small fish and crossing seconds of a medium one,
// by a draw of 5.
const float kSmall_Extra[5] = {0.f, 0.5f, 1.f, 1.5f, 2.f};
const float kMedium_Time[5] = {5.f, 3.5f, 3.1f, 5.f, 3.f};

// 792 is 6 x 132, the seventh cell of the hero's picture, just past the six cells the swim
// animation uses.
const float kHurt_Frame_X = 792.f;

// Table look-up that answers the first entry for an index out of range, negative ones included.
template <std::size_t N>
float Entry(const float (&table)[N], int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? table[i] : table[0];
}

}  // namespace

Scene_Game_14::Scene_Game_14() : Scene_Game_Common(GAME_ID) {}

Scene_Game_14::~Scene_Game_14() {
    // The lists and textures were retained by this class, so their references are given up here.
    // The hero and the two boxes were not; the play layer holds them.
    Free_List(m_pFish);
    Free_List(m_pStars);
    Free_List(m_pRings);
    for (Texture* t : {m_pTex_Fish[0], m_pTex_Fish[1], m_pTex_Fish[2], m_pTex_Star, m_pTex_Item, m_pTex_Hero,
                       m_pTex_Alert}) {
        if (t) t->release();
    }
    SoundEngine::instance().unloadEffect(kSndMagnet);
}

// ===========================================================================
// Initialisation
// ===========================================================================

bool Scene_Game_14::init() {
    if (!Init_Common("Scene_Game_14::init", 0, false)) return false;
    const Size win = Win();
    SoundEngine::instance().preloadEffect(kSndMagnet);
    // The lists have to exist before the first spawn: Has_Room answers false for a null list, and
    // New_Fish and New_Star add to them unchecked.
    m_pFish = Make_List();
    m_pStars = Make_List();
    m_pRings = Make_List();
    m_fHero_Start_Y = win.height / 1.4f;
    // Gravity and drift are amounts per update call, not per second. At 0.012 W a call, a star
    // needs about 83 calls to cross the window.
    m_fGravity = 0.00017f * win.height;
    m_fDrift = 0.012f * win.width;

    scheduleUpdate();
    schedule(&Scene_Game_14::MG14_FishSet, 1.f);
    schedule(&Scene_Game_14::MG14_StarSet, 0.4f);
    schedule(&Scene_Game_14::MG14_magnetLoop, 0.2f);
    schedule(&Scene_Game_14::MG14_BonusStarSet, 0.2f);

    Load_Textures();
    Build_Background();
    Build_Hero();
    // Playing() and Stage() read the frame, so it is built before the first spawns. MG14_FishSet
    // adds nothing unless the frame is in play; MG14_StarSet has no such test and can put out
    // stars before play starts.
    if (!Make_Frame(100)) return false;
    MG14_FishSet();
    MG14_StarSet();
    return true;
}

void Scene_Game_14::Load_Textures() {
    TextureCache& cache = TextureCache::instance();
    for (int i = 0; i < 3; ++i) m_pTex_Fish[i] = cache.addImage(kPicFish[i]);
    m_pTex_Star = cache.addImage(kPicStar);
    m_pTex_Item = cache.addImage(kPicItem);
    m_pTex_Hero = cache.addImage(kPicHero);
    m_pTex_Alert = cache.addImage(kPicAlert);
    // Held for the whole game because sprites are made from these pointers long after loading. A
    // null texture is skipped here and in the destructor.
    for (Texture* t : {m_pTex_Fish[0], m_pTex_Fish[1], m_pTex_Fish[2], m_pTex_Star, m_pTex_Item, m_pTex_Hero,
                       m_pTex_Alert}) {
        if (t) t->retain();
    }
}

void Scene_Game_14::Build_Background() {
    const Size win = Win();
    Add_Sprite(kPicBg, Rect(0, 0, 480, 480), Point(0.5f, 0.5f), Point(0.5f * win.width, 0.45f * win.height), 0);
    // Two copies scroll left for ever, each put back at its start after 2 W.
    for (int i = 0; i < 2; ++i) {
        // The 960-wide picture at the 480-wide design scale covers 2 W, so copies centred at W and
        // 3 W lie edge to edge. After 8 s they stand at -W and W, and the jump back shows the same
        // view.
        const Point start((i == 0 ? 1.f : 3.f) * win.width, 0.45f * win.height);
        Sprite* far = Add_Sprite(kPicBg_Far, Rect(0, 0, 960, 649), Point(0.5f, 0.5f), start, 0);
        CallFuncN* back = i == 0 ? CallFuncN::create(this, &Scene_Game_14::MG14_MovingBackgroundEnd)
                                 : CallFuncN::create(this, &Scene_Game_14::MG14_MovingBackground02End);
        far->runAction(RepeatForever::create(Sequence::create({MoveBy::create(8.f, Point(-2.f * win.width, 0)), back})));
    }
}

void Scene_Game_14::Build_Hero() {
    const Size win = Win();
    m_pHero = Sprite::createWithTexture(m_pTex_Hero, Rect(0, 0, 132, 118));
    m_pHero->setPosition(0.25f * win.width, m_fHero_Start_Y);
    m_pHero->setScaleX(0.9f * m_fScale_X);
    m_pHero->setScaleY(0.9f * m_fScale_Y);
    m_pPlay_Layer->addChild(m_pHero, 2, TAG_HERO);
    Action* swim = RepeatForever::create(Animate::create(Sheet(m_pTex_Hero, 132, 118, 7, 0, 6, 0.08f)));
    // The tag lets Fish_Hit stop the swim without touching any other action on the hero.
    swim->setTag(ACTION_SWIM);
    m_pHero->runAction(swim);

    // Fish are tested against this small box, so only a hit near the hero's middle counts; stars
    // are tested against his whole sprite.
    m_pHit_Box = Box(0.05f * win.width, 0.0175f * win.height, TAG_HIT_BOX);
    m_pHit_Box->setBlendFunc(BlendFunc{BLEND_DST_COLOR, BLEND_ONE});  // only brightens what lies under it
    // The magnet's range: about 0.42 W to each side of the hero and 0.3 H up and down. It is kept
    // fully transparent.
    m_pMagnet_Box = Box(win.width / 1.2f, 0.6f * win.height, TAG_MAGNET_BOX);
    m_pMagnet_Box->setOpacity(0);
}

// The sprite gets no picture; its content size alone gives the bounding box that Meets compares.
Sprite* Scene_Game_14::Box(float w, float h, int tag) {
    Sprite* s = Sprite::create();
    s->setContentSize(Size(w, h));
    s->setColor(Color3B(255, 0, 0));
    s->setPosition(m_pHero->getPosition());
    m_pPlay_Layer->addChild(s, 10, tag);
    return s;
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Game_14::update(float dt) {
    (void)dt;
    const Size win = Win();
    const bool playing = Playing();
    // Clears once on entering bonus time; any other stage rearms the flag for the next one.
    if (Stage() == Scene_Game_UI::BONUS_STAGE) {
        if (!m_bBonus_Cleared) Clear_For_Bonus();
    } else {
        m_bBonus_Cleared = false;
    }
    Drop_Stars();
    Follow_Hero();
    if (playing && m_bMagnet) Pull_Stars();
    Drift_Stars();
    // The tests come before the move, so the hero and both boxes still stand where the previous
    // frame placed them together.
    if (playing) {
        Take_Magnet();
        Take_Star();
        Fish_Test();
        // A touch sets the rise to 0.005 H and each frame takes off 0.00017 H, so he climbs for 29
        // frames, about 0.07 H in all, before he sinks.
        m_fRise -= m_fGravity;
        m_pHero->setPositionY(m_pHero->getPositionY() + m_fRise);
    }
    const float y = m_pHero->getPositionY();
    // Only the position is clamped; m_fRise keeps falling while he rests on the lower limit. The
    // next touch overwrites it, so the kick is as strong from there as from anywhere else.
    if (y < 0.15f * win.height) m_pHero->setPositionY(0.15f * win.height);
    if (y > 0.78f * win.height) m_pHero->setPositionY(0.78f * win.height);

    const Point hero = m_pHero->getPosition();
    m_pHit_Box->setPosition(hero.x, hero.y - 0.008f * win.height);
    m_pMagnet_Box->setPosition(hero);
    for (Ref* r : m_pRings->objects()) static_cast<Node*>(r)->setPosition(hero.x, hero.y + 0.03f * win.height);
}

bool Scene_Game_14::Meets(const Node* a, const Node* b) const {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// Fish and magnet items go, other stars stay. Once is enough, because MG14_FishSet and
// MG14_StarSet add nothing in the bonus stage.
void Scene_Game_14::Clear_For_Bonus() {
    m_bBonus_Cleared = true;
    while (m_pFish->count() > 0) Remove_Object(m_pFish, static_cast<Node*>(m_pFish->lastObject()));
    // Collected first and removed afterwards, since a removal inside the loop would change the
    // list while it is being walked.
    std::vector<Node*> items;
    for (Ref* r : m_pStars->objects()) {
        if (static_cast<MG14_Star*>(r)->m_Kind == MG14_Star::KIND_MAGNET) items.push_back(static_cast<Node*>(r));
    }
    for (Node* n : items) Remove_Object(m_pStars, n);
}

void Scene_Game_14::Drop_Stars() {
    const float top = 0.85f * Win().height;
    std::vector<Node*> gone;
    for (Ref* r : m_pStars->objects()) {
        if (static_cast<Node*>(r)->getPositionY() >= top) gone.push_back(static_cast<Node*>(r));
    }
    for (Node* n : gone) Remove_Object(m_pStars, n);
}

void Scene_Game_14::Follow_Hero() {
    const Size win = Win();
    const float heroY = m_pHero->getPositionY();
    for (Ref* r : m_pFish->objects()) {
        auto* f = static_cast<MG14_Fish*>(r);
        // Fish_Hit changes m_Kind, which also takes a struck big fish out of the steering here.
        if (!f->m_bFollowing || f->m_Follow_Steps >= FOLLOW_STEPS || f->m_Kind != MG14_Fish::KIND_BIG) continue;
        const float d = heroY - f->getPositionY();
        // Within 0.01 H the fish holds its height and no step is counted, so a hero who keeps
        // level with it delays the dash. Its 55 steps of 0.004 H shift it by 0.22 H at most.
        if (std::fabs(d) <= 0.01f * win.height) continue;
        f->setPositionY(f->getPositionY() + (d > 0.f ? 0.004f : -0.004f) * win.height);
        ++f->m_Follow_Steps;
    }
    for (Ref* r : m_pFish->objects()) {
        auto* f = static_cast<MG14_Fish*>(r);
        if (f->m_Follow_Steps < FOLLOW_STEPS || !f->m_bFollowing) continue;
        // Cleared before the dash, so the sequence starts once per fish. From its stop at 0.83 W
        // the dash carries it to -0.67 W.
        f->m_bFollowing = false;
        f->runAction(Sequence::create({CallFuncN::create(this, &Scene_Game_14::MG14_EffectAlert),
                                       DelayTime::create(0.3f), MoveBy::create(1.8f, Point(-1.5f * win.width, 0)),
                                       CallFuncN::create(this, &Scene_Game_14::MG14_RemoveFish)}));
    }
}

void Scene_Game_14::Pull_Stars() {
    const Size win = Win();
    // The target lies 0.2 W in front of the hero and is fixed at capture; it does not follow his
    // later moves.
    const Point to(m_pHero->getPositionX() + 0.2f * win.width, m_pHero->getPositionY());
    for (Ref* r : m_pStars->objects()) {
        auto* s = static_cast<MG14_Star*>(r);
        if (s->m_Kind != MG14_Star::KIND_STAR || !Meets(s, m_pMagnet_Box)) continue;
        // The new kind keeps Take_Star and the next pull off this star, and leaves its score to
        // MG14_RemoveObject at the end of the flight.
        s->m_Kind = MG14_Star::KIND_TAKEN;
        s->runAction(Sequence::create({MoveTo::create(0.2f, to), CallFuncN::create(this, &Scene_Game_14::MG14_RemoveObject)}));
    }
}

// Stars drift in every state; one that has left the screen to the left can no
// longer be touched, so it goes (a star on its way to the hero never leaves).
void Scene_Game_14::Drift_Stars() {
    const float step = Stage() == Scene_Game_UI::BONUS_STAGE ? 2.f * m_fDrift : m_fDrift;
    std::vector<Node*> gone;
    for (Ref* r : m_pStars->objects()) {
        auto* s = static_cast<MG14_Star*>(r);
        s->setPositionX(s->getPositionX() - step);
        // The right edge is tested, so a star goes only when it is wholly outside.
        if (s->m_Kind != MG14_Star::KIND_TAKEN && s->boundingBox().getMaxX() < 0.f) gone.push_back(s);
    }
    for (Node* n : gone) Remove_Object(m_pStars, n);
}

void Scene_Game_14::Take_Magnet() {
    for (Ref* r : m_pStars->objects()) {
        auto* s = static_cast<MG14_Star*>(r);
        if (s->m_Kind != MG14_Star::KIND_MAGNET || !Meets(s, m_pHero)) continue;
        SoundEngine::instance().playEffect(kSndMagnet);
        s->m_Kind = MG14_Star::KIND_TAKEN;
        m_bMagnet = true;
        Report_Special();
        // The removal changes the list under the loop, so the method has to return before the next
        // step; one magnet at most is taken per frame.
        Remove_Object(m_pStars, s);
        // A magnet taken while another is active starts the count afresh. Rings still open at that
        // moment count towards the new one when they end.
        m_Ring_Count = 0;
        return;
    }
}

// Takes one star per frame and returns right after the removal, for the same reason as
// Take_Magnet. A second star touched at once has to wait for a later frame.
void Scene_Game_14::Take_Star() {
    for (Ref* r : m_pStars->objects()) {
        auto* s = static_cast<MG14_Star*>(r);
        if (s->m_Kind != MG14_Star::KIND_STAR || !Meets(s, m_pHero)) continue;
        s->m_Kind = MG14_Star::KIND_TAKEN;
        QV_LOGD(kTag, "별과 접촉했다");
        if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
        const Point at = s->getPosition();
        Report_Hit(m_Point, at.x, at.y, 0.3f, 0, at.x, at.y);
        Remove_Object(m_pStars, s);
        return;
    }
}

void Scene_Game_14::Fish_Test() {
    if (m_bHurt) return;
    for (Ref* r : m_pFish->objects()) {
        auto* f = static_cast<MG14_Fish*>(r);
        if (f->m_Kind == MG14_Fish::KIND_HIT || !Meets(f, m_pHit_Box)) continue;
        Fish_Hit(f);
        return;
    }
}

void Scene_Game_14::Fish_Hit(MG14_Fish* fish) {
    const Size win = Win();
    fish->m_Kind = MG14_Fish::KIND_HIT;
    QV_LOGD(kTag, "물고기와 접촉했다");
    m_bHurt = true;
    const bool unshielded = Report_Miss(0.f, 0.f);
    // The swim has to stop first, or its next frame would replace the hurt cell. Without a penalty
    // he just holds his last swim cell while he blinks.
    m_pHero->stopActionByTag(ACTION_SWIM);
    if (unshielded) m_pHero->setTextureRect(Rect(kHurt_Frame_X, 0, 132, 118));

    const Point at = fish->getPosition();
    // This also ends the fish's own removal step, so the new sequence has to bring its own
    // MG14_RemoveFish; otherwise the fish would stay in the list and use up room.
    fish->stopAllActions();
    BezierConfig away;
    // Both control points lie 0.3 H above the fish and the end a full H below it, so it hops up
    // and then drops out of view.
    away.controlPoint1 = away.controlPoint2 = Point(at.x + 0.01f * win.width, at.y + 0.3f * win.height);
    away.endPosition = Point(at.x + 0.01f * win.width, at.y - win.height);
    fish->runAction(Sequence::create({Spawn::create({BezierTo::create(0.8f, away), RotateBy::create(0.6f, 120.f)}),
                                      CallFuncN::create(this, &Scene_Game_14::MG14_RemoveFish)}));

    // Five blinks of 0.14 s keep him hurt for 0.7 s, during which Fish_Test returns at once.
    m_pHero->runAction(Sequence::create(
        {Repeat::create(Sequence::create({FadeOut::create(0.07f), FadeIn::create(0.07f)}), 5),
         CallFunc::create(this, &Scene_Game_14::MG14_UndeadPlayerEnd)}));
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Game_14::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || !Playing()) return;
    // Assigned, not added, so quick taps do not build up speed.
    m_fRise = 0.005f * Win().height;
    m_bTouching = true;
}

void Scene_Game_14::ccTouchesMoved(const TouchSet& touches) { (void)touches; }

void Scene_Game_14::ccTouchesEnded(const TouchSet& touches) {
    (void)touches;
    m_bTouching = false;
}

void Scene_Game_14::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    // The stage is not stored, because Stage() asks the frame for it each time.
    m_bFever_Flag = flag;
}

void Scene_Game_14::MG14_MovingBackgroundEnd(Node* node) {
    node->setPosition(Win().width, 0.45f * Win().height);
}

void Scene_Game_14::MG14_MovingBackground02End(Node* node) {
    node->setPosition(3.f * Win().width, 0.45f * Win().height);
}

// End of a big fish's arrival; from here on Follow_Hero steers it.
void Scene_Game_14::MG14_FollowingQV(Node* node) { static_cast<MG14_Fish*>(node)->m_bFollowing = true; }

// The alert is in no list, so its own last action has to remove it. It shrinks from scale 2 to
// half size, grows to full size, stays 0.5 s and vanishes through a fade of zero length.
void Scene_Game_14::MG14_EffectAlert(Node* node) {
    const Size win = Win();
    Sprite* alert = Sprite::createWithTexture(m_pTex_Alert, Rect(0, 0, 54, 66));
    alert->setPosition(node->getPositionX(), node->getPositionY() + 0.05f * win.height);
    alert->setScale(2.f);
    m_pPlay_Layer->addChild(alert, 4);
    alert->runAction(Sequence::create({EaseIn::create(ScaleTo::create(0.1f, 0.5f * m_fScale_X, 0.5f * m_fScale_Y), 0.5f),
                                       EaseIn::create(ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y), 0.5f),
                                       DelayTime::create(0.5f), FadeOut::create(0.f),
                                       CallFuncN::create(this, &Scene_Game_14::MG14_RemoveObject02)}));
}

void Scene_Game_14::MG14_RemoveObject02(Node* node) { node->removeFromParentAndCleanup(true); }

// Reached only by stars the magnet has pulled in; they pay twice what Take_Star reports for a
// touched one.
void Scene_Game_14::MG14_RemoveObject(Node* node) {
    const Point at = node->getPosition();
    Report_Hit(2 * m_Point, at.x, at.y, 0.3f, 0, at.x, at.y);
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    Remove_Object(m_pStars, node);
}

void Scene_Game_14::MG14_RemoveMG(Node* node) {
    // Counts rings that have ended, not rings started; MG14_magnetLoop switches the magnet off by
    // this number.
    ++m_Ring_Count;
    Remove_Object(m_pRings, node);
}

void Scene_Game_14::MG14_RemoveFish(Node* node) { Remove_Object(m_pFish, node); }

// Hurt ends with the blink whatever the state: nothing tests it outside play,
// and a blink that ends during the time-extension offer must not leave the
// hero untouchable for the rest of the game.
void Scene_Game_14::MG14_UndeadPlayerEnd() {
    m_bHurt = false;
    m_pHero->setTextureRect(Rect(0, 0, 132, 118));
    m_pHero->stopActionByTag(ACTION_SWIM);
    Action* swim = RepeatForever::create(Animate::create(Sheet(m_pTex_Hero, 132, 118, 7, 0, 6, 0.08f)));
    swim->setTag(ACTION_SWIM);
    m_pHero->runAction(swim);
}

// ===========================================================================
// Timers
// ===========================================================================

MG14_Fish* Scene_Game_14::New_Fish(Texture* tex, float w, float h, float scale, const Point& at) {
    MG14_Fish* f = MG14_Fish::createFish();
    f->setTexture(tex);
    f->setTextureRect(Rect(0, 0, w, h));
    f->setScaleX(scale * m_fScale_X);
    f->setScaleY(scale * m_fScale_Y);
    f->setPosition(at);
    m_pPlay_Layer->addChild(f, 3);
    m_pFish->addObject(f);
    Swim(f, tex, w, h);
    return f;
}

void Scene_Game_14::Swim(MG14_Fish* fish, Texture* tex, float w, float h) {
    Animation* frames = Animation::create();
    for (int i : {0, 1, 2, 3, 4, 3, 2, 1}) {
        frames->addSpriteFrameWithTexture(tex, Rect(static_cast<float>(i % 2) * w, static_cast<float>(i / 3) * h, w, h));
    }
    // Eight steps of 0.16 s make a cycle of 1.28 s.
    frames->setDelayPerUnit(0.16f);
    fish->runAction(RepeatForever::create(Animate::create(frames)));
}

// New fish start at 1.5 W, so 2 W of travel ends at -0.5 W, out of view at both ends. The removal
// there frees the fish's place in the list.
void Scene_Game_14::Cross(MG14_Fish* fish, float time) {
    fish->runAction(Sequence::create(
        {MoveBy::create(time, Point(-2.f * Win().width, 0)), CallFuncN::create(this, &Scene_Game_14::MG14_RemoveFish)}));
}

void Scene_Game_14::MG14_FishSet(float dt) {
    (void)dt;
    if (!Playing()) return;
    const Size win = Win();
    const int stage = Stage();
    // Stage 0 only: each lane, at 0.13, 0.33, 0.53 and 0.73 H, gets a small fish when a draw of 0
    // to 10000 falls below 2000, about one time in five. It crosses in 5 to 7 s.
    for (int i = 0; i < 4; ++i) {
        const int a = Draw(10001);
        const float time = 2.f * m_fFish_Time + Entry(kSmall_Extra, Draw(5));
        if (a >= 2000 || stage != 0 || !Has_Room(m_pFish)) continue;
        Cross(New_Fish(m_pTex_Fish[0], kFish_Size[0].width, kFish_Size[0].height, kFish_Scale[0],
                       Point(1.5f * win.width, 0.13f * win.height + 0.2f * win.height * i)),
              time);
    }
    // Stages 1 and 2: a medium fish in about three lanes of ten, crossing in 3 to 5 s. A call
    // armed for big fish sends no medium ones.
    for (int i = 0; i < 4; ++i) {
        const int a = Draw(10001);
        const float time = Entry(kMedium_Time, Draw(5));
        if (a >= 3000 || m_bBig_Armed || (stage != 1 && stage != 2) || !Has_Room(m_pFish)) continue;
        Cross(New_Fish(m_pTex_Fish[1], kFish_Size[1].width, kFish_Size[1].height, kFish_Scale[1],
                       Point(1.5f * win.width, 0.13f * win.height + 0.2f * win.height * i)),
              time);
    }
    Draw(10001);  // drawn, not used
    // Zero to two big fish, so even an armed call in stage 2 may bring none.
    const int n = Draw(3);
    for (int i = 0; i < n; ++i) {
        if (stage != 2 || !m_bBig_Armed) continue;
        const int lane = Draw(6);
        const int side = Draw(2);
        if (!Has_Room(m_pFish)) continue;
        const float y = (0.15f + 0.17f * static_cast<float>(lane)) * win.height;
        MG14_Fish* f = New_Fish(m_pTex_Fish[2], kFish_Size[2].width, kFish_Size[2].height, kFish_Scale[2],
                                Point(1.5f * win.width, side == 0 ? y : -y));
        f->m_Kind = MG14_Fish::KIND_BIG;
        // Moves 2/3 W, from 1.5 W to 0.83 W, in 1.25 s. No removal is queued here; it comes after
        // the dash or after a hit.
        Action* arrive = Sequence::create({MoveBy::create(0.5f * m_fFish_Time, Point(-win.width / 6.f - 0.5f * win.width, 0)),
                                           CallFuncN::create(this, &Scene_Game_14::MG14_FollowingQV)});
        arrive->setTag(ACTION_ARRIVE);
        f->runAction(arrive);
    }
    // One arming serves a single call. Calls outside play return earlier, so an arming made before
    // the start lasts until the first call in play.
    m_bBig_Armed = false;
}

MG14_Star* Scene_Game_14::New_Star(int stage, const Point& at) {
    // The star picture has two cells per row, picked by stage: stage 3 gives column 1, row 1. A
    // stage out of range uses cell 0.
    const int cell = stage >= 0 && stage <= Scene_Game_UI::BONUS_STAGE ? stage : 0;
    MG14_Star* s = MG14_Star::createStar();
    s->setTexture(m_pTex_Star);
    s->setTextureRect(Rect(62.f * static_cast<float>(cell % 2), 62.f * static_cast<float>(cell / 2), 62, 62));
    s->setScaleX(0.8f * m_fScale_X);
    s->setScaleY(0.8f * m_fScale_Y);
    s->setPosition(at);
    m_pPlay_Layer->addChild(s, 100);
    m_pStars->addObject(s);
    return s;
}

void Scene_Game_14::MG14_StarSet(float dt) {
    (void)dt;
    const Size win = Win();
    const int stage = Stage();
    // About one call in five arms the big fish for the next MG14_FishSet.
    if (Draw(10001) <= 2000) m_bBig_Armed = true;
    m_Stars_In_Call = 0;
    // The first row is 0 to 5, so a column of three ends at row 7 at most, which is 0.78 H and
    // stays below the 0.85 H limit of Drop_Stars.
    int k = Draw(6);
    for (int pass = 0; pass < 7; ++pass) {
        Draw(10001);  // drawn, not used
        if (stage == Scene_Game_UI::BONUS_STAGE || m_Stars_In_Call >= 3) continue;
        // Counted before the room test, so a full list uses up the column's three places.
        ++m_Stars_In_Call;
        if (!Has_Room(m_pStars)) continue;
        MG14_Star* s = New_Star(stage, Point(win.width, 0.15f * win.height + 0.09f * win.height * k));
        ++k;
        // The draw runs from 0 to 10000, so a rate of 499 would turn 500 stars in 10001 into
        // magnets.
        if (Draw(10001) > m_Special_Rate) continue;
        s->m_Kind = MG14_Star::KIND_MAGNET;
        s->setTexture(m_pTex_Item);
        s->setTextureRect(Rect(0, 0, 64, 70));
        s->runAction(RepeatForever::create(Animate::create(Sheet(m_pTex_Item, 64, 70, 4, 0, 4, 0.08f))));
    }
}

void Scene_Game_14::MG14_BonusStarSet(float dt) {
    (void)dt;
    const Size win = Win();
    // Shifts the whole column by zero to two rows; at a shift of 2 the top star sits at row 6, or
    // 0.69 H.
    const int m = Draw(3);
    for (int i = 0; i < 5; ++i) {
        Draw(10001);  // drawn, not used
        if (Stage() != Scene_Game_UI::BONUS_STAGE || !Has_Room(m_pStars)) continue;
        New_Star(Scene_Game_UI::BONUS_STAGE, Point(win.width, 0.15f * win.height + 0.09f * win.height * (i + m)));
    }
}

void Scene_Game_14::MG14_magnetLoop(float dt) {
    (void)dt;
    if (!m_bMagnet) return;
    // A ring starts every 0.2 s and ends 0.7 s later. The fifteenth ends about 3.5 s after the
    // first began, and the next call switches the magnet off.
    if (m_Ring_Count >= RINGS) {
        m_bMagnet = false;
        return;
    }
    Sprite* ring = Sprite::create(kPicRing, Rect(0, 0, 128, 128));
    // The ring starts invisible at double size and fades in while shrinking to nothing, so it
    // closes in on the hero; update keeps it centred on him.
    ring->setOpacity(0);
    ring->setScaleX(2.f * m_fScale_X);
    ring->setScaleY(2.f * m_fScale_Y);
    ring->setPosition(m_pHero->getPositionX(), m_pHero->getPositionY() + 0.03f * Win().height);
    m_pPlay_Layer->addChild(ring, 10);
    m_pRings->addObject(ring);
    ring->runAction(Sequence::create(
        {Spawn::create({EaseIn::create(ScaleTo::create(0.7f, 0.f), 1.f), EaseOut::create(FadeIn::create(0.7f), 2.f)}),
         CallFuncN::create(this, &Scene_Game_14::MG14_RemoveMG)}));
}
