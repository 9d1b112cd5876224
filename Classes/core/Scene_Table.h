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

// Rows indexed by scene id.
struct Scene_Table {
    const Scene_Entry* entries = nullptr;
    int count = 0;
};
