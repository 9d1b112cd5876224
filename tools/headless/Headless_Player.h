#pragma once
// The player's part in the start-up of the headless run, and the player who
// answers what opens on any screen. After every frame it looks at the running
// screen and does what a player would, always through the renderer's touch
// path and the on-screen keyboard: the touch to start, a nickname when the
// profile has none, OK on the notices and the payment popup; and, unless told
// not to answer, Reconnect on an alarm box that offers it (else its one
// button), OK on the network-delay, login-expired and account popups, and the
// login button when the platform refused the login. It prints each step of
// the start-up as the title screen moves through it and notes the game going
// back to the logo (a give-up) and reaching the lobby again. It gives up, and
// the run fails, once it has answered the same failure a few times: servers
// that fail every time are not waited out, and the reason given is the last
// warning or error the game logged.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Headless_Tour.h"
#include "engine/Engine_Fwd.h"
#include "engine/Log.h"

class Scene_Title;

class Headless_Player {
public:
    // answers false: an alarm box or the network-delay popup is a failure.
    Headless_Player(Headless_Input input, std::string nickname, bool answers);

    // After each frame.
    void Frame(int frame);
    // Every log line of the game from Log_Level_Needed up, from any thread:
    // the start-up's own lines mark its steps (printed at the next frame, in
    // order); warnings and errors are kept as the reason of a give-up.
    void Log_Line(const std::string& line);
    // The lowest level of the lines Log_Line needs now: the start-up's steps
    // are debug lines; from the lobby on only warnings and errors.
    engine::LogLevel Log_Level_Needed() const { return m_bLobby ? engine::LogLevel::Warn : engine::LogLevel::Debug; }
    // How many times the player answers the same failure before giving up.
    static constexpr int MOST_ANSWERS = 3;
    // Before the player answers a fault (an alarm box, a failure popup, the
    // login button after a refusal): the run ends a fault it plays once there.
    void On_Fault_Answer(std::function<void()> before) { m_Before_Fault_Answer = std::move(before); }

    // Tells whether the player has logged out: the game's next return to the
    // logo is then that logout, not a restart.
    void Logged_Out_When(std::function<bool()> logged_out) { m_Logged_Out = std::move(logged_out); }

    // The lobby is the running screen (since the last start at the logo).
    bool Lobby_Reached() const { return m_bLobby; }
    int Lobby_Arrivals() const { return m_Lobby_Arrivals; }
    // Times the game went back to the logo after it had left it, a logout's aside.
    int Restarts() const { return m_Restarts; }
    const std::vector<std::string>& Failures() const { return m_Failures; }
    const std::vector<std::string>& Steps() const { return m_Steps; }
    // What the player pressed on boxes and popups, one line each.
    const std::vector<std::string>& Answers() const { return m_Answers; }
    // Of them, the answers to faults.
    int Faults_Answered() const { return m_Faults_Answered; }

    // The name of a title state for the step lines.
    static const char* State_Name(int state);

private:
    void Watch_Title(Scene_Title* title, int frame);
    bool Answer_Alarm_Box(int frame);
    bool Answer_Title_Popups(Scene_Title* title, int frame);
    void Answer(int frame, const std::string& what, engine::MenuItem* item, bool fault);
    void Step(int frame, const std::string& what);
    void Tap_Node(const engine::Node* node);
    void Fail(const std::string& why);

    std::mutex m_Line_Mutex;
    std::vector<std::string> m_Line_Steps;
    std::string m_Last_Problem;  // the last warning or error line
    std::map<std::string, int> m_Same_Answers;  // answers per failure
    Headless_Input m_Input;
    std::string m_Nickname;
    bool m_bAnswers;
    std::function<void()> m_Before_Fault_Answer;
    std::function<bool()> m_Logged_Out;
    int m_Faults_Answered = 0;
    int m_Login_Presses = 0;
    int m_Login_Refusals = 0;
    const Scene_Title* m_pTitle = nullptr;
    int m_Last_State = -1;
    int m_Touch_Frame = -1000;   // frame of the last touch to start
    int m_Answer_Frame = -1000;  // frame of the last press on a box or popup
    int m_Nickname_Stage = 0;    // 0 none, 1 typed, 2 confirmed
    bool m_bLobby = false;
    bool m_bPast_Logo = false;
    int m_Lobby_Arrivals = 0;
    int m_Restarts = 0;
    std::vector<std::string> m_Failures;
    std::vector<std::string> m_Steps;
    std::vector<std::string> m_Answers;
};
