#include "Scene_Rank_Sub.h"

#include "Scene_Placeholder.h"
#include "Scene_Ready.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

int g_MG_Rank_Sub_ID = 0;

Scene_Rank_Sub* Scene_Rank_Sub::create() { return engine::createObject<Scene_Rank_Sub>(); }

bool Scene_Rank_Sub::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Rank_Sub: friend ranking of one mini-game");
    setKeypadEnabled(true);
    return true;
}

void Scene_Rank_Sub::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Replace_With(Scene_Ready::create());
}
