// The lobby's popups (offers, review, shortage, help pictures, weekly and
// school results, exit, notice, rank-down), built hidden and shown over the
// dimmer, and the buttons that lead to the other screens.
#include "Scene_Rank.h"

#include <algorithm>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Lobby_Layout.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Scene_Action_Point.h"
#include "Scene_Table.h"
#include "Scene_Trend_Event.h"
#include "Scene_Util_Effect_Card.h"
#include "Screen_Util.h"
#include "Server_Config.h"
#include "Util_GradeInfo.h"
#include "Util_Week_Rank_Box.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/RotateBy.h"

using namespace lobby;

// ===========================================================================
// popup parts
// ===========================================================================

engine::Layer* Scene_Rank::Make_Popup(int popup, const char* panel, int z) {
    // The popup number is only a slot in m_pPopup. A number outside 0 to POP_COUNT - 1 still gives
    // a layer that is added to the scene, but then only the returned pointer leads to it.
    const Win_Size win = Win();
    engine::Layer* layer = engine::Layer::create();
    engine::Sprite* bg = engine::Sprite::create(panel);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * win.w, 0.5f * win.h);
    // The panel must be the first child: Build_School_Week_Popup fetches it with
    // getChildren().front() right after this method returns.
    layer->addChild(bg, 0);
    // Popups start hidden, so building them early shows nothing. Show_Modal is what puts one on
    // the screen and into m_Popup_Stack.
    layer->setVisible(false);
    addChild(layer, z);
    if (popup >= 0 && popup < POP_COUNT) m_pPopup[popup] = layer;
    return layer;
}

engine::Label* Scene_Rank::Popup_Text(int popup, const char* text, float x, float y, float size) {
    // x and y are fractions of the window size, not pixels. Make_Popup must have run for the same
    // popup number, because its layer is used here without a null check.
    const Win_Size win = Win();
    engine::Label* label = Text(text, size, engine::Color3B(0, 0, 0));
    label->setScaleX(m_fScale_X);
    label->setScaleY(m_fScale_Y);
    label->setPosition(x * win.w, y * win.h);
    m_pPopup[popup]->addChild(label, 1);
    // Just the first text of a popup is remembered in m_pPopup_Label. A second line, such as the
    // red one of the sale result, is reachable only through the returned label.
    if (!m_pPopup_Label[popup]) m_pPopup_Label[popup] = label;
    return label;
}

void Scene_Rank::Popup_Row(int popup, std::initializer_list<Popup_Button> buttons, float padding) {
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const Popup_Button& b : buttons) {
        engine::MenuItem* item = build.Button(kButtons, b.cell, this, b.callback);
        // The first two buttons are kept in list order, so slot 0 is the cancel button where a row
        // has cancel and then confirm. A third button would be shown but not remembered.
        if (items.size() < 2) m_pPopup_Button[popup][items.size()] = item;
        items.push_back(item);
    }
    build.Row(m_pPopup[popup], kPopup_Menu_Z, items, engine::Point(0.5f, 0.355f), padding);
}

void Scene_Rank::Build_Popups_Rest() {
    // Review and sale texts get their numbers formatted in here, once. g_Info must hold the review
    // value and the sale price before this runs, and a later change to them does not alter the
    // labels.
    const Win_Size win = Win();
    const engine::Rect confirm(226, 51, 113, 51), cancel(0, 102, 113, 51), ok(0, 204, 113, 51);
    const engine::Rect cross(60, 0, 60, 60);
    const float gap = 10.f * m_fScale_X;

    // One z step above the other popups built here, because Callback_Random_Sale_Yes opens it
    // while the sale popup is still showing underneath.
    Make_Popup(POP_SHORTAGE, "Pop_common(460x333).png", kPopup_Z + 1);
    Popup_Text(POP_SHORTAGE, g_TEXT.Get_Text(6), 0.5f, 0.54f);
    Popup_Row(POP_SHORTAGE, {{ok, &Scene_Rank::Callback_Shortage_Yes}}, gap);

    m_pEffect_Card = Scene_Util_Effect_Card::create();
    if (m_pEffect_Card) addChild(m_pEffect_Card, kEffect_Z);

    const int perReward = g_Info.m_Present_Point_Max;
    // With a maximum of zero or less there is nothing to count towards, so no counter is made and
    // Gift_Refresh is not called from here.
    if (perReward > 0) {
        m_pGift_Count = Digits("0", "No_Common_Tiny(13x20).png", 13, 20);
        m_pGift_Count->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_pGift_Count->setScaleX(m_fScale_X);
        m_pGift_Count->setScaleY(m_fScale_Y);
        m_pGift_Count->setPosition(0.62f * win.w, 0.81f * win.h);
        addChild(m_pGift_Count, 3);
        Gift_Refresh();
    }

    // A cross at (0.89, 0.66) closes each help picture.
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // The cross has its own position, so the button is built directly and stored in slot 0 by hand
    // instead of going through Popup_Row.
    auto help = [&](int popup, const char* picture, void (Scene_Rank::*close)(engine::Ref*)) {
        Make_Popup(popup, picture, kHelp_Z);
        m_pPopup_Button[popup][0] = build.Button("Btn_x(60x60).png", cross, engine::Point(0.89f, 0.66f), this, close);
        build.Menu(m_pPopup[popup], kPopup_Menu_Z, {m_pPopup_Button[popup][0]});
    };
    help(POP_WEEK_REWARD, "Weekly_Rank_Reward(446x311).png", &Scene_Rank::Callback_Week_Rank_Close);
    // Built now, added once the rank-list reply has filled it.
    m_pWeek_Box = Util_Week_Rank_Box::create();
    // The box has no parent yet, so this extra reference keeps it alive until it is added to the
    // scene. It has to be given back with a matching release.
    if (m_pWeek_Box) m_pWeek_Box->retain();

    m_pWeek_Time_Label = Text("0일 00시간", 14, engine::Color3B(255, 255, 255));
    // Anchored at its left edge, so the text grows to the right when the number of days gets
    // longer.
    m_pWeek_Time_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pWeek_Time_Label->setScaleX(m_fScale_X);
    m_pWeek_Time_Label->setScaleY(m_fScale_Y);
    m_pWeek_Time_Label->setPosition(0.3f * win.w, 0.76f * win.h);
    m_pWeek_Time_Label->setVisible(false);
    addChild(m_pWeek_Time_Label, 2);

    // A separate dimmer for the school result, which Dimmer_Of pairs with POP_SCHOOL_WEEK alone.
    // It shares kHelp_Z with that popup, so it is added first and the popup after it, to be drawn
    // over it.
    m_pDim_2 = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.w, win.h);
    m_pDim_2->setVisible(false);
    addChild(m_pDim_2, kHelp_Z);
    Build_School_Week_Popup();

    help(POP_PRESENT_HELP, "Choco_Point_Help(446x311).png", &Scene_Rank::Callback_Present_Choco_Close);
    help(POP_DAILY_HELP, "help_daily(446x311).png", &Scene_Rank::Callback_Attendance_Close);

    // The 32 extra bytes leave room for the number put into the text; a 32-bit int prints in at
    // most 11 characters.
    char text[GAME_INFO_TEXT::TEXT_SIZE + 32];
    Make_Popup(POP_REVIEW, "Pop_common(460x333).png", kPopup_Z);
    engine::Sprite* review = engine::Sprite::create("Img_review(224x120).png");
    review->setScaleX(m_fScale_X);
    review->setScaleY(m_fScale_Y);
    review->setPosition(0.5f * win.w, 0.6f * win.h);
    m_pPopup[POP_REVIEW]->addChild(review, 1);
    g_TEXT.Format_Text(text, sizeof text, 106, g_Info.m_Review_Value[0]);
    Popup_Text(POP_REVIEW, text, 0.5f, 0.47f);
    Popup_Row(POP_REVIEW,
              {{cancel, &Scene_Rank::Callback_Review_Write_No},
               {confirm, &Scene_Rank::Callback_Review_Write_Yes}},
              gap);

    Make_Popup(POP_REVIEW_REWARD, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_REVIEW_REWARD, g_TEXT.Get_Text(107), 0.5f, 0.54f);
    Popup_Row(POP_REVIEW_REWARD, {{confirm, &Scene_Rank::Callback_Review_Reward_Close}}, gap);

    Make_Popup(POP_SALE, "Pop_common(460x333).png", kPopup_Z);
    g_TEXT.Format_Text(text, sizeof text, 108, g_Info.m_Random_Sale_Price);
    Popup_Text(POP_SALE, text, 0.5f, 0.55f);
    m_pSale_Picture = engine::Sprite::create("Img_Card_sale50(410x210).png");
    m_pSale_Picture->setScaleX(m_fScale_X);
    m_pSale_Picture->setScaleY(m_fScale_Y);
    m_pSale_Picture->setPosition(0.5f * win.w, 0.54f * win.h);
    // At z 5 the picture lies over the price text at z 1, and both sit at nearly the same height.
    // The player sees the picture first, and the text appears once Callback_Random_Sale_Yes has
    // hidden it.
    m_pPopup[POP_SALE]->addChild(m_pSale_Picture, 5);
    Popup_Row(POP_SALE,
              {{cancel, &Scene_Rank::Callback_Random_Sale_No},
               {confirm, &Scene_Rank::Callback_Random_Sale_Yes}},
              gap);

    Make_Popup(POP_SALE_RESULT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_SALE_RESULT, g_TEXT.Get_Text(109), 0.5f, 0.55f);
    Popup_Text(POP_SALE_RESULT, g_TEXT.Get_Text(110), 0.5f, 0.47f)->setColor(engine::Color3B(255, 0, 0));
    Popup_Row(POP_SALE_RESULT, {{confirm, &Scene_Rank::Callback_Random_Sale_Ok}}, gap);

    Make_Popup(POP_JEWEL, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_JEWEL, g_TEXT.Get_Text(8), 0.5f, 0.54f);
    Popup_Row(POP_JEWEL,
              {{engine::Rect(226, 102, 113, 51), &Scene_Rank::Callback_Jewel_Yes},
               {cancel, &Scene_Rank::Callback_Jewel_No}},
              180.f);

    Make_Popup(POP_EXIT, "Pop_common(460x333).png", kPopup_Z);
    Popup_Text(POP_EXIT, g_TEXT.Get_Text(71), 0.5f, 0.54f);
    Popup_Row(POP_EXIT, {{cancel, &Scene_Rank::Callback_Exit_No}, {confirm, &Scene_Rank::Callback_Exit_Yes}}, gap);
}

void Scene_Rank::Build_School_Week_Popup() {
    const Win_Size win = Win();
    engine::Layer* popup = Make_Popup(POP_SCHOOL_WEEK, "Pop_School(460x333).png", kHelp_Z);
    // Lifts the panel from z 0 to 10, so that the flashes On_School_Week_Rank adds at z 1 turn
    // behind it. Title and labels therefore need 10 or more to stay visible.
    popup->getChildren().front()->setZOrder(10);
    auto put = [&](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x * win.w, y * win.h);
        popup->addChild(n, z);
    };
    put(engine::Sprite::create("Title_School_Result(334x182).png"), 0.5f, 0.76f, 10);
    m_pSchool_Place_Label = Digits("1", "No_Event_Big(46x56).png", 46, 56);
    m_pSchool_Place_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    put(m_pSchool_Place_Label, 0.73f, 0.53f, 11);
    // A school number that is not in the table gives null, and the name is then left empty. The
    // name is read once at build time.
    const School_Info* mine = g_Info.Get_SCHOOL_INFO(g_Info.m_wSchool);
    engine::Label* name = Text(mine ? mine->m_Name : "", 22, engine::Color3B(0, 0, 0));
    name->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(name, 0.16f, 0.51f, 11);
    m_pSchool_First_Label = Text("(1등)", 28, engine::Color3B(0, 0, 0));
    m_pSchool_First_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(m_pSchool_First_Label, 0.22f, 0.62f, 11);
    // The two values are anchored at their right edge, so longer numbers grow to the left, away
    // from 0.55 and 0.87 of the window width.
    for (int i = 0; i < 2; ++i) {
        m_pSchool_Value_Label[i] = Text("0", 22, engine::Color3B(0, 0, 0));
        m_pSchool_Value_Label[i]->setAnchorPoint(engine::Point(1.f, 0.5f));
        put(m_pSchool_Value_Label[i], i == 0 ? 0.55f : 0.87f, 0.445f, 11);
    }
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pPopup_Button[POP_SCHOOL_WEEK][0] =
        build.Button(kButtons, engine::Rect(0, 204, 113, 51), engine::Point(0.5f, 0.358f), this,
                     &Scene_Rank::Callback_School_Week_Rank_Close);
    build.Menu(popup, kPopup_Menu_Z, {m_pPopup_Button[POP_SCHOOL_WEEK][0]});
}

// ===========================================================================
// callbacks: popups
// ===========================================================================

void Scene_Rank::Open_Popup(engine::Node* popup) { Show_Modal(m_pDim, popup); }

// A popup is taken out of both lists before it is pushed, so it stands in the stack once at most
// and on top. With sale then shortage in the stack, opening sale again gives shortage then sale.
// Leaving m_Closing also makes a popup reopened during its closing count as open. The dimmer may
// be null, as for the first-charge popup.
void Scene_Rank::Show_Modal(engine::Node* dimmer, engine::Node* popup) {
    if (!popup) return;
    m_Closing.erase(std::remove(m_Closing.begin(), m_Closing.end(), popup), m_Closing.end());
    m_Popup_Stack.erase(std::remove(m_Popup_Stack.begin(), m_Popup_Stack.end(), popup), m_Popup_Stack.end());
    m_Popup_Stack.push_back(popup);
    Popup_Kit::Open(dimmer, popup);
    // The input is worked out last, when the stack already holds the new popup.
    CHK_FOCUS();
}

// Starts the closing only. The popup stays in m_Popup_Stack until the end method runs and calls
// Hide_Popup, so each end method passed here must do that. Pass click as false when the caller has
// played the sound already.
void Scene_Rank::Close_Popup(engine::Node* popup, void (Scene_Rank::*end)(), bool click) {
    if (click) Play(kClick);
    // A repeated tap during the closing must not enter the popup twice.
    if (std::find(m_Closing.begin(), m_Closing.end(), popup) == m_Closing.end()) m_Closing.push_back(popup);
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
}

// Takes the popup off at once and drops it from both lists. Null is ignored, so a popup that was
// never built can be passed.
void Scene_Rank::Hide_Popup(engine::Node* popup) {
    if (!popup) return;
    // Popup_Kit gets no dimmer here, since another popup may still need it; the lines below decide
    // that.
    Popup_Kit::Hide(nullptr, popup);
    m_Closing.erase(std::remove(m_Closing.begin(), m_Closing.end(), popup), m_Closing.end());
    m_Popup_Stack.erase(std::remove(m_Popup_Stack.begin(), m_Popup_Stack.end(), popup), m_Popup_Stack.end());
    engine::Node* dimmer = Dimmer_Of(popup);
    if (!dimmer) return;
    bool dimmed = false;
    // The popup has left the stack by now and does not count itself. Hiding shortage over sale
    // finds sale visible with the same dimmer and keeps it on; hiding sale afterwards finds none
    // and turns it off.
    for (const engine::Node* open : m_Popup_Stack) dimmed = dimmed || (open->isVisible() && Dimmer_Of(open) == dimmer);
    dimmer->setVisible(dimmed);
}

engine::Node* Scene_Rank::Dimmer_Of(const engine::Node* popup) const {
    if (popup == m_pFirst_Popup) return nullptr;  // it carries its own
    // The rank-down popup is not in m_pPopup either, yet it falls through to m_pDim like the
    // ordinary ones.
    return popup == m_pPopup[POP_SCHOOL_WEEK] ? m_pDim_2 : m_pDim;
}

bool Scene_Rank::Closing(const engine::Node* popup) const {
    return std::find(m_Closing.begin(), m_Closing.end(), popup) != m_Closing.end();
}

// The next screen is an argument, so it has been created before Self_Clean runs.
void Scene_Rank::Leave_For(engine::Node* next) {
    Self_Clean();
    Play(kClick);
    Screen_Util::Show_Scene(next);
}

// Globals such as g_Scene_Back_ID and g_Scene_Shop_Tab must be set before this call, because the
// move to the other scene happens inside it.
void Scene_Rank::Leave_To(int scene) {
    Self_Clean();
    Play(kClick);
    Info::Move_Scene(kScene_Lobby, scene);
}

void Scene_Rank::Callback_Jewel_Yes(engine::Ref*) { Close_Popup(m_pPopup[POP_JEWEL], &Scene_Rank::Callback_Jewel_Yes_End); }

// Runs once the closing has finished, so the scene is left only then. Tab 1 is the one
// Callback_Star_Charge opens too.
void Scene_Rank::Callback_Jewel_Yes_End() {
    Self_Clean();
    Hide_Popup(m_pPopup[POP_JEWEL]);
    g_Scene_Shop_Tab = 1;
    Info::Move_Scene(kScene_Lobby, 6);
}

void Scene_Rank::Callback_Jewel_No(engine::Ref*) { Close_Popup(m_pPopup[POP_JEWEL], &Scene_Rank::Callback_Jewel_No_End); }

void Scene_Rank::Callback_Jewel_No_End() {
    Hide_Popup(m_pPopup[POP_JEWEL]);
    CHK_FOCUS();
}

// Also the answer to a sale the player has too few stars for, see Callback_Random_Sale_Yes.
void Scene_Rank::On_Box_Shop_Jewel() { Open_Popup(m_pPopup[POP_JEWEL]); }

void Scene_Rank::Callback_Shortage_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SHORTAGE], &Scene_Rank::Callback_Shortage_Yes_End);
}

// The usual end of a closing: the popup leaves the stack first, then CHK_FOCUS works out who gets
// the input. If the sale popup lies underneath, it is still in the stack and keeps the dimmer.
void Scene_Rank::Callback_Shortage_Yes_End() {
    Hide_Popup(m_pPopup[POP_SHORTAGE]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Review_Write_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW], &Scene_Rank::Callback_Review_Write_Yes_End);
}

// The yes answers of review and sale go on with a server request, where the no answers just hand
// the input back through CHK_FOCUS.
void Scene_Rank::Callback_Review_Write_Yes_End() {
    Hide_Popup(m_pPopup[POP_REVIEW]);
    Start(&Scene_Rank::do_Socket_Review_Reward, "PT_CS_REVIEW_REWARD");
    execURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_REVIEW_ANDROID]);
}

void Scene_Rank::Callback_Review_Write_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW], &Scene_Rank::Callback_Review_Write_No_End);
}

void Scene_Rank::Callback_Review_Write_No_End() {
    Hide_Popup(m_pPopup[POP_REVIEW]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Review_Reward_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_REVIEW_REWARD], &Scene_Rank::Callback_Review_Reward_Close_end);
}

void Scene_Rank::Callback_Review_Reward_Close_end() {
    Hide_Popup(m_pPopup[POP_REVIEW_REWARD]);
    CHK_FOCUS();
}

// The same button works in two steps. The first tap removes the picture and returns; the next one,
// with the price readable, tries to buy.
void Scene_Rank::Callback_Random_Sale_Yes(engine::Ref*) {
    Play(kClick);
    if (m_pSale_Picture->isVisible()) {
        m_pSale_Picture->setVisible(false);
        return;
    }
    // The sale costs half a pack, rounded down by the integer division. At a pack price of 300,
    // 149 stars open the jewel popup and 150 are enough.
    if (g_Info.Get_Star() < g_Info.m_Card_Pack_Price / 2) {
        On_Box_Shop_Jewel();
        return;
    }
    // At least one slot must be free: 29 cards in 30 slots go on, 30 in 30 open the shortage
    // popup. The click has been played above, hence the false.
    if (g_Info.m_CHAR_Count < g_Info.m_CHAR_Slot) {
        Close_Popup(m_pPopup[POP_SALE], &Scene_Rank::Callback_Random_Sale_Yes_End, false);
        return;
    }
    Open_Popup(m_pPopup[POP_SHORTAGE]);
}

// The request is sent after the popup has closed, not at the tap.
void Scene_Rank::Callback_Random_Sale_Yes_End() {
    Hide_Popup(m_pPopup[POP_SALE]);
    Start(&Scene_Rank::do_Socket_Random_Sale, "PT_CS_RANDOM_SALE");
}

void Scene_Rank::Callback_Random_Sale_No(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SALE], &Scene_Rank::Callback_Random_Sale_No_End);
}

void Scene_Rank::Callback_Random_Sale_No_End() {
    Hide_Popup(m_pPopup[POP_SALE]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Random_Sale_Ok(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SALE_RESULT], &Scene_Rank::Callback_Random_Sale_Ok_end);
}

void Scene_Rank::Callback_Random_Sale_Ok_end() {
    Hide_Popup(m_pPopup[POP_SALE_RESULT]);
    CHK_FOCUS();
}

// This help picture vanishes at once. It skips Close_Popup, so it needs no end method and never
// enters m_Closing.
void Scene_Rank::Callback_Attendance_Close(engine::Ref*) {
    Play(kClick);
    Hide_Popup(m_pPopup[POP_DAILY_HELP]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Week_Rank_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_WEEK_REWARD], &Scene_Rank::Callback_Week_Rank_Close_end);
}

void Scene_Rank::Callback_Week_Rank_Close_end() {
    Hide_Popup(m_pPopup[POP_WEEK_REWARD]);
    CHK_FOCUS();
}

void Scene_Rank::On_School_Week_Rank() {
    const Win_Size win = Win();
    engine::Layer* popup = m_pPopup[POP_SCHOOL_WEEK];
    Play("SOUND_flash.wav");
    const char* flashes[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* flash = engine::Sprite::create(flashes[i]);
        // Both factors are one, so the flash is added to the colours behind it and its black parts
        // leave no trace.
        flash->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        flash->setScaleX(m_fScale_X);
        flash->setScaleY(m_fScale_Y);
        flash->setPosition(0.5f * win.w, 0.76f * win.h);
        // Half a turn in 1.7 seconds makes a full turn in 3.4. The two flashes turn in opposite
        // directions, without end, as children of the popup.
        flash->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.7f, i == 0 ? 180.f : -180.f)));
        popup->addChild(flash, 1);
    }
    m_bSchool_Popup_Shown = 1;
    Show_Modal(m_pDim_2, popup);
}

void Scene_Rank::Callback_School_Week_Rank_Close(engine::Ref*) {
    Close_Popup(m_pPopup[POP_SCHOOL_WEEK], &Scene_Rank::Callback_School_Week_Rank_Close_end);
}

void Scene_Rank::Callback_School_Week_Rank_Close_end() {
    Hide_Popup(m_pPopup[POP_SCHOOL_WEEK]);
    // A box under it takes the input back.
    CHK_FOCUS();
}

void Scene_Rank::Callback_Exit_Yes(engine::Ref*) { Close_Popup(m_pPopup[POP_EXIT], &Scene_Rank::Callback_Exit_End); }

void Scene_Rank::Callback_Exit_No(engine::Ref*) { Close_Popup(m_pPopup[POP_EXIT], &Scene_Rank::Callback_Exit_End); }

void Scene_Rank::Callback_Exit_End() {
    Hide_Popup(m_pPopup[POP_EXIT]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Notice_Yes(engine::Ref*) {
    Close_Popup(m_pPopup[POP_NOTICE], &Scene_Rank::Callback_Notice_Yes_End);
}

void Scene_Rank::Callback_Notice_Yes_End() {
    Hide_Popup(m_pPopup[POP_NOTICE]);
    CHK_FOCUS();
}

void Scene_Rank::Callback_Rank_Down(engine::Ref*) { Close_Popup(m_pRank_Down, &Scene_Rank::Callback_Rank_Down_End); }

void Scene_Rank::Callback_Rank_Down_End() {
    Hide_Popup(m_pRank_Down);
    CHK_FOCUS();
    // Build_Rank_Down_Popup holds these two flags at 0 while the popup stands; they go back to 1
    // only after it is gone.
    m_Review_Check = 1;
    m_Offer_Check = 1;
}

// Swaps the two rows. Both groups start at (0, 0), so the targets work as offsets: the own row
// goes from 0.61 of the height down by 0.11 to 0.50, and the other rises from 0.50 to 0.61. Both
// wait half a second first.
void Scene_Rank::Callback_GO_Rank_UP_Ani_End() {
    const float h = Win().h;
    if (m_pRank_Down_Other)
        m_pRank_Down_Other->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::MoveTo::create(0.3f, engine::Point(0, 0.11f * h))}));
    if (m_pRank_Down_Me)
        m_pRank_Down_Me->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::MoveTo::create(0.3f, engine::Point(0, -0.11f * h))}));
    Play("SOUND_Rankdown.wav");
}

// ===========================================================================
// callbacks: navigation
// ===========================================================================

void Scene_Rank::Callback_Start(engine::Ref*) {
    Self_Run(false);
    Leave_For(Info::Make_Screen(3));
}

void Scene_Rank::Callback_Shop(engine::Ref*) { Leave_To(8); }

void Scene_Rank::Callback_Bag(engine::Ref*) { Leave_To(7); }

void Scene_Rank::Callback_Post(engine::Ref*) {
    g_Scene_Back_ID = 1;
    Leave_To(10);
}

void Scene_Rank::Callback_Setting(engine::Ref*) { Leave_To(12); }

// The three charge buttons lead to the same scene 6 and differ in the shop tab alone: 0 for money,
// 1 for star, 2 for choco. Banner_Action uses the same numbers.
void Scene_Rank::Callback_Money_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 0;
    Leave_To(6);
}

void Scene_Rank::Callback_Star_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 1;
    Leave_To(6);
}

void Scene_Rank::Callback_Choco_Charge(engine::Ref*) {
    g_Scene_Back_ID = 1;
    g_Scene_Shop_Tab = 2;
    Leave_To(6);
}

void Scene_Rank::Callback_Event(engine::Ref*) { Leave_For(Scene_Trend_Event::create()); }

void Scene_Rank::Callback_Action_Point(engine::Ref*) { Leave_For(Scene_Action_Point::create()); }

void Scene_Rank::Callback_Friend(engine::Ref*) {
    Play(kClick);
    // With other client types the button gives just its click sound.
    if (g_Client_Type == 2) JXFriendInvite();
}

void Scene_Rank::Callback_Admission(engine::Ref*) { Leave_For(Info::Make_Screen(Direct_Screen::School_Admission)); }

void Scene_Rank::Callback_Notice(engine::Ref*) {
    Play(kClick);
    openURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE]);
}

void Scene_Rank::Callback_Week_Rank(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Rank::Callback_Week_Rank");
    Play(kClick);
    Self_Run(false);
    // This box is not put into m_Popup_Stack, so the dimmer is switched by hand, and Hide_Popup
    // does not count the box when it decides about m_pDim.
    m_pDim->setVisible(true);
    Util_GradeInfo* help = Util_GradeInfo::create();
    if (!help) {
        // Undoes the two steps above; otherwise the lobby would stay dark and without input.
        m_pDim->setVisible(false);
        CHK_FOCUS();
        return;
    }
    help->setDelegate(this);
    addChild(help, kPopup_Z);
    Popup_Kit::Open(nullptr, help);
}

void Scene_Rank::Build_First_Popup() {
    const Win_Size win = Win();
    m_pFirst_Popup = engine::Layer::create();
    // The popup brings its own dark layer. That is why Dimmer_Of returns null for it and
    // Callback_First opens it without a dimmer.
    m_pFirst_Popup->addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 180), win.w, win.h), 0);
    engine::Sprite* panel = engine::Sprite::create("UI_Rank_First(480x655).png");
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.w, 0.5f * win.h);
    m_pFirst_Popup->addChild(panel, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    build.Menu(m_pFirst_Popup, kPopup_Menu_Z,
               {build.Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.85f), this,
                             &Scene_Rank::Callback_First_x),
                build.Button("Btn_Recharge(143x51).png", engine::Rect(0, 0, 143, 51), engine::Point(0.5f, 0.2f), this,
                             &Scene_Rank::Callback_First_Charge)});
    m_pFirst_Popup->setVisible(false);
    addChild(m_pFirst_Popup, 9);
}

void Scene_Rank::Callback_First(engine::Ref*) {
    Play(kClick);
    // A second tap while the popup is up is ignored, so it is not opened twice.
    if (!m_pFirst_Popup || m_pFirst_Popup->isVisible()) return;
    Show_Modal(nullptr, m_pFirst_Popup);
}

void Scene_Rank::Callback_First_x(engine::Ref*) {
    if (!m_pFirst_Popup || !m_pFirst_Popup->isVisible()) return;
    Close_Popup(m_pFirst_Popup, &Scene_Rank::Callback_First_x_End);
}

void Scene_Rank::Callback_First_x_End() {
    Hide_Popup(m_pFirst_Popup);
    CHK_FOCUS();
}

// The popup needs no closing here, because the whole scene is left for the star tab of the shop.
void Scene_Rank::Callback_First_Charge(engine::Ref* sender) { Callback_Star_Charge(sender); }
