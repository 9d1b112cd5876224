#pragma once
// A honey pot or a bee flying across mini-game 3's meadow. The object holds
// its sprites in the play layer and removes them when it is deleted; it is
// live until it is caught, reaches its end point or vanishes.
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Ref.h"

class Game_03_Object : public engine::Ref {
public:
    enum { TYPE_HONEY = 1, TYPE_BEE = 2 };
    enum { TAG_BEE_ANI = 100, TAG_HONEY_ANI = 200 };

    Game_03_Object() = default;
    ~Game_03_Object() override;

    // Builds the sprite of type (honey of stage 0-3 or bee), its looped
    // animation and, for a pot with an item, the item sprite; sets m_bLive.
    void Init_Game_03_Object(engine::Node* layer, int type, int points, bool withItem, int stage);
    // Puts the sprites at from and flies them to to in duration seconds, then
    // clears m_bLive. A bee flying to the left is mirrored.
    void Set_Move_To(float duration, const engine::Point& from, const engine::Point& to);
    void Callback_Delete();
    // Turns a honey pot or a bee into honey of that stage, worth the stage's
    // value of the game's parameter row.
    void Change_Honey(int stage);
    // Star burst at the sprite; the object is dead.
    void Disapear();

    // Value 1-4 of mini-game 3's parameter row for stage 0-3 (0 without the row).
    static int Changed_Honey_Points(int stage);
    // The burst that marks an object that changes or vanishes.
    static void Star_Burst(engine::Node* layer, const engine::Point& at);

    engine::Node* m_pLayer = nullptr;
    int m_Type = TYPE_HONEY;
    bool m_bLive = false;
    engine::Sprite* m_pSprite = nullptr;
    engine::Sprite* m_pItem = nullptr;
    int m_Point = 0;
    engine::Texture* m_pHoney_Texture[4] = {};
    engine::Texture* m_pBee_Texture = nullptr;
    engine::Texture* m_pItem_Texture = nullptr;

private:
    void Run_Honey_Animation(int stage);
};
