#include "Shop_Popup.h"

#include <vector>

#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace Shop_Popup {

namespace {

engine::Rect Cell(Button_Cell cell) {
    return cell == CELL_OK ? engine::Rect(226, 51, 113, 51) : engine::Rect(0, 102, 113, 51);
}

}  // namespace

Popup Build(engine::Node* parent, int z, const char* text, float sx, float sy, std::initializer_list<Button> buttons) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    Popup p;
    p.m_pNode = engine::Layer::create();
    engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333));
    panel->setScaleX(sx);
    panel->setScaleY(sy);
    panel->setPosition(0.5f * w, 0.5f * h);
    p.m_pNode->addChild(panel, 0);

    p.m_pLabel = engine::Label::create(text ? text : "", "Arial", 24);
    p.m_pLabel->setColor(engine::Color3B(0, 0, 0));
    p.m_pLabel->setScaleX(sx);
    p.m_pLabel->setScaleY(sy);
    p.m_pLabel->setPosition(0.5f * w, 0.54f * h);
    p.m_pNode->addChild(p.m_pLabel, 1);

    // The buttons at their picture's size, in a menu scaled about its position.
    const Menu_Builder unscaled(1.f, 1.f);
    std::vector<engine::MenuItem*> items;
    int i = 0;
    for (const Button& b : buttons) {
        engine::MenuItem* item = unscaled.Button("Btn_Etc(113x51).png", Cell(b.cell), b.callback);
        if (i < 2) p.m_pButton[i] = item;
        items.push_back(item);
        ++i;
    }
    p.m_pMenu = Menu_Ex::createWithItems(items);
    p.m_pMenu->m_Scale_X = 1.f;
    p.m_pMenu->m_Scale_Y = 1.f;
    p.m_pMenu->alignItemsHorizontallyWithPadding(180.f);
    p.m_pMenu->setScaleX(sx);
    p.m_pMenu->setScaleY(sy);
    p.m_pMenu->setPosition(0.5f * w, 0.355f * h);
    p.m_pNode->addChild(p.m_pMenu, 2);

    p.m_pNode->setVisible(false);
    parent->addChild(p.m_pNode, z);
    return p;
}

namespace {

void Menu_On(engine::Node* menu, bool on) {
    if (auto* m = dynamic_cast<engine::Menu*>(menu)) m->setEnabled(on);
}

}  // namespace

void Open(engine::Node* dimmer, engine::Node* popup, engine::Node* menu) {
    Menu_On(menu, true);
    if (dimmer) dimmer->setVisible(true);
    popup->setVisible(true);
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::ScaleTo::create(kOpen_Time, 1.f));
}

void Open(engine::Node* dimmer, const Popup& popup) { Open(dimmer, popup.m_pNode, popup.m_pMenu); }

void Close(engine::Node* popup, engine::Node* menu, std::function<void()> end) {
    Menu_On(menu, false);
    engine::SoundEngine::instance().playEffect(kClick);
    popup->stopAllActions();
    popup->runAction(engine::Sequence::create({engine::ScaleTo::create(kOpen_Time, 0.f), engine::CallFunc::create(std::move(end))}));
}

void Close(const Popup& popup, std::function<void()> end) { Close(popup.m_pNode, popup.m_pMenu, std::move(end)); }

void Hide(engine::Node* dimmer, engine::Node* popup) {
    if (dimmer) dimmer->setVisible(false);
    popup->setVisible(false);
}

void Hide(engine::Node* dimmer, const Popup& popup) { Hide(dimmer, popup.m_pNode); }

}  // namespace Shop_Popup
