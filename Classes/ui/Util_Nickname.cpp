/*
 * Takes a name from a text field and saves it with the profile request. init lays out the buttons
 * of both modes and the field, so setName and setEditMode must follow it. OK copies the field into
 * m_Input_Name and sends it, and onHttpRequestCompleted closes on success or shows a message and
 * gives input back. The buttons do nothing while the alarm box is visible, so a message has to go
 * before the next attempt.
 */
#include "Util_Nickname.h"

#include <string>

#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Rank_Setinfo.h"
#include "TextField_Ex.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

bool Alarm_Box_Open() { return gp_Util_Alarm_Box != nullptr && gp_Util_Alarm_Box->isVisible(); }

void Tip(const char* text) {
    if (gp_Util_Alarm_Box != nullptr) gp_Util_Alarm_Box->Set_Alarm_Tip(text);
}

}  // namespace

Util_Nickname* Util_Nickname::create() { return engine::createObject<Util_Nickname>(); }

Util_Nickname::Util_Nickname()
    : m_pDelegate(nullptr),
      m_pText_Field(nullptr),
      m_Input_Name{},
      m_pBtn_Login(nullptr),
      m_pBtn_Cancel(nullptr),
      m_pBtn_OK(nullptr),
      m_bEdit_Mode(false),
      m_pMenu(nullptr) {}

bool Util_Nickname::init() {
    if (!Util_Popup::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();

    engine::Sprite* bg = engine::Sprite::create("Login_bg.png", engine::Rect(0, 0, 480, 800));
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_pPanel->addChild(bg, 0);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // Shares CallbackOK with m_pBtn_OK. init leaves this button showing, and setEditMode swaps it
    // for the Cancel and OK pair.
    m_pBtn_Login = build.Button("Btn_Login(235x72).png", engine::Rect(0, 0, 235, 72), engine::Point(0.5f, 0.59f), this,
                                &Util_Nickname::CallbackOK);
    m_pBtn_Cancel = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51), engine::Point(0.35f, 0.59f),
                                 this, &Util_Nickname::CallbackCancel);
    m_pBtn_OK = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), engine::Point(0.65f, 0.59f), this,
                             &Util_Nickname::CallbackOK);
    m_pBtn_Cancel->setVisible(false);
    m_pBtn_OK->setVisible(false);
    m_pMenu = build.Menu(m_pPanel, 1, {m_pBtn_Login, m_pBtn_Cancel, m_pBtn_OK});
    if (m_pMenu == nullptr) return false;

    m_pText_Field = TextField_Ex::textFieldWithPlaceHolder("请输入您的昵称", engine::Size(win.width, 50),
                                                           engine::TextAlignment::Center, "arial", 30);
    if (m_pText_Field == nullptr) return false;
    m_pText_Field->setColor(engine::Color3B::black());
    m_pText_Field->setScaleX(m_fScale_X);
    m_pText_Field->setScaleY(m_fScale_Y);
    m_pText_Field->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pText_Field->setPosition(win.width * 0.5f, win.height * 0.757f);
    m_pPanel->addChild(m_pText_Field, 1);
    m_pText_Field->Init_Ex();
    m_pText_Field->Set_Length_Max(NAME_UNITS);

    // Comes after the menu is on the panel, since Self_Run switches the menus it finds there.
    Self_Run(true);
    // The keyboard opens with the popup, once it is on screen.
    schedule(&Util_Nickname::Attach_Field_Next_Frame);
    return true;
}

void Util_Nickname::Attach_Field_Next_Frame(float dt) {
    (void)dt;
    // A scheduled method repeats until it is taken off, so this makes the call happen once.
    // Without it the field would ask for the keyboard again and again, even after a detach.
    unschedule(&Util_Nickname::Attach_Field_Next_Frame);
    m_pText_Field->attachWithIME();
}

void Util_Nickname::setName(const char* name) { m_pText_Field->setInputText(name != nullptr ? name : ""); }

void Util_Nickname::setEditMode() {
    m_pBtn_Login->setVisible(false);
    m_pBtn_Cancel->setVisible(true);
    m_pBtn_OK->setVisible(true);
    // Also picks the message shown when a save fails for a reason other than a refusal.
    m_bEdit_Mode = true;
}

void Util_Nickname::ccTouchesBegan(const engine::TouchSet& touches) {
    for (engine::Touch* touch : touches) {
        const engine::Point p = m_pPanel->convertTouchToNodeSpace(touch);
        if (m_pText_Field->boundingBox().containsPoint(p)) {
            m_pText_Field->attachWithIME();
            return;
        }
    }
}

void Util_Nickname::CallbackOK(engine::Ref* sender) {
    (void)sender;
    if (Alarm_Box_Open()) return;
    m_pText_Field->detachWithIME();
    // The name is kept in a member because the reply handler needs it later: Rank_Setinfo_Reply
    // gets the text that was sent, whatever the field holds by then.
    Copy_Text(m_Input_Name, m_pText_Field->getString());
    // An empty name stops here with the field already detached; a touch on the field attaches it
    // again.
    if (m_Input_Name[0] == '\0') {
        Tip("昵称不可为空！");
        return;
    }
    // The request carries both values, so the current head goes along unchanged.
    Rank_Setinfo_Send(this, this, m_Input_Name, g_Info.m_Head_Pic);
}

void Util_Nickname::CallbackCancel(engine::Ref* sender) {
    (void)sender;
    if (Alarm_Box_Open()) return;
    m_pText_Field->detachWithIME();
    Close(false);
}

// A save passes true, so the delegate runs while the popup is still on its parent; a cancel passes
// false and removes the popup first. Either way the delegate gets true and cannot tell the two
// apart by its argument.
void Util_Nickname::Close(bool delegateFirst) {
    // Removal may free the popup: nothing of it is touched afterwards.
    Util_Nickname_Delegate* delegate = m_pDelegate;
    if (delegateFirst && delegate != nullptr) delegate->delegateNickname(true);
    removeFromParent();
    if (!delegateFirst && delegate != nullptr) delegate->delegateNickname(true);
}

void Util_Nickname::onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) {
    (void)sender;
    Rank_Setinfo_Result result = RANK_SETINFO_FAILED;
    std::string msg;
    if (!Rank_Setinfo_Reply(response, m_Input_Name, nullptr, &result, &msg)) return;
    // The screen that opened the popup is gone: the record is updated, nothing more.
    if (getParent() == nullptr) return;
    if (result == RANK_SETINFO_OK) {
        Close(true);
        return;
    }
    Self_Run(true);
    if (result == RANK_SETINFO_REFUSED) {
        Tip(msg.c_str());
    } else if (m_bEdit_Mode) {
        Tip("网络不好，请稍候再试！");
    } else if (gp_Util_Alarm_Box != nullptr) {
        gp_Util_Alarm_Box->Set_Alarm(3, 0);
    }
}
