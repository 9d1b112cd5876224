#pragma once
// The pre-game screen's three boost items and the random item box: the item
// buttons with their check marks, bubbles and prices, the box button, the box
// popup with its upgrade offer, the two drawn-kind slots with their flashes.
// The screen owns one of these, calls Build from its init and Update from its
// per-frame update, and answers the host calls below.
#include <atomic>
#include <functional>
#include "engine/Engine_Fwd.h"

class Menu_Ex;

// What the items need of the screen that holds them.
class Ready_Items_Host {
public:
    virtual ~Ready_Items_Host() = default;
    virtual void Items_Self_Run(bool on) = 0;        // take / give back input
    virtual void Items_Money_Shortage() = 0;         // opens the Money shortage popup
    virtual void Items_Jewel_Shortage() = 0;         // opens the jewel shortage popup
    virtual void Items_Show_Dim(bool on) = 0;        // the screen's shared popup dimmer
    virtual bool Items_Start_Box_Buy() = 0;          // request 15 on a worker thread (reads m_Box_Buy_Kind); started?
    virtual void Items_Top_Bar_Update() = 0;         // writes Money and Star into the top bar
};

class Ready_Items {
public:
    // Box price: the full box price while no kind is held, else half of it
    // (float, truncated).
    static int Box_Price();
    // Icon and bubble cell origins of an item kind; false for a kind outside 0..5.
    static bool Kind_Cells(int kind, float& iconX, float& iconY, float& bubbleX, float& bubbleY);

    // Builds everything on parent (z 10, popup z 100) from the current record.
    void Build(engine::Layer* parent, Ready_Items_Host* host);
    // Per-frame: acts on a finished or refused box purchase.
    void Update();

    void Callback_Item_00(engine::Ref* sender = nullptr);
    void Callback_Item_01(engine::Ref* sender = nullptr);
    void Callback_Item_02(engine::Ref* sender = nullptr);
    void Callback_Item_03(engine::Ref* sender = nullptr);
    void Callback_Box_Rando_Close(engine::Ref* sender = nullptr);
    void Callback_Box_Rando_Buy(engine::Ref* sender = nullptr);
    void Callback_Treasure(engine::Ref* sender = nullptr);
    void Callback_Item_03_End();
    void On_Box_Item_Make();
    void On_Box_Item_Info_Make() {}

    // Written by the box-buy request thread, read by Update (done / refusal
    // set last). m_Box_Buy_Refused: the refusal's result byte (1 Money,
    // 2 jewels, other: input back only), 0 none.
    int m_Box_Buy_Kind = 0;  // 0 random box, 1 upgrade
    std::atomic<int> m_Box_Buy_Done{0};
    std::atomic<int> m_Box_Buy_Refused{0};

    // Nodes the screen or tests may look at.
    Menu_Ex* m_pMenu = nullptr;              // items 0..2 and the box button (tag 100)
    engine::Sprite* m_pCheck[3] = {};
    engine::Sprite* m_pBubble[3] = {};
    engine::Label* m_pPrice[3] = {};
    engine::Label* m_pBox_Price = nullptr;
    engine::Sprite* m_pSale = nullptr;
    engine::Sprite* m_pKind_Icon[2] = {};    // [0] kind 0 slot, [1] kind 1 slot
    engine::Sprite* m_pKind_Bubble[2] = {};
    engine::Sprite* m_pFlash[2][2] = {};     // [slot][Eff_Flash_01, Eff_Flash_02]
    engine::Layer* m_pPopup = nullptr;
    engine::Sprite* m_pPopup_Box = nullptr;
    engine::Node* m_pOffer[3] = {};          // picture, upgrade menu, label (built only when offered)
    engine::MenuItem* m_pBox_Button = nullptr;

private:
    void Toggle(int i);
    void Close_Popup(std::function<void()> then);
    void Flash(int slot, bool withEnd);
    void Fade_Flash(int slot);

    engine::Layer* m_pParent = nullptr;
    Ready_Items_Host* m_pHost = nullptr;
};
