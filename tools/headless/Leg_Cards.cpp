// The card bag, the card-pack shop and the affection places, from the game
// selection. The bag: an equipped card swapped for another one and saved
// (request 41), then the card taken out intensified with a card of its own
// kind (request 43); the leg ends in the bag. The shop: through the card bag
// (entered here unless the bag is open already) to the card-pack shop (its
// product list, request 111), one pack bought (request 17) and opened, then
// through the bag to the lobby, where the bag returns to, and on to the game
// selection.
// The dog and the village: the tutorial dismissed when it shows, one talk
// (request 31, paid for when every action still cools down), its reaction
// waited for, and closed.
#include <cmath>
#include <string>
#include <vector>

#include "Card_Bag_Layout.h"
#include "Card_Pack.h"
#include "Card_Rules.h"
#include "Headless_Leg.h"
#include "Info.h"
#include "Love_Rules.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Fern_Village.h"
#include "Scene_Love_Place.h"
#include "Scene_Rank.h"
#include "Scene_Select.h"
#include "Scene_Util_Effect_Card.h"
#include "Scene_White_Dog.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

Scene_Select* Idle_Select(Headless_Tour& t) {
    Scene_Select* s = t.Screen<Scene_Select>();
    return s && !s->Input_Locked() && !s->Request_Busy() ? s : nullptr;
}

// Where a bag card is tapped: inside the band the list takes touches in,
// clear of its edges.
constexpr float kIn_Band_Low = card_bag::kBand_Low + 0.04f, kIn_Band_High = card_bag::kBand_High - 0.04f;

engine::MenuItem* Item_Of(engine::Node* menu, size_t i) {
    return menu && menu->getChildren().size() > i ? dynamic_cast<engine::MenuItem*>(menu->getChildren()[i]) : nullptr;
}

// Item i of the first menu of a popup.
engine::MenuItem* Popup_Item(engine::Node* popup, size_t i) {
    if (!popup) return nullptr;
    for (engine::Node* c : popup->getChildren())
        if (auto* menu = dynamic_cast<Menu_Ex*>(c)) return Item_Of(menu, i);
    return nullptr;
}

// A popup grown to its full size.
bool Open(const engine::Node* popup) { return popup && popup->isVisible() && popup->getScale() >= 1.f; }

// The bag once it takes touches.
Scene_CHAR_Buy* Idle_Bag(Headless_Tour& t) {
    Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
    return b && b->m_bTouch_Enable == 1 && !b->m_Net.Busy() ? b : nullptr;
}

// A tab's first-visit tutorial: true while it shows; its pages turn after a
// second each (lastTurn: the frame of the last page turned).
bool Tutorial_Showing(Headless_Tour& t, engine::Sprite* page, float time, int& lastTurn) {
    if (!page || !page->isVisible()) return false;
    if (time > 0.f && t.Frame_Number() - lastTurn > 20) {
        t.Tap(page);
        lastTurn = t.Frame_Number();
        t.Line("player: turns the bag's tutorial page");
    }
    return true;
}

// The bag place showing the card of this unique id, or null.
Char_Item_Info* Bag_Card(Scene_CHAR_Buy* b, int uid) {
    for (int r = 0; b && r < b->m_nSlot_Count; ++r)
        for (int k = 0; k < Scene_CHAR_Buy::COLS; ++k)
            if (b->m_pSlot_List[r].m_pItem[k].m_nUID == uid) return &b->m_pSlot_List[r].m_pItem[k];
    return nullptr;
}

std::string Card_Text(const OWN_CHAR_INFO& c) {
    return "card " + std::to_string(c.m_Unique_ID) + " (definition " + std::to_string(c.m_CHAR_Index) + ", level " +
           std::to_string(c.m_Lv) + ")";
}

std::string Equipped_Text() {
    std::string out;
    for (int id : g_Info.m_Equip_CHAR) out += (out.empty() ? "" : ", ") + std::to_string(id);
    return out;
}

// The card the bag leg equipped and saved (-1 before).
int g_Equipped_In_Bag = -1;

// The card bag: an equipped card E is taken out of its slot and an unequipped
// card C of another kind goes in (saved, request 41); then E, now free, is
// intensified with an unequipped card M of its kind (request 43).
class Leg_Card_Bag : public Headless_Leg {
public:
    Leg_Card_Bag() : Headless_Leg("card bag") {
        Step("player: Bag", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = Idle_Select(t);
                 return s ? s->Button_Item(Scene_Select::BTN_BAG) : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b || Tutorial_Showing(t, b->m_pTuto_Select, b->m_fTuto_Select_Time, m_Last_Turn) || !Idle_Bag(t))
                return RUNNING;
            return Plan(t);
        });
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = Idle_Bag(t);
            if (!b) return RUNNING;
            const Char_Item_Info& slot = b->m_Save_Slot[m_Slot];
            if (slot.m_nUID != m_Out.m_Unique_ID || !slot.m_Card.Has_Card())
                return t.Fail("equip slot " + std::to_string(m_Slot) + " does not show " + Card_Text(m_Out));
            t.Tap(slot.m_Card.m_pChar_Sprite);
            t.Line("player: takes " + Card_Text(m_Out) + " out of equip slot " + std::to_string(m_Slot));
            return DONE;
        });
        Select_Steps(m_In);
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = Idle_Bag(t);
            if (!b || !b->m_pMenu_Save->isVisible()) return RUNNING;
            if (!Holds(b, Scene_CHAR_Buy::SLOT_EQUIP, 3, m_In.m_Unique_ID))
                return t.Fail(Card_Text(m_In) + " went into no equip slot");
            if (!t.Tap_Item(Item_Of(b->m_pMenu_Save, 0))) return RUNNING;
            t.Line("player: Save");
            return DONE;
        });
        Step("player: OK", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
                 return b && Open(b->m_pPopup_Save) ? Popup_Item(b->m_pPopup_Save, 1) : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            if (t.Answered_Since(Leg_Mark(), Scene_CHAR_Buy::PT_CS_CHAR_SAVE) == 0 || !Idle_Bag(t)) return RUNNING;
            bool saved = false;
            for (int id : g_Info.m_Equip_CHAR) saved = saved || id == m_In.m_Unique_ID;
            if (!saved) return t.Fail("request 41 answered without " + Card_Text(m_In) + " equipped");
            g_Equipped_In_Bag = m_In.m_Unique_ID;
            t.Line("request 41 answered: equipped " + Equipped_Text());
            return DONE;
        });
        Step("player: the intensify tab", [](Headless_Tour& t) {
            Scene_CHAR_Buy* b = Idle_Bag(t);
            if (!b || b->m_pPopup_Save->isVisible()) return RUNNING;
            t.Tap(b->m_pTap_Sprite[Card_Rules::TAB_INTEN]);
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b || Tutorial_Showing(t, b->m_pTuto_Inten, b->m_fTuto_Inten_Time, m_Last_Turn) || !Idle_Bag(t))
                return RUNNING;
            return b->m_nContent_Tap == Card_Rules::TAB_INTEN ? DONE : t.Fail("the intensify tab did not open");
        });
        Select_Steps(m_Out);
        Select_Steps(m_Material);
        // A material intensified itself is warned of before it is used.
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b) return RUNNING;
            if (b->m_pPopup_Inten_Alarm->isVisible()) {
                if (Open(b->m_pPopup_Inten_Alarm) && t.Tap_Item(Popup_Item(b->m_pPopup_Inten_Alarm, 0)))
                    t.Line("player: OK on the warning about an intensified material");
                return RUNNING;
            }
            if (!Idle_Bag(t) || !b->m_pMenu_Inten->isVisible()) return RUNNING;
            if (b->m_nSlot_UID[Scene_CHAR_Buy::SLOT_TARGET] != m_Out.m_Unique_ID ||
                b->m_nSlot_UID[Scene_CHAR_Buy::SLOT_MATERIAL] != m_Material.m_Unique_ID)
                return t.Fail("the intensify slots do not hold the chosen cards");
            if (!t.Tap_Item(b->m_pBtn_Inten)) return RUNNING;
            t.Line("player: Intensify (" + std::to_string(g_Info.m_CHAR_Inten_Price) + " coins of " +
                   std::to_string(g_Info.Get_Money()) + ")");
            return DONE;
        });
        Step("player: OK", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
                 return b && Open(b->m_pPopup_Inten) ? Popup_Item(b->m_pPopup_Inten, 1) : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b || t.Answered_Since(Leg_Mark(), Scene_CHAR_Buy::PT_CS_CHAR_INTEN) == 0) return RUNNING;
            if (Open(b->m_pPopup_Money)) return t.Fail("request 43 answered that the coins fall short");
            engine::MenuItem* ok = Item_Of(b->m_pMenu_Inten_Result, 1);
            if (!b->m_pMenu_Inten_Result->isVisible() || !Headless_Tour::Tappable(ok) || !t.Tap_Item(ok)) return RUNNING;
            OWN_CHAR_INFO now{};
            const bool kept = Own_Cards::Find(m_Out.m_Unique_ID, &now) >= 0;
            const bool spent = Own_Cards::Find(m_Material.m_Unique_ID) < 0;
            t.Line(std::string("request 43 answered: ") + (b->m_nInten_Success == 1 ? "success" : "failure") + ", " +
                   (kept ? Card_Text(now) : "the target is gone") + ", the material " +
                   (spent ? "spent" : "still owned") + ", " + std::to_string(Own_Cards::Count()) +
                   " owned; player: OK");
            return DONE;
        });
        Step("back in the bag", [](Headless_Tour& t) {
            Scene_CHAR_Buy* b = Idle_Bag(t);
            return b && !b->m_pPopup_Result->isVisible() ? DONE : RUNNING;
        });
    }

private:
    // Chooses E, C and M from the owned cards and the saved slots.
    Outcome Plan(Headless_Tour& t) {
        const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
        auto equipped = [](int uid) {
            for (int id : g_Info.m_Equip_CHAR)
                if (id == uid) return true;
            return false;
        };
        for (int k = 0; k < 3; ++k) {
            OWN_CHAR_INFO out{};
            if (g_Info.m_Equip_CHAR[k] == -1 || Own_Cards::Find(g_Info.m_Equip_CHAR[k], &out) < 0) continue;
            if (out.m_Lv >= Card_Rules::kTop_Level) continue;
            for (const OWN_CHAR_INFO& material : owned) {
                if (equipped(material.m_Unique_ID) || material.m_CHAR_Index != out.m_CHAR_Index) continue;
                for (const OWN_CHAR_INFO& in : owned) {
                    if (equipped(in.m_Unique_ID) || in.m_Unique_ID == material.m_Unique_ID || !Equippable(in, k))
                        continue;
                    m_Slot = k;
                    m_Out = out;
                    m_In = in;
                    m_Material = material;
                    t.Line("the bag holds " + std::to_string(owned.size()) + " cards, equipped " + Equipped_Text() +
                           "; the player swaps " + Card_Text(out) + " for " + Card_Text(in) +
                           " and intensifies it with " + Card_Text(material));
                    return DONE;
                }
            }
        }
        return t.Skip("no equipped card has a card of its kind to intensify it with and a card to replace it");
    }

    // What the bag allows into an equip slot: a card of a kind that no card
    // left in the other slots has, and no upgrade card.
    static bool Equippable(const OWN_CHAR_INFO& c, int freedSlot) {
        const CHAR_INFO* def = g_Info.Get_CHAR_INFO(c.m_CHAR_Index);
        if (!def || def->m_Number == Card_Rules::kUpgrade_Class) return false;
        for (int k = 0; k < 3; ++k) {
            OWN_CHAR_INFO other{};
            if (k == freedSlot || g_Info.m_Equip_CHAR[k] == -1 || Own_Cards::Find(g_Info.m_Equip_CHAR[k], &other) < 0)
                continue;
            if (other.m_CHAR_Index == c.m_CHAR_Index) return false;
        }
        return true;
    }

    static bool Holds(const Scene_CHAR_Buy* b, int first, int n, int uid) {
        for (int i = first; i < first + n; ++i)
            if (b->m_nSlot_UID[i] == uid) return true;
        return false;
    }

    // A tap on the card in the bag (its row dragged into the list's band
    // first, as a bag of more cards needs), then Select in its information popup.
    void Select_Steps(const OWN_CHAR_INFO& card) {
        Step("", [this, &card](Headless_Tour& t) {
            Scene_CHAR_Buy* b = Idle_Bag(t);
            if (!b || b->m_pDimmer->isVisible()) return RUNNING;
            Char_Item_Info* place = Bag_Card(b, card.m_Unique_ID);
            if (!place || !place->m_Card.Has_Card()) return t.Fail("the bag does not show " + Card_Text(card));
            const float h = engine::Director::instance().getWinSize().height;
            const float y = Headless_Tour::Centre(place->m_Card.m_pChar_Sprite).y;
            if (y < kIn_Band_Low * h || y > kIn_Band_High * h || !place->m_Card.m_pChar_Sprite->isVisible()) {
                if (++m_Drags > 20) return t.Fail("the bag does not scroll " + Card_Text(card) + " into view");
                Scroll_Towards(t, b, y);
                return RUNNING;
            }
            t.Tap(place->m_Card.m_pChar_Sprite);
            t.Line("player: taps " + Card_Text(card));
            return DONE;
        });
        Step("player: Select", [](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b) return RUNNING;
            if (b->m_pPopup_Alarm->isVisible()) return t.Fail("the bag refused the card with a notice");
            if (!Open(b->m_pPopup_Card_Info)) return RUNNING;
            if (!b->m_pInfo_Btn_Select->isVisible()) return t.Fail("the card's information popup offers no Select");
            return t.Tap_Item(b->m_pInfo_Btn_Select) ? DONE : RUNNING;
        });
        Step("", [&card](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b || b->m_pPopup_Card_Info->isVisible()) return RUNNING;
            return Holds(b, 0, Scene_CHAR_Buy::SLOT_COUNT, card.m_Unique_ID) ? DONE : RUNNING;
        });
    }

    int m_Last_Turn = -1000;  // the frame of the last tutorial page turned
    // One drag of the bag's list that moves a card at height y towards the
    // band's middle: from the row nearest that middle, within the band.
    static void Scroll_Towards(Headless_Tour& t, Scene_CHAR_Buy* b, float y) {
        const float h = engine::Director::instance().getWinSize().height;
        const float middle = 0.5f * (kIn_Band_Low + kIn_Band_High) * h;
        engine::Point start(-1.f, -1.f);
        for (int r = 0; r < b->m_nSlot_Count; ++r) {
            const engine::Point c = Headless_Tour::Centre(b->m_pSlot_List[r].m_pSlot_Bg);
            if (c.y < kIn_Band_Low * h || c.y > kIn_Band_High * h) continue;
            if (start.y < 0.f || std::fabs(c.y - middle) < std::fabs(start.y - middle)) start = c;
        }
        if (start.y < 0.f) return;
        float dy = middle - y;
        if (start.y + dy > kIn_Band_High * h) dy = kIn_Band_High * h - start.y;
        if (start.y + dy < kIn_Band_Low * h) dy = kIn_Band_Low * h - start.y;
        t.Drag(start, engine::Point(start.x, start.y + dy));
        t.Line("player: scrolls the bag");
    }

    int m_Slot = -1;
    int m_Drags = 0;
    OWN_CHAR_INFO m_Out{}, m_In{}, m_Material{};
};

// The pack shop with its list built and its buttons on.
Scene_CHAR_Book* Idle_Shop(Headless_Tour& t) {
    Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
    return s && s->m_bTouch_Enable == 1 && !s->m_bOpening && !s->m_Net.Busy() && s->m_Top_Row.m_pMenu_Pick ? s
                                                                                                          : nullptr;
}

class Leg_Card_Shop : public Headless_Leg {
public:
    Leg_Card_Shop() : Headless_Leg("card-pack shop") {
        Step("", [](Headless_Tour& t) {
            if (t.Screen<Scene_CHAR_Buy>()) return DONE;
            Scene_Select* s = Idle_Select(t);
            engine::MenuItem* bag = s ? s->Button_Item(Scene_Select::BTN_BAG) : nullptr;
            if (!Headless_Tour::Tappable(bag) || !t.Tap_Item(bag)) return RUNNING;
            t.Line("player: Bag");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            // A first visit shows the bag's tutorial: its pages turn after a second.
            if (!b || Tutorial_Showing(t, b->m_pTuto_Select, b->m_fTuto_Select_Time, m_Last_Turn)) return RUNNING;
            if (!Idle_Bag(t) || !Headless_Tour::Tappable(b->m_pBtn_Card_Shop) || !t.Tap_Item(b->m_pBtn_Card_Shop))
                return RUNNING;
            t.Line("player: the card-pack shop");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) { return Buy(t); });
        // The opening starts on the GL thread once the reply's end step has run:
        // judged when it has started, or when the shop takes touches again without it.
        Step("", [this](Headless_Tour& t) {
            if (t.Answered_Since(Leg_Mark(), 17) == 0) return RUNNING;
            Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
            if (!s) return Headless_Tour::Running_Screen() ? t.Fail("the card-pack shop was left during the purchase") : RUNNING;
            if (!s->m_bOpening) {
                if (s->m_Net.Busy() || s->m_bTouch_Enable != 1) return RUNNING;
                return t.Fail("request 17 answered without an opening");
            }
            t.Line("request 17 answered: " + std::to_string(s->m_nCard_Count) + " card(s), " +
                   std::to_string(Own_Cards::Count()) + " owned");
            return DONE;
        });
        Step("player: tears the pack open", [](Headless_Tour& t) {
            Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
            Scene_Util_Effect_Card* e = s ? s->m_pEffect : nullptr;
            if (!e || !e->m_pPackage || !e->m_pPackage->isVisible() || !e->m_pTouch_Text->isVisible()) return RUNNING;
            t.Tap(e->m_pPackage);
            return DONE;
        });
        Step("", [](Headless_Tour& t) {
            Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
            Scene_Util_Effect_Card* e = s ? s->m_pEffect : nullptr;
            engine::MenuItem* close = e ? Item_Of(e->m_pMenu, 1) : nullptr;
            if (!close || !Headless_Tour::Tappable(close)) return RUNNING;
            int shown = 0;
            for (int i = 0; i < Scene_Util_Effect_Card::CARD_MAX; ++i) shown += e->m_pCard_View[i].Has_Card() ? 1 : 0;
            if (!t.Tap_Item(close)) return RUNNING;
            t.Line("the pack opened on " + std::to_string(shown) + " card(s); player: Close");
            return DONE;
        });
        Step("player: Bag", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_CHAR_Book* s = Idle_Shop(t);
                 return s ? Item_Of(s->m_pMenu_Main, 1) : nullptr;
             }));
        // Entered as from where the pack shop returns to, the bag's back leads to the lobby.
        Step("player: Back", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_CHAR_Buy* b = Idle_Bag(t);
                 return b ? b->m_pBtn_Back : nullptr;
             }));
        Step("player: Start (to the game selection)", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Rank* s = t.Screen<Scene_Rank>();
                 return s && s->m_Friend_Rows.Built() && !s->Request_Running() ? s->m_pStart_Button : nullptr;
             }));
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    // The first product the bag and the balances allow.
    Outcome Buy(Headless_Tour& t) {
        Scene_CHAR_Book* s = Idle_Shop(t);
        if (!s) return RUNNING;
        const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
        for (size_t i = 0; i < products.size(); ++i) {
            const SHOP_PRODUCT_INFO& p = products[i];
            if (Card_Pack::Decide(p, Own_Cards::Count(), g_Info.m_CHAR_Slot, g_Info.Get_Money(), g_Info.Get_Star()) !=
                Card_Pack::BUY)
                continue;
            Pack_Row_Info& row = i == 0 ? s->m_Top_Row : s->m_pRow_List[i - 1];
            engine::MenuItem* pick = Item_Of(row.m_pMenu_Pick, 0);
            if (!Headless_Tour::Tappable(pick)) continue;
            if (!t.Tap_Item(pick)) return RUNNING;
            t.Line("the shop lists " + std::to_string(products.size()) + " packs; player: buys product " +
                   std::to_string(i) + " (pack " + std::to_string(p.m_Pack_ID) + ")");
            return DONE;
        }
        return t.Skip("no pack the bag and the balances allow");
    }

    int m_Last_Turn = -1000;  // the frame of the last tutorial page turned
};

class Leg_Love : public Headless_Leg {
public:
    explicit Leg_Love(int place) : Headless_Leg(place == Love_Rules::PLACE_DOG ? "dog" : "village"), m_Place(place) {
        Step("", [this](Headless_Tour& t) {
            Scene_Select* s = Idle_Select(t);
            if (!s) return RUNNING;
            const bool dog = m_Place == Love_Rules::PLACE_DOG;
            engine::MenuItem* button =
                s->Button_Item(dog ? Scene_Select::BTN_WHITE_DOG : Scene_Select::BTN_FERN_VILLAGE);
            if (!button || !button->isVisible()) return t.Skip("the record switches the place's button off");
            if (!t.Tap_Item(button)) return RUNNING;
            t.Line(dog ? "player: the dog" : "player: the village");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Love_Place* p = Place(t);
            if (!p) return RUNNING;
            if (!p->m_pTutorial) return DONE;
            if (p->m_fTuto_Time <= 0.f) return RUNNING;
            t.Tap(p->m_pTutorial);
            t.Line("player: dismisses the tutorial");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) { return Talk(t); });
        Step("", [this](Headless_Tour& t) {
            Scene_Love_Place* p = Place(t);
            if (!p) return RUNNING;
            if (Open(p->m_pPopup_Jewel)) return t.Skip("too few jewels to talk during the cool-down");
            if (!m_bPaid && p->m_pPopup_Skip->isVisible()) {
                if (p->m_pPopup_Skip->getScale() < 1.f) return RUNNING;
                if (!t.Tap_Item(Popup_Item(p->m_pPopup_Skip, 1))) return RUNNING;
                t.Line("player: pays a jewel to skip the cool-down");
                m_bPaid = true;
                return RUNNING;
            }
            if (t.Answered_Since(Leg_Mark(), 31) == 0 || p->m_Net.Busy()) return RUNNING;
            t.Line("request 31 answered: love " + std::to_string(Love_Rules::Read_State(m_Place).m_Love));
            return DONE;
        });
        Step("player: Close", [this](Headless_Tour& t) {
            Scene_Love_Place* p = Place(t);
            if (!p) return RUNNING;
            if (Open(p->m_pPopup_Jewel)) return t.Skip("too few jewels to talk during the cool-down");
            // The reaction is over once the actions take touches again.
            if (!p->m_pAction[0].m_pItem->isEnabled() || p->m_Net.Busy()) return RUNNING;
            t.Tap(p->m_pClose);
            return DONE;
        });
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    Scene_Love_Place* Place(Headless_Tour& t) const {
        if (m_Place == Love_Rules::PLACE_DOG) return t.Screen<Scene_White_Dog>();
        return t.Screen<Scene_Fern_Village>();
    }

    // The first action whose cool-down is over, else the first (paid for).
    Outcome Talk(Headless_Tour& t) {
        Scene_Love_Place* p = Place(t);
        if (!p || p->m_pTutorial || p->m_Net.Busy()) return RUNNING;
        const Love_Rules::State state = Love_Rules::Read_State(m_Place);
        int action = 0;
        while (action < Love_Rules::kActions && state.m_Cool_Down[action] > 0.f) ++action;
        if (action == Love_Rules::kActions) action = 0;
        engine::MenuItem* item = p->m_pAction[action].m_pItem;
        if (!Headless_Tour::Tappable(item) || !t.Tap_Item(item)) return RUNNING;
        t.Line("love " + std::to_string(state.m_Love) + "; player: action " + std::to_string(action) +
               (state.m_Cool_Down[action] > 0.f ? " (still cooling down)" : ""));
        return DONE;
    }

    int m_Place;
    bool m_bPaid = false;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Card_Bag() { return std::make_unique<Leg_Card_Bag>(); }
int Card_Equipped_In_Bag() { return g_Equipped_In_Bag; }
std::unique_ptr<Headless_Leg> Make_Leg_Card_Shop() { return std::make_unique<Leg_Card_Shop>(); }
std::unique_ptr<Headless_Leg> Make_Leg_Love(int place) { return std::make_unique<Leg_Love>(place); }
