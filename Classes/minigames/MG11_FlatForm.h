#pragma once
// A platform of the platform jumper: where it stands, whether anything can
// land on it (gap platforms only hold their level), and its drawn column.
#include "engine/Sprite.h"

class MG11_FlatForm : public engine::Sprite {
public:
    static MG11_FlatForm* createFlatForm();

    int m_Kind = 0;
    bool m_bGone = false;
    float m_fColumn = 0.f;
};
