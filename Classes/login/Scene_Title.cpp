#include "Scene_Title.h"

#include "Scene_Game_UI_Pause.h"
#include "Scene_Placeholder.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Core_Time.h"
#include "engine/Ref.h"

namespace {
// Over everything a screen shows.
constexpr int kShared_Layer_Z = 99999;

// The shared layers are made once and kept by their globals for the whole process.
void Create_Shared_Layers() {
    if (!gp_Util_Alarm_Loading) {
        Util_Alarm_Loading* spinner = new Util_Alarm_Loading();
        spinner->init();
        gp_Util_Alarm_Loading = spinner;
    }
    if (!gp_Util_Alarm_Box) {
        Util_Alarm_Box* box = new Util_Alarm_Box();
        box->init();
        gp_Util_Alarm_Box = box;
    }
    // Not initialised here: the player-record reply starts the timer.
    if (!gp_Util_Core_Time) gp_Util_Core_Time = new Util_Core_Time();
    if (!gp_Scene_Game_UI_Pause) {
        Scene_Game_UI_Pause* pause = new Scene_Game_UI_Pause();
        pause->init();  // whatever it returns, the layer is kept
        gp_Scene_Game_UI_Pause = pause;
    }
}
}  // namespace

Scene_Title* Scene_Title::create() { return engine::createObject<Scene_Title>(); }

bool Scene_Title::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Title: title");
    Create_Shared_Layers();
    gp_Util_Alarm_Loading->Set_Base(this);
    gp_Util_Alarm_Box->Set_Base(this);
    // A layer still attached to a screen that is being left would be refused here.
    if (gp_Util_Alarm_Loading->getParent()) gp_Util_Alarm_Loading->removeFromParentAndCleanup(false);
    if (gp_Util_Alarm_Box->getParent()) gp_Util_Alarm_Box->removeFromParentAndCleanup(false);
    addChild(gp_Util_Alarm_Loading, kShared_Layer_Z);
    addChild(gp_Util_Alarm_Box, kShared_Layer_Z);
    // Option file and tutorial file reading belong to the start-up subsystem.
    return true;
}

void Scene_Title::Self_Clean() {
    if (gp_Util_Alarm_Loading && gp_Util_Alarm_Loading->getParent() == this)
        gp_Util_Alarm_Loading->removeFromParentAndCleanup(false);
    if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->getParent() == this)
        gp_Util_Alarm_Box->removeFromParentAndCleanup(false);
}
