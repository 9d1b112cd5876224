#include "Scene_Post.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_Post* Scene_Post::create() { return engine::createObject<Scene_Post>(); }

bool Scene_Post::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Post: mailbox");
    setKeypadEnabled(true);
    return true;
}

void Scene_Post::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(10);
}
