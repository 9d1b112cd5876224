#pragma once
// Mini-game 4: monsters jump up from behind a hedge and are slashed by taps
// and swipes. One jumper in ten is the boy hero, who must be spared; an item
// monster slashes every monster on screen. Fever stages change the monsters'
// picture and points, bonus time makes them jump faster.
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Game_04_Object;
class Scene_Game_UI;

class Scene_Game_04 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 4;
    static constexpr int OBJECT_MAX = 700;

    static Scene_Game_04* create();
    Scene_Game_04() = default;
    ~Scene_Game_04() override;

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Every 0.2 s: at most one jumper per tick while playing.
    void updateTime_Create(float dt);
    // Every frame: whether a hit hero still blocks the game.
    void updateTime_Delete(float dt);

    Scene_Game_UI* Get_UI() const { return m_pGame_UI; }
    engine::Node* Get_Play_Layer() const { return m_pPlay_Layer; }

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Game_UI* m_pGame_UI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    Game_04_Object* m_pObject[OBJECT_MAX] = {};
    int m_Create_Tick = 0;
    int m_Item_Count = 0;
    int m_bHero_Down = 0;
    // Parameter row of the game: monster points for stages 0-3 and the item
    // spacing spread (0: none).
    int m_Stage_Point[4] = {};
    int m_Item_Spread = 0;

private:
    void Read_Param();
    int Next_Item_Count();
    // Slashes at one point (tap or swipe step); true when the event was taken.
    bool Slash(const engine::Point& point);
    void Hit(Game_04_Object* object, const engine::Point& effectAt);
    void Sword_Trail(const engine::Point& point);
};
