#pragma once
// Base of every full-screen scene: a layer with the two operations the request
// layer and the alarm box rely on.
#include "engine/Layer.h"

class Scene_Base : public engine::Layer {
public:
    Scene_Base() = default;
    ~Scene_Base() override = default;

    // Called by the scene itself before it is left: detaches what it borrowed
    // (the shared alarm box and loading spinner).
    virtual void Self_Clean() {}
    // The player's answer in the alarm box after a failed request of
    // packetType: action 1 retry, 2 give up, 3 tip acknowledged.
    virtual void Result_Alarm_Box(int packetType, int action) {
        (void)packetType;
        (void)action;
    }
};

// Where the screens entered from several places return to (scene ids; each
// starts at 2, the lobby, and lives for the whole process).
extern int g_Back_Scene_ID_Shop;
extern int g_Back_Scene_ID_CHAR_Buy;
extern int g_Back_Scene_ID_CHAR_Book;
extern int g_Back_Scene_ID_Friend;
extern int g_Back_Scene_ID_Post;
extern int g_Back_Scene_ID_Profile;
extern int g_Back_Scene_ID_Setting;
extern int g_Back_Scene_ID_WD;
extern int g_Back_Scene_ID_Fv;

// Navigation parameters: a leaving screen sets them before it moves, and the
// target reads them at its start (each lives for the whole process).
// The tab the shop opens on: 0 coins, 1 jewels, 2 Choco.
extern int g_Scene_Shop_Tab;
// -1 opens the shop normally; 0 or more opens the gift view for that play index (reset to -1 on opening).
extern int g_Scene_Shop_Present;
// Play index of the player whose best scores the score page shows.
extern int g_MG_Score_Player_Index;
// Where the score page returns: one of the MG_SCORE_BACK_ values.
extern int g_MG_Score_Back_Scene;
enum { MG_SCORE_BACK_LOBBY = 100, MG_SCORE_BACK_SCHOOL = 200, MG_SCORE_BACK_READY = 300, MG_SCORE_BACK_SELECT = 400 };
// The mini-game (0 to 14) whose friend ranking the game's ranking page shows.
extern int g_MG_Rank_Sub_ID;
// The school whose students the school ranking lists.
extern unsigned short g_wScene_Student_Rank_School_ID;
// Set to 1 by another screen before it creates the lobby: the lobby then
// shows its second tab once the friend rows stand, and clears it.
extern int g_TAB_RANK_SELECT;
// Set to 1 when the result screen opens the card-pack shop; that shop's back button clears it.
extern int g_CHK_Game_Result;
// Set by the card-pack shop once its product list has been loaded in this
// login; every new title screen clears it.
extern int g_CHK_Shop_Product;

// The edition: 2, platform login and platform payment. Never written.
extern int g_Client_Type;
