#pragma once
// The one place that knows which class plays which game id: the tip screen
// opens games through it, and the tests, benchmarks and the headless run walk
// the same table.

#include "engine/Engine_Fwd.h"

// A new mini-game layer for id 0-14 (autoreleased), or null when no game with
// that id is built or its init failed.
engine::Layer* Create_Mini_Game(int gameId);
// Whether a game with that id is built.
bool Mini_Game_Exists(int gameId);
