#include "Headless_Player.h"

#include <cstdio>
#include <cstring>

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

// Log lines of the start-up and the step each one marks ("" : the rest of the line).
struct Line_Step {
    const char* fragment;
    const char* step;
};
const Line_Step kLine_Steps[] = {
    {"check Patch", "patch check"},
    {"새 파일 다운 : ", "patch download (new file): "},
    {"다른 버전 파일 다운 : ", "patch download (changed file): "},
    {"check CHK_AUTH_LOGIN", "server configuration"},
    {"--------> NOTICE NO", "no maintenance"},
    {"--------> NOTICE YES", "maintenance announced"},
    {"jni: mirelLOGIN_CHK", "platform login check"},
    {"sdkLoginSuccess: m_Open_ID", "platform login succeeded"},
    {"request rank user info url", "web profile requested"},
    {"set m_CHK_Auth_CHN = CHK_AUTH_CN_OVER", "web profile stored"},
    {"READ_QV_Pac end", "pack file read"},
    {"NET_USER_AUTH...", "authentication requested"},
    {"get playerIndex", "authenticated"},
    {"request user info from game server", "player record requested"},
    {"jni: JXSavePrefs", "preference saved, leaving for the lobby"},
};

bool Fully_Open(const engine::Node* popup) { return popup && popup->isVisible() && popup->getScale() >= 1.f; }

}  // namespace

Headless_Player::Headless_Player(Tap tap, Type type, std::string nickname)
    : m_Tap(std::move(tap)), m_Type(std::move(type)), m_Nickname(std::move(nickname)) {}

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
    std::fflush(stdout);
}

void Headless_Player::Fail(const std::string& why) {
    for (const std::string& f : m_Failures)
        if (f == why) return;
    m_Failures.push_back(why);
}

void Headless_Player::Tap_Node(const engine::Node* node) {
    const engine::Point gl = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const engine::Point view = engine::Director::instance().convertToUI(gl);
    m_Tap(view.x, view.y);
}

void Headless_Player::Log_Line(const std::string& line) {
    for (const Line_Step& l : kLine_Steps) {
        const size_t at = line.find(l.fragment);
        if (at == std::string::npos) continue;
        std::string step = l.step;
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
            lines.swap(m_Line_Steps);
        }
        for (const std::string& l : lines) Step(frame, l);
    }
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return;
    engine::Node* screen = scene->getChildren().front();
    if (dynamic_cast<Scene_Rank*>(screen)) {
        if (!m_bLobby) Step(frame, "lobby reached");
        m_bLobby = true;
        return;
    }
    if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->isVisible() && gp_Util_Alarm_Box->getParent())
        Fail("the network alarm box opened (kind " + std::to_string(gp_Util_Alarm_Box->Get_Kind()) + ", packet " +
             std::to_string(gp_Util_Alarm_Box->Get_Packet_Type()) + ")");
    if (auto* title = dynamic_cast<Scene_Title*>(screen)) Watch_Title(title, frame);
}

void Headless_Player::Watch_Title(Scene_Title* t, int frame) {
    if (t != m_pTitle) {
        m_pTitle = t;
        m_Last_State = -1;
        m_Nickname_Stage = 0;
        Step(frame, "title animation");
    }
    const int state = t->Get_CHK_Auth();
    if (state != m_Last_State) {
        if (state == Scene_Title::CHK_AUTH_TOUCH_START || state == Scene_Title::CHK_AUTH_MAINTENANCE ||
            state == Scene_Title::CHK_AUTH_LOGIN_OFFERED || state == Scene_Title::CHK_AUTH_GOT_USER_INFO ||
            state == Scene_Title::CHK_AUTH_CHARGE_DONE)
            Step(frame, State_Name(state));
        m_Last_State = state;
    }
    if (Fully_Open(t->Get_Popup(Scene_Title::POP_NETWORK_DELAY))) Fail("the network-delay popup opened");
    if (Fully_Open(t->Get_Popup(Scene_Title::POP_TOKEN_ERROR))) Fail("the login-expired popup opened");
    if (Fully_Open(t->Get_Popup(Scene_Title::POP_ACCOUNT))) Fail("the account popup opened");
    if (!m_Failures.empty()) return;
    if (frame - m_Notice_Frame < kAnswer_Gap) return;

    for (int popup : {static_cast<int>(Scene_Title::POP_NOTICE), static_cast<int>(Scene_Title::POP_JEWEL)}) {
        if (Fully_Open(t->Get_Popup(popup))) {
            Step(frame, popup == Scene_Title::POP_NOTICE ? std::string("player: OK on notice \"") +
                                                               t->Get_Popup_Label(popup)->getString() + "\""
                                                         : std::string("player: OK on the payment popup"));
            m_Notice_Frame = frame;
            Tap_Node(t->Get_Popup_OK(popup));
            return;
        }
    }

    for (engine::Node* child : t->getChildren()) {
        auto* popup = dynamic_cast<Util_Nickname*>(child);
        if (!popup || !Fully_Open(popup->m_pPanel)) continue;
        if (m_Nickname_Stage == 0) {
            Step(frame, "player: types the nickname \"" + m_Nickname + "\"");
            m_Type(m_Nickname);
            m_Nickname_Stage = 1;
        } else if (m_Nickname_Stage == 1) {
            Step(frame, "player: confirms the nickname");
            Tap_Node(popup->m_pBtn_Login);
            m_Nickname_Stage = 2;
        }
        m_Notice_Frame = frame;
        return;
    }

    if (state == Scene_Title::CHK_AUTH_TOUCH_START && t->Get_Press_Any_Touch()->isVisible() && t->isTouchEnabled() &&
        frame - m_Touch_Frame > 2 * kAnswer_Gap) {
        Step(frame, "player: touch to start");
        m_Touch_Frame = frame;
        const engine::Size& win = engine::Director::instance().getWinSize();
        m_Tap(win.width * 0.5f, win.height * 0.5f);
    }
}
