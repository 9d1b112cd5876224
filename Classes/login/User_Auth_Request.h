#pragma once
// Request 5: the account id and the messenger friends go to an authentication
// server; the reply carries the player's index and group, the game servers of
// every later request and the notice texts. The title's request method is
//
//   User_Auth_Request auth(m_User_ID, &m_Net);
//   auth.Procedure().Screen([&](const Net_Reply&) { ... auth.Reply() ... });
//   return auth.Run();
//
// The reply is decoded aside and reaches g_Info, the server tables and the
// notices only when its result is 0; a refusal (any result but 0, 255, 250 and
// 240) carries the account-block minutes and kind for the screen.
#include <vector>

#include "Net_Request.h"
#include "Net_Server_Info.h"

class NET_INFO_MGR;

// One notice of the authentication reply.
using NOTICE_TEXT = char[256];

extern NOTICE_TEXT* g_pNOTICE_TEXT_INFO;   // new[] of g_NOTICE_TEXT_INFO_Count_Max slots
extern int g_NOTICE_TEXT_INFO_Count_Max;
extern int g_NOTICE_TEXT_INFO_Index;       // next notice to show
// 1 after a reply with result 255, 0 after a handled reply; the title's alarm
// answer opens the store page on 1.
extern int CHK_Version_Diff;

struct User_Auth_Reply {
    struct Notice {
        NOTICE_TEXT m_Text;
    };
    int m_Result = -1;
    int m_Play_Index = 0;
    int m_Group_Index = 0;
    std::vector<GAME_SERVER_INFO> m_Servers;
    std::vector<Notice> m_Notices;
    int m_Block_Minutes = 0;  // refusal only
    int m_Block_Kind = 0;     // refusal only: 0 deleted account, 1 banned account
};

class User_Auth_Request {
public:
    enum { PACKET_TYPE = 5 };

    // accountId: the open id the title presents; the friends are the playing
    // friends of g_Info.
    User_Auth_Request(const char* accountId, Net_Owner* owner = nullptr);

    // The procedure, for the screen part (Screen) or the spinner.
    Net_Request& Procedure() { return m_Request; }
    // Runs the request; also keeps CHK_Version_Diff.
    int Run();

    const User_Auth_Reply& Reply() const { return m_Reply; }
    bool Refused() const { return m_Reply.m_Result > 0 && m_Reply.m_Result != 255 && m_Reply.m_Result != 250 && m_Reply.m_Result != 240; }

    // The request fields after the protocol version. Friends that would not fit
    // the packet are left out of the count and the list.
    static void Write(WM_Packet& packet, const char* accountId, const NET_INFO_MGR& friends);
    // The fields after the result byte (already in out.m_Result).
    static void Read(Net_Reply& r, User_Auth_Reply& out);
    // A reply of result 0 into g_Info, the game-server tables and the notices.
    static void Commit(const User_Auth_Reply& reply);

private:
    Net_Request m_Request;
    User_Auth_Reply m_Reply;
};
