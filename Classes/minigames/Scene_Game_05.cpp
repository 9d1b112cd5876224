/*
 * Runs a shooting game on a three-column board of windows, each window paired by index with the
 * monster behind it. A timer opens windows at random, and action sequences on each window end in
 * callbacks that mark it open, swap its monster and mark it closed. Taps are sorted by window
 * state and monster kind into hits, bombs, misses that may lock a window, and blows on a lock. In
 * the bonus stage a per-frame check turns the whole board into two-hit pieces and restores it
 * afterwards. The open state, opening flag, lock flag and monster HP are shared by timer, taps and
 * callbacks, so a step that stops a window's actions must also settle those fields.
 */
#include "Scene_Game_05.h"

#include <cmath>
#include <vector>

#include "Info.h"
#include "Monster.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "Window.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseBounceOut.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

const char* const kTag = "QV";
const char* const kPreloaded[] = {
    "SOUND_gun.wav",  "SOUND_Lumvie.wav",    "SOUND_hit_mon.wav",    "SOUND_hit_door.wav",
    "SOUND_lock.wav", "SOUND_Bomb_Blow.wav", "SOUND_crash_lock.wav",
};
const float kCell_W = 128.f;
const float kCell_H = 136.f;
// Each tap on a lock takes 2 points, so 6 means three taps: 6 to 4, 4 to 2, 2 to 0.
const int kLock_Strength = 6;
// Opening thresholds of lrand48() % 10000 for stages 0, 1, 2.
const long kOpen_Threshold[3] = {5900, 3900, 1700};

void Play(const char* sound) { SoundEngine::instance().playEffect(sound); }

// Builds an animation from cells of one texture, shown in the order given; passing the cells
// reversed plays the strip backwards, which is how windows close.
Animation* Strip(Texture* texture, const std::vector<Rect>& cells, float delay) {
    std::vector<SpriteFrame*> frames;
    for (const Rect& r : cells) frames.push_back(SpriteFrame::createWithTexture(texture, r));
    return Animation::createWithSpriteFrames(frames, delay);
}

}  // namespace

// Two-step construction: a game whose init fails is deleted at once and the caller gets null,
// otherwise it is handed over autoreleased.
Scene_Game_05* Scene_Game_05::create() {
    Scene_Game_05* game = new Scene_Game_05();
    if (!game->init()) {
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

Scene_Game_05::~Scene_Game_05() {
    // init can fail before the arrays and the bomb action exist, so each is checked before its
    // retain is given back.
    if (m_pWindow_Array) m_pWindow_Array->release();
    if (m_pMonster_Array) m_pMonster_Array->release();
    if (m_pLock_Piece_Array) m_pLock_Piece_Array->release();
    if (m_pBomb_Action) m_pBomb_Action->release();
    for (const char* sound : kPreloaded) SoundEngine::instance().unloadEffect(sound);
}

// Cells are counted from zero in steps of 128 by 136; column 3, row 1 gives Rect(384, 136, 128,
// 136).
Rect Scene_Game_05::Unit_Cell(int column, int row) {
    return Rect(column * kCell_W, row * kCell_H, kCell_W, kCell_H);
}

// Maps a monster kind and its shot state to a picture. Kinds not listed, 0 among them, fall to the
// default pair in row 1, so an unexpected kind still gets a valid cell.
Rect Scene_Game_05::Monster_Cell(int kind, bool shot) {
    switch (kind) {
    case 1: return Unit_Cell(shot ? 3 : 2, 1);
    case 2: return Unit_Cell(shot ? 1 : 0, 2);
    case Monster::KIND_SISTER: return shot ? Unit_Cell(0, 3) : Unit_Cell(2, 2);
    default: return Unit_Cell(shot ? 1 : 0, 1);
    }
}

// Returns null until init has built the array. Callers use the result unchecked, so they must run
// after init has filled the board and pass an index from 0 to WINDOW_COUNT - 1.
Window* Scene_Game_05::Get_Window(int i) const {
    return m_pWindow_Array ? m_pWindow_Array->at<Window>(static_cast<std::size_t>(i)) : nullptr;
}

Monster* Scene_Game_05::Get_Monster(int i) const {
    return m_pMonster_Array ? m_pMonster_Array->at<Monster>(static_cast<std::size_t>(i)) : nullptr;
}

bool Scene_Game_05::init() {
    QV_LOGD(kTag, "Scene_Game_05::init");
    if (!Layer::init()) return false;
    // A missing parameter row is logged and does not stop the game; the score and bomb rate then
    // keep the values they had before init.
    if (const MG_PARAM* row = Param_Row(GAME_ID)) {
        m_Base_Score = row->m_Value[0];
        m_Bomb_Rate = row->m_Value[4];
    } else {
        QV_LOGE(kTag, "Scene_Game_05: no parameter row %d (rows %d)", GAME_ID, g_Info.m_MG_PARAM_Count);
    }
    QV_LOGD(kTag, "TZ_기본점수 정보 : %d ", m_Base_Score);
    QV_LOGD(kTag, "TZ_폭탄확률 정보 : %d ", m_Bomb_Rate);
    const Size win = Director::instance().getWinSize();
    // Positions and pictures are laid out for a 480 by 800 screen; these factors stretch them to
    // the real window size, each axis on its own.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    setTouchEnabled(true);

    m_pPlay_Layer = Node::create();
    addChild(m_pPlay_Layer, 0);
    m_bGame_Start = false;
    m_bFever_Flag = false;

    Sprite* bg = Sprite::create("MG_06_Bg(480x649).png", Rect(0, 0, 480, 649));
    bg->setPosition(win.width * 0.5f, win.height * 0.45f);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    m_pPlay_Layer->addChild(bg, 3);

    m_pGame_UI = Scene_Game_UI::create();
    // Failing here makes create delete the game. The touch, timer and shot code all depend on this
    // object.
    if (!m_pGame_UI) return false;
    m_pGame_UI->Set_Game_Base(this, GAME_ID);
    addChild(m_pGame_UI, 99999);
    Fever_Stage_Change(0, false);

    m_pWindow_Array = Array::create();
    m_pWindow_Array->retain();
    m_pMonster_Array = Array::create();
    m_pMonster_Array->retain();
    m_pLock_Piece_Array = Array::create();
    m_pLock_Piece_Array->retain();
    TextureCache& cache = TextureCache::instance();
    m_pUnit_Texture = cache.addImage("MG_06_Unit(128x136).png");
    m_pGauge_Texture = cache.addImage("MG_06_Gauge(40x12).png");
    m_pLock_Piece_Texture = cache.addImage("MG_06_BLock(56x60).png");
    m_pItem_Texture = cache.addImage("MG_02_Item_01(64x70).png");
    m_pBlow_Texture = cache.addImage("MG_06_Eff_Blow(115x108).png");
    for (const char* sound : kPreloaded) SoundEngine::instance().preloadEffect(sound);

    // Windows are built first, because the monster loop below reads each window's position.
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        Window* window = Window::createWindow();
        window->initWithTexture(m_pUnit_Texture, Unit_Cell(0, 0));
        window->setScaleX(m_fScale_X);
        window->setScaleY(m_fScale_Y);
        window->m_Index = i;
        // Index i is laid out by column i % 3 and row i / 3, so i = 4 is the middle of the second
        // row at 0.4978 of the width and 0.4518 of the height. On a 480 by 800 screen the steps
        // are about 133 and 150 pixels, more than the 128 by 136 cell, so neighbouring windows do
        // not overlap and a tap falls in one at most.
        window->setPosition(win.width * 0.2205f + static_cast<float>(i % 3) * win.width * 0.2773f,
                            win.height * 0.6392f - static_cast<float>(i / 3) * win.height * 0.1874f);
        m_pPlay_Layer->addChild(window, 4, i);
        m_pWindow_Array->addObject(window);
    }
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        Monster* monster = Monster::createMonster();
        monster->setPosition(Get_Window(i)->getPosition());
        // One draw in four gives a sister, the other three kind 0; kinds 1 and 2 come in later
        // through ChangingMonster and BombEnd.
        Set_Monster(monster, QV_lrand48() % 4 == 3 ? Monster::KIND_SISTER : 0, 1);
        // Monsters at z 1 lie under the background at 3 and the windows at 4, so they show just
        // where those pictures are transparent.
        m_pPlay_Layer->addChild(monster, 1);
        m_pMonster_Array->addObject(monster);
    }

    std::vector<Rect> bombCells;
    // Five frames taken from right to left, x = 256 down to 0, at 0.09 s each: one turn takes 0.45
    // s.
    for (int x = 256; x >= 0; x -= 64) bombCells.push_back(Rect(static_cast<float>(x), 0, 64, 70));
    m_pBomb_Action = RepeatForever::create(Animate::create(Strip(m_pItem_Texture, bombCells, 0.09f)));
    // The action is kept for the life of the game and run again on every new bomb icon, hence the
    // retain. Sharing one action works because no more than one bomb is on the board at a time.
    m_pBomb_Action->retain();
    m_Bomb_Num = 0;
    schedule(&Scene_Game_05::updateWindow_Open, 0.18f);
    scheduleUpdate();
    return true;
}

// Gives an existing monster object a new kind, picture and HP; the objects themselves are never
// replaced. Setting the scale again also undoes a half-finished Pop. The bomb flag and running
// actions are left alone, so callers deal with those.
void Scene_Game_05::Set_Monster(Monster* monster, int kind, int hp) {
    monster->initWithTexture(m_pUnit_Texture, Monster_Cell(kind, false));
    monster->setScaleX(m_fScale_X);
    monster->setScaleY(m_fScale_Y);
    monster->m_Kind = kind;
    monster->m_HP = hp;
}

// y picks the strip in the gauge texture: 0 and 12 are the back and bar of a lock, 24 and 36 those
// of a bonus piece. The gauge sits 0.0474 of the screen height below the window's centre, about 38
// pixels at 800.
Sprite* Scene_Game_05::Gauge_Sprite(float y, int tag, int z, const Window* window) {
    Sprite* gauge = Sprite::createWithTexture(m_pGauge_Texture, Rect(0, y, 40, 12));
    gauge->setScaleX(m_fScale_X);
    gauge->setScaleY(m_fScale_Y);
    const float h = Director::instance().getWinSize().height;
    gauge->setPosition(window->getPositionX(), window->getPositionY() - 0.0474f * h);
    m_pPlay_Layer->addChild(gauge, z, tag);
    return gauge;
}

// Removes one child per call and does nothing if the tag is absent. Tags are a base plus the
// window index, so the bases must lie at least WINDOW_COUNT apart.
void Scene_Game_05::Remove_Tag(int tag) {
    if (Node* node = m_pPlay_Layer->getChildByTag(tag)) node->removeFromParent();
}

void Scene_Game_05::Remove_Lock(int index) {
    Remove_Tag(index + TAG_LOCK_GAUGE_BACK);
    Remove_Tag(index + TAG_LOCK_GAUGE_BAR);
    Remove_Tag(index + TAG_LOCK);
}

// The icon belongs to the play layer and the member merely points at it, so it is cleared together
// with the removal. The bomb count is left to the caller.
void Scene_Game_05::Remove_Bomb(Monster* carrier) {
    if (m_pBomb_Icon) {
        m_pBomb_Icon->removeFromParent();
        m_pBomb_Icon = nullptr;
    }
    if (carrier) carrier->m_bBomb = false;
}

// Plays the four opening frames, 0.12 s in all, and marks the window open at the end; until then
// taps on it do not count.
void Scene_Game_05::Open_Window(Window* window) {
    std::vector<Rect> cells;
    for (int c = 0; c <= 3; ++c) cells.push_back(Unit_Cell(c, 0));
    window->runAction(Sequence::create({Animate::create(Strip(m_pUnit_Texture, cells, 0.03f)),
                                        CallFuncN::create(this, &Scene_Game_05::OpenSet)}));
}

// Closes a window early after a shot. With changeMonster the next monster is put in once the
// closed frame is reached, so the swap is hidden; bonus pieces pass false and keep their monster.
void Scene_Game_05::Close_Window(Window* window, bool changeMonster) {
    std::vector<Rect> cells;
    for (int c = 3; c >= 0; --c) cells.push_back(Unit_Cell(c, 0));
    // Drops the rest of the running cycle; otherwise its own delayed closing would still follow
    // and change the monster a second time.
    window->stopAllActions();
    Animate* closing = Animate::create(Strip(m_pUnit_Texture, cells, 0.03f));
    if (changeMonster) {
        window->runAction(Sequence::create({closing, CallFuncN::create(this, &Scene_Game_05::ChangingMonster),
                                            CallFuncN::create(this, &Scene_Game_05::CloseSet)}));
    } else {
        window->runAction(Sequence::create({closing, CallFuncN::create(this, &Scene_Game_05::CloseSet)}));
    }
}

// Swells the node to one and a half times its size and back within 0.2 s. With bossEnd,
// BossStopCring then picks the picture, so that variant may be run on a Monster only.
void Scene_Game_05::Pop(Node* node, bool bossEnd) {
    ScaleTo* grow = ScaleTo::create(0.1f, 1.5f * m_fScale_X, 1.5f * m_fScale_Y);
    ScaleTo* back = ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y);
    if (bossEnd) {
        node->runAction(Sequence::create({grow, back, CallFuncN::create(this, &Scene_Game_05::BossStopCring)}));
    } else {
        node->runAction(Sequence::create({grow, back}));
    }
}

// --- window cycle -------------------------------------------------------

void Scene_Game_05::updateWindow_Open(float) {
    // The stage test below also keeps the index into kOpen_Threshold in range and leaves the bonus
    // stage, where BounsTimeSet opens the windows itself, out of this cycle.
    if (!m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    const int stage = m_pGame_UI->m_Fever_Stage;
    if (stage < 0 || stage >= Scene_Game_UI::BONUS_STAGE) return;
    if (stage == 1) QV_LOGD(kTag, "난이도 변경 1");
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        Window* window = Get_Window(i);
        // A window opens when the draw is above the threshold: 5901 to 9999 in stage 0, about 41
        // percent per tick, then about 61 and 83 percent in stages 1 and 2. Windows that are open,
        // already in a cycle or locked are skipped.
        const long draw = QV_lrand48() % 10000;
        if (draw <= kOpen_Threshold[stage] || window->m_Open_State != 0 || window->m_bOpening || window->m_bLock)
            continue;
        // Set before the random wait starts, since the open state stays 0 until OpenSet and a
        // later tick would otherwise start a second cycle on the same window.
        window->m_bOpening = true;
        std::vector<Rect> opening, closing;
        for (int c = 0; c <= 3; ++c) opening.push_back(Unit_Cell(c, 0));
        for (int c = 3; c >= 0; --c) closing.push_back(Unit_Cell(c, 0));
        // A wait of 0 to 0.9 s in steps of a tenth spreads out windows chosen in the same tick.
        const float wait = static_cast<float>(QV_lrand48() % 10) * 0.1f;
        window->runAction(Sequence::create({
            DelayTime::create(wait),
            Animate::create(Strip(m_pUnit_Texture, opening, 0.03f)),
            CallFuncN::create(this, &Scene_Game_05::OpenSet),
            DelayTime::create(1.5f),
            Animate::create(Strip(m_pUnit_Texture, closing, 0.03f)),
            CallFuncN::create(this, &Scene_Game_05::ChangingMonster),
            CallFuncN::create(this, &Scene_Game_05::CloseSet),
        }));
    }
}

void Scene_Game_05::OpenSet(Node* node) { static_cast<Window*>(node)->m_Open_State = 1; }

// Ends a cycle and frees the window for the next one. If a shot sister left the lock flag set, the
// lock and its gauge appear here, after the window has closed; the flag then keeps
// updateWindow_Open away until the lock is broken.
void Scene_Game_05::CloseSet(Node* node) {
    Window* window = static_cast<Window*>(node);
    window->m_Open_State = 0;
    window->m_bOpening = false;
    if (!window->m_bLock) return;
    const int i = window->m_Index;
    Remove_Lock(i);  // never two locks on one window
    window->m_Lock_HP = kLock_Strength;
    Gauge_Sprite(0, i + TAG_LOCK_GAUGE_BACK, 10, window);
    Gauge_Sprite(12, i + TAG_LOCK_GAUGE_BAR, 11, window);
    Sprite* lock = Sprite::createWithTexture(m_pUnit_Texture, Unit_Cell(1, 3));
    lock->setScaleX(m_fScale_X);
    lock->setScaleY(m_fScale_Y);
    lock->setPosition(window->getPosition());
    m_pPlay_Layer->addChild(lock, 9, i + TAG_LOCK);
}

void Scene_Game_05::ChangingMonster(Node* node) {
    // Bonus pieces must not be exchanged by a closing window.
    if (m_bBonus_Set) return;
    const Window* window = static_cast<Window*>(node);
    const int stage = m_pGame_UI->m_Fever_Stage;
    long kind = QV_lrand48() % 4;
    const long keep = QV_lrand48() % 10000;
    // About one sister in five (keep from 0 to 2000 out of 10000) is drawn again among kinds 0 to
    // 2, which makes sisters rarer than the first draw alone.
    if (kind == Monster::KIND_SISTER && keep <= 2000) kind = QV_lrand48() % 3;
    // Stage 0 turns kinds 1 and 2 into 0, and stage 1 turns 2 into 1, so the kinds worth more
    // points arrive as the stages rise.
    if (stage == 0 && (kind == 1 || kind == 2)) kind = 0;
    if (stage == 1 && kind == 2) kind = 1;

    Monster* monster = Get_Monster(window->m_Index);
    // A bomb nobody shot leaves with its carrier. The count drops before the draw below, so this
    // same window may receive a new bomb straight away.
    if (monster->m_bBomb) {
        Remove_Bomb(monster);
        --m_Bomb_Num;
    }
    // A Pop still running would go on changing the scale that Set_Monster is about to set.
    monster->stopAllActions();
    Set_Monster(monster, static_cast<int>(kind), 1);

    const long bomb = QV_lrand48() % 10000;
    // Bombs are dealt in stage 1 only, one at a time and not to a sister. The rate counts in
    // ten-thousandths: with 1000, the draws 0 to 1000 pass, roughly one in ten.
    if (stage == 1 && m_Bomb_Num == 0 && bomb <= m_Bomb_Rate && kind != Monster::KIND_SISTER) {
        m_pBomb_Icon = Sprite::createWithTexture(m_pItem_Texture, Rect(0, 0, 64, 70));
        m_pBomb_Icon->setScaleX(m_fScale_X);
        m_pBomb_Icon->setScaleY(m_fScale_Y);
        m_pBomb_Icon->setPosition(monster->getPosition());
        m_pPlay_Layer->addChild(m_pBomb_Icon, 3, TAG_BOMB);
        m_pBomb_Icon->runAction(m_pBomb_Action);
        monster->m_bBomb = true;
        ++m_Bomb_Num;
    }
}

// --- shots --------------------------------------------------------------

void Scene_Game_05::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || !m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    const Point point = touches.front()->getLocation();
    // Hits are tested in the play layer's own coordinates, so they stay right while
    // ShakeBackGround moves the layer; effects use the screen point.
    const Point local = m_pPlay_Layer->convertToNodeSpace(point);
    const int stage = m_pGame_UI->m_Fever_Stage;
    // Read once for the whole tap, so a hit that changes the stage midway does not send the same
    // tap through the bonus loop as well.
    const bool bonus = stage == Scene_Game_UI::BONUS_STAGE;
    Play("SOUND_gun.wav");
    m_pGame_UI->Correct_Effect(point.x, point.y, 0);

    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        Monster* monster = Get_Monster(i);
        if (bonus || !window->boundingBox().containsPoint(local)) continue;
        // The state stays open until CloseSet, so a monster can still be hit while its window
        // closes; the HP test keeps a monster already shot from being hit twice.
        const bool open = window->m_Open_State == 1 && monster->m_HP > 0;
        const bool sister = monster->m_Kind == Monster::KIND_SISTER;
        if (open && !sister && monster->m_bBomb) {
            Shoot_Bomb(stage);
        } else if (open && !sister) {
            Shoot_Monster(window, monster, point);
        } else if (open) {
            Shoot_Sister(window, monster);
        } else if (window->m_Open_State == 0 && window->m_bLock) {
            // A window still closing on a shot sister has its lock flag set but is not yet in
            // state 0, so the lock cannot be hit before it is on screen.
            Shoot_Lock(window, point);
        }
    }

    if (!bonus) return;
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        Monster* monster = Get_Monster(i);
        if (window->m_Open_State == 1 && monster->m_HP != 0 && window->boundingBox().containsPoint(local))
            Shoot_Boss(window, monster, point);
    }
}

void Scene_Game_05::ccTouchesMoved(const TouchSet&) {}

void Scene_Game_05::Shoot_Bomb(int) {
    Play("SOUND_Bomb_Blow.wav");
    m_pGame_UI->Net_Send_Trend_Event();
    ShakeBackGround();
    // Stops every cycle first, so no pending callback opens or closes a window after the reset;
    // BombEnd then clears the opening flags those cycles left behind.
    for (int i = 0; i < WINDOW_COUNT; ++i) Get_Window(i)->stopAllActions();
    --m_Bomb_Num;
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        if (Get_Monster(i)->m_bBomb) Remove_Bomb(Get_Monster(i));
    }
    static const int kBomb_Bonus[3] = {0, 3, 5};
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        Monster* monster = Get_Monster(i);
        if (window->m_Open_State != 1) continue;
        if (monster->m_Kind == Monster::KIND_SISTER) {
            // A sister hit just before may have a lock pending, and the stop above cancelled the
            // CloseSet that would show it. Closing the window anew runs CloseSet again.
            Close_Window(window, true);
            continue;
        }
        // A monster already shot (its window still closing) is not scored twice.
        if (monster->m_HP <= 0) continue;
        EffectBomb(monster->getPosition());
        --monster->m_HP;
        monster->setTextureRect(Monster_Cell(monster->m_Kind, true));
        const int kind = monster->m_Kind >= 0 && monster->m_Kind < 3 ? monster->m_Kind : 0;
        // The score is shown by the UI, which is not a child of the play layer, so the position is
        // converted to world space.
        const Point at = m_pPlay_Layer->convertToWorldSpace(monster->getPosition());
        m_pGame_UI->Set_Score(m_Base_Score + kBomb_Bonus[kind], at.x, at.y, 0.3f);
        Pop(monster, false);
    }
    BombEnd();
}

void Scene_Game_05::Shoot_Monster(Window* window, Monster* monster, const Point& point) {
    static const int kBonus[3] = {0, 2, 4};
    Play("SOUND_hit_mon.wav");
    QV_LOGD(kTag, "%d 창문을 눌렀다", window->m_Index);
    m_pGame_UI->Correct_Effect(point.x, point.y, 0);
    --monster->m_HP;
    monster->setTextureRect(Monster_Cell(monster->m_Kind, true));
    Pop(monster, false);
    // Keeps the index inside kBonus; a kind outside 0 to 2 earns the base score alone.
    const int kind = monster->m_Kind >= 0 && monster->m_Kind < 3 ? monster->m_Kind : 0;
    const Point at = m_pPlay_Layer->convertToWorldSpace(window->getPosition());
    m_pGame_UI->Set_Score(m_Base_Score + kBonus[kind], at.x, at.y, 0.3f);
    Close_Window(window, true);
}

void Scene_Game_05::Shoot_Sister(Window* window, Monster* monster) {
    Play("SOUND_Lumvie.wav");
    // The flag has to be settled before the window finishes closing, because CloseSet reads it to
    // decide whether to put up a lock. When TZ_CHK_Miss returns false the window stays unlocked.
    window->m_bLock = true;
    if (!m_pGame_UI->TZ_CHK_Miss()) window->m_bLock = false;
    m_pGame_UI->Miss_Touch(0, 0);
    --monster->m_HP;
    monster->setTextureRect(Monster_Cell(Monster::KIND_SISTER, true));
    Pop(monster, false);
    Close_Window(window, true);
}

void Scene_Game_05::Shoot_Lock(Window* window, const Point& point) {
    const int i = window->m_Index;
    Play("SOUND_lock.wav");
    window->m_Lock_HP -= 2;
    m_pGame_UI->Correct_Effect(point.x, point.y, 0);
    Play("SOUND_block_touch.wav");
    if (window->m_Lock_HP > 0) {
        Play("SOUND_lock.wav");
        const bool first = window->m_Lock_HP >= 4;
        if (Sprite* bar = static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(i + TAG_LOCK_GAUGE_BAR))) {
            // The 40-pixel bar shrinks to 26 at 4 points and 13 at 2. Cutting a centred sprite
            // pulls in both ends, so it is moved left by 0.014 of the width, 6.7 pixels at 480, to
            // hold its left end in place.
            bar->setTextureRect(Rect(0, 12, first ? 26.f : 13.f, 12));
            bar->setPositionX(bar->getPositionX() - 0.014f * Director::instance().getWinSize().width);
        }
        if (Sprite* lock = static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(i + TAG_LOCK))) {
            lock->setTextureRect(Unit_Cell(first ? 2 : 3, 3));
            Pop(lock, false);
        }
        return;
    }
    // The third tap brings the points to 0: the lock and gauges go, the pieces fly, and clearing
    // the flag lets the window take part in cycles again.
    Play("SOUND_hit_door.wav");
    Play("SOUND_crash_lock.wav");
    Remove_Lock(i);
    Break_Lock(window);
    window->m_bLock = false;
}

// A bonus piece takes two hits, and each scores the base plus 6. The first halves the gauge and
// changes the picture, the second closes the window without a new monster.
void Scene_Game_05::Shoot_Boss(Window* window, Monster* monster, const Point& point) {
    const int i = window->m_Index;
    m_pGame_UI->Correct_Effect(point.x, point.y, 0);
    --monster->m_HP;
    if (monster->m_HP == 1) {
        if (Sprite* bar = static_cast<Sprite*>(m_pPlay_Layer->getChildByTag(i + TAG_BOSS_GAUGE_BAR))) {
            bar->setTextureRect(Rect(0, 36, 13, 12));
            // Here the bar goes from 40 to 13 pixels in one step, so the shift is double that of a
            // lock tap: 13.4 pixels at 480.
            bar->setPositionX(bar->getPositionX() - 0.028f * Director::instance().getWinSize().width);
        }
        monster->setTextureRect(Unit_Cell(1, 4));
    } else if (monster->m_HP <= 0) {
        Play("SOUND_hit_mon.wav");
        if (m_pGame_UI->m_Fever_Stage == Scene_Game_UI::BONUS_STAGE) {
            m_pGame_UI->CHK_Bonus_Time_Target();
            m_pGame_UI->CHK_Bonus_Time_Select();
        }
        Remove_Tag(i + TAG_BOSS_GAUGE_BACK);
        Remove_Tag(i + TAG_BOSS_GAUGE_BAR);
        monster->setTextureRect(Unit_Cell(3, 4));
        Close_Window(window, false);
        // With the last piece gone the board is reset. Clearing the flag lets the next update lay
        // out a fresh board if the stage is still the bonus stage.
        if (++m_Boss_Kill_Count >= WINDOW_COUNT) {
            BounsTimeEnd();
            m_bBonus_Set = false;
        }
    }
    Pop(monster, true);
    const Point at = m_pPlay_Layer->convertToWorldSpace(window->getPosition());
    m_pGame_UI->Set_Score(m_Base_Score + 6, at.x, at.y, 0.3f);
}

// Runs when a Pop ends and changes the picture of a piece that has HP left, provided the bonus
// stage is still on.
void Scene_Game_05::BossStopCring(Node* node) {
    Monster* piece = static_cast<Monster*>(node);
    if (piece->m_HP >= 1 && m_pGame_UI->m_Fever_Stage == Scene_Game_UI::BONUS_STAGE)
        piece->setTextureRect(Unit_Cell(2, 4));
}

// --- effects ------------------------------------------------------------

void Scene_Game_05::EffectBomb(const Point& at) {
    Sprite* blow = Sprite::createWithTexture(m_pBlow_Texture, Rect(0, 0, 115, 108));
    // With this blend black adds nothing and bright areas lighten what is behind, so the black
    // surround of a picture does not show.
    blow->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE_MINUS_SRC_COLOR});
    blow->setPosition(at);
    blow->setScaleX(4.f * m_fScale_X);
    blow->setScaleY(4.f * m_fScale_Y);
    m_pPlay_Layer->addChild(blow, 4);
    std::vector<Rect> cells;
    for (int k = 0; k < 6; ++k) cells.push_back(Rect(k * 115.f, 0, 115, 108));
    // Six frames of 0.06 s; the sprite removes itself after 0.36 s, so no one needs to keep track
    // of it.
    blow->runAction(Sequence::create({Animate::create(Strip(m_pBlow_Texture, cells, 0.06f)),
                                      CallFuncN::create(this, &Scene_Game_05::RemoveObject)}));
}

void Scene_Game_05::RemoveObject(Node* node) { node->removeFromParent(); }

// Swings the play layer six times by 0.08 of the width to either side of its x, then settles it at
// that x and y 0, 0.35 s in all. Windows and monsters move along as its children.
void Scene_Game_05::ShakeBackGround() {
    const float x0 = static_cast<float>(static_cast<int>(m_pPlay_Layer->getPositionX()));
    const float y = m_pPlay_Layer->getPositionY();
    const float d = 0.08f * Director::instance().getWinSize().width;
    std::vector<FiniteTimeAction*> moves;
    for (int k = 0; k < 6; ++k) moves.push_back(MoveTo::create(0.05f, Point(k % 2 == 0 ? x0 - d : x0 + d, y)));
    moves.push_back(EaseBounceOut::create(MoveTo::create(0.05f, Point(x0, 0))));
    Sequence* shake = Sequence::create({moves[0], moves[1], moves[2], moves[3], moves[4], moves[5], moves[6]});
    m_pPlay_Layer->runAction(shake);
}

void Scene_Game_05::Break_Lock(const Window* window) {
    const float distance = static_cast<float>(static_cast<int>(0.4f * Director::instance().getWinSize().width));
    for (int k = 1; k <= 6; ++k) {
        // The six pieces come from a grid of three columns and two rows: k = 5 is column 1, row 1,
        // at (56, 60).
        const Rect cell(static_cast<float>((k - 1) % 3) * 56.f, static_cast<float>((k - 1) / 3) * 60.f, 56, 60);
        Sprite* piece = Sprite::createWithTexture(m_pLock_Piece_Texture, cell);
        piece->setPosition(window->getPosition());
        piece->setScaleX(m_fScale_X);
        piece->setScaleY(m_fScale_Y);
        m_pPlay_Layer->addChild(piece, 10);
        m_pLock_Piece_Array->addObject(piece);
        // The angle is cut to whole radians, so piece k flies at k radians. At 480 wide the
        // distance is 192, and piece 1 travels to about (104, 162) from the window.
        const float a = static_cast<float>(static_cast<int>(60.f * k * 3.14f / 180.f));
        piece->runAction(RepeatForever::create(RotateBy::create(0.05f, 90.f)));
        // The piece has faded out after 0.8 s but keeps moving unseen until the 2.5 s sequence
        // removes it.
        piece->runAction(FadeOut::create(0.8f));
        piece->runAction(Sequence::create(
            {EaseOut::create(MoveBy::create(2.5f, Point(std::cos(a) * distance, std::sin(a) * distance)), 2.5f),
             CallFuncN::create(this, &Scene_Game_05::EndBreakingLock)}));
    }
}

// Takes the piece off the layer first and drops the array's entry last, as the pointer is still
// needed for the second call.
void Scene_Game_05::EndBreakingLock(Node* piece) {
    piece->removeFromParent();
    m_pLock_Piece_Array->removeObject(piece);
}

// --- board resets -------------------------------------------------------

void Scene_Game_05::BombEnd() {
    m_Bomb_Num = 0;
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        window->setTextureRect(Unit_Cell(0, 0));
        window->m_Open_State = 0;
        window->m_bOpening = false;
        Monster* monster = Get_Monster(i);
        monster->stopAllActions();
        // Half the draws give kind 0, a quarter kind 1 and a quarter a sister. Kind 2 is left out,
        // matching stage 1, the stage that deals bombs.
        static const int kKind[4] = {0, 1, 0, Monster::KIND_SISTER};
        Set_Monster(monster, kKind[QV_lrand48() % 4], 1);
        monster->m_bBomb = false;
    }
}

void Scene_Game_05::update(float) {
    // When bonus time starts, the first call builds the board and the second leaves it up; when
    // the stage has moved on, the first returns and the second tears the board down.
    BounsTimeSet();
    BounsTime();
}

void Scene_Game_05::BounsTimeSet() {
    // The flag makes the setup run once per board, not on every frame of the bonus stage.
    if (!m_pGame_UI || m_pGame_UI->m_Fever_Stage != Scene_Game_UI::BONUS_STAGE || m_bBonus_Set) return;
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        if (window->m_bLock) {
            window->m_bLock = false;
            Remove_Lock(i);
            Break_Lock(window);
            for (int k = 0; k < 6; ++k) Play("SOUND_crash_lock.wav");
        }
        window->setTextureRect(Unit_Cell(0, 0));
        window->m_Open_State = 0;
        window->m_bOpening = false;
        // Gauges left from an earlier board are cleared first, since two children with one tag
        // would leave one behind at the next Remove_Tag.
        Remove_Tag(i + TAG_BOSS_GAUGE_BACK);
        Remove_Tag(i + TAG_BOSS_GAUGE_BAR);
        Gauge_Sprite(24, i + TAG_BOSS_GAUGE_BACK, 10, window);
        Gauge_Sprite(36, i + TAG_BOSS_GAUGE_BAR, 11, window);
    }
    // A bomb left from stage 1 does not ride on a boss piece.
    for (int i = 0; i < WINDOW_COUNT; ++i) Remove_Bomb(Get_Monster(i));
    m_Bomb_Num = 0;
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Monster* monster = Get_Monster(i);
        monster->setTextureRect(Unit_Cell(0, 4));
        monster->m_Kind = 2;
        monster->m_HP = 2;
    }
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        // Old cycles must end before the new opening starts, or their CloseSet would mark a bonus
        // window closed again.
        window->stopAllActions();
        Open_Window(window);
    }
    m_bBonus_Set = true;
}

void Scene_Game_05::BounsTime() {
    // The board is ended by its ninth piece; should the frame leave bonus time
    // some other way, the board must not stay up with every window open.
    if (m_bBonus_Set && m_pGame_UI && m_pGame_UI->m_Fever_Stage != Scene_Game_UI::BONUS_STAGE) {
        BounsTimeEnd();
        m_bBonus_Set = false;
    }
}

// Puts ordinary monsters back behind closed windows and zeroes the kill count for the next board.
// It leaves m_bBonus_Set to its two callers, which clear it right after.
void Scene_Game_05::BounsTimeEnd() {
    QV_LOGD(kTag, "보너스 타임 끗");
    for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
        Window* window = Get_Window(i);
        window->setTextureRect(Unit_Cell(0, 0));
        window->m_Open_State = 0;
        window->m_bOpening = false;
        Remove_Tag(i + TAG_BOSS_GAUGE_BACK);
        Remove_Tag(i + TAG_BOSS_GAUGE_BAR);
        Monster* monster = Get_Monster(i);
        Set_Monster(monster, QV_lrand48() % 4 == 3 ? Monster::KIND_SISTER : 0, 1);
    }
    m_Boss_Kill_Count = 0;
}

void Scene_Game_05::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pGame_UI->GAME_END();
}

void Scene_Game_05::Fever_Stage_Change(int, bool flag) { m_bFever_Flag = flag; }
