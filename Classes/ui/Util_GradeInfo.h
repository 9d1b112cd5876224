#pragma once
// Help page of the weekly grades: five tabs, each showing the grade's picture,
// title and four reward amounts. Opened from the lobby at z 100; tells its
// delegate when it has closed.
#include "Util_GradeInfo_Delegate.h"
#include "Util_Popup.h"
#include "engine/Engine_Fwd.h"

class Util_GradeInfo : public Util_Popup {
public:
    enum { GRADE_COUNT = 5, AMOUNT_COUNT = 4, TAG_TAB = 100 };

    static Util_GradeInfo* create();
    bool init() override;

    void setDelegate(Util_GradeInfo_Delegate* delegate) { m_pDelegate = delegate; }
    // Tabs and pictures of m_Grade.
    void updateUI();

    void CallbackGrade(engine::Ref* sender);
    void CallbackClose(engine::Ref* sender);
    void CallbackClose_End();

    Util_GradeInfo_Delegate* m_pDelegate = nullptr;
    int m_Grade = 1;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItem* m_pTab[GRADE_COUNT] = {};
    engine::Sprite* m_pGrade_Sprite = nullptr;
    engine::Sprite* m_pTitle_Sprite = nullptr;
    engine::Sprite* m_pAmount_Sprite[AMOUNT_COUNT] = {};
};
