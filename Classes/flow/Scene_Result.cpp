#include "Scene_Result.h"

#include "Scene_Placeholder.h"
#include "engine/Ref.h"

int g_CHK_Game_Result = 0;
int g_CHK_CHN_Share_Result = 0;

Scene_Result* Scene_Result::create() { return engine::createObject<Scene_Result>(); }

bool Scene_Result::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Result: result");
    return true;
}
