#pragma once
// Display record of one ranking row. Screens create arrays of them with new[]
// and own them; the node pointers are owned by the scene graph, not by the
// record. The card view and the rank number are held by value.
#include "GAME_INFO_CHAR.h"
#include "Util_Rank_Num.h"
#include "engine/Engine_Fwd.h"

class Game_Info_Rank {
public:
    Game_Info_Rank();
    ~Game_Info_Rank();
    Game_Info_Rank(const Game_Info_Rank&) = delete;
    Game_Info_Rank& operator=(const Game_Info_Rank&) = delete;

    // Takes the row's background, head, nickname, rank and score labels and
    // rank number off the scene graph and forgets them; resets the card view.
    void Drop_Nodes();

    char m_Open_ID[64];
    char m_Nickname[64];
    int m_Score;                    // kept for the owning screen
    int m_Lv;                       // kept for the owning screen
    int m_CHAR_ID;                  // showcase card
    int m_CHAR_Lv;
    int m_Play_Index;
    int m_Group_Index;
    unsigned short m_wSchool_ID;
    engine::Sprite* m_pBG;          // "List_Common(426x80).png"
    engine::Sprite* m_pHead;
    engine::Sprite* m_pLv_Badge;
    GAME_INFO_CHAR m_CHAR;
    engine::Label* m_pNickname_Label;
    engine::Node* m_pNode;          // kept for the owning screen
    Util_Rank_Num m_Rank_Num;
    engine::Node* m_pRank_Label;    // kept for the owning screen
    engine::Node* m_pScore_Label;   // kept for the owning screen
    engine::Menu* m_pRent_Menu;     // friend-card rent (or gift) button menu
    engine::DigitLabel* m_pTime_Label;  // its cool-down label
};
