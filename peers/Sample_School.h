#pragma once
// Plausible answers of the game server to the school screens: one school's
// students (request 99), joining a school (95), a brag acknowledged (105),
// and, unless the lobby's content answers them, the gift switch (51), a
// Choco gift (53), a player's options (73) and cards (85). Replies are built
// from the request they answer and from plain fields a test may change.
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

namespace peers {

class Sample_School {
public:
    struct Student {
        int m_Play_Index;
        std::string m_Open_ID;
        std::string m_Nickname;
        std::string m_Pic;
        int m_Lv;
        int m_Score;
        int m_Card;
        int m_Card_Lv;
    };

    // ---- Request 99: the students of the school asked for
    int m_Rank_Result = 0;
    int m_School_Score = 184200;
    // The scores of the region's schools other than the one asked for, in the
    // order their ids arrive (ids beyond the list score 0).
    std::vector<int> m_Region_Scores{201000, 99000};
    std::vector<Student> m_Students{
        {1207, "dockHive_10000001", "Tori", "3", 12, 41230, 3, 2},
        {2001, "dockHive_20000001", "Mina", "5", 20, 63800, 17, 0},
        {2002, "dockHive_20000002", "NONE", "", 3, 1200, -1, 0},
        {2003, "dockHive_20000003", "Jun", "8", 15, 41230, 8, 5},
        {2004, "dockHive_20000004", "Hana", "12", 9, 27000, 5, 3},
        {2005, "dockHive_20000005", "Sol", "1", 31, 77450, 3, 7},
    };
    bool m_Rank_Shown = true;
    int m_Total = -1;  // -1: the number of students

    // ---- Request 95: joining
    int m_Admission_Result = 0;
    // ---- Request 105: a brag
    int m_Proud_Result = 0;

    // ---- Requests 51, 53, 73 and 85
    int m_Permission_Result = 0;
    int m_Present_Result = 0;
    int m_Present_Point = 8;
    int m_Action_Point = 130;
    int m_Cool_Down = 3600;
    int m_Option_Result = 0;
    int m_Accept = 1;
    int m_Message = 1;
    int m_Profile_Result = 0;
    int m_Profile_Card[2] = {17, -1};
    int m_Profile_Card_Lv[2] = {4, 0};

    std::string Student_Rank_Reply(const Peer_Request& request) const;
    std::string Result_Reply(unsigned short type, int result) const;
    std::string Present_Reply() const;
    std::string Option_Reply() const;
    std::string Profile_Reply() const;

    // Answers 95, 99 and 105 on peer, and 51, 53, 73 and 85 with giftRequests (a copy is kept).
    void Install(Game_Server_Peer& peer, bool giftRequests = true) const;
};

}  // namespace peers
