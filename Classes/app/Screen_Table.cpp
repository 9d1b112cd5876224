#include "Screen_Table.h"

#include "Info.h"
#include "Java_Entry.h"
#include "Scene_Action_Point.h"
#include "Scene_Base.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Fern_Village.h"
#include "Scene_Friend.h"
#include "Scene_Game_UI.h"
#include "Scene_Logo.h"
#include "Scene_MG_Score.h"
#include "Scene_Mission.h"
#include "Scene_Post.h"
#include "Scene_Profile.h"
#include "Scene_Rank.h"
#include "Scene_Rank_Sub.h"
#include "Scene_Ready.h"
#include "Scene_Result.h"
#include "Scene_School_Admission.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Student_Rank.h"
#include "Scene_Table.h"
#include "Scene_Tip.h"
#include "Scene_Title.h"
#include "Scene_Trend_Event.h"
#include "Scene_White_Dog.h"

namespace {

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

// The rows by scene id, and the screens without one that other rooms open.
Scene_Table Make_Table() {
    Scene_Table table{kScenes, kScene_Count};
    table.direct[static_cast<int>(Direct_Screen::MG_Score)] = Make<Scene_MG_Score>;
    table.direct[static_cast<int>(Direct_Screen::Rank_Sub)] = Make<Scene_Rank_Sub>;
    table.direct[static_cast<int>(Direct_Screen::School_Admission)] = Make<Scene_School_Admission>;
    return table;
}

// The interlude a finished game hands over to, told to go on to the result.
Scene_Base* Tip_Before_Result() {
    g_Tip_Type = Scene_Tip::TIP_RESULT;
    return Scene_Tip::create();
}

}  // namespace

void Install_Screens() {
    Info::Set_Scene_Table(Make_Table());
    g_Game_End_Screen = &Tip_Before_Result;
    Java_Entry_Set_Fastra_Login(&Scene_Title::fastraLogin);
}
