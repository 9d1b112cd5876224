#pragma once
// Mini-game 3: the player drags the hero across a meadow; honey pots score
// when they touch him, bees are misses that stun him (without a shield) and
// sweep the screen. A pot with an item turns everything flying into honey.
// Fever stages change the honey's picture and points; bonus time sends honey
// only.
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class Game_03_Object;
class Scene_Game_UI;

class Scene_Game_03 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 3;
    enum { SLOTS = 300 };
    // Hero animations of WD_Move_Ani.
    enum { ANI_STUN = 0, ANI_UP, ANI_DOWN, ANI_LEFT, ANI_RIGHT, ANI_UP_LEFT, ANI_UP_RIGHT, ANI_DOWN_LEFT, ANI_DOWN_RIGHT };

    // Builds the game and its in-game frame; null when init fails.
    static Scene_Game_03* create();
    Scene_Game_03() = default;
    ~Scene_Game_03() override;  // deletes every remaining object

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Spawns one object every 0.2 s in every game state.
    void updateTime_Create(float dt);
    // Catches and clears objects every frame while the game is playing.
    void updateTime_Delete(float dt);
    void WD_Move_Ani(int index);
    void Callback_Miss_End();

    // Facing (WD_Move_Ani index) for a drag direction angle in radians.
    static int Facing_For_Angle(float angle);
    // Honey points of a spawn in stage 0-3.
    static int Honey_Points(int stage);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Game_UI* m_pUI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    Game_03_Object* m_pObject[SLOTS] = {};
    int m_Create_Tick = 0;
    int m_Create_Side = 0;
    engine::Sprite* m_pHero = nullptr;
    int m_Hero_Ani = -1;
    engine::Texture* m_pHero_Texture[3] = {};
    engine::Point m_Hero_Start;
    engine::Point m_Touch_Start;
    engine::Point m_Touch_Last;
    int m_bMiss = 0;
    engine::Sprite* m_pMiss_Timer = nullptr;
    int m_Item_Count = 0;
    int m_Item_Rate = 0;  // value 5 of the game's parameter row; 0 adds no random spacing

private:
    int Next_Item_Count();
};
