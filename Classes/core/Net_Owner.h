#pragma once
// The screen side of a request: a screen holds one Net_Owner (constructed with
// the screen itself) and every request it starts runs against it. While a
// request thread runs, the owner keeps the screen object alive (retained on
// the GL thread when the thread starts, released on the GL thread after it
// ended), so the request method may read and write the screen's plain members
// at any time. Once the screen is left (Leave, from Self_Clean), what the
// reply would show or change on the screen is dropped: its alarm and the
// request's screen callback; its g_Info part and the shared spinner steps
// still apply.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include "engine/Engine_Fwd.h"

class Net_Owner {
public:
    // Whether the screen is still there, shared with steps posted to the GL
    // thread so that they may ask after the owner itself is gone.
    class Presence {
    public:
        bool Present() const {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_bPresent;
        }

    private:
        friend class Net_Owner;
        mutable std::mutex m_Mutex;
        bool m_bPresent = true;
    };

    // screen: the engine object to keep alive while a request runs; null for
    // an owner that outlives its requests by itself (tests, plain objects):
    // such an owner is kept until it is no longer busy, which the GL thread's
    // frames bring about.
    explicit Net_Owner(engine::Ref* screen = nullptr);
    ~Net_Owner();
    Net_Owner(const Net_Owner&) = delete;
    Net_Owner& operator=(const Net_Owner&) = delete;

    // GL thread, when the screen is left. Waits for a screen step in progress.
    void Leave();
    bool Present() const { return m_pPresence->Present(); }
    std::shared_ptr<const Presence> Presence_Of() const { return m_pPresence; }
    // Runs step under the owner's lock when the screen is still there.
    bool Apply(const std::function<void()>& step);

    // A request of this owner is running: from its start until the GL thread
    // ran its last step (its alarm opened, its screen let go).
    bool Busy() const { return m_Running.load(std::memory_order_acquire) > 0; }

    // Used by Net_Start and by the last step Net_Thread_End posts (GL thread).
    void Begin();
    // The request counts as finished from here on (a new one may start).
    // Returns the screen to release once the caller's step is done with it.
    engine::Ref* Finish();
    // Posts the release of a screen that Finish returned.
    static void Release_Later(engine::Ref* screen);
    // Finish and Release_Later in one: the last touch of the owner.
    void End();

private:
    engine::Ref* m_pScreen;
    std::shared_ptr<Presence> m_pPresence;
    std::atomic<int> m_Running{0};
};
