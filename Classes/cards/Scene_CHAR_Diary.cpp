/*
 * Builds four picture pages and their tabs once, then shows one page at a time by switching layer
 * visibility. A touch first picks a tab, then takes hold of the shown page if it is tall. Moves
 * place the page, and lifting the finger turns the last step into a speed that the per-frame
 * update wears down. Drag and fling both pass through Clamp_Top and Place_Page, which index by
 * m_nTab, so a tab has to be selected before either runs.
 */
#include "Scene_CHAR_Diary.h"

#include <cstdio>
#include <mutex>

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Scene_CHAR_Book.h"
#include "Screen_Util.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using card_bag::Cell;
using card_bag::kClick;
using card_bag::Play;
using card_bag::Win;

namespace {

const char* const kTag = "Scene_CHAR_Diary";
constexpr float kPage_Top = 0.91f;
constexpr float kPage_Slack = 0.02f;
constexpr float kDrag_Height = 700.f;  // taller pages drag
constexpr float kRest = 0.1f;          // a finger resting this long before lifting gives no fling
constexpr float kFling_Decay = 5.f;
constexpr float kTab_W = 72.f;
constexpr float kTab_H = 42.f;

// Seconds are widened to 64 bits before the multiplication; the result then wraps at 32 bits,
// about every 49.7 days. Unsigned subtraction of two readings still gives the right gap across a
// wrap.
uint32_t Now_Ms() {
    const engine::TimeOfDay t = engine::timeOfDay();
    return static_cast<uint32_t>(static_cast<uint64_t>(t.sec) * 1000u + static_cast<uint64_t>(t.usec) / 1000u);
}

}  // namespace

Scene_CHAR_Diary* Scene_CHAR_Diary::create() { return engine::createObject<Scene_CHAR_Diary>(); }

engine::Scene* Scene_CHAR_Diary::scene() {
    engine::Scene* s = engine::Scene::create();
    if (Scene_CHAR_Diary* diary = create()) s->addChild(diary);
    return s;
}

// Editions 0 and 2 get the short pages, others the long ones. buf is written only for tab 0 of a
// short edition, so in that case the result lives no longer than buf. Tab 0, edition 2, variant 3
// gives "UI_Cha_Book_S3(433x512).png"; variant 7 falls back to S0. A tab out of range gives null.
const char* Scene_CHAR_Diary::Page_Picture(int tab, int edition, int variant, char* buf, int size) {
    const bool shortPages = edition == 0 || edition == 2;
    static const char* const kShort[TAB_COUNT] = {nullptr, "UI_Cha_Book_A(433x512).png", "UI_Cha_Book_B(433x660).png",
                                                  "UI_Cha_Book_C(433x800).png"};
    static const char* const kLong[TAB_COUNT] = {"UI_Cha_Book_S(433x1649).png", "UI_Cha_Book_A(433x2190).png",
                                                 "UI_Cha_Book_B(433x2730).png", "UI_Cha_Book_C(433x3270).png"};
    if (tab < 0 || tab >= TAB_COUNT) return nullptr;
    if (!shortPages) return kLong[tab];
    if (tab != 0) return kShort[tab];
    std::snprintf(buf, static_cast<size_t>(size), "UI_Cha_Book_S%d(433x512).png",
                  (variant >= 0 && variant <= 3) ? variant : 0);
    return buf;
}

bool Scene_CHAR_Diary::init() {
    QV_LOGD(kTag, "Scene_CHAR_Diary::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const float w = Win().width, h = Win().height;
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    m_fScale_X = w / 480.f;
    m_fScale_Y = h / 800.f;

    // The pages lie under it at z 0, seen through its window.
    engine::Sprite* bg = Cell("UI_Cha_Book_Bg(480x800).png", 0, 0, 480, 800);
    bg->setPosition(0.5f * w, 0.5f * h);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    addChild(bg, 10);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pMenu_Close = build.Menu(this, 10,
                               {build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60),
                                             engine::Point(0.91f, 0.955f), this, &Scene_CHAR_Diary::Callback_Close)});

    int variant = 0;
    {
        // The variant is copied out so that the lock is not held while the pictures load.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        variant = g_Info.m_Diary_Page;
    }
    m_nTab = -1;
    for (int i = 0; i < TAB_COUNT; ++i) {
        m_pTab_Sprite[i] = Cell("UI_Cha_Book_Tab(72x42).png", 0, 0, kTab_W, kTab_H);
        // In a window 480 wide the tab centres fall at 76.8, 148.8, 220.8 and 292.8.
        m_pTab_Sprite[i]->setPosition(0.16f * w + kTab_W * m_fScale_X * static_cast<float>(i), 0.935f * h);
        m_pTab_Sprite[i]->setScaleX(m_fScale_X);
        m_pTab_Sprite[i]->setScaleY(m_fScale_Y);
        addChild(m_pTab_Sprite[i], 10);
        m_bTab_Select[i] = 0;
        m_fPage_Top[i] = kPage_Top * h;
        m_pPage_Layer[i] = engine::Layer::create();
        addChild(m_pPage_Layer[i], 0);
    }
    for (int i = 0; i < TAB_COUNT; ++i) {
        char name[64];
        const char* picture = Page_Picture(i, g_Client_Type, variant, name, sizeof name);
        // The short C page shows its top 800 points.
        const bool cut = i == 3 && (g_Client_Type == 0 || g_Client_Type == 2);
        engine::Sprite* page = cut ? Cell(picture, 0, 0, 433, 800) : engine::Sprite::create(picture);
        // With the anchor on the top edge, a page's y is its top, which is what m_fPage_Top and
        // Clamp_Top count in.
        page->setAnchorPoint(engine::Point(0.5f, 1.f));
        page->setPosition(0.5f * w, kPage_Top * h);
        page->setScaleX(m_fScale_X);
        page->setScaleY(m_fScale_Y);
        m_pPage_Layer[i]->addChild(page, 10);
        m_pPage_Sprite[i] = page;
    }
    // Set_Tab touches all four layers, tabs and pages, so both loops must be done by now.
    Set_Tab(0);
    schedule(&Scene_CHAR_Diary::updateTime_Process);
    return true;
}

// The shown page starts again from its top. m_fPage_Top is left as it was: a fling needs earlier
// moves, and those write it through Place_Page.
void Scene_CHAR_Diary::Set_Tab(int tab) {
    if (tab < 0 || tab >= TAB_COUNT) return;
    m_nTab = tab;
    const float w = Win().width, h = Win().height;
    for (int i = 0; i < TAB_COUNT; ++i) {
        const bool on = i == tab;
        m_bTab_Select[i] = on ? 1 : 0;
        m_pPage_Layer[i]->setVisible(on);
        m_pPage_Layer[i]->setTouchEnabled(on);
        // Selected looks in the left column, the others in the right.
        m_pTab_Sprite[i]->setTextureRect(
            engine::Rect(on ? 0.f : kTab_W, kTab_H * static_cast<float>(i), kTab_W, kTab_H));
        m_pPage_Sprite[i]->setPosition(0.5f * w, kPage_Top * h);
    }
    m_fTouch_Old_Y = 0.f;
    m_fTouch_Step = 0.f;
    m_fFling_Speed = 0.f;
}

// The lower bound is the resting place, the upper one leaves a small gap under the page's end. At
// height 800 and scale 1 a page of 1649 may have its top between 728 and 1665, where its bottom
// edge stands at 16.
float Scene_CHAR_Diary::Clamp_Top(float y) const {
    const float h = Win().height;
    if (y < kPage_Top * h) return kPage_Top * h;
    const float top = m_pPage_Sprite[m_nTab]->boundingBox().size.height + kPage_Slack * h;
    return y > top ? top : y;
}

// Sprite and m_fPage_Top change together because the fling adds its speed to the stored value.
void Scene_CHAR_Diary::Place_Page(float top) {
    m_pPage_Sprite[m_nTab]->setPosition(0.5f * Win().width, top);
    m_fPage_Top[m_nTab] = top;
}

void Scene_CHAR_Diary::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    for (int i = 0; i < TAB_COUNT; ++i) {
        if (!m_pTab_Sprite[i]->isVisible() || !m_pTab_Sprite[i]->boundingBox().containsPoint(p)) continue;
        Set_Tab(i);
        Play(kClick);
        break;
    }
    // The page layer covers the whole window.
    if (m_nTab >= 0 && m_nTab < TAB_COUNT && m_pPage_Sprite[m_nTab]->getTextureRect().size.height > kDrag_Height) {
        m_bPage_Drag = 1;
        // Top at 728 and finger at 400 give 328; a move to 450 then puts the top at 778.
        m_fPage_Drag_Anchor = m_pPage_Sprite[m_nTab]->boundingBox().getMaxY() - p.y;
    }
    m_fTouch_Old_Y = 0.f;
    m_fTouch_Step = 0.f;
    m_fFling_Speed = 0.f;
}

void Scene_CHAR_Diary::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_bPage_Drag != 1) return;
    const float y = touches.front()->getLocation().y;
    Place_Page(Clamp_Top(y + m_fPage_Drag_Anchor));
    // The first move only records its place, so a fling takes at least two.
    if (m_fTouch_Old_Y == 0.f) {
        m_fTouch_Old_Y = y;
    } else {
        m_fTouch_Step = m_fTouch_Old_Y - y;
        m_fTouch_Old_Y = y;
    }
    m_fRest_Time = -kRest;
}

void Scene_CHAR_Diary::ccTouchesEnded(const engine::TouchSet& touches) {
    (void)touches;
    // The last step goes on in the direction of the drag.
    if (m_bPage_Drag == 1) m_fFling_Speed = -m_fTouch_Step;
    m_bPage_Drag = 0;
}

void Scene_CHAR_Diary::updateTime_Process(float dt) {
    (void)dt;
    const uint32_t now = Now_Ms();
    // The first update has no earlier tick and counts as 0 seconds.
    const float e = m_nTick_Old != 0 ? static_cast<float>(now - m_nTick_Old) * 0.001f : 0.f;
    m_nTick_Old = now;
    if (m_fRest_Time < 0.f) {
        m_fRest_Time += e;
        if (m_fRest_Time >= 0.f) {
            m_fRest_Time = 0.f;
            m_fTouch_Step = 0.f;
        }
    }
    if (m_fFling_Speed == 0.f || m_nTab < 0 || m_nTab >= TAB_COUNT) return;
    // Only the decay depends on elapsed time: speed 20 after 0.016 s becomes 20 - 5 * 20 * 0.016 =
    // 18.4. A frame of 0.2 s or longer ends the fling at once.
    const float v = m_fFling_Speed - kFling_Decay * m_fFling_Speed * e;
    // A speed that crosses or reaches 0 stops.
    m_fFling_Speed = (v == 0.f || (v > 0.f) != (m_fFling_Speed > 0.f)) ? 0.f : v;
    Place_Page(Clamp_Top(m_fPage_Top[m_nTab] + m_fFling_Speed));
}

void Scene_CHAR_Diary::Callback_Close(engine::Ref*) { Screen_Util::Show_Scene(Scene_CHAR_Book::create()); }
