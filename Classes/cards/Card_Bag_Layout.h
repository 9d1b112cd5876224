#pragma once
// Measures, pictures and small helpers the card bag's source files share.
#include <vector>

#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Rect.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace card_bag {

constexpr const char* kTag = "Scene_CHAR_Buy";
constexpr const char* kClick = "SOUND_UI_Click.wav";
constexpr const char* kFlip = "SOUND_card_flip.wav";
constexpr float kPopup_Time = 0.2f;
constexpr int kPopup_Z = 100;

// The list: rows 138 design points apart, row 0 unscrolled at 0.43 h, taps and
// drags only inside the band 0.105 h .. 0.53 h, a tap moves at most 10 points.
constexpr const char* kRow_Picture = "UI_Cha_Slot(428x138).png";
constexpr float kRow_H = 138.f;
constexpr float kRow_0_Y = 0.43f;
constexpr float kBand_Low = 0.105f;
constexpr float kBand_High = 0.53f;
constexpr float kTap_Slop = 10.f;
constexpr float kList_Visible_Rows = 2.2f;
constexpr int kList_Scroll_Rows = 4;  // more rows than this scroll

// Bag cards: views at 0.66 x 0.8, pressed at 0.66 x 0.7.
constexpr float kBag_Card_Scale = 0.528f;
constexpr float kBag_Card_Pressed = 0.462f;
constexpr float kPress_Time = 0.05f;
constexpr const char* kMark_Picture = "Icon_Used(98x133).png";
constexpr int kMark_Z = 2;

// Slot views: equip and combine slots in a row, the target with its abilities
// beside it, the smaller material.
constexpr float kSlot_Scale = 0.66f;
constexpr float kMaterial_Scale = 0.528f;

inline void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

inline engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

// A button of one 113 x 51 cell of the common button sheet, at its picture's
// size: the card screens' popup rows scale the menu that holds it.
constexpr const char* kEtc_Picture = "Btn_Etc(113x51).png";
inline engine::MenuItem* Etc_Button(float x, float y, const engine::MenuItem::Callback& callback) {
    return Menu_Builder(1.f, 1.f).Button(kEtc_Picture, engine::Rect(x, y, 113, 51), callback);
}

inline engine::Label* Text(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(color);
    l->setAnchorPoint(engine::Point(0.5f, 0.5f));
    return l;
}

inline const engine::Size& Win() { return engine::Director::instance().getWinSize(); }

const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kRed(255, 0, 0);

}  // namespace card_bag
