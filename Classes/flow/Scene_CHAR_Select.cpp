/*
 * Builds an overlay with one row per friend card, then turns a tap on a row's button into a rent
 * request and a game start through the owning Scene_Ready. The rows are built once in init and
 * afterwards only moved. The request runs on its own thread and hands its outcome over in
 * m_Rent_Done, which updateTime_Process picks up on a later frame to start the game, open the
 * shortage box or give the list back. Self_Run switches the overlay's input around popups, effects
 * and requests, so a popup has to be hidden before input is asked for again.
 */
#include "Scene_CHAR_Select.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "FRIEND_INFO_MGR.h"
#include "Friend_Invite_Info.h"
#include "GAME_INFO_TEXT.h"
#include "Game_Info_Rank.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Scene_Ready.h"
#include "Screen_Place.h"
#include "Sheet_Loop.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
const char* const kTag = "Scene_CHAR_Select";
// In design units of the 480x800 layout, equal to the height of the row picture. It is multiplied
// by m_fScale_Y wherever it is used, both for the row step and for the scroll range.
const float kRow_Height = 80.f;

void Sound(const char* name) { engine::SoundEngine::instance().playEffect(name); }

engine::Sprite* Picture(const char* name, float x, float y, float w, float h) {
    return engine::Sprite::create(name, engine::Rect(x, y, w, h));
}
}  // namespace

// A failed init deletes the object and gives null, so the caller has to check. On success the
// object is autoreleased, and it lasts beyond the current pool only if something retains it, such
// as a parent node.
Scene_CHAR_Select* Scene_CHAR_Select::create(Scene_Ready* owner) {
    auto* s = new Scene_CHAR_Select();
    if (!s->init(owner)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Only the two arrays are freed here. The sprites, labels and menus they point to were added to
// this node as children and go with it.
Scene_CHAR_Select::~Scene_CHAR_Select() {
    delete[] m_pRows;
    delete[] m_pRow_Time;
}

bool Scene_CHAR_Select::init(Scene_Ready* owner) {
    QV_LOGD(kTag, "Scene_CHAR_Select::init");
    if (!Scene_Base::init()) return false;
    m_pReady = owner;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    // The art is drawn for 480x800, and each axis scales on its own: a 720x1280 window gives 1.5
    // across and 1.6 up.
    m_fScale_X = w / 480.f;
    m_fScale_Y = h / 800.f;
    // No friend is picked yet. Callback_List_Friend fills these fields, and Clear_Rent_Fields puts
    // the same values back for a start without a friend.
    g_Info.m_Rent_Play_Index = -1;
    g_Info.m_Rent_Group_Index = -1;
    g_Info.m_Rent_CHAR_Index = -1;
    g_Info.m_Rent_CHAR_Lv = 0;

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    engine::Sprite* bg = engine::Sprite::create("UI_Buddyselect_Bg(480x800).png");
    bg->setPosition(0.5f * w, 0.5f * h);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    addChild(bg, 10);

    // Friends other than the player who show a card, walked within the count.
    auto each_candidate = [](const auto& visit) {
        int seen = 0;
        // The walk ends at the list's count or at a null link, whichever comes first.
        for (const Net_Info_Rank* f = g_Info.m_Friend_List.Get_First(); f && seen < g_Info.m_Friend_List.m_Count;
             f = f->m_pNext, ++seen) {
            // A negative card id means the friend shows no card, and the player's own entry is
            // passed over.
            if (f->m_CHAR_ID >= 0 && f->m_Play_Index != g_Info.m_Play_Index) visit(f);
        }
    };
    // One pass counts and a second builds. Both use the same test, so m_Filled_Rows ends equal to
    // the count and cannot run past the arrays sized from it.
    int candidates = 0;
    each_candidate([&](const Net_Info_Rank*) { ++candidates; });
    // Never fewer than five slots, so the scroll range below cannot turn negative. Two candidates
    // give m_Row_Count 5 but m_Filled_Rows 2, and the unfilled slots have null sprites, which is
    // why the row loops run to m_Filled_Rows.
    m_Row_Count = candidates < VISIBLE_ROWS ? VISIBLE_ROWS : candidates;
    m_pRows = new Game_Info_Rank[m_Row_Count];
    // The empty parentheses set the pointers to null.
    m_pRow_Time = new engine::DigitLabel*[m_Row_Count]();
    each_candidate([&](const Net_Info_Rank* f) { Build_Row(m_Filled_Rows++, f); });
    if (m_Filled_Rows > 0) {
        // Both limits are heights for the centre of row 0. With eight rows in a window 800 high
        // the range is 548 to 788: three hidden rows of 80 can be pulled up, which brings row 3 to
        // where row 0 began.
        m_fScroll_Min = 0.685f * h;
        m_fScroll_Max = m_fScroll_Min + static_cast<float>(m_Row_Count - VISIBLE_ROWS) * kRow_Height * m_fScale_Y;
        Place_Rows(m_fScroll_Min);
    }
    // This needs the rows in place, because it judges them by their bounding boxes. It turns off
    // the buttons of rows that begin below the list window.
    Band_Buttons();

    engine::MenuItem* close = engine::MenuItem::create(Picture("Btn_x(60x60).png", 0, 0, 60, 60),
                                                       Picture("Btn_x(60x60).png", 0, 0, 60, 60), nullptr, this,
                                                       &Scene_CHAR_Select::Callback_Back);
    close->setPosition(0.9f * w, 0.82f * h);
    engine::MenuItem* start = engine::MenuItem::create(Picture("Btn_Nobuddy_Start(238x73).png", 0, 0, 238, 73),
                                                       Picture("Btn_Nobuddy_Start(238x73).png", 0, 73, 238, 73),
                                                       nullptr, this, &Scene_CHAR_Select::Callback_Start);
    start->setPosition(0.5f * w, 0.18f * h);
    // The overlay's buttons are drawn at their pictures' size.
    const Menu_Builder unscaled(1.f, 1.f);
    m_pMenu = unscaled.Menu(this, 10, {close, start});
    // Laid over the start button at the same centre and blended additively, so it brightens the
    // button instead of covering it.
    engine::Sprite* glow = Picture(kBig_Btn_Glow, 0, 0, 238, 73);
    glow->setBlendFunc(engine::BlendFunc::additive());
    glow->setPosition(0.5f * w, 0.18f * h);
    glow->runAction(Make_Big_Btn_Glow());
    addChild(glow, 10);

    // Kept hidden until Play_Start_Effect shows it, and reused for both ways of starting.
    m_pStart_Effect = engine::Sprite::create("UI_Buddyselect_Eff_Choco(52x52).png");
    m_pStart_Effect->setPosition(0.5f * w, 0.27f * h);
    m_pStart_Effect->setVisible(false);
    addChild(m_pStart_Effect, 10);

    m_pDim = Screen_Place::Dimmer(this, 100);

    m_pPay_Popup = engine::Layer::create();
    engine::Sprite* panel = Picture("Pop_common(460x333).png", 0, 0, 460, 333);
    panel->setPosition(0.5f * w, 0.5f * h);
    m_pPay_Popup->addChild(panel, 0);
    char text[256];
    // The text is made once, here, and the label is not kept in a member, so a later change of the
    // value does not reach the popup.
    g_TEXT.Format_Text(text, sizeof text, 55, g_Info.m_Review_Value[0]);
    engine::Label* price = engine::Label::create(text, "Arial", 24);
    price->setColor(engine::Color3B(0, 0, 0));
    price->setPosition(0.5f * w, 0.54f * h);
    m_pPay_Popup->addChild(price, 1);
    // Close and pay, as the places' paid skips have them.
    engine::MenuItem* no = unscaled.Button("Btn_Etc(113x51).png", engine::Rect(0, 204, 113, 51), this,
                                           &Scene_CHAR_Select::Callback_Jewel_Close);
    engine::MenuItem* yes = unscaled.Button("Btn_Etc(113x51).png", engine::Rect(226, 204, 113, 51), this,
                                            &Scene_CHAR_Select::Callback_Jewel_Love);
    unscaled.Row(m_pPay_Popup, 2, {no, yes}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
    m_pPay_Popup->setVisible(false);
    addChild(m_pPay_Popup, 100);

    m_pInfo_Popup = engine::Layer::create();
    engine::Sprite* info_bg = engine::Sprite::create("Card_Info_Bg(404x388).png");
    info_bg->setPosition(0.5f * w, 0.5f * h);
    m_pInfo_Popup->addChild(info_bg, 0);
    engine::MenuItem* ok = engine::MenuItem::create(Picture("Card_Info_Btn(128x42).png", 0, 0, 128, 42),
                                                    Picture("Card_Info_Btn(128x42).png", 0, 42, 128, 42), nullptr,
                                                    this, &Scene_CHAR_Select::Callback_CHAR_Info_Close);
    ok->setPosition(0.5f * w, 0.305f * h);
    engine::MenuItem* x = engine::MenuItem::create(Picture("Btn_x(60x60).png", 0, 0, 60, 60),
                                                   Picture("Btn_x(60x60).png", 0, 0, 60, 60), nullptr, this,
                                                   &Scene_CHAR_Select::Callback_CHAR_Info_Close);
    x->setPosition(0.85f * w, 0.705f * h);
    unscaled.Menu(m_pInfo_Popup, 200, {ok, x});
    m_pInfo_Popup->setVisible(false);
    addChild(m_pInfo_Popup, 100);

    schedule(&Scene_CHAR_Select::updateTime_Process);
    return true;
}

// The index r ties a row together: it is the slot in m_pRows, the slot in m_pRow_Time and the tag
// on the rent button. Nodes are created without a position, so Place_Rows has to follow before the
// row can be shown.
void Scene_CHAR_Select::Build_Row(int r, const Net_Info_Rank* f) {
    Game_Info_Rank& row = m_pRows[r];
    row.m_Play_Index = f->m_Play_Index;
    row.m_Group_Index = f->m_Group_Index;
    row.m_pBG = Picture("List_Common(426x80).png", 0, 320, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    addChild(row.m_pBG, 1);
    row.m_pHead = RankInfo::createHead(f->m_Pic, f->m_User_Type);
    // The head picture may be missing. The row then goes without one, and Place_Rows makes the
    // same check.
    if (row.m_pHead) {
        row.m_pHead->setScaleX(0.5f * m_fScale_X);
        row.m_pHead->setScaleY(0.5f * m_fScale_Y);
        addChild(row.m_pHead, 2);
    }
    row.m_CHAR_ID = f->m_CHAR_ID;
    row.m_CHAR_Lv = f->m_wCHAR_Lv;
    row.m_CHAR.Init_GAME_INFO_CHAR(this, 2, 0, f->m_CHAR_ID, f->m_wCHAR_Lv, 0.264f, 1);
    // The names are copied into the row and cut to its fields, always with a closing zero byte.
    std::snprintf(row.m_Nickname, sizeof row.m_Nickname, "%s", f->m_Nickname);
    std::snprintf(row.m_Open_ID, sizeof row.m_Open_ID, "%s", f->m_Open_ID);
    row.m_pNickname_Label = engine::Label::create(row.m_Nickname, "Arial", 22);
    row.m_pNickname_Label->setColor(engine::Color3B(64, 64, 64));
    addChild(row.m_pNickname_Label, 2);
    // Badges lie five to a line in the sheet, starting with level 1. Level 8 becomes index 7, the
    // cell at x 100, y 20. Levels below 1 use the first badge.
    const int lv = f->m_Lv < 1 ? 0 : f->m_Lv - 1;
    row.m_pLv_Badge = Picture("Cha_Lv_02(50x20).png", static_cast<float>(lv % 5 * 50), static_cast<float>(lv / 5 * 20), 50, 20);
    addChild(row.m_pLv_Badge, 2);
    engine::MenuItem* rent = engine::MenuItem::create(Picture("Btn_Common(81x62).png", 0, 372, 81, 62),
                                                      Picture("Btn_Common(81x62).png", 0, 372, 81, 62), nullptr,
                                                      this, &Scene_CHAR_Select::Callback_List_Friend);
    rent->setTag(r);
    // Each row has a menu of its own so that Band_Buttons can switch off one row's button without
    // touching the others.
    row.m_pRent_Menu = Menu_Builder(1.f, 1.f).Menu(this, 3, {rent});
    m_pRow_Time[r] = engine::DigitLabel::create("00:00", "No_Common_Tiny(13x20).png", 13, 20, 33);
    // Shown by updateTime_Process once the friend has a cool-down running.
    m_pRow_Time[r]->setVisible(false);
    addChild(m_pRow_Time[r], 3);
}

// Lays the whole list out from the centre of row 0, each further row one scaled row height lower.
// At scale 1 with 548 given, row 2 is centred at 388. Parts sit at fractions of the row's box,
// where x is its left edge and y its bottom edge, so a row's parts move together.
void Scene_CHAR_Select::Place_Rows(float firstCentreY) {
    const float rw = 426.f * m_fScale_X, rh = kRow_Height * m_fScale_Y;
    const float x = 0.5f * engine::Director::instance().getWinSize().width - 0.5f * rw;
    for (int r = 0; r < m_Filled_Rows; ++r) {
        Game_Info_Rank& row = m_pRows[r];
        const float cy = firstCentreY - static_cast<float>(r) * rh;
        const float y = cy - 0.5f * rh;
        row.m_pBG->setPosition(x + 0.5f * rw, cy);
        if (row.m_pHead) row.m_pHead->setPosition(x + 0.09f * rw, y + 0.5f * rh);
        row.m_CHAR.Set_Position(x + 0.7f * rw, y + 0.5f * rh, 0.f);
        row.m_pNickname_Label->setPosition(x + 0.3f * rw, y + 0.7f * rh);
        row.m_pLv_Badge->setPosition(x + 0.18f * rw, y + 0.7f * rh);
        // The menu node stays where it is and its item is moved, as the item carries the position
        // of the button.
        for (engine::Node* item : row.m_pRent_Menu->getChildren()) item->setPosition(x + 0.89f * rw, y + 0.5f * rh);
        m_pRow_Time[r]->setPosition(x + 0.18f * rw, y + 0.35f * rh);
    }
}

// Rows wholly outside the list window cannot be rented from.
void Scene_CHAR_Select::Band_Buttons() {
    const float h = engine::Director::instance().getWinSize().height;
    for (int r = 0; r < m_Filled_Rows; ++r) {
        const engine::Rect box = m_pRows[r].m_pBG->boundingBox();
        // In a window 800 high the limits are 220 and 576. A row spanning 188 to 268 still reaches
        // in and keeps its button, while one spanning 108 to 188 loses it. This uses setEnabled,
        // whereas Self_Run uses setTouchEnabled on the same menus, so turning the list back on
        // does not undo this choice.
        const bool out = box.getMinY() > 0.72f * h || box.getMaxY() < 0.275f * h;
        m_pRows[r].m_pRent_Menu->setEnabled(!out);
    }
}

// The touch band is a little wider than the window in Band_Buttons: 204 to 592 for a height of
// 800, with both ends included.
bool Scene_CHAR_Select::In_Band(float y) const {
    const float h = engine::Director::instance().getWinSize().height;
    return y >= 0.255f * h && y <= 0.74f * h;
}

// Gives the row under a point, or -1 when there is none. It does not look at the list window, so
// the touch handlers test In_Band first to keep scrolled-out rows from being hit.
int Scene_CHAR_Select::Row_At(const engine::Point& p) const {
    for (int r = 0; r < m_Filled_Rows; ++r) {
        if (m_pRows[r].m_pBG->boundingBox().containsPoint(p)) return r;
    }
    return -1;
}

// Switches the overlay's touches, its back key, the row menus and the bottom menu together. A
// request to turn on becomes a turn off while either popup is visible, so both popups must exist
// by the time this is called with true.
void Scene_CHAR_Select::Self_Run(bool run) {
    // The list stays off under its popups.
    if (run && (m_pPay_Popup->isVisible() || m_pInfo_Popup->isVisible())) run = false;
    setTouchEnabled(run);
    setKeypadEnabled(run);
    for (int r = 0; r < m_Filled_Rows; ++r) m_pRows[r].m_pRent_Menu->setTouchEnabled(run);
    if (m_pMenu) m_pMenu->setTouchEnabled(run);
}

void Scene_CHAR_Select::onExit() {
    // A rent still running shows nothing on a screen that is gone, and the
    // alarm box never answers an overlay that is gone.
    m_Net.Leave();
    // Cleared only while this overlay is the one registered, so a base set by another screen is
    // left alone.
    if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->Get_Base() == this) gp_Util_Alarm_Box->Set_Base(nullptr);
    Scene_Base::onExit();
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_CHAR_Select::updateTime_Process(float) {
    {
        // The rent request's commit and the timer change the list on their threads.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // Entries are matched to rows by play index. An entry whose friend has no row here changes
        // nothing on screen.
        for (const Friend_Invite_Info* e = g_Info.m_Rent_Friend_List.Get_First(); e; e = e->m_pNext) {
            for (int r = 0; r < m_Filled_Rows; ++r) {
                if (m_pRows[r].m_Play_Index != e->m_ID || !m_pRow_Time[r]) continue;
                engine::DigitLabel* label = m_pRow_Time[r];
                const float left = e->m_fTime;
                if (left > 0.f) {
                    if (!label->isVisible()) label->setVisible(true);
                    // Whole seconds, rounded down: 125.7 shows as 02:05. Minutes are not folded
                    // into hours, so 3725 shows as 62:05.
                    const int s = static_cast<int>(left);
                    char text[16];
                    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
                    label->setString(text);
                } else if (label->isVisible()) {
                    label->setVisible(false);
                }
                break;
            }
        }
    }
    // Taking the reply and clearing it is one atomic step, so each reply is handled once. The
    // acquire pairs with the release store in NET_CARD_RENT and makes what that thread wrote
    // earlier visible here.
    const int reply = m_Rent_Done.exchange(RENT_NONE, std::memory_order_acq_rel);
    if (reply == RENT_NONE) return;
    // The request is over, so the alarm box answers the pre-game screen again, unless another base
    // has been set in the meantime.
    if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->Get_Base() == this) gp_Util_Alarm_Box->Set_Base(m_pReady);
    if (reply == RENT_DONE) {
        // Input stays off while the effect plays, and Friend_Start turns it on again at the end.
        Self_Run(false);
        Play_Start_Effect(&Scene_CHAR_Select::Friend_Start);
    } else if (reply == RENT_SHORT) {
        To_Jewel_Shortage();
    } else {
        // For any other result nothing starts, and the list can be used again.
        Self_Run(true);
    }
}

// ===========================================================================
// Touch and keys
// ===========================================================================

void Scene_CHAR_Select::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    if (!In_Band(p.y)) return;
    m_fTouch_Start_Y = p.y;
    if (m_Filled_Rows == 0) return;
    m_bTouch_On_Row = false;
    // Forget the last pick first, so a touch that lands beside the rows cannot open the card of an
    // earlier one.
    m_Current_Select_Index = -1;
    if (!isVisible()) return;
    QV_LOGD(kTag, "Scene_CHAR_Select::ccTouchesBegan: visible = %d", isVisible() ? 1 : 0);
    const int r = Row_At(p);
    if (r < 0) return;
    m_bTouch_On_Row = true;
    // Measured from row 0 and not from the touched row, because Place_Rows takes the centre of row
    // 0. With row 0 at 548 and the finger at 400 the offset is 148, and a move to 430 puts row 0
    // at 578.
    m_fTouch_Offset = m_pRows[0].m_pBG->getPositionY() - p.y;
    m_Current_Select_Index = r;
    QV_LOGD(kTag, "Scene_CHAR_Select::ccTouchesBegan: m_Current_Select_Index = %d", r);
}

void Scene_CHAR_Select::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // More than 10 units of vertical travel makes this a drag. The value -1000 marks that for the
    // rest of the touch, so coming back to the start point does not make it a tap again.
    if (p.y - m_fTouch_Start_Y > 10.f || m_fTouch_Start_Y - p.y > 10.f) m_fTouch_Start_Y = -1000.f;
    Band_Buttons();
    // Up to five rows fit in the window, so the list scrolls only from the sixth.
    if (!In_Band(p.y) || !m_bTouch_On_Row || m_Row_Count <= VISIBLE_ROWS || m_Filled_Rows == 0) return;
    float y = p.y + m_fTouch_Offset;
    if (y < m_fScroll_Min) y = m_fScroll_Min;
    if (y > m_fScroll_Max) y = m_fScroll_Max;
    Place_Rows(y);
}

void Scene_CHAR_Select::ccTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    if (!In_Band(p.y)) return;
    // A tap has not been marked as a drag and ends within 10 units of where it began.
    const bool tap = m_fTouch_Start_Y != -1000.f && p.y - m_fTouch_Start_Y <= 10.f && m_fTouch_Start_Y - p.y <= 10.f;
    if (tap && m_bTouch_On_Row) {
        const int r = Row_At(p);
        // The finger must lift on the row it went down on, and that row must hold a card to show.
        if (r >= 0 && r == m_Current_Select_Index && m_pRows[r].m_CHAR.Has_Card()) {
            Self_Run(false);
            m_Info_CHAR.Init_GAME_INFO_CHAR(m_pInfo_Popup, 100, 0, m_pRows[r].m_CHAR_ID,
                                            static_cast<unsigned short>(m_pRows[r].m_CHAR_Lv), 1.f, 2);
            const engine::Size win = engine::Director::instance().getWinSize();
            m_Info_CHAR.Set_Position(0.32f * win.width, 0.51f * win.height, 175.f * m_fScale_X);
            m_Info_CHAR.Set_Run();
            Open_Popup(m_pInfo_Popup);
        }
    }
    m_bTouch_On_Row = false;
}

// The back key does the same as the close button. Callback_Back does not use its sender, so null
// will do.
void Scene_CHAR_Select::keyBackClicked() { Callback_Back(nullptr); }

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_CHAR_Select::Open_Popup(engine::Node* popup) { Popup_Kit::Open(m_pDim, popup); }

// The member function given as the end step is called by Popup_Kit when it has closed the popup.
// Hiding the popup and the dimmer is left to that step.
void Scene_CHAR_Select::Close_Popup(engine::Node* popup, void (Scene_CHAR_Select::*end)()) {
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
}

void Scene_CHAR_Select::Play_Start_Effect(void (Scene_CHAR_Select::*end)()) {
    // The sprite is reused, so a run still going is stopped, and the size and opacity left by the
    // last fade are reset.
    m_pStart_Effect->stopAllActions();
    m_pStart_Effect->setVisible(true);
    m_pStart_Effect->setScale(0.f);
    m_pStart_Effect->setOpacity(255);
    // The steps add up to 1.1 seconds (0.2, 0.2, 0.2 and 0.5), after which the end function runs
    // and takes the flow on.
    m_pStart_Effect->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.3f * m_fScale_X, 1.3f * m_fScale_Y),
         engine::ScaleTo::create(0.2f, m_fScale_X, m_fScale_Y), engine::DelayTime::create(0.2f),
         engine::FadeOut::create(0.5f), engine::CallFunc::create(this, end)}));
    Sound("SOUND_yamyam.wav");
}

void Scene_CHAR_Select::Clear_Rent_Fields() {
    g_Info.m_Rent_CHAR_Index = -1;
    g_Info.m_Rent_CHAR_Lv = 0;
    g_Info.m_Rent_Play_Index = -1;
    g_Info.m_Rent_Group_Index = -1;
}

// The overlay gives way to the pre-game screen, whose input is turned off before its shop box
// opens. Without an owner the overlay is just hidden.
void Scene_CHAR_Select::To_Jewel_Shortage() {
    setVisible(false);
    if (!m_pReady) return;
    m_pReady->Self_Run(false);
    m_pReady->On_Box_Shop_Jewel();
}

void Scene_CHAR_Select::Callback_List_Friend(engine::Ref* sender) {
    const int r = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    QV_LOGD(kTag, "Scene_CHAR_Select::Callback_List_Friend: item tag = %d", r);
    Sound("SOUND_UI_Click.wav");
    // A tap while a request is out is dropped before anything is written, since the request thread
    // reads m_Select_Play_Index.
    if (r < 0 || r >= m_Filled_Rows || m_Net.Busy()) return;
    const Game_Info_Rank& row = m_pRows[r];
    g_Info.m_Rent_CHAR_Index = row.m_CHAR_ID;
    g_Info.m_Rent_CHAR_Lv = row.m_CHAR_Lv;
    g_Info.m_Rent_Play_Index = row.m_Play_Index;
    g_Info.m_Rent_Group_Index = row.m_Group_Index;
    // The request sends this copy, while the g_Info fields above describe the rented card to the
    // rest of the game.
    m_Select_Play_Index = row.m_Play_Index;
    const Friend_Invite_Info* e = g_Info.m_Rent_Friend_List.Find_INFO(row.m_Play_Index);
    // No entry, or one that has run down, means the rent is free and the request goes out at once.
    // With 90 seconds left, for example, the player is asked to pay first.
    if (!e || e->m_fTime <= 0.f) {
        m_Pay_Flag = 0;
        createThread_Card_Rent();
        return;
    }
    Self_Run(false);
    Open_Popup(m_pPay_Popup);
}

void Scene_CHAR_Select::Callback_Jewel_Close(engine::Ref*) {
    QV_LOGD(kTag, "Scene_CHAR_Select::Callback_Jewel_Close");
    Sound("SOUND_UI_Click.wav");
    Close_Popup(m_pPay_Popup, &Scene_CHAR_Select::Callback_Jewel_Close_End);
}

// Hide comes before Self_Run, which would keep the list off if it still found the popup visible.
void Scene_CHAR_Select::Callback_Jewel_Close_End() {
    Popup_Kit::Hide(m_pDim, m_pPay_Popup);
    Self_Run(true);
}

void Scene_CHAR_Select::Callback_Jewel_Love(engine::Ref*) {
    QV_LOGD(kTag, "Scene_CHAR_Select::Callback_Jewel_Love");
    Sound("SOUND_UI_Click.wav");
    Close_Popup(m_pPay_Popup, &Scene_CHAR_Select::Callback_Jewel_Love_End);
}

void Scene_CHAR_Select::Callback_Jewel_Love_End() {
    Popup_Kit::Hide(m_pDim, m_pPay_Popup);
    // At least 10 are needed before a paid request is sent. The server can still answer that there
    // are too few, which reaches the same shortage box through RENT_SHORT.
    if (g_Info.Get_Star() > 9) {
        m_Pay_Flag = 1;
        createThread_Card_Rent();
    } else {
        To_Jewel_Shortage();
    }
}

void Scene_CHAR_Select::Callback_CHAR_Info_Close(engine::Ref*) {
    QV_LOGD(kTag, "Callback_CHAR_Info_Close");
    Close_Popup(m_pInfo_Popup, &Scene_CHAR_Select::Callback_CHAR_Info_Close_End);
}

void Scene_CHAR_Select::Callback_CHAR_Info_Close_End() {
    QV_LOGD(kTag, "Callback_CHAR_Info_Close_End");
    Popup_Kit::Hide(m_pDim, m_pInfo_Popup);
    Self_Run(true);
}

void Scene_CHAR_Select::Callback_Start(engine::Ref*) {
    QV_LOGD(kTag, "Scene_CHAR_Select::Callback_Start");
    // Off for the length of the effect, so a second tap cannot queue another start.
    Self_Run(false);
    Play_Start_Effect(&Scene_CHAR_Select::Callback_Start_Effect);
}

// The rent fields are cleared before the game starts, as an earlier tap on a friend may have left
// them filled.
void Scene_CHAR_Select::Callback_Start_Effect() {
    Clear_Rent_Fields();
    if (m_pReady) m_pReady->Statr_Game();
    Sound("SOUND_UI_Click.wav");
}

// Unlike Callback_Start_Effect this leaves the rent fields alone, so the game starts with the
// friend chosen in Callback_List_Friend.
void Scene_CHAR_Select::Friend_Start() {
    Self_Run(true);
    if (m_pReady) m_pReady->Statr_Game();
}

void Scene_CHAR_Select::Callback_Back(engine::Ref*) {
    QV_LOGD(kTag, "Scene_CHAR_Select::Callback_Back");
    // Only a shown overlay holds the pre-game screen's input: hidden, the back
    // key must not hand it back over that screen's popup, request or way out.
    const bool shown = isVisible();
    setVisible(false);
    if (shown && m_pReady) m_pReady->Self_Run(true);
    Sound("SOUND_UI_Click.wav");
}

// A retry sends again from m_Select_Play_Index and m_Pay_Flag without another tap on the row.
// Giving up is passed to the pre-game screen, which owns this overlay.
void Scene_CHAR_Select::Result_Alarm_Box(int packetType, int action) {
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_CARD_RENT) {
        createThread_Card_Rent();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
        Util_Alarm_Box::Give_Up(m_pReady);
    }
}

// ===========================================================================
// Requests (request thread)
// ===========================================================================

void Scene_CHAR_Select::createThread_Card_Rent() {
    // Input goes before the thread runs, so a second tap starts nothing.
    Self_Run(false);
    // The alarm box answers this overlay while its request is out.
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Base(this);
    if (!Net_Start(&m_Net, &Scene_CHAR_Select::do_Socket_Card_Rent, this, &m_Thread)) {
        QV_LOGE(kTag, "Scene_CHAR_Select: rent request not started");
    }
}

// Runs on the request thread and touches no nodes. On_Reply reads the reply into t, Commit moves
// it into g_Info, and Screen leaves a code for updateTime_Process.
int Scene_CHAR_Select::NET_CARD_RENT() {
    struct {
        int star = 0, seconds = 0;
    } t;
    Net_Request req(PT_CS_CARD_RENT, "PT_CS_CARD_RENT", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Pay_Flag << m_Select_Play_Index;
    // A copy of the index that was sent, so Commit books the cool-down on that friend whatever the
    // member holds by then.
    const int friend_index = m_Select_Play_Index;
    req.With_Spinner()
        .Read_Chunk(8019)
        .On_Reply([&](Net_Reply& r) {
            // The values are read in the order they arrive, and only a result of 0 carries them.
            if (r.Result() == 0) r >> t.star >> t.seconds;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            // The reply's total replaces the local one, so the price is not subtracted here.
            g_Info.Set_Star(t.star);
            // The cool-down list is counted down by the timer and read by the GL thread.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            // A friend rented before gets the new time in the existing entry, which keeps one
            // entry per friend in the list.
            if (Friend_Invite_Info* e = g_Info.m_Rent_Friend_List.Find_INFO(friend_index)) {
                e->m_fTime = static_cast<float>(t.seconds);
                return;
            }
            auto* e = new Friend_Invite_Info();
            // This clears the object byte by byte, so the type has to stay plain data.
            std::memset(e, 0, sizeof *e);
            e->m_ID = friend_index;
            e->m_fTime = static_cast<float>(t.seconds);
            g_Info.m_Rent_Friend_List.Add(e);
        })
        .Screen([&](const Net_Reply& r) {
            m_Pay_Flag = 0;
            // The result is mapped instead of stored as it is, because 0 means success on the wire
            // but no reply yet in m_Rent_Done. Result 0 becomes 1, result 1 becomes 2, and a
            // result such as 7 becomes 3.
            const int reply = r.Result() == 0 ? RENT_DONE : r.Result() == 1 ? RENT_SHORT : RENT_OTHER;
            // Stored last and with release, so the GL thread also sees the cleared m_Pay_Flag once
            // it sees the code.
            m_Rent_Done.store(reply, std::memory_order_release);
        });
    return req.Run();
}

// Thread entry point, static because a thread function takes one plain pointer. The object is not
// used again after Net_Thread_End.
void* Scene_CHAR_Select::do_Socket_Card_Rent(void* arg) {
    auto* self = static_cast<Scene_CHAR_Select*>(arg);
    const int result = self->NET_CARD_RENT();
    QV_LOGD(kTag, "Scene_CHAR_Select::do_Socket_Card_Rent: Result = %d", result);
    Net_Thread_End(&self->m_Net, result, PT_CS_CARD_RENT);
    return nullptr;
}
