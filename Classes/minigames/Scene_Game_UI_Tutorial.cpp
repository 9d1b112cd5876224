/*
 * Shows one game's tutorial picture over a dark layer and keeps the director paused meanwhile.
 * init builds it hidden, SetTutorialOn(true) brings it up, and a touch runs Close. Close then
 * resumes the director or returns to the pause menu, depending on g_gotoHelp and g_Pause, which
 * the pause layer shares.
 */
#include "Scene_Game_UI_Tutorial.h"

#include <cstring>
#include <string>

#include "Info.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

// The tutorial frame inside its picture file.
constexpr float FRAME_W = 480.f;
constexpr float FRAME_H = 512.f;

}  // namespace

Scene_Game_UI_Tutorial* Scene_Game_UI_Tutorial::create() {
    Scene_Game_UI_Tutorial* layer = new Scene_Game_UI_Tutorial();
    layer->autorelease();
    return layer;
}

bool Scene_Game_UI_Tutorial::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    const engine::Size win = engine::Director::instance().getWinSize();

    m_pDark = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 220));
    addChild(m_pDark, 0);

    // The id is read only here, so a later change of the last game does not change the picture.
    const int id = g_Info.Get_Last_Game_ID();
    if (id >= 0 && id < Info::MG_COUNT) {
        const MG_INFO& mg = g_Info.m_pMG_INFO[id];
        // The length is capped at the array size, so a name that fills the array without a
        // terminating zero is not read past its end.
        const std::string file(mg.m_Tuto_File, strnlen(mg.m_Tuto_File, sizeof mg.m_Tuto_File));
        m_pPicture = engine::Sprite::create(file, engine::Rect(mg.m_Tuto_X, mg.m_Tuto_Y, FRAME_W, FRAME_H));
    } else {
        QV_LOGE("QV", "Scene_Game_UI_Tutorial::init: no game %d, no tutorial picture", id);
        m_pPicture = engine::Sprite::create();
    }
    m_pPicture->setPosition(win.width / 2, win.height / 2);
    // The axes scale separately: a 720x1280 window gives 1.5 and 1.6.
    m_pPicture->setScaleX(win.width / 480.f);
    m_pPicture->setScaleY(win.height / 800.f);
    addChild(m_pPicture, 1);

    setVisible(false);
    setTouchEnabled(false);
    return true;
}

void Scene_Game_UI_Tutorial::SetTutorialOn(bool on) {
    engine::Director& director = engine::Director::instance();
    if (on) {
        setVisible(true);
        setTouchEnabled(true);
        director.pause();
    } else {
        director.resume();
    }
    // The frame's input guard counts the tutorial while it is shown.
    if (m_pBase) m_pBase->Refresh_Input();
}

void Scene_Game_UI_Tutorial::Close() {
    // Hidden before Refresh_Input runs on either path, because the pause layer keeps its buttons
    // off while this layer is visible.
    setVisible(false);
    setTouchEnabled(false);
    if (!g_gotoHelp && !g_Pause) {
        SetTutorialOn(false);
    } else {
        // Opened by Help, or the pause menu was opened over a first-play
        // tutorial: the player is back in the pause menu, the director still paused.
        g_gotoHelp = false;
        // Help's SetPauseOn(false) cleared this flag; it must be set again before Refresh_Input,
        // or the menu buttons stay off.
        g_Pause = true;
        if (m_pBase) m_pBase->Refresh_Input();
    }
    g_Pause_Time = true;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
}

void Scene_Game_UI_Tutorial::ccTouchesBegan(const engine::TouchSet& touches) {
    (void)touches;
    Close();
}
