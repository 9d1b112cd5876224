#pragma once
// Mini-game 2: a column of nine targets walks towards the player; the left
// and right buttons send the front target to that side, which is right when
// a bin of its kind stands there. Fever stages open a third and a fourth bin;
// in bonus time every target takes either side; a bomb target sorts the next
// eight by itself.
#include "Game_02_Bin_Info.h"
#include "Game_02_Target_list.h"
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Game_UI;

class Scene_Game_02 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 2;
    enum { BINS = 4, BOMBS = 3, AUTO_SORTS = 8, TAG_SHAKE = 100 };

    // Builds the game, its column and its in-game frame; null when init fails.
    static Scene_Game_02* create();
    Scene_Game_02() = default;
    ~Scene_Game_02() override;

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Makes one target of the current stage and appends it to the column.
    void Add_Target();
    // Sends the front target out, starts the bomb's sorts when it carried one,
    // and refills the column.
    void Make_Target(bool toLeft);
    void Miss();
    void Miss_End();
    // The bomb's automatic sorts, every 0.06 s.
    void updateTime_Fever(float dt);

    // True when a bin of the front target's kind stands on that side.
    bool Is_Right_Side(bool left) const;

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Game_UI* m_pUI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    Game_02_Bin_Info m_pBin[BINS];
    Game_02_Target_list m_Target_List;
    engine::Sprite* m_pTouch_Left = nullptr;
    engine::Sprite* m_pTouch_Right = nullptr;
    int m_Target_Count = 0;
    int m_Bomb_Target[BOMBS] = {-1, -1, -1};
    int m_Auto_Count = 0;
    bool m_bMiss = false;
    int m_Point = 0;       // value 1 of the game's parameter row
    int m_Bomb_Rate = 0;   // value 5: a bomb is planned when a draw % it is below 2; 0 none

private:
    // Plans the bombs of the next stretch; the first one sits at least
    // firstMin targets from the start.
    void Plan_Bombs(int firstMin);
    void Show_Bin(int i, bool bonus, bool visible);
    void Score_Front();
};
