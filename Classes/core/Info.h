#pragma once
// The player and game state record: one instance, g_Info, for the whole process.
// Fields are public and read and written directly by every subsystem; the
// accessors below are plain reads and writes unless a comment says otherwise.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CHAR_INFO.h"
#include "FRIEND_INFO_MGR.h"
#include "Info_Records.h"
#include "NET_INFO_MGR.h"
#include "engine/Engine_Fwd.h"

class Scene_Base;
struct Scene_Table;
enum class Direct_Screen;

// What adds to play and to the result (Info::Get_Bonus_Sources): the owned
// cards that the equipped slots name, looked for among every owned card, the
// rented card, the dog bonus record (0-5 while its time runs) and the village
// prize (1-10 while its time runs); -1 for what is not there.
struct Bonus_Sources {
    struct Equipped {
        int m_Slot;  // 0-2
        OWN_CHAR_INFO m_Own;
    };
    // Every owned card whose unique id a slot names, by slot and then by place
    // among the owned cards (an id owned twice is there twice).
    std::vector<Equipped> m_Equipped;
    int m_Rent_Index = -1;
    int m_Rent_Lv = 0;
    int m_Dog_Index = -1;
    int m_Village_Prize = -1;

    // The first owned card that slot names; null when it names none.
    const OWN_CHAR_INFO* First_In_Slot(int slot) const {
        for (const Equipped& e : m_Equipped) {
            if (e.m_Slot == slot) return &e.m_Own;
        }
        return nullptr;
    }
};

class Info {
public:
    static constexpr int MG_COUNT = 15;
    static constexpr int MISSION_MAX = 8;
    static constexpr int CHOCO_PRESENT_MAX = 3000;
    static constexpr int WD_BONUS_COUNT = 6;
    static constexpr int SWITCH_COUNT = 17;
    static constexpr int TUTORIAL_COUNT = 5;

    Info();
    ~Info();
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;

    // Back to the logged-out state; keeps the tables and flags marked kept.
    void Reset();

    // Guards the heap arrays and lists that the background timer counts down
    // (gift cool-downs, rent cool-downs, bonus times), the Choco clock
    // (m_Choco, m_fChoco_Left, m_bChoco_Regen) and the lists and texts that
    // Java entry points write: held for each timer tick, by each writer that
    // replaces or frees them, by request threads that read them, and by Reset.
    std::mutex& Table_Mutex() { return m_Table_Mutex; }

    // Accessors.
    int Get_Star() const { return m_Star; }
    void Set_Star(int v) { m_Star = v; }
    int Get_Money() const { return m_Money; }
    void Set_Money(int v) { m_Money = v; }
    // The Choco count, read under the record mutex (the timer adds to it);
    // writers hold the mutex themselves.
    int Get_Choco() const {
        std::lock_guard<std::mutex> lock(m_Table_Mutex);
        return m_Choco;
    }
    void Set_Choco(int v) { m_Choco = v; }
    // Seconds to the next Choco, read under the record mutex (the timer counts it down).
    int Get_Choco_Time() const;
    // One of the record's countdowns (a bonus time, a cool-down), read under
    // the record mutex: the timer counts them down.
    float Get_Countdown(const float& seconds) const;
    int Get_Item_Kind_0() const { return m_Item_Kind_0; }
    int Get_Item_Kind_1() const { return m_Item_Kind_1; }
    void Set_Item_Kind(int k0, int k1) { m_Item_Kind_0 = k0; m_Item_Kind_1 = k1; }
    int Get_Game_Item_Price(int i) const { return m_Game_Item_Price[i]; }
    bool Get_Game_Item(int i) const { return m_bGame_Item[i]; }
    void Set_Game_Item(int i, bool on) { m_bGame_Item[i] = on; }
    void Reset_Game_Item();
    int Get_Last_Game_ID() const { return m_Last_Game_ID; }
    void Set_Last_Game_ID(int id) { m_Last_Game_ID = id; }
    int Get_Last_Game_Score() const { return m_Last_Game_Score; }
    void Set_Last_Game_Score(int v) { m_Last_Game_Score = v; }
    int Get_Last_Game_Total_Score() const { return m_Last_Game_Total_Score; }
    void Set_Last_Game_Total_Score(int v) { m_Last_Game_Total_Score = v; }
    MISSION_INFO* Get_MISSION_LIST() { return m_MISSION_INFO; }
    // First of the first m_Mission_Count missions with that id, or null.
    MISSION_INFO* Get_MISSION(unsigned short id);
    int Get_Mission_Count() const { return m_Mission_Count; }
    void Set_Mission_Count(int n) { m_Mission_Count = n; }
    unsigned short Get_Mission_Bonus_Count() const { return m_wMission_Bonus_Count; }
    void Set_Mission_Bonus_Count(unsigned short v) { m_wMission_Bonus_Count = v; }
    unsigned short Get_Mission_Bonus_Count_Max() const { return m_wMission_Bonus_Count_Max; }
    void Set_Mission_Bonus_Count_Max(unsigned short v) { m_wMission_Bonus_Count_Max = v; }
    // Card definition at a card-table index; null when the index is outside the table.
    CHAR_INFO* Get_CHAR_INFO(int index);
    // School of an id (10000.. table A, 20000.. B, 30000.. C); null otherwise.
    School_Info* Get_SCHOOL_INFO(unsigned short id);

    // Rules of the record.
    int Get_Lv();
    float Get_Exp_Rate() const;
    int Add_Exp(int n);
    float Get_Lv_Bonus_Rate() const;
    void Set_Choco_Max();
    int Make_Choco(float dt);
    // What adds to play and to the result now, taken in one piece under the
    // record mutex (the card bag swaps the owned array, the timer ends the dog
    // bonus and the village prize).
    Bonus_Sources Get_Bonus_Sources() const;
    // Bonus kind k of every source in effect now, or of those in s.
    float Get_Bonus(int k) const;
    float Get_Bonus(int k, const Bonus_Sources& s) const;
    int Set_Score(int game, int value, bool force);
    int Get_Score(int game) const;
    int Get_Total_Score() const;
    int Find_Next_CHAR_Index(int start) const;
    int CHK_Mission_MG(int game, int score, int combo, int mode);

    // School tables, text file and pack tables from the files directory.
    void Read_QV_Pac();

    // Scene navigation (defined with the scene code, Info_Scene.cpp), over the
    // screen table it is given at start-up (Scene_Table.h). Set_Scene_Table
    // returns the table it had (empty at first).
    static Scene_Table Set_Scene_Table(Scene_Table table);
    static void Move_Scene(int from, int to);
    static void Back_Scene(int id);
    // The screen of a scene id, built from the table without moving there or
    // touching any back global (null: the id builds none).
    static Scene_Base* Make_Screen(int id);
    // A screen without a scene id, from the same table (null: none given).
    static Scene_Base* Make_Screen(Direct_Screen which);

    // Every pointer below is allocated with new[] and owned by the record.

    // ---- Identity and login
    int m_Request_RankFriends;
    int m_Grade_Type;
    char m_Grade_Name[20];
    char m_Nickname[20];
    char m_Head_Pic[20];
    int m_User_Type;
    int m_Group_Index;
    int m_Grade_Index;
    int m_Play_Index;
    int m_payMent;              // kept by Reset
    int m_Event_Type;           // kept by Reset
    unsigned char m_Echo_Byte;
    char m_Push_Msg[8092];
    int m_Rent_Play_Index;
    int m_Rent_Group_Index;

    // ---- Pack tables and game selection data
    CHAR_INFO* m_pCHAR_INFO;
    int m_CHAR_INFO_Count;
    MG_PARAM* m_pMG_PARAM;
    int m_MG_PARAM_Count;
    int m_MG_Pick;
    unsigned char m_MG_Pick_State;
    int m_MG_Order[MG_COUNT];
    unsigned char m_MG_Order_State[MG_COUNT];
    int m_MG_Count;

    // ---- Cards
    int m_CHAR_Count;
    OWN_CHAR_INFO* m_pOWN_CHAR_INFO;    // new[] of m_CHAR_Slot_Max entries; freed by Reset
    int m_Equip_CHAR[3];
    int m_Rent_CHAR_Index;
    int m_Rent_CHAR_Lv;
    int m_Coupon_Count;
    COUPON_INFO* m_pCoupon;             // new[]; freed by Reset
    int m_Choco_Max;
    float m_fChoco_Time;
    float m_fExp_Rate;
    float m_fMoney_Rate;
    int m_CHAR_Sell_Value[4];
    float m_fCHAR_Sell_Rate;

    // ---- Scores, level and currencies
    int m_Rank[MG_COUNT];
    int m_Best_Score[MG_COUNT];
    int m_Total_Score_Count;
    int m_Lv;
    int m_Exp;
    int* m_pExp_Table;
    int m_Exp_Table_Count;
    float m_fCHAR_Lv_Rate;      // kept by Reset
    int m_Star;
    int m_Money;
    int m_Item_Kind_0;
    int m_Item_Kind_1;
    MG_INFO* m_pMG_INFO;        // MG_COUNT records, built once
    NET_INFO_MGR m_Friend_List;
    NET_INFO_MGR m_Friend_Rank_List;
    NET_INFO_MGR m_Invite_List;
    NET_INFO_MGR m_World_List;
    int m_My_Friend_Index;
    float m_fWeek_Rank_Time;
    int m_Last_Game_ID;
    int m_Last_Game_Score;
    int m_Last_Game_Total_Score;
    bool m_bGame_Item[4];

    // ---- Prices and options
    int m_Game_Item_Price[4];
    int m_CHAR_Inten_Price;
    int m_CHAR_Combi_Price;
    int m_CHAR_Combi_Luck_Price;
    int m_Random_Sale_Price;
    int m_Card_Pack_Price;
    int m_Mission_Luck_Price;
    int m_Reversal_Price[3];
    REVERSAL_EFFECT m_Reversal_Effect[3];
    SHOP_PRODUCT_INFO* m_pShop_Product; // new[]; freed by Reset
    int m_Shop_Product_Count;
    int m_Diary_Page;           // S page of the card diary, 0..3, from the product list; kept by Reset
    int m_Choco;
    unsigned char m_bChoco_Regen;
    float m_fChoco_Left;
    int m_Random_Box_State;
    int m_Random_Box_Value;
    int m_Time_Add_Sec;
    int m_Time_Add_Price;
    int m_Music_ON;
    int m_Sound_ON;
    int m_Option_Choco;
    int m_Option_Message;
    int m_Option_Info_Open;
    int m_CHAR_Slot;
    int m_CHAR_Slot_Add;
    int m_CHAR_Slot_Price;
    int m_CHAR_Slot_Max;
    int m_Present_Point;
    int m_Present_Point_Max;
    int m_Action_Point;
    int m_Action_Point_Max;     // 100 at construction, 0 after Reset
    int m_Capsule_Price[3];     // carried by the player record; no rule reads them

    // ---- Shop tables (list 2 columns and product numbers are kept by Reset)
    int m_Shop_Money[6];
    int m_Shop_Jewel[6];
    int m_Shop_Jewel_2[6];
    int m_Shop_Jewel_Product_ID[6];
    int m_Shop_Jewel_Product_ID_2[6];
    int m_Shop_Choco[6];
    int m_Shop_Money_Price[6];
    float m_fShop_Jewel_Price[6];
    float m_fShop_Jewel_Price_2[6];
    std::string m_Shop_Jewel_Palis[6];
    int m_Shop_Choco_Price[6];
    int m_Review_Value[4];

    // ---- Next target, companions and events
    int m_Target_Play_Index;
    char m_Target_Nickname[64];
    int m_Target_Score;
    int m_Target_Rank;
    int m_WD_Value[3];
    int m_WD_Love;
    float m_fWD_Time[5];
    int m_WD_Bonus_Index;
    float m_fWD_Bonus_Time;
    WD_BONUS_INFO m_WD_BONUS_INFO[WD_BONUS_COUNT];   // built in, kept by Reset
    int m_Fv_Love;
    float m_fFv_Time[5];
    int m_Fv_Bonus;
    float m_fFv_Bonus_Time;
    int m_New_Post_Count;
    unsigned char m_bSwitch[SWITCH_COUNT];
    char m_Config_Text[6][128];     // kept by Reset
    int m_Attendance_Count;
    int m_bAttendance_Show;
    FRIEND_INFO_MGR m_Invite_Friend_List;   // kept by Reset
    FRIEND_INFO_MGR m_Rent_Friend_List;     // kept by Reset; counted down by the timer
    int m_Week_Rank_Reward[4];
    Choco_Present_Info* m_pChoco_Present;   // new[] of CHOCO_PRESENT_MAX; counted down by the timer
    int m_Choco_Present_Count;
    int m_Result_Offer;
    int m_Random_Sale_Offer;
    int m_ETC_Value;                // reversal ticket odds 1 in this value; 0 never

    // ---- Tutorial, missions, schools and login
    unsigned char m_Tutorial[TUTORIAL_COUNT];  // kept by Reset
    MISSION_INFO m_MISSION_INFO[MISSION_MAX];  // kept by Reset (only the count is cleared)
    int m_Mission_Count;
    unsigned short m_wMission_Bonus_Count;
    unsigned short m_wMission_Bonus_Count_Max;
    float m_fMission_Time;
    unsigned short m_wMission_Value;
    unsigned char m_bItem_List_Get;
    // Payment busy flag and result: handed over by the Java side (result first, flag last).
    std::atomic<unsigned char> m_bItem_Process;
    std::atomic<int> m_Item_Process_Index;
    unsigned short m_wSchool;
    School_Info* m_pSchool_A;       // school tables are kept by Reset
    unsigned short m_wSchool_A_Count;
    School_Info* m_pSchool_B;
    unsigned short m_wSchool_B_Count;
    School_Info* m_pSchool_C;
    unsigned short m_wSchool_C_Count;
    unsigned short m_wSchool_Value; // 30 at construction, 0 after Reset
    int m_School_Rank;
    int m_School_Score;
    unsigned char m_bFirst_Friend_Build;   // 1 once the lobby built the friend rows after login
    Rank_Banner_Info* m_pRank_Banner;   // new[]; freed by Reset
    unsigned short m_wRank_Banner_Count;
    int m_Trend_Event;
    char m_Open_ID[64];
    char m_Login_Info[6][64];
    char m_Balance_Value[64];
    char m_Balance_Text[128];
    int m_Balance;

private:
    void Set_Initial_Values(bool reset);
    void Free_Tables();

    mutable std::mutex m_Table_Mutex;
};

extern Info g_Info;

// Thousands separators into the decimal number held in buf (at least 64 bytes), in place.
void MAKE_NUMBER_COMMA(char* buf);
// The engine text object of an asset name, unchanged (no directory is added);
// autoreleased like every create(). Take the C string out with getCString().
engine::String* Get_File_Path(const char* name);
// Writes the five tutorial flags of g_Info to "Tutorial.txt" in the files directory.
void Tutorial_Save();
// Thread body that reports a met mission to a game server (request 89); silent
// on failure. Takes ownership of its argument, a MISSION_INFO made with new.
void* do_Socket_Mission_Complete(void* pMission);
