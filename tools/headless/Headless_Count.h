#pragma once
// What the client sent and received during the run, counted from its own
// side (the request layer's and the HTTP client's observers), so that the
// summary holds against outside servers as against the loopback peers. Also
// keeps the moments the Choco clock was set and request 29 went out, on the
// engine clock, for the tour's check of the background timer.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Net_Event;

class Headless_Count {
public:
    struct Packet {
        std::string name;  // the client's name of the request ("PT_CS_GAME_START")
        int sent = 0;      // frames written
        int replies = 0;   // whole replies read
        int answered = 0;  // requests that ended with outcome 0: the reply read and applied
        int failed = 0;    // requests that ended with an outcome other than 0
        int unsent = 0;    // of them, those that ended before their frame went out (no connection)
    };
    struct Web {
        int sent = 0;      // answered exchanges
        int ok = 0;        // of them with a 2xx status and a JSON body, as every web and share reply is
        int not_json = 0;  // of them with a 2xx status whose body is not JSON
    };
    // A moment of the Choco clock, on the engine clock.
    enum { CHOCO_SENT = -1, CHOCO_TIMER_ENDED = -2, CHOCO_CLOCK_OFF = -3 };
    struct Choco_Mark {
        uint64_t micros;
        // The clock's new value in seconds, or CHOCO_SENT (request 29 went
        // out), CHOCO_TIMER_ENDED (a refused recharge ended the timer),
        // CHOCO_CLOCK_OFF (Choco at its ceiling: no clock runs).
        double due_seconds;
    };

    // Installs both observers; the destructor removes them.
    Headless_Count();
    ~Headless_Count();
    Headless_Count(const Headless_Count&) = delete;
    Headless_Count& operator=(const Headless_Count&) = delete;

    void On_Net(const Net_Event& e);
    // A finished exchange with the web or the share service (status 0: none).
    void On_Web(const std::string& url, long status, bool json);

    Packet Of(unsigned short type) const;
    // Requests begun and not ended yet.
    int In_Flight() const;
    std::map<unsigned short, Packet> Packets() const;
    std::map<std::string, Web> Webs() const;
    int Files() const;
    int Files_Failed() const;
    std::vector<Choco_Mark> Choco_Marks() const;

    // "PT_CS_USER_AUTH 5: 1/1" (frames sent/requests answered, then
    // " (N failed)" when any failed, ", U never sent" for those that failed
    // before their frame went out), one per packet type in order.
    std::vector<std::string> Packet_Lines() const;
    // "userAction_getInfo.action 1 (1 ok)", one per web action (the share
    // service's by what it is for: "gift post"), ", N not JSON" when any
    // reply was not.
    std::vector<std::string> Web_Lines() const;

private:
    void Choco_Reply(unsigned short type, const char* frame, int bytes);

    mutable std::mutex m_Mutex;
    std::map<unsigned short, Packet> m_Packets;
    std::map<std::string, Web> m_Web;
    int m_In_Flight = 0;
    int m_Files = 0;
    int m_Files_Failed = 0;
    std::vector<Choco_Mark> m_Choco;
    int m_Choco_Max = 0;
    float m_Choco_Interval = 0.f;
};
