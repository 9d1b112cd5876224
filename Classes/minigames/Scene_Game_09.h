#pragma once
// Mini-game 9: a street brawl seen from the side. Monsters walk in from both
// screen edges towards the hero in the middle; the left and right pads swing
// that way and knock out what is in reach (a goblin takes two blows). An
// empty swing and a monster reaching the hero are misses. After ten
// knock-outs the centre pad may offer the rush, which clears the street; in
// bonus time the swings throw slash waves at a stream of monkeys.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"

class MG10_Monster;

class Scene_Game_09 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 9;
    static constexpr int SEQUENCE_LENGTH = 300;
    static constexpr int BONUS_TARGETS = 14;
    // Tags on the play layer (a monster's shadow: its id + 100).
    enum {
        TAG_HERO = 0,
        TAG_SHADOW = 2,
        TAG_LEFT_PAD = 3,
        TAG_CENTRE_PAD = 4,
        TAG_RIGHT_PAD = 5,
        TAG_RIGHT_REACH = 6,
        TAG_LEFT_REACH = 7,
        TAG_BODY = 8,
        TAG_RUSH_ITEM = 9,
        TAG_CRASH_AREA = 10,
        TAG_BONUS_COUNTER = 11,
    };
    // Hero actions stopped by themselves.
    enum { ACT_OFFER_BLINK = 999, ACT_BLINK = 998 };
    enum {
        TEX_HERO,
        TEX_PADS,
        TEX_RUSH_ITEM,
        TEX_FIRE,
        TEX_MONKEY,
        TEX_SHADOW,
        TEX_GOBLIN,
        TEX_SWING,
        TEX_WAVE,
        TEX_EXPLOSION,
        TEX_CRASH_FLASH,
        TEX_COUNT
    };

    static Scene_Game_09* create();
    Scene_Game_09() : Scene_Game_Common(GAME_ID) {}
    ~Scene_Game_09() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override { (void)touches; }
    void Fever_Stage_Change(int stage, bool flag) override;

    // Spawners and checks (timers).
    void createFireMonster(float dt);
    void createMonkeyMonster(float dt);
    void createGoblinMonster(float dt);
    void createMonkeyMonsterForBonus(float dt);
    void UpdateRushCheck(float dt);
    void updateTime_Fever(float dt) { (void)dt; }
    // Action call-backs.
    void QuorvanAttackingLeftStart();
    void QuorvanAttackingRightStart();
    void QuorvanAttackingFinish();
    void MissQuorvanAttackingDelayFinish();
    void MG10_UndeadPlayerEnd();
    void MG10_setTouchEnable();
    void StartMonsterAni(engine::Node* monster);
    void MG10_RightMosnterFlipX(engine::Node* monster);
    void MG10_LeftMosnterFlipX(engine::Node* monster);
    void MG10_EndLMissile(engine::Node* wave);
    void MG10_EndRMissile(engine::Node* wave);
    void MG10_RemoveObject(engine::Node* node);
    void MG10_NoticeMove(engine::Node* notice);
    void MG09_AttackingLeftEffect();
    void MG09_AttackingRightEffect();
    // The rush.
    void Take_Rush();
    void MG10_createFlashEff();
    void QuorvanRushAttackStart();
    void MG09_ShootingStarCrash();
    void SetPositionPlayer(engine::Node* node);
    void QuorvanRushAttackFinish();

    // A monster of kind walking in from side (0 right, 1 left), as the
    // spawners make it; null when the list is full.
    MG10_Monster* Spawn_Monster(int kind, int side, float walkTime);

    engine::Array* Get_Monsters() const { return m_pMonsters; }
    engine::Array* Get_Left_Waves() const { return m_pLeft_Waves; }
    engine::Array* Get_Right_Waves() const { return m_pRight_Waves; }
    engine::Sprite* Get_Hero() const;
    engine::Node* Get_Node(int tag) const;

    engine::Texture* m_pTex[TEX_COUNT] = {};
    engine::Array* m_pMonsters = nullptr;
    engine::Array* m_pLeft_Waves = nullptr;
    engine::Array* m_pRight_Waves = nullptr;
    engine::DigitLabel* m_pBonus_Counter = nullptr;
    bool m_bLeft_Swing_On = false;
    bool m_bRight_Swing_On = false;
    bool m_bSwing_Missed = true;
    bool m_bFacing_Right = false;
    bool m_bRush_Running = false;
    bool m_bRush_Offered = false;
    bool m_bInvulnerable = false;
    bool m_bBonus_Set_Up = false;
    bool m_bOffer_Blinking = false;
    float m_fWalk_Time = 3.f;
    int m_Next_Monster_ID = 100;
    int m_Knock_Outs = 0;
    int m_Rush_Offers = 0;
    int m_Side_Sequence[3][SEQUENCE_LENGTH] = {};  // fire, monkey, goblin: 0 from the right, 1 from the left
    int m_Sequence_Pos[3] = {};
    int m_Rush_Variant = 0;
    int m_Bonus_Side = 0;
    int m_Bonus_Targets_Left = BONUS_TARGETS;

private:
    enum { SWING_LEFT, SWING_RIGHT };
    void Load_Pictures();
    void Build_Field();
    engine::Sprite* Invisible(float w, float h, const engine::Point& anchor, int tag);
    void Place_Reaches();
    void Hero_Cell(int column, int row, bool mirrored);
    engine::Sprite* Afterimage(int column, int row, int k, bool mirrored);
    void Pulse(engine::Node* pad);
    void Swing(int side);
    void Swing_Effect(int side);
    void Throw_Wave(int side);
    void Withdraw_Offer();
    void Blink(int times, int tag);
    void Crash(MG10_Monster* m);
    void Blow(MG10_Monster* m, int side);
    void Knock_Out(MG10_Monster* m, bool flyRight, bool byWave, bool byRush);
    void Fall_Down(MG10_Monster* m, bool flyRight);
    void Remove_Shadow(const MG10_Monster* m);
    void Walk_Off(engine::Node* monster);
    void Bonus_Set_Up();
    void Offer_Blink();
    bool Live(const MG10_Monster* m) const;
    void Walk_Cells(MG10_Monster* m);
    engine::Rect Monster_Cell(int kind, int cell) const;

    int m_Last_State = 0;  // frame state seen by the last update
};
