#pragma once

// One card definition, read from pack entry 0.
struct CHAR_INFO {
    int m_Number;       // card number (column 2); 1 marks an upgrade card
    int m_Index;        // card-table index (column 1)
    int m_Grade;        // 0 to 3; 3 shows the strong opening effect
    int m_Able;         // availability flag; no table sets it
    char m_Reserve[64]; // cleared, never read
    // 0 Money and 1 experience as fractions, 2 as read, 3 to 5 fever multipliers as fractions
    float m_Bonus[6];
    char m_Pic[512];
    int m_Rect_X;
    int m_Rect_Y;
    int m_Rect_W;
    int m_Rect_H;

    // Bonus k of this card at a card level: b + b x level x g_Info.m_fCHAR_Lv_Rate.
    float Get_Bonus(int k, unsigned short level) const;
    // Rate of the Money (k 0) or experience (k 1) bonus at a card level, the
    // one rule of the result screen and Info::Get_Bonus:
    // v x 0.01 + v x 0.01 x g_Info.m_fCHAR_Lv_Rate x level.
    float Get_Bonus_Rate(int k, unsigned short level) const;
};

// Rate of a bonus value at a card level (level 0 for rented cards and the dog).
float Bonus_Rate_At_Level(float value, unsigned short level);
