/*
 * Runs a street fight in which monsters walk in from both edges towards a hero in the middle, and
 * the player taps pads to strike left or right. Timed spawners fill one shared monster list, and
 * while the game is playing the per-frame update tests it against the hero's body, the reach of a
 * swing, thrown waves and a rushing hero. A tap only starts timed actions, whose callbacks raise
 * and drop the flags that the update reads. A felled monster stays in the list with zero hit
 * points until its fall ends, so hit tests must ask for live ones. In the bonus stage swings throw
 * waves instead, and outside it ten knock-outs can bring the offer of a rush attack.
 */
#include "Scene_Game_09.h"

#include <cmath>
#include <cstdio>

#include "MG10_Monster.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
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

// The place of a name in this table is also its index in m_pTex, so the order has to agree with
// the TEX_ constants that pick a texture elsewhere.
const char* const kPictures[Scene_Game_09::TEX_COUNT] = {
    "MG_10_Cha(256x188).png",    "MG_10_Touch(127x127).png", "MG_10_Item_01(64x70).png",  "MG_10_Mon_01(106x152).png",
    "MG_10_Mon_02(145x158).png", "MG_10_Shadow(104x24).png", "MG_10_Mon_03(225x240).png", "MG_10_Eff_05(173x143).png",
    "MG_10_Eff_04(211x89).png",  "MG_10_Eff_08(205x96).png", "MG_10_Eff_06(166x157).png",
};

// Both the preload in init and the unload in the destructor walk this list, so a sound added here
// gets both.
const char* const kSounds[] = {
    "SOUND_hit_dokebi.wav",  "SOUND_hit_fire.wav", "SOUND_hit_monkey.wav", "SOUND_west_hit.wav", "SOUND_ilsum_dash.wav",
    "SOUND_ilsum_start.wav", "SOUND_UI_Click.wav", "SOUND_GX_Haa.wav",     "SOUND_GX_jaat.wav",  "SOUND_GX_miss.wav",
};

// What tells the three kinds of monster apart.
struct Kind {
    // Index into m_pTex of the sheet that holds this kind's walking cells and its knocked-out
    // cell.
    int tex;
    float w, h;
    // Cells are counted from 0 along the rows of the sheet. Walking uses cells 0 to walk_frames -
    // 1, and ko_cell is the one straight after them in each row of the table.
    int per_row, walk_frames, ko_cell;
    // feet_y is a fraction of the window height and walk_in a fraction of its width, counted from
    // a start half a window outside the edge. From the right, a fire monster goes from 1.5 to 1.5
    // - 0.91 = 0.59 of the width, a goblin only to 0.69.
    float scale, feet_y, walk_time_offset, walk_in;
    // Draw order in the play layer, chosen by the edge the monster enters from; its shadow goes
    // one step lower, but not below 0.
    int z_right, z_left;
    // X and Y scale of the shadow for each entry side, before the screen scale is applied.
    float shadow_right[2], shadow_left[2];
    const char* ko_sound;
};
// Kind_Of indexes this table with the monster's kind, so the rows must stay in the order of the
// KIND_ constants.
const Kind kKinds[3] = {
    {Scene_Game_09::TEX_FIRE,
     106,
     152,
     8,
     5,
     5,
     0.6f,
     0.41f,
     0.f,
     0.91f,
     3,
     3,
     {0.5f, 1.f},
     {0.5f, 1.f},
     "SOUND_hit_fire.wav"},
    {Scene_Game_09::TEX_MONKEY,
     145,
     158,
     8,
     6,
     6,
     0.8f,
     0.38f,
     -1.f,
     0.91f,
     2,
     2,
     {0.8f, 1.f},
     {0.8f, 1.f},
     "SOUND_hit_monkey.wav"},
    {Scene_Game_09::TEX_GOBLIN,
     225,
     240,
     4,
     6,
     6,
     0.8f,
     0.39f,
     1.f,
     0.81f,
     0,
     1,
     {0.8f, 0.8f},
     {1.f, 1.f},
     "SOUND_hit_dokebi.wav"},
};

// One cell of the hero's sheet. Column 3, row 2, for example, starts at x = 3 * 256 = 768 and y =
// 2 * 188 = 376.
const float kCell_W = 256.f, kCell_H = 188.f;
// Picks the row in m_Side_Sequence and the matching read position in m_Sequence_Pos, so each kind
// follows its own run of sides.
enum { SEQ_FIRE = 0, SEQ_MONKEY = 1, SEQ_GOBLIN = 2 };

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

// A kind outside 0 to 2 falls back to the first row instead of reading past the table.
const Kind& Kind_Of(int kind) { return kKinds[kind >= 0 && kind < 3 ? kind : 0]; }

}  // namespace

Scene_Game_09* Scene_Game_09::create() { return createObject<Scene_Game_09>(); }

// Gives back what init took: the three lists, the reference that Load_Pictures holds on each
// texture, and the preloaded sounds. A texture that did not load is null and is passed over.
Scene_Game_09::~Scene_Game_09() {
    Free_List(m_pMonsters);
    Free_List(m_pLeft_Waves);
    Free_List(m_pRight_Waves);
    for (Texture*& t : m_pTex) {
        if (t) t->release();
        t = nullptr;
    }
    for (const char* s : kSounds) SoundEngine::instance().unloadEffect(s);
}

// ===========================================================================
// init
// ===========================================================================

bool Scene_Game_09::init() {
    if (!Init_Common("Scene_Game_09::init", 0, false)) return false;
    m_bGame_Start = false;
    m_bFever_Flag = false;
    m_pMonsters = Make_List();
    m_pLeft_Waves = Make_List();
    m_pRight_Waves = Make_List();
    m_bSwing_Missed = true;
    m_bFacing_Right = false;
    m_fWalk_Time = 3.f;
    // A monster's shadow is tagged with its ID plus 100, so the first monster gets ID 100 and
    // shadow tag 200. The tag is the only link between the two, which is why IDs go up and are not
    // used twice.
    m_Next_Monster_ID = 100;
    m_Bonus_Targets_Left = BONUS_TARGETS;
    // The entry sides are drawn once here; the spawners later read them from this table and do not
    // draw again.
    for (auto& seq : m_Side_Sequence) {
        for (int& side : seq) side = Draw(2);
    }
    for (int& pos : m_Sequence_Pos) pos = 0;
    // Has to come before Build_Field, which cuts the hero, shadow, pads and item from these
    // textures.
    Load_Pictures();
    for (const char* s : kSounds) SoundEngine::instance().preloadEffect(s);
    const Size win = Win();
    Add_Sprite("MG_10_Bg(480x649).png", Rect(0, 0, 480, 649), Point(0.5f, 0.5f),
               Point(0.5f * win.width, 0.45f * win.height), 0);

    scheduleUpdate();
    // The spawners tick from the start and through all stages. Each one checks the stage itself,
    // so a stage change needs no scheduling or unscheduling.
    schedule(&Scene_Game_09::createFireMonster, 0.6f);
    schedule(&Scene_Game_09::createMonkeyMonster, 1.f);
    schedule(&Scene_Game_09::createGoblinMonster, 1.8f);
    schedule(&Scene_Game_09::createMonkeyMonsterForBonus, 0.3f);
    schedule(&Scene_Game_09::UpdateRushCheck, 1.f);
    schedule(&Scene_Game_09::updateTime_Fever, 0.1f);

    if (!Make_Frame(99999)) return false;
    Fever_Stage_Change(0, false);
    Build_Field();
    return true;
}

// Holds one reference on each texture for the life of the scene, because monsters, waves and
// effects are cut from them again and again. The destructor drops it.
void Scene_Game_09::Load_Pictures() {
    for (int i = 0; i < TEX_COUNT; ++i) {
        m_pTex[i] = TextureCache::instance().addImage(kPictures[i]);
        if (m_pTex[i]) m_pTex[i]->retain();
    }
}

// Makes a fully transparent sprite that serves only as a hit area: callers use its bounding box.
// It sits in the play layer so that its box is in the same coordinates as those of the hero and
// monsters. The caller still has to place it.
Sprite* Scene_Game_09::Invisible(float w, float h, const Point& anchor, int tag) {
    Sprite* s = Sprite::create();
    s->setContentSize(Size(w, h));
    s->setAnchorPoint(anchor);
    s->setOpacity(0);
    m_pPlay_Layer->addChild(s, 10, tag);
    return s;
}

// Lays out everything that lasts for the whole game. Each piece gets a tag, and the rest of the
// code finds it again through Get_Node or Get_Hero instead of keeping pointers.
void Scene_Game_09::Build_Field() {
    const Size win = Win();
    const float W = win.width, H = win.height;
    Sprite* hero = Sprite::createWithTexture(m_pTex[TEX_HERO], Rect(0, 0, kCell_W, kCell_H));
    // Anchored at the bottom centre, so the position is where he stands and the idle stretching
    // below moves his head, not his feet.
    hero->setAnchorPoint(Point(0.5f, 0.f));
    hero->setPosition(0.5f * W, 0.38f * H);
    hero->setScaleX(0.8f * m_fScale_X);
    hero->setScaleY(0.8f * m_fScale_Y);
    m_pPlay_Layer->addChild(hero, 2, TAG_HERO);
    hero->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 0.8f * m_fScale_X, 0.85f * m_fScale_X),
                                                ScaleTo::create(0.3f, 0.8f * m_fScale_X, 0.8f * m_fScale_X)})));
    Sprite* shadow = Sprite::createWithTexture(m_pTex[TEX_SHADOW]);
    shadow->setPosition(hero->getPositionX(), hero->getPositionY() + 0.015f * H);
    shadow->setScaleX(0.8f * m_fScale_X);
    shadow->setScaleY(0.8f * m_fScale_Y);
    m_pPlay_Layer->addChild(shadow, 1, TAG_SHADOW);

    // The cell counts 127-pixel steps along the pad sheet and x is a fraction of the window width.
    // Cells 2 and 3 are the bonus pictures that the update swaps in for the left and right pads.
    const struct {
        int tag, cell;
        float x;
    } pads[] = {{TAG_LEFT_PAD, 0, 0.16f}, {TAG_CENTRE_PAD, 4, 0.5f}, {TAG_RIGHT_PAD, 1, 0.84f}};
    for (const auto& p : pads) {
        Sprite* pad = Sprite::createWithTexture(m_pTex[TEX_PADS], Rect(127.f * p.cell, 0, 127, 127));
        pad->setPosition(p.x * W, 0.2f * H);
        pad->setScaleX(m_fScale_X);
        pad->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(pad, 2, p.tag);
    }
    // The two reach areas mirror each other. With the hero at 0.5 of the width, the right one
    // covers 0.60 to 0.73 and the left one 0.27 to 0.40. They are placed once and do not follow
    // him during a rush.
    Invisible(0.13f * W, 0.2f * H, Point(0.f, 0.f), TAG_RIGHT_REACH)
        ->setPosition(hero->getPositionX() + 0.1f * W, hero->getPositionY() + 0.05f * H);
    Invisible(0.13f * W, 0.2f * H, Point(0.f, 0.f), TAG_LEFT_REACH)
        ->setPosition(hero->getPositionX() - 0.23f * W, hero->getPositionY() + 0.05f * H);
    // The area a monster must touch to hurt the hero, 0.07 of the width around the centre. It is
    // far narrower than his picture, so a monster can overlap his cell without a crash.
    Invisible(0.07f * W, 0.1f * H, Point(0.5f, 0.f), TAG_BODY)->setPosition(0.5f * W, 0.38f * H);

    // Lies over the centre pad and is animated from the start; offering or withdrawing a rush only
    // switches its visibility.
    Sprite* item = Sprite::createWithTexture(m_pTex[TEX_RUSH_ITEM], Rect(0, 0, 64, 70));
    item->setPosition(0.5f * W, 0.195f * H);
    item->setScaleX(1.5f * m_fScale_X);
    item->setScaleY(1.5f * m_fScale_Y);
    item->setVisible(false);
    item->runAction(RepeatForever::create(Animate::create(Sheet(m_pTex[TEX_RUSH_ITEM], 64, 70, 4, 0, 4, 0.08f))));
    m_pPlay_Layer->addChild(item, 2, TAG_RUSH_ITEM);

    // Shows the bonus targets still to be felled. Knock_Out sets its text, and the update hides it
    // outside the bonus stage.
    m_pBonus_Counter = DigitLabel::create("!", "MG_10_no_kill(44x54).png", 44, 54, '0');
    m_pBonus_Counter->setAnchorPoint(Point(0.5f, 0.5f));
    m_pBonus_Counter->setPosition(0.5f * W, 0.6f * H);
    m_pBonus_Counter->setScaleX(m_fScale_X);
    m_pBonus_Counter->setScaleY(m_fScale_Y);
    m_pBonus_Counter->setVisible(false);
    m_pPlay_Layer->addChild(m_pBonus_Counter, 3, TAG_BONUS_COUNTER);
}

Sprite* Scene_Game_09::Get_Hero() const { return static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(TAG_HERO)); }

Node* Scene_Game_09::Get_Node(int tag) const { return m_pPlay_Layer->getChildByTag(tag); }

// The hero set up anew with a cell of his sheet, standing on his feet.
void Scene_Game_09::Hero_Cell(int column, int row, bool mirrored) {
    // Anchor and mirroring are set again after the picture, so a caller passes the direction each
    // time and cannot count on the old one being kept.
    Sprite* hero = Get_Hero();
    if (!hero) return;
    hero->initWithTexture(m_pTex[TEX_HERO], Rect(kCell_W * column, kCell_H * row, kCell_W, kCell_H));
    hero->setAnchorPoint(Point(0.5f, 0.f));
    hero->setFlipX(mirrored);
}

// Turns a running cell number into a rectangle on the sheet. Goblin cell 6 with 4 cells per row
// gives column 6 % 4 = 2 and row 6 / 4 = 1, so the cell starts at 2 * 225 = 450, 1 * 240 = 240.
Rect Scene_Game_09::Monster_Cell(int kind, int cell) const {
    const Kind& k = Kind_Of(kind);
    return Rect(k.w * (cell % k.per_row), k.h * (cell / k.per_row), k.w, k.h);
}

// Falling monsters are still in the list, with m_HP at 0. Without this test they could be struck,
// scored or crash into the hero on their way down.
bool Scene_Game_09::Live(const MG10_Monster* m) const { return m && m->m_HP > 0; }

// ===========================================================================
// monsters
// ===========================================================================

void Scene_Game_09::Walk_Cells(MG10_Monster* m) {
    const Kind& k = Kind_Of(m->m_Kind);
    m->runAction(
        RepeatForever::create(Animate::create(Sheet(m_pTex[k.tex], k.w, k.h, k.per_row, 0, k.walk_frames, 0.3f))));
}

// Puts one monster and its shadow half a window outside an edge and gives both their whole walk in
// advance. Returns null, with nothing created, when the list is full. The shadow is a separate
// child of the layer, so code that stops or removes the monster has to deal with the shadow as
// well.
MG10_Monster* Scene_Game_09::Spawn_Monster(int kind, int side, float walkTime) {
    if (!Has_Room(m_pMonsters)) return nullptr;
    const Size win = Win();
    const Kind& k = Kind_Of(kind);
    const bool fromRight = side == MG10_Monster::SIDE_RIGHT;
    MG10_Monster* m = MG10_Monster::createMonster();
    m->m_Kind = kind;
    m->m_HP = kind == MG10_Monster::KIND_GOBLIN ? 2 : 1;
    m->m_Side = fromRight ? MG10_Monster::SIDE_RIGHT : MG10_Monster::SIDE_LEFT;
    m->m_ID = m_Next_Monster_ID;
    m->initWithTexture(m_pTex[k.tex], Monster_Cell(kind, 0));
    m->setScaleX(k.scale * m_fScale_X);
    m->setScaleY(k.scale * m_fScale_Y);
    m->setAnchorPoint(Point(0.5f, 0.f));
    m->setPosition((fromRight ? 1.5f : -0.5f) * win.width, k.feet_y * win.height);
    // The sheets are drawn facing left, so a monster from the left is mirrored to look at the
    // hero.
    m->setFlipX(!fromRight);
    // Also decides the shadow's level below: a monster at 3 gets a shadow at 2, and one at 0 keeps
    // its shadow at 0.
    const int z = fromRight ? k.z_right : k.z_left;
    m_pPlay_Layer->addChild(m, z);
    m_pMonsters->addObject(m);

    Sprite* shadow = Sprite::createWithTexture(m_pTex[TEX_SHADOW]);
    const float* s = fromRight ? k.shadow_right : k.shadow_left;
    shadow->setScaleX(s[0] * m_fScale_X);
    shadow->setScaleY(s[1] * m_fScale_Y);
    shadow->setPosition(m->getPositionX(), 0.395f * win.height);
    m_pPlay_Layer->addChild(shadow, z > 0 ? z - 1 : 0, m->m_ID + 100);
    ++m_Next_Monster_ID;

    Walk_Cells(m);
    // In and out have opposite signs. With a walk time of 3, a fire monster from the right needs 3
    // seconds from 1.5 to 0.59 of the width, turns round, and is back outside at 1.59 after
    // another 1.5 seconds.
    const float in = (fromRight ? -k.walk_in : k.walk_in) * win.width;
    const float out = (fromRight ? 1.f : -1.f) * win.width;
    // Once it has walked off the screen again it is taken away: the street
    // would otherwise keep every monster that ever came.
    m->runAction(Sequence::create({MoveBy::create(walkTime, Point(in, 0.f)),
                                   CallFuncN::create(this, fromRight ? &Scene_Game_09::MG10_RightMosnterFlipX
                                                                     : &Scene_Game_09::MG10_LeftMosnterFlipX),
                                   MoveBy::create(0.5f * walkTime, Point(out, 0.f)),
                                   CallFuncN::create([this](Node* n) { Walk_Off(n); })}));
    // Repeats the monster's two moves with the same times, which keeps the shadow underneath
    // without any per-frame work. A change to one sequence has to be made in the other.
    shadow->runAction(
        Sequence::create({MoveBy::create(walkTime, Point(in, 0.f)), MoveBy::create(0.5f * walkTime, Point(out, 0.f))}));
    return m;
}

// The shadow goes first, because its tag is worked out from the monster's ID and the monster may
// no longer exist after the second call.
void Scene_Game_09::Walk_Off(Node* monster) {
    auto* m = static_cast<MG10_Monster*>(monster);
    Remove_Shadow(m);
    Remove_Object(m_pMonsters, m);
}

void Scene_Game_09::Remove_Shadow(const MG10_Monster* m) { m_pPlay_Layer->removeChildByTag(m->m_ID + 100); }

// Runs at the turning point of a monster on the right, so that it walks back out facing the way it
// goes. The left one does the opposite.
void Scene_Game_09::MG10_RightMosnterFlipX(Node* monster) { static_cast<Sprite*>(monster)->setFlipX(true); }

void Scene_Game_09::MG10_LeftMosnterFlipX(Node* monster) { static_cast<Sprite*>(monster)->setFlipX(false); }

// Reads its side on each tick, even when no monster follows; the monkey and goblin spawners read
// theirs only while the game is playing. Works in stages up to 2.
void Scene_Game_09::createFireMonster(float) {
    const int side = Wrap_Read(m_Side_Sequence[SEQ_FIRE], m_Sequence_Pos[SEQ_FIRE]);
    if (Playing() && Stage() <= 2) Spawn_Monster(MG10_Monster::KIND_FIRE, side, m_fWalk_Time);
}

void Scene_Game_09::createMonkeyMonster(float) {
    if (!Playing()) return;
    const int side = Wrap_Read(m_Side_Sequence[SEQ_MONKEY], m_Sequence_Pos[SEQ_MONKEY]);
    // Monkeys are a second quicker than fire monsters and goblins a second slower: with the
    // starting walk time of 3 that makes 2, 3 and 4 seconds for the way in.
    if (Stage() == 1 || Stage() == 2) Spawn_Monster(MG10_Monster::KIND_MONKEY, side, m_fWalk_Time - 1.f);
}

void Scene_Game_09::createGoblinMonster(float) {
    if (!Playing()) return;
    const int side = Wrap_Read(m_Side_Sequence[SEQ_GOBLIN], m_Sequence_Pos[SEQ_GOBLIN]);
    if (Stage() == 2) Spawn_Monster(MG10_Monster::KIND_GOBLIN, side, m_fWalk_Time + 1.f);
}

// In the bonus stage the whole stream comes from the one side that Bonus_Set_Up drew, at a fixed
// walk time of 2 seconds.
void Scene_Game_09::createMonkeyMonsterForBonus(float) {
    if (Stage() == Scene_Game_UI::BONUS_STAGE) Spawn_Monster(MG10_Monster::KIND_MONKEY, m_Bonus_Side, 2.f);
}

// ===========================================================================
// pads and swings
// ===========================================================================

void Scene_Game_09::ccTouchesBegan(const TouchSet& touches) {
    if (!Playing() || touches.empty()) return;
    // The pads' bounding boxes are in play layer coordinates, so the touch has to be converted
    // before it can be compared with them. Only the first touch of the set counts.
    const Point at = m_pPlay_Layer->convertToNodeSpace(touches.front()->getLocation());
    // Each touch starts out as a miss; Blow clears this when the swing connects, and
    // QuorvanAttackingFinish reads it at the end.
    if (!m_bBonus_Set_Up) m_bSwing_Missed = true;
    if (Node* pad = Get_Node(TAG_LEFT_PAD); pad && pad->boundingBox().containsPoint(at)) Swing(SWING_LEFT);
    if (Node* pad = Get_Node(TAG_CENTRE_PAD); pad && pad->boundingBox().containsPoint(at)) {
        // The rush starts only if one is on offer and no swing is in its hitting moment.
        if (!m_bLeft_Swing_On && !m_bRight_Swing_On && m_bRush_Offered) {
            Take_Rush();
            Pulse(pad);
        }
    }
    if (Node* pad = Get_Node(TAG_RIGHT_PAD); pad && pad->boundingBox().containsPoint(at)) Swing(SWING_RIGHT);
}

// Both steps scale to fixed sizes, not by a factor, so a pad pressed again in mid-pulse still ends
// at its normal size.
void Scene_Game_09::Pulse(Node* pad) {
    pad->runAction(
        Sequence::create({ScaleTo::create(0.1f, 1.3f * m_fScale_X), ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
}

// Plays three cells of 0.02 seconds, raises the flag for the side, and 0.05 seconds later lets
// QuorvanAttackingFinish drop it. The blow itself is found by the update, so it can land only from
// about 0.06 to 0.11 seconds after the tap. In the bonus stage the swing throws a wave as well and
// cannot count as a miss.
void Scene_Game_09::Swing(int side) {
    const bool bonus = Stage() == Scene_Game_UI::BONUS_STAGE;
    const bool right = side == SWING_RIGHT;
    if (!bonus) Play("SOUND_GX_Haa.wav");
    // A left swing cuts short a right one that is still hitting, so the hero does not strike both
    // ways at once.
    if (!right) m_bRight_Swing_On = false;
    Pulse(Get_Node(right ? TAG_RIGHT_PAD : TAG_LEFT_PAD));
    Sprite* hero = Get_Hero();
    hero->setFlipX(right);
    Animation* cells = Animation::create();
    for (int c = 1; c <= 3; ++c)
        cells->addSpriteFrameWithTexture(m_pTex[TEX_HERO], Rect(kCell_W * c, 0, kCell_W, kCell_H));
    cells->setDelayPerUnit(0.02f);
    hero->runAction(
        Sequence::create({Animate::create(cells),
                          CallFunc::create(this, right ? &Scene_Game_09::QuorvanAttackingRightStart
                                                       : &Scene_Game_09::QuorvanAttackingLeftStart),
                          DelayTime::create(0.05f), CallFunc::create(this, &Scene_Game_09::QuorvanAttackingFinish)}));
    if (!bonus) {
        // The effect is laid on twice because its blending multiplies what lies behind it. Where
        // the picture has a value of 0.5, one layer brightens the background to 1.5 times and two
        // layers to 2.25 times.
        for (int i = 0; i < 2; ++i) Swing_Effect(side);
    } else {
        m_bSwing_Missed = false;
        Play("SOUND_ilsum_dash.wav");
        Throw_Wave(side);
    }
}

void Scene_Game_09::MG09_AttackingLeftEffect() { Swing_Effect(SWING_LEFT); }

void Scene_Game_09::MG09_AttackingRightEffect() { Swing_Effect(SWING_RIGHT); }

void Scene_Game_09::Swing_Effect(int side) {
    Sprite* hero = Get_Hero();
    const Size win = Win();
    const bool right = side == SWING_RIGHT;
    Sprite* eff = Sprite::createWithTexture(m_pTex[TEX_SWING], Rect(0, 0, 173, 143));
    eff->setPosition(hero->getPositionX() + (right ? 0.1f : -0.1f) * win.width,
                     hero->getPositionY() + 0.08f * win.height);
    eff->setScaleX(m_fScale_X);
    eff->setScaleY(m_fScale_Y);
    eff->setFlipX(right);
    eff->setBlendFunc(BlendFunc{BLEND_DST_COLOR, BLEND_ONE});
    m_pPlay_Layer->addChild(eff, 4);
    eff->runAction(Sequence::create({Animate::create(Sheet(m_pTex[TEX_SWING], 173, 143, 4, 0, 4, 0.05f)),
                                     CallFuncN::create(this, &Scene_Game_09::MG10_RemoveObject)}));
}

// Waves are kept in one list for each side, which lets the update match them with monsters of that
// side only. When the list is full, the tap throws nothing.
void Scene_Game_09::Throw_Wave(int side) {
    const bool right = side == SWING_RIGHT;
    Array* list = right ? m_pRight_Waves : m_pLeft_Waves;
    if (!Has_Room(list)) return;
    Sprite* hero = Get_Hero();
    const Size win = Win();
    // One of three heights above the hero's feet, as fractions of the window height, so that the
    // waves do not all fly along one line.
    static const float kRise[3] = {0.1f, 0.08f, 0.06f};
    const float dy = std::floor(kRise[Draw(3)] * win.height);
    Sprite* wave = Sprite::createWithTexture(m_pTex[TEX_WAVE]);
    wave->setPosition(hero->getPositionX(), hero->getPositionY() + dy);
    wave->setScaleX(m_fScale_X);
    wave->setScaleY(m_fScale_Y);
    // Adds the picture while dimming the background by its brightness, so black parts of the wave
    // do not show.
    wave->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR});
    wave->setFlipX(right);
    m_pPlay_Layer->addChild(wave, 4);
    list->addObject(wave);
    // Flies from the hero at 0.5 of the width to 0.2 or 0.8 in a quarter of a second. The callback
    // must match the list chosen above, or the wave would be left in its list after its flight.
    wave->runAction(Sequence::create(
        {MoveBy::create(0.25f, Point((right ? 0.3f : -0.3f) * win.width, 0.f)),
         CallFuncN::create(this, right ? &Scene_Game_09::MG10_EndRMissile : &Scene_Game_09::MG10_EndLMissile)}));
}

void Scene_Game_09::MG10_EndLMissile(Node* wave) { Remove_Object(m_pLeft_Waves, wave); }

void Scene_Game_09::MG10_EndRMissile(Node* wave) { Remove_Object(m_pRight_Waves, wave); }

// For effects that belong to no list, hence the null.
void Scene_Game_09::MG10_RemoveObject(Node* node) { Remove_Object(nullptr, node); }

void Scene_Game_09::QuorvanAttackingLeftStart() { m_bLeft_Swing_On = true; }

void Scene_Game_09::QuorvanAttackingRightStart() { m_bRight_Swing_On = true; }

// Ends a swing: the hero goes back to his standing picture, the direction he faces is settled, and
// a swing that met nothing is reported. The flags must be read before they are cleared on the last
// line.
void Scene_Game_09::QuorvanAttackingFinish() {
    const Size win = Win();
    Hero_Cell(0, 0, false);
    Sprite* hero = Get_Hero();
    if (m_bRight_Swing_On) {
        hero->setFlipX(true);
        m_bFacing_Right = true;
    }
    if (m_bLeft_Swing_On) m_bFacing_Right = false;
    const bool empty =
        m_bSwing_Missed && Stage() != Scene_Game_UI::BONUS_STAGE && (m_bFacing_Right || m_bLeft_Swing_On);
    // Report_Miss is called only for an empty swing, and the penalty follows only if it returns
    // true. Touches then stay off for 0.3 seconds, until MissQuorvanAttackingDelayFinish turns
    // them on again.
    if (empty && Report_Miss(0, 0)) {
        setTouchEnabled(false);
        if (m_bFacing_Right) Play("SOUND_GX_miss.wav");
        Sprite* notice = Sprite::create("MG_10_Eff_02(96x42).png");
        notice->setPosition(hero->getPositionX(), hero->getPositionY() + 0.2f * win.height);
        notice->setScaleX(m_fScale_X);
        notice->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(notice, 4);
        notice->runAction(Sequence::create({ScaleTo::create(0.2f, 2.f * m_fScale_X, 2.f * m_fScale_Y),
                                            ScaleTo::create(0.2f, m_fScale_X, m_fScale_Y), DelayTime::create(0.3f),
                                            CallFuncN::create(this, &Scene_Game_09::MG10_NoticeMove)}));
        Hero_Cell(0, 1, m_bFacing_Right);
        hero->runAction(Sequence::create(
            {DelayTime::create(0.3f), CallFunc::create(this, &Scene_Game_09::MissQuorvanAttackingDelayFinish)}));
    }
    m_bLeft_Swing_On = m_bRight_Swing_On = false;
}

void Scene_Game_09::MissQuorvanAttackingDelayFinish() {
    Hero_Cell(0, 0, m_bFacing_Right);
    // In the bonus stage touches are left to the update, which turns them on in each frame.
    if (Stage() != Scene_Game_UI::BONUS_STAGE) setTouchEnabled(true);
}

// The faded notice is taken off: nothing reads it again.
void Scene_Game_09::MG10_NoticeMove(Node* notice) {
    notice->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.3f, Point(0.f, 0.05f * Win().height)), FadeOut::create(0.3f)}),
         RemoveSelf::create()}));
}

void Scene_Game_09::MG10_setTouchEnable() { setTouchEnabled(true); }

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Game_09::Offer_Blink() {
    const int state = Frame_State();
    Sprite* hero = Get_Hero();
    if (state == Scene_Game_UI::STATE_TIME_ADD && m_Last_State != Scene_Game_UI::STATE_TIME_ADD) {
        m_bInvulnerable = true;
        Action* blink = RepeatForever::create(Sequence::create({FadeOut::create(0.07f), FadeIn::create(0.07f)}));
        blink->setTag(ACT_OFFER_BLINK);
        hero->runAction(blink);
        m_bOffer_Blinking = true;
    } else if (state != Scene_Game_UI::STATE_TIME_ADD && m_Last_State == Scene_Game_UI::STATE_TIME_ADD) {
        hero->stopActionByTag(ACT_OFFER_BLINK);
        // The endless blink can be stopped halfway through a fade, which would leave him partly
        // transparent.
        hero->setOpacity(255);
        m_bOffer_Blinking = false;
        m_bInvulnerable = true;
        Blink(5, ACT_BLINK);
    }
    m_Last_State = state;
}

void Scene_Game_09::Blink(int times, int tag) {
    Sprite* hero = Get_Hero();
    hero->stopActionByTag(tag);
    Action* blink =
        Sequence::create({Repeat::create(Sequence::create({FadeOut::create(0.07f), FadeIn::create(0.07f)}), times),
                          CallFunc::create(this, &Scene_Game_09::MG10_UndeadPlayerEnd)});
    blink->setTag(tag);
    hero->runAction(blink);
}

void Scene_Game_09::MG10_UndeadPlayerEnd() {
    if (Playing()) m_bInvulnerable = false;
}

// Clears the knock-out count together with the offer, so ten new knock-outs are needed before
// another can come.
void Scene_Game_09::Withdraw_Offer() {
    m_bRush_Offered = false;
    m_Knock_Outs = 0;
    m_Rush_Offers = 0;
    if (Node* item = Get_Node(TAG_RUSH_ITEM)) item->setVisible(false);
}

void Scene_Game_09::update(float) {
    // Stands before the playing test so that a change of state is noticed in frames where the game
    // is not being played.
    Offer_Blink();
    if (!Playing()) return;
    const Size win = Win();
    const bool bonus = Stage() == Scene_Game_UI::BONUS_STAGE;
    auto* left = static_cast<Sprite*>(Get_Node(TAG_LEFT_PAD));
    auto* right = static_cast<Sprite*>(Get_Node(TAG_RIGHT_PAD));
    if (bonus) {
        left->setTextureRect(Rect(127.f * 2, 0, 127, 127));
        right->setTextureRect(Rect(127.f * 3, 0, 127, 127));
        Withdraw_Offer();
        setTouchEnabled(true);
    } else {
        // The flag is still set in the first normal frame after a bonus stage. Touches go off for
        // 0.2 seconds then, so late taps meant for waves do not become swings that could count as
        // misses.
        if (m_bBonus_Set_Up) {
            Withdraw_Offer();
            setTouchEnabled(false);
            runAction(Sequence::create(
                {DelayTime::create(0.2f), CallFunc::create(this, &Scene_Game_09::MG10_setTouchEnable)}));
            m_bBonus_Set_Up = false;
        }
        left->setTextureRect(Rect(0, 0, 127, 127));
        right->setTextureRect(Rect(127, 0, 127, 127));
        // Refilled in each normal frame, so a bonus stage starts with the full number of targets.
        m_Bonus_Targets_Left = BONUS_TARGETS;
        m_pBonus_Counter->setVisible(false);
    }

    Sprite* hero = Get_Hero();
    // Walks run from the newest monster to the oldest, so removal is safe.
    auto each = [this](auto&& fn) {
        for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
            // The second check of the index covers a callback that takes out more than one
            // monster, which would leave i beyond the end.
            if (i < m_pMonsters->count()) fn(m_pMonsters->at<MG10_Monster>(i));
        }
    };
    // During a rush the hero's whole picture is the weapon. Monsters outside the window are spared
    // until they come in.
    if (m_bRush_Running) {
        const Rect heroBox = hero->boundingBox();
        each([&](MG10_Monster* m) {
            const float x = m->getPositionX();
            if (Live(m) && x > 0.f && x < win.width && m->boundingBox().intersectsRect(heroBox)) {
                Knock_Out(m, true, false, true);
            }
        });
    }
    for (int pass = 0; pass < 2; ++pass) {
        Array* waves = pass == 0 ? m_pLeft_Waves : m_pRight_Waves;
        const int side = pass == 0 ? MG10_Monster::SIDE_LEFT : MG10_Monster::SIDE_RIGHT;
        each([&](MG10_Monster* m) {
            const float x = m->getPositionX();
            // The wave must be on the monster's own side, and monsters within a tenth of the width
            // from either edge cannot be hit yet.
            if (!Live(m) || m->m_Side != side || x <= 0.1f * win.width || x >= 0.9f * win.width) return;
            for (std::size_t w = waves->count(); w-- > 0;) {
                Node* wave = waves->at<Node>(w);
                if (!wave->boundingBox().intersectsRect(m->boundingBox())) continue;
                // One wave fells one monster and is used up. The return matters too: the monster
                // is out after this, and a second wave must not score it again.
                Remove_Object(waves, wave);
                Knock_Out(m, pass == 1, true, false);
                return;
            }
        });
    }
    // Close combat is off in the bonus stage, during the offer blink and in a rush. The body is
    // tested before the swings, so a monster that already touches the hero hurts him even if a
    // swing reaches it in the same frame.
    if (!bonus && !m_bOffer_Blinking && !m_bRush_Running) {
        const Rect body = Get_Node(TAG_BODY)->boundingBox();
        each([&](MG10_Monster* m) {
            // Crash sets m_bInvulnerable, so of several monsters touching the hero only the first
            // in this walk counts.
            if (Live(m) && !m_bInvulnerable && m->boundingBox().intersectsRect(body)) Crash(m);
        });
        if (m_bRight_Swing_On) {
            const Rect reach = Get_Node(TAG_RIGHT_REACH)->boundingBox();
            each([&](MG10_Monster* m) {
                if (Live(m) && m->m_Side == MG10_Monster::SIDE_RIGHT && m->boundingBox().intersectsRect(reach)) {
                    Blow(m, SWING_RIGHT);
                }
            });
        }
        if (m_bLeft_Swing_On) {
            const Rect reach = Get_Node(TAG_LEFT_REACH)->boundingBox();
            each([&](MG10_Monster* m) {
                if (Live(m) && m->m_Side == MG10_Monster::SIDE_LEFT && m->boundingBox().intersectsRect(reach)) {
                    Blow(m, SWING_LEFT);
                }
            });
        }
    }
    each([&](MG10_Monster* m) {
        // The side follows the position, for the tests of the next frame. A monster exactly in the
        // centre keeps the side it had.
        if (m->getPositionX() > 0.5f * win.width) m->m_Side = MG10_Monster::SIDE_RIGHT;
        if (m->getPositionX() < 0.5f * win.width) m->m_Side = MG10_Monster::SIDE_LEFT;
    });
    each([&](MG10_Monster* m) {
        // Catches knocked-out monsters that have dropped to the bottom edge.
        if (m->getPositionY() <= 0.f) Walk_Off(m);
    });
    // The flag makes this happen once in each bonus stage; the first normal frame afterwards
    // clears it.
    if (bonus && !m_bBonus_Set_Up) Bonus_Set_Up();
}

// The monster is not harmed and walks on. The hero becomes invulnerable for five blinks whether or
// not Report_Miss accepts the hit; without that, the same contact would be reported again in the
// next frame.
void Scene_Game_09::Crash(MG10_Monster* m) {
    if (Report_Miss(0, 0)) Hero_Cell(3, 1, m->m_Side == MG10_Monster::SIDE_RIGHT);
    m_bInvulnerable = true;
    Blink(5, ACT_BLINK);
}

// Decides what a swing does to a monster it reaches. Most are knocked out at once, but a goblin
// with both hit points left is only pushed back and comes again. Either way the swing is no longer
// a miss.
void Scene_Game_09::Blow(MG10_Monster* m, int side) {
    const bool right = side == SWING_RIGHT;
    // The swing flag stays up for 0.05 seconds, about three frames at 60 per second. Without the
    // stun, the second of these would finish off a goblin struck in the first.
    if (m->m_bStunned) return;
    if (m->m_Kind != MG10_Monster::KIND_GOBLIN || m->m_HP != 2) {
        ++m_Knock_Outs;
        m_bSwing_Missed = false;
        Knock_Out(m, right, false, false);
        return;
    }
    const Size win = Win();
    Play("SOUND_west_hit.wav");
    m_bSwing_Missed = false;
    m->m_bStunned = true;
    m->m_HP = 1;
    Remove_Shadow(m);
    Play("SOUND_hit_dokebi.wav");
    // The walking animation has to stop first, or it would replace the knocked-out cell set next.
    m->stopAllActions();
    m->initWithTexture(m_pTex[TEX_GOBLIN],
                       Monster_Cell(MG10_Monster::KIND_GOBLIN, Kind_Of(MG10_Monster::KIND_GOBLIN).ko_cell));
    m->setAnchorPoint(Point(0.5f, 0.f));
    m->setFlipX(m->m_Side == MG10_Monster::SIDE_LEFT);
    const float x = m->getPositionX(), y = 0.39f * win.height;
    const float walk = m_fWalk_Time;
    // Pushed back by a sixth of the width in 0.2 seconds, then walking in again to 0.58 or 0.29 of
    // the width, turning round and leaving. With a walk time of 3 the way in takes 1.5 seconds and
    // the way out 1 second.
    m->runAction(Sequence::create({MoveTo::create(0.2f, Point(x + (right ? 1.f : -1.f) * win.width / 6.f, y)),
                                   CallFuncN::create(this, &Scene_Game_09::StartMonsterAni),
                                   MoveTo::create(0.5f * walk, Point((right ? 0.58f : 0.29f) * win.width, y)),
                                   CallFuncN::create(this, right ? &Scene_Game_09::MG10_RightMosnterFlipX
                                                                 : &Scene_Game_09::MG10_LeftMosnterFlipX),
                                   MoveBy::create(walk / 3.f, Point((right ? 1.f : -1.f) * win.width, 0.f)),
                                   CallFuncN::create([this](Node* n) { Walk_Off(n); })}));
}

// Called from the goblin's own sequence when the push ends. It can be struck again from here on,
// and it needs a new shadow because Blow removed the old one.
void Scene_Game_09::StartMonsterAni(Node* monster) {
    auto* m = static_cast<MG10_Monster*>(monster);
    const Size win = Win();
    m->m_bStunned = false;
    Walk_Cells(m);
    Remove_Shadow(m);
    Sprite* shadow = Sprite::createWithTexture(m_pTex[TEX_SHADOW]);
    shadow->setScaleX(m_fScale_X);
    shadow->setScaleY(m_fScale_Y);
    shadow->setPosition(m->getPositionX(), 0.395f * win.height);
    m_pPlay_Layer->addChild(shadow, 0, m->m_ID + 100);
    const float out = (m->m_Side == MG10_Monster::SIDE_RIGHT ? 1.f : -1.f) * win.width;
    shadow->runAction(Sequence::create({MoveTo::create(m_fWalk_Time, Point(0.5f * win.width, 0.395f * win.height)),
                                        MoveBy::create(m_fWalk_Time / 3.f, Point(out, 0.f))}));
}

// Common end for a swing, a wave or a rush: no hit points, score, shadow gone, then the fall. The
// hit points go to 0 at once so that later tests in the same frame skip the monster. Only rush
// knock-outs are counted here, since Blow counts its own; those by wave do not lead to an offer.
void Scene_Game_09::Knock_Out(MG10_Monster* m, bool flyRight, bool byWave, bool byRush) {
    const Size win = Win();
    Play("SOUND_west_hit.wav");
    m->m_HP = 0;
    if (byRush) ++m_Knock_Outs;
    if (byWave && Stage() == Scene_Game_UI::BONUS_STAGE) {
        // The count stops at 0, though each further wave hit in the bonus stage is still reported.
        if (m_Bonus_Targets_Left > 0) --m_Bonus_Targets_Left;
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_Bonus_Targets_Left);
        m_pBonus_Counter->setString(text);
        m_pBonus_Counter->runAction(
            Sequence::create({ScaleTo::create(0.1f, 2.f * m_fScale_X), ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
        Report_Bonus_Taken();
    }
    Sprite* hero = Get_Hero();
    Report_Hit(m_Point, m->getPositionX(), hero->getPositionY() + 0.07f * win.height, 0.3f, 0, m->getPositionX(),
               m->getPositionY() + 0.07f * win.height);
    Remove_Shadow(m);
    // Otherwise the rest of the walk would go on pulling at the monster during its fall.
    m->stopAllActions();
    Fall_Down(m, flyRight);
}

// Knocked-out picture, its kind's sound and the flight off the street. A
// monster that lands below the street is taken away; a fire monster lands on
// it and lies there, out of the monsters, as nothing tests it again.
void Scene_Game_09::Fall_Down(MG10_Monster* m, bool flyRight) {
    const Size win = Win();
    const Kind& k = Kind_Of(m->m_Kind);
    m->initWithTexture(m_pTex[k.tex], Monster_Cell(m->m_Kind, k.ko_cell));
    Play(k.ko_sound);
    const Point p = m->getPosition();
    const float dx = (flyRight ? 0.3f : -0.3f) * win.width;
    BezierConfig fly;
    // Both control points are the same, above and to the side, so the path is a single arc. It
    // ends 0.4 of the height below the start: a fire monster at 0.41 lands at 0.01 and stays on
    // the street, while a monkey at 0.38 ends at -0.02 and is removed.
    fly.controlPoint1 = fly.controlPoint2 = Point(p.x + dx, p.y + 0.3f * win.height);
    fly.endPosition = Point(p.x + dx, p.y - 0.4f * win.height);
    m->runAction(Sequence::create({Spawn::create({BezierTo::create(0.8f, fly), RotateBy::create(0.6f, 120.f)}),
                                   CallFuncN::create([this](Node* n) {
                                       if (n->getPositionY() <= 0.f) {
                                           Walk_Off(n);
                                       } else {
                                           m_pMonsters->removeObject(n);
                                       }
                                   })}));
}

// Clears the street for the bonus stage. Live monsters fall outwards without being scored or
// counted, and the first monkey comes at once instead of at the next tick.
void Scene_Game_09::Bonus_Set_Up() {
    m_bBonus_Set_Up = true;
    m_pBonus_Counter->setVisible(true);
    m_Bonus_Side = Draw(2);
    // Fall_Down only starts the fall and takes nothing out of the list yet, so the index stays
    // valid.
    for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
        MG10_Monster* m = m_pMonsters->at<MG10_Monster>(i);
        if (!Live(m)) continue;
        m->m_HP = 0;
        Remove_Shadow(m);
        m->stopAllActions();
        Fall_Down(m, m->m_Side == MG10_Monster::SIDE_RIGHT);
    }
    createMonkeyMonsterForBonus(0.f);
}

// The stage changes only what the spawners make; the update sees it itself.
void Scene_Game_09::Fever_Stage_Change(int, bool) {}

// ===========================================================================
// the rush
// ===========================================================================

void Scene_Game_09::UpdateRushCheck(float) {
    // No offer can come before ten knock-outs since the last withdrawal.
    if (Stage() == Scene_Game_UI::BONUS_STAGE || m_Knock_Outs < 10) return;
    const int r = Draw(10001);
    // The draw is made once a second. If m_Special_Rate were 500, the values 0 to 500 out of 10001
    // would pass, about one in twenty.
    if (r <= m_Special_Rate && m_Rush_Offers <= 3) {
        m_bRush_Offered = true;
        ++m_Rush_Offers;
        if (Node* item = Get_Node(TAG_RUSH_ITEM)) item->setVisible(true);
    }
}

// Accepts the offer: touches go off until QuorvanRushAttackFinish, the monsters in view freeze,
// and the scene zooms in and out for 0.3 seconds before the rush begins. The variant drawn here
// decides the pose now and the attack later.
void Scene_Game_09::Take_Rush() {
    const Size win = Win();
    Report_Special();
    m_Rush_Variant = Draw(3);
    Play("SOUND_GX_jaat.wav");
    Withdraw_Offer();
    setTouchEnabled(false);
    for (Ref* r : *m_pMonsters) {
        auto* m = static_cast<MG10_Monster*>(r);
        if (!Live(m) || m->getPositionX() <= 0.f || m->getPositionX() >= win.width) continue;
        // This drops the rest of the walk, including the step that removes the monster, and
        // nothing sets it going again. It is up to the rush to knock out what was frozen.
        m->stopAllActions();
        if (Node* shadow = Get_Node(m->m_ID + 100)) shadow->stopAllActions();
    }
    // Column and row of the starting pose for each rush variant.
    static const int kPose[3][2] = {{1, 1}, {0, 3}, {2, 2}};
    Hero_Cell(kPose[m_Rush_Variant][0], kPose[m_Rush_Variant][1], m_bFacing_Right);
    Play("SOUND_ilsum_start.wav");
    const float scale = m_pPlay_Layer->getScale();
    runAction(Sequence::create({ScaleTo::create(0.1f, 2.f * scale),
                                CallFunc::create(this, &Scene_Game_09::MG10_createFlashEff), DelayTime::create(0.1f),
                                ScaleTo::create(0.1f, scale),
                                CallFunc::create(this, &Scene_Game_09::QuorvanRushAttackStart)}));
}

void Scene_Game_09::MG10_createFlashEff() {
    Sprite* hero = Get_Hero();
    Sprite* flash = Sprite::create("MG_10_Eff_03(128x128).png");
    flash->setPosition(hero->getPositionX(), hero->getPositionY() + 0.05f * Win().height);
    flash->setScaleX(0.5f * m_fScale_X);
    flash->setScaleY(0.5f * m_fScale_Y);
    m_pPlay_Layer->addChild(flash, 3);
    flash->runAction(Sequence::create(
        {Spawn::create(
             {EaseOut::create(ScaleTo::create(0.3f, 7.f * m_fScale_X, 7.f * m_fScale_Y), 0.3f), FadeOut::create(1.f)}),
         RemoveSelf::create()}));
}

// Makes a faint copy of the hero where he is now. The opacity falls from 100 for k = 1 to 60 for k
// = 5. The caller has to give it a sequence that ends with its removal.
Sprite* Scene_Game_09::Afterimage(int column, int row, int k, bool mirrored) {
    Sprite* hero = Get_Hero();
    Sprite* s = Sprite::createWithTexture(m_pTex[TEX_HERO], Rect(kCell_W * column, kCell_H * row, kCell_W, kCell_H));
    s->setScaleX(0.8f * m_fScale_X);
    s->setScaleY(0.8f * m_fScale_Y);
    s->setAnchorPoint(Point(0.5f, 0.f));
    s->setOpacity(static_cast<uint8_t>(110 - 10 * k));
    s->setFlipX(mirrored);
    s->setPosition(hero->getPosition());
    m_pPlay_Layer->addChild(s, 2);
    return s;
}

// Variant 1 crouches and then drops from above; the other two dash across the screen. From here
// until the finish the update treats the hero's picture as a weapon.
void Scene_Game_09::QuorvanRushAttackStart() {
    const Size win = Win();
    m_bRush_Running = true;
    Sprite* hero = Get_Hero();
    if (m_Rush_Variant == 1) {
        Play("SOUND_ilsum_dash.wav");
        Hero_Cell(1, 3, m_bFacing_Right);
        Animation* crouch = Animation::create();
        crouch->addSpriteFrameWithTexture(m_pTex[TEX_HERO], Rect(kCell_W * 1, kCell_H * 3, kCell_W, kCell_H));
        crouch->addSpriteFrameWithTexture(m_pTex[TEX_HERO], Rect(kCell_W * 2, kCell_H * 3, kCell_W, kCell_H));
        crouch->setDelayPerUnit(0.06f);
        hero->runAction(Sequence::create(
            {Animate::create(crouch), CallFunc::create(this, &Scene_Game_09::MG09_ShootingStarCrash)}));
        return;
    }
    const int column = m_Rush_Variant == 0 ? 2 : 3, row = m_Rush_Variant == 0 ? 1 : 2;
    const float d = m_Rush_Variant == 0 ? 0.3f : 0.4f;
    Hero_Cell(column, row, m_bFacing_Right);
    Play("SOUND_ilsum_dash.wav");
    // One full window width, travelled twice. Facing right he goes from 0.5 to 1.5, is put at -0.5
    // by SetPositionPlayer, and runs on to 0.5, so he sweeps the whole street and ends where he
    // began.
    const Point by((m_bFacing_Right ? 1.f : -1.f) * win.width, 0.f);
    if (Node* shadow = Get_Node(TAG_SHADOW)) {
        shadow->runAction(
            Sequence::create({MoveBy::create(d, by), CallFuncN::create(this, &Scene_Game_09::SetPositionPlayer),
                              MoveBy::create(d, by)}));
    }
    hero->runAction(
        Sequence::create({MoveBy::create(d, by), CallFuncN::create(this, &Scene_Game_09::SetPositionPlayer),
                          MoveBy::create(d, by), CallFunc::create(this, &Scene_Game_09::QuorvanRushAttackFinish)}));
    for (int k = 1; k <= 5; ++k) {
        // Each copy takes 0.1 seconds longer than the one before for the first stretch, which
        // draws the trail out behind him.
        Afterimage(column, row, k, m_bFacing_Right)
            ->runAction(Sequence::create({MoveBy::create(d + 0.1f * k, by),
                                          CallFuncN::create(this, &Scene_Game_09::SetPositionPlayer),
                                          MoveBy::create(d, by), RemoveSelf::create()}));
    }
}

// Puts a runner half a window outside the edge behind him. It depends on m_bFacing_Right being the
// same as when the dash began.
void Scene_Game_09::SetPositionPlayer(Node* node) {
    const Size win = Win();
    node->setPosition((m_bFacing_Right ? -0.5f : 1.5f) * win.width, 0.38f * win.height);
}

void Scene_Game_09::MG09_ShootingStarCrash() {
    const Size win = Win();
    Sprite* hero = Get_Hero();
    Hero_Cell(3, 3, m_bFacing_Right);
    // Must come before the afterimages are made, as they start from the hero's position. He falls
    // from 1.5 to 0.38 of the height, which is 1.12 of it in 0.6 seconds.
    hero->setPositionY(1.5f * win.height);
    const Point fall(0.f, 0.38f * win.height - 1.5f * win.height);
    // Shrunk away while he is in the air; QuorvanRushAttackFinish gives it back its size.
    if (Node* shadow = Get_Node(TAG_SHADOW)) shadow->runAction(ScaleTo::create(0.3f, 0.f));
    hero->runAction(Sequence::create(
        {MoveBy::create(0.6f, fall), CallFunc::create(this, &Scene_Game_09::QuorvanRushAttackFinish)}));
    for (int k = 1; k <= 5; ++k) {
        Afterimage(3, 3, k, m_bFacing_Right)
            ->runAction(Sequence::create({MoveBy::create(0.6f + 0.05f * k, fall), RemoveSelf::create()}));
    }
}

// Common end of all rush variants. The crash adds its explosion and one last hit test; then the
// rush flag, shadow, standing picture and touches are put back, which undoes what Take_Rush and
// the attack changed.
void Scene_Game_09::QuorvanRushAttackFinish() {
    const Size win = Win();
    Sprite* hero = Get_Hero();
    if (m_Rush_Variant == 1) {
        Sprite* flash = Sprite::createWithTexture(m_pTex[TEX_CRASH_FLASH]);
        flash->setScale(0.2f * m_fScale_Y);
        flash->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR});
        flash->setPosition(hero->getPositionX(), hero->getPositionY() + 0.12f * win.height);
        m_pPlay_Layer->addChild(flash, 3);
        flash->runAction(Sequence::create({ScaleTo::create(0.03f, 2.f * m_fScale_X, 2.f * m_fScale_Y),
                                           ScaleTo::create(0.32f, 0.f), RemoveSelf::create()}));
        Sprite* boom = Sprite::createWithTexture(m_pTex[TEX_EXPLOSION], Rect(0, 0, 205, 96));
        boom->setScaleX(1.4f * m_fScale_X);
        boom->setScaleY(1.4f * m_fScale_Y);
        boom->setPosition(hero->getPositionX(), hero->getPositionY() + 0.08f * win.height);
        m_pPlay_Layer->addChild(boom, 3);
        boom->runAction(Sequence::create(
            {Animate::create(Sheet(m_pTex[TEX_EXPLOSION], 205, 96, 2, 0, 8, 0.08f)), RemoveSelf::create()}));
        // The crash area is tested once and taken off again.
        Sprite* area = Invisible(win.width, 0.25f * win.height, Point(0.5f, 0.5f), TAG_CRASH_AREA);
        area->setPosition(hero->getPosition());
        const Rect band = area->boundingBox();
        for (std::size_t i = m_pMonsters->count(); i-- > 0;) {
            if (i >= m_pMonsters->count()) continue;
            MG10_Monster* m = m_pMonsters->at<MG10_Monster>(i);
            // Already felled monsters are skipped, so those hit by the hero during his drop are
            // not scored twice.
            if (Live(m) && m->boundingBox().intersectsRect(band)) Knock_Out(m, true, false, true);
        }
        area->removeFromParent();
    }
    m_bRush_Running = false;
    if (Node* shadow = Get_Node(TAG_SHADOW)) {
        shadow->setScaleX(0.8f * m_fScale_X);
        shadow->setScaleY(0.8f * m_fScale_Y);
    }
    Hero_Cell(0, 0, m_bFacing_Right);
    setTouchEnabled(true);
}
