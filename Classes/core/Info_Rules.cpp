// Rules computed on top of the player record: level and experience, Choco
// regeneration, card bonuses, best scores and the mission check. Arithmetic is
// single-precision with truncation toward zero, as the game always did it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "Info.h"
#include "Mission_Report.h"
#include "Own_Cards.h"
#include "engine/Log.h"

namespace {
constexpr int kLvTableTop = 101;
constexpr int kLvMax = 99;
const char* const kTag = "Info";

bool Valid_Game(int game) { return game >= 0 && game < Info::MG_COUNT; }
}  // namespace

// The level is one below the first threshold that the experience has not reached. With
// m_pExp_Table[1] = 100 and [2] = 250, an experience of 120 stops the loop at L = 2 and gives
// level 1; exactly 100 already counts as level 1. The result is also written to m_Lv, which
// Get_Exp_Rate, Add_Exp and Get_Lv_Bonus_Rate read without recomputing it.
int Info::Get_Lv() {
    // Without a table there is nothing to compute from: keep the stored level.
    if (m_pExp_Table == nullptr || m_Exp_Table_Count < 1) {
        return m_Lv;
    }
    // A short table lowers the last index examined: 50 rows give 49. Experience past every
    // threshold keeps this value, which is then cut to kLvMax.
    const int top = std::min(kLvTableTop, m_Exp_Table_Count - 1);
    int lv = top;
    for (int L = 1; L <= top; ++L) {
        if (m_Exp < m_pExp_Table[L]) {
            lv = L - 1;
            break;
        }
    }
    m_Lv = std::min(lv, kLvMax);
    return m_Lv;
}

// Share of the current level already earned, taken from the stored m_Lv, so Get_Lv must run first
// when m_Exp has changed. At level 1 with thresholds 100 and 250, an experience of 175 gives 75 /
// 150 = 0.5.
float Info::Get_Exp_Rate() const {
    if (m_pExp_Table == nullptr || m_Lv < 0 || m_Lv + 1 >= m_Exp_Table_Count) {
        return 0.0f;
    }
    const int low = m_pExp_Table[m_Lv];
    const int span = m_pExp_Table[m_Lv + 1] - low;
    // Two equal thresholds mean an empty level: no progress rather than a division by zero.
    if (span == 0) {
        return 0.0f;
    }
    return static_cast<float>(m_Exp - low) / static_cast<float>(span);
}

int Info::Add_Exp(int n) {
    // The stored level has to be read before Get_Lv overwrites it. The answer is 1 for a rise of
    // one level or of several.
    const int before = m_Lv;
    m_Exp += n;
    return before < Get_Lv() ? 1 : 0;
}

float Info::Get_Lv_Bonus_Rate() const { return static_cast<float>(m_Lv + 1) * 0.01f; }

void Info::Set_Choco_Max() {
    // A stock above the maximum is kept, since this raises the count but does not lower it.
    if (m_Choco < m_Choco_Max) {
        m_Choco = m_Choco_Max;
    }
}

int Info::Get_Choco_Time() const {
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    return static_cast<int>(m_fChoco_Left);
}

// The reference matters: the value is read once the lock is held, whereas a by-value parameter
// would be copied before it. The calling thread must not already hold m_Table_Mutex, because
// std::mutex is not recursive.
float Info::Get_Countdown(const float& seconds) const {
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    return seconds;
}

// Returns 1 on the step that takes the countdown below zero; with 0.5 s left, a dt of 0.5 reaches
// exactly 0 and still returns 0. Clearing m_bChoco_Regen makes later calls return 0 until it is
// set again. The Choco itself is not added here.
int Info::Make_Choco(float dt) {
    if (m_bChoco_Regen == 0 || m_Choco >= m_Choco_Max) {
        return 0;
    }
    m_fChoco_Left -= dt;
    if (m_fChoco_Left >= 0.0f) {
        return 0;
    }
    m_bChoco_Regen = 0;
    m_fChoco_Left = 0.0f;
    return 1;
}

// Gathers under one lock what Get_Bonus needs, so the summing can run without holding it. An
// equipped id with no matching owned card adds nothing.
Bonus_Sources Info::Get_Bonus_Sources() const {
    Bonus_Sources s;
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    for (int slot = 0; slot < 3; ++slot) {
        const int e = m_Equip_CHAR[slot];
        if (e == -1) {
            continue;
        }
        for (const OWN_CHAR_INFO& own : Own_Cards::Owned_Locked(*this)) {
            if (own.m_Unique_ID == e) {
                s.m_Equipped.push_back({slot, own});
            }
        }
    }
    s.m_Rent_Index = m_Rent_CHAR_Index;
    s.m_Rent_Lv = m_Rent_CHAR_Lv;
    if (m_fWD_Bonus_Time > 0.0f) {
        if (m_WD_Bonus_Index >= 0 && m_WD_Bonus_Index < WD_BONUS_COUNT) {
            s.m_Dog_Index = m_WD_Bonus_Index;
        } else {
            QV_LOGW(kTag, "dog bonus %d outside the table, left out", m_WD_Bonus_Index);
        }
    }
    if (m_fFv_Bonus_Time > 0.0f && m_Fv_Bonus >= 1 && m_Fv_Bonus <= 10) {
        s.m_Village_Prize = m_Fv_Bonus;
    }
    return s;
}

// Takes the lock and a new snapshot on each call. To read several bonus kinds from the same state,
// fetch the sources once and pass them to the other overload.
float Info::Get_Bonus(int k) const { return Get_Bonus(k, Get_Bonus_Sources()); }

float Info::Get_Bonus(int k, const Bonus_Sources& s) const {
    if (k < 0 || k >= 6) {
        return 0.0f;
    }
    // Money and experience are rates through the card rule; 2 to 5 add up as they are.
    const bool rate = k < 2;
    Info& self = const_cast<Info&>(*this);
    float sum = 0.0f;
    for (const Bonus_Sources::Equipped& e : s.m_Equipped) {
        const OWN_CHAR_INFO& own = e.m_Own;
        if (const CHAR_INFO* def = self.Get_CHAR_INFO(own.m_CHAR_Index)) {
            sum += rate ? def->Get_Bonus_Rate(k, own.m_Lv) : def->Get_Bonus(k, own.m_Lv);
        }
    }
    if (s.m_Rent_Index != -1) {
        if (const CHAR_INFO* def = self.Get_CHAR_INFO(s.m_Rent_Index)) {
            // A rented card counts with its base value, and for the two rates that value goes
            // through the card rule at level 0.
            sum += rate ? Bonus_Rate_At_Level(def->m_Bonus[k], 0) : def->m_Bonus[k];
        }
    }
    if (s.m_Dog_Index >= 0 && s.m_Dog_Index < WD_BONUS_COUNT) {
        const float v = m_WD_BONUS_INFO[s.m_Dog_Index].m_Bonus[k];
        sum += rate ? Bonus_Rate_At_Level(v, 0) : v;
    }
    return sum;
}

// Returns 1 just for a new best; an equal score or a forced write returns 0. Forcing can also
// lower the stored score.
int Info::Set_Score(int game, int value, bool force) {
    if (!Valid_Game(game)) {
        return 0;
    }
    if (force) {
        m_Best_Score[game] = value;
        return 0;
    }
    if (value > m_Best_Score[game]) {
        m_Best_Score[game] = value;
        return 1;
    }
    return 0;
}

int Info::Get_Score(int game) const { return Valid_Game(game) ? m_Best_Score[game] : 0; }

int Info::Get_Total_Score() const {
    int best[MG_COUNT];
    // Sorting works on a copy because m_Best_Score is indexed by game id. With scores 500, 900 and
    // 300 and a count of 2, the total is 900 + 500 = 1400.
    std::copy(m_Best_Score, m_Best_Score + MG_COUNT, best);
    std::sort(best, best + MG_COUNT, std::greater<int>());
    const int n = std::max(0, std::min(m_Total_Score_Count, MG_COUNT));
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += best[i];
    }
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}

// Looks for the next entry with m_Able 1 after start, then wraps round to those before it, and
// returns start when there is no other. With end 5, start 3 and entries 0 and 3 able, index 4
// fails and the result is 0.
int Info::Find_Next_CHAR_Index(int start) const {
    if (m_CHAR_Count == 0) {
        return 0;
    }
    // Only definitions that exist are examined, whatever the bag size says.
    const int end = m_pCHAR_INFO == nullptr ? 0 : std::min(m_CHAR_Slot, m_CHAR_INFO_Count);
    for (int j = std::max(0, start + 1); j < end; ++j) {
        if (m_pCHAR_INFO[j].m_Able == 1) {
            return j;
        }
    }
    for (int j = 0; j < std::min(start, end); ++j) {
        if (m_pCHAR_INFO[j].m_Able == 1) {
            return j;
        }
    }
    return start;
}

// Marks and reports each open mission this game result meets. Returns the id of the last one met,
// or -1 for none.
int Info::CHK_Mission_MG(int game, int score, int combo, int mode) {
    if (!Valid_Game(game)) {
        return -1;
    }
    const int base = (game + 1) * 100;
    const int count = std::max(0, std::min(m_Mission_Count, MISSION_MAX));
    int result = -1;
    for (int i = 0; i < count; ++i) {
        MISSION_INFO& m = m_MISSION_INFO[i];
        if (m.m_State != 0) {
            continue;
        }
        bool met = false;
        // For game 2 the base is 300, so condition 302 is kind 2, the combo check. Condition 101
        // gives -199 and falls to the default.
        switch (m.m_Condition - base) {
            case 0: met = mode == 1 && score == m.m_Target; break;
            case 1: met = score >= m.m_Target; break;
            case 2: met = combo >= m.m_Target; break;
            default: break;  // another game's mission
        }
        if (!met) {
            continue;
        }
        // Leaving state 0 keeps a later call from meeting and reporting the same mission again.
        m.m_State = 1;
        result = m.m_ID;
        Start_Mission_Report(m);
    }
    return result;
}

void MAKE_NUMBER_COMMA(char* buf) {
    constexpr int kBuf = 64;
    if (buf == nullptr) {
        return;
    }
    char src[kBuf] = {};
    const int n = static_cast<int>(strnlen(buf, kBuf - 1));
    std::memcpy(src, buf, n);
    // A number whose separated form would not fit the 64-byte buffer stays as it was.
    int o = 0;
    // The second term counts the commas: 48 characters need 15 and make 63, which fits with the
    // terminator, while 49 need 16 and make 65.
    if (n <= 2 || n + (n - 1) / 3 > kBuf - 1) {
        std::memcpy(buf, src, n);
        o = n;
    } else {
        for (int i = 0; i < n; ++i) {
            // A comma goes in wherever the characters still to copy form whole groups of three:
            // "1234567" gets one before the 2 and one before the 5, giving "1,234,567". The
            // caller's buffer must have room for the longer text.
            if (i != 0 && (n - i) % 3 == 0) {
                buf[o++] = ',';
            }
            buf[o++] = src[i];
        }
    }
    // Only the result and its terminator are written, so a smaller buffer
    // holding a short number is never overrun.
    buf[o] = '\0';
}
