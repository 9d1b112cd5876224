#pragma once
// The mailbox (scene 10): the player's posts in rows that scroll, a read
// button per post, and two receive-all buttons (all Choco, all Money). Opening
// asks for the list (request 47); reading asks for the post or posts
// (request 49), whose reply brings the list left and the reward: a new total,
// cards shown by the card-pack effect (and added when the bag holds them all),
// a jewel box, or a result popup. Close and back return to the scene that
// opened it.
#include <pthread.h>

#include <atomic>
#include <vector>

#include "Net_Owner.h"
#include "POST_INFO.h"
#include "Post_Replies.h"
#include "Row_Window.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"
#include "engine/HttpClient.h"

class Menu_Ex;
class Scene_Util_Effect_Card;
class Util_Effect_Jewel_Box;

// One row of the list: the post it shows (a filler row shows none and has
// only its background).
struct POST_ROW {
    POST_INFO s_Post{};
    bool s_bFiller = false;
    engine::Sprite* s_pBg = nullptr;
    engine::Sprite* s_pHead = nullptr;
    engine::Label* s_pName = nullptr;
    engine::Label* s_pReward = nullptr;
    engine::Label* s_pStatus = nullptr;
    Menu_Ex* s_pMenu = nullptr;
};

class Scene_Post : public Scene_Base, public engine::HttpTarget {
public:
    enum { PT_CS_POST_LIST = 47, PT_CS_POST_READ = 49 };
    // Rows the list always shows (filler rows make up the rest).
    enum { ROWS_SHOWN = 5 };
    enum { OVERLAY_NONE = 0, OVERLAY_CARDS = 1, OVERLAY_BOX = 2 };

    static Scene_Post* create();
    Scene_Post();
    ~Scene_Post() override;
    bool init() override;

    void updateTime_Process(float dt);

    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override { Callback_Back(nullptr); }
    void keyMenuClicked() override {}

    // Touch, keys, the top menu and every read button, together; on only
    // while no popup or effect covers the list.
    void Self_Run(bool on);
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    void Callback_Back(engine::Ref* sender);
    void Callback_List_Post(engine::Ref* sender);
    void Callback_All_Choco(engine::Ref* sender);
    void Callback_All_Money(engine::Ref* sender);
    void Callback_Post_Close(engine::Ref* sender);
    void Callback_Post_Close_End();
    void Callback_Shortage_Yes(engine::Ref* sender);
    void Callback_Shortage_Yes_End();

    // A head picture for one row: the tag is "list load/player index/row".
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) override;

    // Request threads; outcome as Net_Request::Run.
    int NET_POST_LIST();
    int NET_POST_READ();
    static void* do_Socket_Scene_Post(void* arg);
    static void* do_Socket_Scene_Post_Read(void* arg);

    // ---- read by tests
    int Row_Count() const { return static_cast<int>(m_Rows.size()); }
    const POST_ROW& Row(int i) const { return m_Rows[static_cast<size_t>(i)]; }
    unsigned short Post_List_Count_Max() const { return m_wPost_List_Count_Max; }
    engine::MenuItem* Close_Button() const { return m_pClose; }
    engine::MenuItem* All_Choco_Button() const { return m_pAll_Choco; }
    engine::MenuItem* All_Money_Button() const { return m_pAll_Money; }
    Menu_Ex* Top_Menu() const { return m_pTop_Menu; }
    engine::Sprite* Empty_Picture() const { return m_pEmpty; }
    engine::ColorLayer* Dimmer() const { return m_pDimmer; }
    engine::Layer* Result_Popup() const { return m_pResult_Popup; }
    engine::Sprite* Result_Head() const { return m_pResult_Head; }
    engine::Label* Result_Line_1() const { return m_pResult_Line_1; }
    engine::Label* Result_Line_2() const { return m_pResult_Line_2; }
    engine::MenuItem* Result_OK() const { return m_pResult_OK; }
    engine::Layer* Shortage_Popup() const { return m_pShortage_Popup; }
    engine::MenuItem* Shortage_OK() const { return m_pShortage_OK; }
    Scene_Util_Effect_Card* Card_Effect() const { return m_pCard_Effect; }
    Util_Effect_Jewel_Box* Reward_Box() const { return m_pReward_Box; }
    int Overlay() const { return m_nOverlay; }
    int Selected_Post_Index() const { return m_nSelected_Post_Index; }
    int Read_Mode() const { return m_nRead_Mode; }
    int List_Load() const { return m_nList_Load; }
    float Low_Bound() const { return m_fDrag_Low; }
    float High_Bound() const { return m_fDrag_High; }
    bool Request_Running() const { return m_Net.Busy(); }
    bool Input_On() const;

private:
    void Build_Frame();
    void Build_Top_Menu();
    void Build_Result_Popup();
    void Build_Shortage_Popup();
    void Build_Effects();

    // The reply's screen part, taken over on the GL thread.
    void Take_Reply();
    void Take_Up_List();
    void Build_Row(int i);
    // The rows laid out from row 0's centre height: those on screen, those it
    // takes off and row 0 (a drag holds the list by it); read buttons outside
    // the band are off.
    void Place_Rows(float firstY);
    void Place_Row(size_t i, float firstY);
    // A row's read button takes touches as the screen does.
    void Touch_Row(size_t i);
    void Free_Rows();
    void Enable_Receive_All();
    // The popup of a post being read: its head and two lines.
    void Compose_Result_Popup(const POST_INFO& post);

    bool Cards_Shown() const;
    bool Box_Shown() const;
    // A popup or an effect covers the list: the input stays off.
    bool Modal_Open() const;

    void Start_List();
    void Start_Read();
    // Rows off, input off, request 49 in this mode.
    void Read(int mode);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    bool m_bDrag = false;
    float m_fDrag_Offset = 0.f;
    float m_fDrag_Low = 0.f;
    float m_fDrag_High = 0.f;

    Menu_Ex* m_pTop_Menu = nullptr;
    engine::MenuItem* m_pClose = nullptr;
    engine::MenuItem* m_pAll_Choco = nullptr;
    engine::MenuItem* m_pAll_Money = nullptr;
    engine::Sprite* m_pEmpty = nullptr;

    std::vector<POST_ROW> m_Rows;
    // What the last layout and input switch reached (the first after a take-up reaches every row).
    Row_Window m_Placed;
    Row_Window m_Touched;
    // Posts of the last reply; rows shown once a list is taken up (filler rows included).
    unsigned short m_wPost_List_Count_Max = 0;
    std::vector<POST_INFO> m_Posts;

    int m_nRead_Mode = 0;
    int m_nSelected_Post_Index = -1;
    int m_nReward_Type = -1;
    int m_nOverlay = OVERLAY_NONE;
    int m_nList_Load = 0;

    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Layer* m_pResult_Popup = nullptr;
    engine::Sprite* m_pResult_Head = nullptr;
    engine::Label* m_pResult_Line_1 = nullptr;
    engine::Label* m_pResult_Line_2 = nullptr;
    engine::MenuItem* m_pResult_OK = nullptr;
    engine::Layer* m_pShortage_Popup = nullptr;
    engine::MenuItem* m_pShortage_OK = nullptr;
    Scene_Util_Effect_Card* m_pCard_Effect = nullptr;
    Util_Effect_Jewel_Box* m_pReward_Box = nullptr;
    bool m_bJewel_Box = false;
    int m_nJewel_Won = 0;

    // Written by the request threads before the flag that announces them.
    std::vector<POST_INFO> m_Reply_Posts;
    int m_nReply_Result = -1;
    Post_Reply::Reward m_Reply_Reward;
    std::atomic<int> m_bList_Ready{0};
    // Set on the GL thread when the flag is taken: the list waits for this frame's step.
    bool m_bList_Waiting = false;

    pthread_t m_Thread{};
    Net_Owner m_Net;
};
