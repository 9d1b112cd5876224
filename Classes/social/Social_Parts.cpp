#include "Social_Parts.h"

#include "Screen_Place.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace Social_Parts {

const char* const kClick = "SOUND_UI_Click.wav";

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Layer* Make_Popup(engine::Node* parent, int z) {
    engine::Layer* popup = engine::Layer::create();
    Screen_Place::Put(popup, engine::Sprite::create("Pop_common(460x333).png"), 0.5f, 0.5f, 0);
    popup->setVisible(false);
    parent->addChild(popup, z);
    return popup;
}

engine::Label* Text(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text ? text : "", "Arial", size);
    l->setColor(color);
    l->setScaleX(Screen_Place::Scale_X());
    l->setScaleY(Screen_Place::Scale_Y());
    return l;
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
