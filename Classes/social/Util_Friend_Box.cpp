/*
 * Runs the invite dialogue from the friend grid to the messenger's answer. Build copies the
 * friends and creates the nodes; an invite button then selects a friend, opens the confirmation
 * and, on Yes, starts the option check on a request thread. That thread leaves its result in
 * m_Option and two atomic flags, which updateTime_Process collects on a later frame and passes to
 * On_Option of the derived box. Self_Run(false) locks the grid at each such step, so every path
 * has to end in Self_Run(true) or in closing the box.
 */
#include "Util_Friend_Box.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Owner.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Scene_Base.h"
#include "Screen_Place.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Util_Friend_Box";
const char* const kClick = "SOUND_UI_Click.wav";
const char* const kButtons = "Btn_Etc(113x51).png";
const float kColumn_X[2] = {0.285f, 0.715f};
const float kTop = 0.68f;
const float kVisible_Rows = 4.35f;

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// Maps fractions of a box to a point: (0, 0) is its origin corner and (0.5, 0.5) its centre. The
// bounding box carries the scale, so the result needs no further scaling.
engine::Point At(const engine::Rect& box, float fx, float fy) {
    return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
}

}  // namespace

Util_Friend_Box::Util_Friend_Box() = default;
Util_Friend_Box::~Util_Friend_Box() = default;

// Needed before the first request, since Start hands m_pNet to Net_Start and the request thread
// uses it again.
void Util_Friend_Box::Set_Owner(Scene_Base* owner, Net_Owner* net) {
    m_pOwner = owner;
    m_pNet = net;
}

// The result is also null for button 1 of the reward and message popups, which have a single
// button.
engine::MenuItem* Util_Friend_Box::Popup_Button(int popup, int button) const {
    if (popup < 0 || popup >= POP_COUNT || button < 0 || button > 1) return nullptr;
    return m_pPopup_Button[popup][button];
}

// The pointer leads into m_Cells and stays good only while the vector is not resized; Build sizes
// it once.
Util_Friend_Box::Cell* Util_Friend_Box::Cell_Of(int friendIndex) {
    if (friendIndex < 0 || friendIndex >= static_cast<int>(m_Cells.size())) return nullptr;
    return &m_Cells[static_cast<size_t>(friendIndex)];
}

// ===========================================================================
// building
// ===========================================================================

bool Util_Friend_Box::Build(const Look& look) {
    if (!engine::Layer::init()) return false;
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    {
        // Copies, made once: the Java side writes the list on the GL thread under this lock.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        int seen = 0;
        // The walk ends at a null link or after m_Count nodes, whichever comes first. The player's
        // own entry is skipped but still counts as seen.
        for (const Net_Info_Rank* f = g_Info.m_Friend_List.Get_First(); f && seen < g_Info.m_Friend_List.m_Count;
             f = f->m_pNext, ++seen) {
            if (f->m_Play_Index == g_Info.m_Play_Index) continue;
            auto* copy = new Net_Info_Rank();
            copy->Copy(f);
            m_Friends.Add(copy);
        }
    }

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Bg(480x800).png", engine::Rect(0, 0, 480, 800)), 0.5f, 0.5f,
                      10);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Title(256x28).png", engine::Rect(0, look.title_y, 256, 28)),
                      0.34f, 0.82f, 10);

    const int n = m_Friends.m_Count;
    // An odd friend gets a row of its own: 5 friends give 2 + 1 = 3 rows.
    m_nRow_Count = n / 2 + (n % 2);
    // Sized before the loop, so that cell i belongs to friend i; the button tags and Cell_Of rely
    // on that shared index.
    m_Cells.resize(static_cast<size_t>(n));
    const Net_Info_Rank* f = m_Friends.Get_First();
    for (int i = 0; i < n && f; ++i, f = f->m_pNext) {
        Cell& c = m_Cells[static_cast<size_t>(i)];
        c.bg = engine::Sprite::create("Btn_Game_small(200x84).png", engine::Rect(0, 0, 200, 84));
        c.bg->setScaleX(m_fScale_X);
        c.bg->setScaleY(m_fScale_Y);
        // Cells fill row by row: i = 3 is column 1 of row 1, one pitch below the top. The first
        // cell's place matters most here, as the scroll range is measured from its box.
        c.bg->setPosition(kColumn_X[i % 2] * w, kTop * h - static_cast<float>(i / 2) * ROW_PITCH * m_fScale_Y);
        addChild(c.bg, 0);

        char text[sizeof f->m_Pic + 1];
        // The precision limits the read to the array, so a field without a terminator is not
        // overrun. The buffer is sized for m_Pic and used again for the nickname, which snprintf
        // cuts if it is longer.
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof f->m_Pic), f->m_Pic);
        c.head = RankInfo::createDefaultHead(text);
        c.head->setTextureRect(engine::Rect(0, 0, 110, 110));
        c.head->setScaleX(0.6f * m_fScale_X);
        c.head->setScaleY(0.6f * m_fScale_Y);
        addChild(c.head, 0);

        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof f->m_Nickname), f->m_Nickname);
        c.name = engine::Label::create(text, "Arial", 20);
        c.name->setColor(engine::Color3B(0, 0, 0));
        c.name->setAnchorPoint(engine::Point(0.f, 0.5f));
        c.name->setScaleX(m_fScale_X);
        c.name->setScaleY(m_fScale_Y);
        addChild(c.name, 0);

        auto cell = [](float y) { return engine::Sprite::create("Btn_Invite(110x34).png", engine::Rect(0, y, 110, 34)); };
        c.item = engine::MenuItem::create(cell(look.invite_y), cell(look.invite_y), cell(look.invite_disabled_y), this,
                                          &Util_Friend_Box::Callback_Invate);
        // Callback_Invate gets the friend back from this tag.
        c.item->setTag(i);
        c.menu = Menu_Ex::create(c.item, nullptr);
        c.menu->m_Scale_X = 1.f;
        c.menu->m_Scale_Y = 1.f;
        c.menu->setAnchorPoint(engine::Point(0, 0));
        c.menu->setScaleX(m_fScale_X);
        c.menu->setScaleY(m_fScale_Y);
        addChild(c.menu, 0);
    }
    // Without friends there is no first cell to measure, and the scroll limits stay 0.
    if (!m_Cells.empty()) {
        const engine::Rect first = m_Cells[0].bg->boundingBox();
        const float pitch = first.size.height + 2.f * m_fScale_Y;
        m_fScroll_Min = first.origin.y + 0.5f * first.size.height;
        // Both limits are heights of the first row's centre, and scrolling down the list moves
        // that row up. At scale 1 an 84-point cell gives a pitch of 86, so 10 rows allow (10 -
        // 4.35) * 86 = 485.9 points of travel. Up to 4 rows the maximum falls below the minimum,
        // which is why ccTouchesMoved refuses to drag so short a list.
        m_fScroll_Max = m_fScroll_Min + pitch * static_cast<float>(m_nRow_Count) - kVisible_Rows * pitch;
        Place_Rows(m_fScroll_Min);
    }

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose = build.Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.823f), this,
                            &Util_Friend_Box::Callback_Back);
    m_pBack_Menu = build.Menu(this, 10, {m_pClose});

    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), w, h);
    m_pDim->setVisible(false);
    addChild(m_pDim, 100);

    // Indexed by Popup. The reward text starts empty because Take_Java_Answer fills it in with the
    // friend's nickname.
    const char* const first_text[POP_COUNT] = {"TEST", "", "메세지를 보낼 수 없는 상태입니다"};
    for (int p = 0; p < POP_COUNT; ++p) {
        engine::Layer* popup = engine::Layer::create();
        Screen_Place::Put(popup, engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333)), 0.5f,
                          0.5f, 0);
        m_pPopup_Label[p] = engine::Label::create(first_text[p], "Arial", 24);
        m_pPopup_Label[p]->setColor(engine::Color3B(0, 0, 0));
        Screen_Place::Put(popup, m_pPopup_Label[p], 0.5f, 0.55f, 1);
        // Records each button under its popup and slot as it is made, so Popup_Button can find it
        // later.
        auto button = [this, p, &build](int which, float x, float y, void (Util_Friend_Box::*fn)(engine::Ref*)) {
            m_pPopup_Button[p][which] = build.Button(kButtons, engine::Rect(x, y, 113, 51), this, fn);
            return m_pPopup_Button[p][which];
        };
        std::vector<engine::MenuItem*> items;
        if (p == POP_INVITE) {
            // No comes first in the row but keeps slot 1; slot 0 is the confirming button in every
            // popup.
            engine::MenuItem* no = button(1, 0, 102, &Util_Friend_Box::Callback_Invate_No);
            items = {no, button(0, 226, 51, &Util_Friend_Box::Callback_Invate_Yes)};
        } else {
            items = {button(0, 226, 51, p == POP_REWARD ? &Util_Friend_Box::Callback_Reward_Yes
                                                        : &Util_Friend_Box::Callback_Alarm_Msg_Yes)};
        }
        build.Row(popup, 10, items, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
        popup->setVisible(false);
        addChild(popup, 100);
        m_pPopup[p] = popup;
    }

    // Scheduled last, when every node the update may touch exists.
    schedule(&Util_Friend_Box::updateTime_Process);
    return true;
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Util_Friend_Box::updateTime_Process(float dt) {
    // The exchange reads and clears the flag in one step, so a request raised by the other thread
    // between a read and a reset cannot be lost.
    if (m_nActive_Back.exchange(0, std::memory_order_acq_rel) != 0) Self_Run(true);
    if (m_Java_Wait.Gave_Up(dt)) {
        // An answer that comes after this finds no post under way and is dropped.
        QV_LOGW(kTag, "no messenger answer within %.0f s: the box is usable again", Java_Wait::LIMIT);
        Self_Run(true);
    }
    // The next step starts a request: it waits for the one still ending.
    if (m_pNet && m_pNet->Busy()) return;
    // While the request owner is busy the flag stays set, and the reply is taken on a later frame.
    // Clearing it before the call means one reply reaches On_Option once.
    if (m_nOption_Ready.exchange(0, std::memory_order_acq_rel) != 0) On_Option(m_Option);
}

// ===========================================================================
// touches
// ===========================================================================

void Util_Friend_Box::Place_Rows(float top) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        Cell& c = m_Cells[i];
        // The background moves first because head, name and button are placed from its bounding
        // box. The button is judged last, as Button_By_Band reads its new height.
        c.bg->setPosition(kColumn_X[i % 2] * win.width, top - static_cast<float>(i / 2) * ROW_PITCH * m_fScale_Y);
        const engine::Rect box = c.bg->boundingBox();
        c.head->setPosition(At(box, 0.21f, 0.5f));
        c.name->setPosition(At(box, 0.43f, 0.73f));
        c.menu->setPosition(At(box, 0.68f, 0.3f));
        Button_By_Band(c);
    }
}

void Util_Friend_Box::Button_By_Band(Cell& c) {
    const float h = engine::Director::instance().getWinSize().height;
    const float y = c.menu->getPositionY();
    // On a screen 800 high at scale 1 the limits are 585.6 and 240. A button at 590 is off; one at
    // 210 is on, since 210 + 34 = 244 reaches the limit; one at 200 is off. This keeps rows
    // scrolled outside the list from taking touches.
    const bool in = !(y > BAND_HIGH * h || y + 34.f * m_fScale_Y < BUTTON_LOW * h);
    c.menu->setEnabled(m_bActive && in);
}

void Util_Friend_Box::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty() || !m_bActive) return;
    const engine::Point p = touches.front()->getLocation();
    const float h = engine::Director::instance().getWinSize().height;
    // A touch outside the band must not grab a cell that has scrolled beyond it.
    if (p.y > BAND_HIGH * h || p.y < BAND_LOW * h) return;
    m_bGrabbed = false;
    m_fTouch_Down = p.y;
    for (const Cell& c : m_Cells) {
        if (!c.bg->boundingBox().containsPoint(p)) continue;
        const engine::Rect first = m_Cells[0].bg->boundingBox();
        m_bGrabbed = true;
        // The offset runs from the finger to the centre of the first row, whichever cell was
        // touched, because Place_Rows expects that centre. With the centre at 544 and a touch at
        // 400 it is 144; a move to 450 then asks for 594, so the list follows without a jump.
        m_fGrab_Offset = (first.origin.y - p.y) + 0.5f * first.size.height;
        return;
    }
}

void Util_Friend_Box::ccTouchesMoved(const engine::TouchSet& touches) {
    // An open popup keeps the box inactive: its buttons stay off.
    if (touches.empty() || !m_bActive) return;
    const engine::Point p = touches.front()->getLocation();
    const float h = engine::Director::instance().getWinSize().height;
    if (p.y > BAND_HIGH * h || p.y < BAND_LOW * h) return;
    if (!m_bGrabbed || m_nRow_Count <= 4) return;
    float top = p.y + m_fGrab_Offset;
    // The clamp stops the first row from sinking below its starting place and the last rows from
    // leaving too much empty space.
    if (top < m_fScroll_Min) {
        top = m_fScroll_Min;
    } else if (top > m_fScroll_Max) {
        top = m_fScroll_Max;
    }
    Place_Rows(top);
}

void Util_Friend_Box::ccTouchesEnded(const engine::TouchSet&) { m_bGrabbed = false; }

void Util_Friend_Box::keyBackClicked() { Play(kClick); }

// ===========================================================================
// callbacks
// ===========================================================================

void Util_Friend_Box::Self_Run(bool active) {
    // Set before the loop below, because Button_By_Band reads it. Activation goes through that
    // method so that only buttons inside the band come back on. Popup buttons are not changed here
    // and can be pressed while the grid is locked.
    m_bActive = active;
    setTouchEnabled(active);
    setKeypadEnabled(active);
    if (m_pBack_Menu) m_pBack_Menu->setTouchEnabled(active);
    for (Cell& c : m_Cells) Button_By_Band(c);
}

void Util_Friend_Box::Callback_Back(engine::Ref*) {
    // The box is hidden and locked, not removed, so its nodes and friend copies remain.
    setVisible(false);
    Self_Run(false);
    Play(kClick);
}

void Util_Friend_Box::Callback_Invate(engine::Ref* sender) {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node becomes index -1.
    const int i = node ? node->getTag() : -1;
    const Net_Info_Rank* f = Friend(i);
    if (!f || i >= static_cast<int>(m_Cells.size())) {
        QV_LOGE(kTag, "invite button %d names no friend: refused", i);
        return;
    }
    // Locked before anything else, so a second invite button cannot change the selection while the
    // popup is open.
    Self_Run(false);
    m_nSelected = i;
    // Runs before the popup opens, so the derived box can set its labels in time.
    On_Invate(*f);
    std::snprintf(m_Target_Open_ID, sizeof m_Target_Open_ID, "%.*s", static_cast<int>(sizeof f->m_Open_ID), f->m_Open_ID);
    // The ids are copied now because the request thread reads m_Target later, without going
    // through the friend list.
    m_Target = {f->m_Play_Index, f->m_Group_Index};
    Open_Popup(POP_INVITE);
}

void Util_Friend_Box::Callback_Invate_No(engine::Ref*) { Close_Popup(POP_INVITE, &Util_Friend_Box::Then_Active); }

void Util_Friend_Box::Callback_Invate_Yes(engine::Ref*) {
    // The check starts only after the popup has closed, not at the press.
    Close_Popup(POP_INVITE, &Util_Friend_Box::Then_Option_Check);
}

void Util_Friend_Box::Callback_Reward_Yes(engine::Ref*) { Close_Popup(POP_REWARD, &Util_Friend_Box::Then_Reward); }

void Util_Friend_Box::Callback_Alarm_Msg_Yes(engine::Ref*) { Close_Popup(POP_MESSAGE, &Util_Friend_Box::Then_Active); }

void Util_Friend_Box::Then_Option_Check() { Start(&Util_Friend_Box::do_Socket_Option_CHK, "PT_CS_OPTION_CHK"); }

void Util_Friend_Box::Then_Reward() { On_Reward_Yes(); }

void Util_Friend_Box::Open_Popup(int popup) { Popup_Kit::Open(m_pDim, m_pPopup[popup]); }

void Util_Friend_Box::Close_Popup(int popup, void (Util_Friend_Box::*then)()) {
    Play(kClick);
    Popup_Kit::Close(m_pPopup[popup], [this, popup, then] {
        // Hidden before the next step runs: all popups share one dim layer, and hiding it
        // afterwards would take it from a popup that then() had just opened.
        Hide_Popup(popup);
        (this->*then)();
    });
}

void Util_Friend_Box::Hide_Popup(int popup) { Popup_Kit::Hide(m_pDim, m_pPopup[popup]); }

void Util_Friend_Box::Wait_For_Java() { m_Java_Wait.Start(); }

void Util_Friend_Box::Take_Java_Answer(int answer, int doneText) {
    if (answer == 0) return;
    // After the wait has given up the box is in use again, so a late answer must not open the done
    // popup over it.
    if (!m_Java_Wait.Waiting()) {
        QV_LOGW(kTag, "messenger answer %d without a post under way, ignored", answer);
        return;
    }
    m_Java_Wait.Stop();
    // A refusal only unlocks the box. Success leaves it locked behind the done popup, and what
    // follows is up to On_Reward_Yes.
    if (answer != 1) {
        Self_Run(true);
        return;
    }
    Open_Popup(POP_REWARD);
    if (const Net_Info_Rank* f = Friend(m_nSelected)) {
        char text[256];
        g_TEXT.Format_Text(text, sizeof text, doneText, f->m_Nickname);
        m_pPopup_Label[POP_REWARD]->setString(text);
        // This disables the item, while Button_By_Band switches the menu around it, so scrolling
        // or unlocking the box does not bring the button back.
        if (Cell* c = Cell_Of(m_nSelected)) c->item->setEnabled(false);
    }
}

void Util_Friend_Box::Result_Alarm_Box(int packetType, int action) {
    // The loading layer goes away whatever the answer; an action other than retry or give up does
    // nothing more.
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        Retry(packetType);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(m_pOwner);
    }
}

void Util_Friend_Box::Retry(int packetType) {
    // A retry repeats the check for the friend still held in m_Target, and needs a selection to
    // have been made.
    if (packetType == School_Requests::PT_CS_OPTION_CHK && m_nSelected >= 0)
        Start(&Util_Friend_Box::do_Socket_Option_CHK, "PT_CS_OPTION_CHK");
}

// ===========================================================================
// requests
// ===========================================================================

bool Util_Friend_Box::Start(void* (*fn)(void*), const char* name) {
    // Locked before the thread starts, so no second request can be launched from the grid. If the
    // start fails no thread will ever raise m_nActive_Back, so the lock is undone here.
    Self_Run(false);
    if (Net_Start(m_pNet, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "%s: request not started", name);
    Self_Run(true);
    return false;
}

void* Util_Friend_Box::do_Socket_Option_CHK(void* arg) {
    auto* self = static_cast<Util_Friend_Box*>(arg);
    // NET_OPTION_CHK runs while the arguments are evaluated, so the whole request is over before
    // Net_Thread_End gets its result. The box comes in as a raw pointer and must outlive the
    // thread.
    Net_Thread_End(self->m_pNet, self->NET_OPTION_CHK(), School_Requests::PT_CS_OPTION_CHK);
    return nullptr;
}

int Util_Friend_Box::NET_OPTION_CHK() {
    // Runs on the request thread. The outcome goes into members rather than nodes, and
    // updateTime_Process turns it into visible changes.
    return School_Requests::Run_Option_CHK(m_pNet, m_Target, m_Option, m_nOption_Ready, m_nActive_Back, 1);
}
