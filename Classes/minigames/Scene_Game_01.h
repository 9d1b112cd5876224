#pragma once
// Mini-game 1: a 5 x 6 board of blocks in pairs. Two touches on blocks of the
// same picture clear them; two different blocks are a miss. Each fever stage
// brings a fuller board; a bomb block clears up to six pairs by itself; in
// bonus time every block matches every other.
#include "Game_01_Block_Info.h"
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Game_UI;

class Scene_Game_01 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 1;
    enum { COLS = 5, ROWS = 6, CELLS = 30, STAGES = 4, LAYOUTS = 4, KIND_BONUS = 10, BOMB_PAIRS = 6, TAG_SHAKE = 100 };

    // Builds the game, its board and its in-game frame; null when init fails.
    static Scene_Game_01* create();
    Scene_Game_01() = default;
    ~Scene_Game_01() override;

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    // Builds the board of the stage (0-3).
    void Fever_Stage_Change(int stage, bool flag) override;

    // The running bomb, every 0.1 s: clears one pair per tick.
    void updateTime_Fever(float dt);
    void Miss_Delay();
    void Callback_Round_Ready_End();
    void Callback_Miss_Delay_End();

    bool Any_Block_Visible() const;
    // Centre of a cell on the screen.
    engine::Point Cell_Centre(int cell) const;

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Touch_Index = -1;
    int m_Select_Index = -1;
    int m_Board_Layout[STAGES][LAYOUTS][CELLS] = {};
    int m_Pair_List_0[12] = {};
    int m_Pair_List_1[18] = {};
    int m_Pair_List_2[24] = {};
    Scene_Game_UI* m_pUI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    Game_01_Block_Info* m_pBlock = nullptr;
    engine::Sprite* m_pSelect = nullptr;
    int m_Bomb_Count = 0;
    int m_Bomb_Index = -1;
    int m_Round_Ready = 0;
    engine::Texture* m_pItem_Texture = nullptr;
    int m_Miss_Delay = 0;
    int m_Point = 0;     // value 1 of the game's parameter row
    int m_Bomb_Rate = 0; // value 5: a board gets a bomb when a draw % it is 0; 0 never

private:
    // The touch steps shared by a touch that begins and a drag.
    void Touch_Block(const engine::Point& p, bool began);
    void Clear_Pair(int first, int second);
    void Pop_In(int cell);
};
