/*
 * Runs a shooting game in which the gun and the aim point stay put on the screen while tilting the
 * device slides a world node, holding the sky, the boss and the shots, beneath them. A touch marks
 * the finger as down, a 0.1 s timer fires while it stays down, and each shot flies in world
 * coordinates to the aim point, where its end call-back tests it against the boss and scores. A
 * change of fever stage, not a lack of hit points, replaces the boss, and the bonus stage also
 * swaps the gun for a missile launcher. Nodes are looked up by tag, so the play layer must hold
 * one gun and the world one boss at a time.
 */
#include "Scene_Game_12.h"

#include <cmath>

#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseInOut.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;

namespace {


const char* const kPicSky = "MG_13_Bg(379x512).png";
const char* const kPicGun[2] = {"MG_13_Gun(512x220).png", "MG_13_Gun_02(206x167).png"};
const char* const kPicGunFlash[2] = {"MG_13_Eff_Gun(512x220).png", "MG_13_Eff_Gun_02(206x167).png"};
// Indexed by the same kind as the two picture tables above: 0 is the ordinary gun, 1 the launcher
// of the bonus stage.
const Size kGunCell[2] = {Size(512, 220), Size(206, 167)};
const char* const kPicCrosshair = "MG_13_Target(128x128).png";
const char* const kPicHeat = "MG_13_Cool_01(128x128).png";
const char* const kPicShip = "MG_13_Ship(309x150).png";
const char* const kPicPilot = "MG_13_Cha(156x156).png";
const char* const kPicNuke = "MG_13_Item_01(80x80).png";
const char* const kPicBullet = "MG_13_Bullet(32x32).png";
const char* const kPicMissile = "MG_13_Missile(32x32).png";
const char* const kPicBomb = "MG_13_Bomb(80x80).png";
const char* const kPicBoss = "MG_13_Boss(302x162).png";
const char* const kPicBossFlash = "MG_13_Eff_Boss(302x162).png";
const char* const kPicFlame = "MG_13_Eff_Mon(98x128).png";
const char* const kPicMarker = "MG_13_Target_02(128x128).png";
const char* const kPicBoom = "MG_13_Eff_Boom(109x108).png";
const char* const kPicDebris = "MG_13_Eff_Bit(64x64).png";

const char* const kSndLaser = "SOUND_laser.wav";
const char* const kSndBigBoom = "SOUND_Bigboom.wav";
const char* const kSndMissile = "SOUND_missile.wav";
const char* const kSndThrow = "SOUND_throw.wav";
const char* const kSndPowerUp = "SOUND_pwrup.wav";
const char* const kSndLockLoad = "SOUND_lockload.wav";
const char* const kSndBlow = "SOUND_Bomb_Blow.wav";
const char* const kSounds[] = {kSndLaser, kSndBigBoom, kSndMissile, kSndThrow, kSndPowerUp, kSndLockLoad, kSndBlow};

// The boss of each fever stage: hit points, size factor, marker.
struct Boss_Row {
    float hp;
    float scale;
    bool marker;
};
// Indexed directly by Stage(), so a stage outside 0 to 3 would read past the table. The size
// factor also sets the boss's pace and hit box, so a smaller boss is both quicker and harder to
// hit.
const Boss_Row kBoss[4] = {{30, 1.4f, false}, {40, 1.f, false}, {50, 0.6f, false}, {40, 0.4f, true}};
const int kBossLooks = 3;
// In unscaled pixels of the 302x162 boss cell. The flames are children of the boss, so they shrink
// and move with it.
const Point kFlames[4] = {Point(35, 20), Point(90, 10), Point(218, 10), Point(272, 20)};

const float kAimY = 0.45f;  // of H: the crosshair
// Adds the picture to what is behind it without passing full brightness: 0.5 over 0.5 gives 0.5 +
// 0.5 * (1 - 0.5) = 0.75, and black leaves the background as it was.
const BlendFunc kGlow{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR};

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }
float Jolt() { return static_cast<float>(Scene_Game_Common::Draw(20) - 10); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

Scene_Game_12::Scene_Game_12() : Scene_Game_Common(GAME_ID) {}

Scene_Game_12::~Scene_Game_12() {
    Free_List(m_pMissiles);
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// Initialisation
// ===========================================================================

bool Scene_Game_12::init() {
    // The second return below can also fail, and by then the timers are scheduled and the sounds
    // loaded.
    if (!Init_Common("Scene_Game_12::init", 0, true)) return false;
    // Without its row even a draw of 0 brings no nuke.
    if (!Param_Row(GAME_ID)) m_Special_Rate = -1;

    m_bGame_Start = false;
    m_bFever_Flag = false;
    // Must exist before the first update or missile salvo, since both use the list without a null
    // test.
    m_pMissiles = Make_List();

    Build_Layout();
    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);

    scheduleUpdate();
    schedule(&Scene_Game_12::gunLoop, 0.1f);
    schedule(&Scene_Game_12::monsterLoop, 0.5f);

    if (!Make_Frame(100)) return false;
    createBoss();
    return true;
}

// Builds what stays for the whole game; the boss is added separately because it changes with the
// stage.
void Scene_Game_12::Build_Layout() {
    const Size& win = Director::instance().getWinSize();
    // The sprite serves as the parent of everything that pans. Its anchor at (0, 0) and its lack
    // of scaling are what let Screen_To_World convert with a plain subtraction; changing either
    // would put shots and aim out of step. World (0, 0) starts at the middle of the screen.
    m_pWorld = Sprite::create(kPicBullet, Rect(0, 0, 4, 4));
    m_pWorld->setAnchorPoint(Point(0, 0));
    m_pWorld->setPosition(0.5f * win.width, 0.5f * win.height);
    m_pPlay_Layer->addChild(m_pWorld, 0, TAG_WORLD);

    Sprite* sky = Sprite::create(kPicSky);
    sky->setPosition(0, 0);
    sky->setScaleX(3.f * m_fScale_X);
    sky->setScaleY(3.f * m_fScale_Y);
    m_pWorld->addChild(sky, 0);

    setupGun(0);

    auto place = [this](Sprite* s, const Point& anchor, const Point& at, int z, int tag) {
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(s, z, tag);
    };
    const Point aim(0.5f * win.width, kAimY * win.height);
    place(Sprite::create(kPicShip, Rect(0, 0, 309, 150)), Point(0.5f, 0), Point(0.5f * win.width, 0.05f * win.height),
          10, TAG_SHIP);
    place(Sprite::create(kPicPilot, Rect(0, 0, 156, 156)), Point(0.5f, 0), Point(0.5f * win.width, 0), 10, TAG_PILOT);

    Sprite* nuke = Sprite::create(kPicNuke, Rect(0, 0, 80, 80));
    place(nuke, Point(0.5f, 0.5f), aim, 10, TAG_NUKE);
    // Visibility doubles as the state of the nuke: shown means ready to be tapped, hidden means
    // there is none. The animation runs on regardless.
    nuke->setVisible(false);
    Animation* frames = Animation::create();
    for (int i = 0; i < 4; ++i) frames->addSpriteFrameWithFileName(kPicNuke, Rect(80.f * i, 0, 80, 80));
    frames->setDelayPerUnit(0.1f);
    nuke->runAction(RepeatForever::create(Animate::create(frames)));

    place(Sprite::create(kPicHeat, Rect(0, 0, 128, 128)), Point(0.5f, 0.5f), aim, 1, TAG_HEAT);
    place(Sprite::create(kPicCrosshair), Point(0.5f, 0.5f), aim, 1, TAG_CROSSHAIR);
}

// Replaces the current gun, treating any kind but 1 as 0. The old one is removed first so that
// TAG_GUN finds the new one. The flash is a child of the gun, laid exactly over it, and so leaves
// together with it.
void Scene_Game_12::setupGun(int kind) {
    if (kind != 1) kind = 0;
    const Size& win = Director::instance().getWinSize();
    m_pPlay_Layer->removeChildByTag(TAG_GUN);
    const Rect cell(0, 0, kGunCell[kind].width, kGunCell[kind].height);
    Sprite* gun = Sprite::create(kPicGun[kind], cell);
    gun->setPosition(0.5f * win.width, 0.2f * win.height);
    gun->setScaleX(m_fScale_X);
    gun->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(gun, 5, TAG_GUN);
    Sprite* flash = Sprite::create(kPicGunFlash[kind], cell);
    flash->setAnchorPoint(Point(0, 0));
    flash->setPosition(0, 0);
    flash->setVisible(false);
    flash->setBlendFunc(kGlow);
    gun->addChild(flash, 0, TAG_GUN_FLASH);
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Game_12::update(float dt) {
    const Size& win = Director::instance().getWinSize();
    const Point w = m_pWorld->getPosition();
    // Subtracting the tilt on x moves the world against it, so the fixed crosshair seems to travel
    // the other way. The limits also pull back the jolts that shakeGunandBG adds to this position.
    m_pWorld->setPosition(Clamp(w.x - m_fPan_X, -0.2f * win.width, 1.2f * win.width),
                          Clamp(w.y + m_fPan_Y, 0.4f * win.height, 0.6f * win.height));

    // Panning above goes on outside play, but a held finger is forgotten here. Since
    // ccTouchesEnded ignores touches outside play, the gun would otherwise resume firing by itself
    // when play comes back.
    if (!Playing()) {
        m_bFinger_Down = false;
        return;
    }

    if (Sprite* boss = Get_Boss()) {
        const Point target = boss->getPosition();
        for (Ref* r : m_pMissiles->objects()) {
            Node* missile = static_cast<Node*>(r);
            // A missile starts at twice the screen scale and shrinks on its way, so it flies
            // straight at first and turns to the boss once it is down to the normal scale.
            if (missile->getScaleX() > m_fScale_X) continue;
            const Point p = missile->getPosition();
            const float dx = target.x - p.x;
            const float dy = target.y - p.y;
            const float len = std::sqrt(dx * dx + dy * dy);
            // A missile exactly on the boss has no direction, and the division below would be by
            // zero.
            if (len <= 0.f) continue;
            // The speed is 500 units a second before screen scaling, so a frame of 0.02 s moves a
            // missile by 10 units whatever the frame rate.
            const float step = 500.f * dt;
            missile->setPosition(p.x + dx / len * step * m_fScale_X, p.y + dy / len * step * m_fScale_Y);
        }
    }

    if (m_bShaking) {
        m_pPlay_Layer->setPosition(0, Jolt() * m_fScale_Y);
        // Counts frames, not seconds. The thirtieth frame is still jolted; the one after it takes
        // the other branch and puts the layer back at 0.
        if (++m_Shake_Frames >= 30) m_bShaking = false;
    } else {
        m_pPlay_Layer->setPosition(0, 0);
    }
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Game_12::didAccelerate(const Acceleration& acceleration) {
    // The result is a step per frame. With a factor of 70 and a limit of 10, the pan reaches full
    // speed at a tilt of about 0.14.
    m_fPan_X = Clamp(static_cast<float>(acceleration.x * 70.0 * m_fScale_X), -10.f * m_fScale_X, 10.f * m_fScale_X);
    // The added 0.5 makes a device held leaning at y = -0.5 the neutral position, with full speed
    // reached at about -0.36 and -0.64.
    m_fPan_Y = Clamp(static_cast<float>((acceleration.y + 0.5) * 70.0 * m_fScale_Y), -10.f * m_fScale_Y,
                     10.f * m_fScale_Y);
}

void Scene_Game_12::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || !Playing()) return;
    // Set before the nuke is looked at, so a tap on the nuke also starts the gun.
    m_bFinger_Down = true;
    Node* nuke = m_pPlay_Layer->getChildByTag(TAG_NUKE);
    if (!nuke->isVisible()) return;
    // The bounding box is in the coordinates of the play layer, so the touch must be converted to
    // them; this also allows for a layer moved by the shake. Just the first touch of the set is
    // tested.
    if (!nuke->boundingBox().containsPoint(m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation()))) return;
    createNBomb();
    Report_Special();
    nuke->setVisible(false);
}

// Lifting the finger is what cools the ordinary gun: the heat drops to 0 at once, and an
// overheated gun can fire again.
void Scene_Game_12::ccTouchesEnded(const TouchSet& touches) {
    (void)touches;
    if (!Playing()) return;
    m_bFinger_Down = false;
    m_bGun_Ready = true;
    m_Heat = 0;
}

// Swaps the boss and, at the two ends of the stage range, the equipment. The flag is stored even
// when the stage is out of range and the rest is skipped.
void Scene_Game_12::Fever_Stage_Change(int stage, bool flag) {
    m_bFever_Flag = flag;
    if (stage < 0 || stage > Scene_Game_UI::BONUS_STAGE) return;
    // The old boss has to go before the new one comes, as both carry TAG_BOSS. createBoss picks
    // its row by Stage() and not by the argument, so Stage() must already give the new stage here.
    destroyBoss();
    createBoss();
    if (stage == 0) {
        m_pPlay_Layer->getChildByTag(TAG_CROSSHAIR)->setVisible(true);
        m_pPlay_Layer->getChildByTag(TAG_HEAT)->setVisible(true);
        // The ordinary gun is back at once, even when the launcher was still coming in.
        m_bGun_Changing = false;
        setupGun(0);
    } else if (stage == Scene_Game_UI::BONUS_STAGE) {
        for (int tag : {TAG_CROSSHAIR, TAG_HEAT, TAG_NUKE}) m_pPlay_Layer->getChildByTag(tag)->setVisible(false);
        setBTimeGunAni();
    }
}

// Starts the endless patrol from where the entrance ends, (-0.3 W, -0.1 H). The relative moves
// swing the boss to +0.3 W and back, and up to 0 and back, so a different end point of the
// entrance would shift the whole path. The vertical swing takes half the time: for the first boss,
// 1.8 s against 3.6 s each way.
void Scene_Game_12::sel_bossAppearEnd() {
    Sprite* boss = Get_Boss();
    if (!boss) return;
    const Size& win = Director::instance().getWinSize();
    const float t = m_fBoss_Time;
    boss->runAction(RepeatForever::create(
        Sequence::create({EaseInOut::create(MoveBy::create(3.f * t, Point(0.6f * win.width, 0)), 4.f),
                          EaseInOut::create(MoveBy::create(3.f * t, Point(-0.6f * win.width, 0)), 4.f)})));
    boss->runAction(RepeatForever::create(
        Sequence::create({EaseInOut::create(MoveBy::create(1.5f * t, Point(0, 0.1f * win.height)), 4.f),
                          EaseInOut::create(MoveBy::create(1.5f * t, Point(0, -0.1f * win.height)), 4.f)})));
}

void Scene_Game_12::sel_bulletEnd(Node* node) {
    // One shot of each volley carries a tag tested here, so a pair of bullets or a salvo of three
    // missiles counts as one hit at most. The others are there for show.
    if (node->getTag() == TAG_BULLET || node->getTag() == TAG_MISSILE) Hit_Test(node);
    sel_removeSpr(node);
}

// Also the end of explosions and debris, which were never put in the missile list.
void Scene_Game_12::sel_removeSpr(Node* node) { Remove_Object(m_pMissiles, node); }

void Scene_Game_12::sel_visibleOff(Node* node) { node->setVisible(false); }

// Second step of the gun change: with the old gun lowered, the launcher is created, put at the
// bottom edge and raised to the usual height. Firing stays blocked until it arrives, about 0.6 s
// after the change began.
void Scene_Game_12::sel_gunAniEnd1() {
    const Size& win = Director::instance().getWinSize();
    setupGun(1);
    Play(kSndLockLoad);
    Node* gun = m_pPlay_Layer->getChildByTag(TAG_GUN);
    gun->setPosition(0.5f * win.width, 0);
    gun->runAction(Sequence::create({MoveTo::create(0.3f, Point(0.5f * win.width, 0.2f * win.height)),
                                     CallFunc::create(this, &Scene_Game_12::sel_gunAniEnd2)}));
}

void Scene_Game_12::sel_gunAniEnd2() { m_bGun_Changing = false; }

// The nuke goes off: five explosions, at the world's origin and half a screen out towards each
// corner, a shake, and ten scored hits. It takes no hit points from the boss and scores wherever
// the boss is.
void Scene_Game_12::sel_NBEnd(Node* node) {
    const Size& win = Director::instance().getWinSize();
    Play(kSndBigBoom);
    const Point points[] = {Point(0, 0), Point(0.5f * win.width, 0.5f * win.height),
                            Point(0.5f * win.width, -0.5f * win.height), Point(-0.5f * win.width, 0.5f * win.height),
                            Point(-0.5f * win.width, -0.5f * win.height)};
    for (const Point& p : points) createBoom(p, 8.f * m_fScale_X);
    // Restarting the count gives a full shake even if an earlier one is still running.
    m_Shake_Frames = 0;
    m_bShaking = true;
    node->removeFromParent();
    for (int i = 0; i < 10; ++i) Score_Hit();
}

// ===========================================================================
// Timers
// ===========================================================================

void Scene_Game_12::gunLoop(float dt) {
    (void)dt;
    // The finger must be down, the gun not overheated and no gun change under way. An overheated
    // gun blocks missiles too until the finger is lifted.
    if (m_bFinger_Down && m_bGun_Ready && !m_bGun_Changing) {
        if (Stage() == Scene_Game_UI::BONUS_STAGE) {
            m_Heat = 0;
            createMissile();
            Play(kSndMissile);
            shakeGunandBG();
        } else {
            createBullet();
            Play(kSndLaser);
            shakeGunandBG();
            // The shot that brings the heat to HEAT_MAX is still fired, and then the gun locks.
            // Heat does not fall between shots, so short bursts help only because the finger is
            // lifted.
            if (++m_Heat > HEAT_MAX - 1) {
                m_Heat = HEAT_MAX;
                m_bGun_Ready = false;
            }
        }
    }
    // Picks one of 26 gauge cells from a sheet four cells wide: no heat gives cell 0, full heat
    // gives cell 25, in column 1 of row 6. The integer division needs the multiplication done
    // first.
    const int n = m_Heat * 25 / HEAT_MAX;
    static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_HEAT))
        ->setTextureRect(Rect(128.f * (n % 4), 128.f * (n / 4), 128, 128));
}

// Twice a second, in stages 1 and 2, draws for a nuke. A draw equal to the rate still wins, which
// is why init uses -1 rather than 0 to rule it out. Winning while a nuke is already showing
// changes nothing, so they do not add up.
void Scene_Game_12::monsterLoop(float dt) {
    (void)dt;
    const int stage = Stage();
    if (stage != 1 && stage != 2) return;
    if (Draw(10000) > m_Special_Rate) return;
    Node* nuke = m_pPlay_Layer->getChildByTag(TAG_NUKE);
    if (!nuke->isVisible()) nuke->setVisible(true);
}

// ===========================================================================
// Shots
// ===========================================================================

Point Scene_Game_12::Screen_To_World(const Point& screen) const { return screen - m_pWorld->getPosition(); }

// Sends a shot, already placed in world coordinates, to the point now under the crosshair,
// shrinking it to suggest depth. The target is fixed at launch, so panning during the flight
// carries the shot along with the world. The hit is judged when the sequence ends.
void Scene_Game_12::Fly(Sprite* shot, float time, float scaleRate, float moveRate, float turn) {
    const Size& win = Director::instance().getWinSize();
    const Point target = Screen_To_World(Point(0.5f * win.width, kAimY * win.height));
    shot->setScaleX(2.f * m_fScale_X);
    shot->setScaleY(2.f * m_fScale_Y);
    m_pWorld->addChild(shot, 2);
    shot->runAction(Sequence::create({Spawn::create({EaseOut::create(ScaleTo::create(time, 0.1f), scaleRate),
                                                     EaseOut::create(MoveTo::create(time, target), moveRate),
                                                     RotateBy::create(time, turn)}),
                                      CallFuncN::create(this, &Scene_Game_12::sel_bulletEnd)}));
}

void Scene_Game_12::createBullet() {
    const Size& win = Director::instance().getWinSize();
    for (int k = 0; k < 2; ++k) {
        Sprite* bullet = Sprite::create(kPicBullet);
        bullet->setPosition(Screen_To_World(Point((k == 0 ? 0.3f : 0.7f) * win.width, 0.35f * win.height)));
        Fly(bullet, 0.1f, 5.f, 4.f, 720.f);
        // The tag may be set after Fly because it is read when the flight ends. Bullet 1 is left
        // without it.
        if (k == 0) bullet->setTag(TAG_BULLET);
    }
}

void Scene_Game_12::createMissile() {
    // Room is checked once for the whole salvo, which then adds three. A flight lasts 0.5 s and
    // the timer fires each 0.1 s, so around 15 missiles can be in the air. Without room the salvo
    // is dropped, though gunLoop still plays its sound and recoil.
    if (!Has_Room(m_pMissiles)) return;
    const Size& win = Director::instance().getWinSize();
    for (int i = -1; i <= 1; ++i) {
        Sprite* missile = Sprite::create(kPicMissile);
        missile->setPosition(Screen_To_World(Point((0.5f + 0.15f * i) * win.width, 0.25f * win.height)));
        Fly(missile, 0.5f, 3.f, 2.f, 1080.f);
        missile->setTag(i == 0 ? TAG_MISSILE : TAG_SIDE_MISSILE);
        m_pMissiles->addObject(missile);
    }
}

void Scene_Game_12::Flash(Node* node, float time) {
    node->setVisible(true);
    // Cancels the hiding still pending from an earlier flash, which would cut this one short.
    node->stopAllActions();
    node->runAction(
        Sequence::create({DelayTime::create(time), CallFuncN::create(this, &Scene_Game_12::sel_visibleOff)}));
}

void Scene_Game_12::shakeGunandBG() {
    const Size& win = Director::instance().getWinSize();
    Node* gun = m_pPlay_Layer->getChildByTag(TAG_GUN);
    Flash(gun->getChildByTag(TAG_GUN_FLASH), 0.05f);
    // Drawing into variables fixes the order, x before y; as function arguments the draws could be
    // made in either order.
    const float gx = Jolt();
    const float gy = Jolt();
    // Measured from the resting place and not from the current position, so recoils do not add up.
    // The way back takes 0.05 s, half the time between shots.
    gun->setPosition(0.5f * win.width + gx * m_fScale_X, 0.2f * win.height + gy * m_fScale_Y);
    gun->runAction(MoveTo::create(0.05f, Point(0.5f * win.width, 0.2f * win.height)));
    const float wx = Jolt();
    const float wy = Jolt();
    // Unlike the gun, the world is pushed from where it is and not brought back, so steady fire
    // makes the aim wander.
    m_pWorld->setPosition(m_pWorld->getPosition() + Point(wx * m_fScale_X, wy * m_fScale_Y));
}

// Tests the centre of the shot against an upright box around the boss as it stands when the shot
// lands. A hit lowers the hit points, picks the damage look and scores, but does not destroy the
// boss.
void Scene_Game_12::Hit_Test(Node* projectile) {
    Sprite* boss = Get_Boss();
    if (!boss) return;
    const Point c = boss->getPosition();
    const Rect box(c.x - 0.5f * m_Boss_Size.width, c.y - 0.5f * m_Boss_Size.height, m_Boss_Size.width,
                   m_Boss_Size.height);
    if (!box.containsPoint(projectile->getPosition())) return;

    Sprite* flash = static_cast<Sprite*>(boss->getChildByTag(TAG_BOSS_FLASH));
    Flash(flash, 0.1f);
    // A boss outlasting its stage (more hits than the stage counts) stays at
    // 0 and keeps its last look rather than reading past the sheet.
    if (m_fBoss_HP > 0.f) m_fBoss_HP -= 1.f;
    // Spreads the damage over looks 0 to 2; the factor just under 3 keeps full damage at 2. With
    // 30 hit points, 10 hits give 0.9997 and still look 0, the 11th gives look 1 and the 21st look
    // 2.
    int look = m_fBoss_Full_HP > 0.f
                   ? static_cast<int>((m_fBoss_Full_HP - m_fBoss_HP) / m_fBoss_Full_HP * 2.999f)
                   : 0;
    if (look < 0) look = 0;
    if (look >= kBossLooks) look = kBossLooks - 1;
    const Rect cell(302.f * look, 0, 302, 162);
    boss->setTextureRect(cell);
    flash->setTextureRect(cell);
    // The explosion and debris come when the look changes, so m_Boss_Look must be updated after
    // this test.
    if (look != m_Boss_Look) {
        Play(kSndBlow);
        createBoom(c, 3.f * boss->getScaleX());
        createDebris(c, boss->getScaleX());
    }
    m_Boss_Look = look;
    Score_Hit();
}

// Shared by shots and the nuke. The stage is read at the moment of the hit, so a nuke thrown
// earlier but landing in the bonus stage counts as ten bonus hits.
void Scene_Game_12::Score_Hit() {
    const Size win = Win();
    Report_Hit(m_Point, 0.5f * win.width, kAimY * win.height, 0.1f, -1);
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
}

// ===========================================================================
// Boss
// ===========================================================================

Sprite* Scene_Game_12::Get_Boss() const { return static_cast<Sprite*>(m_pWorld->getChildByTag(TAG_BOSS)); }

// Creates the boss for the current stage with full hit points. It rises from half a screen below
// the world's origin, goes to the left end of its patrol and then hands over to sel_bossAppearEnd.
// It can be hit during the entrance.
void Scene_Game_12::createBoss() {
    const Size& win = Director::instance().getWinSize();
    const Boss_Row& row = kBoss[Stage()];
    m_fBoss_Full_HP = m_fBoss_HP = row.hp;
    m_Boss_Look = 0;
    // The hit box is kept apart from the sprite and slightly under its 302x162 cell: a factor of
    // 1.4 gives 420x224 before screen scaling.
    m_Boss_Size = Size(300.f * row.scale * m_fScale_X, 160.f * row.scale * m_fScale_Y);

    Sprite* boss = Sprite::create(kPicBoss, Rect(0, 0, 302, 162));
    boss->setScaleX(row.scale * m_fScale_X);
    boss->setScaleY(row.scale * m_fScale_Y);
    boss->setPosition(0, -0.5f * win.height);
    m_pWorld->addChild(boss, 1, TAG_BOSS);
    // Half of the size difference goes into the time: a factor of 1.4 gives 1.2 s and 0.4 gives
    // 0.7 s. The entrance takes one and a half times this.
    m_fBoss_Time = (row.scale - 1.f) / 2.f + 1.f;
    const float t = m_fBoss_Time;
    boss->runAction(Sequence::create({EaseOut::create(MoveTo::create(t, Point(0, 0)), 3.f),
                                      MoveTo::create(t / 2.f, Point(-0.3f * win.width, -0.1f * win.height)),
                                      CallFunc::create(this, &Scene_Game_12::sel_bossAppearEnd)}));

    Sprite* flash = Sprite::create(kPicBossFlash, Rect(0, 0, 302, 162));
    flash->setAnchorPoint(Point(0, 0));
    flash->setPosition(0, 0);
    flash->setVisible(false);
    boss->addChild(flash, 0, TAG_BOSS_FLASH);
    for (const Point& p : kFlames) {
        Sprite* flame = Sprite::create(kPicFlame, Rect(0, 0, 98, 128));
        flame->setAnchorPoint(Point(0.5f, 0.7f));
        flame->setPosition(p);
        flame->setBlendFunc(kGlow);
        boss->addChild(flame, -1);
        flame->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.1f, 0.7f), ScaleTo::create(0.1f, 1.f)})));
    }
    if (row.marker) {
        Sprite* marker = Sprite::create(kPicMarker);
        marker->setPosition(150, 80);
        // The boss's own scale applies on top, so with its factor of 0.4 the marker appears at 1.6
        // times its picture size, before screen scaling.
        marker->setScale(4.f);
        boss->addChild(marker, 1);
    }
}

// Removes the boss in a burst of three explosions scattered around it; without a boss it does
// nothing, not even the sound.
void Scene_Game_12::destroyBoss() {
    Sprite* boss = Get_Boss();
    if (!boss) return;
    Play(kSndBigBoom);
    // Position and scale are read before the removal, after which the pointer must not be used.
    const Point at = boss->getPosition();
    const float scale = boss->getScaleX();
    boss->stopAllActions();
    boss->removeFromParent();
    for (int i = 0; i < 3; ++i) {
        const float dx = static_cast<float>(Draw(200) - 100);
        const float dy = static_cast<float>(Draw(200) - 100);
        createBoom(at + Point(dx * scale, dy * scale), 3.f * scale);
    }
}

// Plays the nine cells of a 3x3 sheet once, 0.45 s in all, and then removes itself.
void Scene_Game_12::createBoom(const Point& at, float scale) {
    Animation* frames = Animation::create();
    for (int i = 0; i < 9; ++i) frames->addSpriteFrameWithFileName(kPicBoom, Rect(109.f * (i % 3), 108.f * (i / 3), 109, 108));
    frames->setDelayPerUnit(0.05f);
    Sprite* boom = Sprite::create(kPicBoom, Rect(0, 0, 109, 108));
    boom->setPosition(at);
    boom->setScale(scale);
    m_pWorld->addChild(boom, m_Z_Counter);
    // Each new explosion goes one layer below the last, until the counter reaches 0 and stays
    // there.
    if (m_Z_Counter > 0) --m_Z_Counter;
    boom->runAction(Sequence::create({Animate::create(frames), CallFuncN::create(this, &Scene_Game_12::sel_removeSpr)}));
}

void Scene_Game_12::createDebris(const Point& at, float scale) {
    for (int i = 0; i < 8; ++i) {
        const int c = Draw(4);
        Sprite* bit = Sprite::create(kPicDebris, Rect(64.f * (c % 2), 64.f * (c / 2), 64, 64));
        bit->setPosition(at);
        bit->setScale(scale);
        m_pWorld->addChild(bit, 2);
        // An angle in radians, in hundredths from 0 up to nearly a full turn. With sine on x and
        // cosine on y, 0 sends the piece straight up and 1.57 to the right.
        const float r = static_cast<float>(Draw(628)) / 100.f;
        const float turn = static_cast<float>(Draw(720));
        const Point by(std::sin(r) * 200.f * m_fScale_X * scale, std::cos(r) * 200.f * m_fScale_Y * scale);
        bit->runAction(Sequence::create(
            {Spawn::create({EaseOut::create(MoveBy::create(2.f, by), 2.f), RotateBy::create(2.f, turn), FadeOut::create(2.f)}),
             CallFuncN::create(this, &Scene_Game_12::sel_removeSpr)}));
    }
}

// Throws the nuke from the bottom of the screen; its effect comes a second later in sel_NBEnd. The
// bomb belongs to the play layer, so panning does not move it.
void Scene_Game_12::createNBomb() {
    const Size& win = Director::instance().getWinSize();
    Sprite* bomb = Sprite::create(kPicBomb);
    bomb->setPosition(0.5f * win.width, 0.1f * win.height);
    bomb->setScaleX(3.f * m_fScale_X);
    bomb->setScaleY(3.f * m_fScale_Y);
    m_pPlay_Layer->addChild(bomb, 2);
    BezierConfig path;
    path.endPosition = Point(0.5f * win.width, 0.5f * win.height);
    // Both control points lie above the end point, so the bomb climbs to about 0.62 H and drops
    // back to 0.5 H. With x equal throughout, it moves straight up and down.
    path.controlPoint1 = path.controlPoint2 = Point(0.5f * win.width, 0.7f * win.height);
    bomb->runAction(Sequence::create({Spawn::create({EaseOut::create(ScaleTo::create(1.f, 0.1f), 3.f),
                                                     BezierTo::create(1.f, path), RotateBy::create(1.f, 1080.f)}),
                                      CallFuncN::create(this, &Scene_Game_12::sel_NBEnd)}));
    Play(kSndThrow);
}

// First step of the change to the launcher: firing is blocked and the current gun sinks out of the
// way.
void Scene_Game_12::setBTimeGunAni() {
    const Size& win = Director::instance().getWinSize();
    m_bGun_Changing = true;
    Play(kSndPowerUp);
    Node* gun = m_pPlay_Layer->getChildByTag(TAG_GUN);
    // A recoil may still be moving the gun back to its resting place, which would work against the
    // lowering.
    gun->stopAllActions();
    gun->runAction(Sequence::create(
        {MoveTo::create(0.3f, Point(0.5f * win.width, 0)), CallFunc::create(this, &Scene_Game_12::sel_gunAniEnd1)}));
}
