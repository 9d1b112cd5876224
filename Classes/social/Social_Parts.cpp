/*
 * Builds the popup layers and text labels that the social screens share and plays their effect
 * sounds; a popup comes back already attached to its parent, while a label is left for the caller
 * to add.
 */
#include "Social_Parts.h"

#include "Screen_Place.h"
#include "engine/Label.h"
#include "engine/Layer.h"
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
    // A null text gives an empty label.
    engine::Label* l = engine::Label::create(text ? text : "", "Arial", size);
    l->setColor(color);
    l->setScaleX(Screen_Place::Scale_X());
    l->setScaleY(Screen_Place::Scale_Y());
    return l;
}

}  // namespace Social_Parts
