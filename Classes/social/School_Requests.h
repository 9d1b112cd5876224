#pragma once
// The fields of the requests the school screens send, and the readers of
// their replies, one per packet for every screen that sends it: the gift
// switch (51), a Choco gift (53), the option check of a player (73), a
// player's cards (85), joining a school (95) and a brag acknowledged (105).
// Each writer adds what follows the protocol version (the player byte and
// index first) and sets the reply's framing; each reader reads what follows
// the result byte of a success and leaves a reply that ends early marked
// malformed, so that nothing is applied.
#include <atomic>

class Net_Owner;
class Net_Reply;
class Net_Request;

namespace School_Requests {

enum {
    PT_CS_PRESENT_CHOCO_PERMISSION = 51,
    PT_CS_PRESENT_CHOCO = 53,
    PT_CS_OPTION_CHK = 73,
    PT_CS_PROFILE = 85,
    PT_CS_SCHOOL_ADMISSION = 95,
    PT_CS_PROUD = 105,
};

// The player a request names.
struct Target {
    int m_Play_Index = -1;
    int m_Group_Index = -1;
};

// 51: whether the player accepts Choco gifts (the new switch). Reply: the result only.
void Choco_Permission(Net_Request& req, int accept);

// 53: one Choco from the player (own nickname) to a player.
void Choco_Present(Net_Request& req, const char* nickname, const Target& to);
struct Choco_Present_Reply {
    int m_Present_Point = 0;
    int m_Action_Point = 0;
    int m_Seconds = 0;  // the receiver's new cool-down
};
void Read(Net_Reply& r, Choco_Present_Reply& out);
// A gift accepted: the points into g_Info and the receiver's cool-down, kept
// as the lobby keeps it (Set_Choco_Cool_Down).
void Commit(const Choco_Present_Reply& in, int receiver);

// 73: whether a player accepts Choco gifts and messenger messages.
void Option_CHK(Net_Request& req, const Target& who);
struct Option_Reply {
    int m_Accept = 0;   // 1: accepts Choco gifts
    int m_Message = 0;  // 1: accepts messenger messages
};
void Read(Net_Reply& r, Option_Reply& out);
// Runs request 73 for who with the spinner: an answer goes to out before
// ready is raised; a refusal raises refused to refusedValue. The outcome of Net_Request::Run.
int Run_Option_CHK(Net_Owner* owner, const Target& who, Option_Reply& out, std::atomic<int>& ready,
                   std::atomic<int>& refused, int refusedValue);

// 85: a player's second and third cards (the first is in the player's row).
void Profile(Net_Request& req, const Target& who);
struct Profile_Reply {
    int m_CHAR_ID[2] = {-1, -1};  // negative: no card
    unsigned char m_CHAR_Lv[2] = {0, 0};
};
void Read(Net_Reply& r, Profile_Reply& out);

// 95: the player joins a school, naming themselves by their own friend-list texts.
struct Admission {
    unsigned short m_School = 0;
    char m_Nickname[64] = "";
    char m_Open_ID[64] = "";
    char m_Pic[128] = "";
};
// The player's own friend-list texts (under the record mutex); empty ones
// when the list holds no entry of the player.
void Own_Texts(Admission& out);
void School_Admission(Net_Request& req, const Admission& a);
// Runs request 95 for a with the spinner: success makes a.m_School the own
// school of g_Info and raises joined; a refusal raises refused to refusedValue.
int Run_Admission(Net_Owner* owner, const Admission& a, std::atomic<int>& joined, std::atomic<int>& refused,
                  int refusedValue);

// 105: a brag was made. Reply: the result only.
void Proud(Net_Request& req);

}  // namespace School_Requests
