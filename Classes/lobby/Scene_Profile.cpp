/*
 * Draws one stretched background and waits for a tap to leave it: a touch sets m_bTap, a move
 * clears it, and lifting the finger or pressing the back key calls Info::Back_Scene only while it
 * is still 1.
 */
#include "Scene_Profile.h"

#include "Info.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace {
const int kProfile_Scene = 11;
}

Scene_Profile* Scene_Profile::create() { return engine::createObject<Scene_Profile>(); }

bool Scene_Profile::init() {
    QV_LOGD("Scene_Profile", "Scene_Profile::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_bTap = 0;
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    engine::Sprite* bg = engine::Sprite::create("UI_Sub_Bg(480x800).png", engine::Rect(0, 0, 480, 800));
    // Fills the window exactly, whatever the picture's own size.
    const engine::Size picture = bg->getContentSize();
    // A picture 480 wide in a window 720 wide gets 1.5. A size of 0 falls back to the design
    // scale, which avoids a division by zero.
    bg->setScaleX(picture.width > 0 ? win.width / picture.width : m_fScale_X);
    bg->setScaleY(picture.height > 0 ? win.height / picture.height : m_fScale_Y);
    bg->setPosition(0.5f * win.width, 0.5f * win.height);
    addChild(bg, 0);
    return true;
}

void Scene_Profile::ccTouchesBegan(const engine::TouchSet&) { m_bTap = 1; }

void Scene_Profile::ccTouchesMoved(const engine::TouchSet&) { m_bTap = 0; }

void Scene_Profile::ccTouchesEnded(const engine::TouchSet&) {
    if (m_bTap == 1) Info::Back_Scene(kProfile_Scene);
}

void Scene_Profile::keyBackClicked() {
    if (m_bTap == 1) Info::Back_Scene(kProfile_Scene);
}
