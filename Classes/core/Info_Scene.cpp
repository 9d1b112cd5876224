// Scene navigation by scene id over the screen table it is given, the
// back-scene globals it keeps and the navigation parameters screens leave
// for each other.
#include "Info.h"
#include "Scene_Base.h"
#include "Scene_Table.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

int g_Back_Scene_ID_Shop = 2;
int g_Back_Scene_ID_CHAR_Buy = 2;
int g_Back_Scene_ID_CHAR_Book = 2;
int g_Back_Scene_ID_Friend = 2;
int g_Back_Scene_ID_Post = 2;
int g_Back_Scene_ID_Profile = 2;
int g_Back_Scene_ID_Setting = 2;
int g_Back_Scene_ID_WD = 2;
int g_Back_Scene_ID_Fv = 2;

int g_Scene_Shop_Tab = 0;
int g_Scene_Shop_Present = -1;
int g_MG_Score_Player_Index = 0;
int g_MG_Score_Back_Scene = 0;
int g_MG_Rank_Sub_ID = 0;
unsigned short g_wScene_Student_Rank_School_ID = 0;
int g_TAB_RANK_SELECT = 0;
int g_CHK_Game_Result = 0;
int g_CHK_Shop_Product = 0;

int g_Client_Type = 2;

namespace {

Scene_Table s_Table;

// The row of an id, or null when the table has none for it.
const Scene_Entry* Row(int id) {
    if (id < 0 || id >= s_Table.count || !s_Table.entries) return nullptr;
    return &s_Table.entries[id];
}

}  // namespace

Scene_Table Info::Set_Scene_Table(Scene_Table table) {
    const Scene_Table had = s_Table;
    s_Table = table;
    return had;
}

Scene_Base* Info::Make_Screen(int id) {
    const Scene_Entry* e = Row(id);
    return e && e->create ? e->create() : nullptr;
}

Scene_Base* Info::Make_Screen(Direct_Screen which) {
    const int i = static_cast<int>(which);
    if (i < 0 || i >= static_cast<int>(Direct_Screen::Count)) return nullptr;
    Scene_Base* (*create)() = s_Table.direct[i];
    return create ? create() : nullptr;
}

void Info::Move_Scene(int from, int to) {
    QV_LOGD("QV", "Info::Move_Scene: Scene_ID = %d", to);
    if (!s_Table.entries) QV_LOGE("QV", "Info::Move_Scene: no screen table was given, empty scene shown");
    engine::Scene* scene = engine::Scene::create();
    const Scene_Entry* e = Row(to);
    if (e && e->create) {
        if (to == 0) g_Info.Reset();
        if (e->back && from != e->keep_from[0] && from != e->keep_from[1]) *e->back = from;
        Scene_Base* screen = e->create();
        if (screen)
            scene->addChild(screen);
        else
            QV_LOGE("QV", "Info::Move_Scene: scene %d could not be created, empty scene shown", to);
    }
    engine::Director::instance().replaceScene(scene);
}

void Info::Back_Scene(int id) {
    // 15, 16, 18 and 19 remember their caller but return by their own calls.
    if (id < 6 || id > 14) return;
    const Scene_Entry* e = Row(id);
    if (e && e->back) Info::Move_Scene(id, *e->back);
}
