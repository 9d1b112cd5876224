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

// The edition: 2, platform login and platform payment. Never written.
extern int g_Client_Type;
