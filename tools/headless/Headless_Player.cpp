/*
 * Turns the game's log lines and what the running screen shows into printed steps, taps and
 * typing. Log_Line may run on several threads and only queues step names and the last problem
 * under m_Line_Mutex. Frame drains that queue, follows the logo and the lobby, and then acts on
 * one thing at a time: the alarm box first, then the title's popups, the nickname and the touch to
 * start. Answers are spaced through m_Answer_Frame, and the reasons for giving up gather in
 * m_Failures.
 */
#include "Headless_Player.h"

#include <cstdio>
#include <cstring>

#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Scene_Title.h"
#include "Util_Alarm_Box.h"
#include "Util_Nickname.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

// Frames between two answers, so that each popup has opened fully.
constexpr int kAnswer_Gap = 30;
// Presses of the login button before a refusing platform counts as a failure.
constexpr int kLogin_Retries = 3;

// Log lines of the start-up and the step each one marks ("" : the rest of the line).
struct Line_Step {
    const char* fragment;
    const char* step;
};
// Log_Line takes the first row whose fragment occurs in the line, so a longer fragment has to
// stand above a shorter one it contains. Frame compares the text "platform login refused" to count
// refusals; the two must change together.
const Line_Step kLine_Steps[] = {
    {"check Patch", "patch check"},
    {"새 파일 다운 : ", "patch download (new file): "},
    {"다른 버전 파일 다운 : ", "patch download (changed file): "},
    {"check CHK_AUTH_LOGIN", "server configuration"},
    {"--------> NOTICE NO", "no maintenance"},
    {"--------> NOTICE YES", "maintenance announced"},
    {"jni: mirelLOGIN_CHK", "platform login check"},
    {"sdkLoginSuccess: m_Open_ID", "platform login succeeded"},
    {", login failed", "platform login refused"},
    {"request rank user info url", "web profile requested"},
    {"set m_CHK_Auth_CHN = CHK_AUTH_CN_OVER", "web profile stored"},
    {"READ_QV_Pac end", "pack file read"},
    {"NET_USER_AUTH...", "authentication requested"},
    {"get playerIndex", "authenticated"},
    {"request user info from game server", "player record requested"},
    {"jni: JXSavePrefs", "preference saved, leaving for the lobby"},
};

// A popup still growing has a scale below 1 and does not count as open yet; neither does a null
// one.
bool Fully_Open(const engine::Node* popup) { return popup && popup->isVisible() && popup->getScale() >= 1.f; }

}  // namespace

Headless_Player::Headless_Player(Headless_Input input, std::string nickname, bool answers)
    : m_Input(std::move(input)), m_Nickname(std::move(nickname)), m_bAnswers(answers) {}

const char* Headless_Player::State_Name(int state) {
    switch (state) {
    case Scene_Title::CHK_AUTH_IDLE: return "waiting";
    case Scene_Title::CHK_AUTH_LOGIN: return "patch files checked: server configuration";
    case Scene_Title::CHK_AUTH_MAINTENANCE: return "maintenance";
    case Scene_Title::CHK_AUTH_LOGIN_OFFERED: return "platform login refused: login button";
    case Scene_Title::CHK_AUTH_SHOW_NOTICE: return "authenticated: notices";
    case Scene_Title::CHK_AUTH_TOUCH_START: return "web profile stored: touch to start";
    case Scene_Title::CHK_AUTH_GOT_USER_INFO: return "player record received";
    case Scene_Title::CHK_AUTH_CHARGE_DONE: return "jewel charge handled";
    case Scene_Title::CHK_AUTH_FINISHED: return "finished";
    default: return "unknown";
    }
}

void Headless_Player::Step(int frame, const std::string& what) {
    m_Steps.push_back(what);
    std::printf("headless: frame %d step: %s\n", frame, what.c_str());
    // Flushed at every step, so the steps already printed are not lost in a buffer if the process
    // dies.
    std::fflush(stdout);
}

// With answers turned off, an open box is reported again on later frames; the same reason is kept
// once.
void Headless_Player::Fail(const std::string& why) {
    for (const std::string& f : m_Failures)
        if (f == why) return;
    m_Failures.push_back(why);
}

void Headless_Player::Tap_Node(const engine::Node* node) {
    // Touches are given in view coordinates, so the node's centre is converted first. Down and up
    // follow each other within one frame.
    const engine::Point view = engine::Director::instance().convertToUI(Headless_Tour::Centre(node));
    m_Input.down(view.x, view.y);
    m_Input.up(view.x, view.y);
}

// The callers check that the item can be tapped before they come here. A fault is counted per
// failure text, and the counts are kept when the game returns to the logo, so they add up over
// restarts.
void Headless_Player::Answer(int frame, const std::string& what, engine::MenuItem* item, bool fault) {
    if (fault) {
        // The failure is what opened, whichever button answers it.
        const std::string failure = what.substr(what.find(" on ") == std::string::npos ? 0 : what.find(" on ") + 4);
        // With MOST_ANSWERS at 3, three answers go through; the fourth attempt records the failure
        // and presses nothing.
        if (++m_Same_Answers[failure] > MOST_ANSWERS) {
            std::string reason;
            {
                std::lock_guard<std::mutex> lock(m_Line_Mutex);
                reason = m_Last_Problem;
            }
            Fail("the player gave up after answering " + failure + " " + std::to_string(MOST_ANSWERS) + " times" +
                 (reason.empty() ? std::string() : "; the last problem the game logged: \"" + reason + "\""));
            return;
        }
        ++m_Faults_Answered;
        if (m_Before_Fault_Answer) m_Before_Fault_Answer();
    }
    m_Answers.push_back(what);
    m_Answer_Frame = frame;
    Step(frame, "player: " + what);
    Tap_Node(item);
}

void Headless_Player::Log_Line(const std::string& line) {
    // The level is the line's first character. Such a line goes on to the table below too, so it
    // can be both the last problem and a step.
    if (!line.empty() && (line[0] == 'W' || line[0] == 'E')) {
        std::lock_guard<std::mutex> lock(m_Line_Mutex);
        m_Last_Problem = line;
    }
    for (const Line_Step& l : kLine_Steps) {
        const size_t at = line.find(l.fragment);
        if (at == std::string::npos) continue;
        std::string step = l.step;
        // A step ending in a space takes the rest of the log line with it: the new-file fragment
        // followed by "a.png" becomes "patch download (new file): a.png".
        if (!step.empty() && step.back() == ' ') step += line.substr(at + std::strlen(l.fragment));
        std::lock_guard<std::mutex> lock(m_Line_Mutex);
        m_Line_Steps.push_back(step);
        return;
    }
}

void Headless_Player::Frame(int frame) {
    {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(m_Line_Mutex);
            // Swapping keeps the lock short: threads that log do not wait for the printing below.
            lines.swap(m_Line_Steps);
        }
        for (const std::string& l : lines) {
            // Counted before the popups are looked at, so a refusal logged since the last frame
            // already allows its press of the login button in this one.
            if (l == "platform login refused") ++m_Login_Refusals;
            Step(frame, l);
        }
    }
    engine::Node* screen = Headless_Tour::Running_Screen();
    if (!screen) return;
    if (dynamic_cast<Scene_Logo*>(screen)) {
        // m_bPast_Logo is false at the first start and again after the first frame back on the
        // logo, so each return is noted once, as a logout or as a restart.
        if (m_bPast_Logo && m_Logged_Out && m_Logged_Out()) {
            Step(frame, "the game is back at the logo after the logout");
        } else if (m_bPast_Logo) {
            ++m_Restarts;
            Step(frame, "the game is back at the logo: the start-up runs again");
        }
        m_bPast_Logo = false;
        // This also lowers Log_Level_Needed to debug again, which the start-up's steps need.
        m_bLobby = false;
        // Forgotten so that the next title counts as new even if it is allocated at the old one's
        // address.
        m_pTitle = nullptr;
        return;
    }
    m_bPast_Logo = true;
    if (dynamic_cast<Scene_Rank*>(screen)) {
        // m_bLobby stays set on the screens beyond the lobby, so coming back from one of them is
        // not a new arrival.
        if (!m_bLobby) {
            ++m_Lobby_Arrivals;
            Step(frame, m_Lobby_Arrivals > 1 ? "lobby reached again" : "lobby reached");
        }
        m_bLobby = true;
    }
    // An answer at frame 100 holds back the next until frame 130. The nickname stages use the same
    // gap.
    if (frame - m_Answer_Frame < kAnswer_Gap) return;
    if (Answer_Alarm_Box(frame)) return;
    if (auto* title = dynamic_cast<Scene_Title*>(screen)) Watch_Title(title, frame);
}

// The shared alarm box, open on whatever screen: Reconnect where it is
// offered, else the one button shown (Version, Tip).
bool Headless_Player::Answer_Alarm_Box(int frame) {
    Util_Alarm_Box* box = gp_Util_Alarm_Box;
    if (!box || !box->getParent() || !Fully_Open(box)) return false;
    // The box as the player reads it: its text on one line, and the request it is about.
    const engine::Label* label = box->Get_Label(box->Get_Kind());
    std::string text = label ? std::string(label->getString()) : std::string();
    for (char& c : text) c = c == '\n' ? ' ' : c;
    const std::string what = "alarm box \"" + text + "\"" +
                             (box->Get_Packet_Type() > 0 ? " (request " + std::to_string(box->Get_Packet_Type()) + ")" : "");
    if (!m_bAnswers) {
        Fail("the " + what + " opened");
        // True although nothing was pressed: the box is in front, so the title below it is left
        // alone.
        return true;
    }
    // The order is the preference: the first button that can be tapped is pressed, so Quit is used
    // only when none of the others can be.
    const struct {
        engine::MenuItem* item;
        const char* name;
    } buttons[] = {{box->Get_Reconnect(), "Reconnect"}, {box->Get_Version(), "OK"}, {box->Get_Tip(), "OK"},
                   {box->Get_Quit(), "Quit"}};
    for (const auto& b : buttons) {
        if (!Headless_Tour::Tappable(b.item)) continue;
        Answer(frame, std::string(b.name) + " on the " + what, b.item, true);
        return true;
    }
    return true;  // still opening: its buttons come at the end of the animation
}

// True means a popup or a failure has taken this frame; false lets Watch_Title go on to the
// nickname and the touch to start.
bool Headless_Player::Answer_Title_Popups(Scene_Title* t, int frame) {
    // Maintenance is a failure whether or not the player answers, as there is nothing to retry by
    // a press.
    if (Fully_Open(t->Get_Popup(Scene_Title::POP_SERVER_CHK))) {
        Fail("the servers are under maintenance");
        return true;
    }
    const struct {
        int popup;
        const char* what;
    } failures[] = {{Scene_Title::POP_NETWORK_DELAY, "network-delay popup"},
                    {Scene_Title::POP_TOKEN_ERROR, "login-expired popup"},
                    {Scene_Title::POP_ACCOUNT, "account popup"}};
    for (const auto& p : failures) {
        if (!Fully_Open(t->Get_Popup(p.popup))) continue;
        if (!m_bAnswers) {
            Fail(std::string("the ") + p.what + " opened");
            return true;
        }
        if (Headless_Tour::Tappable(t->Get_Popup_OK(p.popup)))
            Answer(frame, std::string("OK on the ") + p.what, t->Get_Popup_OK(p.popup), true);
        // Open but not yet tappable: the frame is still taken, and the press is tried again on the
        // next one.
        return true;
    }
    // Notices and the payment popup belong to a normal start, so they are confirmed even with
    // answers turned off and do not count towards MOST_ANSWERS.
    for (int popup : {static_cast<int>(Scene_Title::POP_NOTICE), static_cast<int>(Scene_Title::POP_JEWEL)}) {
        if (!Fully_Open(t->Get_Popup(popup)) || !Headless_Tour::Tappable(t->Get_Popup_OK(popup))) continue;
        Answer(frame,
               popup == Scene_Title::POP_NOTICE ? std::string("OK on notice \"") + t->Get_Popup_Label(popup)->getString() + "\""
                                                : std::string("OK on the payment popup"),
               t->Get_Popup_OK(popup), false);
        return true;
    }
    if (t->Get_CHK_Auth() == Scene_Title::CHK_AUTH_LOGIN_OFFERED && Headless_Tour::Tappable(t->Get_Login_Button())) {
        if (!m_bAnswers) {
            Fail("the platform refused the login");
            return true;
        }
        // One press per refusal: the button stays up while the login that a
        // press started goes on.
        if (m_Login_Presses >= m_Login_Refusals) return false;
        // Refusals one to three get a press each; the fourth raises the count to 4 and fails here,
        // before Answer would reach its own limit.
        if (++m_Login_Presses > kLogin_Retries) {
            Fail("the platform refused the login " + std::to_string(m_Login_Refusals) + " times");
            return true;
        }
        Answer(frame, "the login button (the platform refused the login)", t->Get_Login_Button(), true);
        return true;
    }
    return false;
}

void Headless_Player::Watch_Title(Scene_Title* t, int frame) {
    if (t != m_pTitle) {
        m_pTitle = t;
        m_Last_State = -1;
        m_Nickname_Stage = 0;
        Step(frame, "title animation");
    }
    const int state = t->Get_CHK_Auth();
    // The state is sampled once a frame. States outside this list are remembered without being
    // printed.
    if (state != m_Last_State) {
        if (state == Scene_Title::CHK_AUTH_TOUCH_START || state == Scene_Title::CHK_AUTH_MAINTENANCE ||
            state == Scene_Title::CHK_AUTH_LOGIN_OFFERED || state == Scene_Title::CHK_AUTH_GOT_USER_INFO ||
            state == Scene_Title::CHK_AUTH_CHARGE_DONE)
            Step(frame, State_Name(state));
        m_Last_State = state;
    }
    // Popups are dealt with first. Once a failure is recorded, nothing more is typed and the start
    // is no longer touched.
    if (Answer_Title_Popups(t, frame) || !m_Failures.empty()) return;

    for (engine::Node* child : t->getChildren()) {
        auto* popup = dynamic_cast<Util_Nickname*>(child);
        if (!popup || !Fully_Open(popup->m_pPanel)) continue;
        // One stage per pass: a name typed at frame 200 is confirmed at frame 230 at the earliest.
        // After that the player only waits for the popup to go, and the return below keeps the
        // touch to start from landing on it.
        if (m_Nickname_Stage == 0) {
            Step(frame, "player: types the nickname \"" + m_Nickname + "\"");
            m_Input.type(m_Nickname);
            m_Nickname_Stage = 1;
        } else if (m_Nickname_Stage == 1) {
            Step(frame, "player: confirms the nickname");
            Tap_Node(popup->m_pBtn_Login);
            m_Nickname_Stage = 2;
        }
        m_Answer_Frame = frame;
        return;
    }

    // The touch is repeated if the title stays in this state, but only after more than 60 frames:
    // one at frame 500 can be followed by another at 561.
    if (state == Scene_Title::CHK_AUTH_TOUCH_START && t->Get_Press_Any_Touch()->isVisible() && t->isTouchEnabled() &&
        frame - m_Touch_Frame > 2 * kAnswer_Gap) {
        Step(frame, "player: touch to start");
        m_Touch_Frame = frame;
        const engine::Size& win = engine::Director::instance().getWinSize();
        const engine::Point view = engine::Director::instance().convertToUI(engine::Point(0.5f * win.width, 0.5f * win.height));
        m_Input.down(view.x, view.y);
        m_Input.up(view.x, view.y);
    }
}
