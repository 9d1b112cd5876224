#include "Scene_CHAR_Buy.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_CHAR_Buy* Scene_CHAR_Buy::create() { return engine::createObject<Scene_CHAR_Buy>(); }

bool Scene_CHAR_Buy::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_CHAR_Buy: card management");
    setKeypadEnabled(true);
    return true;
}

void Scene_CHAR_Buy::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(7);
}
