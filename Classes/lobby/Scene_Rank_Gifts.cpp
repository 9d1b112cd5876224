// The lobby's Choco gifts: the gift popups, the cool-downs shown on the
// friend rows, the gift buttons, the accept-gifts switch and the reward.
#include "Scene_Rank.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Lobby_Layout.h"
#include "Menu_Ex.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

using namespace lobby;

// ===========================================================================
// gift popups
// ===========================================================================

void Scene_Rank::Build_Popups_Gift() {
    const engine::Rect confirm(226, 51, 113, 51), cancel(0, 102, 113, 51);
    // The padding between buttons is in screen points, so it scales with the width factor; the
    // cells are sheet pixels and stay unscaled.
    const float gap = 10.f * m_fScale_X;

    Make_Popup(POP_CHOCO_CHK, "Pop_common(460x333).png", kPopup_Z);
    // Text 18 is only a first filling: Callback_List_Choco_Set puts in text 63 or 64 by the
    // switch's value before it opens this popup.
    Popup_Text(POP_CHOCO_CHK, g_TEXT.Get_Text(18), 0.5f, 0.54f);
    Popup_Row(POP_CHOCO_CHK,
              {{cancel, &Scene_Rank::Callback_Choco_CHK_No},
               {confirm, &Scene_Rank::Callback_Choco_CHK_Yes}},
              gap);

    Make_Popup(POP_CHOCO_PRESENT, "Pop_common_choco(460x333).png", kPopup_Z);
    Popup_Row(POP_CHOCO_PRESENT,
              {{engine::Rect(113, 561, 113, 51), &Scene_Rank::Callback_Choco_Present_No},
               {engine::Rect(226, 561, 113, 51), &Scene_Rank::Callback_Choco_Present_Yes}},
              gap);

    Make_Popup(POP_CHOCO_RESULT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_CHOCO_RESULT, g_TEXT.Get_Text(19), 0.5f, 0.54f);
    Popup_Row(POP_CHOCO_RESULT, {{confirm, &Scene_Rank::Callback_Choco_Present_Result_Yes}}, gap);

    Build_Info_Layer(INFO_PLAYER);
    Build_Info_Layer(INFO_MY);

    Make_Popup(POP_JEWEL_PRESENT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL_PRESENT, g_TEXT.Get_Text(20), 0.5f, 0.54f);
    Popup_Row(POP_JEWEL_PRESENT,
              {{cancel, &Scene_Rank::Callback_Jewel_Present_No},
               {confirm, &Scene_Rank::Callback_Jewel_Present_Yes}},
              gap);

    Make_Popup(POP_JEWEL_WANT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL_WANT, g_TEXT.Get_Text(21), 0.5f, 0.54f);
    Popup_Row(POP_JEWEL_WANT,
              {{cancel, &Scene_Rank::Callback_Jewel_Want_No},
               {confirm, &Scene_Rank::Callback_Jewel_Want_Yes}},
              gap);
}

// The popup has one label for every outcome, so the text is replaced before each opening; text 19
// from the build is just the starting value.
void Scene_Rank::Show_Gift_Result(int text) {
    engine::Layer* popup = m_pPopup[POP_CHOCO_RESULT];
    m_pPopup_Label[POP_CHOCO_RESULT]->setString(g_TEXT.Get_Text(text));
    Open_Popup(popup);
}

// ===========================================================================
// cool-downs
// ===========================================================================

// The rows on screen show their cool-down; a row that comes on screen shows
// it from the frame it came on.
void Scene_Rank::Cool_Down_Display() {
    // This empty range makes the loop run zero times if no row is reported as shown.
    int first = 0, last = -1;
    m_Friend_Rows.Shown(first, last);
    // Held over the refresh and the whole loop, because the _Locked calls expect the caller to own
    // the table mutex. A std::mutex is not recursive, so nothing called in the loop may lock it
    // again.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    m_Cool_Downs.Refresh_Locked();
    for (int r = first; r <= last; ++r) {
        Game_Info_Rank& row = m_Friend_Rows.Row(r);
        // Rows whose nodes are not built yet have no menu or label. The player's own row carries
        // the accept-gifts switch, not a gift cool-down.
        if (!row.m_pRent_Menu || !row.m_pTime_Label || row.m_Play_Index == g_Info.m_Play_Index) continue;
        // A gift button's tag is its row index, the same number Callback_List_Choco reads back;
        // the lookup can give null, hence the checks below.
        engine::MenuItem* button = static_cast<engine::MenuItem*>(row.m_pRent_Menu->getChildByTag(r));
        float left = -1.f;
        const bool found = m_Cool_Downs.Find_Locked(row.m_Play_Index, left);
        if (found && left > 0.f) {
            // The button is disabled only at the moment the label turns visible, so label and
            // button must change together: code that shows the label elsewhere has to disable the
            // button too.
            if (!row.m_pTime_Label->isVisible()) {
                row.m_pTime_Label->setVisible(true);
                if (button) button->setEnabled(false);
            }
            // Fractions are cut and there is no hours field: 3725.9 seconds left gives 3725 and
            // shows "62:05". During the last second it reads "00:00" while the button is still
            // disabled.
            const int s = static_cast<int>(left);
            char text[32];
            std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
            // The text changes once a second at most, so the label is touched only when it
            // differs.
            if (std::strcmp(row.m_pTime_Label->getString(), text) != 0) row.m_pTime_Label->setString(text);
        } else {
            if (row.m_pTime_Label->isVisible()) row.m_pTime_Label->setVisible(false);
            if (button && !button->isEnabled()) button->setEnabled(true);
        }
    }
}

// ===========================================================================
// callbacks: gifts
// ===========================================================================

void Scene_Rank::Callback_List_Choco(engine::Ref* sender) {
    const int r = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    Game_Info_Rank* row = m_Friend_Rows.At(r);
    if (!row || !row->m_pHead) {
        QV_LOGE(kTag, "Scene_Rank::Callback_List_Choco: button %d names no friend row", r);
        return;
    }
    if (row->m_Play_Index < 0) {
        QV_LOGW(kTag, "Scene_Rank::Callback_List_Choco: row %d names no player, no gift", r);
        return;
    }
    // The receiver's ids are copied out of the row here, so the requests that follow do not depend
    // on the row still being the same.
    m_Selected_Row = r;
    m_Target_Play_Index = row->m_Play_Index;
    m_Target_Group_Index = row->m_Group_Index;
    m_Target_Open_ID = row->m_Open_ID;
    m_Gift_Receiver = row->m_Play_Index;
    Self_Run(false);
    m_pDim->setVisible(true);
    Callback_Choco_Present_Yes(nullptr);
}

// Starts the option check (73), not the gift itself; the gift request (53) goes out later through
// Start_Gift.
void Scene_Rank::Callback_Choco_Present_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_PRESENT], &Scene_Rank::Callback_Choco_Present_Yes_End);
    // Reset before the thread starts: done afterwards, it could wipe out a result the thread had
    // already stored.
    m_Gift_Result.store(GIFT_IDLE);
    // With no row selected nothing is started. The lines below run only when Start fails; they
    // drop the receiver, so a late go-ahead cannot send a gift.
    if (m_Selected_Row < 0 || Start(&Scene_Rank::do_Socket_Option_CHK, "PT_CS_OPTION_CHK")) return;
    m_Gift_Receiver = -1;
    Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
}

// The gift request for the receiver of the gift under way; a go-ahead with
// none under way (a leftover of the Java side's answer) sends nothing.
bool Scene_Rank::Start_Gift() {
    if (m_Gift_Receiver < 0) {
        QV_LOGW(kTag, "Scene_Rank: a gift go-ahead without a gift under way, nothing sent");
        return false;
    }
    // Cleared before the start, so one tap gives one gift: a second go-ahead finds -1 and is
    // refused. A failed start uses it up as well. The request thread cannot read the receiver from
    // this field.
    m_Gift_Receiver = -1;
    return Start(&Scene_Rank::do_Socket_Choco_Present, "PT_CS_PRESENT_CHOCO");
}

void Scene_Rank::Callback_Choco_Present_Yes_End() { QV_LOGD(kTag, "Scene_Rank::Callback_Choco_Present_Yes_End"); }

void Scene_Rank::Callback_Choco_Present_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_PRESENT], &Scene_Rank::Callback_Choco_Present_No_End);
}

void Scene_Rank::Callback_Choco_Present_No_End() {
    // Hide first, then settle the focus: a closing popup still counts as an open modal, so in the
    // reverse order the lobby would not get its input back. The other end callbacks keep the same
    // order.
    Hide_Popup(m_pPopup[POP_CHOCO_PRESENT]);
    CHK_FOCUS();
}

// The question depends on the current switch value; a value other than 0 or 1 leaves the label's
// last text.
void Scene_Rank::Callback_List_Choco_Set(engine::Ref*) {
    if (g_Info.m_Option_Choco == 0)
        m_pPopup_Label[POP_CHOCO_CHK]->setString(g_TEXT.Get_Text(63));
    else if (g_Info.m_Option_Choco == 1)
        m_pPopup_Label[POP_CHOCO_CHK]->setString(g_TEXT.Get_Text(64));
    Open_Popup(m_pPopup[POP_CHOCO_CHK]);
    Play(kClick);
}

// The switch is flipped and redrawn before the request. For example 0 becomes 1, and if the
// request cannot start, it goes back to 0 and the row is drawn again.
void Scene_Rank::Callback_Choco_CHK_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_CHK], &Scene_Rank::Callback_Choco_CHK_Yes_End);
    g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
    // Packet 51 sends this copy, so it must be set before the thread starts.
    m_Accept_Switch = g_Info.m_Option_Choco;
    const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
    Game_Info_Rank* row = m_Friend_Rows.At(own);
    // Without an own row in the list only the redraw is skipped; the request still goes out.
    if (row) Build_Accept_Switch(*row);
    if (Start(&Scene_Rank::do_Socket_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION")) return;
    // Not sent: the switch stays as the server has it.
    g_Info.m_Option_Choco = g_Info.m_Option_Choco == 0 ? 1 : 0;
    if (row) Build_Accept_Switch(*row);
}

void Scene_Rank::Callback_Choco_CHK_Yes_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_CHK]);
    // The switch request gives the input back when it ends.
    if (!m_Net.Busy()) CHK_FOCUS();
}

void Scene_Rank::Callback_Choco_CHK_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_CHK], &Scene_Rank::Callback_Choco_CHK_No_End);
}

void Scene_Rank::Callback_Choco_CHK_No_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_CHK]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Choco_Present(engine::Ref*) {
    Play(kClick);
    // The test for a maximum above 0 keeps an unset gauge (0 of 0) from counting as full; it opens
    // the help popup instead. A full gauge asks for the reward only while a card slot is free:
    // with 30 cards in 30 slots the shortage popup opens.
    if (g_Info.m_Present_Point >= g_Info.m_Present_Point_Max && g_Info.m_Present_Point_Max > 0) {
        if (g_Info.m_CHAR_Count < g_Info.m_CHAR_Slot) {
            Start(&Scene_Rank::do_Socket_Choco_Present_Reward, "PT_CS_PRESENT_CHOCO_REWARD");
        } else {
            Open_Popup(m_pPopup[POP_SHORTAGE]);
        }
        return;
    }
    Open_Popup(m_pPopup[POP_PRESENT_HELP]);
}

void Scene_Rank::Callback_Present_Choco_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_PRESENT_HELP], &Scene_Rank::Callback_Present_Choco_Close_end);
}

void Scene_Rank::Callback_Present_Choco_Close_end() {
    Hide_Popup(m_pPopup[POP_PRESENT_HELP]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Choco_Present_Result_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_CHOCO_RESULT], &Scene_Rank::Callback_Choco_Present_Result_Yes_End);
}

void Scene_Rank::Callback_Choco_Present_Result_Yes_End() {
    Hide_Popup(m_pPopup[POP_CHOCO_RESULT]);
    // The input need not return to the lobby: if another popup or box is still open, that one
    // takes it.
    CHK_FOCUS();
}
