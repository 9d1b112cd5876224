#include "Scene_Profile.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_Profile* Scene_Profile::create() { return engine::createObject<Scene_Profile>(); }

bool Scene_Profile::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Profile: profile");
    setKeypadEnabled(true);
    return true;
}

void Scene_Profile::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(11);
}
