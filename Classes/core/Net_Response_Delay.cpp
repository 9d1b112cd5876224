#include "Net_Response_Delay.h"

#include <poll.h>

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "Net_Request.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace {
constexpr float RESPONSE_LIMIT_SEC = 30.0f;
// Without a clock watch a fake clock's steps are seen only by waking.
constexpr int UNWATCHED_SLICE_MS = 50;
thread_local float g_fResponse_Delay_Time = 0.0f;
thread_local uint32_t g_Tic_Time_Old = 0;
}  // namespace

void Reset_Network_Response_Delay() {
    g_fResponse_Delay_Time = 0.0f;
    g_Tic_Time_Old = 0;
}

bool CHK_Network_Response_Delay() {
    const engine::TimeOfDay t = engine::timeOfDay();
    // Milliseconds as an unsigned 32-bit number: it wraps, and the unsigned
    // difference stays right across the wrap.
    const uint32_t now = static_cast<uint32_t>(static_cast<uint64_t>(t.sec) * 1000u + static_cast<uint64_t>(t.usec) / 1000u);
    if (g_Tic_Time_Old != 0) g_fResponse_Delay_Time += static_cast<float>(now - g_Tic_Time_Old) * 0.001f;
    g_Tic_Time_Old = now;
    return g_fResponse_Delay_Time >= RESPONSE_LIMIT_SEC;
}

float Network_Response_Time_Left() {
    const float left = RESPONSE_LIMIT_SEC - g_fResponse_Delay_Time;
    return left > 0.0f ? left : 0.0f;
}

bool Wait_Network_Response(int fd, short events) {
    // Watching before the time is read: a step after the reading wakes the poll.
    engine::ClockWatch watch;
    for (;;) {
        // Bytes that are there are taken even once the limit ran out.
        const bool over = CHK_Network_Response_Delay();
        int ms = 0;
        if (!over) {
            ms = static_cast<int>(std::ceil(Network_Response_Time_Left() * 1000.0f));
            if (ms < 1) ms = 1;
            if (watch.fd() < 0 && ms > UNWATCHED_SLICE_MS) ms = UNWATCHED_SLICE_MS;
        }
        pollfd p[2] = {{fd, events, 0}, {watch.fd(), POLLIN, 0}};
        const int rc = ::poll(p, watch.fd() < 0 ? 1 : 2, ms);
        if (rc < 0 && errno != EINTR) {
            const int err = errno;
            QV_LOGE("Net", "reply wait failed (errno %d: %s)", err, Net_Error_Text(err).c_str());
            return false;
        }
        if (rc > 0 && p[0].revents != 0) return true;
        if (over) return false;
        if (rc > 0 && p[1].revents != 0) watch.drain();
    }
}
