#pragma once
// Calls from the native side into the Java activity, one free function per Java
// method. A method (or the activity) that cannot be found is skipped with a log
// line; nothing here fails loudly. All calls are made on the GL thread.
#include <string>

// Texts the start-up fills from the Java side.
extern std::string info_PlatFormName;   // channel name, "dockHive" until asked
extern std::string info_PayPlat;        // payment platform name
extern std::string info_PackageName;    // Android package name
extern std::string info_Android_files;  // files directory, with its trailing '/'

// Static methods of the activity class.
void openURLJNI(const char* url);
void openURLJNI02(const char* url);
void execURLJNI(const char* url);
void adCashApp_JNI();
void Orbelco_Payment();

// Instance methods, called on the object that cppCall_logsth returns.
void mirelLOGIN_CHK();
void mirelLOGIN();
void mirelLOGOUT();
void mirelGAMEOUT();
void mirelSendMessage_School_Invite(const char* friendId, const char* nickname, const char* schoolName, const char* code, const char* picture);
void JXFriendInvite();
void JXFriendProud(const char* a, const char* b, const char* c);
void TarvoFriendProud();
void JXSavePrefs(const char* key, const char* value, const char* playerIndex);
void OrbelcoGetBalace();
void toPay(const char* orderId, const char* price, const char* amount, const char* itemNumber);
void toPay2(const char* orderId, const char* price, const char* amount, const char* productCode);
void clicked_KeyBack();

// Text getters: each returns the Java answer and stores it in its global (the
// sound answer is stored nowhere); without the Java method the global is
// returned unchanged ("" for the sound answer).
std::string getAndroidSDK_PlatformName();
std::string getAndroidSDK_SoundOn();
std::string getAndroidPackageName();
std::string getPayPlatformName();

// The class every call goes to; tests point it at another class. Default
// "com/orbelco/brqs/dorvelta/Quorvan".
void Java_Bridge_Set_Class_Path(const char* classPath);
const char* Java_Bridge_Class_Path();

// True for an address the Java side may open: it starts with http:// or
// https:// (any case) and holds no control characters. The three openers refuse
// any other address with a log line.
bool Java_Bridge_Url_Allowed(const char* url);
