/*
 * Runs a side-view chase along a train roof where the hero jumps, slides and strikes. The wrap of
 * the first train copy, once per m_fSegment_Time, is the clock that lays the next row off screen;
 * the row then rides left at roof speed. Touches set the jump, slide and attack flags, and
 * QuorvanActionFinish clears them when the matching action ends. The frame update moves the hit
 * boxes, handles the change into or out of bonus time, tests collisions and then cleans the lists,
 * in that order. A drink makes the hero a giant until enough stars and smashes are counted.
 */
#include "Scene_Game_08.h"

#include "Scene_Game_UI.h"
#include "TZ_Box.h"
#include "TZ_Monster.h"
#include "TZ_Star.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/EaseBounceOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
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

const char* const kTag = "QV";

// Indexed by the TEX_ values, so its order has to follow that enum. Debris is given the file name
// from here, while sprites use the texture loaded from it.
const char* const kPictures[Scene_Game_08::TEX_COUNT] = {
    "MG_09_Railroad(480x93).png",  "MG_09_cha(190x138).png",       "MG_09_rundust(30.5x29.5).png",
    "MG_09_jumpdust(75.5x32).png", "MG_09_slideeff(64x52).png",    "MG_09_Box(61x60).png",
    "MG_09_Thief2(95x138).png",    "MG_09_swingeff(94x103.5).png", "MG_09_Hit(100x101).png",
    "MG_09_Obj_01(62x62).png",     "MG_09_Item_01(64x70).png",     "MG_09_eff_giant64x64).png",
    "MG_09_Box2(38x42).png",       "MG_09_Signboard(182x512).png", "MG_09_Signboard02(182x512).png",
    "MG_09_hitbtn(114x114).png",
};

// Preloaded in init and unloaded in the destructor from this one table. Play takes plain names, so
// a new sound has to be entered here as well as at its call.
const char* const kSounds[] = {
    "SOUND_west_jump.wav", "SOUND_west_slide.wav",  "SOUND_west_swing.wav", "SOUND_hit_mon.wav",
    "SOUND_west_hit.wav",  "SOUND_env_Whistle.wav", "SOUND_UI_Click.wav",   "SOUND_giantstep.wav",
    "SOUND_pung.wav",      "SOUND_uwaang.wav",      "SOUND_crash_lock.wav",
};

// Hero actions that are stopped by themselves.
enum { ACT_RUN = 1001, ACT_JUMP = 1002, ACT_FALL_PICTURE = 1003, ACT_BLINK = 1004 };

const float kCell_W = 190.f, kCell_H = 138.f;
// The counter starts at 0 with the drink, so the twentieth star or smash is the one that ends the
// giant.
const int kGiant_End = 19;  // the giant ends when his counter passes this

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

// Star heights of the five stars of a row, and its boxes and monsters (x in W).
struct Row_Pattern {
    // Heights are fractions of the screen height, the x values below fractions of its width. The
    // counts are needed because unused places are filled with 0, which would otherwise be laid at
    // x = 0.
    float star_y[5];
    float boxes[2];
    int box_count;
    float monsters[3];
    int monster_count;
};
// A new row starts between 1.1 and 1.9 screen widths, beyond the right edge.
const float kStar_X[5] = {1.1f, 1.3f, 1.5f, 1.7f, 1.9f};
// A running hero's box ends at 0.55 H, so a star at 0.49 H is taken in passing while one at 0.65 H
// needs a jump.
const float L = 0.49f, R = 0.65f;  // a star on the roof, a raised star
// Low and High name the half of the draw that selects the row, not a height. In these patterns a
// raised star marks the place of a box or a monster: here the third star, at 1.5, is above the box
// at 1.5.
const Row_Pattern kRow_Stage_0_Low = {{L, L, R, L, L}, {1.5f}, 1, {}, 0};
const Row_Pattern kRow_Stage_0_High = {{L, L, R, L, L}, {}, 0, {1.5f}, 1};
const Row_Pattern kRow_Stage_1_Low = {{R, L, L, R, L}, {1.1f}, 1, {1.7f}, 1};
const Row_Pattern kRow_Stage_1_High = {{R, R, L, R, L}, {}, 0, {1.1f, 1.3f, 1.7f}, 3};
const Row_Pattern kRow_Stage_2 = {{L, L, L, L, L}, {}, 0, {}, 0};

}  // namespace

Scene_Game_08* Scene_Game_08::create() { return createObject<Scene_Game_08>(); }

Scene_Game_08::~Scene_Game_08() {
    Free_List(m_pBoxes);
    Free_List(m_pMonsters);
    Free_List(m_pStars);
    // Gives back the references taken in Load_Pictures; entries that failed to load are null and
    // are skipped.
    for (Texture*& t : m_pTex) {
        if (t) t->release();
        t = nullptr;
    }
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Game_08::init() {
    if (!Init_Common("Scene_Game_08::init", 0, false)) return false;
    m_bGame_Start = false;
    m_bFever_Flag = false;
    m_pBoxes = Make_List();
    m_pMonsters = Make_List();
    m_pStars = Make_List();
    m_bJumping = m_bSliding = m_bAttacking = m_bInvulnerable = false;
    // Must be set before Build_Scenery, which builds its duration into the endless scroll actions;
    // a later change would not reach them.
    m_fSegment_Time = 1.4f;
    m_Drink_Placed = 0;
    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);
    // Comes before anything is built, since the rails, hero, buttons and signs take their textures
    // from m_pTex.
    Load_Pictures();
    Build_Scenery();

    scheduleUpdate();
    schedule(&Scene_Game_08::UpdateFeetDust, 0.48f);
    schedule(&Scene_Game_08::GiantStepSound, 0.24f);
    schedule(&Scene_Game_08::UpdateTrainSound, 20.f);
    schedule(&Scene_Game_08::UpdateCactusMove, 2.f);
    schedule(&Scene_Game_08::UpdateWindMove, 1.5f);

    if (!Make_Frame(99999)) return false;
    Fever_Stage_Change(0, false);
    Build_Hero();
    // Lays the first row by hand, because the train clock calls for one only after a full segment.
    MonsterSet();
    Build_Buttons();
    Build_Signs();
    return true;
}

void Scene_Game_08::Load_Pictures() {
    for (int i = 0; i < TEX_COUNT; ++i) {
        m_pTex[i] = TextureCache::instance().addImage(kPictures[i]);
        // Held for the life of the scene, so a texture that no sprite is using, such as the broken
        // sign, stays valid.
        if (m_pTex[i]) m_pTex[i]->retain();
    }
}

// Moves node by dx over time, calls end, for ever (end puts it back).
void Scene_Game_08::Scroll(Node* node, float dx, float time, void (Scene_Game_08::*end)()) {
    // The move is relative and the callback sets an absolute position, so rounding errors do not
    // add up over many laps.
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(time, Point(dx, 0.f)), CallFunc::create(this, end)})));
}

void Scene_Game_08::Build_Scenery() {
    const Size win = Win();
    const float W = win.width, H = win.height, T = m_fSegment_Time;
    Sprite* bgA =
        Add_Sprite("MG_09_Bg(480x649).png", Rect(0, 0, 480, 649), Point(0.5f, 0.5f), Point(0.5f * W, 0.45f * H), 0);
    Sprite* bgB =
        Add_Sprite("MG_09_Bg(480x649).png", Rect(0, 0, 480, 649), Point(0.5f, 0.5f), Point(1.5f * W, 0.45f * H), 0);
    // The two copies of each band are put back by their own call-backs; the
    // background has no tag, so it is found again through these lambdas.
    bgA->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(12.f, Point(-W, 0.f)),
                          CallFunc::create([bgA, W, H]() { bgA->setPosition(0.5f * W, 0.45f * H); })})));
    bgB->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(12.f, Point(-W, 0.f)),
                          CallFunc::create([bgB, W, H]() { bgB->setPosition(1.5f * W, 0.45f * H); })})));

    // This copy alone calls MovingTrainEnd. Hooking the second copy to it as well would lay two
    // rows per segment.
    Scroll(Add_Sprite("MG_09_Train(480x243).png", Rect(), Point(0.5f, 0.5f), Point(0.5f * W, 0.3f * H), 1, TAG_TRAIN_A),
           -W, T, &Scene_Game_08::MovingTrainEnd);
    Node* trainB =
        Add_Sprite("MG_09_Train(480x243).png", Rect(), Point(0.5f, 0.5f), Point(1.5f * W, 0.3f * H), 1, TAG_TRAIN_B);
    trainB->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(T, Point(-W, 0.f)),
                          CallFunc::create([trainB, W, H]() { trainB->setPosition(1.5f * W, 0.3f * H); })})));
    for (int k = 0; k < 2; ++k) {
        Sprite* rail = Sprite::createWithTexture(m_pTex[TEX_RAIL], Rect(0, 0, 480, 93));
        rail->setScaleX(m_fScale_X);
        rail->setScaleY(m_fScale_Y);
        // Captured by the callback below, so each rail returns to its own start: 0.5 W for the
        // first, 1.5 W for the second.
        const Point at((0.5f + k) * W, 0.1f * H);
        rail->setPosition(at);
        m_pPlay_Layer->addChild(rail, 1, k == 0 ? TAG_RAIL_A : TAG_RAIL_B);
        Animation* wheels = Animation::create();
        for (int c = 0; c < 4; ++c) wheels->addSpriteFrameWithTexture(m_pTex[TEX_RAIL], Rect(0, 93.f * c, 480, 93));
        wheels->setDelayPerUnit(0.06f);
        rail->runAction(RepeatForever::create(Animate::create(wheels)));
        rail->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(T, Point(-W, 0.f)), CallFunc::create([rail, at]() { rail->setPosition(at); })})));
    }
}

void Scene_Game_08::Build_Hero() {
    const Size win = Win();
    Sprite* hero = Sprite::createWithTexture(m_pTex[TEX_HERO], Rect(0, 0, kCell_W, kCell_H));
    hero->setPosition(0.2f * win.width, 0.5f * win.height);
    hero->setScaleX(m_fScale_X);
    hero->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(hero, 2, TAG_HERO);
    // Needs the hero already on the layer, as Run_Animation finds him by tag.
    Run_Animation(true);

    // An invisible sprite serves as the hero's hit box. Its anchor is the lower left corner, so
    // Set_Box extends it to the right and upwards from the point Place_Boxes gives it.
    Sprite* box = Sprite::create();
    box->setAnchorPoint(Point(0.f, 0.f));
    box->setVisible(false);
    m_pPlay_Layer->addChild(box, 10, TAG_HERO_BOX);
    Set_Running_Box();
    Place_Boxes();
    Add_Sprite("MG_09_Shadow(104x24).png", Rect(), Point(0.5f, 0.5f),
               Point(hero->getPositionX() - 0.04f * win.width, hero->getPositionY() - 0.06f * win.height), 1,
               TAG_SHADOW);
}

void Scene_Game_08::Build_Buttons() {
    const Size win = Win();
    const struct {
        int tag;
        float cellX, x, y, rotation;
    } buttons[] = {
        {TAG_ATTACK_BTN, 0, 0.85f, 0.15f, 0.f},
        {TAG_JUMP_BTN, 114, 0.15f, 0.35f, 0.f},
        {TAG_SLIDE_BTN, 114, 0.15f, 0.15f, 180.f},
    };
    for (const auto& b : buttons) {
        Sprite* s = Sprite::createWithTexture(m_pTex[TEX_BUTTONS], Rect(b.cellX, 0, 114, 114));
        s->setPosition(b.x * win.width, b.y * win.height);
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setRotation(b.rotation);
        m_pPlay_Layer->addChild(s, 2, b.tag);
    }
}

void Scene_Game_08::Build_Signs() {
    const Size win = Win();
    Sprite* cactus = Add_Sprite("MG_09_Cactus(160x256).png", Rect(), Point(0.5f, 0.5f),
                                Point(1.5f * win.width, 0.2f * win.height), 5, TAG_CACTUS);
    cactus->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        Sprite* sign = Sprite::createWithTexture(m_pTex[TEX_SIGN], Rect(0, 0, 182, 512));
        sign->setScaleX(m_fScale_X);
        sign->setScaleY(m_fScale_Y);
        // Parked here, beyond the right edge, a hidden sign can neither meet the hero's box nor
        // count as passed.
        sign->setPosition(1.42f * win.width, 0.5f * win.height);
        sign->setVisible(false);
        m_pPlay_Layer->addChild(sign, 0, s.tag);
        Sprite* box = Sprite::create();
        box->setAnchorPoint(Point(0.f, 0.f));
        // With Place_Boxes this covers 0.545 to 0.625 H for a sign at 0.5 H. A running hero's box,
        // 0.45 to 0.55 H, touches it; a sliding one ends at 0.5 H and goes under.
        box->setContentSize(Size(0.14f * win.width, 0.08f * win.height));
        box->setVisible(false);
        m_pPlay_Layer->addChild(box, 10, s.boxTag);
    }
    Place_Boxes();
    Sprite* wind = Add_Sprite("MG_09_Wind(480x174).png", Rect(), Point(0.5f, 0.5f),
                              Point(1.5f * win.width, 0.4f * win.height), 4, TAG_WIND);
    wind->setScaleY(1.5f * m_fScale_Y);
    wind->setVisible(false);
}

// Bundles the tags and pointers to the flags of one sign, so the loops treat both alike. Writing
// through the pointers changes the members themselves.
Scene_Game_08::Sign Scene_Game_08::Sign_At(int i) {
    if (i == 0) return Sign{TAG_SIGN_1, TAG_SIGN_1_BOX, &m_bSign1_Moving, &m_bSign1_Hit, &m_bSign1_Passed};
    return Sign{TAG_SIGN_2, TAG_SIGN_2_BOX, &m_bSign2_Moving, &m_bSign2_Hit, &m_bSign2_Passed};
}

Sprite* Scene_Game_08::Get_Hero() const { return static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_HERO)); }

Node* Scene_Game_08::Get_Node(int tag) const { return m_pPlay_Layer->getChildByTag(tag); }

// ===========================================================================
// the hero
// ===========================================================================

float Scene_Game_08::Ground_Y() const { return (m_bGiant ? 0.56f : 0.5f) * Win().height; }

void Scene_Game_08::Run_Animation(bool on) {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    // Stops the old run first, so two runs never play at once and calling this twice does no harm.
    hero->stopActionByTag(ACT_RUN);
    if (!on) return;
    Action* run = RepeatForever::create(Animate::create(Sheet(m_pTex[TEX_HERO], kCell_W, kCell_H, 4, 0, 8, 0.06f)));
    run->setTag(ACT_RUN);
    hero->runAction(run);
}

// Any running animation must be stopped beforehand, or its next frame replaces this picture.
void Scene_Game_08::Show_Cell(float x, float y) {
    if (Sprite* hero = Get_Hero()) hero->setTextureRect(Rect(x, y, kCell_W, kCell_H));
}

void Scene_Game_08::Set_Box(float w, float h) {
    const Size win = Win();
    if (Node* box = Get_Node(TAG_HERO_BOX)) box->setContentSize(Size(w * win.width, h * win.height));
}

void Scene_Game_08::Set_Running_Box() {
    if (m_bGiant) {
        Set_Box(0.1f, 0.2f);
    } else {
        Set_Box(0.05f, 0.1f);
    }
}

void Scene_Game_08::Place_Boxes() {
    const Size win = Win();
    Sprite* hero = Get_Hero();
    Node* box = Get_Node(TAG_HERO_BOX);
    if (hero && box) {
        // On the roof this starts the box at x 0.13 W and y 0.45 H; for the giant, at 0.3 W and
        // 0.56 H, it starts at 0.23 W and 0.48 H.
        box->setPosition(hero->getPositionX() - 0.07f * win.width,
                         hero->getPositionY() - (m_bGiant ? 0.08f : 0.05f) * win.height);
    }
    // Does nothing for signs not yet built, which is the case on the first call from Build_Hero.
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        Node* sign = Get_Node(s.tag);
        Node* signBox = Get_Node(s.boxTag);
        if (sign && signBox) signBox->setPosition(sign->getPositionX(), sign->getPositionY() + 0.045f * win.height);
    }
}

// Leaves the sprite on the layer; the caller has to end its action with RemoveSelf or
// RemoveObject.
Sprite* Scene_Game_08::Effect(Texture* tex, float w, float h, const Point& at, float scale, int z, bool mirrored,
                              bool blend) {
    Sprite* s = Sprite::createWithTexture(tex, Rect(0, 0, w, h));
    s->setPosition(at);
    s->setScaleX(scale * m_fScale_X);
    s->setScaleY(scale * m_fScale_Y);
    s->setFlipX(mirrored);
    if (blend) s->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR});
    m_pPlay_Layer->addChild(s, z);
    return s;
}

void Scene_Game_08::ccTouchesBegan(const TouchSet& touches) {
    if (!Playing() || touches.empty()) return;
    const Point at = m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation());
    const int order[3] = {TAG_SLIDE_BTN, TAG_JUMP_BTN, TAG_ATTACK_BTN};
    for (int tag : order) {
        Node* button = Get_Node(tag);
        if (!button || !button->boundingBox().containsPoint(at)) continue;
        // The button answers even when the hero is busy and the action below is refused.
        Pulse(button);
        if (tag == TAG_SLIDE_BTN) {
            // A slide is refused during any other action, a jump during a jump or an attack; a
            // strike is accepted at any time.
            if (!m_bSliding && !m_bJumping && !m_bAttacking) Slide();
        } else if (tag == TAG_JUMP_BTN) {
            Sprite* hero = Get_Hero();
            if (!m_bJumping && !m_bAttacking && hero && hero->getPositionY() == Ground_Y()) Jump();
        } else {
            Attack();
        }
    }
}

void Scene_Game_08::Pulse(Node* button) {
    Play("SOUND_west_swing.wav");
    Play("SOUND_UI_Click.wav");
    button->runAction(Sequence::create(
        {ScaleTo::create(0.1f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y), ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
}

// Lowers the hit box and shows the sliding picture. The slide has no timer of its own: it lasts as
// long as its effect, whose sequence calls QuorvanActionFinish.
void Scene_Game_08::Slide() {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    const Size win = Win();
    hero->stopActionByTag(ACT_JUMP);
    hero->stopActionByTag(ACT_FALL_PICTURE);
    Play("SOUND_west_slide.wav");
    m_bSliding = true;
    // Half the running height: from 0.45 H the box now ends at 0.5 H, below the sign's box.
    Set_Box(0.1f, 0.05f);
    Run_Animation(false);
    Show_Cell(570, 276);
    Sprite* eff = Effect(m_pTex[TEX_SLIDE_EFF], 64, 52,
                         Point(hero->getPositionX(), hero->getPositionY() - 0.01f * win.height), 2.f, 3, true, true);
    // The effect is taken off once it has faded: it is never seen again.
    eff->runAction(
        Sequence::create({Animate::create(Sheet(m_pTex[TEX_SLIDE_EFF], 64, 52, 4, 0, 8, 0.08f)), FadeOut::create(0.01f),
                          CallFunc::create(this, &Scene_Game_08::QuorvanActionFinish), RemoveSelf::create()}));
}

void Scene_Game_08::Jump() {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    const Size win = Win();
    // While he is invulnerable the blink has to survive, because its last step clears
    // m_bInvulnerable. Stopping all actions would leave him invulnerable.
    if (m_bInvulnerable) {
        hero->stopActionByTag(ACT_JUMP);
        hero->stopActionByTag(ACT_FALL_PICTURE);
    } else {
        hero->stopAllActions();
    }
    Play("SOUND_west_jump.wav");
    m_bJumping = true;
    Sprite* dust = Effect(m_pTex[TEX_JUMP_DUST], 75.5f, 32,
                          Point(hero->getPositionX(), hero->getPositionY() - 0.04f * win.height), 2.f, 3, false, false);
    dust->runAction(Sequence::create({Animate::create(Sheet(m_pTex[TEX_JUMP_DUST], 75.5f, 32, 2, 0, 8, 0.06f)),
                                      FadeOut::create(0.01f), RemoveSelf::create()}));
    Run_Animation(false);
    Show_Cell(0, 414);
    const float x = (m_bGiant ? 0.3f : 0.2f) * win.width;
    BezierConfig arc;
    arc.endPosition = Point(x, Ground_Y());
    // Both control points lie above the landing point and only pull the curve: from 0.5 H towards
    // 0.74 H a cubic arc peaks at 0.25 * 0.5 + 0.75 * 0.74 = 0.68 H.
    arc.controlPoint1 = arc.controlPoint2 = Point(x, (m_bGiant ? 0.8f : 0.74f) * win.height);
    // The arc ends exactly on the ground line, where the next jump is allowed.
    Action* jump = Sequence::create({BezierTo::create(0.65f, arc),
                                     CallFunc::create([hero, arc]() { hero->setPosition(arc.endPosition); }),
                                     CallFunc::create(this, &Scene_Game_08::QuorvanActionFinish)});
    jump->setTag(ACT_JUMP);
    hero->runAction(jump);
    // Changes to the falling picture after 0.4 s of the 0.65 s arc, a little past its peak.
    Action* fall =
        Sequence::create({DelayTime::create(0.4f), CallFunc::create(this, &Scene_Game_08::ChangeQuorvanImageForDown)});
    fall->setTag(ACT_FALL_PICTURE);
    hero->runAction(fall);

    if (Node* shadow = Get_Node(TAG_SHADOW)) {
        const float wide = m_bGiant ? 2.f : 1.f;
        shadow->stopAllActions();
        shadow->setScaleX(wide * m_fScale_X);
        shadow->setScaleY(m_fScale_Y);
        // Shrinking and growing take 0.8 s but the jump lands after 0.65 s; QuorvanActionFinish
        // cuts this short and restores the full size.
        shadow->runAction(Sequence::create({ScaleTo::create(0.4f, 0.5f * wide * m_fScale_X, 0.5f * m_fScale_Y),
                                            ScaleTo::create(0.4f, wide * m_fScale_X, m_fScale_Y)}));
    }
}

// Widens the hit box to the right, from 0.13 W to 0.36 W on the roof, for as long as m_bAttacking
// is set. Collisions then counts a monster in that box as struck instead of as a miss.
void Scene_Game_08::Attack() {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    const Size win = Win();
    m_bAttacking = true;
    Run_Animation(false);
    Set_Box(0.23f, 0.1f);
    Animation* frames = Animation::create();
    frames->addSpriteFrameWithTexture(m_pTex[TEX_HERO], Rect(190, 276, kCell_W, kCell_H));
    frames->addSpriteFrameWithTexture(m_pTex[TEX_HERO], Rect(380, 276, kCell_W, kCell_H));
    frames->setDelayPerUnit(0.09f);
    if (m_bJumping || m_bSliding) {
        // No finishing call is added here, since it would clear the jump or slide flag too early.
        hero->runAction(Animate::create(frames));  // the jump or slide ends the attack
    } else {
        hero->runAction(
            Sequence::create({Animate::create(frames), CallFunc::create(this, &Scene_Game_08::QuorvanActionFinish)}));
    }
    Sprite* swing = Effect(m_pTex[TEX_SWING_EFF], 94, 103.5f,
                           Point(hero->getPositionX(), hero->getPositionY() - 0.01f * win.height), 2.f, 3, true, true);
    swing->runAction(Sequence::create({Animate::create(Sheet(m_pTex[TEX_SWING_EFF], 94, 103.5f, 3, 0, 6, 0.04f)),
                                       FadeOut::create(0.01f), RemoveSelf::create()}));
}

// Common end of jump, slide and attack. It clears all three flags together, so an attack begun in
// the air lasts until the landing.
void Scene_Game_08::QuorvanActionFinish() {
    const Size win = Win();
    m_bRun_Restored = false;
    // Reads m_bJumping, and so does the placing of the hero below; that is why the flags are
    // cleared last.
    if (m_bJumping && m_bGiant) ShakeBackGround(m_pPlay_Layer);
    Set_Running_Box();
    // A hero who has just been hit keeps his hurt picture; UndeadPlayerEnd starts the run again.
    if (!m_bInvulnerable) Run_Animation(true);
    Sprite* hero = Get_Hero();
    // After a jump the arc has already placed him, so just slides and attacks are put back on the
    // ground line.
    if (hero && !m_bJumping) hero->setPosition((m_bGiant ? 0.3f : 0.2f) * win.width, Ground_Y());
    if (Node* shadow = Get_Node(TAG_SHADOW)) {
        shadow->stopAllActions();
        shadow->setScaleX((m_bGiant ? 2.f : 1.f) * m_fScale_X);
        shadow->setScaleY(m_fScale_Y);
    }
    m_bJumping = m_bSliding = m_bAttacking = false;
}

void Scene_Game_08::ChangeQuorvanImageForDown() { Show_Cell(190, 414); }

// Swings the node 2 percent of the width to both sides, in steps of 0.05 s, and ends on the x it
// had when called.
void Scene_Game_08::ShakeBackGround(Node* node) {
    if (!node) return;
    const float x = node->getPositionX(), y = node->getPositionY();
    const float d = 0.02f * Win().width;
    auto to = [y](float x1) { return MoveTo::create(0.05f, Point(x1, y)); };
    node->runAction(Sequence::create(
        {to(x - d), to(x + d), to(x - d), to(x + d), to(x - d), to(x + d), EaseBounceOut::create(to(x))}));
}

void Scene_Game_08::RemoveObject(Node* node) {
    // A node already off its parent is left alone, so a late callback has no effect.
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

// Fades out and in five times, 0.14 s each, so invulnerability lasts about 0.7 s. The caller sets
// m_bInvulnerable; the end of this sequence clears it. A blink still running is replaced, which
// starts the time afresh.
void Scene_Game_08::Blink() {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    hero->stopActionByTag(ACT_BLINK);
    Action* blink =
        Sequence::create({Repeat::create(Sequence::create({FadeOut::create(0.07f), FadeIn::create(0.07f)}), 5),
                          CallFunc::create(this, &Scene_Game_08::UndeadPlayerEnd)});
    blink->setTag(ACT_BLINK);
    hero->runAction(blink);
}

void Scene_Game_08::UndeadPlayerEnd() {
    Run_Animation(true);
    m_bInvulnerable = false;
}

void Scene_Game_08::Hit_On_Hero() {
    // The hurt picture depends on the result of Report_Miss, but the invulnerable time below
    // follows in either case.
    if (Report_Miss(0, 0)) {
        Run_Animation(false);
        Show_Cell(380, 414);
    }
    m_bInvulnerable = true;
    Blink();
}

void Scene_Game_08::Score_At_Hero(float dx) {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    const float x = hero->getPositionX() + dx * Win().width, y = hero->getPositionY();
    Report_Hit(m_Point, x, y, 0.3f, 0, x, y);
}

// Throws a monster off the roof but leaves it in its list. From 0.43 H it falls to 0.03 H, below
// the 0.1 H at which Clean_Up removes it. Callers lower m_HP themselves, which keeps it out of
// later hit tests.
void Scene_Game_08::Knock_Out(TZ_Monster* m) {
    const Size win = Win();
    // Ends the ride and the walking frames, which would otherwise add to the fall and overwrite
    // the picture.
    m->stopAllActions();
    m->setTextureRect(Rect(380, 0, 95, 138));
    const Point p = m->getPosition();
    BezierConfig fly;
    fly.controlPoint1 = fly.controlPoint2 = Point(p.x + 0.3f * win.width, p.y + 0.3f * win.height);
    fly.endPosition = Point(p.x + 0.3f * win.width, p.y - 0.4f * win.height);
    m->runAction(Spawn::create({BezierTo::create(0.8f, fly), RotateBy::create(0.6f, 120.f)}));
}

// Marks the sign as hit, so it is not tested again until Reset_Sign, and swaps in the broken
// picture. The sign itself flies on to the end of its move.
void Scene_Game_08::Break_Sign(const Sign& s) {
    Play("SOUND_crash_lock.wav");
    *s.hit = true;
    Sprite* sign = static_cast<Sprite*>(Get_Node(s.tag));
    if (!sign) return;
    sign->setTexture(m_pTex[TEX_SIGN_BROKEN]);
    sign->setTextureRect(Rect(0, 0, 182, 512));
    Debris(sign->getPosition(), kPictures[TEX_BOX_BITS], 38, 38, 42);
}

void Scene_Game_08::Giant_Puff(float scale) {
    Sprite* hero = Get_Hero();
    if (!hero) return;
    Sprite* puff = Effect(m_pTex[TEX_GIANT], 64, 64, hero->getPosition(), scale, 3, false, false);
    puff->runAction(Sequence::create({Animate::create(Sheet(m_pTex[TEX_GIANT], 64, 64, 8, 0, 8, 0.08f)),
                                      CallFuncN::create(this, &Scene_Game_08::RemoveObject)}));
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Game_08::update(float) {
    const Size win = Win();
    Sprite* hero = Get_Hero();
    if (!hero) return;
    // Restarts the run once he is back on the roof. The latch stops this from happening each
    // frame, which would hold the run at its first picture and also overwrite the slide.
    // QuorvanActionFinish opens it again.
    if (hero->getPositionY() <= 0.5f * win.height && !m_bRun_Restored && !m_bGiant && !m_bInvulnerable) {
        m_bRun_Restored = true;
        Run_Animation(true);
    }
    if (!Playing()) return;
    // Catches a change of ground height: when a drink is taken in mid-jump, the arc still ends at
    // 0.5 H while the giant's ground is 0.56 H, so he is lifted here after landing.
    if (!m_bJumping && hero->getPositionY() < Ground_Y()) {
        hero->setPosition((m_bGiant ? 0.3f : 0.2f) * win.width, Ground_Y());
    }
    // Before the collision tests, so that they use this frame's positions of hero and signs.
    Place_Boxes();
    // Also before the tests: on the first bonus frame boxes and monsters are cleared away before
    // they can cost a miss.
    Bonus_Changes();
    Collisions();
    Clean_Up();
    if (m_bGiant) Giant_Smashes();
    // Checked after the smashes, so one made in this frame still counts towards the end.
    if (m_bGiant && m_Giant_Counter > kGiant_End) {
        m_bGiant = false;
        m_bInvulnerable = true;
        // Stops the giant's sounds before the next one is played, which would otherwise be cut off
        // too.
        SoundEngine::instance().stopAllEffects();
        Play("SOUND_pung.wav");
        // Gives him the usual invulnerable time, so shrinking beside a box or monster is not an
        // instant miss.
        Blink();
        hero->setScaleX(m_fScale_X);
        hero->setScaleY(m_fScale_Y);
        hero->setPosition(0.2f * win.width, 0.5f * win.height);
        Giant_Puff(3.f);
        if (Node* shadow = Get_Node(TAG_SHADOW)) {
            shadow->setPositionX(shadow->getPositionX() - 0.08f * win.width);
            shadow->setScaleX(m_fScale_X);
        }
        // Picks its size from m_bGiant, so it has to follow the clearing of that flag.
        Set_Running_Box();
    }
}

// Compares the stage with m_bBonus_Set_Up, so each change of stage is handled once, on the first
// playing frame after it.
void Scene_Game_08::Bonus_Changes() {
    const bool bonus = Stage() == Scene_Game_UI::BONUS_STAGE;
    if (bonus && !m_bBonus_Set_Up) {
        m_bBonus_Set_Up = true;
        m_bDrink_Armed = false;
        // Allows one new drink after this bonus time; until then MonsterSet places no second one.
        m_Drink_Placed = 0;
        // Walks backwards because entries are removed on the way; the places still to come keep
        // their index.
        for (std::size_t i = m_pBoxes->count(); i-- > 0;) {
            TZ_Box* box = m_pBoxes->at<TZ_Box>(i);
            box->m_bCleared = true;
            // Copied before the removal, after which the box may no longer exist.
            const Point at = box->getPosition();
            Remove_Object(m_pBoxes, box);
            Debris(at, kPictures[TEX_BOX_BITS], 38, 38, 42);
        }
        for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
            TZ_Monster* m = m_pMonsters->at<TZ_Monster>(i);
            // Monsters already falling are left to finish their fall.
            if (m->m_HP <= 0) continue;
            m->m_HP = 0;
            Knock_Out(m);
        }
        // Stars already on their way take the bonus picture and keep their places and moves.
        for (Ref* r : *m_pStars) static_cast<Sprite*>(r)->setTextureRect(Rect(62, 62, 62, 62));
    } else if (!bonus && m_bBonus_Set_Up) {
        m_bBonus_Set_Up = false;
        while (m_pStars->count() > 0) Remove_Object(m_pStars, static_cast<Node*>(m_pStars->lastObject()));
        const Size win = Win();
        // Fills the visible roof at once, since the next row from the right needs time to arrive.
        for (float x : {0.3f, 0.5f, 0.7f}) {
            TZ_Star* star = Place_Star(x, 0.49f, false);
            if (!star) continue;
            // Replaces the ride given by Place_Star; two moves at once would add up. One width in
            // one segment keeps roof speed and carries the last star from 0.7 W to -0.3 W, where
            // Clean_Up takes it.
            star->stopAllActions();
            star->runAction(MoveBy::create(m_fSegment_Time, Point(-win.width, 0.f)));
        }
    }
}

// Scores jumps and slides first, then misses, strikes, stars and the drink. The hero box must
// already be in place for this frame.
void Scene_Game_08::Collisions() {
    const Size win = Win();
    Sprite* hero = Get_Hero();
    const Rect heroBox = Get_Node(TAG_HERO_BOX)->boundingBox();
    const bool guarded = m_bInvulnerable || m_bGiant;

    if (m_bJumping) {
        for (std::size_t i = m_pBoxes->count(); i-- > 0;) {
            TZ_Box* box = m_pBoxes->at<TZ_Box>(i);
            if (box->m_bSpent || box->m_bCleared || guarded) continue;
            // A box at 0.47 H is below the hero even when he runs, so it is the jump flag that
            // decides. At 0.1 W it has passed his box, which starts at 0.13 W, and m_bCleared
            // makes it score once.
            if (hero->getPositionY() > box->getPositionY() && box->getPositionX() < 0.1f * win.width) {
                box->m_bCleared = true;
                Score_At_Hero(0.f);
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        Node* signBox = Get_Node(s.boxTag);
        if (!signBox || *s.hit) continue;
        // A sign counts as dodged when it passes 0.1 W during a slide, and the passed flag holds
        // until the sign is reset.
        if (m_bSliding && !*s.passed && !guarded && signBox->getPositionY() > hero->getPositionY() &&
            signBox->getPositionX() < 0.1f * win.width) {
            *s.passed = true;
            Score_At_Hero(0.f);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        Node* signBox = Get_Node(s.boxTag);
        if (!signBox || *s.hit || guarded || !signBox->boundingBox().intersectsRect(heroBox)) continue;
        Break_Sign(s);
        Hit_On_Hero();
    }
    for (std::size_t i = m_pBoxes->count(); i-- > 0;) {
        TZ_Box* box = m_pBoxes->at<TZ_Box>(i);
        // The flags are read anew instead of using guarded: a hit earlier in this frame has set
        // m_bInvulnerable, and a second box must not cost another miss.
        if (box->m_bSpent || m_bInvulnerable || m_bGiant || !box->boundingBox().intersectsRect(heroBox)) continue;
        Play("SOUND_crash_lock.wav");
        Hit_On_Hero();
        box->m_bSpent = true;
        const Point at = box->getPosition();
        Remove_Object(m_pBoxes, box);
        Debris(at, kPictures[TEX_BOX_BITS], 38, 38, 42);
    }
    for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
        TZ_Monster* m = m_pMonsters->at<TZ_Monster>(i);
        // An attacking hero cannot be hurt by monsters; the loop below strikes the same ones
        // instead.
        if (m_bInvulnerable || m_bAttacking || m_bGiant || m->m_HP <= 0) continue;
        if (m->boundingBox().intersectsRect(heroBox)) Hit_On_Hero();
    }
    if (m_bAttacking) {
        for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
            TZ_Monster* m = m_pMonsters->at<TZ_Monster>(i);
            if (m->m_HP <= 0 || !m->boundingBox().intersectsRect(heroBox)) continue;
            Play("SOUND_west_hit.wav");
            Play("SOUND_hit_mon.wav");
            --m->m_HP;
            // Strikes made while invulnerable knock the monster out without scoring.
            if (!m_bInvulnerable) Score_At_Hero(0.05f);
            Sprite* flash =
                Effect(m_pTex[TEX_HIT], 100, 101, Point(hero->getPositionX() + 0.05f * win.width, hero->getPositionY()),
                       1.f, 3, false, true);
            flash->runAction(Sequence::create({Animate::create(Sheet(m_pTex[TEX_HIT], 100, 101, 4, 0, 8, 0.03f)),
                                               CallFuncN::create(this, &Scene_Game_08::RemoveObject)}));
            Knock_Out(m);
        }
    }
    for (std::size_t i = m_pStars->count(); i-- > 0;) {
        TZ_Star* star = m_pStars->at<TZ_Star>(i);
        if (!star->boundingBox().intersectsRect(heroBox)) continue;
        // Counted without being a giant too, which does no harm, as the drink sets the counter
        // back to 0.
        ++m_Giant_Counter;
        Remove_Object(m_pStars, star);
        Score_At_Hero(0.f);
        if (Stage() == Scene_Game_UI::BONUS_STAGE) Report_Bonus_Taken();
    }
    // A drink already taken is hidden while it rides off: it cannot be taken twice.
    Node* drink = Get_Node(TAG_DRINK);
    if (m_bDrink_Armed && !m_bGiant && drink && drink->isVisible() && drink->boundingBox().intersectsRect(heroBox)) {
        Report_Special();
        // Follows the star loop, so stars taken in this same frame do not shorten the giant's
        // time.
        m_Giant_Counter = 0;
        // Lets the update restart the run once the giant has ended and the blinking is over.
        m_bRun_Restored = false;
        Play("SOUND_pung.wav");
        Play("SOUND_uwaang.wav");
        m_bGiant = true;
        drink->setVisible(false);
        hero->setScaleX(2.f * m_fScale_X);
        hero->setScaleY(2.f * m_fScale_Y);
        hero->setPosition(0.3f * win.width, 0.56f * win.height);
        if (Node* shadow = Get_Node(TAG_SHADOW)) {
            shadow->setPositionX(shadow->getPositionX() + 0.08f * win.width);
            shadow->setScaleX(2.f * m_fScale_X);
        }
        // After m_bGiant is set. The new box reaches from 0.48 to 0.68 H, so a running giant takes
        // raised stars without a jump.
        Set_Running_Box();
        Giant_Puff(5.f);
    }
}

void Scene_Game_08::Clean_Up() {
    const Size win = Win();
    // Gone past the left edge (or below the roof, for a thief knocked out). An
    // object whose run ends with it just off the screen is taken too, or it
    // would stay in its list for the rest of the game.
    auto gone = [&win](const Node* n) {
        // A star laid at 1.9 W ends its ride at -0.1 W, short of the first limit, but its right
        // edge is then below 0, so the second test takes it.
        return n->getPositionX() < -0.2f * win.width || n->boundingBox().getMaxX() < 0.f;
    };
    for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
        Node* m = m_pMonsters->at<Node>(i);
        if (m->getPositionY() < 0.1f * win.height || gone(m)) Remove_Object(m_pMonsters, m);
    }
    for (Array* list : {m_pBoxes, m_pStars}) {
        for (std::size_t i = list->count(); i-- > 0;) {
            Node* n = list->at<Node>(i);
            if (gone(n)) Remove_Object(list, n);
        }
    }
}

// Stands in for the miss tests, which Collisions skips for a giant. Monsters and boxes score and
// bring his end nearer; signs just break.
void Scene_Game_08::Giant_Smashes() {
    const Rect heroBox = Get_Node(TAG_HERO_BOX)->boundingBox();
    for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
        TZ_Monster* m = m_pMonsters->at<TZ_Monster>(i);
        if (m->m_HP <= 0 || !m->boundingBox().intersectsRect(heroBox)) continue;
        ++m_Giant_Counter;
        Play("SOUND_west_hit.wav");
        Play("SOUND_hit_mon.wav");
        --m->m_HP;
        if (!m_bInvulnerable) Score_At_Hero(0.05f);
        Knock_Out(m);
    }
    for (std::size_t i = m_pBoxes->count(); i-- > 0;) {
        TZ_Box* box = m_pBoxes->at<TZ_Box>(i);
        if (box->m_bSpent || !box->boundingBox().intersectsRect(heroBox)) continue;
        ++m_Giant_Counter;
        Play("SOUND_crash_lock.wav");
        Score_At_Hero(0.05f);
        box->m_bSpent = true;
        const Point at = box->getPosition();
        Remove_Object(m_pBoxes, box);
        Debris(at, kPictures[TEX_BOX_BITS], 38, 38, 42);
    }
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        Node* signBox = Get_Node(s.boxTag);
        if (!signBox || *s.hit || m_bInvulnerable || !signBox->boundingBox().intersectsRect(heroBox)) continue;
        Break_Sign(s);
    }
}

// ===========================================================================
// timers
// ===========================================================================

void Scene_Game_08::UpdateFeetDust(float) {
    Sprite* hero = Get_Hero();
    if (m_bJumping || !hero) return;
    const Size win = Win();
    const Point at = m_bGiant
                         ? Point(hero->getPositionX() - 0.07f * win.width, hero->getPositionY() - 0.09f * win.height)
                         : Point(hero->getPositionX() - 0.05f * win.width, hero->getPositionY() - 0.05f * win.height);
    Sprite* dust = Effect(m_pTex[TEX_RUN_DUST], 30.5f, 29.5f, at, m_bGiant ? 3.f : 2.f, 3, false, false);
    // Taken off when its frames have run: a puff per half second would pile up.
    dust->runAction(
        Sequence::create({Spawn::create({Animate::create(Sheet(m_pTex[TEX_RUN_DUST], 30.5f, 29.5f, 4, 0, 16, 0.06f)),
                                         MoveBy::create(0.6f, Point(-0.15f * win.width, 0.f)), FadeOut::create(0.6f)}),
                          RemoveSelf::create()}));
}

void Scene_Game_08::GiantStepSound(float) {
    if (m_bGiant && !m_bJumping && !m_bSliding && !m_bAttacking) Play("SOUND_giantstep.wav");
}

void Scene_Game_08::UpdateTrainSound(float) { Play("SOUND_env_Whistle.wav"); }

void Scene_Game_08::UpdateCactusMove(float) {
    // Half of the draws, 5000 to 9999, start a flight. It takes 1.4 / 3, about 0.47 s, so the
    // cactus is parked again before the next 2 s tick and two moves never overlap.
    if (Draw(10000) > 4999) Fly_Across(TAG_CACTUS, m_fSegment_Time / 3.f, &Scene_Game_08::CactusMoveEnd);
}

void Scene_Game_08::CactusMoveEnd() { Park(TAG_CACTUS, 0.2f); }

void Scene_Game_08::UpdateWindMove(float) {
    // A flight takes 1.4 / 2.5 = 0.56 s, well within the 1.5 s between ticks.
    if (Draw(10000) > 4999 && m_bGiant) Fly_Across(TAG_WIND, m_fSegment_Time / 2.5f, &Scene_Game_08::WindMoveEnd);
}

void Scene_Game_08::WindMoveEnd() { Park(TAG_WIND, 0.4f); }

// The cactus and the wind streak: shown, flown left by 2 W, then parked.
void Scene_Game_08::Fly_Across(int tag, float time, void (Scene_Game_08::*end)()) {
    Node* node = Get_Node(tag);
    if (!node) return;
    QV_LOGD(kTag, "선인장이 선택됨");
    node->setVisible(true);
    node->runAction(
        Sequence::create({MoveBy::create(time, Point(-2.f * Win().width, 0.f)), CallFunc::create(this, end)}));
}

void Scene_Game_08::Park(int tag, float y) {
    Node* node = Get_Node(tag);
    if (!node) return;
    node->setPosition(1.5f * Win().width, y * Win().height);
    node->setVisible(false);
}

// ===========================================================================
// the track
// ===========================================================================

void Scene_Game_08::MovingTrainEnd() {
    // At this moment the previous row has moved one width, from 1.1 to 1.9 W down to 0.1 to 0.9 W,
    // so the new row joins on behind it without a gap.
    if (Stage() == Scene_Game_UI::BONUS_STAGE) {
        BonusTimeSet();
    } else {
        MonsterSet();
    }
    UpdateSignBoardMove();
    if (Node* train = Get_Node(TAG_TRAIN_A)) train->setPosition(0.5f * Win().width, 0.3f * Win().height);
}

// Every object of a row rides left by 2 W in 2 T, with the roof.
namespace {
MoveBy* Ride(float W, float T) { return MoveBy::create(2.f * T, Point(-2.f * W, 0.f)); }
}  // namespace

// Returns null when the list is full, so callers that use the star must check. The star goes both
// to the layer, which draws it, and to m_pStars, which Collisions and Clean_Up walk.
TZ_Star* Scene_Game_08::Place_Star(float x, float y, bool bonus) {
    if (!Has_Room(m_pStars)) return nullptr;
    const Size win = Win();
    TZ_Star* star = TZ_Star::createTZ_Star();
    star->initWithTexture(m_pTex[TEX_STAR], bonus ? Rect(62, 62, 62, 62) : Rect(0, 0, 62, 62));
    star->setScaleX(0.5f * m_fScale_X);
    star->setScaleY(0.5f * m_fScale_Y);
    star->setPosition(x * win.width, y * win.height);
    m_pPlay_Layer->addChild(star, 2);
    m_pStars->addObject(star);
    star->runAction(Ride(win.width, m_fSegment_Time));
    return star;
}

TZ_Box* Scene_Game_08::Place_Box(float x) {
    if (!Has_Room(m_pBoxes)) return nullptr;
    const Size win = Win();
    TZ_Box* box = TZ_Box::createTZ_Box();
    box->initWithTexture(m_pTex[TEX_BOX], Rect(0, 0, 61, 60));
    box->setScaleX(m_fScale_X);
    box->setScaleY(m_fScale_Y);
    box->setPosition(x * win.width, 0.47f * win.height);
    m_pPlay_Layer->addChild(box, 2);
    m_pBoxes->addObject(box);
    box->runAction(Ride(win.width, m_fSegment_Time));
    return box;
}

TZ_Monster* Scene_Game_08::Place_Monster(float x) {
    if (!Has_Room(m_pMonsters)) return nullptr;
    const Size win = Win();
    TZ_Monster* m = TZ_Monster::createTZ_Monster();
    m->initWithTexture(m_pTex[TEX_THIEF], Rect(0, 0, 95, 138));
    m->setScaleX(m_fScale_X);
    m->setScaleY(m_fScale_Y);
    // Anchored at the feet, so 0.43 H is where the monster stands, whatever the height of its
    // picture.
    m->setAnchorPoint(Point(0.5f, 0.f));
    m->setPosition(x * win.width, 0.43f * win.height);
    m_pPlay_Layer->addChild(m, 2);
    m_pMonsters->addObject(m);
    m->runAction(RepeatForever::create(Animate::create(Sheet(m_pTex[TEX_THIEF], 95, 138, 8, 0, 4, 0.3f))));
    m->runAction(Ride(win.width, m_fSegment_Time));
    return m;
}

void Scene_Game_08::Place_Drink() {
    const Size win = Win();
    // Collisions looks the drink up by tag, so an older one must not remain beside it.
    m_pPlay_Layer->removeChildByTag(TAG_DRINK);
    Sprite* drink = Sprite::createWithTexture(m_pTex[TEX_DRINK], Rect(0, 0, 64, 64));
    drink->setScaleX(m_fScale_X);
    drink->setScaleY(m_fScale_Y);
    drink->setPosition(1.7f * win.width, 0.47f * win.height);
    m_pPlay_Layer->addChild(drink, 2, TAG_DRINK);
    drink->runAction(RepeatForever::create(Animate::create(Sheet(m_pTex[TEX_DRINK], 64, 64, 4, 0, 4, 0.08f))));
    // The drink is in no list and Clean_Up does not see it, so its own sequence removes it after
    // the ride from 1.7 W to -0.3 W.
    drink->runAction(
        Sequence::create({Ride(win.width, m_fSegment_Time), CallFuncN::create(this, &Scene_Game_08::RemoveObject)}));
}

// Lays the next ordinary row from a draw and the current stage. Stage 2 has stars alone, because
// its obstacles are the signs.
void Scene_Game_08::MonsterSet() {
    const int stage = Stage();
    const int a = Draw(10001);
    Draw(10001);  // drawn and dropped
    if (stage == 0 || stage == 1) {
        const int c = Draw(10001);
        // Arming and placing are separate: a drink armed in stage 1 is not laid there, but a draw
        // that succeeds in stage 0 places it in the same call.
        if (c <= m_Special_Rate && !m_bDrink_Armed) {
            QV_LOGD(kTag, "폭탄이 선택되었다");
            m_bDrink_Armed = true;
        }
    }
    // m_Drink_Placed goes back to 0 when bonus time starts, so there is at most one drink between
    // two bonus times.
    if (stage == 0 && m_bDrink_Armed && !m_bGiant && m_Drink_Placed == 0) {
        m_Drink_Placed = 1;
        Place_Drink();
    }
    const Row_Pattern* row = &kRow_Stage_2;
    if (stage == 0) row = a <= 5000 ? &kRow_Stage_0_Low : &kRow_Stage_0_High;
    if (stage == 1) row = a <= 5000 ? &kRow_Stage_1_Low : &kRow_Stage_1_High;
    for (int i = 0; i < 5; ++i) Place_Star(kStar_X[i], row->star_y[i], false);
    // Stars are laid even when the game is not being played, but boxes and monsters, which can
    // cost a miss, are not.
    if (!Playing()) return;
    for (int i = 0; i < row->box_count; ++i) Place_Box(row->boxes[i]);
    for (int i = 0; i < row->monster_count; ++i) Place_Monster(row->monsters[i]);
}

void Scene_Game_08::BonusTimeSet() {
    Draw(10001);  // drawn and dropped
    for (int i = 0; i < 10; ++i) {
        // Ten columns from 1.05 to 1.95 W in two heights, 20 stars per segment. Even the last ends
        // at -0.05 W with its right edge off the screen, so Clean_Up finds it.
        const float x = 1.05f + 0.1f * i;
        Place_Star(x, 0.49f, true);
        Place_Star(x, 0.6f, true);
    }
}

void Scene_Game_08::UpdateSignBoardMove() {
    QV_LOGD(kTag, "간판 체크");
    if (Stage() != 2) return;
    static const float kFlight[3] = {1.2f, 1.4f, 1.6f};
    // Two widths in 1.68, 1.96 or 2.24 s, faster than the roof. Each is longer than one segment of
    // 1.4 s and shorter than two, so the next call finds the first sign busy and sends the second,
    // and the call after that has the first one free again.
    const float d = m_fSegment_Time * kFlight[Draw(3)];
    // No sign starts for a giant, but one already flying goes on and can be smashed.
    if (m_bGiant) return;
    for (int i = 0; i < 2; ++i) {
        const Sign s = Sign_At(i);
        if (*s.moving) continue;
        Node* sign = Get_Node(s.tag);
        if (!sign) return;
        *s.moving = true;
        sign->setVisible(true);
        sign->runAction(Sequence::create(
            {MoveBy::create(d, Point(-2.f * Win().width, 0.f)),
             CallFunc::create(this, i == 0 ? &Scene_Game_08::SignBoardMoveEnd : &Scene_Game_08::SignBoard02MoveEnd)}));
        // One sign per call at most; the loop is there to find a free one.
        return;
    }
}

void Scene_Game_08::SignBoardMoveEnd() { Reset_Sign(0); }

void Scene_Game_08::SignBoard02MoveEnd() { Reset_Sign(1); }

// Makes the sign ready for another flight: clears its moving, hit and passed flags, undoes the
// broken picture and parks it out of reach.
void Scene_Game_08::Reset_Sign(int i) {
    const Sign s = Sign_At(i);
    *s.moving = *s.hit = *s.passed = false;
    if (Sprite* sign = static_cast<Sprite*>(Get_Node(s.tag))) {
        sign->setTexture(m_pTex[TEX_SIGN]);
        sign->setTextureRect(Rect(0, 0, 182, 512));
        sign->setPosition(1.42f * Win().width, 0.5f * Win().height);
        sign->setVisible(false);
    }
}

// The update notices stage changes itself.
void Scene_Game_08::Fever_Stage_Change(int, bool) {}
