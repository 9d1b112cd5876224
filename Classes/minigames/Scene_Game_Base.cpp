/*
 * Supplies defaults for a mini-game layer: a bounds-checked look-up of its parameter row, the
 * set-up of a touch-enabled play field, and virtuals that mostly do nothing until a game overrides
 * them.
 */
#include "Scene_Game_Base.h"

#include "Info.h"
#include "engine/Director.h"
#include "engine/Log.h"

const MG_PARAM* Scene_Game_Base::Param_Row(int gameId) {
    // Valid rows run from 0 to the count less one: with 14 rows loaded, game 14 gets null, so
    // callers need a fallback.
    if (!g_Info.m_pMG_PARAM || gameId < 0 || gameId >= g_Info.m_MG_PARAM_Count) return nullptr;
    return &g_Info.m_pMG_PARAM[gameId];
}

const MG_PARAM* Scene_Game_Base::Param_Row(int gameId, const char* screen) {
    const MG_PARAM* row = Param_Row(gameId);
    if (!row) QV_LOGW("QV", "%s::init: no parameter row %d (%d rows)", screen, gameId, g_Info.m_MG_PARAM_Count);
    return row;
}

engine::Node* Scene_Game_Base::Open_Play_Field(float& scaleX, float& scaleY) {
    m_bGame_Start = false;
    m_bFever_Flag = false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    // A 720 x 1280 window gives 1.5 and 1.6, so artwork can stretch unevenly.
    scaleX = win.width / 480.f;
    scaleY = win.height / 800.f;
    setTouchEnabled(true);
    engine::Node* field = engine::Node::create();
    addChild(field, 0);
    return field;
}

void Scene_Game_Base::Game_Start() { m_bGame_Start = true; }

void Scene_Game_Base::Game_Over() {}

bool Scene_Game_Base::Scores_After_Finish() const { return false; }

void Scene_Game_Base::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    (void)flag;
}

void Scene_Game_Base::Result_Alarm_Box(int packetType, int action) {
    (void)packetType;
    (void)action;
}
