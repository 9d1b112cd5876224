#pragma once
// Mini-game 12: a gunnery duel with a flying boss. Tilt pans the sky under a
// fixed crosshair, a held finger fires (the gun locks after 36 shots until the
// finger is lifted), every volley that lands inside the boss scores one hit;
// a nuke item of stages 1 and 2 scores ten hits at once, and bonus time
// brings a launcher that fires three missiles without heating. No misses.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Size.h"

class Scene_Game_12 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 12;
    static constexpr int HEAT_MAX = 36;
    enum {
        TAG_WORLD = 301,
        TAG_GUN = 302,
        TAG_SHIP = 303,
        TAG_PILOT = 304,
        TAG_BOSS = 306,
        TAG_BOSS_FLASH = 307,
        TAG_GUN_FLASH = 308,
        TAG_BULLET = 309,
        TAG_MISSILE = 310,
        TAG_NUKE = 311,
        TAG_HEAT = 312,
        TAG_CROSSHAIR = 313,
        TAG_SIDE_MISSILE = 3102,
    };

    static Scene_Game_12* create() { return engine::createObject<Scene_Game_12>(); }
    Scene_Game_12();
    ~Scene_Game_12() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Timers.
    void gunLoop(float dt);
    void monsterLoop(float dt);

    void createBullet();
    void createMissile();
    void shakeGunandBG();
    void createBoss();
    void destroyBoss();
    void createBoom(const engine::Point& at, float scale);
    void createDebris(const engine::Point& at, float scale);
    void createNBomb();
    void setBTimeGunAni();
    void setupGun(int kind);

    // Action call-backs.
    void sel_bossAppearEnd();
    void sel_bulletEnd(engine::Node* node);
    void sel_NBEnd(engine::Node* node);
    void sel_removeSpr(engine::Node* node);
    void sel_visibleOff(engine::Node* node);
    void sel_gunAniEnd1();
    void sel_gunAniEnd2();

    engine::Sprite* Get_World() const { return m_pWorld; }
    // The boss on screen, or null between a destruction and the next boss.
    engine::Sprite* Get_Boss() const;

    engine::Array* m_pMissiles = nullptr;
    float m_fPan_X = 0.f;
    float m_fPan_Y = 0.f;
    bool m_bFinger_Down = false;
    bool m_bGun_Ready = true;
    int m_Heat = 0;
    engine::Size m_Boss_Size;
    int m_Z_Counter = 999999;
    int m_Shake_Frames = 0;
    bool m_bShaking = false;
    bool m_bGun_Changing = false;
    float m_fBoss_HP = 0.f;
    float m_fBoss_Full_HP = 0.f;
    int m_Boss_Look = 0;
    float m_fBoss_Time = 1.f;  // the boss's entry time t, which paces its sway
    engine::Sprite* m_pWorld = nullptr;

private:
    void Build_Layout();
    void Hit_Test(engine::Node* projectile);
    void Score_Hit();
    void Flash(engine::Node* node, float time);
    void Fly(engine::Sprite* shot, float time, float scaleRate, float moveRate, float turn);
    engine::Point Screen_To_World(const engine::Point& screen) const;
};
