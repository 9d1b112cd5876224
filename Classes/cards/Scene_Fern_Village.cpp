#include "Scene_Fern_Village.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_Fern_Village* Scene_Fern_Village::create() { return engine::createObject<Scene_Fern_Village>(); }

bool Scene_Fern_Village::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Fern_Village: village");
    setKeypadEnabled(true);
    return true;
}

void Scene_Fern_Village::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(14);
}
