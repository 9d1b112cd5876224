#pragma once
// What the Java side hands over through its login, friend and push entry
// points, stored into g_Info with bounded UTF-8-safe copies. The JNI shims in
// jni/ convert the Java strings and call these; they may run on any thread.

// Login answer with seven texts: the platform open id, then six further login
// strings. Result 1 stores info_PlatFormName + "_" + open id in m_Open_ID and the
// six strings (cut to their slots) in m_Login_Info. Any other result, or an open
// id that does not fit its slot, is a failed login and stores nothing.
// Returns true when the login was stored.
bool Java_Entry_LogIn(int result, const char* const texts[7]);

// One messenger friend. Kind 0 (plays): a row with the three texts in
// m_Friend_List and a second one in its copy m_Friend_Rank_List; kind 1 (can be
// invited): a row in m_Invite_List; other kinds: nothing. Texts are cut to the
// row's fields; the last two bytes of the nickname stay 0. True when stored.
bool Java_Entry_Friend(int kind, const char* openId, const char* nickname, const char* picture);

// A push text of at most 8091 bytes replaces m_Push_Msg; a longer (or null) one is
// dropped and the stored text kept. True when stored.
bool Java_Entry_PushMsg(const char* text);
