// The card bag's money matters: selling the card of the information popup,
// buying bag places, the coin and jewel shortage popups that lead to the shop,
// and the capsule path that no button reaches.
#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Scene_CHAR_Buy.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/RotateBy.h"
#include "engine/Spawn.h"
#include "engine/TintTo.h"

using namespace card_bag;

// ===========================================================================
// selling
// ===========================================================================

void Scene_CHAR_Buy::Callback_CHAR_Info_Sell(engine::Ref*) {
    Close_Popup(m_pPopup_Card_Info, &Scene_CHAR_Buy::Callback_CHAR_Info_Sell_End);
}

// The selling question takes the place of the information popup, which is hidden before the next
// one opens. The price comes from m_nInfo_Kind and m_nInfo_Level, which On_CARD_INFO stored when
// the information popup was opened, so both must still describe that card here.
void Scene_CHAR_Buy::Callback_CHAR_Info_Sell_End() {
    m_pPopup_Card_Info->setVisible(false);
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    // Text 174 serves as the format and the price is its one argument; passing the size of the
    // local buffer gives the formatter its limit.
    g_TEXT.Format_Text(text, sizeof text, 174, Card_Rules::Sell_Price(m_nInfo_Kind, m_nInfo_Level));
    m_pSell_Price_Label->setString(text);
    Open_Popup(m_pPopup_Sell);
}

void Scene_CHAR_Buy::Callback_Card_Sell_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Sell, &Scene_CHAR_Buy::Callback_Card_Sell_Yes_End);
}

// Unlike the No path, this one does not call Self_Run(true): the request starts while the bag is
// still held back.
void Scene_CHAR_Buy::Callback_Card_Sell_Yes_End() {
    QV_LOGD(kTag, "Scene_CHAR_Buy::Callback_Card_Sell_Yes_End");
    Hide_Popup(m_pPopup_Sell);
    Start_Request(PT_CS_CARD_SELL);
}

void Scene_CHAR_Buy::Callback_Card_Sell_No(engine::Ref*) {
    Close_Popup(m_pPopup_Sell, &Scene_CHAR_Buy::Callback_Card_Sell_No_End);
}

// No leads back to the bag and not to the information popup, which Callback_CHAR_Info_Sell_End has
// already hidden.
void Scene_CHAR_Buy::Callback_Card_Sell_No_End() {
    Hide_Popup(m_pPopup_Sell);
    Self_Run(true);
}

// ===========================================================================
// bag places
// ===========================================================================

void Scene_CHAR_Buy::Callback_Add_Slot(engine::Ref*) { Open_Popup(m_pPopup_Slot_Buy); }

void Scene_CHAR_Buy::Callback_Card_Slot_Buy_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Slot_Buy, &Scene_CHAR_Buy::Callback_Card_Slot_Buy_Yes_End);
}

// The purchase is judged after the question has closed, from the values g_Info holds at that
// moment. No branch calls Self_Run(true) here: a full bag and a shortage each open another popup
// whose own closing step hands the screen back, and the third branch starts a request.
void Scene_CHAR_Buy::Callback_Card_Slot_Buy_Yes_End() {
    Hide_Popup(m_pPopup_Slot_Buy);
    switch (Card_Rules::Bag_Purchase(g_Info.m_CHAR_Slot, g_Info.m_CHAR_Slot_Add, g_Info.m_CHAR_Slot_Max,
                                     g_Info.Get_Star(), g_Info.m_CHAR_Slot_Price)) {
        case Card_Rules::BUY_FULL:
            Open_Popup(m_pPopup_Slot_Max);
            break;
        case Card_Rules::BUY_REQUEST:
            Start_Request(PT_CS_SLOT_EXPEND);
            break;
        // The price of a place is weighed against Get_Star(), so a shortage goes to the jewel
        // popup and not to the coin one.
        case Card_Rules::BUY_SHORT:
            On_Box_Shop_Jewel();
            break;
    }
}

void Scene_CHAR_Buy::Callback_Card_Slot_Buy_No(engine::Ref*) {
    Close_Popup(m_pPopup_Slot_Buy, &Scene_CHAR_Buy::Callback_Card_Slot_Buy_No_End);
}

void Scene_CHAR_Buy::Callback_Card_Slot_Buy_No_End() {
    Hide_Popup(m_pPopup_Slot_Buy);
    Self_Run(true);
}

// Closes the popup that says the bag can grow no further. The similarly named
// Callback_CHAR_Alarm_Close belongs to m_pPopup_Alarm, the notice a tapped card can raise.
void Scene_CHAR_Buy::Callback_Alarm_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Slot_Max, &Scene_CHAR_Buy::Callback_Alarm_Close_End);
}

void Scene_CHAR_Buy::Callback_Alarm_Close_End() {
    Hide_Popup(m_pPopup_Slot_Max);
    Self_Run(true);
}

// ===========================================================================
// shortages
// ===========================================================================

// Every caller has taken the input away already.
void Scene_CHAR_Buy::On_Box_Shop_Money() { Open_Popup(m_pPopup_Money); }

// Serves whatever is paid from Get_Star(): bag places and the capsules of kind 2 and 3. As with
// the coin popup, the input must be taken away before the call, because the No answer gives it
// back.
void Scene_CHAR_Buy::On_Box_Shop_Jewel() { Open_Popup(m_pPopup_Jewel); }

// The tab is stored before Move_Scene, so it is already set when the change of scene is asked for.
// The coin popup passes 0 and the jewel popup passes 1. The dimmer is still used after Self_Clean,
// so Self_Clean must leave that node alive.
void Scene_CHAR_Buy::Open_Shop(int tab) {
    Self_Clean();
    m_pDimmer->setVisible(false);
    g_Scene_Shop_Tab = tab;
    Info::Move_Scene(7, 6);
}

void Scene_CHAR_Buy::Callback_Money_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Money, &Scene_CHAR_Buy::Callback_Money_Yes_End);
}

// Yes leaves the bag for the shop, so the popup is merely made invisible and no input is given
// back, in contrast to the No answer.
void Scene_CHAR_Buy::Callback_Money_Yes_End() {
    m_pPopup_Money->setVisible(false);
    Open_Shop(0);
}

void Scene_CHAR_Buy::Callback_Money_No(engine::Ref*) {
    Close_Popup(m_pPopup_Money, &Scene_CHAR_Buy::Callback_Money_No_End);
}

// Staying in the bag ends the shortage, so the input that was taken before the popup opened is
// returned here. Without this call the bag would stay deaf after a No.
void Scene_CHAR_Buy::Callback_Money_No_End() {
    Hide_Popup(m_pPopup_Money);
    Give_Input_Back();
}

void Scene_CHAR_Buy::Callback_Jewel_Yes(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_CHAR_Buy::Callback_Jewel_Yes_End);
}

void Scene_CHAR_Buy::Callback_Jewel_Yes_End() {
    m_pPopup_Jewel->setVisible(false);
    Open_Shop(1);
}

void Scene_CHAR_Buy::Callback_Jewel_No(engine::Ref*) {
    Close_Popup(m_pPopup_Jewel, &Scene_CHAR_Buy::Callback_Jewel_No_End);
}

void Scene_CHAR_Buy::Callback_Jewel_No_End() {
    Hide_Popup(m_pPopup_Jewel);
    Give_Input_Back();
}

// ===========================================================================
// capsules: kept for a purchase that card packs replaced; nothing binds them
// ===========================================================================

namespace {

// Checks the balance, then starts the thread. Kind 1 is paid with coins, the others from
// Get_Star(). Kinds count from 1 and prices from 0, so kind must be at least 1: kind 3 reads
// m_Capsule_Price[2]. A balance equal to the price is enough, since the test is a strict
// less-than.
void Capsule(Scene_CHAR_Buy* bag, int kind) {
    Play(kClick);
    // Input goes first because both shortage popups rely on their caller having taken it away; the
    // early return below leaves it to their answers to restore it.
    bag->Self_Run(false);
    const int price = g_Info.m_Capsule_Price[kind - 1];
    const bool coins = kind == 1;
    if ((coins ? g_Info.Get_Money() : g_Info.Get_Star()) < price) {
        if (coins) {
            bag->On_Box_Shop_Money();
        } else {
            bag->On_Box_Shop_Jewel();
        }
        return;
    }
    bag->m_pDimmer->setVisible(true);
    bag->m_nCapsule_Kind = kind;
    // The dimmer and the kind are set before the thread exists. If it cannot start, no posted step
    // will follow, so the dimmer and the input are put back on the spot.
    if (!Net_Start(&bag->m_Net, &Scene_CHAR_Buy::do_Socket_Scene_CHAR_Buy2, bag, &bag->m_Thread)) {
        QV_LOGE(kTag, "capsule thread not started");
        bag->m_pDimmer->setVisible(false);
        bag->Self_Run(true);
    }
}

}  // namespace

void Scene_CHAR_Buy::Callback_Capsule_0(engine::Ref*) { Capsule(this, 1); }
void Scene_CHAR_Buy::Callback_Capsule_1(engine::Ref*) { Capsule(this, 2); }
void Scene_CHAR_Buy::Callback_Capsule_2(engine::Ref*) { Capsule(this, 3); }

void* Scene_CHAR_Buy::do_Socket_Scene_CHAR_Buy2(void* arg) {
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    // The thread sends nothing: the screen it took is handed back, so the
    // dimmer does not stay over a dead screen.
    Net_Owner* owner = &self->m_Net;
    // The nodes are not touched on the network thread itself: the change is posted to the
    // Director, and it is dropped when the owner is no longer present.
    engine::Director::instance().post([self, owner] {
        if (!owner->Present()) return;
        self->m_pDimmer->setVisible(false);
        self->Self_Run(true);
    });
    Net_Thread_End(owner, Net_Request::OK, PT_CS_CHAR_BUY);
    return nullptr;
}

// The two flashes turn a quarter circle in opposite directions while their tint runs to black,
// both within half a second. Results 1 and 2 have a sound each; with another value the labels
// appear silently.
void Scene_CHAR_Buy::Callback_CHAR_Info_Effect_End() {
    m_pOk_Flash_1->setVisible(true);
    m_pOk_Flash_2->setVisible(true);
    m_pOk_Flash_1->runAction(
        engine::Spawn::create({engine::RotateBy::create(0.5f, 90.f), engine::TintTo::create(0.5f, 0, 0, 0)}));
    m_pOk_Flash_2->runAction(
        engine::Spawn::create({engine::RotateBy::create(0.5f, -90.f), engine::TintTo::create(0.5f, 0, 0, 0)}));
    for (engine::Label* l : m_pOk_Label) l->setVisible(true);
    if (m_wCapsule_Result == 1) Play("SOUND_capsule_avatar.wav");
    if (m_wCapsule_Result == 2) Play("SOUND_capsule_money.wav");
}

void Scene_CHAR_Buy::Callback_Ok(engine::Ref*) { Close_Popup(m_pPopup_Ok, &Scene_CHAR_Buy::Callback_Ok_End); }

void Scene_CHAR_Buy::Callback_Ok_End() {
    Hide_Popup(m_pPopup_Ok);
    Self_Run(true);
}
