#pragma once
// The one-second background timer (gp_Util_Core_Time): counts the player
// record's countdowns down whatever screen is shown, and asks for the new
// Choco count (request 29) whenever a regenerated Choco falls due. It is a
// layer only to live with the other shared layers; it is never shown. While
// the frame loop gives turns (engine/WorkTurns.h) it ticks on the frame that
// reaches each second of the engine clock since its start, in its turn;
// otherwise once a real second.
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/Layer.h"

class Util_Core_Time : public engine::Layer {
public:
    enum { PACKET_TYPE = 29 };
    static constexpr uint64_t TICK_MICROS = 1'000'000;

    Util_Core_Time() = default;
    ~Util_Core_Time() override;

    // Initialises the layer once and starts the timer (Start).
    bool init() override;
    // Clears the timer and starts its thread unless one is running; touches
    // no engine state, so the player-record reply may call it on its thread.
    // False when a timer was running already (or no thread could be made).
    bool Start();
    bool Running() const { return m_bRunning.load(std::memory_order_acquire); }
    // Ends the thread at its next wait (shutdown and tests).
    void Stop();

    // The loop of the timer thread: returns once a Choco reply ends it.
    void Core_Time();
    // One tick: the countdowns and, when due, request 29. False when the
    // Choco reply ended the timer.
    bool Tick();
    // Request 29; returns the outcome of the request procedure.
    int NET_CHOCO_TIME_CHK();

    float Get_Time() const { return m_fTime; }

    uint32_t m_Tick_Old = 0;  // milliseconds of the last tick, 0 before the first
    pthread_t m_Thread{};
    float m_fTime = 0.f;      // seconds counted since the start
    // Set after each Choco reply; the lobby, game selection and pre-game
    // screens show the new count and clear it.
    std::atomic<unsigned char> m_bChoco_Changed{0};

private:
    static void* do_Util_Core_Time(void* arg);
    void Count_Down(float dt);
    bool Stop_Asked();

    bool m_bLayer_Ready = false;
    bool m_bEnd_By_Reply = false;
    std::atomic<bool> m_bRunning{false};
    std::mutex m_Wait_Mutex;
    std::condition_variable m_Wait;
    bool m_bStop = false;
    // The thread's turn (0: none) and, in turns, when its next tick is due
    // (engine clock; the thread's own once it started).
    std::atomic<uint64_t> m_Turn{0};
    uint64_t m_Next_Tick = 0;
};

extern Util_Core_Time* gp_Util_Core_Time;
