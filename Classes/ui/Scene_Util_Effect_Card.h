#pragma once
// Overlay that opens a card pack received as a reward or bought: a dimmed
// screen with a sealed pack; a tap tears the lid, one or five cards fly out and
// land as card views; then Info turns them over, Close hides the overlay and
// the bag button leaves for card management. Its owner adds it at z 99999999
// and polls Get_Visible.
#include <memory>
#include <string>

#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"
#include "engine/Point.h"

class GAME_INFO_CHAR;
class Menu_Ex;
class Scene_Base;

class Scene_Util_Effect_Card : public engine::Layer {
public:
    enum { CARD_MAX = 5, KIND_COUNT = 6 };

    // How one pack looks: the top-left corners of its cells in its sheets.
    struct Pack_Look {
        int m_Cards = 1;  // 1: one card in the middle; more: the deal to the five places
        std::string m_Package_Sheet;  // the closed package, 175 x 252
        engine::Point m_Package;
        std::string m_Body_Sheet;  // the emptied body, 175 x 220
        engine::Point m_Body;
        std::string m_Lid_Sheet;  // eight tear frames of 225 x 78
        std::string m_Strip_Sheet;  // the torn-off strip, 154 x 78
        engine::Point m_Strip;
    };
    // The look of a reward pack kind 0 to 5 (kind 0's for other kinds).
    static Pack_Look Kind_Look(int kind);

    static Scene_Util_Effect_Card* create();
    Scene_Util_Effect_Card();
    ~Scene_Util_Effect_Card() override;
    bool init() override;

    // Starts an opening of pack kind 0 to 5 with count card definition ids
    // (kinds 0, 2 and 4 hold one card, 1, 3 and 5 five). Ignored while an
    // opening shows. May be called from a request thread: the step then runs
    // on the GL thread, and not at all once the overlay is gone.
    void Effect(Scene_Base* owner, int rebuild, int kind, const int* ids, int count);
    // The same for a pack of any look (a bought pack); GL thread only.
    void Effect(Scene_Base* owner, int rebuild, const Pack_Look& look, const int* ids, int count);
    // Whether an opening is in progress (the dim layer shows).
    bool Get_Visible() const;
    void Self_Clean();

    void updateTime_Process(float dt);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    void Callback_Card_Result_Head_End();
    void Callback_Card_Result_Body_End();
    void Callback_Card_Result_Card_Move_Start();
    void Callback_Card_Result_Card_Move_4_Start();
    void Callback_Card_Result_Card_Move_0_End();
    void Callback_Card_Result_Card_Move_1_End();
    void Callback_Card_Result_Card_Move_2_End();
    void Callback_Card_Result_Card_Move_3_End();
    void Callback_Card_Result_Card_Move_4_End();
    void Callback_Card_Result_Card_Display_End();
    void Callback_Card_Result_Card_Info(engine::Ref* sender);
    void Callback_Card_Result_Card_Close(engine::Ref* sender);
    void Callback_Card_Result_Card_Buy(engine::Ref* sender);

    float m_fScale_X;
    float m_fScale_Y;
    Scene_Base* m_pOwner;
    int m_Pack_Kind;
    engine::ColorLayer* m_pDim;
    int m_Card_ID[CARD_MAX];
    int m_Rebuild;
    engine::Node* m_pEffect_Node;
    engine::Sprite* m_pPackage;
    engine::Sprite* m_pPack_Lid;
    engine::Sprite* m_pPack_Bottom;
    engine::Sprite* m_pTouch_Text;
    engine::Sprite* m_pIn_Card;
    engine::Sprite* m_pPack_Tap;
    engine::Texture* m_pLid_Texture[2];
    GAME_INFO_CHAR* m_pCard_View;
    engine::Sprite* m_pCard_Back[CARD_MAX];
    Menu_Ex* m_pMenu;

    Pack_Look m_Look;

private:
    void Start_Effect(Scene_Base* owner, int rebuild, int kind, const int* ids, int count);
    void Start_Look(Scene_Base* owner, int rebuild, const Pack_Look& look, const int* ids, int count);
    void Rebuild_Pack();
    void Land_Card(int i);
    void Build_View(int i, float x, float y);
    void Leave_For_Card_Bag(bool click);
    int Card_Count() const;
    // Cleared by the destructor, so a step posted from a request thread can tell.
    std::shared_ptr<bool> m_pAlive;
};
