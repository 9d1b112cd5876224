#pragma once
// A player's place in a ranking row: the number in bitmap digits and, for
// places 1 to 3, a medal picture with an animated trophy or medal. Held by
// value in rows; it is never in the scene graph itself: its sprites go onto
// the parent given to Init, which owns them.
#include "engine/Engine_Fwd.h"
#include "engine/Node.h"

class Util_Rank_Num : public engine::Node {
public:
    Util_Rank_Num();
    // Removes nothing: the parent owns the sprites.
    ~Util_Rank_Num() override;

    // Creates the medal sprite and the number on parent at z, scaled by the
    // design factors when scale is set.
    void Init(engine::Node* parent, int z, bool scale);
    // Shows place rank at (x, y); with medal, places 1 to 3 get their medal.
    void Set_Num(int rank, float x, float y, bool medal);
    void Set_Positin(float x, float y);

    engine::Node* m_pParent;
    engine::Sprite* m_pRank_Sprite;
    engine::DigitLabel* m_pRank_Label;
    int m_Z_Order;
    engine::Sprite* m_pAni_Sprite;

private:
    void Set_Ani_Star(int rank);
};
