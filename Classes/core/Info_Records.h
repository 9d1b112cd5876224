#pragma once
// Plain records that hang from the player record g_Info: table rows of the pack
// file, owned cards, missions, schools, banners, gift cool-downs and shop rows.
// All of them are cleared with value-initialisation ({}), so a record that no
// row filled reads as zeros and empty texts.

struct OWN_CHAR_INFO {
    int m_Unique_ID;            // server-wide id of the owned card
    unsigned short m_CHAR_Index; // card-table index of its definition
    unsigned short m_Lv;        // card level 0 to 10
};

// One row of pack entry 1: the game id and five values each game defines.
struct MG_PARAM {
    int m_Game_ID;
    int m_Value[5];
};

// Display record of one mini-game, built with the record.
struct MG_INFO {
    int m_Game_ID;
    char m_Name[32];
    float m_Icon_X;     // top-left of the 68 x 68 cell in the icon sheet
    float m_Icon_Y;
    float m_Title_Y;    // row of the title in the title strip
    char m_Tuto_File[256];
    float m_Tuto_X;     // origin of the 480 x 512 tutorial frame
    float m_Tuto_Y;
};

// One bonus of the dog; bonus[0] and bonus[1] hold percentages, not fractions.
struct WD_BONUS_INFO {
    float m_Bonus[6];
    char m_Pic[512];
    int m_Rect_X;
    int m_Rect_Y;
    int m_Rect_W;
    int m_Rect_H;
};

struct MISSION_INFO {
    unsigned short m_ID;
    char m_Text[128];
    unsigned short m_Condition; // (game id + 1) x 100 + kind
    int m_Target;
    int m_State;                // 0 open, 1 met during this game, 2 done
};

struct School_Info {
    unsigned short m_ID;
    char m_City[16];
    char m_District[32];
    char m_Name[64];
};

struct Rank_Banner_Info {
    unsigned short m_ID;
    char m_Pic[128];
    unsigned short m_Action;
};

// One gift cool-down: the friend and the seconds until a gift may be sent again.
struct Choco_Present_Info {
    int m_Play_Index;
    float m_fTime;
};

// What one reversal ticket gives.
struct REVERSAL_EFFECT {
    int m_Score;
    int m_Sec;
    int m_Shield;
};

// One card pack on sale in the card-pack shop (filled by the product-list reply).
struct SHOP_PRODUCT_INFO {
    int m_Pack_ID;      // index 0..29 of the pack picture
    int m_Money_Price;  // 1 or more: a coin product
    int m_Star_Price;   // counts only when the coin price is below 1
    int m_Card_Count;   // 1 or 5
    int m_Mark;         // 1..4 a badge, other values none
};

// One coupon kind of the coupon box.
struct COUPON_INFO {
    int m_Kind;
    char m_Name[64];
};
