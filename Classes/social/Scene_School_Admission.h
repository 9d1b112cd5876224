#pragma once
// The school picker: the player chooses a level, a city, a district and a
// school from the school tables, or takes the school of a playing friend, and
// joins it (request 95); once joined, the lobby's world tab follows. No screen
// opens it yet: only Scene_School_Admission::create() (or scene()) builds it.
#include <pthread.h>

#include <atomic>
#include <string>

#include "Net_Owner.h"
#include "Scene_Base.h"
#include "School_Requests.h"
#include "engine/Engine_Fwd.h"

class Game_Info_Rank;
class Menu_Ex;

class Scene_School_Admission : public Scene_Base {
public:
    enum { PT_CS_SCHOOL_ADMISSION = School_Requests::PT_CS_SCHOOL_ADMISSION };
    enum { SLOT_LEVEL = 0, SLOT_CITY = 1, SLOT_DISTRICT = 2, SLOT_SCHOOL = 3, SLOT_COUNT = 4 };
    enum { LIST_NONE = -1, LIST_ROWS = 100, FRIEND_ROWS_MIN = 3 };
    static constexpr float LIST_PITCH = 58.f;    // design points between list rows
    static constexpr float FRIEND_PITCH = 80.f;  // between friend rows
    static constexpr float FRIEND_BAND_LOW = 0.05f;
    static constexpr float FRIEND_BAND_HIGH = 0.29f;
    static constexpr float TAP_SLOP = 10.f;

    static Scene_School_Admission* create();
    // A new engine scene holding a new picker.
    static engine::Scene* scene();
    Scene_School_Admission();
    ~Scene_School_Admission() override;
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;
    void updateTime_Process(float dt);

    void Callback_Close(engine::Ref* sender);
    void Callback_A(engine::Ref* sender);
    void Callback_B(engine::Ref* sender);
    void Callback_C(engine::Ref* sender);
    void Callback_D(engine::Ref* sender);
    void Callback_Admission(engine::Ref* sender);
    void Callback_Find_School_Close(engine::Ref* sender);
    void Callback_Find_School_Alarm_Close(engine::Ref* sender);
    void Callback_Admission_School_No(engine::Ref* sender);
    void Callback_Admission_School_Yes(engine::Ref* sender);
    void Callback_List_Friend(engine::Ref* sender);

    int NET_SCHOOL_ADMISSION();
    static void* do_Socket_School_Admission(void* arg);

    // ---- read by tests
    int Open_List() const { return m_nList_Kind; }
    int List_Rows() const { return m_nRows_Used; }
    const std::string& List_Text(int i) const { return m_Rows[i].text; }
    unsigned short List_ID(int i) const { return m_Rows[i].id; }
    engine::Sprite* List_Row(int i) const { return m_Rows[i].button; }
    const std::string& Slot_Text(int slot) const { return m_Slot[slot].text; }
    int Slot_Row(int slot) const { return m_Slot[slot].row; }
    engine::Label* Slot_Label(int slot) const { return m_Slot[slot].label; }
    unsigned short Chosen_School() const { return m_wChosen; }
    engine::Layer* List_Popup() const { return m_pList_Popup; }
    engine::Layer* Notice_Popup() const { return m_pNotice; }
    engine::Label* Notice_Label() const { return m_pNotice_Label; }
    engine::Layer* Confirm_Popup() const { return m_pConfirm; }
    engine::Label* Confirm_Name() const { return m_pConfirm_Name; }
    Menu_Ex* Main_Menu() const { return m_pMain_Menu; }
    engine::MenuItem* Button(int i) const { return i >= 0 && i < 6 ? m_pButton[i] : nullptr; }
    engine::MenuItem* Confirm_Yes() const { return m_pConfirm_Yes; }
    engine::MenuItem* Confirm_No() const { return m_pConfirm_No; }
    engine::MenuItem* Notice_OK() const { return m_pNotice_OK; }
    engine::MenuItem* List_Close() const { return m_pList_Close; }
    int Friend_Rows() const { return m_nFriend_Rows; }
    int Friends_Shown() const { return m_nFriends; }
    const Game_Info_Rank& Friend_Row(int i) const;
    bool Request_Running() const { return m_Net.Busy(); }
    // Main menu buttons in order: close, level, city, district, school, join.
    enum { BTN_CLOSE, BTN_LEVEL, BTN_CITY, BTN_DISTRICT, BTN_SCHOOL, BTN_JOIN };

private:
    struct Slot {
        std::string text;
        int row = -1;
        engine::Label* label = nullptr;
    };
    struct List_Row_Info {
        unsigned short id = 0;
        std::string text;
        engine::Sprite* button = nullptr;
        engine::Label* label = nullptr;
    };

    void Build_Main();
    void Build_List_Popup();
    void Build_Notice();
    void Build_Confirm();
    void Build_Friends();
    // The level slot's table (0 to 2), -1 while no level is chosen.
    int Level() const;
    bool Chosen(int slot) const;
    void Open_List_Of(int kind, const std::vector<std::string>& texts, const std::vector<unsigned short>& ids);
    void Place_List(float first);
    void Place_Friends(float first);
    void Choose(int row);
    void Close_List();
    // A friend row's select button takes touches while the screen does and it lies in the band.
    void Friend_Button_By_Band(int i);
    // The list, the notice or the confirmation covers the screen.
    bool Modal_Open() const;
    // The main menu, the friend rows' buttons and their drag; on only while
    // no popup covers the screen.
    void Self_Run(bool on);
    void Notice(int text);
    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, bool join);
    void Start_Admission();
    void Leave();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    bool m_bInput = true;
    bool m_bDragging = false;
    float m_fDrag_Offset = 0.f;
    float m_fLowest = 0.f;
    float m_fHighest = 0.f;
    float m_fTouch_Start = -1000.f;
    Slot m_Slot[SLOT_COUNT];
    Menu_Ex* m_pMain_Menu = nullptr;
    engine::MenuItem* m_pButton[6] = {};
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pList_Popup = nullptr;
    engine::Node* m_pList_Node = nullptr;
    engine::Layer* m_pNotice = nullptr;
    engine::Label* m_pNotice_Label = nullptr;
    engine::MenuItem* m_pNotice_OK = nullptr;
    engine::MenuItem* m_pList_Close = nullptr;
    engine::Layer* m_pConfirm = nullptr;
    engine::Label* m_pConfirm_Name = nullptr;
    engine::MenuItem* m_pConfirm_Yes = nullptr;
    engine::MenuItem* m_pConfirm_No = nullptr;
    List_Row_Info m_Rows[LIST_ROWS];
    int m_nRows_Used = 0;
    int m_nList_Kind = LIST_NONE;
    int m_nTouched_Row = -1;
    unsigned short m_wChosen = 0;
    School_Requests::Admission m_Admission;
    pthread_t m_Thread{};
    std::atomic<int> m_nLeave{0};
    std::atomic<int> m_nRefused{0};
    Game_Info_Rank* m_pFriend_Rows = nullptr;
    int m_nFriend_Rows = 0;
    int m_nFriends = 0;
    bool m_bFriend_Drag = false;
    float m_fFriend_Offset = 0.f;
    float m_fFriend_Lowest = 0.f;
    float m_fFriend_Highest = 0.f;
    Net_Owner m_Net;
};
