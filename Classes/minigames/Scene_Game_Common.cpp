/*
 * Shared groundwork for mini-games: it reads points and special-item rate from the game's
 * parameter row, builds the play layer, and passes hits, misses and bonus pick-ups on to the
 * Scene_Game_UI frame. A game calls Init_Common first, fills the play layer, and then calls
 * Make_Frame. Without a frame the queries answer ready and stage 0, and the reports do nothing.
 * Moving objects sit in a retained list as well as on the layer, and Remove_Object takes them out
 * of both.
 */
#include "Scene_Game_Common.h"

#include "Info.h"
#include "Random_Draw.h"
#include "Scene_Game_UI.h"
#include "engine/Animation.h"
#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const char* const kTag = "QV";
}  // namespace

// ===========================================================================
// init
// ===========================================================================

bool Scene_Game_Common::Init_Common(const char* logLine, int playLayerZ, bool accelerometer) {
    QV_LOGD(kTag, "%s", logLine);
    if (!Scene_Game_Base::init()) return false;
    // A missing row does not stop the game; it runs on with fallback values, so init still
    // succeeds with a short table.
    if (const MG_PARAM* row = Param_Row(m_Game_ID)) {
        m_Point = row->m_Value[0];
        m_Special_Rate = row->m_Value[4];
    } else {
        QV_LOGE(kTag, "%s: no parameter row %d (%d rows), no points and no special item", logLine, m_Game_ID,
                g_Info.m_MG_PARAM_Count);
        m_Point = 0;
        m_Special_Rate = NO_SPECIAL;
    }
    QV_LOGD(kTag, "TZ_기본점수 정보 : %d ", m_Point);
    QV_LOGD(kTag, "TZ_폭탄확률 정보 : %d ", m_Special_Rate);
    const Size win = Win();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    setTouchEnabled(true);
    if (accelerometer) setAccelerometerEnabled(true);
    m_pPlay_Layer = Layer::create();
    if (!m_pPlay_Layer) return false;
    addChild(m_pPlay_Layer, playLayerZ);
    return true;
}

bool Scene_Game_Common::Make_Frame(int z) {
    m_pUI = Scene_Game_UI::create();
    if (!m_pUI) return false;
    // The frame is tied to its game before it is added, so the link already exists when it enters
    // the layer.
    m_pUI->Set_Game_Base(this, m_Game_ID);
    addChild(m_pUI, z);
    return true;
}

// A game that can score late records its total before GAME_END; the others skip that step.
void Scene_Game_Common::Game_Over() {
    if (Scores_After_Finish()) Record_Final_Score();
    g_Info.Set_Last_Game_ID(m_Game_ID);
    if (m_pUI) m_pUI->GAME_END();
}

bool Scene_Game_Common::Scores_After_Finish() const { return m_Game_ID >= 11 && m_Game_ID <= 14; }

// ===========================================================================
// frame
// ===========================================================================

Size Scene_Game_Common::Win() const { return Director::instance().getWinSize(); }

int Scene_Game_Common::Frame_State() const { return m_pUI ? m_pUI->m_Game_State : Scene_Game_UI::STATE_READY; }

bool Scene_Game_Common::Playing() const { return Frame_State() == Scene_Game_UI::STATE_PLAYING; }

int Scene_Game_Common::Stage() const {
    if (!m_pUI) return 0;
    // An unknown stage becomes 0, so callers can use the result as an index.
    const int s = m_pUI->m_Fever_Stage;
    return s >= 0 && s <= Scene_Game_UI::BONUS_STAGE ? s : 0;
}

void Scene_Game_Common::Report_Hit(int points, float x, float y, float delay, int effectKind, float effectX,
                                   float effectY) {
    if (!m_pUI) return;
    // A negative effectKind gives the score without the effect.
    if (effectKind >= 0) m_pUI->Correct_Effect(effectX, effectY, effectKind);
    m_pUI->Set_Score(points, x, y, delay);
}

bool Scene_Game_Common::Report_Miss(float x, float y) {
    if (!m_pUI) return false;
    // The answer is taken before Miss_Touch runs, so nothing that call changes can alter it.
    // Without a frame a miss counts as no penalty.
    const bool penalty = m_pUI->TZ_CHK_Miss();
    m_pUI->Miss_Touch(x, y);
    return penalty;
}

void Scene_Game_Common::Report_Bonus_Taken() {
    if (!m_pUI) return;
    m_pUI->CHK_Bonus_Time_Target();
    m_pUI->CHK_Bonus_Time_Select();
}

void Scene_Game_Common::Report_Special() {
    if (m_pUI) m_pUI->Net_Send_Trend_Event();
}

// Timers and actions stop before the total is recorded, so a late arrival, such as a star still
// flying to the hero, cannot score afterwards.
void Scene_Game_Common::Record_Final_Score() {
    stopAllActions();
    unscheduleAllSelectors();
    if (m_pPlay_Layer) m_pPlay_Layer->cleanup();
    if (m_pUI) m_pUI->Record_Final_Score();
}

// Gives 0 to bound - 1 for a non-negative random number: Draw(5) gives 0 to 4. A bound of zero or
// less answers 0 and avoids a division by zero.
int Scene_Game_Common::Draw(long bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(QV_lrand48() % bound);
}

// ===========================================================================
// objects
// ===========================================================================

Array* Scene_Game_Common::Make_List() {
    Array* a = Array::create();
    // The extra reference makes the caller an owner; each list made here needs a matching
    // Free_List.
    a->retain();
    return a;
}

// Takes the pointer by reference and clears it, so a second call on the same list does nothing.
void Scene_Game_Common::Free_List(Array*& list) {
    if (list) list->release();
    list = nullptr;
}

// A null list has no room, so spawn loops that ask first simply skip.
bool Scene_Game_Common::Has_Room(const Array* list) { return list && list->count() < OBJECT_CAP; }

void Scene_Game_Common::Remove_Object(Array* list, Node* node) {
    if (!node) return;
    node->retain();  // the list may hold the last reference
    if (list) list->removeObject(node);
    if (node->getParent()) node->removeFromParentAndCleanup(true);
    node->release();
}

Sprite* Scene_Game_Common::Add_Sprite(const char* picture, const Rect& cell, const Point& anchor, const Point& pos,
                                      int z, int tag, float f) {
    // A cell of zero width means the whole picture.
    Sprite* s = cell.size.width > 0.f ? Sprite::create(picture, cell) : Sprite::create(picture);
    s->setAnchorPoint(anchor);
    s->setPosition(pos);
    s->setScaleX(f * m_fScale_X);
    s->setScaleY(f * m_fScale_Y);
    m_pPlay_Layer->addChild(s, z, tag);
    return s;
}

// Cuts cells from left to right, then row by row: with 4 per row, cell 5 is column 1, row 1. The
// clamp of perRow keeps the division from failing on 0.
Animation* Scene_Game_Common::Sheet(Texture* tex, float w, float h, int perRow, int first, int count, float delay) {
    Animation* a = Animation::create();
    if (perRow < 1) perRow = 1;
    for (int k = first; k < first + count; ++k) {
        a->addSpriteFrameWithTexture(tex, Rect((k % perRow) * w, (k / perRow) * h, w, h));
    }
    a->setDelayPerUnit(delay);
    return a;
}

void Scene_Game_Common::Debris(const Point& at, const char* picture, float cellStep, float w, float h) {
    for (int i = 0; i < 5; ++i) {
        const float left = static_cast<float>(Draw(4)) * cellStep;
        Sprite* piece = Add_Sprite(picture, Rect(left, 0, w, h), Point(0.5f, 0.5f), at, 9999998);
        const float t = static_cast<float>(Draw(20)) / 100.f + 0.4f;
        const float dx = static_cast<float>(Draw(300) - 150) * m_fScale_X;
        const float dy = (static_cast<float>(Draw(800)) / 10.f + 160.f) * m_fScale_Y;
        const float turn = static_cast<float>(Draw(2160) - 1080);
        piece->runAction(Sequence::create(
            {Spawn::create({EaseOut::create(MoveBy::create(t, Point(dx, dy)), 3.f), RotateBy::create(t, turn),
                            FadeOut::create(t)}),
             RemoveSelf::create()}));
    }
}
