#include "Scene_Shop.h"

#include "Scene_Placeholder.h"
#include "Info.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"

int g_Scene_Shop_Tab = 0;
int g_Scene_Shop_Present = -1;

Scene_Shop* Scene_Shop::create() { return engine::createObject<Scene_Shop>(); }

bool Scene_Shop::init() {
    if (!Scene_Base::init()) return false;
    Add_Placeholder_Label(this, "Scene_Shop: shop");
    setKeypadEnabled(true);
    m_Tab = g_Scene_Shop_Tab;
    m_Present = g_Scene_Shop_Present;
    g_Scene_Shop_Present = -1;
    return true;
}

void Scene_Shop::Callback_Back(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    Info::Back_Scene(6);
}
