#include "NET_INFO_MGR.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "Info.h"
#include "engine/Log.h"

Net_Info_Rank* NET_INFO_MGR::Get_Next(const Net_Info_Rank* row) const {
    return row != nullptr ? row->m_pNext : nullptr;
}

Net_Info_Rank* NET_INFO_MGR::Get_INFO(int n) const {
    if (n < 0) {
        return nullptr;
    }
    Net_Info_Rank* row = m_pFirst;
    for (int i = 0; row != nullptr && i < n; ++i) {
        row = row->m_pNext;
    }
    return row;
}

Net_Info_Rank* NET_INFO_MGR::Find_INFO(int playIndex) const {
    for (Net_Info_Rank* row = m_pFirst; row != nullptr; row = row->m_pNext) {
        if (row->m_Play_Index == playIndex) {
            return row;
        }
    }
    return nullptr;
}

Net_Info_Rank* NET_INFO_MGR::Find_INFO(const char* openId) const {
    if (openId != nullptr) {
        for (Net_Info_Rank* row = m_pFirst; row != nullptr; row = row->m_pNext) {
            if (std::strncmp(row->m_Open_ID, openId, sizeof(row->m_Open_ID)) == 0) {
                return row;
            }
        }
    }
    QV_LOGD("NET_INFO_MGR", "NET_INFO_MGR::Find_INFO: return null");
    return nullptr;
}

namespace {

// Counts added at score ranks and summed below a rank.
class Rank_Counts {
public:
    explicit Rank_Counts(size_t n) : m_Tree(n + 1, 0) {}
    void Add(size_t rank) {
        for (size_t i = rank + 1; i < m_Tree.size(); i += i & (~i + 1)) ++m_Tree[i];
    }
    int Below(size_t rank) const {
        int sum = 0;
        for (size_t i = rank; i > 0; i -= i & (~i + 1)) sum += m_Tree[i];
        return sum;
    }

private:
    std::vector<int> m_Tree;
};

}  // namespace

std::vector<NET_INFO_MGR::Rank_Key> NET_INFO_MGR::Rank_Keys(const std::vector<Net_Info_Rank>& rows, int own) {
    std::vector<Rank_Key> keys;
    keys.reserve(rows.size());
    for (const Net_Info_Rank& r : rows) keys.push_back(Rank_Key{r.m_Score, r.m_Play_Index == own});
    return keys;
}

std::vector<int> NET_INFO_MGR::Rank_Order(const std::vector<Rank_Key>& keys) {
    const int n = static_cast<int>(keys.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    auto key = [&keys](int i) -> const Rank_Key& { return keys[static_cast<size_t>(i)]; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (key(a).m_Score != key(b).m_Score) return key(a).m_Score > key(b).m_Score;
        return key(a).m_bOwn && !key(b).m_bOwn;
    });

    // Runs of own rows of one score, where the passes exchange equal rows.
    struct Run {
        size_t first, count;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        if (key(order[i]).m_bOwn) {
            while (j < order.size() && key(order[j]).m_bOwn && key(order[j]).m_Score == key(order[i]).m_Score) ++j;
            if (j - i > 1) runs.push_back(Run{i, j - i});
        }
        i = j;
    }
    if (runs.empty()) return order;

    // For each row of such a run, the rows before it in the list that end
    // below the run: lower scores, and others of its score. A pass only moves
    // the run's first row, and only while no such row lies before it: it goes
    // behind every row of the run that lies before the first such row after
    // it, and each pass takes one such row from before every other row.
    std::vector<int> scores;
    scores.reserve(keys.size());
    for (const Rank_Key& k : keys) scores.push_back(k.m_Score);
    std::sort(scores.begin(), scores.end());
    scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
    auto rank = [&scores](int score) {
        return static_cast<size_t>(std::lower_bound(scores.begin(), scores.end(), score) - scores.begin());
    };
    std::vector<int> behind(keys.size(), 0);
    {
        Rank_Counts all(scores.size());
        std::vector<int> others(scores.size(), 0);
        for (int i = 0; i < n; ++i) {
            const size_t r = rank(key(i).m_Score);
            if (key(i).m_bOwn) behind[static_cast<size_t>(i)] = all.Below(r) + others[r];
            all.Add(r);
            if (!key(i).m_bOwn) ++others[r];
        }
    }
    const int passes = n;
    for (const Run& run : runs) {
        // The run's rows in list order, which is the stable sort's order.
        const std::vector<int> rows(order.begin() + static_cast<long>(run.first),
                                    order.begin() + static_cast<long>(run.first + run.count));
        std::deque<int> front;  // the rows before every lower row, in their order now
        size_t next = 0;
        for (int pass = 1; pass <= passes;) {
            while (next < rows.size() && behind[static_cast<size_t>(rows[next])] <= pass - 1) front.push_back(rows[next++]);
            // Passes up to the one after which the next row joins the front.
            int last = passes;
            if (next < rows.size() && behind[static_cast<size_t>(rows[next])] < last) last = behind[static_cast<size_t>(rows[next])];
            if (!front.empty()) {
                const size_t turns = static_cast<size_t>(last - pass + 1) % front.size();
                for (size_t t = 0; t < turns; ++t) {
                    front.push_back(front.front());
                    front.pop_front();
                }
            }
            pass = last + 1;
        }
        for (size_t t = 0; t < front.size(); ++t) order[run.first + t] = front[t];
    }
    return order;
}

bool NET_INFO_MGR::Apply_Order(const std::vector<Net_Info_Rank*>& rows, const std::vector<int>& order) {
    if (static_cast<int>(rows.size()) != m_Count || order.size() != rows.size()) return false;
    size_t i = 0;
    for (const Net_Info_Rank* r = m_pFirst; r != nullptr; r = r->m_pNext, ++i)
        if (i >= rows.size() || rows[i] != r) return false;
    if (i != rows.size()) return false;
    Net_Info_Rank* prev = nullptr;
    for (int k : order) {
        Net_Info_Rank* r = rows[static_cast<size_t>(k)];
        r->m_pPrev = prev;
        if (prev != nullptr) {
            prev->m_pNext = r;
        } else {
            m_pFirst = r;
        }
        prev = r;
    }
    if (prev != nullptr) prev->m_pNext = nullptr;
    m_pLast = prev;
    return true;
}

void NET_INFO_MGR::Short() {
    const int own = g_Info.m_Play_Index;
    std::vector<Net_Info_Rank*> rows;
    std::vector<Rank_Key> keys;
    rows.reserve(static_cast<size_t>(m_Count > 0 ? m_Count : 0));
    for (Net_Info_Rank* r = m_pFirst; r != nullptr; r = r->m_pNext) {
        rows.push_back(r);
        keys.push_back(Rank_Key{r->m_Score, r->m_Play_Index == own});
    }
    Apply_Order(rows, Rank_Order(keys));
}
