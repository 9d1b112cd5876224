#pragma once
// The pieces every player info layer shares (the game selection, the
// pre-game screen, the lobby and the school ranking): the equipped cards, the
// name line, card flips and leaving for the ranking or score page. screen
// names the screen in log lines.
#include <functional>

#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class GAME_INFO_CHAR;
class Net_Info_Rank;

namespace Player_Info_Parts {

enum { CARD_COUNT = 3 };

// Shows the three equipped cards on layer at their slots, found among every
// owned card as play and the result find them; an empty slot stays empty and
// a card the player does not own is skipped with a warning.
void Equip_Cards(GAME_INFO_CHAR (&cards)[CARD_COUNT], engine::Node* layer, const char* screen);

// Shows one card at the place of a slot (0 to 2) of an info layer, face up.
void Show_Card(GAME_INFO_CHAR& card, int slot, engine::Node* layer, int charIndex, int level);

// "Lv.<level>\n<nickname>".
void Show_Name(engine::Label* label, const Net_Info_Rank& me);

// Turns over the first shown card under local (layer space); true if one was.
bool Flip_Touched_Card(GAME_INFO_CHAR (&cards)[CARD_COUNT], const engine::Point& local);

// Leaves the screen for next: clean first, then the click and the new scene.
// Stays (logging what) when next could not be made.
void Leave_For(const char* screen, const char* what, engine::Layer* next, const std::function<void()>& clean);

}  // namespace Player_Info_Parts
