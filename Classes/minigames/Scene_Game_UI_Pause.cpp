#include "Scene_Game_UI_Pause.h"

#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"

Scene_Game_UI_Pause* gp_Scene_Game_UI_Pause = nullptr;
bool g_Pause = false;
bool g_Pause_Time = false;
bool doingPause = false;

bool Scene_Game_UI_Pause::init() {
    if (!engine::Layer::init()) return false;
    QV_LOGD("QV", "Scene_Game_UI_Pause::init");
    m_pPopup = engine::Node::create();
    addChild(m_pPopup, 100);
    setVisible(false);
    return true;
}

void Scene_Game_UI_Pause::SetPauseOn(bool on) {
    doingPause = true;
    g_Pause = on;
    m_pPopup->stopAllActions();
    if (on) {
        setVisible(true);
        m_pPopup->setScale(0.f);
        m_pPopup->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.f), engine::CallFunc::create(this, &Scene_Game_UI_Pause::Callback_Pause_On_End)}));
    } else {
        engine::Director::instance().resume();
        engine::SoundEngine::instance().resumeBackgroundMusic();
        setVisible(false);
        doingPause = false;
    }
}

void Scene_Game_UI_Pause::Callback_Pause_On_End() {
    engine::Director::instance().pause();
    doingPause = false;
}
