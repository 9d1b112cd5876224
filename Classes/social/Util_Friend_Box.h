#pragma once
// Body shared by the school invite box and the brag box: a full-screen layer
// listing copies of the player's playing friends (the player left out) in two
// columns of cells, each with a head, a name and an invite button; a drag
// inside the list band moves the rows; a confirmation, a done and a
// cannot-send popup over a dim layer; the close button. Choosing a friend
// asks the server whether the friend takes messenger messages (request 73);
// the derived box then hands its messenger post to the Java side, whose
// answer the box waits for a few seconds at most. The box's requests run
// against its owner screen's request owner, whose alarm answers the owner
// hands on to Result_Alarm_Box.
#include <pthread.h>

#include <atomic>
#include <string>
#include <vector>

#include "Java_Wait.h"
#include "NET_INFO_MGR.h"
#include "School_Requests.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Menu_Ex;
class Net_Owner;
class Scene_Base;

class Util_Friend_Box : public engine::Layer {
public:
    enum Popup { POP_INVITE, POP_REWARD, POP_MESSAGE, POP_COUNT };
    static constexpr float BAND_LOW = 0.25f;      // the drag band, of the screen height
    static constexpr float BAND_HIGH = 0.732f;
    static constexpr float BUTTON_LOW = 0.3f;     // invite buttons work above this
    static constexpr float ROW_PITCH = 87.f;      // design points between rows

    // One cell of the grid (a friend's).
    struct Cell {
        engine::Sprite* bg = nullptr;
        engine::Sprite* head = nullptr;
        engine::Label* name = nullptr;
        Menu_Ex* menu = nullptr;
        engine::MenuItem* item = nullptr;
    };

    Util_Friend_Box();
    ~Util_Friend_Box() override;

    // The screen the box belongs to and whose request owner it uses.
    void Set_Owner(Scene_Base* owner, Net_Owner* net);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    // The back key only clicks: the close button is the way out.
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    void Self_Run(bool active);
    // Per frame (scheduled by Build); a derived box runs this after its own steps.
    virtual void updateTime_Process(float dt);
    // The alarm box's answer for a request of the box.
    void Result_Alarm_Box(int packetType, int action);

    void Callback_Back(engine::Ref* sender);
    void Callback_Invate(engine::Ref* sender);
    void Callback_Invate_No(engine::Ref* sender);
    void Callback_Invate_Yes(engine::Ref* sender);
    void Callback_Reward_Yes(engine::Ref* sender);
    void Callback_Alarm_Msg_Yes(engine::Ref* sender);

    int NET_OPTION_CHK();

    // ---- read by tests
    const NET_INFO_MGR& Friends() const { return m_Friends; }
    int Row_Count() const { return m_nRow_Count; }
    int Cell_Count() const { return static_cast<int>(m_Cells.size()); }
    const Cell& Cell_At(int i) const { return m_Cells[static_cast<size_t>(i)]; }
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::Layer* Popup_Layer(int popup) const { return popup >= 0 && popup < POP_COUNT ? m_pPopup[popup] : nullptr; }
    engine::Label* Popup_Label(int popup) const { return popup >= 0 && popup < POP_COUNT ? m_pPopup_Label[popup] : nullptr; }
    // 0 Yes (or OK), 1 No.
    engine::MenuItem* Popup_Button(int popup, int button) const;
    engine::ColorLayer* Dim_Layer() const { return m_pDim; }
    int Selected_Friend() const { return m_nSelected; }
    bool Active() const { return m_bActive; }
    // Waiting for the Java side's answer to a messenger post.
    bool Java_Pending() const { return m_Java_Wait.Waiting(); }
    float Scroll_Min() const { return m_fScroll_Min; }
    float Scroll_Max() const { return m_fScroll_Max; }

protected:
    // The look of a box: its title's cell and its invite button's cells.
    struct Look {
        float title_y;
        float invite_y;
        float invite_disabled_y;
    };
    // Builds the whole box from the friend list of g_Info; true when built.
    bool Build(const Look& look);

    // The derived box's steps.
    virtual void On_Invate(const Net_Info_Rank& f) = 0;  // labels before the confirmation opens
    virtual void On_Option(const School_Requests::Option_Reply& o) = 0;  // the check's answer
    virtual void On_Reward_Yes() = 0;  // the done popup closed
    // A request of the box on its thread; false (box active again) when not started.
    bool Start(void* (*fn)(void*), const char* name);
    virtual void Retry(int packetType);

    void Open_Popup(int popup);
    // Click, shrink, then popup and dim hidden and then().
    void Close_Popup(int popup, void (Util_Friend_Box::*then)());
    void Hide_Popup(int popup);
    void Then_Active() { Self_Run(true); }
    void Then_Option_Check();
    void Then_Reward();
    // The messenger post went to the Java side: the box stays inactive until
    // its answer, or until the wait gives up.
    void Wait_For_Java();
    // The Java side's answer (0 none yet, 1 sent, other refused), taken only
    // while a post waits for it: sent shows the done popup with doneText
    // (the friend's nickname in it) and disables that friend's button.
    void Take_Java_Answer(int answer, int doneText);

    const Net_Info_Rank* Friend(int i) const { return m_Friends.Get_INFO(i); }
    Cell* Cell_Of(int friendIndex);
    static void* do_Socket_Option_CHK(void* arg);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Base* m_pOwner = nullptr;
    Net_Owner* m_pNet = nullptr;
    bool m_bActive = true;

    NET_INFO_MGR m_Friends;
    std::vector<Cell> m_Cells;
    int m_nRow_Count = 0;
    bool m_bGrabbed = false;
    float m_fTouch_Down = 0.f;
    float m_fGrab_Offset = 0.f;
    float m_fScroll_Min = 0.f;
    float m_fScroll_Max = 0.f;

    Menu_Ex* m_pBack_Menu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pPopup[POP_COUNT] = {};
    engine::Label* m_pPopup_Label[POP_COUNT] = {};
    engine::MenuItem* m_pPopup_Button[POP_COUNT][2] = {};

    int m_nSelected = -1;
    char m_Target_Open_ID[64] = "";
    School_Requests::Target m_Target;
    School_Requests::Option_Reply m_Option;
    std::atomic<int> m_nOption_Ready{0};
    std::atomic<int> m_nActive_Back{0};
    Java_Wait m_Java_Wait;
    pthread_t m_Thread{};

private:
    // Cells placed for the first row's centre at top, each button judged.
    void Place_Rows(float top);
    // A cell's button takes touches while the box is active and the button lies in its band.
    void Button_By_Band(Cell& c);
};
