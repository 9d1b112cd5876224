#pragma once

// One player row of a ranking or friend list; owned by the NET_INFO_MGR it is in.
class Net_Info_Rank {
public:
    Net_Info_Rank();

    // Copies every field of other except the two list links.
    void Copy(const Net_Info_Rank* other);

    int m_Group_Index;
    int m_Play_Index;
    int m_User_Type;        // chooses the frame of the head sprite
    char m_Nickname[64];
    int m_Lv;
    char m_Open_ID[64];
    char m_Pic[128];        // picture address or head number as text
    int m_CHAR_ID;          // card-table index of the showcase card; -1 none
    unsigned short m_wCHAR_Lv;
    unsigned short m_wSchool_ID;
    int m_Score;
    Net_Info_Rank* m_pPrev;
    Net_Info_Rank* m_pNext;
};
