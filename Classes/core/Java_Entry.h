#pragma once
// What the Java side hands over through its login, friend, push and share
// entry points, stored into g_Info with bounded UTF-8-safe copies. The JNI shims in
// jni/ convert the Java strings and call these; they may run on any thread.
// Each checks and copies its texts at once and hands the write to the GL
// thread (inline when called on it), where it stores under the record mutex
// and raises its flag last, so the title screen's per-frame process sees
// complete data behind every flag and no reader meets a half-written list.
// The results say whether the data was accepted.
#include <atomic>
#include <functional>

// Outcome of the platform login for the title screen: 1 stored, 10 failed
// (also raised by the store-channel login reply); the title clears it.
extern std::atomic<int> g_CHK_LogIn;
// 1: a push text waits in g_Info.m_Push_Msg to be sent; the title clears it.
extern std::atomic<int> g_CHK_Push_Msg;
// 1: the platform reports that the player left (the game-out entry point);
// cleared when a title screen is made and by the settings screen.
extern std::atomic<int> g_CHK_GameOut;
// Platform balance query: 0 idle, 1 balance received (g_Info.m_Balance
// stored first), 10 the query failed; the title and the shop clear it.
extern std::atomic<int> g_CHK_SIG;

// Login answer with seven texts: the platform open id, then six further login
// strings. Result 1 stores info_PlatFormName + "_" + open id in m_Open_ID and the
// six strings (cut to their slots) in m_Login_Info. Any other result, or an open
// id that does not fit its slot, is a failed login and stores nothing.
// Returns true when the login was stored. Raises g_CHK_LogIn (1 or 10) last.
bool Java_Entry_LogIn(int result, const char* const texts[7]);

// One messenger friend. Kind 0 (plays): a row with the three texts in
// m_Friend_List and a second one in its copy m_Friend_Rank_List; kind 1 (can be
// invited): a row in m_Invite_List; other kinds: nothing. Texts are cut to the
// row's fields; the last two bytes of the nickname stay 0. True when stored.
bool Java_Entry_Friend(int kind, const char* openId, const char* nickname, const char* picture);

// A push text of at most 8091 bytes replaces m_Push_Msg; a longer (or null) one is
// dropped and the stored text kept. True when stored; then g_CHK_Push_Msg is 1.
bool Java_Entry_PushMsg(const char* text);

// The nickname the platform knows: into g_Info.m_Nickname (cut to 19 bytes on
// a character boundary; null gives ""). Returns 1.
int Java_Entry_SetNickName(const char* name);

// Result code of a platform share, written by the Java side's thread; read and
// cleared on the GL thread by the result screen and the lobby.
extern std::atomic<int> g_CHK_CHN_Share_Result;

// The Java side's share result: stores the code for the GL thread.
void Result_CHN_Share_Result(int code);
// GL thread: a waiting share result, shown in its system message box and cleared.
void Show_CHN_Share_Result();

// Login token of the store channel: the store-channel login request is handed
// to the GL thread, addressed to the running title screen (none: dropped with
// a log line). The token is never logged. Returns 1.
int Java_Entry_FastraLogin(const char* token);
// The login it hands the token to on the GL thread (the title screen's, which
// finds the running title), installed at start-up from above; null drops it.
void Java_Entry_Set_Fastra_Login(void (*login)(const char* token));

// The way every entry point writes g_Info: write runs on the GL thread (inline
// when called on it) under the record mutex; it raises its flag last.
void Java_Entry_Hand_Over(std::function<void()> write);
