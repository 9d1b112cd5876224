// Report of a met mission to a game server (request 89). Runs on a thread of
// its own per met mission; it touches no spinner and no alarm box, and every
// outcome ends it silently: the reply is only logged, and a mission whose
// report failed simply stays met on the client.
#include <memory>

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "engine/Log.h"

namespace {
constexpr unsigned short PT_CS_MISSION_CONDITION = 89;
}  // namespace

void* do_Socket_Mission_Complete(void* pMission) {
    const std::unique_ptr<MISSION_INFO> mission(static_cast<MISSION_INFO*>(pMission));
    if (!mission) {
        return nullptr;
    }
    Net_Request req(PT_CS_MISSION_CONDITION, "PT_CS_MISSION_CONDITION");
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << mission->m_ID;
    // Whatever the server answers is not interpreted.
    req.Own_Result(255).Own_Result(250).Own_Result(240);
    // A report that cannot connect is dropped without marking the server failed.
    req.Keep_Server_Marks();
    const int outcome = req.Run();
    if (outcome != Net_Request::OK) {
        QV_LOGD("Info", "do_Socket_Mission_Complete: mission %d not reported (outcome %d)", mission->m_ID, outcome);
    }
    Net_Thread_End(nullptr, outcome, PT_CS_MISSION_CONDITION, true);
    return nullptr;
}
