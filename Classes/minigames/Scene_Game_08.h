#pragma once
// Mini-game 8: a runner on the roof of a moving train. The hero runs in place
// while the train, the scenery and a row of objects per train segment scroll
// in from the right: he jumps boxes, slides under signboards, knocks thieves
// out and collects stars; a drink makes him a giant who smashes everything
// for twenty smashes or stars. Bonus time turns the rows into bonus stars.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"

class TZ_Box;
class TZ_Monster;
class TZ_Star;

class Scene_Game_08 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 8;
    // Tags on the play layer.
    enum {
        TAG_HERO = 0,
        TAG_ATTACK_BTN = 1,
        TAG_HERO_BOX = 3,
        TAG_SHADOW = 4,
        TAG_CACTUS = 5,
        TAG_SIGN_1 = 6,
        TAG_SIGN_1_BOX = 7,
        TAG_DRINK = 8,
        TAG_WIND = 9,
        TAG_JUMP_BTN = 12,
        TAG_SLIDE_BTN = 13,
        TAG_SIGN_2 = 66,
        TAG_SIGN_2_BOX = 77,
        TAG_TRAIN_A = 100,
        TAG_TRAIN_B = 101,
        TAG_RAIL_A = 102,
        TAG_RAIL_B = 103,
    };
    // Pictures loaded once, by index.
    enum {
        TEX_RAIL,
        TEX_HERO,
        TEX_RUN_DUST,
        TEX_JUMP_DUST,
        TEX_SLIDE_EFF,
        TEX_BOX,
        TEX_THIEF,
        TEX_SWING_EFF,
        TEX_HIT,
        TEX_STAR,
        TEX_DRINK,
        TEX_GIANT,
        TEX_BOX_BITS,
        TEX_SIGN,
        TEX_SIGN_BROKEN,
        TEX_BUTTONS,
        TEX_COUNT
    };

    static Scene_Game_08* create();
    Scene_Game_08() : Scene_Game_Common(GAME_ID) {}
    ~Scene_Game_08() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override { (void)touches; }
    void Fever_Stage_Change(int stage, bool flag) override;

    // Timers.
    void UpdateFeetDust(float dt);
    void GiantStepSound(float dt);
    void UpdateTrainSound(float dt);
    void UpdateCactusMove(float dt);
    void UpdateWindMove(float dt);
    // Action ends.
    void QuorvanActionFinish();
    void ChangeQuorvanImageForDown();
    void UndeadPlayerEnd();
    void ShakeBackGround(engine::Node* node);
    void RemoveObject(engine::Node* node);
    // The track: the beat at the end of every train segment's run, the rows
    // it places and the signboards.
    void MovingTrainEnd();
    void MonsterSet();
    void BonusTimeSet();
    void UpdateSignBoardMove();
    void SignBoardMoveEnd();
    void SignBoard02MoveEnd();
    void CactusMoveEnd();
    void WindMoveEnd();

    // Objects of a row, at x (window widths) and y (window heights), riding
    // left with the roof.
    TZ_Star* Place_Star(float x, float y, bool bonus);
    TZ_Box* Place_Box(float x);
    TZ_Monster* Place_Monster(float x);
    void Place_Drink();

    engine::Array* Get_Boxes() const { return m_pBoxes; }
    engine::Array* Get_Monsters() const { return m_pMonsters; }
    engine::Array* Get_Stars() const { return m_pStars; }
    engine::Sprite* Get_Hero() const;
    engine::Node* Get_Node(int tag) const;

    engine::Array* m_pBoxes = nullptr;
    engine::Array* m_pMonsters = nullptr;
    engine::Array* m_pStars = nullptr;
    engine::Texture* m_pTex[TEX_COUNT] = {};
    bool m_bJumping = false;
    bool m_bSliding = false;
    bool m_bAttacking = false;
    bool m_bInvulnerable = false;
    bool m_bSign1_Moving = false, m_bSign1_Hit = false, m_bSign1_Passed = false;
    bool m_bDrink_Armed = false;
    bool m_bGiant = false;
    bool m_bBonus_Set_Up = false;
    bool m_bSign2_Moving = false, m_bSign2_Hit = false, m_bSign2_Passed = false;
    bool m_bRun_Restored = false;
    float m_fSegment_Time = 1.4f;
    int m_Drink_Placed = 0;
    int m_Giant_Counter = 0;

private:
    struct Sign {
        int tag, boxTag;
        bool* moving;
        bool* hit;
        bool* passed;
    };
    Sign Sign_At(int i);

    void Load_Pictures();
    void Build_Scenery();
    void Build_Hero();
    void Build_Buttons();
    void Build_Signs();
    void Fly_Across(int tag, float time, void (Scene_Game_08::*end)());
    void Park(int tag, float y);
    void Scroll(engine::Node* node, float dx, float time, void (Scene_Game_08::*end)());
    // A one-off effect sprite of the sheet's first cell; the caller runs its frames.
    engine::Sprite* Effect(engine::Texture* tex, float w, float h, const engine::Point& at, float scale, int z,
                           bool mirrored, bool blend);
    void Run_Animation(bool on);
    void Show_Cell(float x, float y);
    void Set_Box(float w, float h);
    void Set_Running_Box();
    float Ground_Y() const;
    void Slide();
    void Jump();
    void Attack();
    void Pulse(engine::Node* button);
    void Hit_On_Hero();
    void Blink();
    void Knock_Out(TZ_Monster* m);
    void Score_At_Hero(float dx);
    void Break_Sign(const Sign& s);
    void Reset_Sign(int i);
    void Place_Boxes();
    void Bonus_Changes();
    void Collisions();
    void Clean_Up();
    void Giant_Smashes();
    void Giant_Puff(float scale);
};
