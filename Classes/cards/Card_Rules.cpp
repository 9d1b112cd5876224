/*
 * Decides what a tap on a bag card leads to, what a card sells for and whether more bag places can
 * be bought. On_Tap looks up the card's definition and passes it to the rule of the open tab. Each
 * rule returns at its first matching test, so the order of the tests is part of the rule. The
 * shared tables are only read; the caller acts on the returned value.
 */
#include "Card_Rules.h"

#include <climits>
#include <cmath>

#include "Info.h"
#include "engine/Log.h"

namespace Card_Rules {

namespace {

const char* const kTag = "Card_Rules";

bool Filled(const Place& p) { return p.m_UID != -1; }

// Empty slots are skipped first, so a uid of -1 does not match them.
template <int N>
bool Holds(const Place (&slots)[N], int uid) {
    for (const Place& p : slots)
        if (Filled(p) && p.m_UID == uid) return true;
    return false;
}

template <int N>
bool All_Filled(const Place (&slots)[N]) {
    for (const Place& p : slots)
        if (!Filled(p)) return false;
    return true;
}

// The card's own slot is checked before the full row, so an equipped card can still be closed when
// all slots are taken. A second copy has another uid but the same kind and gets the notice while a
// slot is free.
Tap Equip_Rule(const CHAR_INFO& def, const Tapped& t, const Slots& s) {
    if (def.m_Number == kUpgrade_Class) return TAP_SELL;
    if (Holds(s.m_Equip, t.m_Card.m_UID)) return TAP_CLOSE;
    if (All_Filled(s.m_Equip)) return TAP_SELL;
    for (const Place& p : s.m_Equip)
        if (Filled(p) && p.m_Kind == t.m_Card.m_Kind) return TAP_NOTICE_SAME_CARD;
    return TAP_SELECT;
}

Tap Inten_Rule(const CHAR_INFO& def, const Tapped& t, const Slots& s) {
    if (t.m_Flag == 1) return TAP_NOTHING;
    const int uid = t.m_Card.m_UID;
    if ((Filled(s.m_Target) && s.m_Target.m_UID == uid) || (Filled(s.m_Material) && s.m_Material.m_UID == uid))
        return TAP_CLOSE;
    const bool upgrade = def.m_Number == kUpgrade_Class;
    // An upgrade card cannot be the target, so until one is chosen it is only offered for sale.
    if (upgrade && !Filled(s.m_Target)) return TAP_SELL;
    if (Filled(s.m_Target) && Filled(s.m_Material)) return TAP_SELL;
    if (!Filled(s.m_Target)) return t.m_Owned_Level > kTop_Level - 1 ? TAP_NOTICE_TOP_LEVEL : TAP_SELECT;

    // A target and no material yet.
    const CHAR_INFO* target = g_Info.Get_CHAR_INFO(s.m_Target.m_Kind);
    if (target == nullptr) {
        QV_LOGW(kTag, "intensify target of definition %d outside the card table", s.m_Target.m_Kind);
        return TAP_NOTICE_NOT_MATERIAL;
    }
    if (upgrade) return def.m_Grade == target->m_Grade ? TAP_SELECT : TAP_NOTICE_NOT_MATERIAL;
    if (t.m_Card.m_Kind == s.m_Target.m_Kind) return TAP_SELECT;
    // A different card serves as material only at top level and exactly one grade below: grade 1
    // for a target of grade 2.
    if (t.m_Card.m_Level == kTop_Level && def.m_Grade + 1 == target->m_Grade) return TAP_SELECT;
    return TAP_NOTICE_NOT_MATERIAL;
}

Tap Combi_Rule(const CHAR_INFO& def, const Tapped& t, const Slots& s) {
    if (t.m_Flag == 1) return TAP_NOTHING;
    if (def.m_Number == kUpgrade_Class) return TAP_SELL;
    if (Holds(s.m_Combi, t.m_Card.m_UID)) return TAP_CLOSE;
    if (All_Filled(s.m_Combi)) return TAP_NOTHING;
    return TAP_SELECT;
}

}  // namespace

Tap On_Tap(int tab, const Tapped& tapped, const Slots& slots) {
    const CHAR_INFO* def = g_Info.Get_CHAR_INFO(tapped.m_Card.m_Kind);
    if (def == nullptr) {
        QV_LOGW(kTag, "card %d: definition %d outside the card table, offered for sale only", tapped.m_Card.m_UID,
                tapped.m_Card.m_Kind);
        // Keeps flagged cards inert in the other tabs even without a definition; the equip tab
        // ignores the flag, as Equip_Rule does.
        if (tab != TAB_EQUIP && tapped.m_Flag == 1) return TAP_NOTHING;
        return TAP_SELL;
    }
    switch (tab) {
        case TAB_EQUIP: return Equip_Rule(*def, tapped, slots);
        case TAB_INTEN: return Inten_Rule(*def, tapped, slots);
        case TAB_COMBI: return Combi_Rule(*def, tapped, slots);
        default: return TAP_NOTHING;
    }
}

// Adds a level bonus to the grade's base value and cuts off its fraction: base 50, level 3 and
// rate 0.25 give 50 + 37 = 87. An unknown card or grade has base 0.
int Sell_Price(int kind, int level) {
    const CHAR_INFO* def = g_Info.Get_CHAR_INFO(kind);
    const int grade = def != nullptr ? def->m_Grade : -1;
    const int base = grade >= 0 && grade <= 3 ? g_Info.m_CHAR_Sell_Value[grade] : 0;
    float extra = static_cast<float>(level) * static_cast<float>(base) * g_Info.m_fCHAR_Sell_Rate;
    // Without this, a NaN would fail the lower range test below and come out as INT_MIN.
    if (std::isnan(extra)) extra = 0.f;
    // Values from the server: a sum outside int is held at its end, never converted as it stands.
    const double price = static_cast<double>(base) + std::trunc(static_cast<double>(extra));
    if (!(price >= static_cast<double>(INT_MIN))) return INT_MIN;
    if (price > static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(price);
}

// The whole purchase must fit: 95 places plus 10 against a maximum of 100 is BUY_FULL, whatever
// the jewels, while 90 plus 10 passes.
Buy Bag_Purchase(int capacity, int placesPerPurchase, int maxCapacity, int jewels, int price) {
    if (static_cast<long long>(capacity) + placesPerPurchase > maxCapacity) return BUY_FULL;
    return jewels >= price ? BUY_REQUEST : BUY_SHORT;
}

}  // namespace Card_Rules
