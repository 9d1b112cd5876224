/*
 * The constructor saves three g_Info fields and points them at its own array, and the destructor
 * restores them, so code reading g_Info sees the test's cards only during the object's lifetime.
 */
#pragma once
// Installs a small card table in g_Info for a test and puts the old one back.
#include <cstdio>
#include <string>
#include <vector>

#include "Info.h"

class Card_Table_Fixture {
public:
    struct Card {
        int grade;
        float bonus[6];
    };

    explicit Card_Table_Fixture(const std::vector<Card>& cards)
        : m_Old(g_Info.m_pCHAR_INFO), m_Old_Count(g_Info.m_CHAR_INFO_Count), m_Old_Rate(g_Info.m_fCHAR_Lv_Rate) {
        // The empty parentheses value-initialise the array, so plain fields not set below start at
        // zero.
        m_Table = new CHAR_INFO[cards.size()]();
        for (size_t i = 0; i < cards.size(); ++i) {
            CHAR_INFO& c = m_Table[i];
            c.m_Index = static_cast<int>(i);
            c.m_Grade = cards[i].grade;
            for (int k = 0; k < 6; ++k) c.m_Bonus[k] = cards[i].bonus[k];
            // Must stay the same format as Picture(): index 7 gives "Card_07(168x236).png" in
            // both.
            snprintf(c.m_Pic, sizeof c.m_Pic, "Card_%02d(168x236).png", static_cast<int>(i));
            c.m_Rect_X = 0;
            c.m_Rect_Y = 0;
            c.m_Rect_W = 168;
            c.m_Rect_H = 236;
        }
        g_Info.m_pCHAR_INFO = m_Table;
        g_Info.m_CHAR_INFO_Count = static_cast<int>(cards.size());
        g_Info.m_fCHAR_Lv_Rate = 0.2f;
    }
    // Nested fixtures must end in reverse order, since each restores the pointer it found.
    ~Card_Table_Fixture() {
        g_Info.m_pCHAR_INFO = m_Old;
        g_Info.m_CHAR_INFO_Count = m_Old_Count;
        g_Info.m_fCHAR_Lv_Rate = m_Old_Rate;
        delete[] m_Table;
    }
    // A copy would delete the same m_Table twice.
    Card_Table_Fixture(const Card_Table_Fixture&) = delete;
    Card_Table_Fixture& operator=(const Card_Table_Fixture&) = delete;

    static std::string Picture(int i) {
        char name[64];
        snprintf(name, sizeof name, "Card_%02d(168x236).png", i);
        return name;
    }

private:
    CHAR_INFO* m_Table;
    CHAR_INFO* m_Old;
    int m_Old_Count;
    float m_Old_Rate;
};
