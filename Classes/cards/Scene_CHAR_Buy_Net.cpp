// The card bag's requests: save (41), intensify (43), combine (45), bag places
// (67), sale (115) and the capsule draw (17). Each thread decodes its reply,
// commits the g_Info part and hands the packet type and result to the
// per-frame update, which makes the reply's screen changes once.
#include "Card_Bag_Layout.h"
#include "Card_Bag_Replies.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Scene_CHAR_Buy.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Log.h"

using namespace card_bag;

namespace {

// Runs the card bag's server requests from thread start to screen change. Start_Request picks a
// thread entry by packet type, the entry calls its NET_ method, and that builds the packet from
// the scene's members and runs it. Once a reply is read and committed, Hand_Over leaves its type
// and result in two members, and Apply_Reply later turns that pair into popups, flags and input
// state. Fields that Apply_Reply needs besides the result must be written before Hand_Over is
// called. Result_Alarm_Box feeds a retry back into Start_Request.
constexpr uint8_t kDim_Normal = 200;

}  // namespace

// ===========================================================================
// starting and answering
// ===========================================================================

void Scene_CHAR_Buy::Start_Request(int packetType) {
    void* (*thread)(void*) = nullptr;
    switch (packetType) {
        case PT_CS_CHAR_SAVE: thread = &Scene_CHAR_Buy::do_Socket_Scene_CHAR_Save; break;
        case PT_CS_CHAR_INTEN: thread = &Scene_CHAR_Buy::do_Socket_Scene_CHAR_Inten; break;
        case PT_CS_CHAR_COMBI: thread = &Scene_CHAR_Buy::do_Socket_Scene_CHAR_Combi; break;
        case PT_CS_SLOT_EXPEND: thread = &Scene_CHAR_Buy::do_Socket_Scene_Slot_Expend; break;
        case PT_CS_CARD_SELL: thread = &Scene_CHAR_Buy::do_Socket_Scene_CHAR_Sell; break;
        default: return;
    }
    // Comes before Net_Start, so the scene is already stopped when the new thread begins to read
    // its members.
    Self_Run(false);
    // m_Net and m_Thread are the scene's single pair, shared by the five requests listed above.
    if (Net_Start(&m_Net, thread, this, &m_Thread)) return;
    QV_LOGE(kTag, "request %d not started: the bag is usable again", packetType);
    // With no thread there will be no reply, and so no Apply_Reply to close the confirmation
    // popups. They are closed here instead, before the input comes back.
    Hide_Popup(m_pPopup_Save);
    for (engine::Layer* popup : {m_pPopup_Inten, m_pPopup_Inten_Luck, m_pPopup_Combi, m_pPopup_Combi_Luck})
        popup->setVisible(false);
    Give_Input_Back();
}

// Acts on the player's choice in the alarm. The loading alarm is switched off first, since a retry
// goes straight into a new request. An action other than retry or give up does nothing more.
void Scene_CHAR_Buy::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        // The same request again, from the state the alarm left untouched.
        Start_Request(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// The result is stored first and the type last with release order, so a reader that loads the type
// with acquire also sees the result and any reply fields written before this call. Swapping the
// two stores could pair a new type with an old result.
void Scene_CHAR_Buy::Hand_Over(int packetType, int result) {
    m_nReply_Result = result;
    m_nReply_Type.store(packetType, std::memory_order_release);
}

// Turns a handed-over reply into screen state, one case per packet type. The popups that asked for
// the request are closed whatever the result, then the result decides between success, a shop box
// and giving the input back.
void Scene_CHAR_Buy::Apply_Reply(int packetType, int result) {
    switch (packetType) {
        case PT_CS_CHAR_SAVE:
            // A refusal keeps the slots as arranged and the saved cards unchanged.
            Hide_Popup(m_pPopup_Save);
            Self_Run(true);
            m_pTip_Sprite[Card_Rules::TAB_EQUIP]->setVisible(true);
            m_pMenu_Save->setVisible(false);
            m_pSave_Chat->setVisible(false);
            break;
        case PT_CS_CHAR_INTEN:
            // Cleared before the result is looked at, so a refusal cannot keep the success of an
            // earlier attempt.
            m_nInten_Success = 0;
            m_pPopup_Inten->setVisible(false);
            m_pPopup_Inten_Luck->setVisible(false);
            Hide_Inten_Buttons();
            // Results 0 and 2 both count as carried out and refresh the cards. Only 0 is a
            // success: result 2 sets NET_DONE_CARDS but leaves m_nInten_Success at 0.
            if (result == 0 || result == 2) {
                m_nNet_Done = NET_DONE_CARDS;
                m_nInten_Success = result == 0 ? 1 : 0;
                Self_Run(true);
                m_pDimmer->setVisible(false);
            } else if (result == 1 || result == 3) {
                Self_Run(false);
                // The dimmer stays up behind the shop box, so its opacity is put back to 200
                // before the box opens.
                m_pDimmer->setOpacity(kDim_Normal);
                if (result == 1) On_Box_Shop_Money();
                if (result == 3) On_Box_Shop_Jewel();
            } else {
                QV_LOGW(kTag, "PT_CS_CHAR_INTEN: result %d, nothing intensified", result);
                Give_Input_Back();
            }
            break;
        case PT_CS_CHAR_COMBI:
            // The mode is taken from the reply, not from what was sent, and is replaced even when
            // the combination is refused.
            m_nCombi_Mode = m_nReply_Mode;
            m_pPopup_Combi->setVisible(false);
            m_pPopup_Combi_Luck->setVisible(false);
            Hide_Combi_Buttons();
            if (result == 0) {
                // Set only on result 0, so after a refusal the UID of the last combined card stays
                // as it was.
                m_nCombi_Result_UID = m_nReply_Combi_UID;
                m_nNet_Done = NET_DONE_CARDS;
                Self_Run(true);
                m_pDimmer->setVisible(false);
            } else if (result == 1) {
                Self_Run(false);
                m_pDimmer->setOpacity(kDim_Normal);
                On_Box_Shop_Jewel();
            } else {
                QV_LOGW(kTag, "PT_CS_CHAR_COMBI: result %d, nothing combined", result);
                Give_Input_Back();
            }
            break;
        case PT_CS_SLOT_EXPEND:
            if (result == 0) {
                m_nList_Rebuild = 1;  // the update adds the rows and gives the input back
            } else if (result == 1) {
                On_Box_Shop_Jewel();
            } else {
                QV_LOGW(kTag, "PT_CS_SLOT_EXPEND: result %d, no places bought", result);
                Give_Input_Back();
            }
            break;
        case PT_CS_CARD_SELL:
            // A refused sale only resumes the scene. NET_DONE_SOLD is raised for result 0 alone,
            // so nothing is treated as sold otherwise.
            if (result == 0) m_nNet_Done = NET_DONE_SOLD;
            Self_Run(true);
            break;
        case PT_CS_CHAR_BUY:
            if (result == 0 || result == 2) {
                Self_Run(false);
                // Result 0 becomes 1 and result 2 stays 2, both opening the same popup. Other
                // results open none.
                m_wCapsule_Result = result == 0 ? 1 : 2;
                Open_Popup(m_pPopup_Ok);
            } else {
                Give_Input_Back();
            }
            break;
        default:
            break;
    }
}

// ===========================================================================
// threads
// ===========================================================================

void* Scene_CHAR_Buy::do_Socket_Scene_CHAR_Save(void* arg) {
    // Net_Start passed the scene as a plain pointer. The request runs to its end on this thread
    // before Net_Thread_End is entered, because its return value is an argument of that call. The
    // other entries follow the same pattern.
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHAR_SAVE(), PT_CS_CHAR_SAVE);
    return nullptr;
}

void* Scene_CHAR_Buy::do_Socket_Scene_CHAR_Inten(void* arg) {
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHAR_INTEN(), PT_CS_CHAR_INTEN);
    return nullptr;
}

void* Scene_CHAR_Buy::do_Socket_Scene_CHAR_Combi(void* arg) {
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHAR_COMBI(), PT_CS_CHAR_COMBI);
    return nullptr;
}

void* Scene_CHAR_Buy::do_Socket_Scene_Slot_Expend(void* arg) {
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SLOT_EXPEND(), PT_CS_SLOT_EXPEND);
    return nullptr;
}

void* Scene_CHAR_Buy::do_Socket_Scene_CHAR_Sell(void* arg) {
    auto* self = static_cast<Scene_CHAR_Buy*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHAR_SELL(), PT_CS_CARD_SELL);
    return nullptr;
}

// ===========================================================================
// requests
// ===========================================================================

int Scene_CHAR_Buy::NET_CHAR_SAVE() {
    // The reply is decoded into this local, which the lambdas below capture by reference. That
    // holds because Run is called before the method returns; the lambdas must not be kept beyond
    // it.
    Card_Bag_Reply::Save t;
    Net_Request req(PT_CS_CHAR_SAVE, "PT_CS_CHAR_SAVE", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    // Each slot is sent as UID then kind with none skipped, so a pair's place in the packet is its
    // slot index.
    for (const Char_Item_Info& slot : m_Save_Slot) req << slot.m_nUID << slot.m_nKind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, t); })
        .Commit([&](const Net_Reply&) { Card_Bag_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) { Hand_Over(PT_CS_CHAR_SAVE, r.Result()); });
    return req.Run();
}

int Scene_CHAR_Buy::NET_CHAR_INTEN() {
    Card_Bag_Reply::Inten t;
    // The bag size is copied before the request is sent, and the reply is read against this copy,
    // not against a value that a commit may change.
    const int capacity = g_Info.m_CHAR_Slot;
    const Char_Item_Info& target = m_Inten_Target;
    const Char_Item_Info& material = m_Inten_Material;
    Net_Request req(PT_CS_CHAR_INTEN, "PT_CS_CHAR_INTEN", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_nInten_Mode;
    // The stream order is the packet layout: mode, then target UID and kind, then material UID and
    // kind. Swapping target and material would name the wrong card as the one to intensify.
    req << target.m_nUID << target.m_nKind << material.m_nUID << material.m_nKind;
    req.With_Spinner()
        .Sent_Line([&](int, int) {
            engine::printPacketLine("PT_CS_CHAR_INTEN : 보낸 메세지 --> %d (%d)\n", target.m_nUID, target.m_nKind);
            engine::printPacketLine("PT_CS_CHAR_INTEN : 보낸 메세지 --> %d (%d)\n", material.m_nUID, material.m_nKind);
        })
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, capacity, t); })
        .Commit([&](const Net_Reply&) { Card_Bag_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) { Hand_Over(PT_CS_CHAR_INTEN, r.Result()); });
    return req.Run();
}

int Scene_CHAR_Buy::NET_CHAR_COMBI() {
    Card_Bag_Reply::Combi t;
    const int capacity = g_Info.m_CHAR_Slot;
    Net_Request req(PT_CS_CHAR_COMBI, "PT_CS_CHAR_COMBI", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_nCombi_Mode;
    for (const Char_Item_Info& slot : m_Combi_Slot) req << slot.m_nUID << slot.m_nKind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, capacity, t); })
        .Commit([&](const Net_Reply&) { Card_Bag_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) {
            // Mode and new UID go into the scene before Hand_Over, whose release store publishes
            // them together with the type. Apply_Reply copies both from there, as the local reply
            // is gone by then.
            m_nReply_Mode = t.m_Mode;
            m_nReply_Combi_UID = t.m_New_UID;
            Hand_Over(PT_CS_CHAR_COMBI, r.Result());
        });
    return req.Run();
}

int Scene_CHAR_Buy::NET_SLOT_EXPEND() {
    Card_Bag_Reply::Slot t;
    Net_Request req(PT_CS_SLOT_EXPEND, "PT_CS_SLOT_EXPEND", &m_Net);
    // No amount or price is sent, only the two common leading fields.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, t); })
        .Commit([&](const Net_Reply&) { Card_Bag_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) { Hand_Over(PT_CS_SLOT_EXPEND, r.Result()); });
    return req.Run();
}

int Scene_CHAR_Buy::NET_CHAR_SELL() {
    Card_Bag_Reply::Sell t;
    const int capacity = g_Info.m_CHAR_Slot;
    Net_Request req(PT_CS_CARD_SELL, "PT_CS_CARD_SELL", &m_Net);
    // The card is named by m_nInfo_UID and m_nInfo_Kind as they stand now, so they must still hold
    // the card being sold when the thread gets here, also on a retry.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_nInfo_UID << m_nInfo_Kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, capacity, t); })
        .Commit([&](const Net_Reply&) { Card_Bag_Reply::Commit(t); })
        .Screen([&](const Net_Reply& r) { Hand_Over(PT_CS_CARD_SELL, r.Result()); });
    return req.Run();
}

// The capsule draw: kept with its reply, though nothing sends it.
int Scene_CHAR_Buy::NET_CHAR_BUY() {
    Card_Bag_Reply::Capsule t;
    Net_Request req(PT_CS_CHAR_BUY, "PT_CS_CHAR_BUY", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_nCapsule_Kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { Card_Bag_Reply::Read(r, t); })
        .Commit([&](const Net_Reply&) {
            Card_Bag_Reply::Commit(t);
            engine::printPacketLine("받은 메세지 -----> (Money -> %d : Jewel -> %d) <%d>\n", t.m_Money, t.m_Star,
                                    t.m_Result);
        })
        .Screen([&](const Net_Reply& r) {
            // Stored ahead of Hand_Over for the same reason as in the combination: the count must
            // be in place once the type can be seen.
            m_wCapsule_Count = t.m_Count;
            Hand_Over(PT_CS_CHAR_BUY, r.Result());
        });
    return req.Run();
}
