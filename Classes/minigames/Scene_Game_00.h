#pragma once
// Mini-game 0: customers at a drink stand show the drink they want; the
// player taps its cup, its drink and, for the larger ones, its topping among
// twelve ingredients. Fever stages widen the choice of drinks; in bonus time
// three sources hold the next ingredients in order; a marked cup prepares a
// whole order by itself.
#include "Game_00_Customer.h"
#include "Game_00_NPC_Info.h"
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Game_UI;

class Scene_Game_00 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 0;
    enum { RECIPES = 69, ORDERABLE = 66, INGREDIENTS = 12, NPC_KINDS = 7, SLOTS = 4, SOURCES = 3, STEPS = 4 };

    // Builds the game, its customers and its in-game frame; null when init fails.
    static Scene_Game_00* create();
    Scene_Game_00() = default;
    ~Scene_Game_00() override = default;

    bool init() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    void Customer_In();
    // Gives the slot the recipe's steps and its order picture (and, in bonus
    // time, the recipe's ingredients to the sources).
    void Customer_Make(int slot, int recipe);
    void Customer_Out();
    // Shows the recipe that the steps made so far form as the counter cup.
    void Cook_Make();
    void CHK_Source_Alarm(bool show);
    void CHK_Bonus_Source_Alarm(bool show);
    void Callback_Customer_In_End();
    void Callback_Customer_Yes_End();
    void Callback_Customer_Miss_End();
    // The automatic preparation, every 0.05 s.
    void updateTime_Fever(float dt);

    // The first recipe whose steps equal these, -1 for none.
    int Find_Recipe(const int steps[STEPS]) const;
    bool Is_Bonus() const;

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    int m_Recipe[RECIPES][STEPS] = {};
    Scene_Game_UI* m_pGame_UI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    Game_00_NPC_Info m_NPC_Info[NPC_KINDS];
    Game_00_Customer m_Customer[SLOTS];
    int m_Customer_Next = 0;
    int m_Customer_Now = 0;
    bool m_bBonus_Start_Done = false;
    engine::Sprite* m_pChat = nullptr;
    engine::Sprite* m_pSource[INGREDIENTS] = {};
    engine::Sprite* m_pSource_Select[INGREDIENTS] = {};
    engine::Sprite* m_pSource_Item[INGREDIENTS] = {};  // only the three cups have one
    engine::Sprite* m_pCook_Cup = nullptr;
    int m_Cook_Step[STEPS] = {-1, -1, -1, -1};
    int m_Cook_Recipe_Index = 0;
    engine::Texture* m_pItem_Texture = nullptr;
    int m_Cook_Auto_Rand = 0;
    engine::Sprite* m_pBonus_Source[SOURCES] = {};
    engine::Sprite* m_pBonus_Source_Select[SOURCES] = {};
    engine::Sprite* m_pBonus_Text = nullptr;
    int m_bMiss_Lock = 0;
    int m_bCustomer_Ready = 0;
    int m_Customer_Count = 0;
    int m_bCook_Auto = 0;
    int m_Point = 0;     // value 1 of the game's parameter row
    int m_Auto_Range = 0; // value 2: range of the marker interval; 0 no markers

private:
    // One correct step with this ingredient; completes the order after its last step.
    void Step_Correct(int ingredient, bool tapped);
    void Order_Complete(bool tapped);
    void Miss(int ingredient);
    void Show_Pose(int slot, int pose);
    engine::Point Ingredient_Place(int i, float x0, float y0) const;
};
