// Report of a met mission to a game server (request 89). Runs on a thread of
// its own per met mission; it touches no spinner and no alarm box, and every
// failure ends it silently: the mission simply stays met on the client.
#include "Info.h"
#include "WM_Packet.h"
#include "engine/Log.h"

namespace {
constexpr unsigned short PT_CS_MISSION_CONDITION = 89;
constexpr unsigned short kProtocolVersion = 2184;
}  // namespace

// THIN: builds the request; sending waits for the shared request procedure.
void do_Socket_Mission_Complete(MISSION_INFO mission) {
    WM_Packet packet;
    packet.Set_Type(PT_CS_MISSION_CONDITION);
    packet << kProtocolVersion << g_Info.m_Echo_Byte << g_Info.m_Play_Index << mission.m_ID;
    QV_LOGD("Info", "do_Socket_Mission_Complete: mission %d not sent (no request procedure)", mission.m_ID);
}
