/*
 * Keeps the tables of game and authentication servers and draws a random one for a request.
 * Setting a table frees the previous one, so choosing a server and copying its address happen
 * under a single hold of the mutex, and callers get a copy instead of a pointer. A game server
 * marked as failed is passed over while a usable one remains, until a new non-empty table clears
 * the marks.
 */
#include "Net_Server_Info.h"

#include <cstring>

#include "Random_Draw.h"

GAME_SERVER_INFO* g_GAME_SERVER_INFO = nullptr;
int g_GAME_SERVER_INFO_Count_Max = 0;
int* g_pGAME_SERVER_List = nullptr;
AUTH_SERVER_INFO* g_AUTH_SERVER_INFO = nullptr;
int g_AUTH_SERVER_INFO_Count_Max = 0;

std::mutex& Net_Server_Mutex() {
    static std::mutex m;
    return m;
}

namespace {

// The caller holds Net_Server_Mutex(), which is not recursive, so this must not lock it again.
int Choose_Game_Server_Locked() {
    const int n = g_GAME_SERVER_INFO_Count_Max;
    if (n <= 0 || !g_GAME_SERVER_INFO || !g_pGAME_SERVER_List) return -1;
    int r = static_cast<int>(QV_lrand48() % n);
    if (g_pGAME_SERVER_List[r] != -1) return r;
    const int s = static_cast<int>(QV_lrand48() % n);
    // Neither loop stops at a hit, so the last usable index wins: with marks {0, -1, 0, 0}, r = 1
    // and s = 2 the result is 3. With every server marked, the first draw r is returned and a
    // failed server is tried again.
    bool found = false;
    for (int i = s; i < n; ++i) {
        if (g_pGAME_SERVER_List[i] == 0) {
            r = i;
            found = true;
        }
    }
    if (found) return r;
    for (int i = 0; i < s; ++i) {
        if (g_pGAME_SERVER_List[i] == 0) r = i;
    }
    return r;
}

int Choose_Auth_Server_Locked() {
    const int n = g_AUTH_SERVER_INFO_Count_Max;
    if (n <= 0 || !g_AUTH_SERVER_INFO) return -1;
    return static_cast<int>(QV_lrand48() % n);
}

template <class T>
Net_Server_Address Address_Of(const T* servers, int index) {
    Net_Server_Address a{};
    a.m_Index = index;
    // With index -1 the table may be null and is not read; the address stays zeroed.
    if (index >= 0) {
        std::memcpy(a.m_IP, servers[index].m_IP, sizeof a.m_IP);
        a.m_IP[sizeof a.m_IP - 1] = 0;
        a.m_Port = servers[index].m_Port;
    }
    return a;
}

}  // namespace

int Make_Server_Index() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return Choose_Game_Server_Locked();
}

int Make_Auth_Server_Index() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return Choose_Auth_Server_Locked();
}

Net_Server_Address Pick_Game_Server() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return Address_Of(g_GAME_SERVER_INFO, Choose_Game_Server_Locked());
}

Net_Server_Address Pick_Auth_Server() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return Address_Of(g_AUTH_SERVER_INFO, Choose_Auth_Server_Locked());
}

void Set_GAME_SERVER_INFO(const GAME_SERVER_INFO* servers, int count) {
    if (count < 0) count = 0;
    // Allocated and filled before the lock is taken, so request threads wait only for the swap.
    GAME_SERVER_INFO* fresh = new GAME_SERVER_INFO[count > 0 ? count : 1]();
    if (count > 0 && servers) std::memcpy(fresh, servers, sizeof(GAME_SERVER_INFO) * static_cast<size_t>(count));
    int* list = count > 0 ? new int[count]() : nullptr;
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    delete[] g_GAME_SERVER_INFO;
    g_GAME_SERVER_INFO = fresh;
    g_GAME_SERVER_INFO_Count_Max = count;
    if (list) {
        delete[] g_pGAME_SERVER_List;
        g_pGAME_SERVER_List = list;
    }
}

void Set_AUTH_SERVER_INFO(const AUTH_SERVER_INFO* servers, int count) {
    if (count < 0) count = 0;
    AUTH_SERVER_INFO* fresh = new AUTH_SERVER_INFO[count > 0 ? count : 1]();
    if (count > 0 && servers) std::memcpy(fresh, servers, sizeof(AUTH_SERVER_INFO) * static_cast<size_t>(count));
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    delete[] g_AUTH_SERVER_INFO;
    g_AUTH_SERVER_INFO = fresh;
    g_AUTH_SERVER_INFO_Count_Max = count;
}

void Mark_Game_Server_Failed(int index) {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    // The range is checked under the lock because a shorter table may have been set since the
    // index was drawn.
    if (index >= 0 && index < g_GAME_SERVER_INFO_Count_Max && g_pGAME_SERVER_List) g_pGAME_SERVER_List[index] = -1;
}
