#pragma once
// Mini-game 10: a fall through the sky. The hero hangs in the upper part of
// the screen and is steered by tilt while stars, birds and clouds rise past
// him in seven columns. Stars score, a bird stuns him, a magnet star pulls in
// every star of the upper screen for a while; bonus time swaps everything for
// a wavy stream of bonus stars.
#include "Scene_Game_Common.h"
#include <vector>

#include "engine/Engine_Fwd.h"
#include "engine/Point.h"

class Scene_Game_10 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 10;
    static constexpr int COLUMNS = 7;
    enum {
        TAG_HERO = 201,
        TAG_STAR = 202,
        TAG_BIRD = 203,
        TAG_MAGNET_STAR = 204,
        TAG_BONUS_STAR = 205,
        TAG_MARKER = 206,
    };
    enum { KIND_BONUS = 3 };

    static Scene_Game_10* create() { return engine::createObject<Scene_Game_10>(); }
    Scene_Game_10();
    ~Scene_Game_10() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void Fever_Stage_Change(int stage, bool flag) override;

    // Timers.
    void gameLoop(float dt);
    void magnetLoop(float dt);
    void cloudLoop(float dt);
    void fastCloudLoop(float dt);

    void createStar(int column, int kind, bool bonus);
    void createBird(int column);
    void processQVMiss();
    void processQVMissEnd();
    void processQVMagnet();
    void processQVMagnetEnd();
    void createBirdDieEff(const engine::Point& at);
    void createMagnetGetEff(const engine::Point& from, int cell);
    // End of a riser's move (or a catch): off the play layer and out of its array.
    void sel_removeSpr(engine::Node* node);

    // Centre x of a column 0-6.
    float Column_X(int column) const;

    engine::Sprite* Get_Hero() const { return m_pHero; }

    engine::Array* m_pObjects = nullptr;
    engine::Array* m_pBonus_Stars = nullptr;
    bool m_bCloud_Right = true;
    float m_fSteer = 0.f;
    bool m_bStunned = false;
    int m_Stun_Ticks = 0;
    bool m_bMagnet = false;
    int m_Magnet_Ticks = 0;
    int m_Stream_Ticks = 0;
    bool m_bBonus_Mode = false;
    engine::Sprite* m_pHero = nullptr;

private:
    void Build_Background();
    void Build_Hero();
    void Spawn_By_Stage(int stage);
    engine::Sprite* Star_Sprite(int cell) const;
    engine::Sprite* Riser(engine::Sprite* sprite, int column, int tag);
    void Catch(engine::Node* object, bool magnet, std::vector<engine::Node*>& taken);
    void Score_Star(float x, float y, float effectX, float effectY);
};
