// Arbitrary bytes taken as a reply to the authentication request: the decoder
// keeps every text inside its field, and a reply it accepts commits cleanly
// into the server tables and the notices.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Net_Reply.h"
#include "Net_Server_Info.h"
#include "User_Auth_Request.h"

namespace {

void Check_Text(const char* text, size_t capacity) {
    if (strnlen(text, capacity) >= capacity) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 70000 ? 70000 : static_cast<int>(size);
    Net_Reply r(reinterpret_cast<const char*>(data), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    User_Auth_Reply out;
    out.m_Result = r.Result();
    User_Auth_Request::Read(r, out);
    if (r.Left() < 0) __builtin_trap();
    for (const GAME_SERVER_INFO& s : out.m_Servers) Check_Text(s.m_IP, sizeof s.m_IP);
    for (const User_Auth_Reply::Notice& t : out.m_Notices) Check_Text(t.m_Text, sizeof t.m_Text);
    if (r.Malformed() || out.m_Result != 0) return 0;

    User_Auth_Request::Commit(out);
    if (g_GAME_SERVER_INFO_Count_Max != static_cast<int>(out.m_Servers.size())) __builtin_trap();
    if (g_NOTICE_TEXT_INFO_Count_Max != static_cast<int>(out.m_Notices.size())) __builtin_trap();
    for (int i = 0; i < g_NOTICE_TEXT_INFO_Count_Max; ++i) Check_Text(g_pNOTICE_TEXT_INFO[i], sizeof(NOTICE_TEXT));
    Make_Server_Index();
    return 0;
}
