// The card-pack shop and the affection places, from the game selection. The
// shop: through the card bag to the card-pack shop (its product list, request
// 111), one pack bought (request 17) and opened, then through the bag to the
// lobby, where the bag returns to, and on to the game selection.
// The dog and the village: the tutorial dismissed when it shows, one talk
// (request 31, paid for when every action still cools down), its reaction
// waited for, and closed.
#include <string>

#include "Card_Pack.h"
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
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

Scene_Select* Idle_Select(Headless_Tour& t) {
    Scene_Select* s = t.Screen<Scene_Select>();
    return s && !s->Input_Locked() && !s->Request_Busy() ? s : nullptr;
}

engine::MenuItem* Item_Of(engine::Node* menu, size_t i) {
    return menu && menu->getChildren().size() > i ? dynamic_cast<engine::MenuItem*>(menu->getChildren()[i]) : nullptr;
}

// The bag once it takes touches.
Scene_CHAR_Buy* Idle_Bag(Headless_Tour& t) {
    Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
    return b && b->m_bTouch_Enable == 1 && !b->m_Net.Busy() ? b : nullptr;
}

// The pack shop with its list built and its buttons on.
Scene_CHAR_Book* Idle_Shop(Headless_Tour& t) {
    Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
    return s && s->m_bTouch_Enable == 1 && !s->m_bOpening && !s->m_Net.Busy() && s->m_Top_Row.m_pMenu_Pick ? s
                                                                                                          : nullptr;
}

class Leg_Card_Shop : public Headless_Leg {
public:
    Leg_Card_Shop() : Headless_Leg("card-pack shop") {
        Step("player: Bag", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = Idle_Select(t);
                 return s ? s->Button_Item(Scene_Select::BTN_BAG) : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            Scene_CHAR_Buy* b = t.Screen<Scene_CHAR_Buy>();
            if (!b) return RUNNING;
            // A first visit shows the bag's tutorial: its pages turn after a second.
            if (b->m_pTuto_Select && b->m_pTuto_Select->isVisible()) {
                if (b->m_fTuto_Select_Time > 0.f && t.Frame_Number() - m_Last_Turn > 20) {
                    t.Tap(b->m_pTuto_Select);
                    m_Last_Turn = t.Frame_Number();
                    t.Line("player: turns the bag's tutorial page");
                }
                return RUNNING;
            }
            if (!Idle_Bag(t) || !Headless_Tour::Tappable(b->m_pBtn_Card_Shop) || !t.Tap_Item(b->m_pBtn_Card_Shop))
                return RUNNING;
            t.Line("player: the card-pack shop");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) { return Buy(t); });
        Step("", [this](Headless_Tour& t) {
            if (t.Replies_Since(Leg_Mark(), 17) == 0) return RUNNING;
            Scene_CHAR_Book* s = t.Screen<Scene_CHAR_Book>();
            if (!s) return t.Fail("the card-pack shop was left during the purchase");
            if (!s->m_bOpening) return t.Fail("request 17 answered without an opening");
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
            if (!m_bPaid && p->m_pPopup_Skip->isVisible()) {
                if (p->m_pPopup_Skip->getScale() < 1.f) return RUNNING;
                engine::MenuItem* pay = nullptr;
                for (engine::Node* c : p->m_pPopup_Skip->getChildren())
                    if (auto* menu = dynamic_cast<Menu_Ex*>(c)) pay = Item_Of(menu, 1);
                if (!t.Tap_Item(pay)) return RUNNING;
                t.Line("player: pays a jewel to skip the cool-down");
                m_bPaid = true;
                return RUNNING;
            }
            if (t.Replies_Since(Leg_Mark(), 31) == 0) return RUNNING;
            t.Line("request 31 answered: love " + std::to_string(Love_Rules::Read_State(m_Place).m_Love));
            return DONE;
        });
        Step("player: Close", [this](Headless_Tour& t) {
            Scene_Love_Place* p = Place(t);
            if (!p) return RUNNING;
            if (p->m_pPopup_Jewel->isVisible()) return t.Fail("the talk was refused");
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

std::unique_ptr<Headless_Leg> Make_Leg_Card_Shop() { return std::make_unique<Leg_Card_Shop>(); }
std::unique_ptr<Headless_Leg> Make_Leg_Love(int place) { return std::make_unique<Leg_Love>(place); }
