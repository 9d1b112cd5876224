// The card bag's slots: what a tap on a bag card offers, the information
// popup, putting a card into its tab's slot and taking it out, and the tab switch.
#include <algorithm>

#include "Card_Bag_Layout.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Buy.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

using namespace card_bag;

namespace {

// A slot without a picture holds no point; the null test must come first, since an emptied slot
// may have no sprite to ask for its box.
bool Holds_Point(const Char_Item_Info& slot, const engine::Point& p) {
    return slot.m_Card.m_pChar_Sprite != nullptr && slot.m_Card.m_pChar_Sprite->boundingBox().containsPoint(p);
}

}  // namespace

// Builds a copy of all eight slots for Card_Rules::On_Tap. Kind and level come from the slot
// views, but each UID is overwritten from m_nSlot_UID, the array that decides whether a slot is
// free. If m_nSlot_UID[SLOT_EQUIP + 1] is -1, m_Equip[1] counts as free whatever UID its view
// still carries.
Card_Rules::Slots Scene_CHAR_Buy::Current_Slots() const {
    auto place = [](const Char_Item_Info& s) {
        Card_Rules::Place p;
        p.m_UID = s.m_nUID;
        p.m_Kind = s.m_nKind;
        p.m_Level = s.m_nLevel;
        return p;
    };
    Card_Rules::Slots slots;
    for (int k = 0; k < 3; ++k) {
        slots.m_Equip[k] = place(m_Save_Slot[k]);
        slots.m_Equip[k].m_UID = m_nSlot_UID[SLOT_EQUIP + k];
        slots.m_Combi[k] = place(m_Combi_Slot[k]);
        slots.m_Combi[k].m_UID = m_nSlot_UID[SLOT_COMBI + k];
    }
    slots.m_Target = place(m_Inten_Target);
    slots.m_Target.m_UID = m_nSlot_UID[SLOT_TARGET];
    slots.m_Material = place(m_Inten_Material);
    slots.m_Material.m_UID = m_nSlot_UID[SLOT_MATERIAL];
    return slots;
}

// Turns a tap on a bag card into one action: gather the card and the slots, let Card_Rules::On_Tap
// decide, then open the notice or the information popup it names. A place with UID -1 holds no
// card and is ignored. No slot is changed here; that waits for Callback_CHAR_Info_Select_End.
void Scene_CHAR_Buy::Apply_Tap(int row, int column) {
    Char_Item_Info* item = Bag_Item(row, column);
    if (item == nullptr || item->m_nUID == -1) return;
    Card_Rules::Tapped tapped;
    tapped.m_Card.m_UID = item->m_nUID;
    tapped.m_Card.m_Kind = item->m_nKind;
    tapped.m_Card.m_Level = item->m_nLevel;
    tapped.m_Flag = item->m_nFlag;
    if (m_nContent_Tap == Card_Rules::TAB_INTEN) {
        OWN_CHAR_INFO own{};
        // The level is looked up among the owned cards as well, apart from the one the bag item
        // carries. -1 tells the rules that the UID names no owned card. On the other tabs the
        // field keeps its default.
        tapped.m_Owned_Level = Own_Cards::Find(item->m_nUID, &own) >= 0 ? own.m_Lv : -1;
    }
    if (m_nContent_Tap == Card_Rules::TAB_COMBI) {
        QV_LOGD(kTag, "=====합성 :: %d, %d, %d", row, column, item->m_nFlag);
    }
    const Card_Rules::Tap rule = Card_Rules::On_Tap(m_nContent_Tap, tapped, Current_Slots());
    switch (rule) {
        case Card_Rules::TAP_NOTHING:
            return;
        // These rule values double as text numbers: Open_Notice hands the value straight to
        // Get_Text. Renumbering them in the enum would change the message shown.
        case Card_Rules::TAP_NOTICE_SAME_CARD:
        case Card_Rules::TAP_NOTICE_NOT_MATERIAL:
        case Card_Rules::TAP_NOTICE_TOP_LEVEL:
            Open_Notice(rule);
            return;
        case Card_Rules::TAP_SELECT:
            // The place is remembered for this rule alone, because the Select button appears for
            // no other and its closing step finds the card again by row and column.
            m_nInfo_Row = row;
            m_nInfo_Col = column;
            if (m_nContent_Tap == Card_Rules::TAB_COMBI) QV_LOGD(kTag, "3=====>>>>>> %d", m_nContent_Tap);
            On_CARD_INFO(Card_Rules::TAP_SELECT, row, column);
            return;
        case Card_Rules::TAP_SELL:
        case Card_Rules::TAP_CLOSE:
            On_CARD_INFO(rule, row, column);
            return;
    }
}

void Scene_CHAR_Buy::Open_Notice(int text) {
    m_pAlarm_Label->setString(g_TEXT.Get_Text(text));
    Open_Popup(m_pPopup_Alarm);
}

// The type is a Card_Rules tap value and picks the buttons. The popup shows the card of the given
// bag place and keeps its identity for the steps that follow.
void Scene_CHAR_Buy::On_CARD_INFO(int type, int row, int column) {
    Char_Item_Info* item = Bag_Item(row, column);
    if (item == nullptr) return;
    // Only this kind's buttons show while the popup grows.
    Set_CARD_INFO_TYPE(type);
    Open_Popup(m_pPopup_Card_Info);
    m_Info_Card.Init_GAME_INFO_CHAR(m_pPopup_Card_Info, 100, 0, item->m_nKind, static_cast<unsigned short>(item->m_nLevel),
                                    1.0f, GAME_INFO_CHAR::TYPE_BOTH);
    m_Info_Card.Set_Position(0.32f * Win().width, 0.51f * Win().height, 175.f * m_fScale_X);
    m_Info_Card.Set_Run();
    // These copies outlive the popup: the selling question takes its price from the stored kind
    // and level after the popup has closed.
    m_nInfo_UID = item->m_nUID;
    m_nInfo_Kind = item->m_nKind;
    m_nInfo_Level = item->m_nLevel;
}

// The Sell button is shared by two layouts, so its position is set each time: centred when alone,
// moved left when Select stands beside it. On a width of 1000 it sits at 500 alone, or at 350 with
// Select at 650. An unknown type leaves the buttons as they were.
void Scene_CHAR_Buy::Set_CARD_INFO_TYPE(int type) {
    const float w = Win().width, y = 0.308f * Win().height;
    switch (type) {
        case Card_Rules::TAP_SELL:
            m_pInfo_Btn_Close->setVisible(false);
            m_pInfo_Btn_Sell->setVisible(true);
            m_pInfo_Btn_Sell->setPosition(0.5f * w, y);
            m_pInfo_Btn_Select->setVisible(false);
            break;
        case Card_Rules::TAP_SELECT:
            m_pInfo_Btn_Close->setVisible(false);
            m_pInfo_Btn_Sell->setVisible(true);
            m_pInfo_Btn_Sell->setPosition(0.35f * w, y);
            m_pInfo_Btn_Select->setVisible(true);
            m_pInfo_Btn_Select->setPosition(0.65f * w, y);
            break;
        case Card_Rules::TAP_CLOSE:
            m_pInfo_Btn_Close->setVisible(true);
            m_pInfo_Btn_Sell->setVisible(false);
            m_pInfo_Btn_Select->setVisible(false);
            break;
        default:
            break;
    }
}

void Scene_CHAR_Buy::Callback_CHAR_Info_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Card_Info, &Scene_CHAR_Buy::Callback_CHAR_Info_Close_End);
}

void Scene_CHAR_Buy::Callback_CHAR_Info_Close_End() {
    Hide_Popup(m_pPopup_Card_Info);
    Self_Run(true);
}

void Scene_CHAR_Buy::Callback_CHAR_Alarm_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Alarm, &Scene_CHAR_Buy::Callback_CHAR_Alarm_Close_End);
}

void Scene_CHAR_Buy::Callback_CHAR_Alarm_Close_End() {
    Hide_Popup(m_pPopup_Alarm);
    Self_Run(true);
}

// The warning about an intensified material asks nothing: the card is already in its slot when
// this popup is closed, so closing it just returns to the bag.
void Scene_CHAR_Buy::Callback_Alarm_Inten_Close(engine::Ref*) {
    Close_Popup(m_pPopup_Inten_Alarm, &Scene_CHAR_Buy::Callback_Alarm_Inten_Close_End);
}

void Scene_CHAR_Buy::Callback_Alarm_Inten_Close_End() {
    Hide_Popup(m_pPopup_Inten_Alarm);
    Self_Run(true);
}

void Scene_CHAR_Buy::Callback_CHAR_Info_Select(engine::Ref*) {
    Close_Popup(m_pPopup_Card_Info, &Scene_CHAR_Buy::Callback_CHAR_Info_Select_End);
}

// Puts the chosen card into the current tab's slot once the popup has closed. The card is fetched
// again from the remembered row and column, and an empty place ends the step with nothing changed
// but the popup.
void Scene_CHAR_Buy::Callback_CHAR_Info_Select_End() {
    Hide_Popup(m_pPopup_Card_Info);
    Self_Run(true);
    Char_Item_Info* item = Bag_Item(m_nInfo_Row, m_nInfo_Col);
    if (item == nullptr || item->m_nUID == -1) return;

    if (m_nContent_Tap == Card_Rules::TAB_EQUIP) {
        // The first free slot from the left is taken: with UIDs 11, -1, -1 the card goes to k = 1.
        // With all three filled, nothing is placed and the save button is not touched.
        for (int k = 0; k < 3; ++k) {
            if (m_nSlot_UID[SLOT_EQUIP + k] != -1) continue;
            Fill_Slot(m_Save_Slot[k], SLOT_EQUIP + k, *item);
            Show_Save_Button();
            return;
        }
        return;
    }
    if (m_nContent_Tap == Card_Rules::TAB_INTEN) {
        // The tab is filled in two steps. The first card becomes the target, and the glow and tip
        // move on to the material place; with a target present, the next card becomes the
        // material.
        if (m_nSlot_UID[SLOT_TARGET] == -1) {
            Fill_Slot(m_Inten_Target, SLOT_TARGET, *item);
            m_pInten_Target_Glow->setVisible(false);
            m_pInten_Target_Tip->setVisible(false);
            m_pInten_Material_Glow->setVisible(true);
            m_pInten_Material_Tip->setVisible(true);
            return;
        }
        // A material that was intensified itself is warned of, and placed all the same.
        if (item->m_nLevel > 0) Open_Popup(m_pPopup_Inten_Alarm);
        Fill_Slot(m_Inten_Material, SLOT_MATERIAL, *item);
        for (engine::Sprite* s : {m_pInten_Target_Glow, m_pInten_Target_Tip, m_pInten_Material_Glow, m_pInten_Material_Tip})
            s->setVisible(false);
        // Must follow Fill_Slot, which writes the UID tested here. The visibility test skips the
        // work when the button is already up.
        if (m_nSlot_UID[SLOT_TARGET] != -1 && m_nSlot_UID[SLOT_MATERIAL] != -1 && !m_pMenu_Inten->isVisible()) {
            m_pTip_Sprite[Card_Rules::TAB_INTEN]->setVisible(false);
            m_pMenu_Inten->setVisible(true);
            m_pInten_Chat->setVisible(true);
            // The luck text depends on switch 9. Hide_Inten_Buttons and the tab switch make the
            // same test before hiding it, so the three places have to change together.
            if (g_Info.m_bSwitch[9] == 1) m_pInten_Luck_Chat->setVisible(true);
            m_pInten_Price_Label->setVisible(true);
        }
        return;
    }
    if (m_nContent_Tap == Card_Rules::TAB_COMBI) {
        for (int k = 0; k < 3; ++k) {
            if (m_nSlot_UID[SLOT_COMBI + k] != -1) continue;
            Fill_Slot(m_Combi_Slot[k], SLOT_COMBI + k, *item);
            // Two cards are enough to combine. The first one brings the count to 1 and shows
            // nothing, the second brings it to 2 and swaps the tip for the button, and a third
            // finds the button already visible.
            if (Filled_Combi_Slots() >= 2 && !m_pMenu_Combi->isVisible()) {
                m_pTip_Sprite[Card_Rules::TAB_COMBI]->setVisible(false);
                m_pMenu_Combi->setVisible(true);
                m_pCombi_Chat->setVisible(true);
                m_pCombi_Luck_Chat->setVisible(true);
            }
            return;
        }
    }
}

// Keeps three things in step: the UID array, the used mark on the bag card and the slot's own copy
// of the card. Kind and level must be copied before Build_Slot_View, which draws from them. The
// bag lookup may find nothing, and then no mark is set.
void Scene_CHAR_Buy::Fill_Slot(Char_Item_Info& slot, int slotIndex, const Char_Item_Info& from) {
    m_nSlot_UID[slotIndex] = from.m_nUID;
    if (Char_Item_Info* bag = Bag_Item_Of(from.m_nUID)) {
        if (bag->m_pUsed_Mark) bag->m_pUsed_Mark->setVisible(true);
    }
    slot.m_nUID = from.m_nUID;
    slot.m_nKind = from.m_nKind;
    slot.m_nLevel = from.m_nLevel;
    Build_Slot_View(slot, slotIndex);
}

// Draws the card a slot already describes; it does not write the slot's UID, kind or level. The
// index alone decides layer, scale, place and whether the level is part of the view type passed
// on. Calling it for an empty slot would pass kind -1 to the card view.
void Scene_CHAR_Buy::Build_Slot_View(Char_Item_Info& slot, int slotIndex) {
    const float w = Win().width, h = Win().height, sx = m_fScale_X;
    // Levels outside the range of an unsigned short are held at its ends before the cast: -3
    // becomes 0 and 70000 becomes 65535, where a bare cast would wrap.
    const unsigned short level = static_cast<unsigned short>(std::clamp(slot.m_nLevel, 0, 0xFFFF));
    // A negative x stands for no mark. The material branch leaves it so, and the test at the end
    // then skips the mark for that slot.
    engine::Point mark(-1, -1);
    if (slotIndex == SLOT_TARGET) {
        slot.m_Card.Init_GAME_INFO_CHAR(m_pContent_Layer[1], 0, 0, slot.m_nKind, level, kSlot_Scale, GAME_INFO_CHAR::TYPE_BOTH);
        slot.m_Card.Set_Position(0.2f * w, 0.79f * h, 110.f * sx);
        mark = engine::Point(0.28f * w, 0.862f * h);
    } else if (slotIndex == SLOT_MATERIAL) {
        slot.m_Card.Init_GAME_INFO_CHAR(m_pContent_Layer[1], 0, 0, slot.m_nKind, level, kMaterial_Scale,
                                        GAME_INFO_CHAR::TYPE_PICTURE);
        slot.m_Card.Set_Position(0.752f * w, 0.78f * h, 0.f);
    } else {
        // Relies on the order of the slot indices: equip slots lie below SLOT_TARGET, and whatever
        // is left here belongs to the combination tab. SLOT_COMBI + 2 gives tab 2 and k = 2, so
        // the card stands 250 scaled units right of the first.
        const int tab = slotIndex < SLOT_TARGET ? 0 : 2;
        const int k = tab == 0 ? slotIndex - SLOT_EQUIP : slotIndex - SLOT_COMBI;
        slot.m_Card.Init_GAME_INFO_CHAR(m_pContent_Layer[tab], 0, 0, slot.m_nKind, level, kSlot_Scale,
                                        GAME_INFO_CHAR::TYPE_PICTURE);
        slot.m_Card.Set_Position(0.24f * w + 125.f * sx * static_cast<float>(k), 0.79f * h, 0.f);
        mark = engine::Point(0.315f * w + 125.f * sx * static_cast<float>(k), 0.862f * h);
    }
    if (slot.m_pUsed_Mark && mark.x >= 0) {
        slot.m_pUsed_Mark->setPosition(mark);
        slot.m_pUsed_Mark->setVisible(true);
    }
}

// Clears the view, the slot's copy and the UID array together; it can be called on a slot that is
// already empty. It does not touch the used mark on the bag card, and it wipes the UID needed to
// find that card, so a caller that wants the mark gone must see to it first.
void Scene_CHAR_Buy::Empty_Slot(Char_Item_Info& slot, int slotIndex) {
    if (slot.m_Card.Has_Card()) slot.m_Card.Set_Reset();
    if (slot.m_pUsed_Mark) slot.m_pUsed_Mark->setVisible(false);
    slot.m_nUID = -1;
    slot.m_nKind = -1;
    slot.m_nLevel = 0;
    m_nSlot_UID[slotIndex] = -1;
}

// Called after each change to the equip slots, by placing or by taking out. Once the button is up,
// further changes have nothing to add.
void Scene_CHAR_Buy::Show_Save_Button() {
    if (m_pMenu_Save->isVisible()) return;
    m_pTip_Sprite[Card_Rules::TAB_EQUIP]->setVisible(false);
    m_pMenu_Save->setVisible(true);
    m_pSave_Chat->setVisible(true);
}

// Undoes what Callback_CHAR_Info_Select_End shows when both cards are in, and brings the tip back.
// The glows are left to the caller.
void Scene_CHAR_Buy::Hide_Inten_Buttons() {
    m_pTip_Sprite[Card_Rules::TAB_INTEN]->setVisible(true);
    m_pMenu_Inten->setVisible(false);
    m_pInten_Price_Label->setVisible(false);
    m_pInten_Chat->setVisible(false);
    if (g_Info.m_bSwitch[9] == 1) m_pInten_Luck_Chat->setVisible(false);
}

void Scene_CHAR_Buy::Hide_Combi_Buttons() {
    m_pTip_Sprite[Card_Rules::TAB_COMBI]->setVisible(true);
    m_pMenu_Combi->setVisible(false);
    m_pCombi_Chat->setVisible(false);
    m_pCombi_Luck_Chat->setVisible(false);
}

// Counts from SLOT_COMBI up to SLOT_COUNT, so the combination slots must stay the last entries of
// the index list; an index added behind them would be counted too.
int Scene_CHAR_Buy::Filled_Combi_Slots() const {
    return static_cast<int>(std::count_if(m_nSlot_UID + SLOT_COMBI, m_nSlot_UID + SLOT_COUNT, [](int id) { return id != -1; }));
}

// Returns true when the point lies on a filled slot of the current tab and its card was removed,
// false when nothing changed, so a caller can tell whether the touch was used up.
bool Scene_CHAR_Buy::Take_Out(const engine::Point& p) {
    if (m_nContent_Tap == Card_Rules::TAB_EQUIP) {
        for (int k = 0; k < 3; ++k) {
            Char_Item_Info& slot = m_Save_Slot[k];
            if (m_nSlot_UID[SLOT_EQUIP + k] == -1 || !Holds_Point(slot, p)) continue;
            // The bag mark goes first, because Empty_Slot resets the UID this lookup needs.
            if (Char_Item_Info* bag = Bag_Item_Of(slot.m_nUID))
                if (bag->m_pUsed_Mark) bag->m_pUsed_Mark->setVisible(false);
            Empty_Slot(slot, SLOT_EQUIP + k);
            // Taking a card out is a change that can be saved.
            Show_Save_Button();
            Play(kClick);
            return true;
        }
        return false;
    }
    if (m_nContent_Tap == Card_Rules::TAB_INTEN) {
        // Only the target answers to a touch here, and removing it takes the material along, so a
        // material is not left without a target. The screen then returns to the first step, with
        // the glow on the target place.
        if (m_nSlot_UID[SLOT_TARGET] == -1 || !Holds_Point(m_Inten_Target, p)) return false;
        for (int id : {m_nSlot_UID[SLOT_TARGET], m_nSlot_UID[SLOT_MATERIAL]}) {
            if (Char_Item_Info* bag = Bag_Item_Of(id))
                if (bag->m_pUsed_Mark) bag->m_pUsed_Mark->setVisible(false);
        }
        Empty_Slot(m_Inten_Target, SLOT_TARGET);
        Empty_Slot(m_Inten_Material, SLOT_MATERIAL);
        if (m_pMenu_Inten->isVisible()) Hide_Inten_Buttons();
        m_pInten_Target_Glow->setVisible(true);
        m_pInten_Target_Tip->setVisible(true);
        m_pInten_Material_Glow->setVisible(false);
        m_pInten_Material_Tip->setVisible(false);
        Play(kClick);
        return true;
    }
    if (m_nContent_Tap == Card_Rules::TAB_COMBI) {
        for (int k = 0; k < 3; ++k) {
            Char_Item_Info& slot = m_Combi_Slot[k];
            if (m_nSlot_UID[SLOT_COMBI + k] == -1 || !Holds_Point(slot, p)) continue;
            if (Char_Item_Info* bag = Bag_Item_Of(slot.m_nUID))
                if (bag->m_pUsed_Mark) bag->m_pUsed_Mark->setVisible(false);
            Empty_Slot(slot, SLOT_COMBI + k);
            // Counted after the slot is emptied. Going from three cards to two keeps the button;
            // going from two to one hides it.
            if (Filled_Combi_Slots() <= 1 && m_pMenu_Combi->isVisible()) Hide_Combi_Buttons();
            Play(kClick);
            return true;
        }
    }
    return false;
}

// Enters a tab afresh: switch the layers, set up that tab's slots, correct the marks in the bag,
// then return tips and buttons to their starting state. It also works as a reset when called with
// the tab already open. A number outside 0 to 2 changes nothing.
void Scene_CHAR_Buy::Set_CHAR_Content_Tap(int tab) {
    if (tab < 0 || tab > 2) return;
    Start_Tutorial(tab);
    m_nContent_Tap = tab;
    for (int i = 0; i < 3; ++i) {
        const bool current = i == tab;
        // The texture holds one row of 42 per tab and two columns of 112, the current look on the
        // left. Tab 1 while not current is cut at x 112, y 42.
        m_pTap_Sprite[i]->setTextureRect(engine::Rect(current ? 0.f : 112.f, 42.f * static_cast<float>(i), 112, 42));
        m_pContent_Layer[i]->setVisible(current);
        // Touch follows visibility, so the two hidden layers do not take touches meant for the one
        // on top.
        m_pContent_Layer[i]->setTouchEnabled(current);
    }
    Show_Equipped_Marks();

    if (tab == Card_Rules::TAB_EQUIP) {
        // Unsaved changes are dropped: the slots show what is saved.
        for (int k = 0; k < 3; ++k) {
            const int id = g_Info.m_Equip_CHAR[k];
            if (id == -1) {
                Empty_Slot(m_Save_Slot[k], SLOT_EQUIP + k);
                continue;
            }
            OWN_CHAR_INFO own{};
            if (Own_Cards::Find(id, &own) < 0) continue;  // names no owned card: the slot stays as it was
            // Filled straight from the owned card's record and not through Fill_Slot, which needs
            // a bag item to copy from. Kind and level are therefore as fresh as the record.
            m_nSlot_UID[SLOT_EQUIP + k] = id;
            m_Save_Slot[k].m_nUID = own.m_Unique_ID;
            m_Save_Slot[k].m_nKind = own.m_CHAR_Index;
            m_Save_Slot[k].m_nLevel = own.m_Lv;
            Build_Slot_View(m_Save_Slot[k], SLOT_EQUIP + k);
        }
    } else if (tab == Card_Rules::TAB_INTEN) {
        // A choice left over from an earlier visit is dropped on entry, and the guide starts again
        // at the target.
        Empty_Slot(m_Inten_Target, SLOT_TARGET);
        Empty_Slot(m_Inten_Material, SLOT_MATERIAL);
        m_pInten_Target_Glow->setVisible(true);
        m_pInten_Target_Tip->setVisible(true);
        m_pInten_Material_Glow->setVisible(false);
        m_pInten_Material_Tip->setVisible(false);
    } else {
        for (int k = 0; k < 3; ++k) Empty_Slot(m_Combi_Slot[k], SLOT_COMBI + k);
    }
    // Both other tabs start with empty slots, so no bag card is in use there and the marks are
    // switched off. This has to come after Show_Equipped_Marks, or equipped cards could remain
    // marked.
    if (tab != Card_Rules::TAB_EQUIP) {
        for (int r = 0; r < m_nSlot_Count; ++r)
            for (int k = 0; k < COLS; ++k)
                if (engine::Sprite* mark = m_pSlot_List[r].m_pItem[k].m_pUsed_Mark) mark->setVisible(false);
    }
    // Every tab opens with its tip and without its buttons: the equip slots match what is saved,
    // and the other tabs have no cards in place yet. Selecting or taking out a card brings the
    // buttons up later.
    for (engine::Sprite* tip : m_pTip_Sprite) tip->setVisible(true);
    m_pMenu_Save->setVisible(false);
    m_pSave_Chat->setVisible(false);
    m_pMenu_Inten->setVisible(false);
    m_pInten_Price_Label->setVisible(false);
    m_pInten_Chat->setVisible(false);
    if (g_Info.m_bSwitch[9] == 1) m_pInten_Luck_Chat->setVisible(false);
    m_pMenu_Combi->setVisible(false);
    m_pCombi_Chat->setVisible(false);
    m_pCombi_Luck_Chat->setVisible(false);
}
