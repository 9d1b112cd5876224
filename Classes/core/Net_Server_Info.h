#pragma once
// The servers a request can go to: game servers from the authentication
// reply, authentication servers from the server configuration. Request
// threads choose among them and mark failed ones while the authentication
// reply may replace them, so every access goes through Net_Server_Mutex().
#include <mutex>

// One game server, 28 bytes in the authentication reply's order.
struct GAME_SERVER_INFO {
    int m_Value_0;  // sent by the authentication reply, not used by the client
    int m_Value_1;  // likewise
    char m_IP[16];  // dotted IPv4 text
    int m_Port;
};

// One authentication server, 24 bytes.
struct AUTH_SERVER_INFO {
    int m_Value;
    char m_IP[16];
    int m_Port;
};

extern GAME_SERVER_INFO* g_GAME_SERVER_INFO;
extern int g_GAME_SERVER_INFO_Count_Max;
extern int* g_pGAME_SERVER_List;  // 0 usable, -1 failed to connect
extern AUTH_SERVER_INFO* g_AUTH_SERVER_INFO;
extern int g_AUTH_SERVER_INFO_Count_Max;

std::mutex& Net_Server_Mutex();

// Index of the game server for the next request; -1 when there is none.
int Make_Server_Index();
// Index of the authentication server for the next request; -1 when there is none.
int Make_Auth_Server_Index();

// Replaces the game servers (the authentication reply). A count of 0 keeps the
// old failure list; the count then leaves no server to choose.
void Set_GAME_SERVER_INFO(const GAME_SERVER_INFO* servers, int count);
void Set_AUTH_SERVER_INFO(const AUTH_SERVER_INFO* servers, int count);
// Marks a game server that failed to connect (ignored when out of range).
void Mark_Game_Server_Failed(int index);

// Address of a chosen server, copied out under the lock.
struct Net_Server_Address {
    int m_Index;  // -1: no server
    char m_IP[16];
    int m_Port;
};
Net_Server_Address Pick_Game_Server();
Net_Server_Address Pick_Auth_Server();
