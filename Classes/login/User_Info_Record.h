/*
 * Holds one decoded player record on its way from the wire to the game state.
 * User_Info_Request::Read fills it and User_Info_Request::Commit copies it into g_Info. Only
 * result 0 leads to either step, so a refusal leaves the defaults below in place.
 */
#pragma once
// The player record of reply 9, decoded aside before anything reaches g_Info.
// Fields follow the reply's order; counts are what was kept (see
// User_Info_Request::Read for the capacities).
#include <vector>

#include "Info.h"

struct User_Info_Record {
    // Commit turns each pair into a Friend_Invite_Info row, with the seconds as a float.
    struct Rent_Cool_Down {
        int m_ID;
        int m_Sec;
    };

    // Stays -1 until a reply has been handled.
    int m_Result = -1;
    int m_Play_Index = 0;
    unsigned char m_Echo_Byte = 0;
    int m_Lv = 0;
    int m_Exp = 0;
    int m_Money = 0;
    int m_Star = 0;
    int m_Choco = 0;
    int m_Item_Kind[2] = {0, 0};
    int m_Random_Box_State = 0;
    int m_Choco_Timer = 0;      // seconds until the next Choco, used while below the maximum
    int m_Option_Choco = 0;
    int m_Option_Message = 0;
    int m_Present_Point = 0;
    int m_CHAR_Slot = 0;
    int m_WD_Bonus_Index = -1;
    int m_WD_Bonus_Time = 0;
    int m_WD_Love = 0;
    int m_WD_Time[5] = {};
    int m_Fv_Bonus = -1;
    int m_Fv_Bonus_Time = 0;
    int m_Fv_Love = 0;
    int m_Fv_Time[5] = {};
    std::vector<OWN_CHAR_INFO> m_Cards;
    int m_Equip_CHAR[3] = {-1, -1, -1};
    int m_Best_Score[Info::MG_COUNT] = {};
    float m_fWeek_Rank_Time = 0.f;
    int m_Attendance_Count = 0;
    std::vector<Choco_Present_Info> m_Choco_Present;   // at most Info::CHOCO_PRESENT_MAX
    std::vector<Rent_Cool_Down> m_Rent;
    // Also the number of valid entries in m_MG_Order and m_MG_Order_State, which share one index.
    int m_MG_Count = 0;                                 // at most Info::MG_COUNT
    int m_MG_Order[Info::MG_COUNT] = {};
    int m_MG_Pick = -1;
    int m_Present_Point_Max = 0;
    int m_Time_Add_Sec = 0;
    int m_Time_Add_Price = 0;
    int m_CHAR_Slot_Add = 0;
    int m_CHAR_Slot_Price = 0;
    int m_CHAR_Slot_Max = 0;
    int m_Choco_Max = 0;
    float m_fChoco_Time = 0.f;
    float m_fExp_Rate = 0.f;
    float m_fMoney_Rate = 0.f;
    int m_CHAR_Sell_Value[4] = {};
    float m_fCHAR_Sell_Rate = 0.f;
    // The first ten switches; m_Switch_B comes later in the reply. Commit joins them in
    // Info::m_bSwitch, these at 0 to 9 and the others at 10 to 16.
    unsigned char m_Switch_A[10] = {};
    int m_Game_Item_Price[4] = {};
    int m_Random_Box_Value = 0;
    int m_CHAR_Inten_Price = 0;
    int m_CHAR_Combi_Price = 0;
    int m_CHAR_Combi_Luck_Price = 0;
    int m_Capsule_Price[3] = {};
    int m_Random_Sale_Price = 0;
    int m_Shop_Money[6] = {};
    int m_Shop_Money_Price[6] = {};
    int m_Shop_Jewel[6] = {};
    float m_fShop_Jewel_Price[6] = {};
    int m_Shop_Choco[6] = {};
    int m_Shop_Choco_Price[6] = {};
    // When empty, Commit sets the banner count to 0 and allocates no array.
    std::vector<Rank_Banner_Info> m_Banners;
    unsigned char m_Switch_B[7] = {};
    unsigned short m_wSchool = 0;
    int m_Option_Info_Open = 0;
    unsigned char m_MG_Pick_State = 0;
    unsigned char m_MG_Order_State[Info::MG_COUNT] = {};
    int m_Mission_Luck_Price = 0;
    int m_Reversal_Price[3] = {};
    unsigned short m_wMission_Bonus_Count_Max = 0;
    unsigned short m_wMission_Value = 0;
    unsigned short m_wSchool_Value = 0;
    int m_Action_Point_Max = 0;
    REVERSAL_EFFECT m_Reversal_Effect[3] = {};
    int m_Trend_Event = 0;
    int m_Review_Value[4] = {};
    int m_Card_Pack_Price = 0;
};
