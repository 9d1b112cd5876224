#include "Net_Thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Net_Owner.h"
#include "Net_Request.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Work_Threads.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// A request thread outlives its request and waits for the next one: handing
// a request to a waiting thread costs far less than starting a thread, which
// on loopback costs more than the exchange itself. A request never waits for
// a thread (none waiting: one more is made), and a waiting thread sleeps.
struct Request_Thread {
    pthread_t id{};
    std::mutex mutex;
    std::condition_variable wake;
    void* (*fn)(void*) = nullptr;
    void* arg = nullptr;
    std::uint64_t ticket = 0;  // the request's turn
};

// The threads waiting for a request. Never destroyed: threads wait in it
// until the process ends.
std::mutex& Waiting_Mutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
std::vector<Request_Thread*>& Waiting() {
    static auto* w = new std::vector<Request_Thread*>();
    return *w;
}

void* Request_Thread_Loop(void* self) {
    auto* t = static_cast<Request_Thread*>(self);
    for (;;) {
        void* (*fn)(void*);
        void* arg;
        std::uint64_t ticket;
        {
            std::unique_lock<std::mutex> lock(t->mutex);
            t->wake.wait(lock, [t] { return t->fn != nullptr; });
            fn = t->fn;
            arg = t->arg;
            ticket = t->ticket;
        }
        // Its Net_Thread_End ends the turn.
        Work_Thread_Turn(ticket);
        fn(arg);
        {
            std::lock_guard<std::mutex> lock(t->mutex);
            t->fn = nullptr;
        }
        std::lock_guard<std::mutex> lock(Waiting_Mutex());
        Waiting().push_back(t);
    }
    return nullptr;
}

// Runs fn(arg) in the turn of ticket on a waiting request thread, or on a new
// one; 0 or the error of pthread_create.
int Run_On_Request_Thread(void* (*fn)(void*), void* arg, std::uint64_t ticket, pthread_t* id) {
    Request_Thread* t = nullptr;
    {
        std::lock_guard<std::mutex> lock(Waiting_Mutex());
        if (!Waiting().empty()) {
            t = Waiting().back();
            Waiting().pop_back();
        }
    }
    if (t) {
        {
            std::lock_guard<std::mutex> lock(t->mutex);
            t->fn = fn;
            t->arg = arg;
            t->ticket = ticket;
        }
        t->wake.notify_one();
        *id = t->id;
        return 0;
    }
    t = new Request_Thread();
    t->fn = fn;
    t->arg = arg;
    t->ticket = ticket;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The id is written before the thread can be handed a second request.
    std::unique_lock<std::mutex> lock(t->mutex);
    const int rc = pthread_create(&t->id, &attr, &Request_Thread_Loop, t);
    pthread_attr_destroy(&attr);
    *id = t->id;
    lock.unlock();
    if (rc != 0) delete t;
    return rc;
}

}  // namespace

bool Net_Start(Net_Owner* owner, void* (*fn)(void*), void* arg, pthread_t* handle) {
    if (owner && owner->Busy()) {
        QV_LOGW("Net", "a request of this screen is still running: not started again");
        return false;
    }
    if (owner) owner->Begin();
    const std::uint64_t ticket = Work_Thread_Begin();
    pthread_t t;
    const int rc = Run_On_Request_Thread(fn, arg, ticket, &t);
    if (rc != 0) {
        QV_LOGE("Net", "request thread not created (%d: %s)", rc, Net_Error_Text(rc).c_str());
        Work_Thread_Not_Started(ticket);
        if (owner) owner->End();
        return false;
    }
    if (handle) *handle = t;
    return true;
}

int Net_Alarm_Kind(int outcome) {
    switch (outcome) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 3;
        case 4: return 2;
        case 5: return 4;
        default: return -1;
    }
}

void Net_Thread_End(Net_Owner* owner, int outcome, int packetType, bool silent) {
    const int kind = silent ? -1 : Net_Alarm_Kind(outcome);
    QV_LOGD("Net", "pthread  종료 \n");
    if (!owner && kind < 0) {
        // Nothing for the GL thread: no screen to let go, no alarm.
        Work_Thread_End();
        return;
    }
    // One step on the GL thread ends the request, opens its alarm and lets
    // its screen go, after every step the request posted. Until then the
    // owner is busy: whoever waits for it sees the alarm up and the screen
    // let go, and a Reconnect pressed on that alarm starts the request again.
    // The screen retained at the start keeps the owner alive for the step.
    engine::Director::instance().post([owner, kind, packetType] {
        std::shared_ptr<const Net_Owner::Presence> presence = owner ? owner->Presence_Of() : nullptr;
        engine::Ref* screen = owner ? owner->Finish() : nullptr;
        if (kind >= 0) {
            if (presence && !presence->Present()) {
                QV_LOGI("Net", "alarm %d of packet %d dropped: its screen was left", kind, packetType);
                // Nothing will answer the box that would have hidden the spinner.
                if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
            } else if (gp_Util_Alarm_Box) {
                gp_Util_Alarm_Box->Set_Alarm(kind, packetType);
            }
        }
        if (screen) screen->release();
    });
    Work_Thread_End();
}
