#pragma once
// Request and reply 19, the friends' ranking rows: one codec for the lobby,
// which reads the reply to its end, and the result screen, which stops after
// the per-game ranks. The request carries the friend list of g_Info in its
// order; the reply answers one block per friend sent, then the header values,
// an optional weekly block (one entry per row of the friend list copy, in its
// order), the fifteen per-game ranks and the second list's further entries.
#include <vector>

class Net_Reply;
class Net_Request;

struct Rank_List_Reply {
    struct Friend_Row {
        int m_Lv = 0;
        int m_Score = 0;
        int m_CHAR_ID = -1;
        unsigned short m_wCHAR_Lv = 0;
        unsigned short m_wSchool_ID = 0;
        int m_Place = -1;  // the friend-list place of the entry it answers
    };
    struct Week_Row {
        int m_Score = 0;
        int m_CHAR_ID = -1;
        unsigned short m_wCHAR_Lv = 0;
    };
    struct World_Row {
        int m_Play_Index = -1;
        int m_Lv = 0;
        int m_Score = 0;
        int m_CHAR_ID = -1;
        int m_CHAR_Lv = 0;
    };
    enum { RANK_COUNT = 15 };

    std::vector<Friend_Row> m_Friends;
    int m_Rank_Down = 0;
    int m_New_Post = 0;
    int m_Action_Point = 0;
    int m_Weekly = 0;
    std::vector<Week_Row> m_Week;   // filled only when m_Weekly is 1
    int m_Prize = 0;
    int m_Rank[RANK_COUNT] = {};
    std::vector<World_Row> m_World;
};

class Rank_List_Codec {
public:
    enum { PACKET_TYPE = 19 };
    // A frame's payload length is a u16: the largest reply fits.
    enum { REPLY_BUFFER = 4 + 65535, READ_CHUNK = 58019 };
    // Entries the second ranking list holds at most; further ones are read and dropped.
    enum { WORLD_LIST_MAX = 1000 };
    // Bytes of one further second-list entry, of one friend in the request.
    enum { WORLD_ROW_BYTES = 20, FRIEND_BYTES = 8 };

    // The rows the request announces (taken with the request, under the record mutex).
    struct Sent {
        Sent(int friends = 0, int weekRows = 0) : m_Friends(friends), m_Week_Rows(weekRows) {}
        int m_Friends;
        int m_Week_Rows;
        // The friend-list places of the friends sent, in list order (empty: the first m_Friends).
        std::vector<int> m_Places;
    };

    // Writes the fields after the version into req: the server byte, the
    // client type, the play index, the group, the friend count and each
    // friend's play index and group in list order. When the frame cannot hold
    // them all, the player's own entry still goes, with the first friends
    // that fit beside it; the others are left out (logged) and keep what
    // their entries hold. The count says how many were sent, and the weekly
    // rows expected are at most what a frame holds.
    static Sent Write_Request(Net_Request& req, const char* logHead);
    // Friends that fit in a request frame whose payload holds payloadLength
    // bytes before the count field.
    static int Friend_Room(int payloadLength);
    // Reads the fields after the result byte into out. withWorld false stops
    // after the per-game ranks. A world count above what the list may still
    // hold (room) keeps room entries and reads past the rest.
    static void Read_Reply(Net_Reply& r, const Sent& sent, bool withWorld, int room, Rank_List_Reply& out);
    // Stores each friend block into the entry it answers, the unread-post
    // count, the action points and the per-game ranks (under the record mutex).
    static void Commit_Friends(const Rank_List_Reply& reply);
    // Appends the further entries to the second ranking list (under the record
    // mutex), at most up to WORLD_LIST_MAX entries in all.
    static void Commit_World(const Rank_List_Reply& reply);
    // Entries the second ranking list may still take.
    static int World_Room();
};
