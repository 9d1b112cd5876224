#include "Net_Response_Delay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "Net_Request.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/WorkTurns.h"

namespace {
constexpr float RESPONSE_LIMIT_SEC = 30.0f;
// Without a clock watch a fake clock's steps are seen only by waking.
constexpr int UNWATCHED_SLICE_MS = 50;
// In a turn, real time without a reply byte after which a peer that does not
// mark its silence (one outside this process) counts as silent.
constexpr int SILENT_GRACE_MS = 10000;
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

namespace {

// The local TCP port of a connected socket (0 when it has none).
int Local_Port(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return 0;
    return ntohs(a.sin_port);
}

}  // namespace

float Network_Response_Time_Left() {
    const float left = RESPONSE_LIMIT_SEC - g_fResponse_Delay_Time;
    return left > 0.0f ? left : 0.0f;
}

bool Wait_Network_Response(int fd, short events) {
    // Watching before the time is read: a step after the reading wakes the poll.
    engine::ClockWatch watch;
    engine::WorkTurns& turns = engine::WorkTurns::instance();
    // In its turn the thread keeps it while the peer works on the reply, and
    // parks once the peer will send nothing: the frames then run the limit
    // out on the clock, and the turn comes back when it ran out.
    const bool in_turn = turns.holding();
    const int port = in_turn ? Local_Port(fd) : 0;
    const auto grace_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(SILENT_GRACE_MS);
    bool told = false;
    for (;;) {
        // Bytes that are there are taken even once the limit ran out.
        const bool over = CHK_Network_Response_Delay();
        int ms = 0;
        if (!over) {
            ms = static_cast<int>(std::ceil(Network_Response_Time_Left() * 1000.0f));
            if (ms < 1) ms = 1;
            if (watch.fd() < 0 && ms > UNWATCHED_SLICE_MS) ms = UNWATCHED_SLICE_MS;
        }
        if (in_turn && !over && turns.holding()) {
            pollfd now{fd, events, 0};
            if (::poll(&now, 1, 0) > 0 && now.revents != 0) return true;
            const auto real_left = std::chrono::duration_cast<std::chrono::milliseconds>(grace_end - std::chrono::steady_clock::now()).count();
            const bool quiet = port > 0 && turns.isQuiet(port);
            if (quiet || real_left <= 0) {
                if (!quiet && !told)
                    QV_LOGW("Net", "no reply byte within %d real ms and no word from the peer: the wait goes on on the clock", SILENT_GRACE_MS);
                told = true;
                const uint64_t until = engine::clock().nowMicros() + static_cast<uint64_t>(Network_Response_Time_Left() * 1e6f) + 1;
                turns.park(until, fd, events, quiet ? port : 0);
                continue;
            }
            if (ms > real_left) ms = static_cast<int>(real_left);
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
