#include "Scene_MG_Score.h"

#include "Scene_Placeholder.h"
#include "Scene_Rank.h"
#include "Scene_Ready.h"
#include "Scene_Select.h"
#include "Scene_Student_Rank.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

int g_MG_Score_Player_Index = 0;
int g_MG_Score_Back_Scene = 0;

Scene_MG_Score* Scene_MG_Score::create() { return engine::createObject<Scene_MG_Score>(); }

bool Scene_MG_Score::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_MG_Score: best scores of one player");
    return true;
}

void Scene_MG_Score::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    switch (g_MG_Score_Back_Scene) {
    case 100: Replace_With(Scene_Rank::create()); break;
    case 200: Replace_With(Scene_Student_Rank::create()); break;
    case 300: Replace_With(Scene_Ready::create()); break;
    case 400: Replace_With(Scene_Select::create()); break;
    default: break;
    }
}
