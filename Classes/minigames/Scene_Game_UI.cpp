#include "Scene_Game_UI.h"

bool g_InGame = false;
