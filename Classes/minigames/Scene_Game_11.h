#pragma once
// Mini-game 11: a vertical climber. The hero jumps by himself from platform to
// platform and is steered by tilt (wrapping from one side to the other); stars
// on the platforms score when his feet pass them, a spring launches a super
// jump up a column of stars, and falling far below the lowest platform is a
// miss. The world scrolls down under him as he climbs and new platforms are
// made at the top by fever stage; bonus time brings a magnet and wide
// star-covered platforms.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"

class MG11_FlatForm;
class MG11_Star;

class Scene_Game_11 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 11;
    // Tags: play-layer children, game-layer backgrounds, the game's own actions.
    enum { TAG_HERO = 0, TAG_FOOT = 1, TAG_MAGNET_BOX = 7, TAG_BG_FAR = 5, TAG_BG_NEAR = 2 };
    enum { ACTION_LANDING_TEST = 4 };
    // Roles of a new platform in a scroll.
    enum Role { FIRST_OF_TWO, SECOND_OF_TWO, SINGLE };
    static constexpr int LIST_LEVELS = 5;

    static Scene_Game_11* create() { return engine::createObject<Scene_Game_11>(); }
    Scene_Game_11();
    ~Scene_Game_11() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Jump cycle and its call-backs.
    void updateJump(float dt);
    void Checkflatform();
    void CollisionCheckActive();
    void CollisionCheckActiveForSuperJump();
    void updateCheckSpring(float dt);
    void MG11_magnetLoop(float dt);
    void MG11_RemoveMG(engine::Node* node);
    void MG11_RemoveObject(engine::Node* node);
    void MG11_UndeadModeEnd();

    // Scrolling and platform generation.
    void MG11_ScrollingScene();
    void SceneScrollingWhenPlayerGetItem();
    void CheckSceneScroll();
    void MG11_CheckDeadPoint();
    void MG11_RemoveFlatform02();
    void MG11_RemoveFlatform03();
    void MG11_SpringJumpingRemoveFlatform();

    engine::Sprite* Get_Hero() const { return m_pHero; }
    engine::Sprite* Get_Foot() const { return m_pFoot; }
    MG11_FlatForm* Platform(int index) const;
    // Screen y of a play-layer y.
    float Screen_Y(float y) const { return y - m_fScroll_Offset; }

    engine::Texture* m_pTex_Hero = nullptr;
    engine::Texture* m_pTex_Platform = nullptr;
    engine::Texture* m_pTex_Spring = nullptr;
    engine::Texture* m_pTex_Star = nullptr;
    engine::Texture* m_pTex_Dust = nullptr;
    engine::Texture* m_pTex_Wide = nullptr;
    engine::Array* m_pPlatforms = nullptr;
    engine::Array* m_pSprings = nullptr;
    engine::Array* m_pStars = nullptr;
    engine::Array* m_pRings = nullptr;
    bool m_bStarted = false;
    bool m_bLanding_Test = false;
    bool m_bFalling_Test = false;
    bool m_bScroll_Running = false;
    bool m_bSuper_Jump = false;
    bool m_bSpring_Pending = false;
    bool m_bDead_Point = false;
    bool m_bLanded_Once = false;
    bool m_bUndead = false;
    bool m_bStage2_Toggle = false;
    bool m_bStage3_Toggle = false;
    bool m_bMagnet = false;
    float m_fTilt = 0.f;
    float m_fScroll_Offset = 0.f;
    int m_Spring_Scroll_Count = 0;

private:
    void Load_Textures();
    void Build_Backgrounds();
    void Build_Hero();
    void Build_Start_Platforms();
    void Land_Test(bool& flag, bool clearsLanding);
    void Star_Test();
    void Spring_Test();
    void Miss_Test();
    void Sweep_Below_Screen();
    void Miss();
    // Stops every action of the hero (a landing, a launch), the blink of a miss too.
    void Stop_Hero();
    void Take_Star(MG11_Star* star, float delay, bool bonus);
    void Launch(engine::Node* spring);
    void Jump(float time, float height);
    void Scroll_Layer(float by, float time, float near, float far, bool thenScroll);
    void Drop_Lowest(int count);

    // Makes the platform of the stage and role at (column, y); returns whether
    // its first leg (or a stage-2 gap's direction draw) went to the right.
    bool Make_Platform(int column, float y, Role role, int stage, float leg, bool firstLegRight);
    MG11_FlatForm* New_Platform(float x, float y, engine::Texture* tex, const engine::Rect& rect);
    void Move_Legs(engine::Node* node, float offset, float y, bool firstLegRight, float leg);
    void Lay_Stars(float px, float py, int cell, bool slotsIgnorePending, bool moving, bool firstLegRight, float leg);
    MG11_Star* New_Star(float x, float y, int cell, int z);
    void Place_Spring(float x, float y, bool moving, bool firstLegRight, float leg);
    void Wide_Platform(float y);
    static float Column_Fraction(int column);
    engine::Rect Star_Cell(int stage) const;

    engine::Sprite* m_pHero = nullptr;
    engine::Sprite* m_pFoot = nullptr;
    engine::Sprite* m_pMagnet_Box = nullptr;
    int m_Logged_Platforms = -1;
};
