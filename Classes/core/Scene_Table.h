#pragma once
// What navigation builds for each scene id. The table is made above every
// screen (the application knows them all) and given to navigation at start-up,
// so that the lowest floor depends on no screen.
class Scene_Base;

struct Scene_Entry {
    // The screen of this id (null: the id builds none).
    Scene_Base* (*create)();
    // The back-scene global that remembers where from (null: none).
    int* back;
    // Coming from these ids keeps the remembered scene (-1: none).
    int keep_from[2];
};

// Screens without a scene id that rooms other than their own open, always
// directly (the screen's create(), no back global): the score page, a game's
// friend ranking and the school picker.
enum class Direct_Screen { MG_Score, Rank_Sub, School_Admission, Count };

// Rows indexed by scene id, and the screens without one.
struct Scene_Table {
    const Scene_Entry* entries = nullptr;
    int count = 0;
    // Indexed by Direct_Screen (null: not given).
    Scene_Base* (*direct[static_cast<int>(Direct_Screen::Count)])() = {};
};
