/*
 * Sends honey and bees across the screen and tests them against a hero that follows the finger's
 * movement. updateTime_Create puts new objects into the first free slot of m_pObject, and
 * updateTime_Delete scores or punishes overlaps and then empties the slots of dead objects for
 * reuse. A stunning bee sets m_bMiss, which freezes the drag and keeps the sweep going until
 * Callback_Miss_End clears it. The touch handlers move the hero relative to where the drag began
 * and choose his facing through WD_Move_Ani.
 */
#include "Scene_Game_03.h"

#include <cmath>

#include "Game_03_Object.h"
#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

namespace {
const char* const kHeroSheets[3] = {"MG_04_FK_01(128x128).png", "MG_04_FK_02(128x128).png",
                                    "MG_04_FK_03(128x128).png"};

// Middle part of a box: x + fx w, y + fy h, fw w, fh h.
engine::Rect Part(const engine::Rect& r, float fx, float fy, float fw, float fh) {
    // With a 100 by 100 box, the fractions 0.2, 0.2, 0.6, 0.6 cut 20 off each side and leave the
    // middle 60 by 60.
    return engine::Rect(r.origin.x + fx * r.size.width, r.origin.y + fy * r.size.height, fw * r.size.width,
                        fh * r.size.height);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

Scene_Game_03* Scene_Game_03::create() { return engine::createObject<Scene_Game_03>(); }

Scene_Game_03::~Scene_Game_03() {
    // The loop variable is a reference to the slot's pointer, so the slot itself is set to null.
    for (Game_03_Object*& object : m_pObject) {
        if (object) object->release();
        object = nullptr;
    }
}

// Stages outside 0 to 3 take the nearest end of the table: -1 gives 15 and 5 gives 25.
int Scene_Game_03::Honey_Points(int stage) {
    static const int points[4] = {15, 18, 21, 25};
    return points[stage < 0 ? 0 : stage > 3 ? 3 : stage];
}

// Splits the circle into eight sectors of 0.785 radians, about 45 degrees, each centred on its
// direction. The lower bound belongs to the sector and the upper one to the next, so 0.3925 is
// already up-right and 1.57 is up.
int Scene_Game_03::Facing_For_Angle(float a) {
    if (a >= -0.3925f && a < 0.3925f) return ANI_RIGHT;
    if (a >= 0.3925f && a < 1.1775f) return ANI_UP_RIGHT;
    if (a >= 1.1775f && a < 1.9625f) return ANI_UP;
    if (a >= 1.9625f && a < 2.7475f) return ANI_UP_LEFT;
    if (a >= -2.7475f && a < -1.9625f) return ANI_DOWN_LEFT;
    if (a >= -1.9625f && a < -1.1775f) return ANI_DOWN;
    if (a >= -1.1775f && a < -0.3925f) return ANI_DOWN_RIGHT;
    // Left is the remainder because its sector straddles the jump between pi and -pi: both 3.0 and
    // -3.0 end here.
    return ANI_LEFT;
}

int Scene_Game_03::Next_Item_Count() {
    // 0 from the pack means no random part, never a division.
    return (m_Item_Rate > 0 ? static_cast<int>(QV_lrand48() % m_Item_Rate) : 0) + 20;
}

bool Scene_Game_03::init() {
    QV_LOGD("QV", "Scene_Game_03::init");
    if (!Scene_Game_Base::init()) return false;
    m_pPlay_Layer = Open_Play_Field(m_fScale_X, m_fScale_Y);
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    const MG_PARAM* param = Param_Row(GAME_ID, "Scene_Game_03");
    m_Item_Rate = param ? param->m_Value[4] : 0;
    auto scaled = [this](engine::Sprite* s, float f) {
        s->setScaleX(f * m_fScale_X);
        s->setScaleY(f * m_fScale_Y);
        return s;
    };

    engine::Sprite* bg = scaled(engine::Sprite::create("MG_04_Bg(480x649).png", engine::Rect(0, 0, 480, 649)), 1.f);
    bg->setAnchorPoint(engine::Point(0.5f, 0.5f));
    bg->setPosition(0.5f * W, 0.45f * H);
    m_pPlay_Layer->addChild(bg, 0);
    // At least 1, since both values are used as divisors of a random draw below.
    const long width = static_cast<long>(W) > 0 ? static_cast<long>(W) : 1;
    const long band = static_cast<long>(0.7f * H) > 0 ? static_cast<long>(0.7f * H) : 1;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(QV_lrand48() % width);
        // Heights run from 0.1 H to just under 0.8 H, so the flowers stay on the meadow.
        const float y = 0.1f * H + static_cast<float>(QV_lrand48() % band);
        // Drawn once per flower and outside the cell loop, so the eight cells of one animation
        // come from the same sheet.
        const char* sheet = QV_lrand48() % 2 ? "MG_04_Flower_02(24x26).png" : "MG_04_Flower_01(24x26).png";
        engine::Sprite* flower = scaled(engine::Sprite::create("MG_04_Flower_01(24x26).png", engine::Rect(0, 0, 24, 26)), 1.f);
        flower->setAnchorPoint(engine::Point(0.5f, 0.5f));
        flower->setPosition(x, y);
        engine::Animation* cells = engine::Animation::create();
        for (int c = 0; c < 8; ++c) cells->addSpriteFrameWithFileName(sheet, engine::Rect(24.f * c, 0, 24, 26));
        cells->setDelayPerUnit(0.05f);
        flower->runAction(engine::RepeatForever::create(engine::Animate::create(cells)));
        m_pPlay_Layer->addChild(flower, 0);
    }
    engine::Sprite* shade1 = scaled(engine::Sprite::create("MG_04_Bg_Shdow_01(204x326).png"), 1.f);
    shade1->setAnchorPoint(engine::Point(0.f, 1.f));
    shade1->setPosition(0.f, 0.85f * H);
    // At 1000 the two shadows lie over the hero and the flowers, which are added at 0.
    m_pPlay_Layer->addChild(shade1, 1000);
    engine::Sprite* shade2 = scaled(engine::Sprite::create("MG_04_Bg_Shdow_02(180x116).png"), 1.f);
    shade2->setAnchorPoint(engine::Point(1.f, 0.f));
    shade2->setPosition(W, 0.05f * H);
    m_pPlay_Layer->addChild(shade2, 1000);

    m_pUI = Scene_Game_UI::create();
    if (!m_pUI) return false;
    m_pUI->Set_Game_Base(this, GAME_ID);
    addChild(m_pUI, 9999999);

    for (Game_03_Object*& object : m_pObject) object = nullptr;
    m_Create_Tick = 0;
    m_Create_Side = 0;
    m_bMiss = 0;
    schedule(&Scene_Game_03::updateTime_Create, 0.2f);
    schedule(&Scene_Game_03::updateTime_Delete);

    for (int i = 0; i < 3; ++i) m_pHero_Texture[i] = engine::TextureCache::instance().addImage(kHeroSheets[i]);
    // The first item comes after 20 to 39 pots whatever the rate; m_Item_Rate takes effect from
    // the second one on.
    m_Item_Count = static_cast<int>(QV_lrand48() % 20) + 20;
    // The second sprite stays invisible and only carries the stun delay. It can't run on the hero,
    // because WD_Move_Ani stops all his actions and would cancel the callback that ends the stun.
    for (engine::Sprite** s : {&m_pHero, &m_pMiss_Timer}) {
        *s = scaled(engine::Sprite::createWithTexture(m_pHero_Texture[0], engine::Rect(0, 0, 128, 128)), 0.8f);
        (*s)->setAnchorPoint(engine::Point(0.5f, 0.f));
        (*s)->setPosition(0.5f * W, 0.35f * H);
        m_pPlay_Layer->addChild(*s, 0);
    }
    m_pMiss_Timer->setVisible(false);
    // No animation has the index -1, so the call below is not skipped as a repeat.
    m_Hero_Ani = -1;
    WD_Move_Ani(ANI_DOWN);
    return true;
}

void Scene_Game_03::updateTime_Create(float dt) {
    (void)dt;
    if (++m_Create_Tick < 0) return;
    int stage = m_pUI->m_Fever_Stage;
    stage = stage < 0 ? 0 : stage > 3 ? 3 : stage;
    // Turned before the slot search, so the sides keep their rotation even when a spawn is
    // skipped. From 0 the order is right, top, bottom, left.
    m_Create_Side = (m_Create_Side + 1) % 4;
    int slot = 0;
    while (slot < SLOTS && m_pObject[slot]) ++slot;
    // With all 300 slots taken this spawn is dropped and the next call tries again.
    if (slot == SLOTS) return;

    const long draw = QV_lrand48();
    bool honey;
    // The stage was copied above, so this object keeps its bonus points even if one of these calls
    // changes the UI's stage.
    if (stage == 3) {
        m_pUI->CHK_Bonus_Time_Target();
        m_pUI->CHK_Bonus_Time_Select();
        honey = true;
    } else {
        // Remainders 0 to 5 make honey, so six in ten are pots and four are bees.
        honey = draw % 10 < 6;
    }
    bool item = false;
    int points = 10;
    float duration;
    if (honey) {
        // The countdown runs for honey outside bonus time only, as the first test keeps the
        // decrement from happening in stage 3. From 20, the twentieth pot brings the count to 0
        // and carries the item.
        if (stage != 3 && --m_Item_Count < 1) {
            item = true;
            m_Item_Count = Next_Item_Count();
        }
        points = Honey_Points(stage);
        // Pots take 4.0 to 23.9 s for their way, bees 15.0 to 34.9 s.
        duration = static_cast<float>(QV_lrand48() % 200) * 0.1f + 4.f;
    } else {
        duration = static_cast<float>(QV_lrand48() % 200) * 0.1f + 15.f;
    }

    const engine::Size& win = engine::Director::instance().getWinSize();
    // The margin m puts start and end outside the screen, so objects don't pop up or stop in view.
    // The end lies on the opposite side at its own random place.
    const float W = win.width, H = win.height, m = 110.f * m_fScale_X;
    const float r1 = static_cast<float>(QV_lrand48() % 100) * 0.01f;
    const float r2 = static_cast<float>(QV_lrand48() % 100) * 0.01f;
    engine::Point from, to;
    switch (m_Create_Side) {
    case 0: from = engine::Point(-m, r1 * H); to = engine::Point(W + m, r2 * H); break;
    case 1: from = engine::Point(W + m, r1 * H); to = engine::Point(-m, r2 * H); break;
    case 2: from = engine::Point(r1 * W, H + m); to = engine::Point(r2 * W, -m); break;
    default: from = engine::Point(r1 * W, -m); to = engine::Point(r2 * W, H + m); break;
    }
    if (!honey) {
        // Aimed through the hero's place and on beyond it.
        const engine::Rect hero = m_pHero->boundingBox();
        const engine::Point centre(hero.getMidX(), hero.getMidY());
        const engine::Point d = centre - from;
        const float len = d.length();
        // The direction is brought to length 1 and then stretched to 1000 scaled units past the
        // hero. From (-110, 400) to a hero centred on (240, 400) at scale 1, the end is (1240,
        // 400). It is fixed at the spawn, so the hero can step aside. A distance of 0 has no
        // direction and keeps the random end.
        if (len > 0.f) to = centre + engine::Point(1000.f * d.x / len * m_fScale_X, 1000.f * d.y / len * m_fScale_Y);
    }

    auto* object = new Game_03_Object;
    object->Init_Game_03_Object(m_pPlay_Layer, honey ? Game_03_Object::TYPE_HONEY : Game_03_Object::TYPE_BEE, points,
                                item, stage);
    object->Set_Move_To(duration, from, to);
    // From here the slot holds the object until updateTime_Delete or the destructor releases it.
    m_pObject[slot] = object;

    // Stored values of 0 and -1 become 1 and 0 at the next call, and neither is below 0, so each
    // call goes on to spawn. A pause would need -2 or less.
    if (stage < 2) m_Create_Tick = -static_cast<int>(QV_lrand48() % 2);
    else if (stage == 2) { (void)QV_lrand48(); m_Create_Tick = 0; }
    else m_Create_Tick = -1;
}

// Works in passes over the slots: first it marks what the hero touches, then sweeps, then releases
// the dead, and last converts what is left. Nothing is released in the first pass.
void Scene_Game_03::updateTime_Delete(float dt) {
    (void)dt;
    if (!m_pUI || m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING) return;
    const engine::Rect heroBox = m_pHero->boundingBox();
    engine::Rect hero = Part(heroBox, 0.2f, 0.2f, 0.6f, 0.6f);
    bool item = false;
    engine::SoundEngine& sound = engine::SoundEngine::instance();
    for (Game_03_Object* object : m_pObject) {
        if (!object || !object->m_pSprite) continue;
        const engine::Rect box0 = object->m_pSprite->boundingBox();
        engine::Rect box;
        if (object->m_Type == Game_03_Object::TYPE_HONEY) {
            box = Part(box0, 0.2f, 0.2f, 0.6f, 0.6f);
        } else {
            // From the first bee on, the hero's box is the tighter one for the rest of the pass.
            hero = Part(heroBox, 0.3f, 0.3f, 0.4f, 0.4f);
            // Only a small spot in the bee counts: in a 100 by 100 box, x 40 to 55 and y 50 to 65.
            // A bee that merely brushes the hero does no harm, while honey is caught generously.
            box = Part(box0, 0.4f, 0.5f, 0.15f, 0.15f);
        }
        if (!hero.intersectsRect(box)) continue;
        // An object that already died in another way may still overlap until it is released below;
        // it must not score or stun.
        if (object->m_bLive) {
            const engine::Point at = object->m_pSprite->getPosition();
            if (object->m_Type == Game_03_Object::TYPE_HONEY) {
                m_pUI->Set_Score(object->m_Point, at.x, at.y, 0.3f);
                m_pUI->Correct_Effect(at.x, at.y, 0);
                sound.playEffect("SOUND_get_honey.wav");
                if (object->m_pItem && object->m_pItem->isVisible()) {
                    m_pUI->Net_Send_Trend_Event();
                    sound.playEffect("SOUND_item_change.wav");
                    // Only noted here. The change waits until caught objects are gone, so it
                    // reaches just the survivors, including those in slots this loop has not
                    // visited yet.
                    item = true;
                }
            } else {
                if (m_pUI->TZ_CHK_Miss()) {
                    m_bMiss = 1;
                    WD_Move_Ani(ANI_STUN);
                    m_pUI->Correct_Effect(at.x, at.y, 0);
                    sound.playEffect("SOUND_hit_FK.wav");
                    // A second bee during the stun replaces the running delay, so the 0.5 s count
                    // from the latest hit. Otherwise the older callback would wake the hero early.
                    m_pMiss_Timer->stopAllActions();
                    m_pMiss_Timer->runAction(engine::Sequence::create(
                        {engine::DelayTime::create(0.5f), engine::CallFunc::create(this, &Scene_Game_03::Callback_Miss_End)}));
                } else {
                    m_pUI->Correct_Effect(at.x, at.y, 0);
                }
                m_pUI->Miss_Touch(0, 0);
            }
        }
        object->m_bLive = false;
    }

    // Tests the lasting state, not a hit in this frame, so objects spawned during the stun are
    // swept away as well.
    if (m_bMiss)
        for (Game_03_Object* object : m_pObject)
            if (object && object->m_bLive) object->Disapear();
    for (Game_03_Object*& object : m_pObject) {
        if (object && !object->m_bLive) {
            object->release();
            object = nullptr;
        }
    }
    // The stage is read from the UI at this moment, so the new honey matches the current stage and
    // not the one the objects were spawned in.
    if (item)
        for (Game_03_Object* object : m_pObject)
            if (object) object->Change_Honey(m_pUI->m_Fever_Stage);
}

void Scene_Game_03::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty() || !m_pUI) return;
    const engine::Point p = m_pPlay_Layer->convertToNodeSpace(touches[0]->getLocation());
    m_Touch_Last = p;
    if (m_pUI->m_Game_State == Scene_Game_UI::STATE_PLAYING && !m_bMiss) {
        // Hero and finger positions are stored as a pair; the drag later moves him by the finger's
        // offset, so he doesn't jump to the touch.
        m_Hero_Start = m_pHero->getPosition();
        m_Touch_Start = p;
    }
}

void Scene_Game_03::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || !m_pUI) return;
    const engine::Point p = m_pPlay_Layer->convertToNodeSpace(touches[0]->getLocation());
    // While the hero can't move, the drag's starting pair is renewed with each move. Without this,
    // a finger that travelled 100 during the stun would throw him by 100 at the first move
    // afterwards.
    if (m_pUI->m_Game_State != Scene_Game_UI::STATE_PLAYING || m_bMiss) {
        m_Hero_Start = m_pHero->getPosition();
        m_Touch_Start = p;
        return;
    }
    const engine::Point offset = p - m_Touch_Start;
    const engine::Point direction = offset - m_Touch_Last;
    const float angle = std::atan2(direction.y, direction.x);
    QV_LOGD("QV", "%f, %f ---> %f, %f [%f]\n", static_cast<double>(offset.x), static_cast<double>(offset.y),
            static_cast<double>(direction.x), static_cast<double>(direction.y), static_cast<double>(angle));
    const engine::Size& win = engine::Director::instance().getWinSize();
    // A hero at (240, 280) and a finger going from (100, 100) to (130, 90) give the offset (30,
    // -10) and the place (270, 270).
    const engine::Point to = m_Hero_Start + offset;
    // The limits apply to the result, not to the offset. A finger that went past an edge has to
    // come back as far before the hero leaves it. At a height of 800, y stays between 8 and 600.
    m_pHero->setPosition(Clamp(to.x, 0.f, win.width), Clamp(to.y, 0.01f * win.height, 0.75f * win.height));
    // The reference point moves on only after more than 10 units on one axis, so a slow drag adds
    // up to a clear direction and small jitter doesn't replace it.
    if (std::fabs(offset.x - m_Touch_Last.x) > 10.f || std::fabs(offset.y - m_Touch_Last.y) > 10.f) m_Touch_Last = offset;
    WD_Move_Ani(Facing_For_Angle(angle));
}

void Scene_Game_03::ccTouchesEnded(const engine::TouchSet& touches) { (void)touches; }

void Scene_Game_03::WD_Move_Ani(int index) {
    // A repeated index returns early, or each touch move would restart the loop at its first cell.
    // The range test protects the table of nine rows.
    if (index == m_Hero_Ani || index < ANI_STUN || index > ANI_DOWN_RIGHT) return;
    struct Cells {
        int count;
        int sheet[6];
        int cell[6];
        float delay;
        bool mirrored;
    };
    // Rows follow the order of the ANI_ values, so the two must change together. Facings to the
    // right reuse the cells of the left ones and are mirrored. In the first row three cells are
    // listed and count keeps the rest from being read.
    static const Cells table[9] = {
        {3, {0, 0, 0}, {0, 1, 2}, 0.1f, false},
        {6, {1, 1, 1, 1, 1, 2}, {11, 12, 13, 14, 15, 0}, 0.05f, false},
        {6, {0, 0, 0, 0, 0, 0}, {3, 4, 5, 6, 7, 8}, 0.05f, false},
        {6, {0, 1, 1, 1, 1, 1}, {15, 0, 1, 2, 3, 4}, 0.05f, false},
        {6, {0, 1, 1, 1, 1, 1}, {15, 0, 1, 2, 3, 4}, 0.05f, true},
        {6, {1, 1, 1, 1, 1, 1}, {5, 6, 7, 8, 9, 10}, 0.05f, false},
        {6, {1, 1, 1, 1, 1, 1}, {5, 6, 7, 8, 9, 10}, 0.05f, true},
        {6, {0, 0, 0, 0, 0, 0}, {9, 10, 11, 12, 13, 14}, 0.05f, false},
        {6, {0, 0, 0, 0, 0, 0}, {9, 10, 11, 12, 13, 14}, 0.05f, true},
    };
    m_Hero_Ani = index;
    const Cells& c = table[index];
    engine::Animation* animation = engine::Animation::create();
    // Cells are numbered row by row, four to a row: cell 11 is column 3, row 2, at (384, 256).
    for (int i = 0; i < c.count; ++i)
        animation->addSpriteFrameWithTexture(
            m_pHero_Texture[c.sheet[i]],
            engine::Rect(128.f * static_cast<float>(c.cell[i] % 4), 128.f * static_cast<float>(c.cell[i] / 4), 128, 128));
    animation->setDelayPerUnit(c.delay);
    m_pHero->stopAllActions();
    m_pHero->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    // Set for plain rows too, or a mirrored facing would carry over into the next one.
    m_pHero->setFlipX(c.mirrored);
}

// Clearing the flag frees the drag and also ends the sweep in updateTime_Delete. The facing down
// differs from the stun, so the new loop does start.
void Scene_Game_03::Callback_Miss_End() {
    m_bMiss = 0;
    WD_Move_Ani(ANI_DOWN);
}

void Scene_Game_03::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;  // the stage is read at each spawn
    m_bFever_Flag = flag;
}

void Scene_Game_03::Game_Over() {
    g_Info.Set_Last_Game_ID(GAME_ID);
    m_pUI->GAME_END();
}
