#pragma once
// One of the nine windows of mini-game 5; its node tag is its grid cell.
#include "engine/Sprite.h"

class Window : public engine::Sprite {
public:
    // Zero-filled, constructed and handed to the release pool.
    static Window* createWindow();

    bool m_bOpening = false;  // an open-and-close cycle is running or about to run
    bool m_bLock = false;
    int m_Open_State = 0;  // 0 closed, 1 open: shots count only while open
    int m_Lock_HP = 0;     // 6 when the lock is set, 2 per shot
    int m_Index = 0;       // grid cell 0-8
};
