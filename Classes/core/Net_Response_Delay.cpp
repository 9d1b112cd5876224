#include "Net_Response_Delay.h"

#include <cstdint>

#include "engine/Clock.h"

namespace {
constexpr float RESPONSE_LIMIT_SEC = 30.0f;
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
