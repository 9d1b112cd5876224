#pragma once
// Mini-game 7: a sled ride seen from behind. Rows of ice blocks and items come
// down a three-lane track from the horizon; two buttons move the rider a lane
// left or right. Items in his lane score, ice blocks are misses, and a rare
// booster item makes him unbreakable for a while and sweeps all lanes. In
// bonus time rows of bonus items replace the ordinary ones.
#include "Scene_Game_Common.h"
#include "engine/Engine_Fwd.h"

class Scene_Game_07 : public Scene_Game_Common {
public:
    static constexpr int GAME_ID = 7;
    // Tags on the play layer.
    enum {
        TAG_TREE = 0,
        TAG_RIDER = 201,
        TAG_FLAME = 202,
        TAG_LEFT = 301,
        TAG_RIGHT = 302,
        TAG_WIND = 303,
        TAG_ICE = 401,
        TAG_ITEM = 402,
        TAG_BOOSTER = 403,
        TAG_BONUS = 501,
    };
    // What a lane of the next obstacle row holds.
    enum { LAY_ICE = 0, LAY_ITEM = 1, LAY_NONE = 2, KIND_TREE = 3 };

    static Scene_Game_07* create();
    Scene_Game_07() : Scene_Game_Common(GAME_ID) {}
    ~Scene_Game_07() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override { (void)touches; }
    void Fever_Stage_Change(int stage, bool flag) override;

    // One object of kind (LAY_ICE, LAY_ITEM, LAY_NONE makes nothing, KIND_TREE)
    // at lane position p (-1, 0, 1; trees -4 and 4) running down the track.
    void createBGObj(int kind, double p, bool bonus);
    // Timers: trees every 0.2 s, rows every 0.15 s.
    void bgTreeLoop(float dt);
    void bgGameLoop(float dt);
    void resetWaveLayout(int stage);
    void qvMove(int lane);
    void setQVTexture(int lane);
    void processQVMiss();
    void processQVMissEnd();
    void processQVBooster();
    void processQVBoosterEnd();
    void createBoosterEffon(int lane);
    void createWindLineEff();
    void createIceDebris(const engine::Point& at);
    static void allObjVisibleSet(engine::Array* list, bool visible);
    // End of every object's run: off the play layer and its list.
    void sel_removeSpr(engine::Node* node);

    engine::Array* Get_Objects() const { return m_pObjects; }
    engine::Array* Get_Bonus_Objects() const { return m_pBonus_Objects; }
    engine::Sprite* Get_Rider() const;

    engine::Array* m_pObjects = nullptr;        // tags 401, 402, 403
    engine::Array* m_pBonus_Objects = nullptr;  // tag 501
    int m_Z_Counter = 999999;
    int m_Lane = 0;
    int m_Layout[3] = {LAY_NONE, LAY_NONE, LAY_NONE};  // lanes -1, 0, 1
    int m_Row_Counter = 0;
    bool m_bItem_Phase = false;
    bool m_bBlinking = false;
    int m_Blink_Ticks = 0;
    bool m_bBooster_On = false;
    int m_Booster_Ticks = 0;
    bool m_bBooster_Armed = false;
    bool m_bBonus_Mode = false;

private:
    void Build_Rider();
    void Build_Buttons();
    void Press(engine::Node* button);
    void Collide();
};
