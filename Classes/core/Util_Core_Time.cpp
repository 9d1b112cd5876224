#include "Util_Core_Time.h"

#include <chrono>
#include <thread>

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/WorkTurns.h"

Util_Core_Time* gp_Util_Core_Time = nullptr;

namespace {

const char* const TAG = "Util_Core_Time";

uint32_t Now_Ms() {
    const engine::TimeOfDay t = engine::timeOfDay();
    return static_cast<uint32_t>(static_cast<uint64_t>(t.sec) * 1000u + static_cast<uint64_t>(t.usec) / 1000u);
}

// A countdown above 0 goes down by dt and stops at 0; one at 0 or below stays.
// True when it ran out in this tick.
bool Count(float& seconds, float dt) {
    if (!(seconds > 0.f)) return false;
    seconds -= dt;
    if (seconds > 0.f) return false;
    seconds = 0.f;
    return true;
}

bool Ends_Timer(int result) { return result == 255 || result == 250 || result == 240; }

}  // namespace

Util_Core_Time::~Util_Core_Time() { Stop(); }

bool Util_Core_Time::init() {
    if (!m_bLayer_Ready) {
        if (!engine::Layer::init()) return false;
        m_bLayer_Ready = true;
    }
    Start();
    return true;
}

bool Util_Core_Time::Start() {
    bool expected = false;
    if (!m_bRunning.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
    m_Tick_Old = 0;
    m_fTime = 0.f;
    m_bChoco_Changed.store(0, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_Wait_Mutex);
        m_bStop = false;
    }
    // While the frame loop gives turns, the first tick is due a second of the
    // engine clock from now (a ticket of 0 otherwise).
    m_Next_Tick = engine::clock().nowMicros() + TICK_MICROS;
    m_Turn.store(engine::WorkTurns::instance().take(m_Next_Tick), std::memory_order_release);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    const int rc = pthread_create(&m_Thread, &attr, &Util_Core_Time::do_Util_Core_Time, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        QV_LOGE(TAG, "timer thread not created (%d)", rc);
        engine::WorkTurns::instance().end(m_Turn.exchange(0));
        m_bRunning.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void Util_Core_Time::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_Wait_Mutex);
        m_bStop = true;
    }
    m_Wait.notify_all();
    // A thread waiting for its turn goes on without it, and sees the stop.
    engine::WorkTurns::instance().wake(m_Turn.load(std::memory_order_acquire));
    // The thread uses this object until it clears the running flag.
    while (Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void* Util_Core_Time::do_Util_Core_Time(void* arg) {
    auto* self = static_cast<Util_Core_Time*>(arg);
    self->Core_Time();
    QV_LOGD(TAG, "do_Util_Core_Time pthread  종료 \n");
    self->m_bRunning.store(false, std::memory_order_release);
    return nullptr;
}

void Util_Core_Time::Core_Time() {
    engine::WorkTurns& turns = engine::WorkTurns::instance();
    const engine::WorkTurns::Ticket turn = m_Turn.load(std::memory_order_acquire);
    if (turns.begin(turn)) {
        // In turns: a tick on the frame that reaches each second of the engine
        // clock, the frame loop waiting for its countdowns and its request.
        bool ended = false;
        do {
            ended = Stop_Asked() || !Tick();
            m_Next_Tick += TICK_MICROS;
        } while (!ended && turns.park(m_Next_Tick));
        m_Turn.store(0, std::memory_order_release);
        turns.end(turn);
        // Turns went off: the ticks go on once a real second.
        if (ended || Stop_Asked()) return;
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_Wait_Mutex);
            if (m_Wait.wait_for(lock, std::chrono::seconds(1), [this] { return m_bStop; })) return;
        }
        if (!Tick()) return;
    }
}

bool Util_Core_Time::Stop_Asked() {
    std::lock_guard<std::mutex> lock(m_Wait_Mutex);
    return m_bStop;
}

bool Util_Core_Time::Tick() {
    const uint32_t now = Now_Ms();
    const float dt = m_Tick_Old != 0 ? static_cast<float>(now - m_Tick_Old) * 0.001f : 0.f;
    m_Tick_Old = now;
    m_fTime += dt;
    Count_Down(dt);

    int due = 0;
    {
        // The Choco clock has writers on request threads too (requests 9 and 11).
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        due = g_Info.Make_Choco(dt);
    }
    if (due != 1) return true;
    m_bEnd_By_Reply = false;
    NET_CHOCO_TIME_CHK();
    return !m_bEnd_By_Reply;
}

void Util_Core_Time::Count_Down(float dt) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    Count(g_Info.m_fWeek_Rank_Time, dt);
    Count(g_Info.m_fMission_Time, dt);
    for (float& t : g_Info.m_fWD_Time) Count(t, dt);
    for (float& t : g_Info.m_fFv_Time) Count(t, dt);
    // A bonus whose time runs out is over: the dog's bonus and the village's
    // prize each end on their own, and the affection places offer a new draw.
    if (Count(g_Info.m_fWD_Bonus_Time, dt)) g_Info.m_WD_Bonus_Index = -1;
    if (Count(g_Info.m_fFv_Bonus_Time, dt)) g_Info.m_Fv_Bonus = -1;
    if (g_Info.m_pChoco_Present) {
        int n = g_Info.m_Choco_Present_Count;
        if (n > Info::CHOCO_PRESENT_MAX) n = Info::CHOCO_PRESENT_MAX;
        for (int i = 0; i < n; ++i) Count(g_Info.m_pChoco_Present[i].m_fTime, dt);
    }
    for (Friend_Invite_Info* row = g_Info.m_Rent_Friend_List.Get_First(); row; row = row->m_pNext) Count(row->m_fTime, dt);
}

int Util_Core_Time::NET_CHOCO_TIME_CHK() {
    int count = 0;
    Net_Request req(PACKET_TYPE, "PT_CS_CHOCO_TIME_CHK");
    req << g_Info.m_Play_Index;
    // These results end the timer rather than open an alarm: the timer shows none.
    req.Own_Result(255).Own_Result(250).Own_Result(240);
    req.On_Reply([&](Net_Reply& r) {
           if (!Ends_Timer(r.Result())) r >> count;
       })
        .Commit([&](const Net_Reply& r) {
            if (Ends_Timer(r.Result())) {
                QV_LOGI(TAG, "Choco reply %d: the timer ends", r.Result());
                m_bEnd_By_Reply = true;
                return;
            }
            engine::printPacketLine("받은 메세지 -----> (Choco -> %d)\n", count);
            {
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                g_Info.Set_Choco(count);
                if (count < g_Info.m_Choco_Max) {
                    g_Info.m_fChoco_Left = g_Info.m_fChoco_Time;
                    g_Info.m_bChoco_Regen = 1;
                }
            }
            m_bChoco_Changed.store(1, std::memory_order_release);
            QV_LOGD(TAG, "--------------> CHOCO TIME [%d]\n", count);
        });
    return req.Run();
}
