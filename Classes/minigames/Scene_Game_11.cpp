/*
 * Runs a climb in which the hero jumps by himself and tilt moves him sideways. updateJump starts
 * each jump and times two steps from it, the scroll check after 0.2 seconds and the landing test
 * after 0.4; update moves his hit boxes and tests platforms, stars, springs and falls. A scroll
 * adds platforms above, moves the play layer down and drops the lowest ones. It relies on
 * m_pPlatforms holding one entry per level from the lowest up, five between scrolls, with
 * invisible entries for gaps. A spring replaces the normal jump by a longer one with its own
 * scroll.
 */
#include "Scene_Game_11.h"

#include "MG11_FlatForm.h"
#include "MG11_Star.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/JumpBy.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

const char* const kTag = "Scene_Game_11";

const char* const kPicHero = "MG_12_Cha(84x110).png";
const char* const kPicPlatform = "MG_12_Obj_02(114x57).png";
const char* const kPicSpring = "MG_12_Item_01(64x70).png";
const char* const kPicStar = "MG_09_Obj_01(62x62).png";
const char* const kPicDust = "MG_12_jumpdust(75.5x32).png";
const char* const kPicWide = "MG_12_Obj_03(512x57).png";
const char* const kPicRing = "MG_11_Eff_01(128x128).png";

const char* const kSndJump = "SOUND_tosk_jmp.wav";
const char* const kSndMiss = "SOUND_tosk_miss.wav";
const char* const kSndSpring = "SOUND_spring.wav";
const char* const kSounds[] = {kSndJump, kSndMiss, kSndSpring};

const float kLevel = 0.14f;        // of H between platform levels
// The foot box starts 0.005 H above the hero's position, so standing 0.012 H deep he overlaps the
// platform by 0.007 H. A jump straight up therefore meets the same platform again just before its
// arc ends.
const float kStand = 0.012f;       // of H the hero's feet sink into a platform
const float kSlot[3] = {-0.065f, 0.f, 0.065f};  // of W: star slots around a platform
const float kColumns[4] = {0.125f, 0.375f, 0.625f, 0.875f};
const float kLegRight = 0.875f;
const float kLegLeft = 0.125f;
// A second column draw that keeps matching the first gives up after this many.
const int kColumn_Tries = 64;

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

}  // namespace

Scene_Game_11::Scene_Game_11() : Scene_Game_Common(GAME_ID) {}

Scene_Game_11::~Scene_Game_11() {
    Free_List(m_pPlatforms);
    Free_List(m_pSprings);
    Free_List(m_pStars);
    Free_List(m_pRings);
    for (Texture* t : {m_pTex_Hero, m_pTex_Platform, m_pTex_Spring, m_pTex_Star, m_pTex_Dust, m_pTex_Wide}) {
        if (t) t->release();
    }
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// Initialisation
// ===========================================================================

bool Scene_Game_11::init() {
    if (!Init_Common("Scene_Game_11::init", 2, true)) return false;
    // Without its row even a draw of 0 brings no spring.
    if (!Param_Row(GAME_ID)) m_Special_Rate = -1;
    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);
    Load_Textures();

    // update and the timers walk these lists unchecked, so they are made before anything can tick
    // and before New_Platform and New_Star fill them.
    m_pPlatforms = Make_List();
    m_pSprings = Make_List();
    m_pStars = Make_List();
    m_pRings = Make_List();

    scheduleUpdate();
    schedule(&Scene_Game_11::updateCheckSpring, 2.f);
    schedule(&Scene_Game_11::MG11_magnetLoop, 0.2f);

    Build_Backgrounds();
    Build_Hero();
    Build_Start_Platforms();
    return Make_Frame(100);
}

void Scene_Game_11::Load_Textures() {
    TextureCache& cache = TextureCache::instance();
    Texture** slots[] = {&m_pTex_Hero, &m_pTex_Platform, &m_pTex_Spring, &m_pTex_Star, &m_pTex_Dust, &m_pTex_Wide};
    const char* names[] = {kPicHero, kPicPlatform, kPicSpring, kPicStar, kPicDust, kPicWide};
    for (int i = 0; i < 6; ++i) {
        *slots[i] = cache.addImage(names[i]);
        if (*slots[i]) (*slots[i])->retain();
    }
}

void Scene_Game_11::Build_Backgrounds() {
    const Size win = Win();
    Sprite* far = Sprite::create("MG_12_Bg(240x1024).png");
    far->setAnchorPoint(Point(0.5f, 0));
    far->setPosition(0.5f * win.width, 0);
    far->setScaleX(2.f * m_fScale_X);
    far->setScaleY(2.f * m_fScale_Y);
    // Both backgrounds hang on the scene, not on the play layer, so Scroll_Layer can move them by
    // less. It finds them by these tags without a null test.
    addChild(far, 0, TAG_BG_FAR);
    Sprite* near = Sprite::create("MG_12_Bg_02(480x464).png", Rect(0, 0, 480, 464));
    near->setAnchorPoint(Point(0, 0));
    near->setPosition(0, 0);
    near->setScaleX(m_fScale_X);
    near->setScaleY(m_fScale_Y);
    addChild(near, 0, TAG_BG_NEAR);
}

void Scene_Game_11::Build_Hero() {
    const Size win = Win();
    m_pHero = Sprite::createWithTexture(m_pTex_Hero, Rect(0, 0, 84, 110));
    m_pHero->setAnchorPoint(Point(0.5f, 0));
    // Waits hidden below the screen; the floor test in update lifts him to the bottom edge when
    // play starts.
    m_pHero->setPosition(win.width, -0.14f * win.height);
    m_pHero->setScaleX(0.8f * m_fScale_X);
    m_pHero->setScaleY(0.8f * m_fScale_Y);
    m_pHero->setVisible(false);
    m_pPlay_Layer->addChild(m_pHero, 3, TAG_HERO);

    // Both boxes are transparent and serve only as rectangles for the hit tests. They are not
    // children of the hero, so update has to move them after him.
    auto box = [this](float w, float h, const Point& anchor, int tag) {
        Sprite* s = Sprite::create();
        s->setContentSize(Size(w, h));
        s->setColor(Color3B(255, 0, 0));
        s->setOpacity(0);
        s->setAnchorPoint(anchor);
        m_pPlay_Layer->addChild(s, 10, tag);
        return s;
    };
    m_pFoot = box(0.07f * win.width, 0.02f * win.height, Point(0.5f, 0), TAG_FOOT);
    m_pMagnet_Box = box(win.width / 1.5f, 0.2f * win.height, Point(0.5f, 0.5f), TAG_MAGNET_BOX);
    m_pFoot->setPosition(m_pHero->getPositionX(), m_pHero->getPositionY() + 0.005f * win.height);
    m_pMagnet_Box->setPosition(m_pHero->getPosition());
}

void Scene_Game_11::Build_Start_Platforms() {
    const Size win = Win();
    // Column fraction and height of the five start levels, lowest first and 0.14 H apart; index 0
    // of m_pPlatforms has to be the lowest from the start.
    const float at[LIST_LEVELS][2] = {{0.125f, 0.14f}, {0.375f, 0.28f}, {0.625f, 0.42f}, {0.875f, 0.56f}, {0.625f, 0.7f}};
    for (const auto& p : at) {
        const float x = p[0] * win.width;
        const float y = p[1] * win.height;
        New_Platform(x, y, m_pTex_Platform, Rect(0, 0, 114, 57))->m_fColumn = p[0];
        for (float off : kSlot) {
            if (Draw(10001) > 5000) New_Star(x + off * win.width, y, 0, 2);
        }
    }
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Game_11::update(float dt) {
    (void)dt;
    const Size win = Win();
    // The stage is asked anew each frame, so the magnet needs no switching on or off. Clearing the
    // falling test rules out the near miss of Miss_Test in bonus time.
    m_bMagnet = Stage() == Scene_Game_UI::BONUS_STAGE;
    if (m_bMagnet) m_bFalling_Test = false;

    if (!m_bStarted && Playing()) {
        m_bStarted = true;
        m_pHero->setVisible(true);
        updateJump(0.f);
    }

    const float old = m_pHero->getPositionX();
    // Leaving at one side brings him in at the other. The tilt is a step per frame; dt plays no
    // part.
    float x = old + m_fTilt;
    if (x < 0.f) {
        x = win.width;
    } else if (x > win.width) {
        x = 0.f;
    }
    if (!m_bUndead) m_pHero->setFlipX(x > old);
    m_pHero->setAnchorPoint(Point(0.5f, 0));
    m_pHero->setPositionX(x);

    for (Ref* r : m_pRings->objects()) {
        static_cast<Node*>(r)->setPosition(m_pHero->getPositionX(), m_pHero->getPositionY() + 0.03f * win.height);
    }

    // Order matters: a landing here clears both flags, so the second test and the spring launch
    // below find nothing more to do in that frame.
    if (m_bLanding_Test) Land_Test(m_bLanding_Test, true);
    if (m_bFalling_Test) Land_Test(m_bFalling_Test, false);
    if (Playing()) Star_Test();

    // Until the first platform is reached, the bottom edge bounces him back up. m_bLanded_Once
    // ends that for good, and from then on falls are left to Miss_Test.
    if (m_pFoot->getPositionY() < kStand * win.height && !m_bLanded_Once && Playing()) {
        Stop_Hero();
        m_pHero->setPositionY(kStand * win.height);
        updateJump(0.f);
        m_bFalling_Test = false;
    }

    Spring_Test();
    Miss_Test();
    Sweep_Below_Screen();

    m_pFoot->setPosition(m_pHero->getPositionX(), m_pHero->getPositionY() + 0.005f * win.height);
    m_pMagnet_Box->setPosition(m_pHero->getPosition());
}

// Walks from the highest platform down, so the higher of two touched ones wins. flag is the very
// member that let the test run, passed by reference so that a landing can clear it.
void Scene_Game_11::Land_Test(bool& flag, bool clearsLanding) {
    const Rect foot = m_pFoot->boundingBox();
    const auto& list = m_pPlatforms->objects();
    for (size_t i = list.size(); i-- > 0;) {
        MG11_FlatForm* p = static_cast<MG11_FlatForm*>(list[i]);
        if (p->m_bGone || !p->boundingBox().intersectsRect(foot)) continue;
        Stop_Hero();
        // Set back to the exact standing height before the new jump, so arcs start the same from
        // each platform however deep the feet had sunk.
        m_pHero->setPositionY(p->getPositionY() - kStand * Win().height);
        updateJump(0.f);
        if (clearsLanding) m_bLanding_Test = false;
        m_bFalling_Test = false;
        m_bLanded_Once = true;
        flag = false;
        return;
    }
}

void Scene_Game_11::Star_Test() {
    const Rect foot = m_pFoot->boundingBox();
    const Rect magnet = m_pMagnet_Box->boundingBox();
    // Walked from the end, so a star taken off the list leaves the rest in place.
    for (size_t i = m_pStars->count(); i-- > 0;) {
        MG11_Star* star = m_pStars->at<MG11_Star>(i);
        if (m_bMagnet) {
            // The mark keeps a star from being pulled twice. It scores only on arrival, in
            // MG11_RemoveObject, and any swing it shares with its platform has to stop before the
            // flight.
            if (star->m_bAttracted || !star->boundingBox().intersectsRect(magnet)) continue;
            star->m_bAttracted = true;
            star->stopAllActions();
            star->runAction(Sequence::create({MoveTo::create(0.3f, m_pHero->getPosition()),
                                              CallFuncN::create(this, &Scene_Game_11::MG11_RemoveObject)}));
        } else if (m_bLanding_Test) {
            // Outside the magnet, stars count only while the landing test is on or during a spring
            // jump; in the first 0.4 seconds of a normal jump he passes them untouched.
            if (star->boundingBox().intersectsRect(foot)) Take_Star(star, 0.1f, true);
        } else if (m_bSuper_Jump) {
            if (star->boundingBox().intersectsRect(foot)) Take_Star(star, 0.3f, false);
        }
    }
}

void Scene_Game_11::Stop_Hero() {
    m_pHero->stopAllActions();
    // A blink after a miss ends with them: he stands fully shown, with his own face.
    m_pHero->setOpacity(255);
    // The callback that would have ended the miss state was among the stopped actions.
    if (m_bUndead) MG11_UndeadModeEnd();
}

void Scene_Game_11::Take_Star(MG11_Star* star, float delay, bool bonus) {
    const float x = m_pHero->getPositionX();
    const float y = Screen_Y(m_pHero->getPositionY());
    Report_Hit(m_Point, x, y, delay, 0, x, y);
    if (bonus && Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    Remove_Object(m_pStars, star);
}

void Scene_Game_11::Spring_Test() {
    if (Stage() == Scene_Game_UI::BONUS_STAGE) {
        while (m_pSprings->count() > 0) Remove_Object(m_pSprings, m_pSprings->at<Node>(m_pSprings->count() - 1));
    }
    const int platforms = static_cast<int>(m_pPlatforms->count());
    if (platforms != m_Logged_Platforms) {
        QV_LOGD(kTag, "오브젝트 카운트 %d", platforms);
        m_Logged_Platforms = platforms;
    }
    MG11_FlatForm* lowest = Platform(0);
    if (!lowest) return;
    // Kept as a number: Launch below takes the lowest platform off the list, and the walk goes on
    // with the old floor.
    const float floor = lowest->getPositionY() - 0.1f * Win().height;
    for (size_t i = m_pSprings->count(); i-- > 0;) {
        Node* spring = m_pSprings->at<Node>(i);
        // A spring goes once it lies 0.1 H under the lowest platform. Launching needs fewer than
        // six entries, as more mean that a scroll has added platforms and not yet dropped the old
        // ones.
        if (spring->getPositionY() < floor) {
            Remove_Object(m_pSprings, spring);
        } else if (!m_bSuper_Jump && m_bLanding_Test && m_pPlatforms->count() < 6 &&
                   spring->boundingBox().intersectsRect(m_pFoot->boundingBox())) {
            Launch(spring);
        }
    }
}

void Scene_Game_11::Miss_Test() {
    MG11_FlatForm* lowest = Platform(0);
    if (!lowest) return;
    const float H = Win().height;
    const float low = lowest->getPositionY();
    // Both read where the hero fell to: a first miss puts him back up, and
    // a fall past both lines is two misses.
    const float y = m_pHero->getPositionY();
    // m_bDead_Point is false from the start of an ordinary scroll until 0.25 seconds after it, so
    // a lowest platform that changes in the meantime can't cost a near miss. The far line at 0.5 H
    // counts at all times.
    const bool nearMiss = y < low - 0.2f * H && m_bFalling_Test && m_bDead_Point;
    const bool farMiss = y < low - 0.5f * H;
    if (nearMiss) Miss();
    if (farMiss) Miss();
}

void Scene_Game_11::Sweep_Below_Screen() {
    // Stars left behind by the climb would otherwise stay in the walked list
    // for the rest of the game.
    const float bottom = -0.1f * Win().height;
    for (size_t i = m_pStars->count(); i-- > 0;) {
        MG11_Star* star = m_pStars->at<MG11_Star>(i);
        // An attracted star is left alone, as its flight still has to report the hit.
        if (!star->m_bAttracted && Screen_Y(star->getPositionY()) < bottom) Remove_Object(m_pStars, star);
    }
}

void Scene_Game_11::Miss() {
    const bool penalty = Report_Miss(0.f, 0.f);
    m_bUndead = true;
    if (penalty) {
        m_pHero->setTextureRect(Rect(84, 0, 84, 110));
        m_pHero->setAnchorPoint(Point(0.5f, 0));
        Play(kSndMiss);
        m_pHero->stopAllActions();
    }
    // Five fades out and in of 0.14 seconds each, 0.7 in all, then the next jump and his own face
    // back.
    m_pHero->runAction(Sequence::create({Repeat::create(Sequence::create({FadeOut::create(0.07f), FadeIn::create(0.07f)}), 5),
                                         CallFunc::create([this] { updateJump(0.f); }),
                                         CallFunc::create(this, &Scene_Game_11::MG11_UndeadModeEnd)}));
    if (MG11_FlatForm* lowest = Platform(0)) m_pHero->setPosition(lowest->getPosition());
    // Without a shield the miss face and the blinking stay until the blink is over.
    if (!penalty) MG11_UndeadModeEnd();
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Game_11::ccTouchesBegan(const TouchSet& touches) { (void)touches; }

void Scene_Game_11::ccTouchesMoved(const TouchSet& touches) { (void)touches; }

void Scene_Game_11::didAccelerate(const Acceleration& acceleration) {
    m_fTilt = static_cast<float>(acceleration.x * 30.0 * m_fScale_X);
}

void Scene_Game_11::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    m_bFever_Flag = flag;
}

// Index 0 is the lowest level. An index outside the list gives null, which callers have to test
// for.
MG11_FlatForm* Scene_Game_11::Platform(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_pPlatforms->count()) return nullptr;
    return m_pPlatforms->at<MG11_FlatForm>(static_cast<size_t>(index));
}

// ===========================================================================
// Jump cycle
// ===========================================================================

void Scene_Game_11::Jump(float time, float height) {
    // The two calls at the end run only if nothing stopped the arc: a landing stops all his
    // actions and starts a jump of its own.
    m_pHero->runAction(Sequence::create({JumpBy::create(time, Point(0, 0), height, 1),
                                         CallFunc::create(this, &Scene_Game_11::Checkflatform),
                                         CallFunc::create([this] { updateJump(0.f); })}));
}

void Scene_Game_11::updateJump(float dt) {
    (void)dt;
    const Size win = Win();
    Play(kSndJump);
    // A landing test still waiting from the last jump would switch on too early in this one, while
    // he rises through the platforms.
    stopActionByTag(ACTION_LANDING_TEST);
    m_bScroll_Running = false;

    Sprite* dust = Sprite::createWithTexture(m_pTex_Dust, Rect(0, 0, 75.5f, 32));
    dust->setPosition(m_pHero->getPosition());
    dust->setScaleX(2.f * m_fScale_X);
    dust->setScaleY(2.f * m_fScale_Y);
    m_pPlay_Layer->addChild(dust, 3);
    dust->runAction(Sequence::create(
        {Animate::create(Sheet(m_pTex_Dust, 75.5f, 32, 2, 0, 8, 0.06f)), FadeOut::create(0.01f), RemoveSelf::create()}));

    // The top lies 0.32 H up, enough for two levels of together 0.28 H but not for three of 0.42
    // H. After 0.4 of the 1.1 seconds the arc is at about 0.296 H; less the 0.012 H of sinking,
    // his feet are just over the second level when the test starts.
    Jump(1.1f, 0.32f * win.height);
    Action* landing = runAction(
        Sequence::create({DelayTime::create(0.4f), CallFunc::create(this, &Scene_Game_11::CollisionCheckActive)}));
    landing->setTag(ACTION_LANDING_TEST);
    runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create(this, &Scene_Game_11::MG11_ScrollingScene)}));
}

// Reached when an arc ends without a landing. The falling test set at the end keeps looking for a
// platform while he drops, and it is also what lets the near miss count.
void Scene_Game_11::Checkflatform() {
    const Rect foot = m_pFoot->boundingBox();
    const float H = Win().height;
    for (Ref* r : m_pPlatforms->objects()) {
        if (m_bLanding_Test && static_cast<Node*>(r)->boundingBox().intersectsRect(foot)) continue;
        QV_LOGD(kTag, "falling continuing");
        m_pHero->runAction(MoveBy::create(2.f, Point(0, -H)));
    }
    m_bFalling_Test = true;
}

void Scene_Game_11::CollisionCheckActive() {
    if (!m_bSuper_Jump) m_bLanding_Test = true;
}

void Scene_Game_11::CollisionCheckActiveForSuperJump() {
    m_bLanding_Test = true;
    m_bSuper_Jump = false;
    m_bScroll_Running = false;
    m_Spring_Scroll_Count = 0;
}

void Scene_Game_11::updateCheckSpring(float dt) {
    (void)dt;
    // Only books a spring; it appears on the next suitable platform that Make_Platform lays. While
    // one is booked, further draws change nothing.
    if (Draw(10000) <= m_Special_Rate && !m_bSpring_Pending) m_bSpring_Pending = true;
}

void Scene_Game_11::MG11_magnetLoop(float dt) {
    (void)dt;
    if (!m_bMagnet) return;
    Sprite* ring = Sprite::create(kPicRing, Rect(0, 0, 128, 128));
    ring->setOpacity(0);
    ring->setAnchorPoint(Point(0.5f, 0.5f));
    ring->setScaleX(2.f * m_fScale_X);
    ring->setScaleY(2.f * m_fScale_Y);
    ring->setPosition(m_pHero->getPositionX(), m_pHero->getPositionY() + 0.03f * Win().height);
    // On the ring list for update to carry it along, and on the layer to be drawn; MG11_RemoveMG
    // takes it away after 0.7 seconds.
    m_pRings->addObject(ring);
    m_pPlay_Layer->addChild(ring);
    ring->runAction(Sequence::create(
        {Spawn::create({EaseIn::create(ScaleTo::create(0.7f, 0.f), 1.f), EaseOut::create(FadeIn::create(0.7f), 2.f)}),
         CallFuncN::create(this, &Scene_Game_11::MG11_RemoveMG)}));
}

void Scene_Game_11::MG11_RemoveMG(Node* node) {
    // Off the ring list too, which the update walks every frame.
    Remove_Object(m_pRings, node);
}

void Scene_Game_11::MG11_RemoveObject(Node* node) {
    const float x = m_pHero->getPositionX();
    const float y = Screen_Y(m_pHero->getPositionY());
    Report_Hit(m_Point, x, y, 0.3f, 0, x, y);
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    Remove_Object(m_pStars, node);
}

void Scene_Game_11::MG11_UndeadModeEnd() {
    m_bUndead = false;
    m_pHero->setTextureRect(Rect(0, 0, 84, 110));
    m_pHero->setAnchorPoint(Point(0.5f, 0));
}

void Scene_Game_11::Launch(Node* spring) {
    const float H = Win().height;
    const Point hero = m_pHero->getPosition();
    // A column of ten stars from the hero's height up to 0.45 H above it, on the path of the
    // coming jump.
    for (int i = 0; i < 10; ++i) New_Star(hero.x, hero.y + 0.05f * H * i, 3, 3);
    stopActionByTag(ACTION_LANDING_TEST);
    SceneScrollingWhenPlayerGetItem();
    Play(kSndSpring);
    m_bSuper_Jump = true;
    Report_Special();

    // Comes before Jump, since Stop_Hero would end that too. The spring may be removed only after
    // its height has been read here.
    Stop_Hero();
    m_pHero->setPositionY(spring->getPositionY() - kStand * H);
    m_bLanding_Test = false;
    Jump(1.9f, 0.8f * H);
    Remove_Object(m_pSprings, spring);
    // The arc of 1.9 seconds peaks after 0.95, so platforms hold him again just past the top.
    runAction(Sequence::create(
        {DelayTime::create(1.f), CallFunc::create(this, &Scene_Game_11::CollisionCheckActiveForSuperJump)}));
}

// ===========================================================================
// Scrolling
// ===========================================================================

void Scene_Game_11::MG11_ScrollingScene() {
    const int stage = Stage();
    // Drawn once per call, so both platforms of a pair swing at the same pace.
    const float leg = static_cast<float>(Draw(2) + 3);
    MG11_FlatForm* e2 = Platform(2);
    MG11_FlatForm* e3 = Platform(3);
    MG11_FlatForm* e4 = Platform(4);
    if (!e2 || !e3 || !e4) {
        QV_LOGE(kTag, "Scene_Game_11: %u platforms, no scroll", static_cast<unsigned>(m_pPlatforms->count()));
        return;
    }
    if (m_bScroll_Running) return;
    const float H = Win().height;
    const float hero = m_pHero->getPositionY();
    const float y4 = e4->getPositionY();
    // In a normal jump he is about 0.19 H up after 0.2 seconds, a little over one level above the
    // platform he left. From index 2 he has passed e3 and two levels scroll; from index 1 he has
    // passed e2 and one does; from index 0 nothing moves. Once the old platforms are dropped, the
    // one he left is index 0.
    if (hero > e3->getPositionY()) {
        m_bDead_Point = false;
        m_bScroll_Running = true;
        const int c1 = Draw(4);
        const bool right = Make_Platform(c1, y4 + kLevel * H, FIRST_OF_TWO, stage, leg, false);
        int c2 = Draw(4);
        // The pair must not share a column. With c1 = 3 and draws of 3 and 1, c2 ends as 1; if the
        // first draw and all 64 tries match, it becomes (3 + 1) % 4 = 0.
        for (int t = 0; c2 == c1; ++t) c2 = t < kColumn_Tries ? Draw(4) : (c1 + 1) % 4;
        // Gets the other direction, so that the two swing against each other.
        Make_Platform(c2, y4 + 2.f * kLevel * H, SECOND_OF_TWO, stage, leg, !right);
        Scroll_Layer(2.f * kLevel, 0.5f, 0.024f, 0.0144f, false);
        runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create(this, &Scene_Game_11::MG11_RemoveFlatform02)}));
    } else if (hero > e2->getPositionY()) {
        m_bDead_Point = false;
        m_bScroll_Running = true;
        Make_Platform(Draw(4), y4 + kLevel * H, SINGLE, stage, leg, false);
        Scroll_Layer(kLevel, 0.2f, 0.016f, 0.0096f, false);
        runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create(this, &Scene_Game_11::MG11_RemoveFlatform03)}));
    }
}

void Scene_Game_11::Scroll_Layer(float by, float time, float near, float far, bool thenScroll) {
    const float H = Win().height;
    if (thenScroll) {
        // The spring scroll leads straight into a normal scroll check, since the long jump can
        // carry him above the new middle levels. The ordinary scroll below clears the guard and
        // arms the near miss again instead.
        m_pPlay_Layer->runAction(Sequence::create({MoveBy::create(time, Point(0, -by * H)),
                                                   CallFunc::create(this, &Scene_Game_11::MG11_ScrollingScene)}));
    } else {
        m_pPlay_Layer->runAction(Sequence::create({MoveBy::create(time, Point(0, -by * H)), DelayTime::create(0.25f),
                                                   CallFunc::create(this, &Scene_Game_11::CheckSceneScroll),
                                                   CallFunc::create(this, &Scene_Game_11::MG11_CheckDeadPoint)}));
    }
    m_fScroll_Offset += by * H;
    getChildByTag(TAG_BG_NEAR)->runAction(MoveBy::create(1.f, Point(0, -near * H)));
    getChildByTag(TAG_BG_FAR)->runAction(MoveBy::create(1.f, Point(0, -far * H)));
}

void Scene_Game_11::SceneScrollingWhenPlayerGetItem() {
    if (m_Spring_Scroll_Count > 0) return;
    MG11_FlatForm* e4 = Platform(4);
    if (!e4) {
        QV_LOGE(kTag, "Scene_Game_11: %u platforms, no spring scroll", static_cast<unsigned>(m_pPlatforms->count()));
        return;
    }
    m_Spring_Scroll_Count = 1;
    m_bScroll_Running = true;
    const int stage = Stage();
    const float W = Win().width;
    const float H = Win().height;
    const float y4 = e4->getPositionY();
    const int ca = Draw(4);
    const int cb = Draw(4);
    const int columns[3] = {ca, cb, cb};
    // Three levels come in, one goes at once and two more after 0.1 seconds: 5 + 3 - 1 - 2 gives
    // five again.
    for (int k = 0; k < 3; ++k) {
        const float x = Column_Fraction(columns[k]) * W;
        const float y = y4 + (k + 1) * kLevel * H;
        New_Platform(x, y, m_pTex_Platform, Rect(0, 0, 114, 57))->m_fColumn = Column_Fraction(columns[k]);
        Lay_Stars(x, y, stage, false, false, false, 0.f);
    }
    stopActionByTag(ACTION_LANDING_TEST);
    // Cleared again so that the check chained to this scroll isn't turned away by its own guard.
    m_bScroll_Running = false;
    Scroll_Layer(3.f * kLevel, 0.7f, 0.032f, 0.0144f, true);
    if (Node* dropped = Platform(0)) {
        // Out of the list now; the sprite goes once the scroll has carried it off the screen.
        dropped->runAction(Sequence::create({DelayTime::create(0.7f), RemoveSelf::create()}));
        m_pPlatforms->removeObjectAtIndex(0);
    }
    runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create(this, &Scene_Game_11::MG11_SpringJumpingRemoveFlatform)}));
}

void Scene_Game_11::CheckSceneScroll() { m_bScroll_Running = false; }

void Scene_Game_11::MG11_CheckDeadPoint() { m_bDead_Point = true; }

void Scene_Game_11::Drop_Lowest(int count) {
    for (int i = 0; i < count; ++i) {
        if (Node* p = Platform(0)) Remove_Object(m_pPlatforms, p);
    }
}

void Scene_Game_11::MG11_RemoveFlatform02() { Drop_Lowest(2); }

void Scene_Game_11::MG11_RemoveFlatform03() { Drop_Lowest(1); }

void Scene_Game_11::MG11_SpringJumpingRemoveFlatform() {
    Drop_Lowest(2);
    if (Node* p = Platform(0)) p->removeFromParentAndCleanup(true);
}

// ===========================================================================
// Platforms
// ===========================================================================

float Scene_Game_11::Column_Fraction(int column) { return column >= 0 && column < 4 ? kColumns[column] : kColumns[0]; }

Rect Scene_Game_11::Star_Cell(int stage) const {
    if (stage < 0 || stage > Scene_Game_UI::BONUS_STAGE) stage = 0;
    return Rect(62.f * (stage % 2), 62.f * (stage / 2), 62, 62);
}

MG11_FlatForm* Scene_Game_11::New_Platform(float x, float y, Texture* tex, const Rect& rect) {
    MG11_FlatForm* p = MG11_FlatForm::createFlatForm();
    p->initWithTexture(tex, rect);
    // Anchored at the top edge, so y is the height of the surface. New entries go to the end of
    // the list, so callers must build from low to high.
    p->setAnchorPoint(Point(0.5f, 1));
    p->setPosition(x, y);
    p->setScaleX(0.8f * m_fScale_X);
    p->setScaleY(0.8f * m_fScale_Y);
    m_pPlay_Layer->addChild(p, 2);
    m_pPlatforms->addObject(p);
    return p;
}

void Scene_Game_11::Move_Legs(Node* node, float offset, float y, bool firstLegRight, float leg) {
    const float W = Win().width;
    // offset is a star's distance from the platform's middle. A star at -0.065 W swings between
    // 0.06 W and 0.81 W while its platform goes between 0.125 W and 0.875 W, so with equal leg
    // times they keep together.
    const float a = (firstLegRight ? kLegRight : kLegLeft) * W + offset;
    const float b = (firstLegRight ? kLegLeft : kLegRight) * W + offset;
    node->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(leg, Point(a, y)), MoveTo::create(leg, Point(b, y))})));
}

MG11_Star* Scene_Game_11::New_Star(float x, float y, int cell, int z) {
    MG11_Star* star = MG11_Star::createStar();
    star->initWithTexture(m_pTex_Star, Star_Cell(cell));
    star->setAnchorPoint(Point(0.5f, 0));
    star->setPosition(x, y);
    star->setScaleX(0.5f * m_fScale_X);
    star->setScaleY(0.5f * m_fScale_Y);
    m_pPlay_Layer->addChild(star, z);
    m_pStars->addObject(star);
    return star;
}

void Scene_Game_11::Lay_Stars(float px, float py, int cell, bool slotsIgnorePending, bool moving, bool firstLegRight,
                              float leg) {
    const float W = Win().width;
    bool any = false;
    auto lay = [&](float off) {
        MG11_Star* star = New_Star(px + off * W, py, cell, 2);
        if (moving) Move_Legs(star, off * W, py, firstLegRight, leg);
        any = true;
    };
    // Each slot is a draw of its own. A booked spring keeps the slots free unless
    // slotsIgnorePending is set, and with neither a star nor a booked spring the middle slot gets
    // one.
    for (float off : kSlot) {
        if (Draw(10001) > 5000 && (slotsIgnorePending || !m_bSpring_Pending)) lay(off);
    }
    if (!any && !m_bSpring_Pending) lay(0.f);
}

void Scene_Game_11::Place_Spring(float x, float y, bool moving, bool firstLegRight, float leg) {
    Sprite* spring = Sprite::createWithTexture(m_pTex_Spring, Rect(0, 0, 64, 70));
    spring->setAnchorPoint(Point(0.5f, 0));
    spring->setScaleX(m_fScale_X);
    spring->setScaleY(m_fScale_Y);
    spring->setPosition(x, y);
    m_pPlay_Layer->addChild(spring, 3);
    spring->runAction(RepeatForever::create(Animate::create(Sheet(m_pTex_Spring, 64, 70, 4, 0, 4, 0.08f))));
    if (moving) Move_Legs(spring, 0.f, y, firstLegRight, leg);
    m_pSprings->addObject(spring);
    // The booking is used up here, so Lay_Stars has to run first, as it still reads it.
    m_bSpring_Pending = false;
}

void Scene_Game_11::Wide_Platform(float y) {
    const float W = Win().width;
    const float H = Win().height;
    New_Platform(0.5f * W, y, m_pTex_Wide, Rect(0, 0, 512, 57))->m_fColumn = 0.5f;
    for (float k : {0.07f, 0.21f, 0.35f, 0.49f, 0.63f, 0.77f}) {
        New_Star((0.065f + k) * W, y, 3, 10);
        New_Star((0.065f + k) * W, y + 0.09f * H, 3, 10);
        QV_LOGD(kTag, "별찍기");
    }
}

// Lays one level, solid or gap, to suit the stage and returns the first swing direction, so that
// the second of a pair can take the opposite one.
bool Scene_Game_11::Make_Platform(int column, float y, Role role, int stage, float leg, bool firstLegRight) {
    const float W = Win().width;
    const float H = Win().height;
    const float fraction = Column_Fraction(column);
    const float x = fraction * W;
    const Rect still(0, 0, 114, 57);
    // A gap still gets a list entry at its level, since scrolling picks platforms by index;
    // m_bGone keeps Land_Test off it.
    auto gap = [&](const Rect& rect) {
        MG11_FlatForm* p = New_Platform(x, y, m_pTex_Platform, rect);
        p->m_fColumn = fraction;
        p->m_bGone = true;
        p->setVisible(false);
    };

    if (stage == Scene_Game_UI::BONUS_STAGE) {
        // Bonus time alternates a wide platform with a gap, and the toggle lives on across calls.
        m_bStage3_Toggle = !m_bStage3_Toggle;
        if (m_bStage3_Toggle) {
            Wide_Platform(y);
        } else {
            gap(Rect(0, 0, 512, 57));
        }
        return false;
    }
    if (stage == 2) {
        m_bStage2_Toggle = !m_bStage2_Toggle;
        if (!m_bStage2_Toggle) {
            bool right = false;
            // As the first of a pair, a gap also drops a booked spring and still draws a
            // direction, which the solid platform after it reverses.
            if (role == FIRST_OF_TWO) {
                m_bSpring_Pending = false;
                right = Draw(10001) <= 5000;
            }
            gap(still);
            return right;
        }
    }

    const bool moving = stage == 1 || stage == 2;
    bool right = false;
    if (moving) right = role == SECOND_OF_TWO ? firstLegRight : Draw(10001) <= 5000;
    MG11_FlatForm* p = New_Platform(x, y, m_pTex_Platform, still);
    p->m_fColumn = fraction;
    if (moving) Move_Legs(p, 0.f, y, right, leg);
    Lay_Stars(x, y, stage, stage == 0 && role == SECOND_OF_TWO, moving, right, leg);
    // The upper platform of a pair never carries a spring; the booking waits for a later one.
    if (role != SECOND_OF_TWO && m_bSpring_Pending) Place_Spring(x, y - 0.02f * H, moving, right, leg);
    return moving && right;
}
