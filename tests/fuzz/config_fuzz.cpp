// Arbitrary bytes taken as the server configuration: every stored text stays
// inside its slot, every kept server has a terminated address and a valid
// port, and the table never exceeds its cap.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Info.h"
#include "Net_Server_Info.h"
#include "Server_Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Server_Config cfg;
    cfg.Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < Server_Config::TEXT_COUNT; ++i) {
        const char* t = cfg.Text(i);
        if (t && strnlen(t, Server_Config::TEXT_SIZE) >= Server_Config::TEXT_SIZE) __builtin_trap();
    }
    if (cfg.Servers().size() > static_cast<size_t>(Server_Config::SERVER_MAX)) __builtin_trap();
    for (const AUTH_SERVER_INFO& s : cfg.Servers()) {
        if (strnlen(s.m_IP, sizeof s.m_IP) >= sizeof s.m_IP) __builtin_trap();
        if (s.m_IP[0] != '\0' && (s.m_Port < 1 || s.m_Port > 65535)) __builtin_trap();
    }
    cfg.Apply();
    return 0;
}
