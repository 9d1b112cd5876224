// The mailbox and the friend invitations. The mailbox, from the game
// selection: its list (request 47), a friend's Choco gift read (request 49)
// with the Choco total it brings, a card pack post read with the card-pack
// effect opened and closed and the card added to the bag, and back. The friend
// invitations, from the lobby: the friends already invited (request 63), one
// friend invited, the Java stand-in answering that the invitation went out,
// the game server counting it (request 65) with the gift popup, and back to
// the lobby.
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

#include "Headless_Leg.h"
#include "Info.h"
#include "Invited_Friends.h"
#include "JniHelper.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Post_Rules.h"
#include "Scene_Friend.h"
#include "Scene_Post.h"
#include "Scene_Rank.h"
#include "Scene_Select.h"
#include "Scene_Util_Effect_Card.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "peers/Java_VM.h"

namespace {

void Java_Property(const char* key, const char* value) {
    if (JNIEnv* env = JniHelper::getEnv()) Java_VM::Set_Property(env, key, value);
}

// The Java stand-in queues a call of one of its entry points (Quorvan.callEntry).
bool Java_Entry_Call(const char* name, std::initializer_list<const char*> args) {
    JNIEnv* env = JniHelper::getEnv();
    jclass cls = env ? env->FindClass("com/orbelco/brqs/dorvelta/Quorvan") : nullptr;
    jmethodID call = cls ? env->GetStaticMethodID(cls, "callEntry", "(Ljava/lang/String;[Ljava/lang/String;)Z") : nullptr;
    jclass string = env ? env->FindClass("java/lang/String") : nullptr;
    bool queued = false;
    if (call && string) {
        jobjectArray rest = env->NewObjectArray(static_cast<jsize>(args.size()), string, nullptr);
        jsize i = 0;
        for (const char* a : args) {
            jstring s = env->NewStringUTF(a);
            env->SetObjectArrayElement(rest, i++, s);
            env->DeleteLocalRef(s);
        }
        jstring n = env->NewStringUTF(name);
        queued = env->CallStaticBooleanMethod(cls, call, n, rest) == JNI_TRUE;
        env->DeleteLocalRef(n);
        env->DeleteLocalRef(rest);
    }
    if (env && env->ExceptionCheck()) env->ExceptionClear();
    if (string) env->DeleteLocalRef(string);
    if (cls) env->DeleteLocalRef(cls);
    return queued;
}

// The first friend of the Java stand-in's account that does not play yet
// (utype 1 in "utype,id,name,picture;..."): its id and name, or empty.
std::pair<std::string, std::string> Invitable_Friend(const std::string& friends) {
    size_t at = 0;
    while (at < friends.size()) {
        size_t end = friends.find(';', at);
        if (end == std::string::npos) end = friends.size();
        const std::string entry = friends.substr(at, end - at);
        const size_t a = entry.find(','), b = a == std::string::npos ? a : entry.find(',', a + 1);
        if (b != std::string::npos && entry.compare(0, a, "1") == 0) {
            const size_t c = entry.find(',', b + 1);
            return {entry.substr(a + 1, b - a - 1), entry.substr(b + 1, c == std::string::npos ? c : c - b - 1)};
        }
        at = end + 1;
    }
    return {};
}

// The mailbox once its list is shown and it takes input.
Scene_Post* Idle_Post(Headless_Tour& t) {
    Scene_Post* p = t.Screen<Scene_Post>();
    return p && p->Input_On() && !p->Request_Running() ? p : nullptr;
}

// The row of the first post whose type passes the test, or -1.
template <class Test>
int Row_Of(Scene_Post* p, Test test) {
    for (int i = 0; p && i < p->Row_Count(); ++i) {
        const POST_ROW& row = p->Row(i);
        if (!row.s_bFiller && row.s_pMenu && test(row.s_Post.s_wType)) return i;
    }
    return -1;
}

// Taps the read button of row i once it is in view; until then drags the
// list one row towards it (the list takes drags between 0.255 and 0.74 of
// the screen height, on a row). DONE once tapped.
Headless_Leg::Outcome Read_Row(Headless_Tour& t, Scene_Post* p, int i) {
    const POST_ROW& row = p->Row(i);
    engine::MenuItem* read = dynamic_cast<engine::MenuItem*>(row.s_pMenu->getChildren().front());
    if (row.s_pMenu->isEnabled()) return t.Tap_Item(read) ? Headless_Leg::DONE : Headless_Leg::RUNNING;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float step = 80.f * win.height / 800.f;
    const bool below = row.s_pBg->getPositionY() < 0.5f * win.height;
    const engine::Point from(0.3f * win.width, 0.5f * win.height);
    t.Drag(from, engine::Point(from.x, from.y + (below ? step : -step)));
    return Headless_Leg::RUNNING;
}

bool Card_Post(int type) { return Post_Rules::Free_Slots(type) > 0; }

class Leg_Post : public Headless_Leg {
public:
    Leg_Post() : Headless_Leg("mailbox") {
        Step("player: Mailbox", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Select* s = t.Screen<Scene_Select>();
                 return s && !s->Input_Locked() && !s->Request_Busy() ? s->Button_Item(Scene_Select::BTN_POST) : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            Scene_Post* p = t.Screen<Scene_Post>();
            if (!p) return RUNNING;
            if (Headless_Tour::Is_Placeholder(p)) return t.Placeholder("the mailbox");
            if (!Idle_Post(t)) return RUNNING;
            if (t.Answered_Since(Leg_Mark(), 47) == 0) return t.Fail("the post list (47) was never answered");
            t.Line("the mailbox lists " + std::to_string(p->Post_List_Count_Max()) + " rows");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Post* p = Idle_Post(t);
            if (!p) return RUNNING;
            const int i = Row_Of(p, [](int type) { return type == 0; });
            if (i < 0 && Row_Of(p, [](int) { return true; }) < 0) return t.Skip("the mailbox is empty");
            if (i < 0) return t.Skip("the mailbox shows no Choco gift");
            m_Before = g_Info.Get_Choco();
            if (Read_Row(t, p, i) != DONE) return RUNNING;
            t.Line("player: reads a friend's Choco gift in row " + std::to_string(i) + " (Choco " + std::to_string(m_Before) + ")");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            if (t.Answered_Since(Leg_Mark(), 49) < 1 || !Idle_Post(t)) return RUNNING;
            t.Line("request 49 answered: Choco " + std::to_string(m_Before) + " -> " + std::to_string(g_Info.Get_Choco()));
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Post* p = Idle_Post(t);
            if (!p) return RUNNING;
            const int i = Row_Of(p, Card_Post);
            if (i < 0) return t.Skip("the mailbox shows no card pack post");
            m_Before = Own_Cards::Count();
            if (Read_Row(t, p, i) != DONE) return RUNNING;
            t.Line("player: reads a card pack post of type " + std::to_string(p->Row(i).s_Post.s_wType) + " (" +
                   std::to_string(m_Before) + " cards in the bag)");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Post* p = t.Screen<Scene_Post>();
            if (!p || t.Answered_Since(Leg_Mark(), 49) < 2 || !p->Card_Effect()->Get_Visible()) return RUNNING;
            t.Line("request 49 answered: the card-pack effect shows");
            return DONE;
        });
        // A touch opens the pack once it is laid out ("please touch" shows).
        Step("player: opens the pack", [](Headless_Tour& t) {
            Scene_Post* p = t.Screen<Scene_Post>();
            if (!p) return RUNNING;
            Scene_Util_Effect_Card* e = p->Card_Effect();
            if (!e->m_pTouch_Text->isVisible()) return DONE;
            if (e->m_Rebuild == 0) {
                const engine::Size& win = engine::Director::instance().getWinSize();
                t.Tap_At(engine::Point(0.5f * win.width, 0.5f * win.height));
            }
            return RUNNING;
        });
        Step("player: Close on the cards", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Post* p = t.Screen<Scene_Post>();
                 Menu_Ex* menu = p ? p->Card_Effect()->m_pMenu : nullptr;
                 return menu && menu->getChildren().size() == 3 ? dynamic_cast<engine::MenuItem*>(menu->getChildren()[1])
                                                                  : nullptr;
             }));
        Step("", [this](Headless_Tour& t) {
            if (!Idle_Post(t)) return RUNNING;
            const int now = Own_Cards::Count();
            t.Line("the bag holds " + std::to_string(m_Before) + " -> " + std::to_string(now) + " cards");
            if (now <= m_Before) return t.Fail("the card pack post added no card");
            return DONE;
        });
        Step("player: Close", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Post* p = Idle_Post(t);
                 return p ? p->Close_Button() : nullptr;
             }));
        Step("the game selection follows", Wait_Screen<Scene_Select>());
    }

private:
    int m_Before = 0;
};

// The invitations once the invited list is shown and they take input.
Scene_Friend* Idle_Friend(Headless_Tour& t) {
    Scene_Friend* f = t.Screen<Scene_Friend>();
    return f && f->Input_On() && !f->Request_Running() ? f : nullptr;
}

class Leg_Friend : public Headless_Leg {
public:
    Leg_Friend() : Headless_Leg("friend invitations") {
        // A lobby banner whose action is scene 9 opens them; the sample banners
        // lead elsewhere, so the lobby, once its load chain is over, leaves
        // for them as such a banner would.
        Step("", [](Headless_Tour& t) {
            Scene_Rank* lobby = t.Screen<Scene_Rank>();
            if (!lobby) return RUNNING;
            if (Headless_Tour::Is_Placeholder(lobby)) {
                t.Line("the lobby is still a placeholder: on to the friend invitations through Info::Move_Scene(2, 9)");
                Info::Move_Scene(2, 9);
                return DONE;
            }
            if (!lobby->m_Friend_Rows.Built() || lobby->Request_Running() || lobby->m_bInput_Blocked) return RUNNING;
            t.Line("the lobby leaves for the friend invitations (scene 9) as its banner would");
            lobby->Self_Clean();
            Info::Move_Scene(2, 9);
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Friend* f = t.Screen<Scene_Friend>();
            if (!f) return RUNNING;
            if (Headless_Tour::Is_Placeholder(f)) return t.Placeholder("the friend invitations");
            if (!Idle_Friend(t)) return RUNNING;
            if (f->Friend_Count() == 0) {
                // The lobby empties the invitable friends before it asks for the playing ones, and
                // nothing brings them back: the Java side reports one again, as it may at any time.
                int invitable = 0;
                {
                    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                    invitable = g_Info.m_Invite_List.m_Count;
                }
                if (invitable > 0) {
                    t.Line("the Java stand-in reported an invitable friend again: the invitations open anew");
                    f->Self_Clean();
                    Info::Move_Scene(2, 9);
                    return RUNNING;
                }
                const std::pair<std::string, std::string> friendToInvite = Invitable_Friend(t.Get_Options().java_friends);
                if (friendToInvite.first.empty()) return t.Skip("the account has no friend to invite");
                if (!m_bAsked) {
                    m_bAsked = Java_Entry_Call("Friend", {"1", friendToInvite.first.c_str(), friendToInvite.second.c_str(), ""});
                    if (!m_bAsked) return t.Fail("the Java stand-in did not take the friend to report");
                    t.Line("no friend to invite (the lobby emptied the list): the Java stand-in reports one");
                }
                return RUNNING;
            }
            t.Line("the invitations list " + std::to_string(f->Friend_Count()) + " friends to invite, " +
                   std::to_string(Invited_Friends::Count()) + " invited");
            return DONE;
        });
        Step("", [this](Headless_Tour& t) {
            Scene_Friend* f = Idle_Friend(t);
            if (!f) return RUNNING;
            for (int k = 0; k < f->Friend_Count(); ++k) {
                engine::MenuItem* invite = f->Invite_Button(k);
                if (!invite || !invite->isEnabled()) continue;
                if (!t.Tap_Item(invite)) return RUNNING;
                m_Before = Invited_Friends::Count();
                t.Line("player: invites friend " + std::to_string(k));
                return DONE;
            }
            return t.Skip("every friend is invited already");
        });
        Step("", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Friend* f = t.Screen<Scene_Friend>();
                 if (!f || !f->Confirm_Popup()->isVisible() || !Headless_Tour::Tappable(f->Yes_Button())) return nullptr;
                 // The Java stand-in reports the invitation sent.
                 Java_Property("quorvan.invite.code", "0");
                 return f->Yes_Button();
             }));
        Step("", [this](Headless_Tour& t) {
            Scene_Friend* f = t.Screen<Scene_Friend>();
            if (!f || t.Answered_Since(Leg_Mark(), 65) == 0 || !f->Reward_Popup()->isVisible()) return RUNNING;
            Java_Property("quorvan.invite.code", nullptr);
            t.Line("the Java stand-in answers; request 65 answered: invited " + std::to_string(m_Before) + " -> " +
                   std::to_string(Invited_Friends::Count()));
            if (Invited_Friends::Count() <= m_Before) return t.Fail("the invitation was not counted");
            return DONE;
        });
        Step("player: OK", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Friend* f = t.Screen<Scene_Friend>();
                 return f ? f->Reward_OK() : nullptr;
             }));
        Step("player: Close", Tap_When_Tappable([](Headless_Tour& t) -> engine::MenuItem* {
                 Scene_Friend* f = Idle_Friend(t);
                 return f ? f->Close_Button() : nullptr;
             }));
        Step("", [](Headless_Tour& t) {
            Scene_Rank* lobby = t.Screen<Scene_Rank>();
            if (!lobby) return RUNNING;
            t.Line(Headless_Tour::Is_Placeholder(lobby) ? "the lobby (still a placeholder)" : "the lobby");
            return DONE;
        });
    }

private:
    int m_Before = 0;
    bool m_bAsked = false;
};

}  // namespace

std::unique_ptr<Headless_Leg> Make_Leg_Post() { return std::make_unique<Leg_Post>(); }
std::unique_ptr<Headless_Leg> Make_Leg_Friend() { return std::make_unique<Leg_Friend>(); }
