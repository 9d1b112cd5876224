#include "Scene_Game_Base.h"

#include "Info.h"

const MG_PARAM* Scene_Game_Base::Param_Row(int gameId) {
    if (!g_Info.m_pMG_PARAM || gameId < 0 || gameId >= g_Info.m_MG_PARAM_Count) return nullptr;
    return &g_Info.m_pMG_PARAM[gameId];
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
