#pragma once
// The mission list request of the game selection screen (packet 87): asks the
// game server for the player's current missions while the record's mission
// countdown has run out, and replaces the mission records with the reply.
//
// The screen holds one as a member and drives it on the GL thread:
//
//   m_Mission_List.Bind(&m_Net, [this](bool on) { Self_Run(on); });   // init
//   if (Mission_List_Request::Wanted()) m_Mission_List.Start(&m_Thread);
//   m_Mission_List.Poll();                 // every frame: input back after a reply
//   // Result_Alarm_Box: if (m_Mission_List.Answer(packetType, action, this)) return;
//
// The request thread gets the object itself as its argument; the screen's
// Net_Owner keeps the screen (and so this member) alive while it runs.
#include <pthread.h>

#include <atomic>
#include <functional>

class Net_Owner;
class Scene_Base;

class Mission_List_Request {
public:
    enum { PT_CS_MISSION_LIST = 87 };

    Mission_List_Request() = default;
    Mission_List_Request(const Mission_List_Request&) = delete;
    Mission_List_Request& operator=(const Mission_List_Request&) = delete;

    // owner: the screen's request owner; selfRun: the screen's input switch.
    void Bind(Net_Owner* owner, std::function<void(bool)> selfRun);

    // The record asks for the list: mission countdown at 0 and switch 13 on.
    static bool Wanted();

    // GL thread: takes the screen's input away and starts the request thread.
    // False (input given back, logged) when the thread is refused.
    bool Start(pthread_t* handle = nullptr);

    // GL thread, every frame: gives the input back once a reply was handled.
    void Poll();

    // GL thread, from the screen's Result_Alarm_Box. Handles the answers for
    // packet 87 (spinner off; retry starts again; give up resets and restarts
    // at the logo) and returns true; false for other packet types.
    bool Answer(int packetType, int action, Scene_Base* screen, pthread_t* handle = nullptr);

    // Request thread: the exchange itself; outcome as Net_Request::Run.
    int NET_MISSION_LIST();
    // Thread body; arg is the Mission_List_Request.
    static void* do_Socket_Mission_List(void* arg);

private:
    Net_Owner* m_pOwner = nullptr;
    std::function<void(bool)> m_Self_Run;
    std::atomic<int> m_Done{0};
};
