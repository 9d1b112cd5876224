#pragma once
// The dog (scene 13, place 0): the affection place of the white dog, who
// idles, barks when touched and plays one motion per action; its bonus is one
// of the six dog bonus cards, revealed as a card that turns over to show its
// bonus values. The shared screen and rules: Scene_Love_Place.h.
#include "GAME_INFO_CHAR.h"
#include "Scene_Love_Place.h"
#include "engine/Engine_Fwd.h"

class Scene_White_Dog : public Scene_Love_Place {
public:
    // The motions of the dog: idle, bark, then one per action.
    enum { MOTION_IDLE = 0, MOTION_BARK = 1, MOTION_ACTION_0 = 2, MOTION_COUNT = 7 };

    static Scene_White_Dog* create();
    // An engine scene holding a new dog (navigation does not use it).
    static engine::Scene* scene();
    Scene_White_Dog();
    ~Scene_White_Dog() override;
    bool init() override;

    void Love_Motion_End() override;
    void Callback_Heart_Bonus(engine::Ref* sender) override;
    // Turns the drawn card between its picture and its bonus values.
    void Callback_Info(engine::Ref* sender);

    static void* do_Socket_Scene_Love_Talk(void* arg);
    static void* do_Socket_Scene_Love_Bonus(void* arg);

    engine::Sprite* m_pDog = nullptr;
    GAME_INFO_CHAR m_Card;  // built by hand in the bonus layer
    engine::Sprite* m_pCard_Flash = nullptr;
    bool m_bFlip = false;  // true while the card shows its values

protected:
    void Build_Reaction() override;
    void Build_Bonus_Content() override;
    void Result_Items(std::vector<engine::MenuItem*>& items) override;
    void Play_Reaction(int action) override;
    bool Touch_Reaction(const engine::Point& p) override;
    int Reveal_Start() override;
    int Reveal_First() const override { return 0; }
    int Reveal_Last() const override { return 5; }
    void Reveal_Begin(int bonus) override;
    void Reveal_Frame(int frame) override;
    void Reveal_End(int bonus) override;
    void After_Bonus(int kind) override;
    void Leave_By_Close() override;
    void Leave_By_Back_Key() override;
    void* (*Talk_Thread() const)(void*) override { return &do_Socket_Scene_Love_Talk; }
    void* (*Bonus_Thread() const)(void*) override { return &do_Socket_Scene_Love_Bonus; }

private:
    // Plays a motion its number of times with its sound, then Love_Motion_End.
    void Run_Motion(int motion);
    void Idle();
    // The card picture shows the cell of dog bonus record index.
    void Show_Record(int index);
    void Show_Values(bool on);
};
