#pragma once
// The village (scene 14, place 1): the affection place of the village, whose
// NPC shows one pose per action and is otherwise unseen; its bonus is one of
// ten prizes, revealed by a roulette under two turning flashes. A prize k
// taken into play adds k percent of a game's score on the result screen while
// its time runs. The shared screen and rules: Scene_Love_Place.h.
#include "Scene_Love_Place.h"
#include "engine/Engine_Fwd.h"

class Scene_Fern_Village : public Scene_Love_Place {
public:
    static Scene_Fern_Village* create();
    // An engine scene holding a new village (navigation does not use it).
    static engine::Scene* scene();
    Scene_Fern_Village();

    void Love_Motion_End() override;
    void Callback_Heart_Bonus(engine::Ref* sender) override;
    void Callback_ReLove(engine::Ref* sender) override;

    static void* do_Socket_Scene_Love_Talk2(void* arg);
    static void* do_Socket_Scene_Love_Bonus2(void* arg);

    // The cell of prize k (1 to 10) in "UI_Town_Bonus_No(100x50).png".
    static engine::Rect Prize_Cell(int k);

    engine::Sprite* m_pNpc = nullptr;
    engine::Sprite* m_pFlash[2] = {};
    engine::Sprite* m_pPrize = nullptr;

protected:
    void Build_Reaction() override;
    void Build_Bonus_Content() override;
    void Result_Items(std::vector<engine::MenuItem*>& items) override;
    void Play_Reaction(int action) override;
    int Reveal_Start() override;
    int Reveal_First() const override { return 1; }
    int Reveal_Last() const override { return 10; }
    void Reveal_Frame(int frame) override;
    void Reveal_End(int bonus) override;
    void After_Bonus(int kind) override;
    void Leave_By_Close() override;
    void Leave_By_Back_Key() override;
    void* (*Talk_Thread() const)(void*) override { return &do_Socket_Scene_Love_Talk2; }
    void* (*Bonus_Thread() const)(void*) override { return &do_Socket_Scene_Love_Bonus2; }

private:
    void Hide_Flashes();
};
