#pragma once
// Request 69: hands a push text that the Java side received to a game server.
// It carries no protocol version, and only the reply's completeness counts:
// Run() gives 0 for any complete reply of type 69, otherwise the procedure's
// outcome (its caller stays silent either way). The title runs
//
//   Push_Msg_Request push(m_User_ID, &m_Net);
//   return push.Run();
#include "Net_Request.h"

class Push_Msg_Request {
public:
    enum { PACKET_TYPE = 69, READ_CHUNK = 1024, PUSH_TEXT_MAX = 8091 };

    // userId: the title's account id, used only for the log line (by length).
    explicit Push_Msg_Request(const char* userId, Net_Owner* owner = nullptr);

    Net_Request& Procedure() { return m_Request; }
    int Run();

    // Payload: play index, int 0, the push text of g_Info (at most 8091 bytes).
    static void Write(WM_Packet& packet);

private:
    Net_Request m_Request;
    bool m_bComplete = false;
};
