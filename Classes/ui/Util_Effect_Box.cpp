/*
 * Runs a reward popup as a chain of timed steps, with m_State telling how far it has come. init
 * builds the parts hidden; Show_Box opens the closed box, and after a delay Callback_On_End lets
 * taps in. A tap starts the shake and fade, whose end, Callback_Egg_Dance_End, swaps the box for
 * the reward and the OK button. Callback_Ok then closes the layer and Callback_Ok_End hides it.
 * Self_Run shuts input off during each of these movements.
 */
#include "Util_Effect_Box.h"

#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Screen_Place.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

// The three names are kept as pointers, not copied, so they must outlive the box; string literals
// do.
Util_Effect_Box::Util_Effect_Box(const char* boxPicture, const char* touchPicture, const char* openSound)
    : m_fScale_X(1),
      m_fScale_Y(1),
      m_pDim(nullptr),
      m_pBox_Layer(nullptr),
      m_pBox_Sprite(nullptr),
      m_pTouch_Text(nullptr),
      m_pReward_Label(nullptr),
      m_pReward_Sprite(nullptr),
      m_pMenu(nullptr),
      m_State(STATE_SCALING_IN),
      m_pFlash{},
      m_Box_Picture(boxPicture),
      m_Touch_Picture(touchPicture),
      m_Open_Sound(openSound) {}

// Returns false when the base layer or the menu fails. m_pBox_Layer is made early because the add
// helper puts its sprites into it.
bool Util_Effect_Box::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.0f;
    m_fScale_Y = win.height / 800.0f;

    m_pDim = Screen_Place::Dimmer(this, 0);
    m_pBox_Layer = engine::Layer::create();
    m_pBox_Layer->setVisible(false);
    addChild(m_pBox_Layer, 10);

    // Places a sprite at fractions of the window and hides it until a step of the popup shows it.
    auto add = [this](engine::Sprite* s, float fx, float fy, const engine::Size& w) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(w.width * fx, w.height * fy);
        s->setVisible(false);
        m_pBox_Layer->addChild(s, 0);
        return s;
    };
    const char* flashes[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    for (int i = 0; i < 2; ++i) {
        m_pFlash[i] = add(engine::Sprite::create(flashes[i], engine::Rect(0, 0, 512, 512)), 0.5f, 0.5f, win);
        // Source and destination both count in full: the flash adds light, and its black pixels
        // change nothing.
        m_pFlash[i]->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        m_pFlash[i]->setColor(engine::Color3B::white());
        // Half a turn in 1.7 s, the two flashes in opposite directions.
        m_pFlash[i]->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.7f, i == 0 ? 180.f : -180.f)));
    }
    m_pBox_Sprite = add(engine::Sprite::create(m_Box_Picture, engine::Rect(0, 0, 175, 252)), 0.5f, 0.5f, win);
    m_pTouch_Text = add(engine::Sprite::create(m_Touch_Picture, engine::Rect(0, 0, 271, 35)), 0.5f, 0.3f, win);

    m_pReward_Label = engine::Label::create("", "Arial", 30);
    m_pReward_Label->setColor(engine::Color3B::white());
    m_pReward_Label->setPosition(win.width * 0.5f, win.height * 0.8f);
    m_pReward_Label->setVisible(false);
    m_pBox_Layer->addChild(m_pReward_Label, 0);

    // The menu is scaled by the design factors about its origin, so the item
    // sits at design coordinates and lands at (0.5, 0.2) of any screen.
    const Menu_Builder unscaled(1.f, 1.f);
    engine::MenuItem* ok =
        unscaled.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), this, &Util_Effect_Box::Callback_Ok);
    // On a 720 x 1200 window the factors are 1.5: the item sits at (240, 160) and the menu's scale
    // carries it to (360, 240).
    ok->setPosition(win.width * 0.5f / m_fScale_X, win.height * 0.2f / m_fScale_Y);
    m_pMenu = unscaled.Menu(m_pBox_Layer, 0, {ok});
    if (m_pMenu == nullptr) return false;
    m_pMenu->setScaleX(m_fScale_X);
    m_pMenu->setScaleY(m_fScale_Y);
    m_pMenu->setVisible(false);

    m_State = STATE_SCALING_IN;
    Self_Run(false);
    schedule(&Util_Effect_Box::updateTime_Process);
    return true;
}

// Called with false before each animation, so that a tap or an OK press cannot break into a
// running step.
void Util_Effect_Box::Self_Run(bool on) {
    Popup_Kit::Menus_On(m_pBox_Layer, on);
    setTouchEnabled(on);
    setKeypadEnabled(on);
}

engine::Sprite* Util_Effect_Box::Card_Sprite(int id) {
    CHAR_INFO* def = g_Info.Get_CHAR_INFO(id);
    if (def == nullptr) {
        QV_LOGW("Util_Effect_Box", "card id %d outside the table of %d: no picture", id, g_Info.m_CHAR_INFO_Count);
        return nullptr;
    }
    return engine::Sprite::create(def->m_Pic, engine::Rect(def->m_Rect_X, def->m_Rect_Y, def->m_Rect_W, def->m_Rect_H));
}

// Call this before Show_Box: the new sprite is not hidden here, Show_Box does that. A null sprite
// only clears the old one.
void Util_Effect_Box::Set_Reward_Sprite(engine::Sprite* sprite, float scale) {
    if (m_pReward_Sprite != nullptr) m_pBox_Layer->removeChild(m_pReward_Sprite, true);
    m_pReward_Sprite = sprite;
    if (sprite == nullptr) return;
    const engine::Size win = engine::Director::instance().getWinSize();
    sprite->setScaleX(scale * m_fScale_X);
    sprite->setScaleY(scale * m_fScale_Y);
    sprite->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_pBox_Layer->addChild(sprite, 0);
}

void Util_Effect_Box::Show_Box() {
    m_State = STATE_SCALING_IN;
    m_pBox_Sprite->setVisible(true);
    m_pTouch_Text->setVisible(true);
    m_pReward_Label->setVisible(false);
    if (m_pReward_Sprite != nullptr) m_pReward_Sprite->setVisible(false);
    m_pMenu->setVisible(false);
    m_pFlash[0]->setVisible(false);
    m_pFlash[1]->setVisible(false);
    // The last opening faded the box out; without this it would stay unseen the next time.
    m_pBox_Sprite->setOpacity(255);

    Popup_Kit::Open(m_pDim, m_pBox_Layer);
    // Taps count once it has grown.
    Self_Run(false);
    // The state reaches STATE_WAITING only through this delayed callback.
    m_pBox_Layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(Popup_Kit::kTime), engine::CallFunc::create(this, &Util_Effect_Box::Callback_On_End)}));
}

void Util_Effect_Box::Callback_On_End() {
    Self_Run(true);
    m_State = STATE_WAITING;
}

void Util_Effect_Box::ccTouchesBegan(const engine::TouchSet& touches) {
    (void)touches;
    if (m_State != STATE_WAITING) return;
    engine::SoundEngine::instance().playEffect(m_Open_Sound);
    // m_State stays STATE_WAITING during the dance, so switching input off is what keeps a second
    // tap from starting it again.
    Self_Run(false);
    const engine::Size win = engine::Director::instance().getWinSize();
    const float y = win.height * 0.5f;
    m_pBox_Sprite->stopAllActions();
    // Five moves of 0.1 s swing the box 2% of the window width to either side and end at the
    // centre, ready for the next showing; the fade takes 0.5 s more, so the reward comes after 1
    // s.
    m_pBox_Sprite->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.1f, engine::Point(win.width * 0.48f, y)),
        engine::MoveTo::create(0.1f, engine::Point(win.width * 0.52f, y)),
        engine::MoveTo::create(0.1f, engine::Point(win.width * 0.48f, y)),
        engine::MoveTo::create(0.1f, engine::Point(win.width * 0.52f, y)),
        engine::MoveTo::create(0.1f, engine::Point(win.width * 0.5f, y)),
        engine::FadeOut::create(0.5f),
        engine::CallFunc::create(this, &Util_Effect_Box::Callback_Egg_Dance_End),
    }));
}

void Util_Effect_Box::Callback_Egg_Dance_End() {
    engine::SoundEngine::instance().playEffect("SOUND_flash.wav");
    Self_Run(true);
    m_pReward_Label->setVisible(true);
    if (m_pReward_Sprite != nullptr) m_pReward_Sprite->setVisible(true);
    m_pMenu->setVisible(true);
    m_pBox_Sprite->setVisible(false);
    m_pTouch_Text->setVisible(false);
    m_pFlash[0]->setVisible(true);
    m_pFlash[1]->setVisible(true);
    // From here ccTouchesBegan ignores taps, though Self_Run has switched touch on again.
    m_State = STATE_OPENED;
}

void Util_Effect_Box::Callback_Ok(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    // From the first frame of the closing nothing of the box takes a touch;
    // it shrinks in 0.1 s, faster than the other popups.
    Self_Run(false);
    // The callback holds a bare this, so the box must still exist when the shrinking ends.
    Popup_Kit::Close(m_pBox_Layer, [this] { Callback_Ok_End(); }, 0.1f);
}

void Util_Effect_Box::Callback_Ok_End() { Popup_Kit::Hide(m_pDim, m_pBox_Layer); }
