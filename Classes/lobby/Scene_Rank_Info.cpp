// The lobby's player info layers: the own one (head, nickname, cards, score
// page, school) and another player's (from the profile request, with the
// jewel gift), and the head, nickname and grade-help answers.
#include "Scene_Rank.h"

#include <cstdio>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Lobby_Layout.h"
#include "Menu_Builder.h"
#include "Player_Info_Parts.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Scene_MG_Score.h"
#include "Text_Copy.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

using namespace lobby;

// ===========================================================================
// info layers
// ===========================================================================

void Scene_Rank::Build_Info_Layer(int which) {
    // INFO_MY gives the own layer, INFO_PLAYER the other player's. Both share the background,
    // head, texts and three buttons, and differ in their callbacks, the two extra icons and the
    // present button. The nodes are kept in m_Info[which] because Fill_Info_Texts and the
    // delegates rewrite them later instead of building the layer again.
    const Win_Size win = Win();
    Info_Layer& info = m_Info[which];
    info.m_pLayer = engine::Layer::create();
    // The layer is built hidden; Show_Info_Layer brings it up through Open_Popup once its texts
    // are filled.
    info.m_pLayer->setVisible(false);
    addChild(info.m_pLayer, kPopup_Z);
    engine::Layer* layer = info.m_pLayer;
    // Positions are fractions of the window, so 0.5, 0.5 is the middle at any size. The scale is
    // multiplied per axis: with scale 0.8 and m_fScale_X 1.5 the node gets an X scale of 1.2.
    auto put = [&](engine::Node* n, float x, float y, int z, float scale = 1.f) {
        n->setScaleX(scale * m_fScale_X);
        n->setScaleY(scale * m_fScale_Y);
        n->setPosition(x * win.w, y * win.h);
        layer->addChild(n, z);
    };
    put(engine::Sprite::create("User_Info_Bg(446x512).png"), 0.5f, 0.5f, 0);
    put(engine::Sprite::create("User_Info_Title(112x26).png"), 0.2f, 0.78f, 1);
    // The own head is known at build time. The other player's is a dummy picture that
    // Fill_Info_Texts overwrites from the tapped row.
    info.m_pHead = which == INFO_MY ? RankInfo::createHead(g_Info.m_Head_Pic, g_Info.m_User_Type)
                                    : engine::Sprite::create("Icon_Photo_dummy(75x75).png");
    put(info.m_pHead, 0.2035f, 0.6665f, 1, 0.8f);

    const bool mine = which == INFO_MY;
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    info.m_pClose_Button =
        build.Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60), engine::Point(0.89f, 0.785f), this,
                     mine ? &Scene_Rank::Callback_My_Info_Layer_Close : &Scene_Rank::Callback_Player_Info_Layer_Close);
    info.m_pSchool_Button = build.Button(
        "UI_Rank_School_Btn_Info(100x40).png", engine::Rect(0, 0, 100, 40), engine::Point(0.83f, 0.71f), this,
        mine ? &Scene_Rank::Callback_My_Info_Layer_School : &Scene_Rank::Callback_Player_Info_Layer_School);
    info.m_pScore_Button =
        build.Button("Btn_Minigame_Score(70x60).png", engine::Rect(0, 0, 70, 60), engine::Point(0.85f, 0.32f), this,
                     mine ? &Scene_Rank::Callback_My_Info_Layer_Score : &Scene_Rank::Callback_Player_Info_Layer_Score);
    // The menu is made from this list at the very end, because the other player's layer still adds
    // its present button below.
    std::vector<engine::MenuItem*> items{info.m_pClose_Button, info.m_pSchool_Button, info.m_pScore_Button};

    const engine::Color3B black(0, 0, 0);
    info.m_pName = Text("Lv.1 플레이어", 22, black);
    // Anchored at the left edge and vertical middle, so a longer name grows to the right and the
    // text keeps its left margin.
    info.m_pName->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(info.m_pName, 0.43f, 0.679f, 1);
    info.m_pSchool = Text("", 22, black);
    info.m_pSchool->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(info.m_pSchool, 0.43f, 0.624f, 1);

    if (mine) {
        // One pass per icon, with the height chosen from the side: x 0.3065 is left of the middle
        // and gets y 0.61, x 0.8665 gets y 0.66.
        for (float x : {0.3065f, 0.8665f}) {
            put(engine::Sprite::create("tx_tianxie.png"), x, x < 0.5f ? 0.61f : 0.66f, 2, 0.8f);
        }
        char score[32];
        std::snprintf(score, sizeof score, "%d", g_Info.Get_Total_Score());
        info.m_pScore = Text(score, 22, black);
    } else {
        // The button is made and added to the menu even when the gift switch is off, then hidden
        // and disabled, so m_pPresent_Button is set on this layer in either case.
        info.m_pPresent_Button = build.Button("User_Info_Btn(198x64).png", engine::Rect(0, 0, 198, 64),
                                              engine::Point(0.5f, 0.18f), this,
                                              &Scene_Rank::Callback_Player_Info_Layer_Present);
        items.push_back(info.m_pPresent_Button);
        if (g_Info.m_bSwitch[SW_JEWEL_GIFT] != 0) {
            engine::Sprite* bubble = engine::Sprite::create("UI_Profile_Chat(168x58).png");
            bubble->setAnchorPoint(engine::Point(0.5f, 0.f));
            put(bubble, 0.5f, 0.38f, 2);
            bubble->runAction(Pulse(m_fScale_X, m_fScale_Y, 1.1f, 0.9f));
        } else {
            info.m_pPresent_Button->setEnabled(false);
            info.m_pPresent_Button->setVisible(false);
        }
        // A filler until Open_Player_Info writes the row's own score over it, which happens before
        // the profile request is started.
        info.m_pScore = Text("12345", 20, black);
    }
    put(info.m_pScore, 0.76f, 0.3f, 1);
    // With the school switch off both layers lose the button, but only the other player's layer
    // also hides its school text.
    if (g_Info.m_bSwitch[SW_SCHOOL] == 0) {
        info.m_pSchool_Button->setEnabled(false);
        info.m_pSchool_Button->setVisible(false);
        if (which == INFO_PLAYER) info.m_pSchool->setVisible(false);
    }
    build.Menu(layer, kPopup_Menu_Z, items);
}

void Scene_Rank::Fill_Info_Texts(Info_Layer& layer, const Game_Info_Rank& row) {
    // Without a head in the row the layer keeps the one it has. After a copy the scale is set to
    // the plain screen factors, which replaces the 0.8 given when the layer was built.
    if (row.m_pHead) {
        RankInfo::copyHead(layer.m_pHead, row.m_pHead);
        layer.m_pHead->setScaleX(m_fScale_X);
        layer.m_pHead->setScaleY(m_fScale_Y);
    }
    char text[160];
    // The nickname is taken from the row's label, so the layer shows what the list shows; a row
    // without a label gives the level and an empty second line. snprintf cuts an overlong text at
    // the buffer's end.
    std::snprintf(text, sizeof text, "Lv.%d\n%s", row.m_Lv, row.m_pNickname_Label ? row.m_pNickname_Label->getString() : "");
    layer.m_pName->setString(text);
    // The cast gives null both for a missing label and for one that is not a DigitLabel, and
    // either case shows an empty score.
    const auto* score = dynamic_cast<const engine::DigitLabel*>(row.m_pScore_Label);
    layer.m_pScore->setString(score ? score->getString() : "");
    // A school ID without an entry in the school table clears the text and hides the button, so
    // nothing is left over from the player shown before.
    if (const School_Info* school = g_Info.Get_SCHOOL_INFO(row.m_wSchool_ID)) {
        layer.m_pSchool->setString(school->m_Name);
        layer.m_pSchool_Button->setVisible(true);
    } else {
        layer.m_pSchool->setString("");
        layer.m_pSchool_Button->setVisible(false);
    }
}

void Scene_Rank::Show_Info_Layer(int which) {
    // Both layers open the same way. The delay lasts as long as the popup's opening, and the
    // callback at its end plays the click sound.
    engine::Layer* layer = m_Info[which].m_pLayer;
    Open_Popup(layer);
    // Grown to full size: the end of its opening.
    layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(Popup_Kit::kTime),
         engine::CallFunc::create(this, which == INFO_MY ? &Scene_Rank::Callback_My_Info_Layer_Show_End
                                                         : &Scene_Rank::Callback_Player_Info_Layer_Show_End)}));
}

void Scene_Rank::Open_My_Info(int) {
    // The argument is not used: the own row is looked up by play index in the friend rows. If
    // there is no such row, or it has no head yet, the layer does not open.
    const int r = m_Friend_Rows.Find(g_Info.m_Play_Index);
    Game_Info_Rank* row = m_Friend_Rows.At(r);
    if (!row || !row->m_pHead) return;
    // The row's school is refreshed from g_Info before Fill_Info_Texts reads it, so a school
    // changed since the row was made is shown correctly.
    row->m_wSchool_ID = g_Info.m_wSchool;
    Player_Info_Parts::Equip_Cards(m_My_CHAR, m_Info[INFO_MY].m_pLayer, "Scene_Rank");
    Fill_Info_Texts(m_Info[INFO_MY], *row);
    m_My_Row = r;
    Show_Info_Layer(INFO_MY);
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: show m_My_Info_Layer");
}

void Scene_Rank::Open_Player_Info(int r) {
    Game_Info_Rank* row = Rows_Of_Tab().At(r);
    if (!row || !row->m_pHead) return;
    // The score, school and gift buttons look the row up again by this index in the current tab's
    // rows, so it has to be set before the layer can be used.
    m_Selected_Row = r;
    // NET_PROFILE reads both targets on the request thread, so they are written before Start
    // launches it.
    m_Target_Play_Index = row->m_Play_Index;
    m_Target_Group_Index = row->m_Group_Index;
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: to do do_Socket_Profile");
    // The texts are filled here, but the layer is not shown: cards and school come with the reply,
    // which raises m_bProfile_Ready. If Start refuses, the filled layer simply stays hidden.
    Fill_Info_Texts(m_Info[INFO_PLAYER], *row);
    Start(&Scene_Rank::do_Socket_Profile, "PT_CS_PROFILE");
}

// ===========================================================================
// callbacks: info layers
// ===========================================================================

void Scene_Rank::Callback_Profile(engine::Ref*) {
    Play(kClick);
    Open_My_Info(-1);
}

void Scene_Rank::Callback_My_Info_Layer_Close(engine::Ref*) {
    // Closing takes two steps: the popup closes first, and its end callback then hides the layer
    // and lets CHK_FOCUS decide whether the lobby gets its input back.
    Close_Popup(m_Info[INFO_MY].m_pLayer, &Scene_Rank::Callback_My_Info_Layer_Close_End);
}

void Scene_Rank::Callback_My_Info_Layer_Close_End() {
    Hide_Popup(m_Info[INFO_MY].m_pLayer);
    CHK_FOCUS();
}

void Scene_Rank::Callback_My_Info_Layer_Show_End() { Play(kClick); }

void Scene_Rank::Callback_My_Info_Layer_Score(engine::Ref*) {
    // Both globals are set before the score scene is created, so they already hold the right
    // player whenever that scene reads them.
    g_MG_Score_Player_Index = g_Info.m_Play_Index;
    g_MG_Score_Back_Scene = 100;
    Leave_For(Scene_MG_Score::create());
}

void Scene_Rank::Callback_My_Info_Layer_School(engine::Ref*) {
    g_wScene_Student_Rank_School_ID = g_Info.m_wSchool;
    Leave_For(Info::Make_Screen(16));
}

void Scene_Rank::Callback_Player_Info_Layer_Close(engine::Ref*) {
    Close_Popup(m_Info[INFO_PLAYER].m_pLayer, &Scene_Rank::Callback_Player_Info_Layer_Close_End);
}

void Scene_Rank::Callback_Player_Info_Layer_Close_End() {
    Hide_Popup(m_Info[INFO_PLAYER].m_pLayer);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Player_Info_Layer_Show_End() { Play(kClick); }

void Scene_Rank::Callback_Player_Info_Layer_Score(engine::Ref*) {
    // The row is looked up again instead of being kept as a pointer. If the index no longer gives
    // a row, the tap does nothing and the layer stays open.
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    g_MG_Score_Player_Index = row->m_Play_Index;
    g_MG_Score_Back_Scene = 100;
    Leave_For(Scene_MG_Score::create());
}

void Scene_Rank::Callback_Player_Info_Layer_School(engine::Ref*) {
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    g_wScene_Student_Rank_School_ID = row->m_wSchool_ID;
    Leave_For(Info::Make_Screen(16));
}

void Scene_Rank::Callback_Player_Info_Layer_Present(engine::Ref*) {
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    if (!row) return;
    // The info layer shrinks away under the jewel gift question (hidden when that closes).
    engine::Layer* info = m_Info[INFO_PLAYER].m_pLayer;
    m_Closing.push_back(info);
    // No end callback is given, so this close neither hides the layer nor returns the input. Both
    // answers to the gift question do that in their end steps.
    Popup_Kit::Close(info, nullptr);
    Play(kClick);
    engine::Layer* popup = m_pPopup[POP_JEWEL_PRESENT];
    // The 64 bytes beyond the text size leave room for the nickname that is put into the text, and
    // the size passed along bounds the result.
    char text[GAME_INFO_TEXT::TEXT_SIZE + 64];
    g_TEXT.Format_Text(text, sizeof text, 28, row->m_Nickname);
    m_pPopup_Label[POP_JEWEL_PRESENT]->setString(text);
    Open_Popup(popup);
    popup->runAction(engine::Sequence::create(
        {engine::DelayTime::create(Popup_Kit::kTime), engine::CallFunc::create(this, &Scene_Rank::Callback_Player_Info_Layer_Present_End)}));
}

void Scene_Rank::Callback_Player_Info_Layer_Present_End() {}

void Scene_Rank::Callback_Jewel_Present_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_PRESENT], &Scene_Rank::Callback_Jewel_Present_Yes_End);
}

void Scene_Rank::Callback_Jewel_Present_Yes_End() {
    // Both layers are hidden before CHK_FOCUS, which gives the input back only when no popup is
    // open any more.
    Hide_Popup(m_Info[INFO_PLAYER].m_pLayer);
    Hide_Popup(m_pPopup[POP_JEWEL_PRESENT]);
    CHK_FOCUS();
    const Game_Info_Rank* row = Rows_Of_Tab().At(m_Selected_Row);
    // A row that is gone counts as -1, so the check below covers it together with a row that has
    // no play index.
    const int target = row ? row->m_Play_Index : -1;
    // A row without a play index cannot be given jewels: the lobby stays, with its input.
    if (target < 0) {
        QV_LOGW(kTag, "Scene_Rank: row %d names no player, no jewel gift", m_Selected_Row);
        return;
    }
    // The play index was copied out above, so the row pointer is not needed once the lobby has
    // been cleaned up.
    Self_Clean();
    g_Scene_Shop_Tab = 1;
    g_Scene_Shop_Present = target;
    Play(kClick);
    Info::Move_Scene(kScene_Lobby, 6);
}

void Scene_Rank::Callback_Jewel_Present_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_PRESENT], &Scene_Rank::Callback_Jewel_Present_No_End);
}

void Scene_Rank::Callback_Jewel_Present_No_End() {
    Hide_Popup(m_Info[INFO_PLAYER].m_pLayer);
    Hide_Popup(m_pPopup[POP_JEWEL_PRESENT]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Jewel_Want_Yes(engine::Ref*) {
    // Yes and No share one end step, which hides the box and checks the focus.
    Close_Popup(m_pPopup[POP_JEWEL_WANT], &Scene_Rank::Callback_Jewel_Want_End);
}

void Scene_Rank::Callback_Jewel_Want_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_JEWEL_WANT], &Scene_Rank::Callback_Jewel_Want_End);
}

void Scene_Rank::Callback_Jewel_Want_End() {
    Hide_Popup(m_pPopup[POP_JEWEL_WANT]);
    CHK_FOCUS();
}

void Scene_Rank::delegateNickname(bool ok) {
    // The own layer comes back whether or not the nickname was changed; a refusal just leaves the
    // old name on it.
    m_Info[INFO_MY].m_pLayer->setVisible(true);
    if (!ok) return;
    // One byte longer than the stored field, and the precision limits the read to the field's
    // size. A nickname that fills the field without a terminator is therefore still copied whole
    // and ended properly.
    char name[sizeof g_Info.m_Nickname + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof g_Info.m_Nickname), g_Info.m_Nickname);
    const Game_Info_Rank* shown = nullptr;
    // The player may stand in both lists, in one or in neither. Each row found gets the new label
    // and stored name, and the first one, friends before school, supplies the level for the layer.
    for (Rank_Row_List* rows : {&m_Friend_Rows, &m_School_Rows}) {
        Game_Info_Rank* row = rows->At(rows->Find(g_Info.m_Play_Index));
        if (!row || !row->m_pNickname_Label) continue;
        row->m_pNickname_Label->setString(name);
        Copy_Text(row->m_Nickname, name);
        if (!shown) shown = row;
    }
    // The format has to match the one in Fill_Info_Texts. With no own row there is no level to
    // show, so the layer's name text is left alone.
    if (shown) {
        char text[160];
        std::snprintf(text, sizeof text, "Lv.%d\n%s", shown->m_Lv, name);
        m_Info[INFO_MY].m_pName->setString(text);
    }
}

void Scene_Rank::delegateHead(bool changed, const char* head) {
    QV_LOGD(kTag, "Scene_Rank::delegateHead: changed = %d, head = %s", changed ? 1 : 0, head ? head : "");
    m_Info[INFO_MY].m_pLayer->setVisible(true);
    if (!changed) return;
    // The layer's head is updated first because it is the source for the rows below. A null head
    // is passed on as an empty string.
    RankInfo::updateHead(m_Info[INFO_MY].m_pHead, head ? head : "", -1);
    for (Rank_Row_List* rows : {&m_Friend_Rows, &m_School_Rows}) {
        Game_Info_Rank* row = rows->At(rows->Find(g_Info.m_Play_Index));
        if (row && row->m_pHead) RankInfo::copyHead(row->m_pHead, m_Info[INFO_MY].m_pHead);
    }
}

void Scene_Rank::delegateGradeInfo() {
    // The dim goes first, then CHK_FOCUS decides about the input.
    m_pDim->setVisible(false);
    CHK_FOCUS();
}
