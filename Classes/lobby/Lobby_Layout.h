/*
 * Gives the lobby screens common z orders, bands and switch numbers, with inline helpers that wrap
 * engine factories in the arguments the lobby repeats. The helpers keep no state; the screen size
 * is asked from the director at each call.
 */
#pragma once
// Measures, pictures and small helpers the lobby's source files share.
#include <cstdio>

#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace lobby {

constexpr const char* kTag = "QV";
constexpr const char* kClick = "SOUND_UI_Click.wav";
constexpr const char* kButtons = "Btn_Etc(113x51).png";
constexpr const char* kRow_Sheet = "List_Common(426x80).png";
constexpr float kPopup_Time = 0.2f;
constexpr int kPopup_Z = 100;
constexpr int kHelp_Z = 300;
constexpr int kEffect_Z = 99999999;
constexpr int kRow_Z = 1;
constexpr int kPopup_Menu_Z = 10;  // a popup's buttons, over its texts

// Switches of the player record the lobby reads.
enum { SW_JEWEL_GIFT = 4, SW_SCHOOL_RANK = 8, SW_SALE_MONEY = 10, SW_SALE_STAR = 11, SW_SALE_CHOCO = 12, SW_SCHOOL = 14,
       SW_EVENT = 15 };

// The list band (rows take taps and drags only inside it) and the gift bands.
constexpr float kBand_High = 0.74f, kBand_Low = 0.265f;
constexpr float kGift_High = 0.65f, kGift_Low = 0.31f;
// Encloses the gift band above on both sides: 0.72 over 0.65 and 0.275 under 0.31.
constexpr float kGift_Build_High = 0.72f, kGift_Build_Low = 0.275f;
constexpr float kTap_Slop = 10.f;

constexpr int kScene_Lobby = 2;

struct Win_Size {
    float w, h;
};
inline Win_Size Win() {
    const engine::Size& s = engine::Director::instance().getWinSize();
    return Win_Size{s.width, s.height};
}

inline void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

inline engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

inline engine::DigitLabel* Digits(const char* text, const char* picture, int cw, int ch, int first = 33) {
    return engine::DigitLabel::create(text, picture, cw, ch, first);
}

inline engine::Label* Text(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(color);
    return l;
}

// A null label is skipped, so callers need not check. The buffer holds any 32-bit int: the
// longest, -2147483648, takes 11 characters and the terminator.
inline void Set_Number(engine::DigitLabel* label, int value) {
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// One round takes 0.5 s: 0.2 s to low, 0.3 s to high. Both targets are absolute scales multiplied
// by sx and sy, so repeated rounds do not drift and the node keeps its screen stretch: sx 1.5 with
// 0.9 and 1.1 swings between 1.35 and 1.65.
inline engine::Action* Pulse(float sx, float sy, float low, float high) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, low * sx, low * sy), engine::ScaleTo::create(0.3f, high * sx, high * sy)}));
}

}  // namespace lobby
