#pragma once
// The card diary: the card catalogue as four picture pages behind the tabs S,
// A, B and C, reached from the card-pack shop and closed back to a new one.
// The S page shows the variant the packs on sale call for. Pages taller than
// 700 points can be dragged within their bounds and fling on when let go.
#include <cstdint>

#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Menu_Ex;

class Scene_CHAR_Diary : public Scene_Base {
public:
    enum { TAB_COUNT = 4 };

    static Scene_CHAR_Diary* create();
    // An engine scene holding a new diary (nothing calls it).
    static engine::Scene* scene();
    ~Scene_CHAR_Diary() override = default;
    bool init() override;

    // Tab 0..3 (S, A, B, C); other values change nothing.
    void Set_Tab(int tab);
    void updateTime_Process(float dt);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
    void Callback_Close(engine::Ref* sender);

    // The picture of a tab for an edition and S-page variant.
    static const char* Page_Picture(int tab, int edition, int variant, char* buf, int size);

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    uint32_t m_nTick_Old = 0;
    unsigned char m_bPage_Drag = 0;
    float m_fPage_Drag_Anchor = 0.f;  // page top minus touch y when the drag began
    Menu_Ex* m_pMenu_Close = nullptr;
    engine::Sprite* m_pTab_Sprite[TAB_COUNT] = {};
    engine::Layer* m_pPage_Layer[TAB_COUNT] = {};
    unsigned char m_bTab_Select[TAB_COUNT] = {};
    int m_nTab = -1;
    float m_fPage_Top[TAB_COUNT] = {};
    engine::Sprite* m_pPage_Sprite[TAB_COUNT] = {};
    float m_fTouch_Old_Y = 0.f;  // 0: none yet
    float m_fTouch_Step = 0.f;
    float m_fFling_Speed = 0.f;  // points per update
    float m_fRest_Time = 0.f;    // -0.1 after each move, counts up to 0

private:
    // The page top kept within the page's bounds.
    float Clamp_Top(float y) const;
    void Place_Page(float top);
};
