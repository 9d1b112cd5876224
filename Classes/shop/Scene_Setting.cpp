#include "Scene_Setting.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_Setting* Scene_Setting::create() { return engine::createObject<Scene_Setting>(); }

bool Scene_Setting::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Setting: settings");
    setKeypadEnabled(true);
    return true;
}

void Scene_Setting::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(12);
}
