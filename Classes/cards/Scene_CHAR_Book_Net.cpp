// The card-pack shop's purchase: the test before a buy, the requests for the
// product list (111) and the purchase (17), what their replies change on the
// screen, the alarm box's answers, and the opening of a bought pack.
#include <vector>

#include "Card_Bag_Layout.h"
#include "Card_Pack_Replies.h"
#include "Info.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Book.h"
#include "Scene_Util_Effect_Card.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"

using card_bag::kClick;
using card_bag::Play;

namespace {

const char* const kTag = "Scene_CHAR_Book";

}  // namespace

// ===========================================================================
// the purchase
// ===========================================================================

void Scene_CHAR_Book::Callback_Pick(engine::Ref* sender) {
    Play(kClick);
    Self_Run(false);
    const int t = Tag_Of(sender);
    SHOP_PRODUCT_INFO p{};
    if (!Product(t, p)) {
        Self_Run(true);
        return;
    }
    switch (Card_Pack::Decide(p, Own_Cards::Count(), g_Info.m_CHAR_Slot, g_Info.Get_Money(), g_Info.Get_Star())) {
        case Card_Pack::BAG_FULL:
            Open_Popup(m_pPopup_Shortage);
            break;
        case Card_Pack::SHORT_MONEY:
            On_Box_Shop_Money();
            break;
        case Card_Pack::SHORT_STAR:
            On_Box_Shop_Jewel();
            break;
        case Card_Pack::NO_PRICE:
            Self_Run(true);
            break;
        case Card_Pack::BUY:
            // The balances change only as the reply says.
            m_pDimmer->setVisible(true);
            m_nProduct_Index = t;
            Start_Request(PT_CS_CHAR_BUY);
            break;
    }
}

void Scene_CHAR_Book::Start_Opening() {
    SHOP_PRODUCT_INFO p{};
    const bool pictured = Product(m_nProduct_Index, p) && Card_Pack::Valid_Pack(p.m_Pack_ID);
    if (!pictured || m_nCard_Count < 1 || m_pEffect == nullptr) {
        // Nothing that could picture the pack: the cards are in the bag all the same.
        QV_LOGW(kTag, "product %d (pack %d, %d cards) bought, no opening shown", m_nProduct_Index, p.m_Pack_ID,
                m_nCard_Count);
        m_pDimmer->setVisible(false);
        Self_Run(true);
        return;
    }
    const Book_Info& b = m_Book_Info[p.m_Pack_ID];
    Scene_Util_Effect_Card::Pack_Look look;
    look.m_Cards = m_nCard_Count;
    look.m_Package_Sheet = b.m_Package_Sheet;
    look.m_Package = engine::Point(b.m_fPackage_X, b.m_fPackage_Y);
    look.m_Body_Sheet = b.m_Body_Sheet;
    look.m_Body = engine::Point(b.m_fBody_X, b.m_fBody_Y);
    look.m_Lid_Sheet = Card_Pack::Lid_Sheet(b.m_nLid_Type);
    look.m_Strip_Sheet = b.m_Lid_Sheet;
    look.m_Strip = engine::Point(b.m_fLid_X, b.m_fLid_Y);

    // Each card as its owned record says; a card the bag had no room for shows an empty place.
    const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
    int ids[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    for (int k = 0; k < m_nCard_Count; ++k) {
        const int pos = m_nCard_Pos[k];
        if (pos >= 0 && pos < static_cast<int>(owned.size())) ids[k] = owned[static_cast<size_t>(pos)].m_CHAR_Index;
    }
    // The effect dims the screen itself.
    m_pDimmer->setVisible(false);
    m_pEffect->Effect(this, 1, look, ids, m_nCard_Count);
    // The shop's own back key stays in charge while the pack opens.
    m_pEffect->setKeypadEnabled(false);
    m_bOpening = true;
}

// ===========================================================================
// starting and answering
// ===========================================================================

void Scene_CHAR_Book::Start_Request(int packetType) {
    void* (*thread)(void*) = nullptr;
    if (packetType == PT_CS_CHAR_BUY) thread = &Scene_CHAR_Book::do_Socket_Scene_CHAR_Buy;
    if (packetType == PT_CS_SHOP_PRODUCT_LIST) thread = &Scene_CHAR_Book::do_Socket_Shop_Product_List;
    if (thread == nullptr) return;
    Self_Run(false);
    if (Net_Start(&m_Net, thread, this, &m_Thread)) return;
    QV_LOGE(kTag, "request %d not started: the shop is usable again", packetType);
    m_pDimmer->setVisible(false);
    Self_Run(true);
}

void Scene_CHAR_Book::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        // The same request again; a purchase asks for the product still selected.
        Start_Request(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

void Scene_CHAR_Book::Hand_Over(int packetType, int result) {
    m_nReply_Result = result;
    m_nReply_Type.store(packetType, std::memory_order_release);
}

void Scene_CHAR_Book::Apply_Reply(int packetType, int result) {
    if (packetType == PT_CS_SHOP_PRODUCT_LIST) {
        // With a list the update builds it; without one the screen stays empty but usable.
        if (result != 0) QV_LOGW(kTag, "PT_CS_SHOP_PRODUCT_LIST: result %d, no list", result);
        Self_Run(true);
        return;
    }
    if (packetType != PT_CS_CHAR_BUY) return;
    if (result == 0) return;  // the opening follows
    if (result == 1) {
        On_Box_Shop_Money();
    } else if (result == 2) {
        On_Box_Shop_Jewel();
    } else {
        QV_LOGW(kTag, "PT_CS_CHAR_BUY: result %d, nothing bought", result);
        m_pDimmer->setVisible(false);
        Self_Run(true);
    }
}

// ===========================================================================
// threads
// ===========================================================================

void* Scene_CHAR_Book::do_Socket_Shop_Product_List(void* arg) {
    auto* self = static_cast<Scene_CHAR_Book*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SHOP_PRODUCT_LIST(), PT_CS_SHOP_PRODUCT_LIST);
    return nullptr;
}

void* Scene_CHAR_Book::do_Socket_Scene_CHAR_Buy(void* arg) {
    auto* self = static_cast<Scene_CHAR_Book*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHAR_BUY(), PT_CS_CHAR_BUY);
    return nullptr;
}

// ===========================================================================
// requests
// ===========================================================================

int Scene_CHAR_Book::NET_SHOP_PRODUCT_LIST() {
    Card_Pack_Reply::Product_List t;
    Net_Request req(PT_CS_SHOP_PRODUCT_LIST, "PT_CS_SHOP_PRODUCT_LIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Pack_Reply::Read(r, t); })
        .Commit([&](const Net_Reply&) { Card_Pack_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0) m_nList_Rebuild.store(1, std::memory_order_release);
            Hand_Over(PT_CS_SHOP_PRODUCT_LIST, r.Result());
        });
    return req.Run();
}

int Scene_CHAR_Book::NET_CHAR_BUY() {
    Card_Pack_Reply::Buy t;
    const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
    const bool listed = m_nProduct_Index >= 0 && m_nProduct_Index < static_cast<int>(products.size());
    // The pack id of the product, not its place in the list.
    const int pack = listed ? products[static_cast<size_t>(m_nProduct_Index)].m_Pack_ID : -1;
    Net_Request req(PT_CS_CHAR_BUY, "PT_CS_CHAR_BUY", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << pack;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Pack_Reply::Read(r, products, t); })
        .Commit([&](const Net_Reply&) { Card_Pack_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0) {
                m_nProduct_Index = t.m_Product_Index;
                m_nCard_Count = t.m_Card_Count;
                for (int k = 0; k < Card_Pack::kCards_Max; ++k) {
                    m_nCard_UID[k] = t.m_UID[k];
                    m_nCard_Kind[k] = t.m_Kind[k];
                    m_nCard_Pos[k] = t.m_Pos[k];
                }
                m_nNet_Done.store(1, std::memory_order_release);
            }
            Hand_Over(PT_CS_CHAR_BUY, r.Result());
        });
    return req.Run();
}
