/*
 * Runs coupon redemption as a cycle of panels: pick a kind from the list, type the code, send it,
 * see the rewards, return to the list. To change panels, the open one is shrunk and its _End
 * callback hides it, then opens the next panel or starts a request. Start allows one request at a
 * time, on a thread of its own. That thread stores its results and then raises an atomic flag,
 * which updateTime_Process takes on the next frame to choose the panel that follows. The chosen
 * kind and the typed code stay in the box between these steps, so a retry can send them again.
 */
#include "Util_Coupon_Box.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "Scene_Base.h"
#include "Screen_Place.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Effect_Egg_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Util_Coupon_Box";
const char* const kClick = "SOUND_UI_Click.wav";
const int kPanel_Z = 10;
// Far above kPanel_Z, so the rewards cover whichever panel is showing.
const int kEgg_Z = 100000;
const float kShrink_Time = 0.1f;
const char* const kButtons = "Btn_Etc(113x51).png";
const engine::Rect kClose_Cell(0, 204, 113, 51);  // also the failure popup's OK

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

// The key picture of key k on a page (1 upper case, 0 lower case).
engine::Rect Key_Rect(int k, int page) {
    // The case and delete keys have one picture for both pages. They sit in the sheet right after
    // the last lower case letters: key 35 is at x 84, y 460, and these two follow at x 168 and
    // 252.
    if (k == Util_Coupon_Box::KEY_CASE) return engine::Rect(168, 460, 84, 46);
    if (k == Util_Coupon_Box::KEY_DELETE) return engine::Rect(252, 460, 84, 46);
    // The sheet has six keys to a row. Digits and upper case letters fill the first six rows (6 *
    // 46 = 276), and the lower case letters start below them. Key 16 on page 0 is letter 6, so
    // column 0 of the second lower case row: x 0, y 322.
    if (k >= 10 && page == 0) return engine::Rect(((k - 10) % 6) * 84.f, 276.f + ((k - 10) / 6) * 46.f, 84, 46);
    return engine::Rect((k % 6) * 84.f, (k / 6) * 46.f, 84, 46);
}

// The glyph of the character typed with key k on a page.
engine::Rect Glyph_Rect(int k, int page) {
    // Same layout as the key sheet with 22 x 30 cells, so the lower case part starts at 6 * 30 =
    // 180. Key 35 on page 0 is letter 25: x 22, y 300.
    if (k >= 10 && page == 0) return engine::Rect(((k - 10) % 6) * 22.f, 180.f + ((k - 10) / 6) * 30.f, 22, 30);
    return engine::Rect((k % 6) * 22.f, (k / 6) * 30.f, 22, 30);
}

// Keys 0 to 8 type 1 to 9, key 9 types 0 and keys 10 to 35 type letters: key 12 gives c on page 0
// and C on page 1. The case and delete keys must not get here; Press_Key handles them first.
char Key_Char(int k, int page) {
    if (k <= 8) return static_cast<char>('1' + k);
    if (k == 9) return '0';
    return static_cast<char>((page == 0 ? 'a' : 'A') + (k - 10));
}

// Does nothing while the global spinner does not exist.
void Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

}  // namespace

// ===========================================================================
// init
// ===========================================================================

Util_Coupon_Box::Util_Coupon_Box() : m_Net(this) {}

Util_Coupon_Box::~Util_Coupon_Box() = default;

bool Util_Coupon_Box::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Sizes are drawn for a 480 x 800 screen and each axis is stretched by itself: a 720 x 1280
    // window gives 1.5 and 1.6. Both must be set before the Build_ calls, which scale their nodes
    // with them.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    setTouchEnabled(true);

    m_pDim = Screen_Place::Dimmer(this, 0);
    Build_List_Panel();
    Build_Code_Panel();
    Build_Failure_Popup();

    // The box works without this popup, so a failure is only logged. updateTime_Process treats a
    // missing popup as one already closed and goes on to the list.
    m_pEgg_Box = engine::createObject<Util_Effect_Egg_Box>();
    if (m_pEgg_Box)
        addChild(m_pEgg_Box, kEgg_Z);
    else
        QV_LOGE(kTag, "the egg reward popup could not be built");
    // Request results reach the screen only through this update; without it a raised flag would
    // never be taken.
    schedule(&Util_Coupon_Box::updateTime_Process);
    return true;
}

void Util_Coupon_Box::Build_List_Panel() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pList_Panel = engine::Layer::create();
    engine::Sprite* panel = Cell("UI_Egg_Pop(460x333).png", 0, 0, 460, 333);
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.width, 0.5f * win.height);
    m_pList_Panel->addChild(panel, 0);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pList_Close = build.Button(kButtons, kClose_Cell, this, &Util_Coupon_Box::Callback_Close);
    m_pList_Menu = build.Row(m_pList_Panel, 1, {m_pList_Close}, engine::Point(0.5f, 0.355f), 0.f);
    m_pList_Panel->setVisible(false);
    addChild(m_pList_Panel, kPanel_Z);
}

void Util_Coupon_Box::Build_Code_Panel() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pCode_Panel = engine::Layer::create();
    // Scales each node by itself, because the panel layer is not given the screen factors here.
    auto put = [this](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x, y);
        m_pCode_Panel->addChild(n, z);
    };
    put(Cell("UI_Egg_Pop(460x333).png", 0, 0, 460, 333), 0.5f * w, 0.75f * h, 0);
    put(Cell("UI_Egg_Bg_Inputbox(398x32).png", 0, 0, 398, 33), 0.5f * w, 0.8f * h, 1);

    // Its disabled image is a cell of its own.
    m_pOK = engine::MenuItem::create(Cell(kButtons, 0, 459, 113, 51), Cell(kButtons, 0, 459, 113, 51),
                                     Cell(kButtons, 113, 459, 113, 51), this, &Util_Coupon_Box::Callback_INPUT_Change);
    m_pOK->setScaleX(m_fScale_X);
    m_pOK->setScaleY(m_fScale_Y);
    m_pOK->setPosition(0.5f * w, 0.738f * h);
    // Off until Press_Key counts a full code.
    m_pOK->setEnabled(false);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pCode_Close =
        build.Button(kButtons, kClose_Cell, engine::Point(0.5f, 0.607f), this, &Util_Coupon_Box::Callback_INPUT_Close);
    m_pCode_Menu = build.Menu(m_pCode_Panel, 2, {m_pOK, m_pCode_Close});

    put(engine::Label::create("输入优惠券可以获得各种礼物", "Arial", 18), 0.5f * w, 0.678f * h, 1);
    engine::Label* hint = engine::Label::create("请输入优惠券", "Arial", 22);
    put(hint, 0.64f * w, 0.89f * h, 1);
    hint->setVisible(false);

    // Five keys to a row: keys 0 to 34 fill rows 0 to 6 and key 35 starts row 7. By the same rule
    // keys 36 and 37 would fall in columns 1 and 2; they are moved to the right end instead. Key
    // 12 is in row 2, column 2, at 0.49 of the width and 0.38 of the height.
    for (int k = 0; k < KEY_COUNT; ++k) {
        int row = k / 5, col = k % 5;
        if (k == KEY_CASE) row = 7, col = 3;
        if (k == KEY_DELETE) row = 7, col = 4;
        // Page 1, the same as the initial m_Page, so pictures and typed characters agree from the
        // start.
        m_pKey[k] = engine::Sprite::create("UI_Egg_Btn_Code(84x46).png", Key_Rect(k, 1));
        put(m_pKey[k], 0.13f * w + col * 0.18f * w, 0.51f * h - row * 0.065f * h, 1);
    }
    for (int p = 0; p < CODE_LENGTH; ++p) {
        // Clear_Code and Move_Cursor use the same 0.11 start, and Move_Cursor the same 0.052 step.
        // They must be changed together or the cursor leaves its cell. The last cell, 15, is at
        // 0.89 of the width.
        const float x = 0.11f * w + p * 0.052f * w;
        m_pCell[p] = Cell("UI_Egg_Code(22x30).png", 0, 0, 22, 30);
        m_pCell[p]->setVisible(false);
        put(m_pCell[p], x, 0.8f * h, 2);
        // Invisible, but they take touches.
        m_pInput_Box[p] = Cell("UI_Egg_Inputbox_w(22x30).png", 0, 0, 22, 30);
        m_pInput_Box[p]->setOpacity(0);
        put(m_pInput_Box[p], x, 0.8f * h, 3);
    }
    m_pCursor = Cell("UI_Egg_Inputbox(22x30).png", 0, 0, 22, 30);
    m_pCursor->runAction(engine::RepeatForever::create(engine::Sequence::create({engine::FadeIn::create(0.2f), engine::FadeOut::create(0.5f)})));
    // A starting place only: the panel is first opened by Callback_List_End, which has Clear_Code
    // put the cursor on cell 0 beforehand.
    put(m_pCursor, 0.1f * w, 0.8f * h, 4);
    m_pCode_Panel->setVisible(false);
    addChild(m_pCode_Panel, kPanel_Z);
}

void Util_Coupon_Box::Build_Failure_Popup() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pFailure_Popup = engine::Layer::create();
    auto put = [this](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x, y);
        m_pFailure_Popup->addChild(n, z);
    };
    put(Cell("Pop_common(460x333).png", 0, 0, 460, 333), 0.5f * w, 0.5f * h, 0);
    put(engine::Label::create("优惠券兑换失败", "Arial", 20), 0.5f * w, 0.6f * h, 1);
    put(engine::Label::create("不存在的优惠券号码或者输入错误，\n请重试", "Arial", 22), 0.5f * w, 0.5f * h, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pFailure_OK = build.Button(kButtons, kClose_Cell, this, &Util_Coupon_Box::Callback_Alarm_Close);
    m_pFailure_Menu = build.Row(m_pFailure_Popup, 1, {m_pFailure_OK}, engine::Point(0.5f, 0.355f), 0.f);
    m_pFailure_Popup->setVisible(false);
    addChild(m_pFailure_Popup, kPanel_Z);
}

// Replaces the rows of the previous list with the kinds now in g_Info. Old labels and menus are
// taken off the panel before m_Rows forgets them, otherwise they would stay on screen under the
// new ones.
void Util_Coupon_Box::Build_Rows() {
    for (Row& row : m_Rows) {
        row.m_pLabel->removeFromParent();
        row.m_pMenu->removeFromParent();
    }
    m_Rows.clear();
    const engine::Size& win = engine::Director::instance().getWinSize();
    std::vector<COUPON_INFO> kinds;
    {
        // The kinds are copied under the lock and the nodes are built after it, so a request
        // thread that needs the table does not wait for the drawing work. With no table the copy
        // stays empty and the list has no rows.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (g_Info.m_pCoupon) kinds.assign(g_Info.m_pCoupon, g_Info.m_pCoupon + g_Info.m_Coupon_Count);
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Rows go down from 0.58 of the height in steps of 0.047: row 2 is at 0.486.
        const float y = 0.58f * win.height - static_cast<float>(i) * 0.047f * win.height;
        char name[sizeof kinds[i].m_Name];
        // The precision bounds the read as well as the write, so a name that fills its field
        // without a terminator is still handled and loses its last byte.
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), kinds[i].m_Name);
        Row row;
        row.m_Kind = kinds[i].m_Kind;
        row.m_pLabel = engine::Label::create(name, "Arial", 18);
        // Anchored at the left edge, so names of different lengths start at the same x.
        row.m_pLabel->setAnchorPoint(engine::Point(0, 0.5f));
        row.m_pLabel->setScaleX(m_fScale_X);
        row.m_pLabel->setScaleY(m_fScale_Y);
        row.m_pLabel->setPosition(0.1f * win.width, y);
        m_pList_Panel->addChild(row.m_pLabel, 1);
        // At the picture's size, in a menu scaled about its position.
        row.m_pButton = Menu_Builder(1.f, 1.f).Button("UI_Egg_Btn_Change(132x28).png", engine::Rect(0, 0, 132, 28),
                                                      this, &Util_Coupon_Box::Callback_List);
        // The tag is how Callback_List learns the kind, as all rows share that callback.
        row.m_pButton->setTag(row.m_Kind);
        row.m_pMenu = Menu_Ex::create(row.m_pButton, nullptr);
        row.m_pMenu->m_Scale_X = 1.f;
        row.m_pMenu->m_Scale_Y = 1.f;
        row.m_pMenu->setScaleX(m_fScale_X);
        row.m_pMenu->setScaleY(m_fScale_Y);
        row.m_pMenu->setPosition(0.75f * win.width, y);
        m_pList_Panel->addChild(row.m_pMenu, 1);
        m_Rows.push_back(row);
    }
}

engine::MenuItem* Util_Coupon_Box::Get_Row_Button(int i) const {
    return (i >= 0 && i < Row_Count()) ? m_Rows[static_cast<size_t>(i)].m_pButton : nullptr;
}

engine::Label* Util_Coupon_Box::Get_Row_Label(int i) const {
    return (i >= 0 && i < Row_Count()) ? m_Rows[static_cast<size_t>(i)].m_pLabel : nullptr;
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Util_Coupon_Box::updateTime_Process(float) {
    // The exchange takes the flag once and clears it in the same step. Its acquire pairs with the
    // release store in NET_COUPON_LIST, so what that thread wrote before the store is visible
    // here.
    if (m_List_Received.exchange(0, std::memory_order_acquire) != 0) {
        Build_Rows();
        m_bOpen = true;
        m_pDim->setVisible(true);
        Open_Panel(m_pList_Panel);
    }
    if (m_Check_Received.exchange(0, std::memory_order_acquire) != 0) {
        std::string title;
        {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            // A kind that is not in the table leaves the title empty, and if a kind occurs twice
            // the last name wins. The name is read no further than its field.
            for (int i = 0; g_Info.m_pCoupon && i < g_Info.m_Coupon_Count; ++i)
                if (g_Info.m_pCoupon[i].m_Kind == m_Kind) title.assign(g_Info.m_pCoupon[i].m_Name, strnlen(g_Info.m_pCoupon[i].m_Name, sizeof g_Info.m_pCoupon[i].m_Name - 1));
        }
        if (m_pEgg_Box) m_pEgg_Box->On(title.c_str(), m_Reward_Count, m_Reward_Type, m_Reward_Value);
        // Set even when there is no egg popup: the next update then finds nothing visible and
        // takes the branch below, which brings the list back.
        m_Egg_Open = 1;
    } else if (m_Egg_Open == 1 && (!m_pEgg_Box || !m_pEgg_Box->m_pBox_Layer || !m_pEgg_Box->m_pBox_Layer->isVisible())) {
        m_Egg_Open = 0;
        m_pDim->setVisible(true);
        // The rows built earlier are shown again; no new list is asked for.
        Open_Panel(m_pList_Panel);
    }
    // Closing this popup leads back to the code panel with the typed code kept.
    if (m_Check_Refused.exchange(0, std::memory_order_acquire) != 0) Open_Panel(m_pFailure_Popup);
    // Holds the packet type of a request that could not start or that got a result without a
    // handling of its own; 0 means nothing happened.
    const int other = m_Other_Result.exchange(0, std::memory_order_acquire);
    if (other == PT_CS_COUPON_LIST) {
        // No list to show: the box closes and the settings take input again.
        m_pDim->setVisible(false);
        m_bOpen = false;
    } else if (other == PT_CS_COUPON_CHK) {
        Open_Panel(m_pCode_Panel);
    }
}

// ===========================================================================
// callbacks
// ===========================================================================

void Util_Coupon_Box::On() {
    // The box counts as open from the moment the request is made, so a second call during the wait
    // does not ask again. If the list cannot be had, updateTime_Process clears m_bOpen.
    if (m_bOpen) return;
    m_bOpen = true;
    Start(PT_CS_COUPON_LIST);
}

void Util_Coupon_Box::Open_Panel(engine::Node* panel) { Popup_Kit::Open(nullptr, panel); }

// end runs on this box after the closing, through a plain pointer, so the box must still exist
// then.
void Util_Coupon_Box::Shrink(engine::Node* panel, void (Util_Coupon_Box::*end)()) {
    // The kit's closing, in the box's own shorter time.
    Popup_Kit::Close(panel, [this, end] { (this->*end)(); }, kShrink_Time);
}

void Util_Coupon_Box::Callback_List(engine::Ref* sender) {
    Play(kClick);
    // The kind is kept for the later check request; without a sender it becomes 0.
    m_Kind = sender ? static_cast<engine::Node*>(sender)->getTag() : 0;
    Shrink(m_pList_Panel, &Util_Coupon_Box::Callback_List_End);
}

void Util_Coupon_Box::Callback_List_End() {
    m_pList_Panel->setVisible(false);
    // Each choice of a kind starts with an empty code and upper case keys, set while the panel is
    // still hidden.
    Clear_Code();
    m_Page = 1;
    Show_Page();
    Open_Panel(m_pCode_Panel);
}

void Util_Coupon_Box::Callback_Close(engine::Ref*) {
    Play(kClick);
    Shrink(m_pList_Panel, &Util_Coupon_Box::Callback_Close_End);
}

void Util_Coupon_Box::Callback_Close_End() {
    m_pDim->setVisible(false);
    m_pList_Panel->setVisible(false);
    // From here On can open the box again, and it then asks for a fresh list.
    m_bOpen = false;
}

void Util_Coupon_Box::Callback_INPUT_Close(engine::Ref*) {
    Play(kClick);
    Shrink(m_pCode_Panel, &Util_Coupon_Box::Callback_INPUT_Close_End);
}

void Util_Coupon_Box::Callback_INPUT_Close_End() {
    m_pCode_Panel->setVisible(false);
    // The dimmer was left on, so only the panel has to be opened.
    Open_Panel(m_pList_Panel);
}

void Util_Coupon_Box::Callback_INPUT_Change(engine::Ref*) {
    Play(kClick);
    const size_t length = strnlen(m_Code, sizeof m_Code);
    // The code is a secret of the player's: its length only.
    QV_LOGD(kTag, "COUPON : (code) [%lu]", static_cast<unsigned long>(length));
    // Checks the length again, independently of the button's state. strnlen stops at the first
    // empty place, so a code with a gap at index 4 counts as 4 and is not sent.
    if (length != CODE_LENGTH) return;
    Shrink(m_pCode_Panel, &Util_Coupon_Box::Callback_INPUT_Change_End);
}

void Util_Coupon_Box::Callback_INPUT_Change_End() {
    m_pCode_Panel->setVisible(false);
    m_pOK->setEnabled(false);
    // Started only after the panel is hidden: ccTouchesBegan then ignores the keys, so m_Code
    // stays as it was typed for a retry.
    Start(PT_CS_COUPON_CHK);
}

void Util_Coupon_Box::Callback_Alarm_Close(engine::Ref*) {
    Play(kClick);
    Shrink(m_pFailure_Popup, &Util_Coupon_Box::Callback_Alarm_Close_End);
}

void Util_Coupon_Box::Callback_Alarm_Close_End() {
    m_pFailure_Popup->setVisible(false);
    Open_Panel(m_pCode_Panel);
}

// A retry goes through Start, which copies the kind and code again. Any action other than retry
// and give up just switches the spinner off.
void Util_Coupon_Box::Result_Alarm_Box(int packetType, int action) {
    Spinner(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        Start(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(m_pOwner);
    }
}

// ===========================================================================
// the keypad
// ===========================================================================

void Util_Coupon_Box::Clear_Code() {
    for (engine::Sprite* cell : m_pCell) cell->setVisible(false);
    // Clears all 20 bytes. Typing writes only indexes 0 to 15, so the zeros behind them keep the
    // text terminated.
    std::memset(m_Code, 0, sizeof m_Code);
    m_Cursor = 0;
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pCursor->setPositionX(0.11f * win.width);
    m_pCursor->setVisible(true);
}

void Util_Coupon_Box::Show_Page() {
    // Digits, case and delete look alike on both pages, so only the letter keys change. Characters
    // already typed keep their case.
    for (int k = 10; k < 36; ++k) m_pKey[k]->setTextureRect(Key_Rect(k, m_Page));
}

void Util_Coupon_Box::Move_Cursor(int position) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Position 3 gives 0.11 + 0.156 = 0.266 of the width, the centre of cell 3.
    m_pCursor->setPositionX(0.11f * win.width + position * 0.052f * win.width);
    m_pCursor->setVisible(true);
}

void Util_Coupon_Box::Press_Key(int k) {
    Play(kClick);
    engine::Sprite* key = m_pKey[k];
    // Ends the animation of a previous press. The new one finishes at the absolute normal scale,
    // so quick presses do not leave the key small.
    key->stopAllActions();
    key->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.9f * m_fScale_X, 0.9f * m_fScale_Y),
                                             engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
    if (k == KEY_CASE) {
        // With a full code the cursor is at 16 and the case key has no effect, as nothing more can
        // be typed.
        if (m_Cursor < CODE_LENGTH) {
            m_Page = m_Page == 1 ? 0 : 1;
            Show_Page();
        }
    } else if (k == KEY_DELETE) {
        // Clears the cell under the cursor, then steps left, stopping at 0. After typing AB the
        // cursor is at 2: the first press finds cell 2 empty and moves to 1, the second clears the
        // B and moves to 0.
        if (m_Cursor < CODE_LENGTH) {
            m_pCell[m_Cursor]->setVisible(false);
            m_Code[m_Cursor] = '\0';
            if (m_Cursor > 0) --m_Cursor;
        } else {
            // Behind a full code there is no cell to clear, so this press only puts the cursor on
            // cell 15; the next one clears it.
            m_Cursor = CODE_LENGTH - 1;
        }
        Move_Cursor(m_Cursor);
    } else if (m_Cursor < CODE_LENGTH) {
        // Overwrites whatever is at the cursor, so after a touch on cell 5 a key replaces the
        // sixth character and the rest stay.
        m_Code[m_Cursor] = Key_Char(k, m_Page);
        m_pCell[m_Cursor]->setTextureRect(Glyph_Rect(k, m_Page));
        m_pCell[m_Cursor]->setVisible(true);
        ++m_Cursor;
        // There is no seventeenth cell to stand on.
        if (m_Cursor == CODE_LENGTH)
            m_pCursor->setVisible(false);
        else
            Move_Cursor(m_Cursor);
    }
    // Counted anew after each key, so deleting from a full code switches OK off and filling the
    // last gap switches it on.
    m_pOK->setEnabled(strnlen(m_Code, sizeof m_Code) == CODE_LENGTH);
}

void Util_Coupon_Box::ccTouchesBegan(const engine::TouchSet& touches) {
    // The keys are the code panel's: not while it is hidden or closing.
    if (touches.empty() || !m_pCode_Panel->isVisible() || !m_pCode_Menu->isEnabled()) return;
    // The bounding boxes of keys and cells are in the panel's coordinates, so the touch is
    // converted first. Only the first touch of a set counts.
    const engine::Point p = m_pCode_Panel->convertToNodeSpace(touches.front()->getLocation());
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (m_pKey[k]->boundingBox().containsPoint(p)) {
            Press_Key(k);
            break;
        }
    }
    // A touched cell becomes the cursor's place even beyond the typed text, and a hidden cursor
    // shows again. Typing there can leave a gap, which the length test in Press_Key catches.
    for (int i = 0; i < CODE_LENGTH; ++i) {
        if (m_pInput_Box[i]->boundingBox().containsPoint(p)) {
            m_Cursor = i;
            Move_Cursor(i);
            break;
        }
    }
}

void Util_Coupon_Box::ccTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) (void)touches.front()->getLocation();
}

// ===========================================================================
// requests
// ===========================================================================

bool Util_Coupon_Box::Start(int packetType) {
    void* (*fn)(void*) = packetType == PT_CS_COUPON_LIST ? &Util_Coupon_Box::do_Socket_Coupon_List
                         : packetType == PT_CS_COUPON_CHK ? &Util_Coupon_Box::do_Socket_Coupon_CHK
                                                          : nullptr;
    if (!fn) return false;
    // Must come before the copies below: a running check reads m_Send_Code on its own thread, and
    // assigning to it meanwhile would be a data race.
    if (m_Net.Busy()) {
        QV_LOGW(kTag, "request %d not started: another one of the box runs", packetType);
        return false;
    }
    m_Send_Kind = m_Kind;
    m_Send_Code.assign(m_Code, strnlen(m_Code, CODE_LENGTH));
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "request %d not started", packetType);
    // A thread that did not start is reported like a failed request, so the next update closes the
    // box (59) or brings the code panel back (61).
    m_Other_Result.store(packetType, std::memory_order_release);
    return false;
}

// Thread entry: the argument is the box itself. The request runs to its end first, then its result
// and packet type go to Net_Thread_End.
void* Util_Coupon_Box::do_Socket_Coupon_List(void* arg) {
    auto* self = static_cast<Util_Coupon_Box*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_COUPON_LIST(), PT_CS_COUPON_LIST);
    return nullptr;
}

void* Util_Coupon_Box::do_Socket_Coupon_CHK(void* arg) {
    auto* self = static_cast<Util_Coupon_Box*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_COUPON_CHK(), PT_CS_COUPON_CHK);
    return nullptr;
}

int Util_Coupon_Box::NET_COUPON_LIST() {
    // A list waiting to be shown is shown first.
    if (m_List_Received.load(std::memory_order_acquire) != 0) return 0;
    std::vector<COUPON_INFO> kinds;
    Net_Request req(PT_CS_COUPON_LIST, "PT_CS_COUPON_LIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    // The reply is read into the local list, then committed to the shared table, and the screen
    // step only raises a flag. The steps hold the locals by reference, so they must not be used
    // after this function returns.
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) Coupon_Read_List(r, kinds);
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) Coupon_Commit_List(kinds);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0)
                m_List_Received.store(1, std::memory_order_release);
            else
                m_Other_Result.store(PT_CS_COUPON_LIST, std::memory_order_release);
        });
    return req.Run();
}

int Util_Coupon_Box::NET_COUPON_CHK() {
    // Rewards not yet taken by updateTime_Process must not be overwritten, so no new check is sent
    // while they wait.
    if (m_Check_Received.load(std::memory_order_acquire) != 0) return 0;
    Coupon_Check check;
    Net_Request req(PT_CS_COUPON_CHK, "PT_CS_COUPON_CHK", &m_Net);
    // The order of these fields is the order in which they are written to the request.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Send_Kind << m_Send_Code.c_str();
    req.With_Spinner()
        .Sent_Line([](int, int) { QV_LOGD(kTag, "Util_Coupon_Box::NET_COUPON_CHK: PT_CS_COUPON_CHK"); })
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) Coupon_Read_Check(r, check);
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) Coupon_Commit_Check(check);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0) {
                // The member arrays have SHOWN_MAX places, so further rewards are left out of the
                // popup; the commit step still gets the whole reply.
                const size_t n = check.m_Rewards.size() < Coupon_Check::SHOWN_MAX ? check.m_Rewards.size() : Coupon_Check::SHOWN_MAX;
                for (size_t i = 0; i < n; ++i) {
                    m_Reward_Type[i] = check.m_Rewards[i].m_Type;
                    m_Reward_Value[i] = check.m_Rewards[i].m_Value;
                }
                m_Reward_Count = static_cast<int>(n);
                // Stored last with release, so whoever sees the 1 also sees the count and the
                // rewards written above.
                m_Check_Received.store(1, std::memory_order_release);
            } else if (r.Result() == 1 || r.Result() == 2) {
                // Results 1 and 2 mean a refused code and show the failure popup; any other
                // nonzero result goes straight back to the code panel.
                m_Check_Refused.store(1, std::memory_order_release);
            } else {
                m_Other_Result.store(PT_CS_COUPON_CHK, std::memory_order_release);
            }
        });
    return req.Run();
}
