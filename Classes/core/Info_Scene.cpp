// Scene navigation by scene id, and the back-scene globals it keeps.
#include "Info.h"
#include "Scene_Base.h"
#include "Scene_Placeholder.h"

#include "Scene_Action_Point.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Fern_Village.h"
#include "Scene_Friend.h"
#include "Scene_Logo.h"
#include "Scene_Mission.h"
#include "Scene_Post.h"
#include "Scene_Profile.h"
#include "Scene_Rank.h"
#include "Scene_Ready.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Scene_Title.h"
#include "Scene_Trend_Event.h"
#include "Scene_White_Dog.h"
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

int g_Client_Type = 2;

namespace {

struct Scene_Entry {
    Scene_Base* (*create)();
    // The back-scene global that remembers from (null: none).
    int* back;
    // Coming from these ids keeps the remembered scene (-1: none).
    int keep_from[2];
};

template <class T>
Scene_Base* Make() {
    return T::create();
}

// Indexed by scene id; 17 builds no screen. Missions, school ranking, action
// points and the event notice store their caller in the shop's back global:
// they return by their own calls, and the shop's back target moves with them.
const Scene_Entry kScenes[] = {
    /* 0 */ {Make<Scene_Logo>, nullptr, {-1, -1}},
    /* 1 */ {Make<Scene_Title>, nullptr, {-1, -1}},
    /* 2 */ {Make<Scene_Rank>, nullptr, {-1, -1}},
    /* 3 */ {Make<Scene_Select>, nullptr, {-1, -1}},
    /* 4 */ {Make<Scene_Ready>, nullptr, {-1, -1}},
    /* 5 */ {Make<Scene_Result>, nullptr, {-1, -1}},
    /* 6 */ {Make<Scene_Shop>, &g_Back_Scene_ID_Shop, {-1, -1}},
    /* 7 */ {Make<Scene_CHAR_Buy>, &g_Back_Scene_ID_CHAR_Buy, {6, 8}},
    /* 8 */ {Make<Scene_CHAR_Book>, &g_Back_Scene_ID_CHAR_Book, {6, 7}},
    /* 9 */ {Make<Scene_Friend>, &g_Back_Scene_ID_Friend, {-1, -1}},
    /* 10 */ {Make<Scene_Post>, &g_Back_Scene_ID_Post, {-1, -1}},
    /* 11 */ {Make<Scene_Profile>, &g_Back_Scene_ID_Profile, {-1, -1}},
    /* 12 */ {Make<Scene_Setting>, &g_Back_Scene_ID_Setting, {-1, -1}},
    /* 13 */ {Make<Scene_White_Dog>, &g_Back_Scene_ID_WD, {-1, -1}},
    /* 14 */ {Make<Scene_Fern_Village>, &g_Back_Scene_ID_Fv, {-1, -1}},
    /* 15 */ {Make<Scene_Mission>, &g_Back_Scene_ID_Shop, {-1, -1}},
    /* 16 */ {Make<Scene_Student_Rank>, &g_Back_Scene_ID_Shop, {-1, -1}},
    /* 17 */ {nullptr, nullptr, {-1, -1}},
    /* 18 */ {Make<Scene_Action_Point>, &g_Back_Scene_ID_Shop, {-1, -1}},
    /* 19 */ {Make<Scene_Trend_Event>, &g_Back_Scene_ID_Shop, {-1, -1}},
};
constexpr int kScene_Count = static_cast<int>(sizeof(kScenes) / sizeof(kScenes[0]));

}  // namespace

void Info::Move_Scene(int from, int to) {
    QV_LOGD("QV", "Info::Move_Scene: Scene_ID = %d", to);
    engine::Scene* scene = engine::Scene::create();
    if (to >= 0 && to < kScene_Count && kScenes[to].create) {
        const Scene_Entry& e = kScenes[to];
        if (to == 0) g_Info.Reset();
        if (e.back && from != e.keep_from[0] && from != e.keep_from[1]) *e.back = from;
        Scene_Base* screen = e.create();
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
    Info::Move_Scene(id, *kScenes[id].back);
}
