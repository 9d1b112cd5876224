#pragma once
// Plausible answers of the game server to the lobby's side pages: the friends'
// best scores in one game (request 21), an action-point pick (request 103)
// and one player's best scores (request 109). Each reply is built from the
// request it answers (the players and games it names) and from plain fields a
// test may change before building or installing them.
#include <string>
#include <vector>

#include "peers/Game_Server_Peer.h"

namespace peers {

class Sample_Lobby_Pages {
public:
    // ---- Request 21: one game's friend ranking
    struct Game_Score {
        int m_Play_Index;
        int m_Score;
        int m_Card;
        int m_Card_Lv;
    };
    int m_Rank_Sub_Result = 0;
    // Players the server knows; any other player named gets m_Unknown_Score and no card.
    std::vector<Game_Score> m_Game_Scores{
        {1207, 15230, 3, 2}, {2001, 22100, 17, 0}, {2002, 9800, -1, 0}, {2003, 15230, 8, 5}, {2004, 41000, 5, 3}};
    int m_Unknown_Score = 0;

    // ---- Request 103: an action-point pick
    int m_Pick_Result = 0;
    int m_Points_Left = 40;     // action points after the pick
    int m_Reward_Kind = 1;      // 1 Money, 2 Star, 3 character card
    int m_Reward_Value = 3000;  // the amount, or the card-table index
    int m_Reward_Total = 26800; // the new balance, or the new card's unique id

    // ---- Request 109: one player's best scores
    int m_Score_Result = 0;
    int m_Scores[15] = {18000, 6200, 930, 0, 2450, 12040, 300, 0, 8800, 0, 51000, 0, 700, 0, 1500};

    // The replies to the given requests (their frames as received).
    std::string Rank_Sub_Reply(const Peer_Request& request) const;
    std::string Pick_Reply() const;
    std::string Score_Reply(const Peer_Request& request) const;

    // Answers 21, 103 and 109 on peer (a copy is kept).
    void Install(Game_Server_Peer& peer) const;
};

}  // namespace peers
