/*
 * Fills and handles the parts of an info layer using the cards, layer and label its caller passes
 * in. Equip_Cards finds the owned card for each slot and hands it to Show_Card, which places it by
 * the tables below; Flip_Touched_Card later tests touches against the same array. Leave_For
 * receives the next layer ready made and only switches to it.
 */
#include "Player_Info_Parts.h"

#include <cstdio>

#include "GAME_INFO_CHAR.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Screen_Util.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace Player_Info_Parts {

namespace {

// Indexed by slot, positions as fractions of the window: on 480 x 800 slot 0 stands at (119.04,
// 341.6) at full scale, the other two side by side at 0.55.
const float kCard_X[CARD_COUNT] = {0.248f, 0.575f, 0.785f};
const float kCard_Y[CARD_COUNT] = {0.427f, 0.473f, 0.473f};
const float kCard_Scale[CARD_COUNT] = {1.0f, 0.55f, 0.55f};

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

}  // namespace

void Equip_Cards(GAME_INFO_CHAR (&cards)[CARD_COUNT], engine::Node* layer, const char* screen) {
    // The cards that play and the result count: the same walk of every owned card.
    const Bonus_Sources sources = g_Info.Get_Bonus_Sources();
    for (int i = 0; i < CARD_COUNT; ++i) {
        // Comes before both skips, so a slot is reset even when no card follows.
        cards[i].Set_Reset();
        const int unique = g_Info.m_Equip_CHAR[i];
        if (unique == -1) continue;
        const OWN_CHAR_INFO* own = sources.First_In_Slot(i);
        if (!own) {
            QV_LOGW(screen, "%s: equipped card %d is not owned", screen, unique);
            continue;
        }
        Show_Card(cards[i], i, layer, own->m_CHAR_Index, own->m_Lv);
    }
}

void Show_Card(GAME_INFO_CHAR& card, int slot, engine::Node* layer, int charIndex, int level) {
    // Another slot would read past the ends of the three tables.
    if (slot < 0 || slot >= CARD_COUNT) return;
    const engine::Size win = engine::Director::instance().getWinSize();
    card.Init_GAME_INFO_CHAR(layer, 100, 0, charIndex, static_cast<unsigned short>(level), kCard_Scale[slot],
                             GAME_INFO_CHAR::TYPE_FLIP);
    card.Set_Position(kCard_X[slot] * win.width, kCard_Y[slot] * win.height, 0);
}

void Show_Name(engine::Label* label, const Net_Info_Rank& me) {
    char text[96];
    // snprintf cuts a nickname that does not fit the 96 bytes and still terminates the text.
    std::snprintf(text, sizeof text, "Lv.%d\n%s", me.m_Lv, me.m_Nickname);
    label->setString(text);
}

bool Flip_Touched_Card(GAME_INFO_CHAR (&cards)[CARD_COUNT], const engine::Point& local) {
    for (GAME_INFO_CHAR& card : cards) {
        engine::Sprite* picture = card.m_pChar_Sprite;
        if (!picture) continue;
        // Either sprite being visible makes the card touchable, but the area tested is the box of
        // m_pChar_Sprite in both cases.
        const bool shown = picture->isVisible() || (card.m_pBack_Sprite && card.m_pBack_Sprite->isVisible());
        if (shown && picture->boundingBox().containsPoint(local)) {
            card.Set_Evert();
            Play("SOUND_card_flip.wav");
            return true;
        }
    }
    return false;
}

void Leave_For(const char* screen, const char* what, engine::Layer* next, const std::function<void()>& clean) {
    // Tested before clean runs, so a screen that has to stay is not cleaned up first.
    if (!next) {
        QV_LOGE(screen, "%s: %s could not be made", screen, what);
        return;
    }
    if (clean) clean();
    Play("SOUND_UI_Click.wav");
    Screen_Util::Show_Scene(next);
}

}  // namespace Player_Info_Parts
