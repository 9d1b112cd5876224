#pragma once
// Mini-game 5: a shooting gallery of nine windows in a 3 x 3 grid. Windows
// open at random on a monster or the hero's sister; shooting the sister is a
// miss that locks her window (three shots break the lock). In fever stage 1 a
// monster may carry a bomb that blows up every open window; in bonus time the
// nine windows open on a boss of nine pieces, two shots each.
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Monster;
class Scene_Game_UI;
class Window;

class Scene_Game_05 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 5;
    static constexpr int WINDOW_COUNT = 9;
    // Tags on the play layer (window i is tagged i).
    enum {
        TAG_BOMB = 7,
        TAG_LOCK_GAUGE_BACK = 50,
        TAG_LOCK_GAUGE_BAR = 100,
        TAG_LOCK = 150,
        TAG_BOSS_GAUGE_BACK = 500,
        TAG_BOSS_GAUGE_BAR = 550,
    };

    static Scene_Game_05* create();
    Scene_Game_05() = default;
    ~Scene_Game_05() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Every 0.18 s: draws which closed windows start a cycle.
    void updateWindow_Open(float dt);
    // Ends of window animations.
    void OpenSet(engine::Node* window);
    void ChangingMonster(engine::Node* window);
    void CloseSet(engine::Node* window);
    void EndBreakingLock(engine::Node* piece);
    void RemoveObject(engine::Node* node);
    void BossStopCring(engine::Node* piece);

    void BombEnd();
    void BounsTimeSet();
    void BounsTime();
    void BounsTimeEnd();

    Window* Get_Window(int i) const;
    Monster* Get_Monster(int i) const;
    Scene_Game_UI* Get_UI() const { return m_pGame_UI; }
    engine::Node* Get_Play_Layer() const { return m_pPlay_Layer; }

    int m_Base_Score = 0;
    int m_Bomb_Rate = 0;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Game_UI* m_pGame_UI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    engine::Array* m_pWindow_Array = nullptr;
    engine::Array* m_pMonster_Array = nullptr;
    engine::Array* m_pLock_Piece_Array = nullptr;
    engine::Texture* m_pUnit_Texture = nullptr;
    engine::Texture* m_pGauge_Texture = nullptr;
    engine::Texture* m_pLock_Piece_Texture = nullptr;
    engine::Texture* m_pItem_Texture = nullptr;
    engine::Texture* m_pBlow_Texture = nullptr;
    engine::Action* m_pBomb_Action = nullptr;
    bool m_bBonus_Set = false;
    int m_Boss_Kill_Count = 0;
    int m_Bomb_Num = 0;
    // The bomb icon on the board (tag 7 is also window 7's tag, so it is
    // never looked up by tag).
    engine::Sprite* m_pBomb_Icon = nullptr;

private:
    static engine::Rect Unit_Cell(int column, int row);
    static engine::Rect Monster_Cell(int kind, bool shot);
    engine::Sprite* Gauge_Sprite(float y, int tag, int z, const Window* window);
    void Set_Monster(Monster* monster, int kind, int hp);
    void Remove_Bomb(Monster* carrier);
    void Remove_Lock(int index);
    void Remove_Tag(int tag);
    void Close_Window(Window* window, bool changeMonster);
    void Open_Window(Window* window);
    void Pop(engine::Node* node, bool bossEnd);
    void Shoot_Bomb(int stage);
    void Shoot_Monster(Window* window, Monster* monster, const engine::Point& point);
    void Shoot_Sister(Window* window, Monster* monster);
    void Shoot_Lock(Window* window, const engine::Point& point);
    void Shoot_Boss(Window* window, Monster* monster, const engine::Point& point);
    void EffectBomb(const engine::Point& at);
    void ShakeBackGround();
    void Break_Lock(const Window* window);
};
