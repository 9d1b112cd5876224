#pragma once
// Body shared by the reward popups: a closed box scales in, waits for a tap,
// shakes and fades out; a rotating flash, the reward's picture and its text
// appear with an OK button. The owner allocates a box, runs init, adds it at
// z 99999999 and calls the derived class's On for each reward; the box layer
// is visible from On until OK.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Menu_Ex;

class Util_Effect_Box : public engine::Layer {
public:
    enum { STATE_SCALING_IN = 0, STATE_WAITING = 1, STATE_OPENED = 2 };

    bool init() override;
    // OK button, touch and keypad together.
    void Self_Run(bool on);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void updateTime_Process(float dt) { (void)dt; }
    void Callback_On_End();
    void Callback_Egg_Dance_End();
    void Callback_Ok(engine::Ref* sender);
    void Callback_Ok_End();

    float m_fScale_X;
    float m_fScale_Y;
    engine::ColorLayer* m_pDim;
    engine::Layer* m_pBox_Layer;
    engine::Sprite* m_pBox_Sprite;
    engine::Sprite* m_pTouch_Text;
    engine::Label* m_pReward_Label;
    engine::Sprite* m_pReward_Sprite;
    Menu_Ex* m_pMenu;
    int m_State;
    engine::Sprite* m_pFlash[2];

protected:
    Util_Effect_Box(const char* boxPicture, const char* touchPicture, const char* openSound);
    // Replaces the reward picture (null: none); it is scaled by scale x the factors.
    void Set_Reward_Sprite(engine::Sprite* sprite, float scale);
    // The picture of a card definition, or null (logged) for an id outside the table.
    static engine::Sprite* Card_Sprite(int id);
    // Closed box shown, scaling in; taps count once it has grown.
    void Show_Box();

private:
    const char* m_Box_Picture;
    const char* m_Touch_Picture;
    const char* m_Open_Sound;
};
