#pragma once
// The card-pack shop (scene 8): the products on sale (request 111, once per
// login) as a fixed top entry and a scrolling column of rows, each with a
// detail page and a buy button; a purchase (request 17) is tested against the
// bag and the balances first, and the server decides which cards the pack
// holds. The bought pack then opens through the card-pack effect. Coin and
// jewel shortages lead to the shop, the bag button to the card bag, the diary
// button to the card diary.
//
// The members are the screen's state as its tests read it. Request threads
// write only g_Info, the purchase state below and the hand-over record; the
// per-frame update makes every screen change.
#include <pthread.h>

#include <atomic>

#include "Card_Pack.h"
#include "Net_Owner.h"
#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;
class Scene_Util_Effect_Card;

// One product as the list shows it: the fixed top entry or a scrolling row.
struct Pack_Row_Info {
    int m_nPack_ID = -1;
    engine::Sprite* m_pSprite = nullptr;
    engine::Label* m_pPrice_Label = nullptr;
    float m_fPrice_X = 0.f;
    Menu_Ex* m_pMenu_Detail = nullptr;
    Menu_Ex* m_pMenu_Pick = nullptr;
    engine::Sprite* m_pMark = nullptr;  // null: no badge
};

class Scene_CHAR_Book : public Scene_Base {
public:
    enum { PT_CS_CHAR_BUY = 17, PT_CS_SHOP_PRODUCT_LIST = 111 };

    static Scene_CHAR_Book* create();
    // An engine scene holding a new pack shop (nothing calls it).
    static engine::Scene* scene();
    Scene_CHAR_Book();
    ~Scene_CHAR_Book() override;
    bool init() override;

    // ---- list, touches and per-frame update
    void updateTime_Process(float dt);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void Self_Run(bool on);
    void Callback_Detail(engine::Ref* sender);
    void Callback_Pack_Info_Close(engine::Ref* sender);
    void Callback_Pack_Info_Close_End();

    // ---- purchase, popups and the ways out
    void Callback_Pick(engine::Ref* sender);
    void On_Box_Shop_Money();
    void On_Box_Shop_Jewel();
    void Callback_Money_Yes(engine::Ref* sender);
    void Callback_Money_Yes_End();
    void Callback_Money_No(engine::Ref* sender);
    void Callback_Money_No_End();
    void Callback_Jewel_Yes(engine::Ref* sender);
    void Callback_Jewel_Yes_End();
    void Callback_Jewel_No(engine::Ref* sender);
    void Callback_Jewel_No_End();
    void Callback_Shortage_Yes(engine::Ref* sender);
    void Callback_Shortage_Yes_End();
    void Callback_Back(engine::Ref* sender);
    void Callback_Bag(engine::Ref* sender);
    void Callback_Diary_Slot(engine::Ref* sender);
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void Self_Clean() override;
    void Result_Alarm_Box(int packetType, int action) override;

    // ---- requests
    int NET_SHOP_PRODUCT_LIST();
    int NET_CHAR_BUY();
    static void* do_Socket_Shop_Product_List(void* arg);
    static void* do_Socket_Scene_CHAR_Buy(void* arg);

    // ---- screen state
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    unsigned char m_bTouch_Enable = 1;
    unsigned char m_bList_Drag = 0;
    float m_fList_Drag_Anchor = 0.f;
    float m_fList_Top_Limit = 0.f;     // lowest centre of the first row
    float m_fList_Bottom_Limit = 0.f;  // highest
    Menu_Ex* m_pMenu_Main = nullptr;
    // 1: the product list may be built (set by init or by a product-list reply).
    std::atomic<int> m_nList_Rebuild{0};
    Pack_Row_Info m_Top_Row;
    Pack_Row_Info* m_pRow_List = nullptr;  // owned
    int m_nRow_Count = 0;
    engine::DigitLabel* m_pMoney_Label = nullptr;
    engine::DigitLabel* m_pStar_Label = nullptr;
    engine::ColorLayer* m_pDimmer = nullptr;
    engine::Layer* m_pPopup_Shortage = nullptr;
    engine::Layer* m_pPopup_Money = nullptr;
    engine::Layer* m_pPopup_Jewel = nullptr;
    engine::Layer* m_pPopup_Pack_Info = nullptr;
    engine::Sprite* m_pPack_Detail = nullptr;
    // The opening of a bought pack, and whether one runs.
    Scene_Util_Effect_Card* m_pEffect = nullptr;
    bool m_bOpening = false;

    // ---- purchase state
    Book_Info m_Book_Info[Card_Pack::kPack_Count];
    int m_nProduct_Index = -1;  // the product bought (the server's echo once it answered)
    int m_nCard_UID[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    int m_nCard_Kind[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    int m_nCard_Pos[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    int m_nCard_Count = 0;  // cards of the last purchase the reply carried
    // 1: a purchase succeeded and its pack is to be opened.
    std::atomic<int> m_nNet_Done{0};
    pthread_t m_Thread{};
    Net_Owner m_Net{this};

private:
    // init, in order.
    void Build_Background();
    void Build_Main_Menu();
    void Build_Counters();
    void Build_Sparkle();
    void Build_Popups();
    engine::Layer* Build_Popup();
    // The rows of the products in the record.
    void Build_List();
    void Build_Row(Pack_Row_Info& row, const SHOP_PRODUCT_INFO& product, int tag, float y, int z);
    // Puts price, badge and buttons on the row's strip where it stands now.
    void Place_Row_Parts(Pack_Row_Info& row);
    void Move_Rows(float y0);
    // Row buttons on inside the visible window, off outside it.
    void Apply_Visible_Window();
    static void Enable_Row(Pack_Row_Info& row, bool on);
    void Show_Counters();

    void Open_Popup(engine::Layer* popup);
    void Close_Popup(engine::Layer* popup, void (Scene_CHAR_Book::*end)());
    // A popup (also while it shrinks) or the pack's opening is up.
    bool Modal_Open() const;
    void Hide_Popup(engine::Layer* popup);
    void Leave_For_Shop(int tab);

    // The tag of the button pressed (-1 without one).
    static int Tag_Of(engine::Ref* sender);
    // The product list entry t, when there is one.
    bool Product(int t, SHOP_PRODUCT_INFO& out) const;
    void Start_Request(int packetType);
    void Hand_Over(int packetType, int result);
    void Apply_Reply(int packetType, int result);
    void Start_Opening();

    // Reply hand-over from the request thread: result first, type last.
    int m_nReply_Result = 0;
    std::atomic<int> m_nReply_Type{0};
};
