/*
 * Lets monsters and heroes jump up from behind a hedge and strikes them where the finger touches
 * or passes. updateTime_Create fills m_pObject from the front without gaps, so the loops over it
 * in play stop at the first null. Touches go through Slash, which finds one object and passes it
 * to Hit for the points and effects. m_bHero_Down links the parts: Slash sets it when the struck
 * object starts spinning down, updateTime_Delete works it out anew each frame, and while it is set
 * no slash counts.
 */
#include "Scene_Game_04.h"

#include "Game_04_Object.h"
#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;

namespace {
const char* const kTag = "QV";
}  // namespace

Scene_Game_04* Scene_Game_04::create() {
    Scene_Game_04* game = new Scene_Game_04();
    if (!game->init()) {
        delete game;
        return nullptr;
    }
    // Handed over to the pool only after init succeeds; until then this function owns the object
    // and deletes it itself.
    game->autorelease();
    return game;
}

Scene_Game_04::~Scene_Game_04() {
    for (Game_04_Object*& object : m_pObject) {
        if (object) object->release();
        object = nullptr;
    }
}

// Without a row it returns before writing, so points and spread keep the values they had.
void Scene_Game_04::Read_Param() {
    const MG_PARAM* row = Param_Row(GAME_ID);
    if (!row) {
        QV_LOGE(kTag, "Scene_Game_04: no parameter row %d (rows %d)", GAME_ID, g_Info.m_MG_PARAM_Count);
        return;
    }
    for (int s = 0; s < 4; ++s) m_Stage_Point[s] = row->m_Value[s];
    m_Item_Spread = row->m_Value[4];
}

int Scene_Game_04::Next_Item_Count() {
    // A spread of 0 or less from the pack means items come every 20 monsters.
    if (m_Item_Spread <= 0) return 20;
    // A spread of 15 gives 20 to 34 monsters until the next item.
    return static_cast<int>(QV_lrand48() % m_Item_Spread) + 20;
}

bool Scene_Game_04::init() {
    QV_LOGD(kTag, "Scene_Game_04::init");
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    const Size win = Director::instance().getWinSize();
    // Scales are relative to a layout of 480 by 800: a screen 720 wide gives 1.5.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    m_pPlay_Layer = Node::create();
    addChild(m_pPlay_Layer, 5);
    Read_Param();

    m_Create_Tick = 0;
    m_Item_Count = static_cast<int>(QV_lrand48() % 20) + 20;
    m_bHero_Down = 0;

    Sprite* bg = Sprite::create("MG_05_Bg(480x649).png", Rect(0, 0, 480, 649));
    bg->setPosition(win.width * 0.5f, win.height * 0.45f);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    addChild(bg, 0);
    Sprite* hedge = Sprite::create("MG_05_Obj(480x200).png", Rect(0, 0, 480, 200));
    hedge->setAnchorPoint(Point(0.5f, 1.f));
    hedge->setPosition(win.width * 0.5f, 220.f * m_fScale_Y);
    hedge->setScaleX(m_fScale_X);
    hedge->setScaleY(m_fScale_Y);
    // The hedge's top edge is at 220 layout units and its z is above the play layer's 5. Objects
    // start at 0.2 of the height, 160 of 800, and so come out from behind it.
    addChild(hedge, 10);

    m_pGame_UI = Scene_Game_UI::create();
    if (!m_pGame_UI) return false;
    m_pGame_UI->Set_Game_Base(this, GAME_ID);
    addChild(m_pGame_UI, 100);

    for (Game_04_Object*& object : m_pObject) object = nullptr;
    schedule(&Scene_Game_04::updateTime_Create, 0.2f);
    schedule(&Scene_Game_04::updateTime_Delete);
    return true;
}

void Scene_Game_04::updateTime_Create(float) {
    if (!m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    if (++m_Create_Tick < 0) return;

    const int stage = m_pGame_UI->m_Fever_Stage;
    switch (stage) {
    // A stored -2 becomes -1 at the next call and skips it, while 0 and -1 both let it spawn. In
    // stage 0 the gap is therefore 0.2 or 0.4 s.
    case 0: m_Create_Tick = -static_cast<int>(QV_lrand48() % 3); break;
    case 1: m_Create_Tick = -static_cast<int>(QV_lrand48() % 2); break;
    // The result is dropped, but the draw still moves the random sequence on by one.
    case 2: QV_lrand48(); m_Create_Tick = 0; break;
    default: m_Create_Tick = 0; break;
    }

    int slot = 0;
    while (slot < OBJECT_MAX && m_pObject[slot]) ++slot;
    if (slot == OBJECT_MAX) return;

    const long kindDraw = QV_lrand48();
    const long timeDraw = QV_lrand48();
    int type = Game_04_Object::TYPE_MONSTER;
    if (stage == Scene_Game_UI::BONUS_STAGE) {
        m_pGame_UI->CHK_Bonus_Time_Target();
        // Bonus time produces monsters only; otherwise the remainder 9 makes one object in ten a
        // hero.
        m_pGame_UI->CHK_Bonus_Time_Select();
    } else if (kindDraw % 10 == 9) {
        type = Game_04_Object::TYPE_HERO;
    }

    int points = 1;
    bool withItem = false;
    float duration = 0.f;
    if (type == Game_04_Object::TYPE_HERO) {
        duration = static_cast<float>(QV_lrand48() % 20) * 0.1f + 1.f;
    } else {
        points = m_Stage_Point[stage >= 0 && stage < 4 ? stage : 0];
        // Only monsters outside bonus time count down to the next item; heroes leave the counter
        // alone.
        if (stage != Scene_Game_UI::BONUS_STAGE && --m_Item_Count < 1) {
            withItem = true;
            m_Item_Count = Next_Item_Count();
        }
        // Monsters take 0.5 to 3.4 s and heroes 1.0 to 2.9 s; bonus time shortens this to 70
        // percent below.
        duration = static_cast<float>(timeDraw % 30) * 0.1f + 0.5f;
    }

    Game_04_Object* object = new Game_04_Object();
    m_pObject[slot] = object;
    object->Init_Game_04_Object(m_pPlay_Layer, type, points, withItem, stage);

    const Size win = Director::instance().getWinSize();
    // Start places run from 0.1 to 0.79 of the width, 48 to 379.2 on a screen 480 wide.
    const Point start(win.width * 0.1f + static_cast<float>(QV_lrand48() % 70) * 0.01f * win.width, win.height * 0.2f);
    if (stage == Scene_Game_UI::BONUS_STAGE) duration *= 0.7f;
    object->Set_Jump_To(duration, start);
}

void Scene_Game_04::updateTime_Delete(float) {
    // Cleared first and set again only if a live object is still spinning down, so the block lifts
    // by itself once that has ended.
    m_bHero_Down = 0;
    for (Game_04_Object* object : m_pObject) {
        if (!object) break;  // slots fill from the first and are never freed
        if (object->m_bLive && object->m_bDown) {
            m_bHero_Down = 1;
            return;
        }
    }
}

void Scene_Game_04::Hit(Game_04_Object* object, const Point& effectAt) {
    // Read before Set_Hit, so the points appear where the object was struck, whatever the hit does
    // to its sprite. This is a play layer position, whereas effectAt is in screen coordinates.
    const Point at = object->m_pSprite->getPosition();
    object->Set_Hit(m_pGame_UI);
    m_pGame_UI->Set_Score(object->m_Point, at.x, at.y, 0.3f);
    m_pGame_UI->Correct_Effect(effectAt.x, effectAt.y, 0);
}

// Returns whether slashing was allowed, not whether something was hit; ccTouchesMoved draws the
// trail on that answer, also through empty air.
bool Scene_Game_04::Slash(const Point& point) {
    if (!m_pGame_UI || m_pGame_UI->m_Game_State != Scene_Game_UI::STATE_PLAYING || m_bHero_Down) return false;
    const Point local = m_pPlay_Layer->convertToNodeSpace(point);
    for (Game_04_Object* object : m_pObject) {
        if (!object) break;
        if (!object->m_bLive || !object->m_bTouchable || !object->m_pSprite) continue;
        if (!object->m_pSprite->boundingBox().containsPoint(local)) continue;

        // Noted before Hit, so the sweep below doesn't depend on the item still being there
        // afterwards.
        const bool hadItem = object->m_pItem != nullptr;
        Hit(object, point);
        // A hero spinning down blocks the next events at once, not only from the next frame.
        if (object->m_bDown) m_bHero_Down = 1;
        if (hadItem) {
            m_pGame_UI->Net_Send_Trend_Event();
            for (Game_04_Object* other : m_pObject) {
                if (!other) break;
                // The item's sweep spares heroes, so it can't knock one down and block the player.
                if (other == object || other->m_Type != Game_04_Object::TYPE_MONSTER) continue;
                if (!other->m_bLive || !other->m_bTouchable) continue;
                // Sprite positions belong to the play layer; they are converted because Hit
                // expects the same kind of point as a touch.
                Hit(other, m_pPlay_Layer->convertToWorldSpace(other->m_pSprite->getPosition()));
            }
        }
        // One touch strikes one object directly. Where several overlap, the lowest slot wins,
        // which is the one spawned first.
        break;
    }
    return true;
}

void Scene_Game_04::Sword_Trail(const Point& point) {
    Sprite* dot = Sprite::create("MG_05_Eff_Sword(32x32).png", Rect(0, 0, 32, 32));
    dot->setScaleX(m_fScale_X);
    dot->setScaleY(m_fScale_Y);
    // Additive blending: dark parts of the picture add nothing and overlapping dots grow brighter.
    dot->setBlendFunc(BlendFunc{BLEND_ONE, BLEND_ONE});
    dot->setPosition(convertToNodeSpace(point));
    addChild(dot, 50);
    // Each dot shrinks to nothing in 0.3 s and then removes itself, so a long drag leaves no
    // sprites behind.
    dot->runAction(Sequence::create({ScaleTo::create(0.3f, 0.f), RemoveSelf::create()}));
}

void Scene_Game_04::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    Slash(touches.front()->getLocation());
}

void Scene_Game_04::ccTouchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    // The move that knocks a hero down still gets its dot, since Slash tested the block before the
    // hit; the following moves get none until he is done.
    if (Slash(point)) Sword_Trail(point);
}

void Scene_Game_04::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pGame_UI->GAME_END();
}

void Scene_Game_04::Fever_Stage_Change(int, bool flag) { m_bFever_Flag = flag; }
