#include "Scene_Game_UI_Pause.h"

#include <vector>

#include "Info.h"
#include "Menu_Builder.h"
#include "Popup_Kit.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Tutorial.h"
#include "Util_Alarm_Box.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

Scene_Game_UI_Pause* gp_Scene_Game_UI_Pause = nullptr;
bool g_Pause = false;
bool g_Pause_Time = false;
bool g_gotoHelp = false;
bool doingPause = false;
int UI_Pause_Btn_Type = Scene_Game_UI_Pause::BTN_NONE;

namespace {

const char* const kTag = "QV";
const char* const BUTTON_PICTURE = "Btn_Etc(113x51).png";
constexpr float POPUP_SECONDS = 0.1f;

engine::SoundEngine& Sound() { return engine::SoundEngine::instance(); }
void Click() { Sound().playEffect("SOUND_UI_Click.wav"); }

}  // namespace

bool Scene_Game_UI_Pause::init() {
    if (!engine::Layer::init()) return false;
    QV_LOGD(kTag, "Scene_Game_UI_Pause::init");
    g_gotoHelp = false;
    setTouchEnabled(false);

    const engine::Size win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;

    m_pDark = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 220));
    addChild(m_pDark, 0);

    // A layer grows from the screen centre when scaled.
    m_pPopup = engine::Layer::create();
    addChild(m_pPopup, 100);

    m_pBackground = engine::Sprite::create("MG_Bg_Pause(229x290).png");
    m_pBackground->setPosition(win.width / 2, win.height / 2);
    m_pBackground->setScaleX(m_fScale_X);
    m_pBackground->setScaleY(m_fScale_Y);
    m_pPopup->addChild(m_pBackground, 0);

    const struct {
        engine::Rect cell;
        float atY;
        void (Scene_Game_UI_Pause::*callback)(engine::Ref*);
    } buttons[] = {
        {{226, 0, 113, 51}, 0.57f, &Scene_Game_UI_Pause::Callback_Continue},
        {{0, 51, 113, 51}, 0.49f, &Scene_Game_UI_Pause::Callback_Quit},
        {{113, 51, 113, 51}, 0.41f, &Scene_Game_UI_Pause::Callback_Help},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const auto& b : buttons)
        items.push_back(build.Button(BUTTON_PICTURE, b.cell, engine::Point(0.5f, b.atY), this, b.callback));
    m_pMenu = engine::Menu::createWithItems({items[0], items[1], items[2]});
    m_pMenu->setPosition(0, 0);
    m_pPopup->addChild(m_pMenu, 1);

    Show(false);
    return true;
}

Scene_Game_UI* Scene_Game_UI_Pause::GetBase() const {
    // The layer outlives every frame: only the frame it hangs on is alive for sure.
    return m_pBase && getParent() == m_pBase ? m_pBase : nullptr;
}

bool Scene_Game_UI_Pause::Is_Shown() const { return m_pBackground && m_pBackground->isVisible(); }

void Scene_Game_UI_Pause::Show(bool shown) {
    m_pBackground->setVisible(shown);
    m_pDark->setVisible(shown);
    m_pMenu->setVisible(shown);
}

void Scene_Game_UI_Pause::Refresh_Menu() {
    // g_Pause is cleared from the first frame of the closing (and for Help,
    // whose tutorial then covers the popup).
    Popup_Kit::Menus_On(m_pPopup, Is_Shown() && g_Pause && !Tutorial_Shown());
}

void Scene_Game_UI_Pause::Refresh_Input() {
    if (Scene_Game_UI* base = GetBase()) {
        base->Refresh_Input();
    } else {
        Refresh_Menu();
    }
}

bool Scene_Game_UI_Pause::Tutorial_Shown() const {
    const Scene_Game_UI* base = GetBase();
    return base && base->m_pTutorial && base->m_pTutorial->isVisible();
}

void Scene_Game_UI_Pause::SetPauseOn(bool on) {
    engine::Director& director = engine::Director::instance();
    doingPause = true;
    g_Pause = on;
    m_pPopup->stopAllActions();
    if (on) {
        setTouchEnabled(true);
        Show(true);
        UI_Pause_Btn_Type = BTN_NONE;
        Refresh_Input();
        if (director.isPaused()) {
            // Behind a tutorial the director stands still: a growing popup would
            // stay at scale 0, so it opens at once.
            m_pPopup->setScale(1.f);
            Callback_Pause_On_End();
        } else {
            m_pPopup->setScale(0.f);
            m_pPopup->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(POPUP_SECONDS, 1.f),
                 engine::CallFunc::create(this, &Scene_Game_UI_Pause::Callback_Pause_On_End)}));
        }
        return;
    }

    Refresh_Input();
    const bool help = UI_Pause_Btn_Type == BTN_HELP;
    if (!help) director.resume();
    Sound().resumeBackgroundMusic();
    if (help) {
        // The director stays paused under the tutorial, so the popup stays open
        // behind it and nothing is closing.
        m_pPopup->setScale(1.f);
        doingPause = false;
        return;
    }
    m_pPopup->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(POPUP_SECONDS, 0.f),
         engine::CallFunc::create(this, &Scene_Game_UI_Pause::Callback_Pause_Off_End)}));
}

void Scene_Game_UI_Pause::onExit() {
    engine::Layer::onExit();
    if (!Is_Shown() && !doingPause) return;
    // A pending open would otherwise finish in the next frame and pause it.
    m_pPopup->stopAllActions();
    Show(false);
    setTouchEnabled(false);
    g_Pause = false;
    doingPause = false;
    Refresh_Menu();
}

void Scene_Game_UI_Pause::Callback_Pause_On_End() {
    engine::Director::instance().pause();
    doingPause = false;
}

void Scene_Game_UI_Pause::Callback_Pause_Off_End() {
    setTouchEnabled(false);
    Show(false);
    Refresh_Input();
    Scene_Game_UI* base = GetBase();
    if (UI_Pause_Btn_Type == BTN_QUIT) {
        if (base) {
            g_Info.Set_Last_Game_Score(base->Get_Score());
            // Detaches this layer from the frame and leaves for the tip screen.
            base->GAME_END();
        } else {
            QV_LOGE(kTag, "Scene_Game_UI_Pause: quit without a game");
        }
    }
    doingPause = false;
}

void Scene_Game_UI_Pause::Callback_Continue(engine::Ref*) {
    UI_Pause_Btn_Type = BTN_CONTINUE;
    Click();
    g_Pause_Time = true;
    SetPauseOn(false);
}

void Scene_Game_UI_Pause::Callback_Quit(engine::Ref*) {
    UI_Pause_Btn_Type = BTN_QUIT;
    Click();
    SetPauseOn(false);
}

void Scene_Game_UI_Pause::Callback_Help(engine::Ref*) {
    Scene_Game_UI* base = GetBase();
    if (!base || !base->m_pTutorial) {
        // Without a tutorial to show, Help would leave the game paused with no way back.
        QV_LOGE(kTag, "Scene_Game_UI_Pause: no tutorial to show");
        return;
    }
    UI_Pause_Btn_Type = BTN_HELP;
    Click();
    base->m_pTutorial->SetTutorialOn(true);
    g_Pause_Time = true;
    g_gotoHelp = true;
    SetPauseOn(false);
}

void Scene_Game_UI_Pause::Frame_Pause_Button() {
    Click();
    if (g_Pause) {
        Sound().resumeBackgroundMusic();
        g_Pause_Time = true;
        SetPauseOn(false);
    } else {
        Sound().pauseBackgroundMusic();
        g_gotoHelp = false;
        SetPauseOn(true);
    }
}

void Scene_Game_UI_Pause::Frame_Back_Key() {
    QV_LOGD(kTag, "Scene_Game_UI::keyBackClicked g_Pause = %d, g_gotoHelp = %d", g_Pause, g_gotoHelp);
    // The alarm box over the frame waits for its own answer: no pause over it.
    Scene_Game_UI* base = GetBase();
    if (base && gp_Util_Alarm_Box && gp_Util_Alarm_Box->getParent() == base && gp_Util_Alarm_Box->isVisible()) return;
    if (Tutorial_Shown() && (g_gotoHelp || g_Pause)) {
        // The tutorial over the pause menu goes first: back to the menu,
        // the director still paused. Close clicks itself.
        base->m_pTutorial->Close();
        return;
    }
    if (!g_Pause) {
        if (!doingPause) {
            Sound().pauseBackgroundMusic();
            SetPauseOn(true);
        }
    } else if (!doingPause) {
        UI_Pause_Btn_Type = BTN_CONTINUE;
        g_Pause_Time = true;
        SetPauseOn(false);
    }
    Click();
}
