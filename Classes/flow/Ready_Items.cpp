/*
 * Runs the item row of the pre-game screen: boost items paid for and refunded on the spot, and a
 * random box bought through a request. Build lays out the nodes from the shared record, with
 * popup, flashes and drawn kinds hidden at first. A purchase goes out through the host, and its
 * outcome comes back in two atomics that Update empties once the popup is hidden. A bought box
 * then plays its flash, and only the flash's end shows the kinds drawn. Input is switched off
 * before a popup opens, so each way out of one has to lead to it being switched on again.
 */
#include "Ready_Items.h"

#include <cstdio>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/TintTo.h"

namespace {

const char* const kItemPicture = "UI_Itemselect_Item(75x75).png";
const char* const kBubblePicture = "UI_Itemselect_Chat(88x62).png";
const char* const kBoxButtonPicture = "Btn_Randombox(151x75).png";
const char* const kPopupBoxPicture = "Icon_Randombox(105x96).png";
const char* const kFlashPictures[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
const char* const kClickSound = "SOUND_UI_Click.wav";
const char* const kButtonPicture = "Btn_Etc(113x51).png";

// Horizontal places as fractions of the window width: in a window 480 wide, 0.1554 puts the first
// item at about 74.6.
const float kItemX[3] = {0.1554f, 0.331f, 0.51f};
const float kCheckX[3] = {0.1254f, 0.301f, 0.48f};
const float kPriceX[3] = {0.22f, 0.39f, 0.57f};
const float kSlotX[2] = {0.851f, 0.69f};  // kind 0, kind 1

void Click() { engine::SoundEngine::instance().playEffect(kClickSound); }

engine::Size Win() { return engine::Director::instance().getWinSize(); }

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

// Pulses forever between grow times big in t1 and small in t2.
void Pulse(engine::Node* node, float big, float t1, float small, float t2) {
    // ScaleTo aims at absolute scales, so the size does not drift over the rounds, but any scale
    // set on the node beforehand is lost. Give it nodes meant to be drawn around scale 1.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(t1, big), engine::ScaleTo::create(t2, small)})));
}

void Print_Int(engine::Label* label, int value) {
    // A 32-bit int needs at most 11 characters and the terminator, so 24 leaves room.
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

engine::Label* Price_Label(engine::Node* parent, float x, float y, int value) {
    engine::Label* label = engine::Label::create("", "Arial", 22);
    label->setHorizontalAlignment(engine::TextAlignment::Right);
    // The anchor is the middle of the right edge, so x is where the number ends and longer prices
    // grow to the left.
    label->setAnchorPoint(engine::Point(1.f, 0.5f));
    label->setColor(engine::Color3B(255, 255, 255));
    label->setPosition(x, y);
    Print_Int(label, value);
    parent->addChild(label, 10);
    return label;
}

// A negative kind means an empty slot; one filled slot is enough to count as held.
bool Kind_Held() { return g_Info.Get_Item_Kind_0() >= 0 || g_Info.Get_Item_Kind_1() >= 0; }

}  // namespace

int Ready_Items::Box_Price() {
    const int price = g_Info.Get_Game_Item_Price(3);
    if (!Kind_Held()) return price;
    // The cast drops the fraction: a price of 1501 gives 750.5 and is charged as 750.
    return static_cast<int>(static_cast<float>(price) * 0.5f);
}

bool Ready_Items::Kind_Cells(int kind, float& iconX, float& iconY, float& bubbleX, float& bubbleY) {
    // Each row holds icon x, icon y, bubble x, bubble y. Bubbles follow a plain grid of two
    // columns, 88 by 62 each: kind 3 is at (88, 62). Icons step by 75 but skip the cell at (0, 0),
    // which is the blank slot behind the items, so kind 0 starts at x 75.
    static const float kCells[6][4] = {
        {75, 0, 0, 0}, {150, 0, 88, 0}, {0, 75, 0, 62}, {75, 75, 88, 62}, {0, 150, 0, 124}, {75, 150, 88, 124},
    };
    // On a kind out of range the outputs are left as they were, so callers set them to 0 first or
    // check the result.
    if (kind < 0 || kind > 5) return false;
    iconX = kCells[kind][0];
    iconY = kCells[kind][1];
    bubbleX = kCells[kind][2];
    bubbleY = kCells[kind][3];
    return true;
}

void Ready_Items::Build(engine::Layer* parent, Ready_Items_Host* host) {
    m_pParent = parent;
    m_pHost = host;
    const engine::Size win = Win();
    // The layout is designed for 480 by 800, and each axis stretches on its own: a window of 960
    // by 1200 gives sx 2 and sy 1.5.
    const float sx = win.width / 480.f, sy = win.height / 800.f;
    const bool upgraded = g_Info.m_Random_Box_State == 1;

    std::vector<engine::MenuItem*> items;
    // These buttons carry just the blank slot picture; the item icons are separate sprites added
    // further down. The lambdas keep this object's address, so it must outlive the menu.
    for (int i = 0; i < 3; ++i) {
        // The item slots have no disabled image of their own.
        engine::MenuItem* item = engine::MenuItem::create(
            Cell(kItemPicture, 0, 0, 75, 75), Cell(kItemPicture, 0, 0, 75, 75), nullptr,
            [this, i](engine::Ref*) { Toggle(i); });
        item->setScaleX(sx);
        item->setScaleY(sy);
        item->setPosition(kItemX[i] * win.width, 0.385f * win.height);
        items.push_back(item);
    }
    const Menu_Builder build(sx, sy);
    // The upgraded box is the second row of the sheet. Update makes the same switch on the live
    // button when an upgrade arrives.
    const float boxY = upgraded ? 75.f : 0.f;
    m_pBox_Button = build.Button(kBoxButtonPicture, engine::Rect(0, boxY, 151, 75), engine::Point(0.767f, 0.385f), this,
                                 &Ready_Items::Callback_Item_03);
    // Update finds the button in the menu by this tag, so the two numbers must stay equal.
    m_pBox_Button->setTag(100);
    items.push_back(m_pBox_Button);
    m_pMenu = build.Menu(parent, 10, items);

    for (int i = 0; i < 3; ++i) {
        float ix = 0, iy = 0, bx = 0, by = 0;
        // The three items are kinds 0 to 2, always within the table, so the result needs no check.
        Kind_Cells(i, ix, iy, bx, by);
        engine::Sprite* icon = Cell(kItemPicture, ix, iy, 75, 75);
        icon->setPosition(kItemX[i] * win.width, 0.385f * win.height);
        icon->setScaleX(sx);
        icon->setScaleY(sy);
        parent->addChild(icon, 10);

        // Read from the record, so items that are already chosen and paid for appear ticked.
        const bool chosen = g_Info.Get_Game_Item(i);
        m_pCheck[i] = engine::Sprite::create("Icon_check(48x49).png");
        m_pCheck[i]->setPosition(kCheckX[i] * win.width, 0.37f * win.height);
        m_pCheck[i]->setVisible(chosen);
        parent->addChild(m_pCheck[i], 10);

        m_pBubble[i] = Cell(kBubblePicture, bx, by, 88, 62);
        // Anchored at the bottom centre, so the pulse swells upwards and to the sides while the
        // foot stays on the item.
        m_pBubble[i]->setAnchorPoint(engine::Point(0.5f, 0.f));
        m_pBubble[i]->setPosition(kItemX[i] * win.width, 0.4f * win.height);
        m_pBubble[i]->setVisible(chosen);
        parent->addChild(m_pBubble[i], 10);
        Pulse(m_pBubble[i], 1.05f, 0.3f, 0.95f, 0.2f);

        m_pPrice[i] = Price_Label(parent, kPriceX[i] * win.width, 0.32f * win.height, g_Info.Get_Game_Item_Price(i));
    }
    m_pBox_Price = Price_Label(parent, 0.9f * win.width, 0.32f * win.height, Box_Price());

    m_pSale = engine::Sprite::create("UI_Itemselect_Tbox_sale(68x58).png");
    m_pSale->setPosition(0.67f * win.width, 0.32f * win.height);
    m_pSale->setVisible(false);
    parent->addChild(m_pSale, 11);
    Pulse(m_pSale, 1.1f, 0.2f, 0.9f, 0.3f);

    for (int s = 0; s < 2; ++s) {
        const float x = kSlotX[s] * win.width;
        for (int f = 0; f < 2; ++f) {
            engine::Sprite* flash = engine::Sprite::create(kFlashPictures[f]);
            // Both factors are one, so the picture's colours are added to what lies behind. Black
            // adds nothing, which is what lets Fade_Flash make a flash vanish by tinting it.
            flash->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
            flash->setPosition(x, 0.382f * win.height);
            flash->setVisible(false);
            parent->addChild(flash, 10);
            m_pFlash[s][f] = flash;
        }
        m_pKind_Icon[s] = Cell(kItemPicture, 0, 0, 75, 75);
        m_pKind_Icon[s]->setPosition(x, 0.382f * win.height);
        m_pKind_Icon[s]->setVisible(false);
        parent->addChild(m_pKind_Icon[s], 10);
        m_pKind_Bubble[s] = Cell(kBubblePicture, 0, 0, 88, 62);
        m_pKind_Bubble[s]->setAnchorPoint(engine::Point(0.5f, 0.f));
        m_pKind_Bubble[s]->setPosition(x, 0.4f * win.height);
        m_pKind_Bubble[s]->setVisible(false);
        parent->addChild(m_pKind_Bubble[s], 10);
        Pulse(m_pKind_Bubble[s], 1.05f, 0.3f, 0.95f, 0.2f);
    }

    // The box popup.
    m_pPopup = engine::Layer::create();
    m_pPopup->setVisible(false);
    // Touches stay off along with the picture; Callback_Item_03 turns them on when it opens the
    // popup and Close_Popup turns them off again.
    m_pPopup->setTouchEnabled(false);
    parent->addChild(m_pPopup, 100);
    engine::Sprite* back = engine::Sprite::create("Pop_common(460x333).png");
    back->setPosition(0.5f * win.width, 0.5f * win.height);
    m_pPopup->addChild(back);
    // In this sheet the upgraded box lies beside the plain one, at x 105, not below it as in the
    // button sheet.
    m_pPopup_Box = Cell(kPopupBoxPicture, upgraded ? 105.f : 0.f, 0, 105, 96);
    m_pPopup_Box->setPosition(0.5f * win.width, 0.55f * win.height);
    m_pPopup->addChild(m_pPopup_Box);
    Pulse(m_pPopup_Box, 1.05f, 0.2f, 0.95f, 0.1f);
    const int texts[2] = {30, 31};
    const float textY[2] = {0.48f, 0.43f};
    for (int t = 0; t < 2; ++t) {
        engine::Label* label = engine::Label::create(g_TEXT.Get_Text(texts[t]), "Arial", 22);
        label->setHorizontalAlignment(engine::TextAlignment::Center);
        label->setPosition(0.5f * win.width, textY[t] * win.height);
        m_pPopup->addChild(label);
    }
    // The popup is drawn at its pictures' size: Close and Buy (a Yes) 180
    // points apart, each one cell of the button sheet.
    const Menu_Builder unscaled(1.f, 1.f);
    engine::MenuItem* close = unscaled.Button(kButtonPicture, engine::Rect(0, 204, 113, 51),
                                              [this](engine::Ref* s) { Callback_Box_Rando_Close(s); });
    engine::MenuItem* buy = unscaled.Button(kButtonPicture, engine::Rect(226, 51, 113, 51),
                                            [this](engine::Ref* s) { Callback_Box_Rando_Buy(s); });
    unscaled.Row(m_pPopup, 0, {close, buy}, engine::Point(0.5f, 0.355f), 180.f);

    // The offer exists only while the box is not upgraded and switch 3 is 1. Otherwise the
    // m_pOffer entries stay null, and Update has to allow for that.
    if (g_Info.m_Random_Box_State == 0 && g_Info.m_bSwitch[3] == 1) {
        engine::Sprite* pemo = engine::Sprite::create("UI_Itemselect_Pemo(230x103).png");
        pemo->setPosition(0.28f * win.width, 0.095f * win.height);
        m_pPopup->addChild(pemo);
        engine::MenuItem* upgrade =
            unscaled.Button("Btn_Boxupgrade(238x73).png", engine::Rect(0, 0, 238, 73), engine::Point(0.28f, 0.05f),
                            [this](engine::Ref* s) { Callback_Treasure(s); });
        Menu_Ex* offer = unscaled.Menu(m_pPopup, 0, {upgrade});
        char text[64];
        g_TEXT.Format_Text(text, sizeof text, 22, g_Info.m_Random_Box_Value);
        engine::Label* value = engine::Label::create(text, "Arial", 18);
        value->setColor(engine::Color3B(255, 255, 255));
        value->setPosition(0.195f * win.width, 0.05f * win.height);
        m_pPopup->addChild(value);
        m_pOffer[0] = pemo;
        m_pOffer[1] = offer;
        m_pOffer[2] = value;
    }

    if (Kind_Held()) {
        // A kind still held from before counts as game item 3 being chosen, and the box already
        // shows its halved price from Box_Price.
        g_Info.Set_Game_Item(3, true);
        m_pSale->setVisible(true);
    }
    // The slots were built hidden with a placeholder cell; this gives them the pictures of the
    // kinds held, if any.
    On_Box_Item_Make();
}

void Ready_Items::Update() {
    // The upgrade's request runs while the popup shrinks: its outcome is
    // shown once the popup has gone, when the screen may take input again.
    if (m_pPopup && m_pPopup->isVisible()) return;
    // The exchange reads and clears in one step, so a refusal is acted on once and a value the
    // request thread stores in between is not lost.
    const int refused = m_Box_Buy_Refused.exchange(0);
    if (refused == 1) {
        m_pHost->Items_Money_Shortage();
    } else if (refused == 2) {
        m_pHost->Items_Jewel_Shortage();
    } else if (refused != 0) {
        // A refusal with no popup of its own: nothing else would give input back.
        m_pHost->Items_Self_Run(true);
    }
    if (refused != 0) On_Box_Item_Make();  // the kinds held are unchanged: show them again

    // Runs past this point once for each finished purchase; on other frames the flag is 0 and
    // nothing is touched.
    if (m_Box_Buy_Done.exchange(0) != 1) return;
    m_pHost->Items_Top_Bar_Update();
    m_pSale->setVisible(true);
    const bool upgraded = g_Info.m_Random_Box_State == 1;
    if (upgraded) {
        m_pPopup_Box->setTextureRect(engine::Rect(105, 0, 105, 96));
        engine::MenuItem* button = static_cast<engine::MenuItem*>(m_pMenu->getChildByTag(100));
        if (button) {
            // Each button state draws its own sprite, so all three need the new row or the old box
            // would show again on a press. The cast skips a state that has no image or one that is
            // no sprite.
            engine::Node* images[3] = {button->getNormalImage(), button->getSelectedImage(),
                                       button->getDisabledImage()};
            for (engine::Node* image : images)
                if (auto* sprite = dynamic_cast<engine::Sprite*>(image))
                    sprite->setTextureRect(engine::Rect(0, 75, 151, 75));
        }
        for (engine::Node* node : m_pOffer)
            if (node) node->setVisible(false);
    }
    m_pHost->Items_Self_Run(true);
    // Only a box purchase draws kinds, so an upgrade plays no flash. An upgraded box lights both
    // slots, but just the first carries the end callback, so the kinds are revealed once.
    if (m_Box_Buy_Kind == 0) {
        Flash(0, true);
        if (upgraded) Flash(1, false);
    }
    // Worked out again because the purchase can change the kinds held and with them the half
    // price.
    Print_Int(m_pBox_Price, Box_Price());
    engine::SoundEngine::instance().playEffect("SOUND_flash.wav");
}

// Ticking an item takes its price at once and unticking gives it back: with 1000 Money and a price
// of 300, the first tap leaves 700 and the second restores 1000. Exactly the price is enough to
// buy. The refund uses the price at that moment, so prices must not change while an item is
// ticked.
void Ready_Items::Toggle(int i) {
    const int price = g_Info.Get_Game_Item_Price(i);
    const int money = g_Info.Get_Money();
    if (g_Info.Get_Game_Item(i)) {
        g_Info.Set_Game_Item(i, false);
        m_pCheck[i]->setVisible(false);
        m_pBubble[i]->setVisible(false);
        g_Info.Set_Money(money + price);
    } else if (money < price) {
        // Input goes off before the shortage popup opens, the same order as in Callback_Item_03.
        m_pHost->Items_Self_Run(false);
        m_pHost->Items_Money_Shortage();
    } else {
        g_Info.Set_Game_Item(i, true);
        m_pCheck[i]->setVisible(true);
        m_pBubble[i]->setVisible(true);
        g_Info.Set_Money(money - price);
        engine::SoundEngine::instance().playEffect("SOUND_item_on.wav");
    }
    m_pHost->Items_Top_Bar_Update();
    Click();
}

void Ready_Items::Callback_Item_00(engine::Ref*) { Toggle(0); }
void Ready_Items::Callback_Item_01(engine::Ref*) { Toggle(1); }
void Ready_Items::Callback_Item_02(engine::Ref*) { Toggle(2); }

void Ready_Items::Callback_Item_03(engine::Ref*) {
    m_pHost->Items_Self_Run(false);
    // Checks the price, half or full, only to choose which popup to open; no Money is taken here.
    if (g_Info.Get_Money() < Box_Price()) {
        m_pHost->Items_Money_Shortage();
    } else {
        m_pHost->Items_Show_Dim(true);
        m_pPopup->setTouchEnabled(true);
        Popup_Kit::Open(nullptr, m_pPopup);
    }
    On_Box_Item_Info_Make();
    Click();
}

// Scales the popup away, then hides it with the dimmer and runs then.
void Ready_Items::Close_Popup(std::function<void()> then) {
    // The callback runs after this function has returned, so it holds its own copy of then. Hiding
    // the popup comes before then, and a hidden popup is also what Update waits for.
    Popup_Kit::Close(m_pPopup, [this, then] {
        m_pHost->Items_Show_Dim(false);
        Popup_Kit::Hide(nullptr, m_pPopup);
        m_pPopup->setTouchEnabled(false);
        if (then) then();
    });
}

void Ready_Items::Callback_Box_Rando_Close(engine::Ref*) {
    // The input comes back once the popup is gone.
    Close_Popup([this] { m_pHost->Items_Self_Run(true); });
    Click();
}

void Ready_Items::Callback_Box_Rando_Buy(engine::Ref*) {
    for (int s = 0; s < 2; ++s) {
        // Clears the kinds of the last draw, so that the slots stay empty until the new flash
        // ends. After a refusal Update puts them back.
        m_pKind_Icon[s]->setVisible(false);
        m_pKind_Bubble[s]->setVisible(false);
    }
    Close_Popup([this] {
        // The request reads the kind on its own thread, so it has to be set before the start. Here
        // the request waits until the popup has closed, whereas Callback_Treasure sends its own at
        // once.
        m_Box_Buy_Kind = 0;
        m_pHost->Items_Start_Box_Buy();
    });
    Click();
}

void Ready_Items::Callback_Treasure(engine::Ref*) {
    // Set before the start, since the request reads it. The outcome may arrive while the popup is
    // still shrinking and then waits in the atomics until Update gets past its visibility check.
    m_Box_Buy_Kind = 1;
    // Not started, nothing would give the input back once the popup has gone.
    const bool started = m_pHost->Items_Start_Box_Buy();
    Close_Popup([this, started] {
        if (!started) m_pHost->Items_Self_Run(true);
    });
    Click();
}

// Lights a slot by turning its two pictures half a turn in opposite directions over 1.7 seconds.
// Afterwards they stay lit until Fade_Flash runs.
void Ready_Items::Flash(int slot, bool withEnd) {
    const float angle[2] = {180.f, -180.f};
    for (int f = 0; f < 2; ++f) {
        engine::Sprite* flash = m_pFlash[slot][f];
        // Drops a turn or fade still running from an earlier purchase, which would otherwise work
        // against the new one.
        flash->stopAllActions();
        flash->setVisible(true);
        // Back to white, because the last Fade_Flash left the picture tinted black and it would
        // add no light.
        flash->setColor(engine::Color3B(255, 255, 255));
        if (f == 0 && withEnd)
            flash->runAction(engine::Sequence::create(
                {engine::RotateBy::create(1.7f, angle[f]), engine::CallFunc::create(this, &Ready_Items::Callback_Item_03_End)}));
        else
            flash->runAction(engine::RotateBy::create(1.7f, angle[f]));
    }
}

// Keeps both pictures turning the same way, a quarter turn in half a second, while they darken to
// black. They stay visible as nodes but, being drawn additively, no longer show.
void Ready_Items::Fade_Flash(int slot) {
    const float angle[2] = {90.f, -90.f};
    for (int f = 0; f < 2; ++f) {
        engine::Sprite* flash = m_pFlash[slot][f];
        flash->stopAllActions();
        flash->runAction(engine::Spawn::create({engine::RotateBy::create(0.5f, angle[f]), engine::TintTo::create(0.5f, 0, 0, 0)}));
    }
}

// Reached from the first slot's flash after 1.7 seconds. The kinds are put in place before the
// fade begins, so they come into view as the light dies down. The second slot is faded under the
// same condition that lit it in Update.
void Ready_Items::Callback_Item_03_End() {
    On_Box_Item_Info_Make();
    On_Box_Item_Make();
    Fade_Flash(0);
    if (g_Info.m_Random_Box_State == 1) Fade_Flash(1);
}

// Makes both slots match the record, so it can be called at any time after Build has created them.
// An empty slot, with a negative kind, is hidden without a word; a kind such as 7 is hidden too,
// but logged.
void Ready_Items::On_Box_Item_Make() {
    const int kinds[2] = {g_Info.Get_Item_Kind_0(), g_Info.Get_Item_Kind_1()};
    for (int s = 0; s < 2; ++s) {
        float ix = 0, iy = 0, bx = 0, by = 0;
        const bool known = Kind_Cells(kinds[s], ix, iy, bx, by);
        if (known) {
            m_pKind_Icon[s]->setTextureRect(engine::Rect(ix, iy, 75, 75));
            m_pKind_Bubble[s]->setTextureRect(engine::Rect(bx, by, 88, 62));
        } else if (kinds[s] >= 0) {
            QV_LOGW("Ready_Items", "item kind %d has no picture", kinds[s]);
        }
        m_pKind_Icon[s]->setVisible(known);
        m_pKind_Bubble[s]->setVisible(known);
    }
}
