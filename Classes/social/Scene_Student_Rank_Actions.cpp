// The school ranking's callbacks: the students' info layers and the jewel
// gift, Choco gifts to schoolmates and the gift switch, joining or changing
// school, and the invite box.
#include <cstdio>

#include "Choco_Present.h"
#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "Player_Info_Parts.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Scene_Student_Rank.h"
#include "Scene_Table.h"
#include "Social_Java_Entry.h"
#include "School_Tables.h"
#include "Screen_Util.h"
#include "Util_School_Invite_Box.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

// Handles the player's presses on the school ranking once the list stands: info layers, popups,
// gifts, admission and the invite box. A Yes callback closes its popup, and its end step starts a
// request, opens the next popup or leaves the scene. Choices pass between steps in members,
// chiefly m_nSelected_Row for the row and m_nGift_Row with m_bGift_Wait_Post for a gift's stage.
// The option check reports through an atomic flag, which Update_Gift_Flags turns into the gift's
// next step. A path that stops without a request or popup has to give input back with
// Self_Run(true), or the screen stays dead.
const char* const kTag = "Scene_Student_Rank";
const char* const kClick = "SOUND_UI_Click.wav";

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

}  // namespace

// ===========================================================================
// info layers
// ===========================================================================

void Scene_Student_Rank::Fill_Info(int layer, const Game_Info_Rank& row) {
    // Name and score are read from the row's labels, not its record, so the layer shows the same
    // text as the list: the replacement for a "NONE" nickname and the score as already formatted.
    // The row's nodes must therefore stand, which Has_Student checks in the callers.
    Info_Parts& info = m_pInfo[layer];
    if (row.m_pHead) RankInfo::copyHead(info.head, row.m_pHead);
    // Set after the head is copied, so that client type 2 keeps the 100x100 picture area
    // Build_Head also gives it.
    if (g_Client_Type == 2) info.head->setTextureRect(engine::Rect(0, 0, 100, 100));
    char text[160];
    std::snprintf(text, sizeof text, "Lv.%d\n%s", row.m_Lv, row.m_pNickname_Label ? row.m_pNickname_Label->getString() : "");
    info.name->setString(text);
    if (const auto* score = dynamic_cast<const engine::DigitLabel*>(row.m_pScore_Label)) info.score->setString(score->getString());
}

void Scene_Student_Rank::Open_My_Info() {
    if (!Has_Student(m_nSelected_Row)) return;
    Player_Info_Parts::Equip_Cards(m_Info_Card[LAYER_MY], m_pInfo[LAYER_MY].layer, kTag);
    Fill_Info(LAYER_MY, m_pRows[m_nSelected_Row]);
    Self_Run(false);
    Open_Layer(m_pInfo[LAYER_MY].layer);
}

void Scene_Student_Rank::Open_Player_Info() {
    // The reply arrives some frames after the tap, so the row is the one noted when the request
    // was sent, and it is checked again because a rebuild may have removed it.
    const int i = m_nProfile_Row;
    if (!Has_Student(i)) {
        QV_LOGE(kTag, "PT_CS_PROFILE: row %d is gone, no info layer", i);
        // Start took the input away for the request; without this the screen would stay locked
        // with no layer to close.
        Self_Run(true);
        return;
    }
    const Game_Info_Rank& row = m_pRows[i];
    engine::Layer* layer = m_pInfo[LAYER_PLAYER].layer;
    GAME_INFO_CHAR (&cards)[CARD_COUNT] = m_Info_Card[LAYER_PLAYER];
    // Slots are emptied before they are filled, so a student with fewer cards does not show those
    // of the student opened before. Slot 0 comes from the list row, slots 1 and 2 from the profile
    // reply's entries 0 and 1.
    cards[0].Set_Reset();
    if (row.m_CHAR.Has_Card()) Player_Info_Parts::Show_Card(cards[0], 0, layer, row.m_CHAR_ID, row.m_CHAR_Lv);
    for (int k = 0; k < 2; ++k) {
        cards[k + 1].Set_Reset();
        // A negative id means no card for this slot, which then stays empty; id 0 is a real card.
        if (m_Profile.m_CHAR_ID[k] >= 0)
            Player_Info_Parts::Show_Card(cards[k + 1], k + 1, layer, m_Profile.m_CHAR_ID[k], m_Profile.m_CHAR_Lv[k]);
    }
    Open_Layer(layer);
}

void Scene_Student_Rank::Flip_Cards(const engine::Point& p) {
    for (int layer : {LAYER_PLAYER, LAYER_MY}) {
        engine::Layer* l = m_pInfo[layer].layer;
        // The touch is converted into the layer's own space, where the cards lie. ccTouchesBegan
        // calls this before its m_nInactive test, because an open info layer has the list's input
        // switched off.
        if (l && l->isVisible()) Player_Info_Parts::Flip_Touched_Card(m_Info_Card[layer], l->convertToNodeSpace(p));
    }
}

void Scene_Student_Rank::Callback_My_Info_Layer_Close(engine::Ref*) { Close_Popup(m_pInfo[LAYER_MY].layer, nullptr); }

void Scene_Student_Rank::Callback_Player_Info_Layer_Close(engine::Ref*) {
    Close_Popup(m_pInfo[LAYER_PLAYER].layer, nullptr);
}

void Scene_Student_Rank::Callback_My_Info_Layer_Score(engine::Ref*) {
    // Both globals are set before Make_Screen, so the score screen can read whose scores to show
    // and where to go back to while it is being built.
    g_MG_Score_Player_Index = g_Info.m_Play_Index;
    g_MG_Score_Back_Scene = MG_SCORE_BACK_SCHOOL;
    Self_Clean();
    Play(kClick);
    Leave_For(Info::Make_Screen(Direct_Screen::MG_Score));
}

void Scene_Student_Rank::Callback_Player_Info_Layer_Score(engine::Ref*) {
    if (!Has_Student(m_nSelected_Row)) return;
    g_MG_Score_Player_Index = m_pRows[m_nSelected_Row].m_Play_Index;
    g_MG_Score_Back_Scene = MG_SCORE_BACK_SCHOOL;
    Self_Clean();
    Play(kClick);
    Leave_For(Info::Make_Screen(Direct_Screen::MG_Score));
}

void Scene_Student_Rank::Callback_Player_Info_Layer_Present(engine::Ref*) {
    if (!Has_Student(m_nSelected_Row)) return;
    // Closed through Popup_Kit and not Close_Popup: without an end step the latter hides the dim
    // layer and gives input back, while the jewel gift popup opens right behind this one.
    engine::Layer* layer = m_pInfo[LAYER_PLAYER].layer;
    // Hidden once it has shrunk: a layer at zero size would still take touches.
    Popup_Kit::Close(layer, [layer] { layer->setVisible(false); });
    Play(kClick);
    char text[256];
    g_TEXT.Format_Text(text, sizeof text, 28, m_pRows[m_nSelected_Row].m_Nickname);
    m_pPopup_Label[POP_JEWEL_PRESENT]->setString(text);
    Open_Popup(m_pPopup[POP_JEWEL_PRESENT]);
}

void Scene_Student_Rank::Callback_Jewel_Present_No(engine::Ref*) { Close_Popup(m_pPopup[POP_JEWEL_PRESENT], nullptr); }

void Scene_Student_Rank::Callback_Jewel_Present_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_PRESENT], &Scene_Student_Rank::Callback_Jewel_Present_Yes_End);
}

void Scene_Student_Rank::Callback_Jewel_Present_Yes_End() {
    Hide_Popup(m_pPopup[POP_JEWEL_PRESENT]);
    // Input comes back before the receiver is checked, so the early return below leaves a usable
    // screen.
    Self_Run(true);
    const int play = Has_Student(m_nSelected_Row) ? m_pRows[m_nSelected_Row].m_Play_Index : -1;
    if (play < 0) {
        // Nobody to give to: the screen stays as it is.
        QV_LOGW(kTag, "jewel gift to play index %d: not opened", play);
        return;
    }
    Self_Clean();
    g_Scene_Shop_Tab = 1;
    // The shop learns the receiver of the gift from this global, so it is set before the scene
    // changes.
    g_Scene_Shop_Present = play;
    Play(kClick);
    Info::Move_Scene(16, 6);
}

// ===========================================================================
// gifts
// ===========================================================================

void Scene_Student_Rank::Callback_List_Choco_Set(engine::Ref*) {
    // The question follows the present state of the switch: text 63 at 0, text 64 at 1. With
    // another value the label keeps its last text.
    if (g_Info.m_Option_Choco == 0) m_pPopup_Label[POP_CHOCO_SET]->setString(g_TEXT.Get_Text(63));
    if (g_Info.m_Option_Choco == 1) m_pPopup_Label[POP_CHOCO_SET]->setString(g_TEXT.Get_Text(64));
    Self_Run(false);
    Open_Popup(m_pPopup[POP_CHOCO_SET]);
    Play(kClick);
}

void Scene_Student_Rank::Callback_Choco_CHK_No(engine::Ref*) { Close_Popup(m_pPopup[POP_CHOCO_SET], nullptr); }

void Scene_Student_Rank::Callback_Choco_CHK_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_SET], nullptr);
    // The switch is the player's at once; the server hears of it next.
    g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
    m_nChoco_Switch_Sent = g_Info.m_Option_Choco;
    // A player's row that has not been on screen yet is passed over by Has_Student;
    // Build_Gift_Menu gives it the current picture when it is built.
    for (int i = 0; i < m_nRow_Count; ++i) {
        if (Has_Student(i) && m_pRows[i].m_Play_Index == g_Info.m_Play_Index) Set_Choco_Switch_Item(i);
    }
    Start(&Scene_Student_Rank::do_Socket_Student_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION");
}

void Scene_Student_Rank::Callback_List_Choco(engine::Ref* sender) {
    const int i = Row_Of(sender);
    if (i < 0) return;
    QV_LOGD(kTag, "%s", i == 1 ? "메세지: 1" : (i == 2 ? "메세지: 2" : "메세지: AA"));
    // The row is remembered here because the Yes callback receives the popup's button as sender,
    // not the row's gift item.
    m_nSelected_Row = i;
    Self_Run(false);
    char text[256];
    g_TEXT.Format_Text(text, sizeof text, 26, m_pRows[i].m_Nickname);
    m_pPopup_Label[POP_CHOCO_PRESENT]->setString(text);
    Open_Popup(m_pPopup[POP_CHOCO_PRESENT]);
    Play(kClick);
}

void Scene_Student_Rank::Callback_Choco_Present_No(engine::Ref*) { Close_Popup(m_pPopup[POP_CHOCO_PRESENT], nullptr); }

void Scene_Student_Rank::Callback_Choco_Present_Yes(engine::Ref*) {
    Play(kClick);
    engine::Layer* popup = m_pPopup[POP_CHOCO_PRESENT];
    // Its buttons off at once; the dim layer stays up until the gift is decided.
    Popup_Kit::Close(popup, [popup] { popup->setVisible(false); });
    if (!Has_Student(m_nSelected_Row)) {
        Give_Up_Gift("the confirmed row holds no student");
        return;
    }
    // State left from an earlier gift is cleared before the option check starts, so an old outcome
    // cannot be taken for this one's.
    m_nGift_Outcome.store(GIFT_NONE);
    m_nGift_Row = m_nSelected_Row;
    // The receiver is copied by value, so the request does not depend on the rows, which a rebuild
    // deletes.
    m_Gift_Target = {m_pRows[m_nGift_Row].m_Play_Index, m_pRows[m_nGift_Row].m_Group_Index};
    m_bGift_Wait_Post = false;
    if (!Start(&Scene_Student_Rank::do_Socket_Student_Option_CHK, "PT_CS_OPTION_CHK"))
        Give_Up_Gift("the option check did not start");
}

void Scene_Student_Rank::Callback_Choco_Present_Result_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_RESULT], nullptr);
}

void Scene_Student_Rank::Give_Up_Gift(const char* why) {
    QV_LOGW(kTag, "Choco gift abandoned: %s", why);
    // Clearing the row and the wait flag makes Update_Gift_Flags ignore an answer that still comes
    // in for this gift.
    m_nGift_Row = -1;
    m_bGift_Wait_Post = false;
    Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
    Self_Run(true);
}

// The gift's next step once the option check answered, and the go-ahead of
// its messenger post; each acts only on the gift under way, and only when no
// request still ends (its successor would not start).
void Scene_Student_Rank::Update_Gift_Flags() {
    // The flags are left untouched while a request is ending, so an answer is not lost but handled
    // by a later update.
    if (m_Net.Busy()) return;
    // The exchange takes the answer once, and its acquire side makes the reply in m_Option,
    // written before the flag was raised, visible here.
    if (m_nOption_Ready.exchange(0, std::memory_order_acq_rel) != 0) {
        if (m_nGift_Row < 0) {
            QV_LOGW(kTag, "PT_CS_OPTION_CHK: an answer without a gift under way, ignored");
        } else if (m_Option.m_Accept != 1) {
            // A refusal ends the gift: the row is cleared and the result popup tells the player,
            // with no gift request sent.
            m_nGift_Row = -1;
            Show_Choco_Result(25);
        } else if (m_Option.m_Message != 1) {
            m_nSent_Without_Post = 1;
            Start_Choco_Present();
        } else {
            // The messenger post goes ahead as in the lobby: its go-ahead is given at once.
            m_bGift_Wait_Post = true;
            // The loop below reads this flag in the same call, so the gift normally starts without
            // waiting for another frame. The wait flag has to be set first, or the loop would
            // discard the go-ahead.
            g_CHK_CHOCO_PRESENT_SCHOOL.store(1, std::memory_order_release);
        }
    }
    // The lobby's gift post answer, then the school's own.
    for (std::atomic<int>* flag : {&g_CHK_CHOCO_PRESENT, &g_CHK_CHOCO_PRESENT_SCHOOL}) {
        // Both flags are emptied even when no gift waits, so a stale answer cannot release a later
        // gift. If both are set, the first one decides: it clears the wait flag, and the second is
        // logged and ignored.
        const int go = flag->exchange(0, std::memory_order_acq_rel);
        if (go == 0) continue;
        if (m_nGift_Row < 0 || !m_bGift_Wait_Post) {
            QV_LOGW(kTag, "gift post answer %d without a gift waiting for it, ignored", go);
        } else if (go == 1) {
            m_bGift_Wait_Post = false;
            m_nSent_Without_Post = 0;
            Start_Choco_Present();
        } else {
            Give_Up_Gift("the messenger post was refused");
        }
    }
}

void Scene_Student_Rank::Start_Choco_Present() {
    School_Requests::Admission own;
    // Own_Texts fills a whole admission record, of which just the nickname is used. It goes into a
    // member because the thread outlives this function and its local record.
    School_Requests::Own_Texts(own);
    std::snprintf(m_Gift_Nickname, sizeof m_Gift_Nickname, "%s", own.m_Nickname);
    if (!Start(&Scene_Student_Rank::do_Socket_Student_Choco_Present, "PT_CS_PRESENT_CHOCO"))
        Give_Up_Gift("the gift request did not start");
}

// ===========================================================================
// admission and change
// ===========================================================================

void Scene_Student_Rank::Callback_Change_School(engine::Ref*) {
    if (!School_Tables::Find(m_wSchool_ID)) {
        QV_LOGE(kTag, "school %d is in no school table: no admission", m_wSchool_ID);
        return;
    }
    Self_Run(false);
    // A player who already has a school is asked about changing (142), one without a school about
    // joining (120).
    m_pPopup_Label[POP_ADMISSION]->setString(g_TEXT.Get_Text(g_Info.m_wSchool != 0 ? 142 : 120));
    Open_Popup(m_pPopup[POP_ADMISSION]);
}

void Scene_Student_Rank::Callback_Change_School_No(engine::Ref*) { Close_Popup(m_pPopup[POP_ADMISSION], nullptr); }

void Scene_Student_Rank::Callback_Change_School_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_ADMISSION], &Scene_Student_Rank::Callback_Change_School_Yes_End);
}

void Scene_Student_Rank::Callback_Change_School_Yes_End() {
    // The popup is hidden directly, not with Hide_Popup, since the dim layer is still needed
    // behind the request or the price popup that follows.
    m_pPopup[POP_ADMISSION]->setVisible(false);
    if (g_Info.m_wSchool == 0) {
        // Joining is free: the dim layer stays while the request runs.
        Start_Admission();
        return;
    }
    Open_Popup(m_pPopup[POP_PRICE]);
}

void Scene_Student_Rank::Callback_Change_School_Price_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_PRICE], nullptr, false);
}

void Scene_Student_Rank::Callback_Change_School_Price_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_PRICE], &Scene_Student_Rank::Callback_Change_School_Price_Yes_End, false);
}

void Scene_Student_Rank::Callback_Change_School_Price_Yes_End() {
    Hide_Popup(m_pPopup[POP_PRICE]);
    // Having exactly the price is enough: at a price of 30, a balance of 30 sends the request and
    // 29 leads to the jewel popup.
    if (g_Info.Get_Star() >= m_nChange_Price) {
        Start_Admission();
        return;
    }
    Self_Run(false);
    On_Box_Shop_Jewel();
}

void Scene_Student_Rank::Start_Admission() {
    // The record is a member and is complete before Start, because the request thread works with
    // it after this function has returned.
    m_Admission.m_School = m_wSchool_ID;
    School_Requests::Own_Texts(m_Admission);
    Start(&Scene_Student_Rank::do_Socket_School_Change, "PT_CS_SCHOOL_ADMISSION");
}

void Scene_Student_Rank::On_Box_Shop_Jewel() { Open_Popup(m_pPopup[POP_JEWEL]); }

void Scene_Student_Rank::Callback_Jewel_No(engine::Ref*) { Close_Popup(m_pPopup[POP_JEWEL], nullptr); }

void Scene_Student_Rank::Callback_Jewel_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL], &Scene_Student_Rank::Callback_Jewel_Yes_End);
}

void Scene_Student_Rank::Callback_Jewel_Yes_End() {
    Self_Clean();
    Hide_Popup(m_pPopup[POP_JEWEL]);
    g_Scene_Shop_Tab = 1;
    Info::Move_Scene(16, 6);
    // Input is left off at the end, so nothing on this screen can be pressed while the shop takes
    // over.
    Self_Run(false);
}

// ===========================================================================
// invite box
// ===========================================================================

void Scene_Student_Rank::Callback_Invite(engine::Ref*) {
    // The flag stops a second press from opening the box again; it is set before the box is built
    // and taken back if building fails.
    if (m_nInvite_Box_Open == 1) return;
    if (!School_Tables::Find(g_Info.m_wSchool)) {
        QV_LOGE(kTag, "own school %d is in no school table: no invitations", g_Info.m_wSchool);
        return;
    }
    Self_Run(false);
    m_nInvite_Box_Open = 1;
    // The box is built once and kept; later openings show the same box and switch its input on.
    if (m_pInvite_Box) {
        m_pInvite_Box->setVisible(true);
        m_pInvite_Box->Self_Run(true);
        return;
    }
    m_pInvite_Box = new Util_School_Invite_Box();
    if (!m_pInvite_Box->init()) {
        QV_LOGE(kTag, "the invite box could not be built");
        // A failed box was not yet added to the scene, so this release frees it. Pointer, flag and
        // input are then restored, and the next press can try again.
        m_pInvite_Box->release();
        m_pInvite_Box = nullptr;
        m_nInvite_Box_Open = 0;
        Self_Run(true);
        return;
    }
    m_pInvite_Box->Set_Owner(this);
    addChild(m_pInvite_Box, Screen_Util::kShared_Z);
    // The scene holds its own reference after addChild, so the one from new is given up here and
    // the box lives as long as its parent keeps it.
    m_pInvite_Box->release();
    // The spinner and the alarm box stay above the box.
    Screen_Util::Attach_Alarms(this);
}
