/*
 * Shows the rewards of one grade at a time on a popup panel. init builds the tabs and sprites once
 * and ends with grade 1; a press on a tab runs CallbackGrade, which reads the grade from the
 * button's tag and lets updateUI swap the pictures. Closing goes through Close_Panel to
 * CallbackClose_End, which removes the popup and then tells the delegate.
 */
#include "Util_GradeInfo.h"

#include <cstdio>

#include "Menu_Builder.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

// Reward amounts of each grade, top to bottom ("gi_x%d.png").
const int kAmount[Util_GradeInfo::GRADE_COUNT][Util_GradeInfo::AMOUNT_COUNT] = {
    {300, 200, 100, 50}, {600, 400, 300, 200}, {900, 700, 500, 400}, {1500, 1200, 1000, 800}, {2000, 1600, 1300, 1000}};
const float kAmount_Y[Util_GradeInfo::AMOUNT_COUNT] = {0.425f, 0.345f, 0.27f, 0.195f};

// x and width cut the tab from gi_xuanze.png in pixels; screen_x is its place as a fraction of the
// window width.
struct Tab_Cell {
    float x, width, screen_x;
};
// Each x is the sum of the widths before it: 87 + 84 = 171, then 255 and 338.
const Tab_Cell kTab[Util_GradeInfo::GRADE_COUNT] = {
    {0, 87, 0.157f}, {87, 84, 0.329f}, {171, 84, 0.499f}, {255, 83, 0.67f}, {338, 84, 0.838f}};

}  // namespace

Util_GradeInfo* Util_GradeInfo::create() { return engine::createObject<Util_GradeInfo>(); }

bool Util_GradeInfo::init() {
    if (!Util_Popup::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    auto add = [this, &win](engine::Sprite* s, float fx, float fy) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(win.width * fx, win.height * fy);
        m_pPanel->addChild(s, 0);
        return s;
    };
    add(engine::Sprite::create("gi_di.png"), 0.5f, 0.5f);

    // A plain menu: the tabs do not grow when pressed.
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* close = build.Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60),
                                           engine::Point(0.865f, 0.853f), this, &Util_GradeInfo::CallbackClose);
    m_pMenu = engine::Menu::create(close, nullptr);
    for (int i = 0; i < GRADE_COUNT; ++i) {
        m_pTab[i] = build.Button("gi_xuanze.png", engine::Rect(kTab[i].x, 0, kTab[i].width, 65),
                                 engine::Point(kTab[i].screen_x, 0.596f), this, &Util_GradeInfo::CallbackGrade);
        // The first tab gets TAG_TAB + 1, so CallbackGrade finds grade 1 by subtracting TAG_TAB.
        m_pTab[i]->setTag(TAG_TAB + 1 + i);
        m_pMenu->addChild(m_pTab[i]);
    }
    m_pMenu->setPosition(engine::Point(0, 0));
    m_pPanel->addChild(m_pMenu, 1);

    m_pGrade_Sprite = add(engine::Sprite::create("gi_a1.png"), 0.244f, 0.338f);
    m_pTitle_Sprite = add(engine::Sprite::create("gi_s1.png"), 0.5f, 0.499f);
    for (int i = 0; i < AMOUNT_COUNT; ++i) {
        m_pAmount_Sprite[i] = add(engine::Sprite::create("gi_x300.png"), 0.73f, kAmount_Y[i]);
        add(engine::Sprite::create("Icon_Small(41x39).png", engine::Rect(40, 0, 42, 38)), 0.86f, kAmount_Y[i]);
    }
    setTouchEnabled(true);
    m_Grade = 1;
    updateUI();
    return true;
}

void Util_GradeInfo::updateUI() {
    for (int i = 0; i < GRADE_COUNT; ++i) m_pTab[i]->setVisible(i + 1 != m_Grade);
    if (m_Grade < 1 || m_Grade > GRADE_COUNT) return;
    char name[32];
    snprintf(name, sizeof name, "gi_a%d.png", m_Grade);
    m_pGrade_Sprite->initWithFile(name);
    snprintf(name, sizeof name, "gi_s%d.png", m_Grade);
    m_pTitle_Sprite->initWithFile(name);
    for (int i = 0; i < AMOUNT_COUNT; ++i) {
        snprintf(name, sizeof name, "gi_x%d.png", kAmount[m_Grade - 1][i]);
        m_pAmount_Sprite[i]->initWithFile(name);
    }
}

void Util_GradeInfo::CallbackGrade(engine::Ref* sender) {
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    // Relies on the sender being one of the tabs, whose tag carries the grade.
    m_Grade = static_cast<engine::Node*>(sender)->getTag() - TAG_TAB;
    updateUI();
}

void Util_GradeInfo::CallbackClose(engine::Ref* sender) {
    (void)sender;
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Close_Panel([this] { CallbackClose_End(); });
}

void Util_GradeInfo::CallbackClose_End() {
    // The removal may free this popup: nothing of it is touched afterwards.
    Util_GradeInfo_Delegate* delegate = m_pDelegate;
    removeFromParent();
    // Called last, so the delegate finds the popup already taken out of its parent; with a null
    // delegate nobody is told.
    if (delegate != nullptr) delegate->delegateGradeInfo();
}
