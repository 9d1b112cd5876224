/*
 * Sets a ranking row to its empty state and takes its nodes off the screen again. Drop_Nodes
 * clears each pointer it removes, so it can be called again on a row that is already empty.
 */
#include "Game_Info_Rank.h"

#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace {

template <class T>
void Drop(T*& n) {
    // The scene graph owns the node and may destroy it on removal, so the pointer is not used
    // afterwards.
    if (n) n->removeFromParent();
    n = nullptr;
}

}  // namespace

Game_Info_Rank::Game_Info_Rank()
    : m_Open_ID{},
      m_Nickname{},
      m_Score(0),
      m_Lv(1),
      m_CHAR_ID(0),
      m_CHAR_Lv(0),
      m_Play_Index(-1),
      m_Group_Index(0),
      m_wSchool_ID(0),
      m_pBG(nullptr),
      m_pHead(nullptr),
      m_pLv_Badge(nullptr),
      m_pNickname_Label(nullptr),
      m_pNode(nullptr),
      m_pRank_Label(nullptr),
      m_pScore_Label(nullptr),
      m_pRent_Menu(nullptr),
      m_pTime_Label(nullptr) {}

// The embedded card view and rank number are destroyed with the record.
Game_Info_Rank::~Game_Info_Rank() = default;

void Game_Info_Rank::Drop_Nodes() {
    Drop(m_pBG);
    Drop(m_pHead);
    Drop(m_pNickname_Label);
    Drop(m_pRank_Label);
    Drop(m_pScore_Label);
    Drop(m_Rank_Num.m_pRank_Sprite);
    Drop(m_Rank_Num.m_pRank_Label);
    Drop(m_Rank_Num.m_pAni_Sprite);
    // Rows whose card view holds no picture skip the reset.
    if (m_CHAR.Has_Card()) m_CHAR.Set_Reset();
}
