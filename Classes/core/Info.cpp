/*
 * Builds, resets and frees the shared player record. Construction nulls the table pointers, runs
 * Set_Initial_Values with false, then fills the mini-game and bonus records from the constant
 * tables below. Reset frees the replaceable tables and runs the same setter with true, so both
 * paths share one list of defaults. Tables are freed under the table mutex, because the background
 * timer walks some of them. The lookups at the end answer null rather than an address outside
 * their table.
 */
#include "Info.h"

#include <cstring>

#include "GAME_INFO_TEXT.h"
#include "Util_Core_Time.h"
#include "WM_Packet.h"
#include "engine/Log.h"

namespace {

// N comes from the array itself, so a call covers the whole field even after its size changes. T
// must be the same in both arguments, which is why byte arrays are filled with a cast zero.
template <typename T, int N>
void Fill(T (&a)[N], T v) {
    for (int i = 0; i < N; ++i) {
        a[i] = v;
    }
}

// Both arrays must have the same N, so a braced list with more or fewer values than the field does
// not compile.
template <typename T, int N>
void Copy_Values(T (&dst)[N], const T (&src)[N]) {
    for (int i = 0; i < N; ++i) {
        dst[i] = src[i];
    }
}

// Zeroes the whole array and not just its first byte, so nothing of an earlier text stays behind
// the terminator.
template <int N>
void Clear_Text(char (&t)[N]) {
    std::memset(t, 0, N);
}

// Frees a table and leaves its pointer null, so that a second free or a later
// read sees "no table" rather than freed memory.
template <typename T>
void Free_Rows(T*& rows) {
    // delete[] of null does nothing, so a table that was never loaded needs no test.
    delete[] rows;
    rows = nullptr;
}

struct MG_INFO_Row {
    float icon_x, icon_y, title_y;
    const char* tuto;
    float tuto_x, tuto_y;
};

// Row k belongs to game id k. Icon corners lie on a grid of 68, three to a line, starting at the
// third cell: x is (k + 2) % 3 * 68 and y is (k + 2) / 3 * 68, so game 4 is cell 6 at 0, 136.
// Title heights rise by 28 from 56. The first four games share one picture and differ by the
// offset in it.
const MG_INFO_Row kMG_INFO_Rows[Info::MG_COUNT] = {
    {136, 0, 56, "MG_tuto(480x512).png", 0, 0},
    {0, 68, 84, "MG_tuto(480x512).png", 480, 0},
    {68, 68, 112, "MG_tuto(480x512).png", 0, 512},
    {136, 68, 140, "MG_tuto(480x512).png", 480, 512},
    {0, 136, 168, "MG_05_tuto(480x512).png", 0, 0},
    {68, 136, 196, "MG_06_tuto(480x512).png", 0, 0},
    {136, 136, 224, "MG_07_tuto(480x512).png", 0, 0},
    {0, 204, 252, "MG_08_tuto(480x512).png", 0, 0},
    {68, 204, 280, "MG_09_tuto(480x512).png", 0, 0},
    {136, 204, 308, "MG_10_tuto(480x512).png", 0, 0},
    {0, 272, 336, "MG_11_tuto(480x512).png", 0, 0},
    {68, 272, 364, "MG_12_tuto(480x512).png", 0, 0},
    {136, 272, 392, "MG_13_tuto(480x512).png", 0, 0},
    {0, 340, 420, "MG_14_tuto(480x512).png", 0, 0},
    {68, 340, 448, "MG_15_tuto(480x512).png", 0, 0},
};

struct WD_BONUS_Row {
    float bonus[6];
    int x, y;
};

// Corners are multiples of 168 and 236, the rectangle size the constructor gives every record:
// 336, 236 is the third cell of the second line.
const WD_BONUS_Row kWD_BONUS_Rows[Info::WD_BONUS_COUNT] = {
    {{10, 10, 3440, 1.0f, 0, 0}, 168, 236},
    {{0, 0, 3920, 1.2f, 1.2f, 1.2f}, 336, 236},
    {{0, 0, 2500, 0.6f, 0.6f, 0}, 336, 0},
    {{0, 0, 2980, 0, 0.8f, 0.8f}, 0, 236},
    {{0, 0, 1430, 0, 0, 0.2f}, 0, 0},
    {{0, 0, 1830, 0, 0, 0.4f}, 168, 0},
};

}  // namespace

// Set_Initial_Values does not touch the table pointers, so they are nulled here; otherwise the
// first Reset would hand garbage to delete[].
Info::Info()
    : m_pCHAR_INFO(nullptr),
      m_pMG_PARAM(nullptr),
      m_pOWN_CHAR_INFO(nullptr),
      m_pCoupon(nullptr),
      m_pExp_Table(nullptr),
      m_pMG_INFO(nullptr),
      m_pShop_Product(nullptr),
      m_pChoco_Present(nullptr),
      m_pSchool_A(nullptr),
      m_pSchool_B(nullptr),
      m_pSchool_C(nullptr),
      m_pRank_Banner(nullptr) {
    Set_Initial_Values(false);

    m_pMG_INFO = new MG_INFO[MG_COUNT]{};
    for (int k = 0; k < MG_COUNT; ++k) {
        MG_INFO& mg = m_pMG_INFO[k];
        const MG_INFO_Row& row = kMG_INFO_Rows[k];
        mg.m_Game_ID = k;
        // The name of game k is text k + 1 as built in: the record is built at
        // library load, before any text file, and the built-in table is constant
        // data, so this does not depend on the order of static construction.
        const char* name = GAME_INFO_TEXT::Get_Builtin_Text(k + 1);
        // The source range takes in the terminator, hence the + 1; the last argument is the
        // capacity of the target.
        WM_Read_Text(name, name + std::strlen(name) + 1, mg.m_Name, sizeof(mg.m_Name));
        mg.m_Icon_X = row.icon_x;
        mg.m_Icon_Y = row.icon_y;
        mg.m_Title_Y = row.title_y;
        // strncpy adds no terminator to a name that fills the size it is given; the last byte is
        // still zero from the braces of the allocation.
        std::strncpy(mg.m_Tuto_File, row.tuto, sizeof(mg.m_Tuto_File) - 1);
        mg.m_Tuto_X = row.tuto_x;
        mg.m_Tuto_Y = row.tuto_y;
    }
    for (int i = 0; i < WD_BONUS_COUNT; ++i) {
        WD_BONUS_INFO& wd = m_WD_BONUS_INFO[i];
        // Zeroed before the strncpy below, which leaves the last byte of m_Pic alone.
        wd = WD_BONUS_INFO{};
        Copy_Values(wd.m_Bonus, kWD_BONUS_Rows[i].bonus);
        std::strncpy(wd.m_Pic, "card_FK_01(168x236).png", sizeof(wd.m_Pic) - 1);
        wd.m_Rect_X = kWD_BONUS_Rows[i].x;
        wd.m_Rect_Y = kWD_BONUS_Rows[i].y;
        wd.m_Rect_W = 168;
        wd.m_Rect_H = 236;
    }
}

// The timer is stopped before the mutex is taken: its ticks hold the same mutex, so waiting for
// its thread with the mutex held might never end.
Info::~Info() {
    // At process exit the background timer may still be counting the shared
    // record down: its thread ends before the tables go.
    if (this == &g_Info && gp_Util_Core_Time) gp_Util_Core_Time->Stop();
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    Free_Tables();
    // These four survive a Reset, so they are freed here and not in Free_Tables.
    Free_Rows(m_pMG_INFO);
    Free_Rows(m_pSchool_A);
    Free_Rows(m_pSchool_B);
    Free_Rows(m_pSchool_C);
}

// Takes no lock, as both callers already hold m_Table_Mutex. The counts are left alone: Reset
// zeroes them through Set_Initial_Values before it unlocks, so a reader under the mutex never
// meets a null table with an old count.
void Info::Free_Tables() {
    Free_Rows(m_pCHAR_INFO);
    Free_Rows(m_pMG_PARAM);
    Free_Rows(m_pExp_Table);
    Free_Rows(m_pOWN_CHAR_INFO);
    Free_Rows(m_pCoupon);
    Free_Rows(m_pShop_Product);
    Free_Rows(m_pChoco_Present);
    Free_Rows(m_pRank_Banner);
    m_Friend_List.Reset();
    m_Friend_Rank_List.Reset();
    m_Invite_List.Reset();
    m_World_List.Reset();
}

// Must not be called with Table_Mutex held, since a std::mutex cannot be taken twice by one
// thread.
void Info::Reset() {
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    Free_Tables();
    Set_Initial_Values(true);
}

// Construction (reset false) sets every field; Reset (reset true) skips the
// fields that survive a logout and applies the few values that differ.
void Info::Set_Initial_Values(bool reset) {
    // Identity and login
    m_Request_RankFriends = 0;
    m_Grade_Type = 0;
    Clear_Text(m_Grade_Name);
    Clear_Text(m_Nickname);
    Clear_Text(m_Head_Pic);
    m_User_Type = 0;
    m_Group_Index = 0;
    m_Grade_Index = 0;
    m_Play_Index = 0;
    if (!reset) {
        m_payMent = 0;
        m_Event_Type = 0;
    }
    m_Echo_Byte = 0;
    Clear_Text(m_Push_Msg);
    m_Rent_Play_Index = -1;
    m_Rent_Group_Index = -1;

    // Pack tables (freed by the caller) and game selection data
    m_CHAR_INFO_Count = 0;
    m_MG_PARAM_Count = 0;
    // Game ids start at 0, so "none" has to be -1.
    m_MG_Pick = -1;
    m_MG_Pick_State = 0;
    Fill(m_MG_Order, -1);
    Fill(m_MG_Order_State, static_cast<unsigned char>(0));
    m_MG_Count = 0;

    // Cards
    m_CHAR_Count = 0;
    Fill(m_Equip_CHAR, -1);
    m_Rent_CHAR_Index = -1;
    m_Rent_CHAR_Lv = -1;
    m_Coupon_Count = 0;
    m_Choco_Max = 0;
    m_fChoco_Time = 0;
    m_fExp_Rate = 0;
    m_fMoney_Rate = 0;
    Fill(m_CHAR_Sell_Value, 0);
    m_fCHAR_Sell_Rate = 0;

    // Scores, level and currencies
    Fill(m_Rank, 0);
    Fill(m_Best_Score, 0);
    m_Total_Score_Count = 5;
    m_Lv = 1;
    m_Exp = 0;
    m_Exp_Table_Count = 0;
    if (!reset) {
        m_fCHAR_Lv_Rate = 0.2f;
    }
    m_Star = 0;
    m_Money = 0;
    m_Item_Kind_0 = -1;
    m_Item_Kind_1 = -1;
    m_My_Friend_Index = 0;
    m_fWeek_Rank_Time = 0;
    m_Last_Game_ID = 0;
    m_Last_Game_Score = 0;
    m_Last_Game_Total_Score = 0;
    Fill(m_bGame_Item, false);

    // Prices and options
    Copy_Values(m_Game_Item_Price, {700, 300, 500, 1000});
    m_CHAR_Inten_Price = 3000;
    m_CHAR_Combi_Price = 50;
    m_CHAR_Combi_Luck_Price = 5;
    m_Random_Sale_Price = 50;
    m_Card_Pack_Price = 50;
    m_Mission_Luck_Price = 3;
    Copy_Values(m_Reversal_Price, {5000, 20, 50});
    m_Reversal_Effect[0] = REVERSAL_EFFECT{0, 10, 0};
    m_Reversal_Effect[1] = REVERSAL_EFFECT{5000, 20, 0};
    m_Reversal_Effect[2] = REVERSAL_EFFECT{10000, 30, 1};
    m_Shop_Product_Count = 0;
    if (!reset) m_Diary_Page = 0;
    m_Choco = 5;
    m_bChoco_Regen = 0;
    // In seconds: seven minutes.
    m_fChoco_Left = 420;
    m_Random_Box_State = 0;
    m_Random_Box_Value = 35;
    m_Time_Add_Sec = 10;
    m_Time_Add_Price = 2;
    m_Music_ON = 1;
    m_Sound_ON = 1;
    m_Option_Choco = 1;
    m_Option_Message = 1;
    m_Option_Info_Open = 1;
    m_CHAR_Slot = 0;
    m_CHAR_Slot_Add = 4;
    m_CHAR_Slot_Price = 10;
    m_CHAR_Slot_Max = 100;
    m_Present_Point = 0;
    m_Present_Point_Max = 0;
    m_Action_Point = 0;
    m_Action_Point_Max = reset ? 0 : 100;
    Copy_Values(m_Capsule_Price, {1000, 5000, 10});

    // Shop tables
    Copy_Values(m_Shop_Money, {5000, 10000, 25000, 50000, 150000, 250000});
    Copy_Values(m_Shop_Jewel, {10, 30, 50, 100, 300, 500});
    Copy_Values(m_Shop_Choco, {5, 10, 20, 40, 75, 100});
    Copy_Values(m_Shop_Money_Price, {10, 20, 50, 100, 300, 500});
    Copy_Values(m_fShop_Jewel_Price, {0.99f, 2.99f, 4.99f, 9.99f, 29.99f, 49.99f});
    Copy_Values(m_Shop_Choco_Price, {5, 10, 20, 40, 75, 100});
    Fill(m_Review_Value, 0);
    if (!reset) {
        Copy_Values(m_Shop_Jewel_2, {1, 2, 5, 10, 20, 30});
        Fill(m_Shop_Jewel_Product_ID, 0);
        Fill(m_Shop_Jewel_Product_ID_2, 0);
        Copy_Values(m_fShop_Jewel_Price_2, {10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 300.0f});
        for (std::string& s : m_Shop_Jewel_Palis) {
            s.clear();
        }
    }

    // Next target, companions and events
    m_Target_Play_Index = 0;
    Clear_Text(m_Target_Nickname);
    m_Target_Score = 0;
    m_Target_Rank = 0;
    Copy_Values(m_WD_Value, {1500, 10, 30});
    m_WD_Love = 0;
    Fill(m_fWD_Time, 0.0f);
    m_WD_Bonus_Index = -1;
    m_fWD_Bonus_Time = 0;
    m_Fv_Love = 0;
    Fill(m_fFv_Time, 0.0f);
    m_Fv_Bonus = -1;
    m_fFv_Bonus_Time = 0;
    m_New_Post_Count = 0;
    Fill(m_bSwitch, static_cast<unsigned char>(0));
    if (!reset) {
        // Clear_Text takes a single text; memset over sizeof clears all six rows.
        std::memset(m_Config_Text, 0, sizeof(m_Config_Text));
    }
    m_Attendance_Count = 0;
    m_bAttendance_Show = 0;
    Copy_Values(m_Week_Rank_Reward, {1000, 800, 600, 200});
    m_Choco_Present_Count = 0;
    m_Result_Offer = 0;
    m_Random_Sale_Offer = 0;
    // Read_QV_Pac leaves this 0 in place when the pack has no usable ETC row.
    m_ETC_Value = 0;

    // Tutorial, missions, schools and login
    if (!reset) {
        Fill(m_Tutorial, static_cast<unsigned char>(0));
        for (MISSION_INFO& m : m_MISSION_INFO) {
            m = MISSION_INFO{};
        }
        // The school tables outlive a Reset, so their counts must too; a zero would hide every row
        // from Get_SCHOOL_INFO.
        m_wSchool_A_Count = 0;
        m_wSchool_B_Count = 0;
        m_wSchool_C_Count = 0;
    }
    // Enough to hide the mission records kept by a Reset, because Get_MISSION looks no further
    // than this count.
    m_Mission_Count = 0;
    m_wMission_Bonus_Count = 50;
    m_wMission_Bonus_Count_Max = 100;
    m_fMission_Time = 0;
    m_wMission_Value = 25;
    m_bItem_List_Get = 0;
    m_bItem_Process = 0;
    m_Item_Process_Index = -1;
    m_wSchool = 0;
    m_wSchool_Value = reset ? 0 : 30;
    m_School_Rank = 0;
    m_School_Score = 0;
    m_bFirst_Friend_Build = 0;
    m_wRank_Banner_Count = 0;
    m_Trend_Event = 0;
    Clear_Text(m_Open_ID);
    std::memset(m_Login_Info, 0, sizeof(m_Login_Info));
    Clear_Text(m_Balance_Value);
    Clear_Text(m_Balance_Text);
    m_Balance = 0;
}

// Puts the item flags and both kinds back to their initial values; prices are not touched.
void Info::Reset_Game_Item() {
    Fill(m_bGame_Item, false);
    m_Item_Kind_0 = -1;
    m_Item_Kind_1 = -1;
}

// The count is a plain field that may hold more than the array does, so it is capped: with a count
// of 12 the search still ends at record 7. A count of zero or less gives null. The result points
// into the record and must not be freed.
MISSION_INFO* Info::Get_MISSION(unsigned short id) {
    const int count = m_Mission_Count < MISSION_MAX ? m_Mission_Count : MISSION_MAX;
    for (int i = 0; i < count; ++i) {
        if (m_MISSION_INFO[i].m_ID == id) {
            return &m_MISSION_INFO[i];
        }
    }
    return nullptr;
}

// The result points into the table itself and is dead once Reset or Read_QV_Pac replaces that
// table. No lock is taken here.
CHAR_INFO* Info::Get_CHAR_INFO(int index) {
    if (m_pCHAR_INFO == nullptr || index < 0 || index >= m_CHAR_INFO_Count) {
        return nullptr;
    }
    return &m_pCHAR_INFO[index];
}

// The destructor knows the shared record by the address of this object.
Info g_Info;
