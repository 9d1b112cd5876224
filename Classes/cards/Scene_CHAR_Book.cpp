#include "Scene_CHAR_Book.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "Scene_Result.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

Scene_CHAR_Book* Scene_CHAR_Book::create() { return engine::createObject<Scene_CHAR_Book>(); }

bool Scene_CHAR_Book::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_CHAR_Book: card-pack shop");
    setKeypadEnabled(true);
    return true;
}

void Scene_CHAR_Book::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    if (g_Client_Type == 2 && g_CHK_Game_Result == 1) {
        g_CHK_Game_Result = 0;
        Info::Move_Scene(8, 3);
    } else {
        Info::Back_Scene(8);
    }
}

void Scene_CHAR_Book::keyBackClicked() {
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(8);
}
