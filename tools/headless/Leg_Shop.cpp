// The shop and the settings, from the game selection. The shop: coins and
// Choco bought with jewels (requests 23 and 25), then a platform purchase that
// the Java stand-in plays (payment, balance answer) and the game server
// credits (request 117), and back. The settings: a coupon redeemed in the
// coupon box (requests 59 and 61) with its egg reward, the sound switched off
// and "Option.txt" written on leaving, and back. The logout leg (the run's
// --logout option) logs out from the settings and ends at the logo.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Headless_Leg.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "JniHelper.h"
#include "Menu_Ex.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Util_Coupon_Box.h"
#include "Util_Effect_Egg_Box.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "peers/Java_VM.h"

namespace {

// The coupon the loopback game server accepts once (peers/Sample_Shop).
const char* const kCoupon = "WELCOME2024ABCDE";
// The platform purchase the Java stand-in plays.
const int kPaid = 30;

// A null value is handed on as it is; the purchase steps use that to withdraw their answers.
// Without a JNI environment nothing is set and the caller isn't told.
void Java_Property(const char* key, const char* value) {
    if (JNIEnv* env = JniHelper::getEnv()) Java_VM::Set_Property(env, key, value);
}

// The game selection once it takes touches.
Scene_Select* Idle_Select(Headless_Tour& t) {
    // Null stands for "not yet": the steps built on this answer RUNNING or offer no item, and look
    // again on a later pass.
    Scene_Select* s = t.Screen<Scene_Select>();
    return s && !s->Input_Locked() && !s->Request_Busy() ? s : nullptr;
}

// A popup that has grown and takes touches.
bool Popup_Up(const Shop_Popup::Popup& p) { return p.m_pNode->isVisible() && p.m_pNode->getScale() >= 1.f; }

// A null menu, an empty one and a first child that is not a menu item all give null, so callers
// can pass what they have. The emptiness test has to come before front().
engine::MenuItem* First_Item(engine::Node* menu) {
    return menu && !menu->getChildren().empty() ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

// The constructor only queues steps; their lambdas run later, once per pass, until they return
// something other than RUNNING. Several capture this, so the leg has to stay at one address while
// it runs. Steps with an empty title write their own line, because its numbers are known only at
// run time.
class Leg_Shop : public Headless_Leg {
public:
    Leg_Shop() : Headless_Leg("shop") {
        Step("player: Money charge", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = Idle_Select(t);
                 return s ? s->Button_Item(Scene_Select::BTN_MONEY_CHARGE) : nullptr;
             }));
        Step("", [](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            if (!s) return RUNNING;
            if (Headless_Tour::Is_Placeholder(s)) return t.Placeholder("the shop");
            t.Line("the shop opens on tab " + std::to_string(s->Get_Tab()) + " with " + std::to_string(g_Info.Get_Star()) + " jewels");
            return DONE;
        });
        // Buy queues its four steps on the spot, so where it is called in the constructor decides
        // when the purchase happens. The second argument is the request whose reply ends the wait.
        Buy(Scene_Shop::TAB_MONEY, 23);
        Step("player: the Choco tab", [](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            if (!s || !s->Is_Active()) return RUNNING;
            // The step ends on the tab the shop reports, not on the tap. A shop already on the
            // Choco tab needs no tap, and one that has not switched yet is tapped again on the
            // next pass.
            if (s->Get_Tab() == Scene_Shop::TAB_CHOCO) return DONE;
            t.Tap(s->Get_Tab_Sprite(Scene_Shop::TAB_CHOCO));
            return RUNNING;
        });
        Buy(Scene_Shop::TAB_CHOCO, 25);
        Step("", [this](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            if (!s || !s->Is_Active()) return RUNNING;
            // Taken before the purchase starts, since the next step judges the credit against it.
            m_Star_Before = g_Info.Get_Star();
            // With kPaid at 30 this gives {"ret":0,"balance":30}, and the number property below
            // carries the same 30. All three properties are set ahead of the callback, so the
            // answers are in place when the purchase begins.
            const std::string json = "{\"ret\":0,\"balance\":" + std::to_string(kPaid) + "}";
            Java_Property("quorvan.payment.code", "0");
            Java_Property("quorvan.balance.json", json.c_str());
            Java_Property("quorvan.balance.number", std::to_string(kPaid).c_str());
            // Built hidden: no button of the shop starts it, so its callback is called.
            s->Callback_List_Payment(nullptr);
            t.Line("the Java stand-in plays a platform purchase of " + std::to_string(kPaid) + " (the payment button is hidden: its callback is called)");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            // The reply alone is not enough: the popup must also have grown, because its label is
            // quoted below and its button is tapped next.
            if (!s || t.Answered_Since(Leg_Mark(), 117) == 0) return RUNNING;
            const Shop_Popup::Popup& done = s->Get_Popup(Scene_Shop::POP_JEWEL_DONE);
            if (!Popup_Up(done)) return RUNNING;
            // Withdrawn only once the reply has been seen. The RUNNING returns above leave the
            // answers in place for a purchase still under way.
            Java_Property("quorvan.payment.code", nullptr);
            Java_Property("quorvan.balance.json", nullptr);
            Java_Property("quorvan.balance.number", nullptr);
            t.Line("request 117 answered: jewels " + std::to_string(m_Star_Before) + " -> " + std::to_string(g_Info.Get_Star()) +
                   " (\"" + done.m_pLabel->getString() + "\")");
            // Any rise passes: 50 -> 80 is accepted, 50 -> 50 fails. The amount is not compared
            // with kPaid, and the line above is written first so that a failure still shows both
            // numbers.
            if (g_Info.Get_Star() <= m_Star_Before) return t.Fail("the platform purchase credited no jewels");
            return DONE;
        });
        Step("player: OK", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Shop* s = t.Screen<Scene_Shop>();
                 return s ? s->Get_Popup(Scene_Shop::POP_JEWEL_DONE).m_pButton[0] : nullptr;
             }));
        Step("player: Back", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Shop* s = t.Screen<Scene_Shop>();
                 return s && s->Is_Active() ? First_Item(s->Get_Back_Menu()) : nullptr;
             }));
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    // Row 0 of a tab: tapped, confirmed, the reply's done popup closed.
    void Buy(int tab, unsigned short type) {
        // Any tab other than TAB_MONEY is handled as Choco, here and in the price below. The
        // values are captured by copy, since the steps run long after Buy has returned.
        const int confirm = tab == Scene_Shop::TAB_MONEY ? Scene_Shop::POP_MONEY_CONFIRM : Scene_Shop::POP_CHOCO_CONFIRM;
        const int done = tab == Scene_Shop::TAB_MONEY ? Scene_Shop::POP_MONEY_DONE : Scene_Shop::POP_CHOCO_DONE;
        Step("", [tab](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            // Waiting for the right tab keeps the second purchase from touching a row before the
            // switch to Choco has taken effect.
            if (!s || !s->Is_Active() || s->Get_Tab() != tab) return RUNNING;
            const int price = tab == Scene_Shop::TAB_MONEY ? g_Info.m_Shop_Money_Price[0] : g_Info.m_Shop_Choco_Price[0];
            // Equal is enough: a price of 10 goes ahead with 10 jewels and is skipped with 9. A
            // poor account is a skip, not a failure, as it says nothing against the shop.
            if (g_Info.Get_Star() < price) return t.Skip("too few jewels for the first row");
            // A tap that does not go through repeats the step, so the line below is written once,
            // for the tap that counted.
            if (!t.Tap_Item(s->Get_Product(tab, 0))) return RUNNING;
            t.Line(std::string("player: the first ") + (tab == Scene_Shop::TAB_MONEY ? "coin" : "Choco") + " row, for " +
                   std::to_string(price) + " jewels");
            return DONE;
        });
        Step("player: buy", Tap_When_Tappable([confirm](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Shop* s = t.Screen<Scene_Shop>();
                 return s && Popup_Up(s->Get_Popup(confirm)) ? s->Get_Popup(confirm).m_pButton[0] : nullptr;
             }));
        Step("", [this, type, done](Headless_Tour& t) {
            Scene_Shop* s = t.Screen<Scene_Shop>();
            // Answers are counted from the leg's mark, not from the start of this step. The two
            // purchases stay apart because they wait for different request numbers, 23 and 25.
            if (!s || t.Answered_Since(Leg_Mark(), type) == 0 || !Popup_Up(s->Get_Popup(done))) return RUNNING;
            t.Line("request " + std::to_string(type) + " answered: coins " + std::to_string(g_Info.Get_Money()) + ", Choco " +
                   std::to_string(g_Info.Get_Choco()) + ", jewels " + std::to_string(g_Info.Get_Star()));
            return DONE;
        });
        Step("player: OK", Tap_When_Tappable([done](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Shop* s = t.Screen<Scene_Shop>();
                 return s ? s->Get_Popup(done).m_pButton[0] : nullptr;
             }));
    }

    // Jewels held just before the platform purchase; written by the step that starts it and read
    // by the one that checks the credit.
    int m_Star_Before = 0;
};

// The settings screen once it takes touches.
Scene_Setting* Idle_Setting(Headless_Tour& t) {
    Scene_Setting* s = t.Screen<Scene_Setting>();
    return s && s->Get_Menu()->isEnabled() && !s->Request_Running() ? s : nullptr;
}

// Shared by the settings and logout legs. It returns a step function, so each leg queues its own
// copy, and the tap is retried until the game selection is idle and accepts it.
Headless_Leg::Step_Fn Open_Settings() {
    return [](Headless_Tour& t) {
        Scene_Select* s = Idle_Select(t);
        if (!s || !t.Tap_Item(s->Button_Item(Scene_Select::BTN_SETTING))) return Headless_Leg::RUNNING;
        t.Line("player: Settings");
        return Headless_Leg::DONE;
    };
}

Headless_Leg::Step_Fn Wait_Settings() {
    return [](Headless_Tour& t) {
        Scene_Setting* s = t.Screen<Scene_Setting>();
        if (!s) return Headless_Leg::RUNNING;
        if (Headless_Tour::Is_Placeholder(s)) return t.Placeholder("the settings");
        return Headless_Leg::DONE;
    };
}

// The coupon box is reached through the settings scene, so that scene stays the current screen
// throughout the coupon steps. Typing and the egg take many passes, and the members keep their
// progress between calls.
class Leg_Setting : public Headless_Leg {
public:
    Leg_Setting() : Headless_Leg("settings") {
        Step("", Open_Settings());
        Step("the settings open", Wait_Settings());
        Step("", [](Headless_Tour& t) {
            Scene_Setting* s = Idle_Setting(t);
            if (!s) return RUNNING;
            engine::MenuItem* coupon = s->Get_Button(Scene_Setting::BTN_COUPON);
            if (!coupon->isVisible()) return t.Skip("the record switches the coupon button off");
            if (!t.Tap_Item(coupon)) return RUNNING;
            t.Line("player: Coupon");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Util_Coupon_Box* box = Box(t);
            // Visible is not enough: the panel counts as ready only at full scale, as Popup_Up
            // demands of the shop's popups.
            if (!box || !box->Get_List_Panel()->isVisible() || box->Get_List_Panel()->getScale() < 1.f) return RUNNING;
            if (t.Answered_Since(Leg_Mark(), 59) == 0 || box->Request_Running()) return RUNNING;
            // Tested before row 0 is asked for, since an empty list has no such row.
            if (box->Row_Count() == 0) return t.Skip("the server lists no coupon kind");
            if (!t.Tap_Item(box->Get_Row_Button(0))) return RUNNING;
            t.Line("request 59 answered: " + std::to_string(box->Row_Count()) + " kinds; player: \"" +
                   box->Get_Row_Label(0)->getString() + "\"");
            return DONE;
        });
        // One key a frame, as a finger would.
        Step("", [this](Headless_Tour& t) {
            Util_Coupon_Box* box = Box(t);
            if (!box || !box->Get_Code_Panel()->isVisible() || box->Get_Code_Panel()->getScale() < 1.f) return RUNNING;
            // Checked before the code is indexed, so the string's terminator is never typed.
            // Sixteen passes tap one key each and the seventeenth writes the line.
            if (m_Typed >= 16) {
                t.Line("player: types the 16-character code");
                return DONE;
            }
            const char c = kCoupon[m_Typed];
            // Keys are numbered 1 to 9, then 0, then the letters: '2' gives key 1, '0' gives 9,
            // 'A' gives 10 and 'W' gives 32. Only digits and capital letters fit this sum, so
            // kCoupon has to keep to them.
            int key = c >= '1' && c <= '9' ? c - '1' : c == '0' ? 9 : 10 + (c - 'A');
            t.Tap(box->Get_Key(key));
            ++m_Typed;
            return RUNNING;
        });
        Step("player: OK", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Util_Coupon_Box* box = Box(t);
                 return box && box->Get_OK()->isEnabled() ? box->Get_OK() : nullptr;
             }));
        Step("", [this](Headless_Tour& t) { return Egg(t); });
        Step("player: closes the coupon box", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Util_Coupon_Box* box = Box(t);
                 return box && box->Get_List_Panel()->isVisible() && box->Get_List_Panel()->getScale() >= 1.f ? box->Get_List_Close()
                                                                                                            : nullptr;
             }));
        Step("", [](Headless_Tour& t) {
            Scene_Setting* s = Idle_Setting(t);
            // The flag decides, not the tap: 0 ends the step even if the sound was off from the
            // start. A tap returns RUNNING, and a later pass sees whether the flag went from 1 to
            // 0.
            if (!s || g_Info.m_Sound_ON != 1) return g_Info.m_Sound_ON == 0 ? DONE : RUNNING;
            if (!t.Tap_Item(s->Get_Button(Scene_Setting::BTN_SOUND))) return RUNNING;
            t.Line("player: sound off");
            return RUNNING;
        });
        Step("player: Back", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Setting* s = Idle_Setting(t);
                 return s ? s->Get_Button(Scene_Setting::BTN_BACK) : nullptr;
             }));
        // Written on leaving, before the game selection follows.
        Step("", [](Headless_Tour& t) {
            // The file is read afresh on each pass; one that can't be opened reads as empty and
            // falls under the size test below.
            std::ifstream in(info_Android_files + "Option.txt", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Bytes 0 and 4 are read below, so a shorter file is not used. It means "wait" while
            // the settings are still leaving, and a failure once the game selection is up.
            if (bytes.size() < 8) return t.Screen<Scene_Select>() ? t.Fail("\"Option.txt\" was not written on leaving") : RUNNING;
            char line[96];
            std::snprintf(line, sizeof line, "\"Option.txt\" now holds sound %d, music %d", bytes[0], bytes[4]);
            t.Line(line);
            // This relies on the earlier step having switched the sound off.
            if (bytes[0] != 0) return t.Fail("\"Option.txt\" still says the sound is on");
            return DONE;
        });
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    static Util_Coupon_Box* Box(Headless_Tour& t) {
        Scene_Setting* s = t.Screen<Scene_Setting>();
        return s ? s->Get_Coupon_Box() : nullptr;
    }

    // Request 61, then the egg reward: a tap opens it, OK closes it.
    Outcome Egg(Headless_Tour& t) {
        // Runs once per pass and finds its place from m_bAnswered, m_bOpened and the egg's own
        // state. The order is the reply, a refusal, the egg waiting, the egg opened, the egg gone.
        Util_Coupon_Box* box = Box(t);
        if (!box) return RUNNING;
        if (t.Answered_Since(Leg_Mark(), 61) == 0 || box->Request_Running()) return RUNNING;
        // The sample code is the loopback server's: other servers may not know it.
        if (box->Get_Failure_Popup()->isVisible()) return t.Skip(std::string("the server refused the coupon code ") + kCoupon);
        // The function comes through here on many passes; the flag keeps the reply to one line.
        if (!m_bAnswered) {
            t.Line("request 61 answered: " + std::to_string(box->Get_Reward_Count()) + " rewards; coins " +
                   std::to_string(g_Info.Get_Money()) + ", jewels " + std::to_string(g_Info.Get_Star()));
            m_bAnswered = true;
        }
        Util_Effect_Egg_Box* egg = box->Get_Egg_Box();
        // A hidden egg can mean two things: not shown yet, or already closed. m_bOpened tells them
        // apart, so the step does not end before the egg has appeared.
        if (!egg || !egg->m_pBox_Layer || !egg->m_pBox_Layer->isVisible()) return m_bOpened ? DONE : RUNNING;
        if (egg->m_State == Util_Effect_Box::STATE_WAITING) {
            t.Tap(egg->m_pBox_Sprite);
            // Tested before the flag is set, so an egg that needs several taps is still reported
            // once.
            if (!m_bOpened) t.Line("player: opens the egg");
            m_bOpened = true;
            return RUNNING;
        }
        engine::MenuItem* ok = First_Item(egg->m_pMenu);
        // Even after OK the step returns RUNNING; it ends on a later pass, when the layer is found
        // hidden. The flag is set here too, for an egg first seen when it is already open.
        if (egg->m_State == Util_Effect_Box::STATE_OPENED && t.Tap_Item(ok)) {
            std::string text = egg->m_pReward_Label ? egg->m_pReward_Label->getString() : "";
            // A label of several lines would break up the log line: "A\nB" is written as "A B".
            for (char& ch : text)
                if (ch == '\n') ch = ' ';
            t.Line("player: OK on the reward (" + text + ")");
            m_bOpened = true;
        }
        return RUNNING;
    }

    // Index of the next character of kCoupon to type, from 0 to 16.
    int m_Typed = 0;
    bool m_bAnswered = false;
    bool m_bOpened = false;
};

class Leg_Logout : public Headless_Leg {
public:
    Leg_Logout() : Headless_Leg("logout") {
        Step("", Open_Settings());
        Step("the settings open", Wait_Settings());
        Step("player: Logout", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Setting* s = Idle_Setting(t);
                 return s ? s->Get_Button(Scene_Setting::BTN_LOGOUT) : nullptr;
             }));
        Step("player: Yes", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Setting* s = t.Screen<Scene_Setting>();
                 // The logout answer is set only once the popup is up, and before the button is
                 // handed over for tapping, so it is in place when Yes takes effect. Yes is button
                 // 1 here, while the shop's confirm popups use button 0.
                 if (!s || !Popup_Up(s->Get_Popup(Scene_Setting::POP_LOGOUT))) return nullptr;
                 // The Java stand-in reports the platform logout done.
                 Java_Property("quorvan.logout.code", "1");
                 return s->Get_Popup(Scene_Setting::POP_LOGOUT).m_pButton[1];
             }));
        // The Java side's answer restarts at the logo in the next frame.
        Step("", [](Headless_Tour& t) {
            Scene_Setting* s = t.Screen<Scene_Setting>();
            // The pending state has to be caught while the settings are still the current screen,
            // because the restart at the logo replaces them.
            if (!s || !s->Logout_Pending()) return RUNNING;
            t.Line("logout confirmed: the record is reset and the Java side answers; the logo follows");
            // The other two legs end back at the game selection with DONE; this one leaves no such
            // screen behind and returns FINISHED.
            return FINISHED;
        });
    }
};

}  // namespace

// The leg classes are local to this file, so other code gets them through these three functions,
// as the base type and owned by the caller.
std::unique_ptr<Headless_Leg> Make_Leg_Shop() { return std::make_unique<Leg_Shop>(); }
std::unique_ptr<Headless_Leg> Make_Leg_Setting() { return std::make_unique<Leg_Setting>(); }
std::unique_ptr<Headless_Leg> Make_Leg_Logout() { return std::make_unique<Leg_Logout>(); }
