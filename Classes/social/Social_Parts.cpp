#include "Social_Parts.h"

#include <vector>

#include "Menu_Ex.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace Social_Parts {

const char* const kClick = "SOUND_UI_Click.wav";

namespace {

float Scale_X() { return engine::Director::instance().getWinSize().width / 480.f; }
float Scale_Y() { return engine::Director::instance().getWinSize().height / 800.f; }

}  // namespace

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::ColorLayer* Make_Dimmer(engine::Node* parent, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.width, win.height);
    dim->setVisible(false);
    parent->addChild(dim, z);
    return dim;
}

engine::Layer* Make_Popup(engine::Node* parent, int z) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Layer* popup = engine::Layer::create();
    engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png");
    panel->setScaleX(Scale_X());
    panel->setScaleY(Scale_Y());
    panel->setPosition(0.5f * win.width, 0.5f * win.height);
    popup->addChild(panel, 0);
    popup->setVisible(false);
    parent->addChild(popup, z);
    return popup;
}

engine::Label* Text(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text ? text : "", "Arial", size);
    l->setColor(color);
    l->setScaleX(Scale_X());
    l->setScaleY(Scale_Y());
    return l;
}

engine::MenuItem* Button(const char* picture, const engine::Rect& cell, const engine::MenuItem::Callback& callback) {
    auto image = [&] { return engine::Sprite::create(picture, cell); };
    engine::MenuItem* item = engine::MenuItem::create(image(), image(), image(), callback);
    item->setScaleX(Scale_X());
    item->setScaleY(Scale_Y());
    return item;
}

Menu_Ex* Menu_At(engine::Node* parent, int z, std::initializer_list<engine::MenuItem*> items, float fx, float fy,
                 float gap) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    Menu_Ex* menu = Menu_Ex::createWithItems(std::vector<engine::MenuItem*>(items));
    menu->m_Scale_X = Scale_X();
    menu->m_Scale_Y = Scale_Y();
    if (items.size() > 1) menu->alignItemsHorizontallyWithPadding(gap * Scale_X());
    menu->setPosition(fx * win.width, fy * win.height);
    parent->addChild(menu, z);
    return menu;
}

void Open_Popup(engine::ColorLayer* dimmer, engine::Layer* popup) {
    dimmer->setVisible(true);
    popup->setVisible(true);
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::ScaleTo::create(kPopup_Time, 1.f));
}

void Close_Popup(engine::Layer* popup, std::function<void()> end) {
    Play(kClick);
    popup->stopAllActions();
    popup->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopup_Time, 0.f), engine::CallFunc::create(std::move(end))}));
}

void Hide_Popup(engine::ColorLayer* dimmer, engine::Layer* popup) {
    dimmer->setVisible(false);
    popup->setVisible(false);
}

}  // namespace Social_Parts
