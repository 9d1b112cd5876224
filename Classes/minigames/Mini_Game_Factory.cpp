#include "Mini_Game_Factory.h"

#include "Scene_Game_00.h"
#include "Scene_Game_01.h"
#include "Scene_Game_02.h"
#include "Scene_Game_03.h"
#include "Scene_Game_04.h"
#include "Scene_Game_05.h"
#include "Scene_Game_06.h"
#include "Scene_Game_07.h"
#include "Scene_Game_08.h"
#include "Scene_Game_09.h"
#include "Scene_Game_10.h"
#include "Scene_Game_11.h"
#include "Scene_Game_12.h"
#include "Scene_Game_13.h"
#include "Scene_Game_14.h"

namespace {

using Maker = engine::Layer* (*)();

template <class G>
engine::Layer* Make() {
    return G::create();
}

// One entry per game id; null where the game is not built yet. A new game adds
// its header above and its line here.
const Maker kMakers[15] = {
    &Make<Scene_Game_00>,  // 0
    &Make<Scene_Game_01>,  // 1
    &Make<Scene_Game_02>,  // 2
    &Make<Scene_Game_03>,  // 3
    &Make<Scene_Game_04>,  // 4
    &Make<Scene_Game_05>,  // 5
    &Make<Scene_Game_06>,  // 6
    &Make<Scene_Game_07>,  // 7 sled
    &Make<Scene_Game_08>,  // 8 train runner
    &Make<Scene_Game_09>,  // 9 brawler
    &Make<Scene_Game_10>,  // 10 sky fall
    &Make<Scene_Game_11>,  // 11 platform jumper
    &Make<Scene_Game_12>,  // 12 gunner
    &Make<Scene_Game_13>,  // 13 match-3
    &Make<Scene_Game_14>,  // 14 swimmer
};

}  // namespace

bool Mini_Game_Exists(int gameId) { return gameId >= 0 && gameId < 15 && kMakers[gameId] != nullptr; }

engine::Layer* Create_Mini_Game(int gameId) { return Mini_Game_Exists(gameId) ? kMakers[gameId]() : nullptr; }
