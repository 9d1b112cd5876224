#pragma once
// Mini-game 14: a swimmer seen from the side. Gravity pulls the hero down and
// every touch kicks him up; columns of three stars drift in from the right and
// score when he touches them, fish cross in four lanes and cost a shield or
// the combo. In the second fever stage big fish stop in front of him, follow
// his height and dash. A magnet item pulls nearby stars in for double points;
// bonus time sends the fish away and streams dense bonus stars past at double
// speed.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"

class MG14_Fish;
class MG14_Star;

class Scene_Game_14 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 14;
    // Play-layer tags and the hero's swim action tag, the big fish's first move.
    enum { TAG_HERO = 0, TAG_HIT_BOX = 1, TAG_MAGNET_BOX = 2 };
    enum { ACTION_SWIM = 3, ACTION_ARRIVE = 1 };
    static constexpr int RINGS = 15;       // magnet rings that end before it goes off
    static constexpr int FOLLOW_STEPS = 55;

    static Scene_Game_14* create() { return engine::createObject<Scene_Game_14>(); }
    Scene_Game_14();
    ~Scene_Game_14() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Timers.
    void MG14_FishSet(float dt = 0.f);
    void MG14_StarSet(float dt = 0.f);
    void MG14_magnetLoop(float dt = 0.f);
    void MG14_BonusStarSet(float dt = 0.f);

    // Action call-backs.
    void MG14_MovingBackgroundEnd(engine::Node* node);
    void MG14_MovingBackground02End(engine::Node* node);
    void MG14_FollowingQV(engine::Node* node);
    void MG14_EffectAlert(engine::Node* node);
    void MG14_RemoveObject02(engine::Node* node);
    void MG14_RemoveObject(engine::Node* node);
    void MG14_RemoveMG(engine::Node* node);
    void MG14_UndeadPlayerEnd();
    // End of a fish's move, off the screen: off the layer and the list.
    void MG14_RemoveFish(engine::Node* node);

    engine::Sprite* Get_Hero() const { return m_pHero; }

    engine::Array* m_pFish = nullptr;
    engine::Array* m_pStars = nullptr;
    engine::Array* m_pRings = nullptr;
    int m_Ring_Count = 0;
    int m_Stars_In_Call = 0;
    float m_fFish_Time = 2.5f;
    float m_fHero_Start_Y = 0.f;
    float m_fGravity = 0.f;
    float m_fRise = 0.f;
    float m_fDrift = 0.f;
    bool m_bTouching = false;
    bool m_bMagnet = false;
    bool m_bHurt = false;
    bool m_bBig_Armed = false;
    bool m_bBonus_Cleared = false;

private:
    void Load_Textures();
    void Build_Background();
    void Build_Hero();
    engine::Sprite* Box(float w, float h, int tag);

    void Clear_For_Bonus();
    void Drop_Stars();
    void Follow_Hero();
    void Pull_Stars();
    void Drift_Stars();
    void Take_Magnet();
    void Take_Star();
    void Fish_Test();
    void Fish_Hit(MG14_Fish* fish);

    MG14_Fish* New_Fish(engine::Texture* tex, float w, float h, float scale, const engine::Point& at);
    void Cross(MG14_Fish* fish, float time);
    MG14_Star* New_Star(int stage, const engine::Point& at);
    static void Swim(MG14_Fish* fish, engine::Texture* tex, float w, float h);
    bool Meets(const engine::Node* a, const engine::Node* b) const;

    engine::Texture* m_pTex_Fish[3] = {};
    engine::Texture* m_pTex_Star = nullptr;
    engine::Texture* m_pTex_Item = nullptr;
    engine::Texture* m_pTex_Hero = nullptr;
    engine::Texture* m_pTex_Alert = nullptr;
    engine::Sprite* m_pHero = nullptr;
    engine::Sprite* m_pHit_Box = nullptr;
    engine::Sprite* m_pMagnet_Box = nullptr;
};
