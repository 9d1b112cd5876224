#pragma once
// Request 9: the player's whole record from a game server after
// authentication. The title's request method is
//
//   User_Info_Request info(m_User_ID, &m_Net);
//   info.Procedure().Screen([&](const Net_Reply&) { if (info.Succeeded()) ... });
//   return info.Run();
//
// The reply is decoded into a User_Info_Record and committed to g_Info only
// with result 0, which also starts the background timer (once per process).
// Any other result that is not one of the common failures commits nothing and
// is reported by Refused(), so that the screen can show an information error.
#include "Net_Request.h"
#include "User_Info_Record.h"

class User_Info_Request {
public:
    enum { PACKET_TYPE = 9, REPLY_BUFFER = 4096 };

    // userId: the title's account id, used only for the log lines (by length).
    explicit User_Info_Request(const char* userId, Net_Owner* owner = nullptr);

    Net_Request& Procedure() { return m_Request; }
    int Run() { return m_Request.Run(); }

    const User_Info_Record& Record() const { return m_Record; }
    bool Succeeded() const { return m_Record.m_Result == 0; }
    bool Refused() const { return m_Record.m_Result > 0 && m_Record.m_Result != 255 && m_Record.m_Result != 250 && m_Record.m_Result != 240; }

    // Request fields after the protocol version: u16 2, play and group index.
    static void Write(WM_Packet& packet);
    // The fields after the result byte. Kept: every card (the owned-card array
    // is sized for them), at most 3000 gift cool-downs and 15 games with their
    // marks; the surplus records are read and dropped, negative counts are 0.
    static void Read(Net_Reply& r, User_Info_Record& out);
    // A record of result 0 into g_Info; the tables are swapped in under the
    // record's table mutex. Does not start the timer.
    static void Commit(const User_Info_Record& rec);

private:
    Net_Request m_Request;
    User_Info_Record m_Record;
};
