/*
 * Shows a modal-style box with one text and the buttons of its alarm kind, and reports the
 * player's choice to the current screen. Set_Alarm() and Set_Alarm_Tip() pass their work to
 * Run_On_GL_Thread(), where Open() hides the buttons and starts the growth.
 * Callback_Visible_On_End() then reveals the kind's label and buttons. A button callback leads to
 * Answer(), which hides the box and calls the screen in m_pBase, or acts itself when there is
 * none.
 */
#include "Util_Alarm_Box.h"

#include <cstdio>
#include <string>

#include "GAME_INFO_TEXT.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Scene_Base.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

// May be null; Screen_Util tests it before each use.
Util_Alarm_Box* gp_Util_Alarm_Box = nullptr;

namespace {

const char* const kTag = "QV";
const char* const BUTTON_PICTURE = "Btn_Etc(113x51).png";
// Texts of the kinds 0 to 5 (the tip label starts with the timeout text).
const int KIND_TEXT[Util_Alarm_Box::KIND_COUNT] = {137, 138, 139, 140, 141, 141};

engine::MenuItem* Button(float cx, float cy, Util_Alarm_Box* box, void (Util_Alarm_Box::*callback)(engine::Ref*)) {
    // All three pictures of the item are this same cell, so its states look alike.
    const engine::Rect cell(cx, cy, 113, 51);
    return engine::MenuItem::create(engine::Sprite::create(BUTTON_PICTURE, cell), engine::Sprite::create(BUTTON_PICTURE, cell),
                                    engine::Sprite::create(BUTTON_PICTURE, cell), box, callback);
}

}  // namespace

bool Util_Alarm_Box::init() {
    if (!engine::Layer::init()) return false;
    GL_Thread_Here();
    const engine::Size win = engine::Director::instance().getWinSize();
    // Positions and sizes are laid out for 480 x 800 and stretched per axis: a 720 x 1280 window
    // gives 1.5 and 1.6.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;

    m_pPanel = engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333));
    m_pPanel->setPosition(win.width / 2, win.height / 2);
    m_pPanel->setScaleX(m_fScale_X);
    m_pPanel->setScaleY(m_fScale_Y);
    addChild(m_pPanel, 0);

    const float w = 460.f * m_fScale_X;
    const float h = 333.f * m_fScale_Y;
    // x and y are the panel's corner, its centre less half its scaled size. At 480 x 800 that is
    // 10 and 233.5, so the button row lies at 283.45 and the quit button at 10 + 0.75 * 460 = 355.
    const float x = win.width / 2 - w / 2;
    const float y = win.height / 2 - h / 2;
    const float by = y + 0.15f * h;

    m_pReconnect = Button(0, 0, this, &Util_Alarm_Box::Callback_Reconnect);
    m_pVersion = Button(113, 0, this, &Util_Alarm_Box::Callback_Version);
    m_pTip = Button(226, 51, this, &Util_Alarm_Box::Callback_Tip);
    m_pQuit = Button(0, 561, this, &Util_Alarm_Box::Callback_Quit);
    // The tip and version buttons share the middle place; Show_Kind() never shows both, as their
    // kinds do not overlap.
    const struct {
        engine::MenuItem* item;
        float at;
    } placed[] = {{m_pReconnect, 0.25f}, {m_pTip, 0.5f}, {m_pQuit, 0.75f}, {m_pVersion, 0.5f}};
    for (const auto& p : placed) {
        p.item->setPosition(x + p.at * w, by);
        p.item->setScaleX(m_fScale_X);
        p.item->setScaleY(m_fScale_Y);
    }
    engine::Menu* menu = engine::Menu::createWithItems({m_pReconnect, m_pQuit, m_pTip, m_pVersion});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // One label per kind, all at the same place; Show_Kind() makes at most one visible.
    for (int k = 0; k < KIND_COUNT; ++k) {
        char text[GAME_INFO_TEXT::TEXT_SIZE];
        std::snprintf(text, sizeof text, "%s", g_TEXT.Get_Text(KIND_TEXT[k]));
        m_pLabel[k] = engine::Label::create(text, "Arial", 24);
        m_pLabel[k]->setColor(engine::Color3B(0, 0, 0));
        m_pLabel[k]->setPosition(win.width / 2, y + 0.6f * h);
        m_pLabel[k]->setScaleX(m_fScale_X);
        m_pLabel[k]->setScaleY(m_fScale_Y);
        addChild(m_pLabel[k], 2);
    }
    Hide_Box();
    return true;
}

void Util_Alarm_Box::Set_Alarm(int kind, int packetType) {
    Run_On_GL_Thread([this, kind, packetType] { Open(kind, packetType); });
}

void Util_Alarm_Box::Set_Alarm_Tip(const char* text) {
    // The closure needs a copy of its own, as it may run after the caller's text is gone.
    std::string copy = text ? text : "";
    Run_On_GL_Thread([this, copy] {
        Open(5, 0);
        // The text stays in label 5 until the next tip, so kind 5 opened through Set_Alarm() shows
        // the last one.
        m_pLabel[5]->setString(copy.c_str());
    });
}

void Util_Alarm_Box::Open(int kind, int packetType) {
    // Its kind's buttons come when it has grown; until then none takes a touch.
    Show_Kind(-1, -1);
    setVisible(true);
    setTouchEnabled(true);
    setScale(0.f);
    // Ends the growth of an alarm still opening; otherwise its end callback would reveal the
    // buttons too early for this one.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.0f), engine::CallFunc::create(this, &Util_Alarm_Box::Callback_Visible_On_End)}));
    m_Kind = kind;
    m_Packet_Type = packetType;
}

void Util_Alarm_Box::Callback_Visible_On_End() {
    // Only a valid kind replaces m_Button_Kind. With any other, no label matches and the box grows
    // in without a text.
    if (m_Kind >= 0 && m_Kind < KIND_COUNT) {
        m_Button_Kind = m_Kind;
    } else {
        QV_LOGW(kTag, "alarm kind %d is not one of the box's: its buttons stay those of kind %d", m_Kind, m_Button_Kind);
    }
    Show_Kind(m_Kind, m_Button_Kind);
}

void Util_Alarm_Box::Show_Kind(int label_kind, int button_kind) {
    // A kind of -1 matches nothing, which is how Open() and Hide_Box() clear the box.
    for (int k = 0; k < KIND_COUNT; ++k) m_pLabel[k]->setVisible(k == label_kind);
    m_pReconnect->setVisible(button_kind == 0);
    m_pQuit->setVisible(button_kind == 0);
    m_pVersion->setVisible(button_kind >= 1 && button_kind <= 4);
    m_pTip->setVisible(button_kind == 5);
}

void Util_Alarm_Box::Hide_Box() {
    setVisible(false);
    setTouchEnabled(false);
    setScale(0.f);
    // No kind's buttons while the next alarm grows in.
    Show_Kind(-1, -1);
}

void Util_Alarm_Box::Answer(int action) {
    // Hidden before the screen is told, so an alarm the screen opens from Result_Alarm_Box() is
    // not hidden again afterwards.
    Hide_Box();
    if (m_pBase) {
        m_pBase->Result_Alarm_Box(m_Packet_Type, action);
        return;
    }
    // Without a screen a tip takes the box off its parent, while a retry has nobody to repeat the
    // request and just leaves it hidden.
    if (action == ACTION_TIP) {
        removeFromParentAndCleanup(true);
    } else if (action == ACTION_GIVE_UP) {
        // No screen to ask: give up as every screen does.
        Give_Up(nullptr);
    }
}

void Util_Alarm_Box::Give_Up(Scene_Base* screen) {
    // The screen cleans up before the scene change is asked for; null skips that step.
    if (screen) screen->Self_Clean();
    // Scene 0 resets the player record before the logo screen starts.
    Info::Move_Scene(0, 0);
}

void Util_Alarm_Box::Callback_Reconnect(engine::Ref*) { Answer(ACTION_RETRY); }
void Util_Alarm_Box::Callback_Quit(engine::Ref*) { Answer(ACTION_GIVE_UP); }
// Kinds 1 to 4 offer this button alone, and it gives up just like the quit button.
void Util_Alarm_Box::Callback_Version(engine::Ref*) { Answer(ACTION_GIVE_UP); }
void Util_Alarm_Box::Callback_Tip(engine::Ref*) { Answer(ACTION_TIP); }

void Util_Alarm_Box::ccTouchesBegan(const engine::TouchSet& touches) {
    // Both touch handlers just record the position; an empty set keeps the last one.
    if (!touches.empty()) m_Touch = touches.front()->getLocation();
}

void Util_Alarm_Box::ccTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) m_Touch = touches.front()->getLocation();
}
