// The card bag's popups: built once, hidden, over the dimmer; shown, hidden
// and re-labelled as the player works, never rebuilt.
#include <cstdio>
#include <vector>

#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Scene_CHAR_Buy.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

using namespace card_bag;

namespace {

// Builds the card bag's popup layers and holds the few methods that open, close and query them.
// Build_Popups adds the dimmer first and then the popups, using Build_Popup for the hidden layer
// and Build_Centred_Row for most button rows, with separate builders for the result, info, sale
// and OK popups. Dimmer and popups share one z value, so the order of building decides what covers
// what. Callers then go through Open_Popup, Close_Popup and Hide_Popup, while Modal_Open reads the
// visible flags to tell whether something is in the way.
constexpr const char* kInfo_Btn = "Card_Info_Btn(128x42).png";

}  // namespace

// Makes a hidden layer that is a direct child of the scene. The layer itself is not scaled: the
// background gets the screen scale here, and whatever is added later must bring its own. A null
// background gives an empty layer and the size is then ignored, as the two result popups use it.
engine::Layer* Scene_CHAR_Buy::Build_Popup(const char* background, float bgW, float bgH) {
    engine::Layer* popup = engine::Layer::create();
    if (background != nullptr) {
        engine::Sprite* bg = Cell(background, 0, 0, bgW, bgH);
        bg->setScaleX(m_fScale_X);
        bg->setScaleY(m_fScale_Y);
        bg->setPosition(0.5f * Win().width, 0.5f * Win().height);
        popup->addChild(bg, 0);
    }
    popup->setVisible(false);
    addChild(popup, kPopup_Z);
    return popup;
}

// Puts one or two buttons in a row centred at half the width and 0.355 of the height. A null right
// button leaves a single centred one. The builder itself is given scale 1 because the screen scale
// is handed to Row; passing it in both places would risk applying it twice.
Menu_Ex* Scene_CHAR_Buy::Build_Centred_Row(engine::Layer* popup, int z, engine::MenuItem* left,
                                           engine::MenuItem* right) {
    std::vector<engine::MenuItem*> items{left};
    if (right) items.push_back(right);
    return Menu_Builder(1.f, 1.f).Row(popup, z, items, engine::Point(0.5f, 0.355f), 10.f, m_fScale_X, m_fScale_Y);
}

// Must run before a popup or the dimmer is opened, as it fills the members that those calls use.
void Scene_CHAR_Buy::Build_Popups() {
    const float w = Win().width, h = Win().height;
    // Alpha 200 of 255 is about 78 percent black, the same value Apply_Reply puts back before a
    // shop box. It is added before the popups so that they lie above it at the same z.
    m_pDimmer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), w, h);
    m_pDimmer->setVisible(false);
    addChild(m_pDimmer, kPopup_Z);

    // Positions are fractions of the window: on an 800 by 480 window, 0.5 and 0.55 give 400 and
    // 264. The label is returned so that the ones whose text changes later can be kept in a
    // member.
    auto label = [this, w, h](engine::Layer* popup, const char* text, float size, const engine::Color3B& color,
                              float x, float y, int z = 1) {
        engine::Label* l = Text(text, size, color);
        l->setScaleX(m_fScale_X);
        l->setScaleY(m_fScale_Y);
        l->setPosition(x * w, y * h);
        popup->addChild(l, z);
        return l;
    };
    auto number = [](int v) {
        // One static buffer serves all calls, so the returned text holds only until the next call
        // and must be used at once. Sixteen bytes are enough for a 32-bit int, whose longest form,
        // -2147483648, takes 12 with the end mark.
        static char buf[16];
        std::snprintf(buf, sizeof buf, "%d", v);
        return buf;
    };
    constexpr const char* kPanel = "Pop_common(460x333).png";
    char text[GAME_INFO_TEXT::TEXT_SIZE];

    // Bag places: the places per purchase and the price of this moment.
    m_pPopup_Slot_Buy = Build_Popup(kPanel, 460, 333);
    g_TEXT.Format_Text(text, sizeof text, 46, g_Info.m_CHAR_Slot_Add);
    // Kept in a member because its text includes the number of places, which is formatted from
    // g_Info only at this point.
    m_pSlot_Buy_Label = label(m_pPopup_Slot_Buy, text, 24, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Slot_Buy, 1,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Slot_Buy_No(s); }),
                      Etc_Button(0, 357, [this](engine::Ref* s) { Callback_Card_Slot_Buy_Yes(s); }));
    // Lies at the height of the button row, and z 10 puts it above that row's z 1, so the price is
    // drawn over the button. The label is not kept, so the number stays the one read during the
    // build.
    label(m_pPopup_Slot_Buy, number(g_Info.m_CHAR_Slot_Price), 18, kWhite, 0.62f, 0.355f, 10);

    m_pPopup_Slot_Max = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Slot_Max, "背包卡槽已达上限，不能再扩张了", 24, kBlack, 0.5f, 0.55f);
    // A notice with nothing to decide: the null right button leaves only the closing one.
    Build_Centred_Row(m_pPopup_Slot_Max, 1, Etc_Button(0, 204, [this](engine::Ref* s) { Callback_Alarm_Close(s); }),
                      nullptr);

    m_pPopup_Save = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Save, g_TEXT.Get_Text(69), 24, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Save, 10,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Info_Save_Cancle(s); }),
                      Etc_Button(226, 51, [this](engine::Ref* s) { Callback_Card_Info_Save_Ok(s); }));

    m_pPopup_Inten = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Inten, g_TEXT.Get_Text(70), 20, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Inten, 10,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Info_Inten_Cancle(s); }),
                      Etc_Button(226, 51, [this](engine::Ref* s) { Callback_Card_Info_Inten_Ok(s); }));

    m_pPopup_Inten_Alarm = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Inten_Alarm, g_TEXT.Get_Text(178), 24, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Inten_Alarm, 10,
                      Etc_Button(0, 204, [this](engine::Ref* s) { Callback_Alarm_Inten_Close(s); }), nullptr);

    m_pPopup_Inten_Luck = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Inten_Luck, g_TEXT.Get_Text(49), 24, kBlack, 0.5f, 0.55f);
    label(m_pPopup_Inten_Luck, g_TEXT.Get_Text(50), 22, kRed, 0.5f, 0.5f);
    // The height 0.355 is that of Build_Centred_Row, so moving the row means moving the price
    // labels with it.
    label(m_pPopup_Inten_Luck, number(g_Info.m_CHAR_Combi_Price), 18, kWhite, 0.6f, 0.355f, 10);
    Build_Centred_Row(m_pPopup_Inten_Luck, 10,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Info_Inten_Luck_Cancle(s); }),
                      Etc_Button(226, 357, [this](engine::Ref* s) { Callback_Card_Info_Inten_Luck_Ok(s); }));

    m_pPopup_Combi = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Combi, g_TEXT.Get_Text(68), 24, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Combi, 10,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Info_Combi_Normal_Cancle(s); }),
                      Etc_Button(226, 51, [this](engine::Ref* s) { Callback_Card_Info_Combi_Normal_Ok(s); }));

    m_pPopup_Combi_Luck = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Combi_Luck, g_TEXT.Get_Text(65), 24, kBlack, 0.5f, 0.61f);
    label(m_pPopup_Combi_Luck, g_TEXT.Get_Text(66), 24, kRed, 0.5f, 0.55f);
    label(m_pPopup_Combi_Luck, g_TEXT.Get_Text(67), 24, kBlack, 0.5f, 0.47f);
    label(m_pPopup_Combi_Luck, number(g_Info.m_CHAR_Combi_Luck_Price), 18, kWhite, 0.6f, 0.355f, 10);
    Build_Centred_Row(m_pPopup_Combi_Luck, 10,
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Card_Info_Combi_Luck_Cancle(s); }),
                      Etc_Button(226, 306, [this](engine::Ref* s) { Callback_Card_Info_Combi_Luck_Ok(s); }));

    // These three sit between the confirmation popups and the alarm, money and jewel popups. With
    // equal z the later ones cover the earlier, so the notices can appear over a result, info or
    // sale popup.
    Build_Result_Popups();
    Build_Info_Popup();
    Build_Sell_Popup();

    m_pPopup_Alarm = Build_Popup(kPanel, 460, 333);
    // Text 51 is only the starting text. The label is kept so that one alarm popup can carry
    // different messages.
    m_pAlarm_Label = label(m_pPopup_Alarm, g_TEXT.Get_Text(51), 24, kBlack, 0.5f, 0.55f);
    Build_Centred_Row(m_pPopup_Alarm, 10, Etc_Button(0, 204, [this](engine::Ref* s) { Callback_CHAR_Alarm_Close(s); }),
                      nullptr);

    m_pPopup_Money = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Money, g_TEXT.Get_Text(10), 24, kBlack, 0.5f, 0.54f);
    Build_Centred_Row(m_pPopup_Money, 10, Etc_Button(113, 102, [this](engine::Ref* s) { Callback_Money_Yes(s); }),
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Money_No(s); }));

    m_pPopup_Jewel = Build_Popup(kPanel, 460, 333);
    label(m_pPopup_Jewel, g_TEXT.Get_Text(11), 24, kBlack, 0.5f, 0.54f);
    Build_Centred_Row(m_pPopup_Jewel, 10, Etc_Button(226, 102, [this](engine::Ref* s) { Callback_Jewel_Yes(s); }),
                      Etc_Button(0, 102, [this](engine::Ref* s) { Callback_Jewel_No(s); }));

    Build_Ok_Popup();
}

// Builds the intensify and combine result layers. Neither has a panel, only pictures and a menu
// over the dimmer, and most parts start hidden because one layer serves several outcomes.
void Scene_CHAR_Buy::Build_Result_Popups() {
    const float w = Win().width, h = Win().height;
    // Sets scale, place and visibility in one go, overwriting whatever scale the node had. A
    // special scale must therefore be set after this call.
    auto put = [this, w, h](engine::Layer* popup, engine::Node* n, float x, float y, int z, bool shown) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x * w, y * h);
        n->setVisible(shown);
        popup->addChild(n, z);
    };
    // Info above OK, in a menu scaled about its position.
    auto result_menu = [this, w, h](engine::Layer* popup, const engine::MenuItem::Callback& info,
                                    const engine::MenuItem::Callback& ok) {
        engine::MenuItem* infoItem = Etc_Button(113, 357, info);
        // The tag lets the info button be found in its menu later, apart from OK, without a member
        // of its own.
        infoItem->setTag(1);
        Menu_Ex* menu = Menu_Ex::create(infoItem, Etc_Button(0, 204, ok), nullptr);
        // The menu's own scale fields stay at 1 because the node is scaled as a whole below. With
        // the anchor at 0, 0 that scaling keeps the menu's position fixed.
        menu->m_Scale_X = 1.f;
        menu->m_Scale_Y = 1.f;
        menu->alignItemsVerticallyWithPadding(50.f);
        menu->setAnchorPoint(engine::Point(0, 0));
        menu->setPosition(0.5f * w, 0.3f * h);
        menu->setScaleX(m_fScale_X);
        menu->setScaleY(m_fScale_Y);
        // Hidden apart from its layer, so showing the popup does not yet show the buttons: whoever
        // opens the result must turn the menu on.
        menu->setVisible(false);
        popup->addChild(menu, 10);
        return menu;
    };

    m_pPopup_Result = Build_Popup(nullptr, 0, 0);
    m_pResult_Title = Cell("UI_Cha_Text_Mix(233x36).png", 0, 36, 233, 36);
    put(m_pPopup_Result, m_pResult_Title, 0.5f, 0.75f, 1, true);
    // Shares its place with the title above. Only one of the two may be visible at a time, and the
    // first is the one shown from the start.
    m_pInten_Result_Title = Cell("UI_Cha_Text_Inten(204x56).png", 0, 0, 204, 56);
    put(m_pPopup_Result, m_pInten_Result_Title, 0.5f, 0.75f, 1, false);
    m_pInten_Fail_Sprite = Cell("UI_Cha_Inten_Fail(256x186).png", 0, 0, 256, 186);
    put(m_pPopup_Result, m_pInten_Fail_Sprite, 0.5f, 0.5f, 1, false);
    m_pMenu_Inten_Result = result_menu(
        m_pPopup_Result, [this](engine::Ref* s) { Callback_Card_Info_Inten_Result_Info(s); },
        [this](engine::Ref* s) { Callback_Card_Info_Inten_Result_Ok(s); });

    constexpr const char* kAni = "cardAni(64x64).png";
    engine::Texture* sheet = engine::TextureCache::instance().addImage(kAni);
    std::vector<engine::SpriteFrame*> frames;
    // Ten cells of 64 pixels, four to a row: two full rows and the first two cells of the third.
    // At 0.05 seconds each, one turn takes half a second.
    const float cells[10][2] = {{0, 0}, {64, 0}, {128, 0}, {192, 0}, {0, 64}, {64, 64}, {128, 64}, {192, 64}, {0, 128}, {64, 128}};
    for (const auto& c : cells) frames.push_back(engine::SpriteFrame::createWithTexture(sheet, engine::Rect(c[0], c[1], 64, 64)));
    m_pCard_Ani = engine::Sprite::createWithSpriteFrame(frames.front());
    // Source and target are added at full weight, so black parts of the picture leave the
    // background as it is and bright parts glow.
    m_pCard_Ani->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
    // Started once and repeated without end, so showing the effect later only needs the sprite
    // made visible.
    m_pCard_Ani->runAction(
        engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.05f))));
    put(m_pPopup_Result, m_pCard_Ani, 0.5f, 0.58f, 10, false);
    // Has to follow put, which has just set the plain screen scale. Four times 64 gives 256 pixels
    // before the screen scale.
    m_pCard_Ani->setScaleX(4.f * m_fScale_X);
    m_pCard_Ani->setScaleY(4.f * m_fScale_Y);
    m_pInten_Flash = Cell("Eff_inCard(148x191).png", 0, 0, 148, 191);
    put(m_pPopup_Result, m_pInten_Flash, 0.5f, 0.58f, 10, false);

    m_pPopup_Combi_Result = Build_Popup(nullptr, 0, 0);
    put(m_pPopup_Combi_Result, Cell("UI_Cha_Text_Mix(233x36).png", 0, 0, 233, 36), 0.5f, 0.75f, 1, true);
    m_pMenu_Combi_Result = result_menu(
        m_pPopup_Combi_Result, [this](engine::Ref* s) { Callback_Card_Info_Combi_Result_Info(s); },
        [this](engine::Ref* s) { Callback_Card_Info_Combi_Result_Ok(s); });
    // This menu is disabled as well as hidden, so making it visible is not enough: it must also be
    // enabled before its buttons answer.
    m_pMenu_Combi_Result->setEnabled(false);
    m_pCombi_Flash = Cell("Eff_inCard(148x191).png", 0, 0, 148, 191);
    // At z 100 the flash covers the menu at z 10 as well as the title.
    put(m_pPopup_Combi_Result, m_pCombi_Flash, 0.5f, 0.58f, 100, false);
}

// Builds the card info popup. The buttons are kept in members so that they can be changed for the
// card on show, except the corner one, which never differs.
void Scene_CHAR_Buy::Build_Info_Popup() {
    m_pPopup_Card_Info = Build_Popup("Card_Info_Bg(404x388).png", 404, 388);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    // The sheet holds one button per 42-pixel row, so cellY 0, 42 and 84 pick the first, second
    // and third. The height is fixed at 0.308, and only x varies.
    auto info = [&build](float cellY, float x, const engine::MenuItem::Callback& callback) {
        return build.Button(kInfo_Btn, engine::Rect(0, cellY, 128, 42), engine::Point(x, 0.308f), callback);
    };
    m_pInfo_Btn_Sell = info(84, 0.2f, [this](engine::Ref* s) { Callback_CHAR_Info_Sell(s); });
    m_pInfo_Btn_Close = info(42, 0.5f, [this](engine::Ref* s) { Callback_CHAR_Info_Close(s); });
    m_pInfo_Btn_Select = info(0, 0.8f, [this](engine::Ref* s) { Callback_CHAR_Info_Select(s); });
    engine::MenuItem* corner =
        build.Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60), engine::Point(0.85f, 0.705f), this,
                     &Scene_CHAR_Buy::Callback_CHAR_Info_Close);
    build.Menu(m_pPopup_Card_Info, 10, {m_pInfo_Btn_Sell, m_pInfo_Btn_Close, m_pInfo_Btn_Select, corner});
    // Row and column -1 mean that no card of the list is chosen, since 0, 0 would be a real place.
    m_nInfo_Row = -1;
    m_nInfo_Col = -1;
}

// Builds the sale question from four labels. Here the builder gets the screen scale itself,
// because each button is placed at its own fraction of the window instead of in a centred row.
void Scene_CHAR_Buy::Build_Sell_Popup() {
    const float w = Win().width, h = Win().height;
    m_pPopup_Sell = Build_Popup("Pop_common(460x333).png", 460, 333);
    auto label = [this, w, h](const char* text, const engine::Color3B& color, float x, float y) {
        engine::Label* l = Text(text, 24, color);
        l->setScaleX(m_fScale_X);
        l->setScaleY(m_fScale_Y);
        l->setPosition(x * w, y * h);
        m_pPopup_Sell->addChild(l, 1);
        return l;
    };
    label(g_TEXT.Get_Text(171), kBlack, 0.5f, 0.59f);
    // Holds a starting text until a price is set. It is a label of its own so that the price can
    // change, and be red, without touching the sentence around it.
    m_pSell_Price_Label = label("50머니", kRed, 0.5f, 0.55f);
    label(g_TEXT.Get_Text(172), kBlack, 0.52f, 0.55f);
    label(g_TEXT.Get_Text(173), kBlack, 0.5f, 0.47f);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* yes = build.Button(kEtc_Picture, engine::Rect(226, 51, 113, 51), engine::Point(0.8f, 0.36f), this,
                                         &Scene_CHAR_Buy::Callback_Card_Sell_Yes);
    engine::MenuItem* no = build.Button(kEtc_Picture, engine::Rect(0, 102, 113, 51), engine::Point(0.2f, 0.36f), this,
                                        &Scene_CHAR_Buy::Callback_Card_Sell_No);
    build.Menu(m_pPopup_Sell, 10, {yes, no});
}

// Builds the popup that Apply_Reply opens for a capsule result. The labels and flashes start
// hidden, so on opening only the panel and the OK button are there until the rest is turned on.
void Scene_CHAR_Buy::Build_Ok_Popup() {
    const float w = Win().width, h = Win().height;
    m_pPopup_Ok = Build_Popup("Pop_common(460x333).png", 460, 333);
    const struct {
        int text;
        const engine::Color3B& color;
        // Index 0 is the black line at 0.51 and index 1 the red one below it at 0.45. Code that
        // uses m_pOk_Label depends on this order.
        float y;
    } labels[2] = {{53, kBlack, 0.51f}, {54, kRed, 0.45f}};
    for (int i = 0; i < 2; ++i) {
        m_pOk_Label[i] = Text(g_TEXT.Get_Text(labels[i].text), 24, labels[i].color);
        m_pOk_Label[i]->setScaleX(m_fScale_X);
        m_pOk_Label[i]->setScaleY(m_fScale_Y);
        m_pOk_Label[i]->setPosition(0.5f * w, labels[i].y * h);
        m_pOk_Label[i]->setVisible(false);  // shown once the flashes have turned
        m_pPopup_Ok->addChild(m_pOk_Label[i], 1);
    }
    m_pOk_Flash_1 = Cell("Eff_Flash_01(512x512).png", 0, 0, 512, 512);
    m_pOk_Flash_2 = Cell("Eff_Flash_02(512x512).png", 0, 0, 512, 512);
    // Both flashes lie on the same centre and are blended by adding, so where they overlap their
    // light sums up. Z 10 puts them over the labels at z 1.
    for (engine::Sprite* flash : {m_pOk_Flash_1, m_pOk_Flash_2}) {
        flash->setScaleX(m_fScale_X);
        flash->setScaleY(m_fScale_Y);
        flash->setPosition(0.5f * w, 0.6f * h);
        flash->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        flash->setVisible(false);
        m_pPopup_Ok->addChild(flash, 10);
    }
    // Added after the flashes at the same z, so the button stays on top of them.
    Build_Centred_Row(m_pPopup_Ok, 10, Etc_Button(0, 204, [this](engine::Ref* s) { Callback_Ok(s); }), nullptr);
}

// ===========================================================================
// opening and closing
// ===========================================================================

void Scene_CHAR_Buy::Open_Popup(engine::Layer* popup) {
    Self_Run(false);
    Popup_Kit::Open(m_pDimmer, popup);
}

// Plays the click and passes the member function on as the step to run for the end of the closing.
// The dimmer is not handed over here, so it is up to that end step to hide it or leave it for a
// following popup.
void Scene_CHAR_Buy::Close_Popup(engine::Layer* popup, void (Scene_CHAR_Buy::*end)()) {
    Play(kClick);
    // The member pointer is captured by value, since a reference to the parameter would dangle if
    // the callback ran after this method had returned.
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
}

// Unlike Close_Popup, this has no click and no end step, and it passes the dimmer along with the
// popup. The reply code uses it where no button was pressed.
void Scene_CHAR_Buy::Hide_Popup(engine::Layer* popup) { Popup_Kit::Hide(m_pDimmer, popup); }

// True when one of the sixteen popups or three tutorial pages is visible. A new popup must be
// added to this list, or the bag would count as free while it is open. The dimmer is not asked.
bool Scene_CHAR_Buy::Modal_Open() const {
    const engine::Layer* popups[] = {m_pPopup_Slot_Buy, m_pPopup_Slot_Max,    m_pPopup_Save,         m_pPopup_Inten,
                                     m_pPopup_Inten_Alarm, m_pPopup_Inten_Luck, m_pPopup_Result,      m_pPopup_Combi,
                                     m_pPopup_Combi_Luck, m_pPopup_Combi_Result, m_pPopup_Card_Info, m_pPopup_Sell,
                                     m_pPopup_Alarm,      m_pPopup_Money,       m_pPopup_Jewel,       m_pPopup_Ok};
    for (const engine::Layer* popup : popups)
        if (popup && popup->isVisible()) return true;
    for (const engine::Sprite* page : {m_pTuto_Select, m_pTuto_Inten, m_pTuto_Combi})
        if (page && page->isVisible()) return true;
    return false;
}
