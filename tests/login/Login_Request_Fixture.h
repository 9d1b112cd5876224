#pragma once
// What the login request tests share: pointing the game server list at the
// loopback peer, decoding a reply frame as a request does, running a request
// on its own thread (waiting out a silent server on the fake clock), and
// keeping the log lines written meanwhile so that a test can look for secrets.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "Net_Reply.h"
#include "Net_Server_Info.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "peers/Game_Server_Peer.h"

namespace login_test {

inline void Use_Servers(const std::vector<int>& ports) {
    std::vector<GAME_SERVER_INFO> s(ports.size());
    for (size_t i = 0; i < ports.size(); ++i) {
        std::strcpy(s[i].m_IP, "127.0.0.1");
        s[i].m_Port = ports[i];
    }
    Set_GAME_SERVER_INFO(s.data(), static_cast<int>(s.size()));
}

// Decodes a whole reply frame as Request does.
template <class Request, class Record>
Record Decode(const std::string& frame, bool* malformed = nullptr) {
    Net_Reply r(frame.data(), static_cast<int>(frame.size()));
    r.Read_Head(0);
    Record out;
    out.m_Result = r.Result();
    Request::Read(r, out);
    if (malformed) *malformed = r.Malformed();
    return out;
}

// Runs a request on a thread of its own; a silent server is waited out on the fake clock.
template <class F>
auto Run_Request(peers::Game_Server_Peer& peer, bool silent, F run) -> decltype(run()) {
    engine::ScopedFakeClock clock;
    auto fut = std::async(std::launch::async, run);
    if (silent) {
        EXPECT_TRUE(peer.Wait_For_Requests(1, 5.0));
        for (int i = 0; i < 200 && fut.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready; ++i) clock->step(1.0);
    }
    EXPECT_EQ(fut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return fut.get();
}

// Keeps the log lines (and, if asked, the packet lines) written until Stop()
// or the end of its scope.
class Kept_Lines {
public:
    explicit Kept_Lines(bool packetLines) : m_Packet_Lines(packetLines) {
        auto keep = [this](const std::string& l) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.push_back(l);
        };
        engine::setLogWatcher(keep);
        if (m_Packet_Lines) engine::setPacketLineWatcher(keep);
    }
    ~Kept_Lines() { Stop(); }
    Kept_Lines(const Kept_Lines&) = delete;
    Kept_Lines& operator=(const Kept_Lines&) = delete;

    void Stop() {
        engine::setLogWatcher(nullptr);
        if (m_Packet_Lines) engine::setPacketLineWatcher(nullptr);
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }

private:
    bool m_Packet_Lines;
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

}  // namespace login_test
