#include "Scene_Game_Base.h"

void Scene_Game_Base::Game_Start() { m_bGame_Start = true; }

void Scene_Game_Base::Game_Over() {}

void Scene_Game_Base::Fever_Stage_Change(int stage, bool flag) {
    (void)stage;
    (void)flag;
}

void Scene_Game_Base::Result_Alarm_Box(int packetType, int action) {
    (void)packetType;
    (void)action;
}
