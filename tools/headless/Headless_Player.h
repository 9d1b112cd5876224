#pragma once
// The player's part in the headless run: after every frame it looks at the
// running screen and answers what a player would (the touch to start, a
// nickname when the profile has none, the notices' and the payment's OK),
// always through the same input path as real touches and typing. It prints
// each step of the start-up as the title screen moves through it, and notes
// what counts as a failure (the network alarm box, the network-delay popup).
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class Scene_Title;
namespace engine {
class Node;
}

class Headless_Player {
public:
    // A finger down and up at view coordinates (y down).
    using Tap = std::function<void(float x, float y)>;
    // Text typed on the on-screen keyboard.
    using Type = std::function<void(const std::string& text)>;

    Headless_Player(Tap tap, Type type, std::string nickname);

    // After each frame.
    void Frame(int frame);
    // Every log line of the game, from any thread: the start-up's own lines
    // mark its steps (printed at the next frame, in order).
    void Log_Line(const std::string& line);

    bool Lobby_Reached() const { return m_bLobby; }
    const std::vector<std::string>& Failures() const { return m_Failures; }
    const std::vector<std::string>& Steps() const { return m_Steps; }

    // The name of a title state for the step lines.
    static const char* State_Name(int state);

private:
    void Watch_Title(Scene_Title* title, int frame);
    void Step(int frame, const std::string& what);
    void Tap_Node(const engine::Node* node);
    void Fail(const std::string& why);

    std::mutex m_Line_Mutex;
    std::vector<std::string> m_Line_Steps;
    Tap m_Tap;
    Type m_Type;
    std::string m_Nickname;
    const Scene_Title* m_pTitle = nullptr;
    int m_Last_State = -1;
    int m_Touch_Frame = -1000;   // frame of the last touch to start
    int m_Notice_Frame = -1000;  // frame of the last OK
    int m_Nickname_Stage = 0;    // 0 none, 1 typed, 2 confirmed
    bool m_bLobby = false;
    std::vector<std::string> m_Failures;
    std::vector<std::string> m_Steps;
};
