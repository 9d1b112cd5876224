/*
 * Runs the invitation screen: a two-column grid of friends, a confirm popup, a reward popup and
 * two server requests. An invite button opens the confirm popup; yes hands over to the Java side,
 * whose answer arrives in g_CHK_CHOCO_PRESENT_INVITE, and answer 1 starts the request that reports
 * the invitation. The request handlers store their outcome in atomic flags, and updateTime_Process
 * picks these up and changes the nodes. Self_Run(false) closes the input while a step is pending,
 * so every way out of a step has to lead to Self_Run(true).
 */
#include "Scene_Friend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Invited_Friends.h"
#include "Java_Bridge.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Info_Rank.h"
#include "Popup_Kit.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "RankInfo.h"
#include "Screen_Util.h"
#include "Social_Java_Entry.h"
#include "Screen_Place.h"
#include "Social_Parts.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_Friend";
// The grid lies below kTop_Z, where the background picture is, so rows dragged upwards pass behind
// that picture.
const int kGrid_Z = 0;
const int kTop_Z = 1;
const int kPopup_Z = 100;
const float kRow_Pitch = 87.f;      // design points from one row to the next
const float kColumn_X[2] = {0.285f, 0.715f};
const float kFirst_Row_Y = 0.39f;
// The grid's band: touches outside it neither start nor move a drag.
const float kBand_Top = 0.45f, kBand_Bottom = 0.03f;
// Invite buttons whose bottom lies above this, or whose top below the other, take no touch.
const float kButton_Top = 0.45f, kButton_Bottom = 0.07f;
const float kButton_Height = 34.f;
// The largest invitation list: every id of a frame of the largest size.
const int kList_Buffer = 65535 + 4;
const int kList_Chunk = 58019;
const int kInvite_Chunk = 8019;

using Social_Parts::Play;

const engine::Size& Win() { return engine::Director::instance().getWinSize(); }

}  // namespace

Scene_Friend* Scene_Friend::create() { return engine::createObject<Scene_Friend>(); }

Scene_Friend::Scene_Friend() : m_Net(this) {}

Scene_Friend::~Scene_Friend() = default;

// ===========================================================================
// init
// ===========================================================================

bool Scene_Friend::init() {
    QV_LOGD(kTag, "Scene_Friend::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Layout numbers are design points of a 480x800 screen: a 720x1280 window gives the factors
    // 1.5 and 1.6.
    m_fScale_X = Win().width / 480.f;
    m_fScale_Y = Win().height / 800.f;
    m_bDrag = false;
    m_fDrag_Offset = m_fDrag_Low = m_fDrag_High = 0.f;
    m_Open_ID.clear();
    m_Invite_Open_ID.clear();
    m_Answer_Wait.Stop();
    m_nReward_Popup_State.store(0);
    m_bInvited_List_Ready.store(0);
    m_bInvite_Refused.store(0);

    Build_Frame();
    Build_Grid();
    m_pDimmer = Screen_Place::Dimmer(this, kPopup_Z);
    Build_Confirm_Popup();
    Build_Reward_Popup();
    Screen_Util::Attach_Alarms(this);

    schedule(&Scene_Friend::updateTime_Process);
    // The request comes last: the flags it will set are cleared above, and its Self_Run(false)
    // reaches only menus that already exist.
    Start_List();
    return true;
}

void Scene_Friend::Build_Frame() {
    const float w = Win().width, h = Win().height;
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    engine::Sprite* bg = engine::Sprite::create("UI_Rank_Event_Bg(480x800).png");
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * w, 0.5f * h);
    addChild(bg, kTop_Z);

    std::string own;
    {
        // Friend rows have writers on other threads.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // strnlen keeps the copy inside the field even when the nickname fills it without a zero
        // byte. Without an own row the name stays empty.
        if (const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(g_Info.m_My_Friend_Index))
            own.assign(me->m_Nickname, strnlen(me->m_Nickname, sizeof me->m_Nickname));
    }
    m_pOwn_Name = Social_Parts::Text(own.c_str(), 22, engine::Color3B(0, 0, 0));
    m_pOwn_Name->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pOwn_Name->setPosition(0.58f * w, 0.9525f * h);
    addChild(m_pOwn_Name, kTop_Z);

    m_pInvited_Count = engine::DigitLabel::create("0", "No_Event_Big(46x56).png", 46, 56, 33);
    m_pInvited_Count->setScaleX(m_fScale_X);
    m_pInvited_Count->setScaleY(m_fScale_Y);
    // Anchored at its right edge, so a count with more digits grows to the left.
    m_pInvited_Count->setAnchorPoint(engine::Point(1.f, 0.5f));
    m_pInvited_Count->setPosition(0.57f * w, 0.785f * h);
    addChild(m_pInvited_Count, kTop_Z);
    // Shows the count g_Info holds already; the reply of the list request refreshes it later.
    Show_Invited_Count();

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose = build.Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), this, &Scene_Friend::Callback_Back);
    m_pClose_Menu = build.Row(this, kTop_Z, {m_pClose}, engine::Point(0.91f, 0.955f), 0.f);
}

void Scene_Friend::Build_Grid() {
    m_Friends.clear();
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // The texts are copied while the mutex is held, so that no pointer into the shared list
        // outlives the lock. The position in m_Friends is from here on the friend's number: cells,
        // button tags and CHK_Friend_Account all rely on it.
        for (const Net_Info_Rank* f = g_Info.m_Invite_List.Get_First(); f; f = f->m_pNext) {
            auto text = [](const char* s, size_t n) { return std::string(s, strnlen(s, n)); };
            m_Friends.push_back({text(f->m_Open_ID, sizeof f->m_Open_ID), text(f->m_Nickname, sizeof f->m_Nickname),
                                 text(f->m_Pic, sizeof f->m_Pic)});
        }
    }
    const int friends = static_cast<int>(m_Friends.size());
    // Rounds up: five friends make three rows, and the right cell of the last row keeps its null
    // pointers, which the loops over cells must check.
    m_Rows.assign(static_cast<size_t>((friends + 1) / 2), FRIEND_ROW{});
    for (int k = 0; k < friends; ++k) Build_Cell(k);
    // Without friends both drag bounds keep the 0 from init; ccTouchesMoved returns on empty rows
    // before using them.
    if (m_Rows.empty()) return;
    // The rows must be placed before the first box is measured, because the lower drag bound is
    // taken from its position.
    Place_Rows(kFirst_Row_Y * Win().height);
    const engine::Rect first = m_Rows[0].s_Cell[0].s_pBg->boundingBox();
    m_fDrag_Low = first.getMidY();
    // The bounds limit the centre of the first row. At 480x800 p is 84 + 22 = 106, so six rows may
    // move up by 636 - 418.7 = 217.3 points.
    const float p = first.size.height + 22.f * m_fScale_Y;
    const float rows = static_cast<float>(m_Rows.size());
    // With fewer than four rows there is nothing to scroll: the bounds meet.
    m_fDrag_High = std::max(m_fDrag_Low, m_fDrag_Low + p * rows - p * 3.95f);
}

void Scene_Friend::Build_Cell(int k) {
    const Friend& f = m_Friends[static_cast<size_t>(k)];
    // Friends fill the grid row by row: friend 5 goes to row 2, right column.
    FRIEND_CELL& cell = m_Rows[static_cast<size_t>(k / 2)].s_Cell[k % 2];
    cell.s_pBg = engine::Sprite::create("Btn_Game_small(200x84).png", engine::Rect(0, 0, 200, 84));
    cell.s_pBg->setScaleX(m_fScale_X);
    cell.s_pBg->setScaleY(m_fScale_Y);
    addChild(cell.s_pBg, kGrid_Z);
    cell.s_pHead = RankInfo::createDefaultHead(f.m_Pic.c_str());
    cell.s_pHead->setTextureRect(engine::Rect(0, 0, 110, 110));
    cell.s_pHead->setScaleX(0.6f * m_fScale_X);
    cell.s_pHead->setScaleY(0.6f * m_fScale_Y);
    addChild(cell.s_pHead, kGrid_Z);
    cell.s_pName = Social_Parts::Text(f.m_Nickname.c_str(), 20, engine::Color3B(0, 0, 0));
    cell.s_pName->setAnchorPoint(engine::Point(0.f, 0.5f));
    addChild(cell.s_pName, kGrid_Z);
    auto image = [](float y) { return engine::Sprite::create("Btn_Invite(110x34).png", engine::Rect(0, y, 110, 34)); };
    engine::MenuItem* invite =
        engine::MenuItem::create(image(0), image(0), image(34), [this](engine::Ref* s) { Callback_Invate(s); });
    invite->setScaleX(m_fScale_X);
    invite->setScaleY(m_fScale_Y);
    // Callback_Invate reads the tag back as the index into m_Friends, so it must stay equal to k.
    invite->setTag(k);
    // Placed with its row.
    cell.s_pMenu = Menu_Builder(m_fScale_X, m_fScale_Y).Menu(this, kGrid_Z, {invite});
}

// Moves the whole grid from one number, the centre height of the first row. Only the backgrounds
// are placed directly; head, name and menu are set as fractions of the background's box and so
// follow it at any scale.
void Scene_Friend::Place_Rows(float firstY) {
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        for (int j = 0; j < 2; ++j) {
            FRIEND_CELL& cell = m_Rows[i].s_Cell[j];
            if (!cell.s_pBg) continue;
            // With firstY 312 and scale 1 the rows lie at 312, 225 and 138.
            cell.s_pBg->setPosition(kColumn_X[j] * Win().width, firstY - kRow_Pitch * static_cast<float>(i) * m_fScale_Y);
            const engine::Rect box = cell.s_pBg->boundingBox();
            auto at = [&box](float fx, float fy) {
                return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
            };
            cell.s_pHead->setPosition(at(0.21f, 0.5f));
            cell.s_pName->setPosition(at(0.43f, 0.73f));
            cell.s_pMenu->setPosition(at(0.68f, 0.3f));
        }
    }
    // Comes after the loop because it judges each button by its new position.
    Band_Menus();
}

void Scene_Friend::Band_Menus() {
    // Under an open popup the menus keep the state they had; the next placing or touch move after
    // its closing judges them again.
    if (m_pConfirm_Popup && m_pConfirm_Popup->isVisible()) return;
    if (m_pReward_Popup && m_pReward_Popup->isVisible()) return;
    const float h = Win().height;
    for (FRIEND_ROW& row : m_Rows) {
        for (FRIEND_CELL& cell : row.s_Cell) {
            if (!cell.s_pMenu || cell.s_pMenu->getChildren().empty()) continue;
            // The button's box is relative to its menu, so the menu's height is added to get the
            // height on the screen.
            const float bottom = cell.s_pMenu->getPositionY() + cell.s_pMenu->getChildren().front()->boundingBox().getMinY();
            // On an 800 point high screen a button takes touches while its bottom lies from 22 (56
            // - 34) to 360. This uses the menu's setEnabled, whereas the input lock of Self_Run
            // uses setTouchEnabled.
            cell.s_pMenu->setEnabled(!(bottom > kButton_Top * h || bottom + kButton_Height * m_fScale_Y < kButton_Bottom * h));
        }
    }
}

void Scene_Friend::Build_Confirm_Popup() {
    const float w = Win().width, h = Win().height;
    m_pConfirm_Popup = Social_Parts::Make_Popup(this, kPopup_Z);
    // Empty until Callback_Invate writes the text with the chosen friend's name.
    m_pConfirm_Text = Social_Parts::Text("", 24, engine::Color3B(0, 0, 0));
    m_pConfirm_Text->setPosition(0.5f * w, 0.55f * h);
    m_pConfirm_Popup->addChild(m_pConfirm_Text, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pNo = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51), this, &Scene_Friend::Callback_Invate_No);
    m_pYes =
        build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), this, &Scene_Friend::Callback_Invate_Yes);
    build.Row(m_pConfirm_Popup, 1, {m_pNo, m_pYes}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
}

void Scene_Friend::Build_Reward_Popup() {
    const float w = Win().width, h = Win().height;
    m_pReward_Popup = Social_Parts::Make_Popup(this, kPopup_Z);
    engine::Label* text = Social_Parts::Text(g_TEXT.Get_Text(98), 24, engine::Color3B(0, 0, 0));
    text->setPosition(0.5f * w, 0.55f * h);
    m_pReward_Popup->addChild(text, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pReward_OK =
        build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), this, &Scene_Friend::Callback_Reward_Yes);
    build.Row(m_pReward_Popup, 1, {m_pReward_OK}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
}

void Scene_Friend::Show_Invited_Count() {
    char text[16];
    // Sixteen bytes hold any 32-bit count with its sign and zero byte.
    std::snprintf(text, sizeof text, "%d", Invited_Friends::Count());
    m_pInvited_Count->setString(text);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Friend::updateTime_Process(float dt) {
    // The exchange reads and clears the flag in one step, so one result opens the popup once. Its
    // acquire pairs with the release store in NET_FRIEND_INVATE.
    if (m_nReward_Popup_State.exchange(0, std::memory_order_acquire) == REWARD_POPUP) {
        // No Self_Run(true) here: the input stays closed until Callback_Reward_Yes_End.
        Popup_Kit::Open(m_pDimmer, m_pReward_Popup);
        Show_Invited_Count();
        CHK_Friend_Account();
    }
    // 0 means no answer yet, 1 that the invitation is to be reported to the server; any other
    // value just gives the input back.
    const int answer = g_CHK_CHOCO_PRESENT_INVITE.exchange(0, std::memory_order_acquire);
    if (answer != 0) {
        if (m_Invite_Open_ID.empty()) {
            // Not the answer to an invitation of this screen: it sends nothing.
            QV_LOGW(kTag, "invitation answer %d with no invitation waiting: dropped", answer);
        } else {
            // The id moves to the request's own field, so a second answer finds nothing waiting
            // and is dropped, while a retry of the request still has its id.
            m_Request_Open_ID = std::move(m_Invite_Open_ID);
            // A moved-from string has no guaranteed content, and the test above depends on it
            // being empty.
            m_Invite_Open_ID.clear();
            // Otherwise the wait could run out during the request and open the input in the middle
            // of it.
            m_Answer_Wait.Stop();
            if (answer == 1) {
                Start_Invite();
            } else {
                Self_Run(true);
            }
        }
    }
    // Giving up keeps m_Invite_Open_ID, so a late answer is still taken unless another friend has
    // been chosen meanwhile.
    if (m_Answer_Wait.Gave_Up(dt)) {
        QV_LOGW(kTag, "no answer to the invitation within %.0f s: the screen is usable again", ANSWER_WAIT);
        Self_Run(true);
    }
    // The list request closed the input in Start_List; this is where its success opens it again,
    // after the invited friends' buttons are off.
    if (m_bInvited_List_Ready.exchange(0, std::memory_order_acquire) != 0) {
        Show_Invited_Count();
        CHK_Friend_Account();
        Self_Run(true);
    }
    if (m_bInvite_Refused.exchange(0, std::memory_order_acquire) != 0) Self_Run(true);
}

// Works on a snapshot, so the record mutex is not held while nodes change. Buttons are only
// switched off here, never on, which makes repeated calls harmless.
void Scene_Friend::CHK_Friend_Account() {
    const std::vector<std::string> invited = Invited_Friends::Snapshot();
    for (int k = 0; k < Friend_Count(); ++k) {
        if (std::find(invited.begin(), invited.end(), m_Friends[static_cast<size_t>(k)].m_Open_ID) == invited.end()) continue;
        // Disables the item and not its menu: Band_Menus switches menus on again while scrolling
        // and would otherwise bring the button back.
        if (engine::MenuItem* item = Invite_Button(k)) item->setEnabled(false);
    }
}

engine::MenuItem* Scene_Friend::Invite_Button(int k) const {
    if (k < 0 || k >= Friend_Count()) return nullptr;
    const Menu_Ex* menu = Cell(k).s_pMenu;
    // The cast relies on Build_Cell, which puts the invite item into the menu as its single child.
    return menu && !menu->getChildren().empty() ? static_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

// ===========================================================================
// touches and callbacks
// ===========================================================================

void Scene_Friend::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const float h = Win().height;
    if (p.y > kBand_Top * h || p.y < kBand_Bottom * h) return;
    m_bDrag = false;
    // A drag starts only on a cell's background; a touch in the gap between cells moves nothing.
    for (const FRIEND_ROW& row : m_Rows) {
        for (int j = 0; j < 2; ++j) {
            if (!row.s_Cell[j].s_pBg || !row.s_Cell[j].s_pBg->boundingBox().containsPoint(p)) continue;
            m_bDrag = true;
            // Measured from the first row whichever row is touched, since Place_Rows takes the
            // first row's height. With that row at 312, a touch at 200 gives 112, and moving to
            // 250 asks for 362. A filled cell in a lower row implies that the first row is full,
            // so the pointer is set.
            m_fDrag_Offset = m_Rows[0].s_Cell[j].s_pBg->getPositionY() - p.y;
            return;
        }
    }
}

void Scene_Friend::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_Rows.empty()) return;
    Band_Menus();
    const engine::Point p = touches.front()->getLocation();
    const float h = Win().height;
    // A finger that leaves the band only pauses the drag: m_bDrag stays set and the rows follow
    // again once it returns.
    if (p.y < kBand_Bottom * h || p.y > kBand_Top * h || !m_bDrag) return;
    float y = p.y + m_fDrag_Offset;
    if (y < m_fDrag_Low) {
        y = m_fDrag_Low;
    } else if (y > m_fDrag_High) {
        y = m_fDrag_High;
    }
    Place_Rows(y);
}

void Scene_Friend::ccTouchesEnded(const engine::TouchSet&) { m_bDrag = false; }

// Switches the screen's touches, the keypad, the close button and the invite menus together. The
// popups' own menus are left out, so their buttons still work while everything beneath is closed.
void Scene_Friend::Self_Run(bool on) {
    // Nothing under a popup takes a touch; its closing gives the input back.
    if (on && ((m_pConfirm_Popup && m_pConfirm_Popup->isVisible()) || (m_pReward_Popup && m_pReward_Popup->isVisible())))
        on = false;
    setTouchEnabled(on);
    setKeypadEnabled(on);
    if (m_pClose_Menu) m_pClose_Menu->setTouchEnabled(on);
    for (FRIEND_ROW& row : m_Rows) {
        for (FRIEND_CELL& cell : row.s_Cell)
            if (cell.s_pMenu) cell.s_pMenu->setTouchEnabled(on);
    }
    // A drag cut off by a popup or request must not go on when the input returns.
    if (!on) m_bDrag = false;
}

bool Scene_Friend::Input_On() const { return isTouchEnabled() && m_pClose_Menu && m_pClose_Menu->isTouchEnabled(); }

void Scene_Friend::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Friend::Callback_Back(engine::Ref*) {
    // Done before the scene changes, so that a request still running shows nothing on the screen
    // being left.
    Self_Clean();
    Info::Back_Scene(9);
    Play(Social_Parts::kClick);
}

void Scene_Friend::Callback_Invate(engine::Ref* sender) {
    // The tag is the friend's number from Build_Cell; a missing sender becomes -1 and fails the
    // range check.
    const int k = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    if (k < 0 || k >= Friend_Count()) {
        QV_LOGE(kTag, "invite button %d names no friend", k);
        return;
    }
    const Friend& f = m_Friends[static_cast<size_t>(k)];
    if (f.m_Open_ID.empty()) {
        // Nothing could be reported for a friend without a messenger id.
        QV_LOGE(kTag, "friend %d has no messenger id: no invitation", k);
        return;
    }
    Self_Run(false);
    QV_LOGD(kTag, "선택 친구 리스트 --> %d", k);
    char text[GAME_INFO_TEXT::TEXT_SIZE];
    g_TEXT.Format_Text(text, sizeof text, 99, f.m_Nickname.c_str());
    m_pConfirm_Text->setString(text);
    Popup_Kit::Open(m_pDimmer, m_pConfirm_Popup);
    // Only the choice is noted here. It becomes the waiting invitation on yes, so after a no there
    // is nothing for an answer to match.
    m_Open_ID = f.m_Open_ID;
    // An answer still outstanding belongs to the invitation before: dropped when it comes.
    m_Invite_Open_ID.clear();
    m_Answer_Wait.Stop();
}

void Scene_Friend::Callback_Invate_No(engine::Ref*) {
    Play(Social_Parts::kClick);
    Popup_Kit::Close(m_pConfirm_Popup, [this] { Callback_Invate_No_End(); });
}

void Scene_Friend::Callback_Invate_No_End() {
    // Hide comes first, because Self_Run(true) turns into false while it still finds a popup
    // visible.
    Popup_Kit::Hide(m_pDimmer, m_pConfirm_Popup);
    Self_Run(true);
}

void Scene_Friend::Callback_Invate_Yes(engine::Ref*) {
    // From here the answer of the Java side belongs to this friend.
    m_Invite_Open_ID = m_Open_ID;
    // Id and wait are set before JXFriendInvite is called, so even an immediate answer finds its
    // invitation.
    m_Answer_Wait.Start();
    Play(Social_Parts::kClick);
    Popup_Kit::Close(m_pConfirm_Popup, [this] { Callback_Invate_Yes_End(); });
}

void Scene_Friend::Callback_Invate_Yes_End() {
    // The input stays closed after this popup: the answer or the end of the wait reopens it
    // through updateTime_Process.
    Popup_Kit::Hide(m_pDimmer, m_pConfirm_Popup);
    // The Java side sends the invitation and answers through ChocoPresentInvite.
    JXFriendInvite();
}

void Scene_Friend::Callback_Reward_Yes(engine::Ref*) {
    Play(Social_Parts::kClick);
    Popup_Kit::Close(m_pReward_Popup, [this] { Callback_Reward_Yes_End(); });
}

void Scene_Friend::Callback_Reward_Yes_End() {
    // Same order as for the confirm popup: hidden first, then the input.
    Popup_Kit::Hide(m_pDimmer, m_pReward_Popup);
    Self_Run(true);
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_Friend::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        // Retry starts the whole request anew by its packet type. The invitation needs no new
        // answer from the Java side, as m_Request_Open_ID still holds the friend.
        if (packetType == PT_CS_FRIEND_INVATE_LIST) Start_List();
        if (packetType == PT_CS_FRIEND_INVATE) Start_Invite();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

void Scene_Friend::Start_List() {
    Self_Run(false);
    // Once started, the input stays closed until updateTime_Process sees the result; only a failed
    // start opens it here.
    if (Net_Start(&m_Net, &Scene_Friend::do_Socket_Scene_Friend_Invate_List, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_FRIEND_INVATE_LIST: request not started");
    Self_Run(true);
}

void Scene_Friend::Start_Invite() {
    Self_Run(false);
    // Checked before the thread starts, so an invitation without an id never reaches the server.
    if (m_Request_Open_ID.empty()) {
        QV_LOGE(kTag, "PT_CS_FRIEND_INVATE: no friend to report: not sent");
        Self_Run(true);
        return;
    }
    if (Net_Start(&m_Net, &Scene_Friend::do_Socket_Scene_Friend_Invate, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_FRIEND_INVATE: request not started");
    Self_Run(true);
}

void* Scene_Friend::do_Socket_Scene_Friend_Invate_List(void* arg) {
    // arg is the scene handed to Net_Start as this, so the cast must name the same type.
    auto* self = static_cast<Scene_Friend*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_FRIEND_INVATE_LIST(), PT_CS_FRIEND_INVATE_LIST);
    return nullptr;
}

void* Scene_Friend::do_Socket_Scene_Friend_Invate(void* arg) {
    auto* self = static_cast<Scene_Friend*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_FRIEND_INVATE(), PT_CS_FRIEND_INVATE);
    return nullptr;
}

int Scene_Friend::NET_FRIEND_INVATE_LIST() {
    std::vector<std::string> ids;
    Net_Request req(PT_CS_FRIEND_INVATE_LIST, "PT_CS_FRIEND_INVATE_LIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    // The reply is parsed into the local ids and the shared list is replaced only in Commit, so a
    // list that breaks off leaves no half-written state.
    req.Reply_Buffer(kList_Buffer)
        .Read_Chunk(kList_Chunk)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) { Invited_Friends::Read(r, ids); })
        .Commit([&](const Net_Reply&) { Invited_Friends::Replace(ids); })
        .Screen([&](const Net_Reply&) { m_bInvited_List_Ready.store(1, std::memory_order_release); });
    // The handlers hold ids by reference, so they have to be finished when Run returns.
    return req.Run();
}

int Scene_Friend::NET_FRIEND_INVATE() {
    // One local copy is sent and later added to the list, so both name the same friend even if the
    // member changes during the request.
    const std::string id = m_Request_Open_ID;
    QV_LOGD(kTag, "PT_CS_FRIEND_INVATE: messenger id of %zu bytes", id.size());
    Net_Request req(PT_CS_FRIEND_INVATE, "PT_CS_FRIEND_INVATE", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << id.c_str();
    req.Read_Chunk(kInvite_Chunk)
        .With_Spinner()
        .Commit([&](const Net_Reply& r) {
            // Only result 0 counts as invited; the same test below chooses between the reward
            // popup and the refusal, so list and screen agree.
            if (r.Result() == 0) Invited_Friends::Add(id);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0) {
                m_nReward_Popup_State.store(REWARD_POPUP, std::memory_order_release);
            } else {
                QV_LOGW(kTag, "PT_CS_FRIEND_INVATE: refused with result %d", r.Result());
                // A refusal opens no popup, so this flag is what makes updateTime_Process give the
                // input back.
                m_bInvite_Refused.store(1, std::memory_order_release);
            }
        });
    return req.Run();
}
