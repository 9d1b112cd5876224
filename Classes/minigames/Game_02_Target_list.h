#pragma once
// The column of mini-game 2: nine targets one behind the other, the front at
// place 0. The list owns the target records; their sprites live in the play
// layer. Place heights are measured while the first column is laid out
// (g_Make_List 0) and reused for the rest of the game.
#include "engine/Engine_Fwd.h"
#include "engine/Rect.h"

class Scene_Game_Base;
struct Game_02_Target_Info;

class Game_02_Target_list {
public:
    enum { PLACES = 9, KIND_BONUS = 4, TAG_PLACE = 300 };

    Game_02_Target_list() = default;
    ~Game_02_Target_list();
    Game_02_Target_list(const Game_02_Target_list&) = delete;
    Game_02_Target_list& operator=(const Game_02_Target_list&) = delete;

    // Stores the owner, clears g_Make_List, fills the scale table, loads the
    // bomb texture.
    void Init(Scene_Game_Base* owner);
    // Places target (its body already made) at the back, makes its marker and,
    // with a bomb, its bomb sprite; returns the z order for its sprites.
    int Add_Last(Game_02_Target_Info* target, bool withBomb);
    // Sends the front target out to the left (true) or right, frees it and
    // moves the rest one place forward; true when it carried a bomb.
    bool Del_First(bool toLeft);
    // Frees every record (the sprites stay with the play layer).
    void Clear();

    // Shows the target's body and marker pictures for its kind.
    void Show_Kind(Game_02_Target_Info* target, bool missed) const;
    static engine::Rect Body_Rect(int kind, bool missed);
    static engine::Rect Marker_Rect(int kind, bool front);

    Scene_Game_Base* m_pOwner = nullptr;
    engine::Texture* m_pBomb_Texture = nullptr;
    Game_02_Target_Info* m_pFirst = nullptr;
    Game_02_Target_Info* m_pLast = nullptr;
    int m_Count = 0;
    int m_Z_Order = 1000;
    float m_fScale[PLACES] = {};
    float m_fBody_Y[PLACES] = {};
    float m_fMarker_Y[PLACES] = {};

private:
    void Scale_Sprite(engine::Sprite* sprite, float scale) const;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
};

// 0 while the first column is laid out, 1 afterwards.
extern bool g_Make_List;
