#pragma once
// A plausible game server for the social screens: the player's mailbox and
// the friends already invited, as plain fields a test may change, and what
// each request does to them: 47 the post list, 49 a read (one post, all Choco
// or all Money posts) with its reward, 63 the invited friends, 65 an
// invitation counted. The reply builders with given fields serve tests of
// exact replies. An installed copy keeps its state across requests, so a
// mailbox that reads a post sees it gone from the next list.
//
// More social requests join this class the same way (or a class beside it):
// a state field or two, a reply builder of exact fields, a reply that reads
// the request and changes the state, and one line in Install.
#include <memory>
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"
#include "peers/Sample_Player.h"

namespace peers {

struct Player_Record;

class Sample_Social {
public:
    enum { POST_LIST = 47, POST_READ = 49, INVITE_LIST = 63, INVITE = 65 };

    struct Post {
        int m_Index;
        int m_Sender;
        int m_Value;
        int m_Type;
        std::string m_Name;
        int m_Count;
    };
    // A reward as the read reply carries it (fields by type, as the client reads them).
    struct Reward {
        int m_Type = -1;
        int m_Total = 0;
        int m_Won = 0;
        std::vector<std::pair<int, int>> m_Cards;  // (definition, unique id)
    };

    // ---- the mailbox, in wire order (the client lists the last post first)
    std::vector<Post> m_Posts{
        {101, 2001, 0, 0, "Mina", 1},          {102, 2002, 0, 2, "Jun", 500},
        {103, 0, 0, 6, "Weekly reward", 1},    {104, 0, 0, 10, "Attendance", 1},
        {105, 0, 0, 15, "Event", 20},          {106, 0, 0, 7, "Launch gift", 5},
    };
    int m_List_Result = 0;
    int m_Read_Result = 0;  // anything else refuses every read (the list stays)

    // ---- the balances the rewards become, and what packs and boxes hold
    int m_Choco = 3;
    int m_Money = 23800;
    int m_Star = 45;
    int m_Action_Point = 40;
    std::vector<int> m_Pack_Cards{3, 8, 12, 5, 17};  // definitions of the cards a pack holds, in order
    int m_Next_Card_ID = 7001;                       // unique id of the next card made
    int m_Jewels_Won = 7;

    // ---- invitations
    std::vector<std::string> m_Invited{"20000009"};
    int m_Invite_List_Result = 0;
    int m_Invite_Result = 0;  // 0 counts the invitation, anything else refuses it

    // ---- replies of exact fields (count -1: the number of records given)
    static std::string Post_Record(const Post& post);
    static std::string List_Bytes(unsigned short type, int result, const std::vector<Post>& posts, int declaredCount = -1);
    // Reply 49: the list, then (result 0) the reward.
    static std::string Read_Bytes(int result, const std::vector<Post>& posts, const Reward& reward, int declaredCount = -1);
    static std::string Invite_List_Bytes(int result, const std::vector<std::string>& ids, int declaredCount = -1);

    // ---- replies to a request, changing the state as the server would
    std::string List_Reply() const;
    std::string Read_Reply(const Peer_Request& request);
    std::string Invite_List_Reply() const;
    std::string Invite_Reply(const Peer_Request& request);

    // Answers 47, 49, 63 and 65 on peer from a copy of this server. With a
    // record, the balances are the record's and a pack's cards join its cards.
    void Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record = nullptr) const;
    // A world's record's fields into this server, and back with what a request changed.
    void Take(const Player_Record& record);
    void Give(Player_Record& record);

private:
    Reward Grant(int postType, int count);
    void Add_Cards(Reward& r, int n);
    // Cards made since the last Take.
    std::vector<Sample_Player::Card> m_Made;
};

}  // namespace peers
