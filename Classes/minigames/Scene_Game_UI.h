#pragma once
// Stand-in for the in-game frame until the mini-game frame is built: only the
// flag the application life cycle reads.
class Scene_Game_UI;

// True while an in-game frame exists.
extern bool g_InGame;
