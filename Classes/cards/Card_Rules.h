#pragma once
// The card bag's own rules, kept apart from its screen: what a tap on a bag
// card offers on each tab (which cards may be equipped, intensified, combined
// or sold), the sale price shown before a sale, and the test made before bag
// places are bought. The game server checks again; these only keep choices
// that cannot succeed off the wire.

namespace Card_Rules {

enum Tab { TAB_EQUIP = 0, TAB_INTEN = 1, TAB_COMBI = 2 };

// What a tap leads to: an information popup of one of three types (Sell only;
// Select and Sell; Close only), a notice of that text number, or nothing.
enum Tap {
    TAP_NOTHING = -1,
    TAP_SELL = 0,
    TAP_SELECT = 1,
    TAP_CLOSE = 2,
    TAP_NOTICE_SAME_CARD = 58,
    TAP_NOTICE_NOT_MATERIAL = 59,
    TAP_NOTICE_TOP_LEVEL = 60,
};

// A card as a bag place or a slot holds it; unique id -1 for none.
struct Place {
    int m_UID = -1;
    int m_Kind = -1;  // card definition index
    int m_Level = 0;
};

// What the tab's slots hold now.
struct Slots {
    Place m_Equip[3];
    Place m_Target;
    Place m_Material;
    Place m_Combi[3];
};

// The tapped card, its equipped flag (1: equipped) and, for the intensify
// tab, the level of its owned record (-1 when the owned list has none).
struct Tapped {
    Place m_Card;
    int m_Flag = 0;
    int m_Owned_Level = -1;
};

// Card class 1 marks an upgrade card, which only serves as material.
constexpr int kUpgrade_Class = 1;
constexpr int kTop_Level = 10;

// The rule of the tab for the tapped card. A card whose definition index names
// no definition can only be sold.
Tap On_Tap(int tab, const Tapped& tapped, const Slots& slots);

// Sale price of a card of that definition and level: the base price of its
// grade (0 for a grade outside 0..3 or an unknown definition) plus level x base
// x the level factor in single precision, truncated; kept within int.
int Sell_Price(int kind, int level);

// Before bag places are bought.
enum Buy { BUY_FULL, BUY_REQUEST, BUY_SHORT };
Buy Bag_Purchase(int capacity, int placesPerPurchase, int maxCapacity, int jewels, int price);

}  // namespace Card_Rules
