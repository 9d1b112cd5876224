#pragma once
// The weekly result box of the lobby: last week's ranking among the player's
// friends, full screen, and for a top-ten place a reward message with the
// week's prize. The lobby builds it hidden at its creation, fills it from the
// weekly block of the rank-list reply (any thread), and adds and shows it on
// the GL thread; the box builds its rows itself in the next frame, and hides
// itself when the player closes it.
#include <atomic>
#include <mutex>
#include <vector>

#include "NET_INFO_MGR.h"
#include "Rank_List.h"
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Week_Rank_Box : public engine::Layer {
public:
    enum { TOP_PLACES = 10, BOX_Z = 1000 };

    // Last week's values of one friend, one per row of the list the block was
    // read against (Read_Rank_Values reads them).
    using Week_Entry = Rank_Values;

    static Util_Week_Rank_Box* create();
    Util_Week_Rank_Box() = default;
    ~Util_Week_Rank_Box() override;
    bool init() override;

    // Any thread (the rank-list reply). The box's list becomes copies of the
    // first entries of friends, each carrying the weekly values of its entry
    // in week (in the same order); rows without an entry are left out. The
    // rows are built, sorted and placed in the box's next frame. For a list of
    // g_Info, call it with g_Info.Table_Mutex() held, as its writers do.
    void Set_Week_Data(const NET_INFO_MGR& friends, const std::vector<Week_Entry>& week, int prize);
    // GL thread: adds the box to parent at z 1000 unless it is already its
    // child, and shows it.
    void Show_In(engine::Node* parent);

    void updateTime_Process(float dt);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    // Touch and back key of the box (the lobby's focus rule).
    void Self_Run(bool on);
    void Self_Clean() {}
    void Set_Rank_List_Index(int index) { m_List.Set_Index(index); }
    void Callback_Reward_Close(engine::Ref* sender);
    void Callback_Reward_Close_End();

    // The prize of a 0-based place: places 0, 1 and 2 their own, any other the fourth.
    static int Prize_Of_Place(int place);

    // ---- read by the lobby and by tests
    // The player's 0-based place of last week: the own row after the sort, -1 before or without one.
    int Get_Place() const { return m_Place; }
    int Get_Prize() const { return m_Prize; }
    const Rank_List& List() const { return m_List; }
    engine::Sprite* Close_Sprite() const { return m_pClose; }
    engine::ColorLayer* Dim_Layer() const { return m_pDim; }
    engine::Layer* Reward_Layer() const { return m_pReward; }
    engine::Label* Place_Label() const { return m_pPlace_Label; }
    engine::Label* Prize_Label() const { return m_pPrize_Label; }
    engine::MenuItem* Reward_OK() const { return m_pReward_OK; }

private:
    void Build_Content();
    void Build_Reward_Layer();
    // The close sprite or the back key.
    void Close();

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    engine::Sprite* m_pClose = nullptr;
    Rank_List m_List;
    int m_Place = -1;
    int m_Prize = 0;
    engine::ColorLayer* m_pDim = nullptr;
    engine::Layer* m_pReward = nullptr;
    engine::Label* m_pPlace_Label = nullptr;
    engine::Label* m_pPrize_Label = nullptr;
    engine::MenuItem* m_pReward_OK = nullptr;
    bool m_bReward_Closing = false;

    // Handed over from the reply thread: the list and the prize under the
    // mutex, the flag last.
    std::mutex m_Data_Mutex;
    NET_INFO_MGR m_Pending;
    int m_Pending_Prize = 0;
    std::atomic<int> m_bData_Ready{0};
};

// The lobby's weekly countdown from the seconds left: text 111 with its two
// fields given explicitly as whole days and hours (the minutes are not shown).
void Week_Time_Text(char* out, int size, float secondsLeft);
