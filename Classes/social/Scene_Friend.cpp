#include "Scene_Friend.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_Friend* Scene_Friend::create() { return engine::createObject<Scene_Friend>(); }

bool Scene_Friend::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Friend: friend invitations");
    setKeypadEnabled(true);
    return true;
}

void Scene_Friend::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(9);
}
