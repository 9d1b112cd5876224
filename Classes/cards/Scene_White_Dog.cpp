#include "Scene_White_Dog.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_White_Dog* Scene_White_Dog::create() { return engine::createObject<Scene_White_Dog>(); }

bool Scene_White_Dog::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_White_Dog: dog");
    setKeypadEnabled(true);
    return true;
}

void Scene_White_Dog::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(13);
}
