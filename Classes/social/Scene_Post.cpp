/*
 * Shows the mailbox and reads its posts. A request thread leaves its reply in the m_Reply fields
 * and raises m_bList_Ready; the per-frame update takes it on the screen's side, applies the reward
 * and then rebuilds the rows. Pressing a read button checks for card room, fills the result popup,
 * frees the rows and starts the next request, so the list stays empty until that reply is taken
 * up. Self_Run is the one switch for input, and it refuses to turn on while Modal_Open finds
 * something over the list.
 */
#include "Scene_Post.h"

#include <cstdio>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Popup_Kit.h"
#include "Post_Rules.h"
#include "RankInfo.h"
#include "Scene_Util_Effect_Card.h"
#include "Screen_Util.h"
#include "Screen_Place.h"
#include "Social_Parts.h"
#include "Util_Effect_Jewel_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_Post";
// Heads go below the row pictures, and rows go below the frame picture and top menu at kTop_Z, so
// the list scrolls underneath the frame.
const int kHead_Z = 0;
const int kRow_Z = 1;
const int kTop_Z = 10;
const int kPopup_Z = 100;
const int kEffect_Z = 99999999;
const float kRow_Pitch = 80.f;  // design points from one row to the next
// The list band: touches outside it neither start nor move a drag; read
// buttons of rows wholly outside the inner band are off.
const float kTouch_Top = 0.74f, kTouch_Bottom = 0.255f;
// On a screen 800 high the touch band runs from 204 to 592 and the button band from 220 to 576.
const float kButton_Top = 0.72f, kButton_Bottom = 0.275f;

using Social_Parts::Play;

const engine::Size& Win() { return engine::Director::instance().getWinSize(); }

// Anchored at its top left corner, so the positions Place_Row gives are where the text starts,
// whatever its length.
engine::Label* Row_Label(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = Social_Parts::Text(text, size, color);
    l->setAnchorPoint(engine::Point(0.f, 1.f));
    l->setHorizontalAlignment(engine::TextAlignment::Left);
    return l;
}

}  // namespace

Scene_Post* Scene_Post::create() { return engine::createObject<Scene_Post>(); }

Scene_Post::Scene_Post() : m_Net(this) {}

Scene_Post::~Scene_Post() = default;

// ===========================================================================
// init
// ===========================================================================

bool Scene_Post::init() {
    QV_LOGD(kTag, "Scene_Post::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Layout is designed for 480x800 and each axis is scaled by itself: a 720x1280 screen gives
    // 1.5 and 1.6.
    m_fScale_X = Win().width / 480.f;
    m_fScale_Y = Win().height / 800.f;
    m_Rows.clear();
    m_Posts.clear();
    m_wPost_List_Count_Max = 0;
    m_nRead_Mode = Post_Rules::READ_ONE;
    m_nSelected_Post_Index = -1;
    m_nReward_Type = -1;
    m_nOverlay = OVERLAY_NONE;
    m_nList_Load = 0;
    m_bJewel_Box = false;
    m_bList_Ready.store(0);
    m_bList_Waiting = false;

    // The popups, top menu and effects have to exist before the update is scheduled, because
    // Self_Run and Modal_Open use both popups without a null check.
    Build_Frame();
    Build_Top_Menu();
    m_pDimmer = Screen_Place::Dimmer(this, kPopup_Z);
    Build_Result_Popup();
    Build_Shortage_Popup();
    Build_Effects();
    Screen_Util::Attach_Alarms(this);

    Start_List();
    schedule(&Scene_Post::updateTime_Process);
    return true;
}

void Scene_Post::Build_Frame() {
    const float w = Win().width, h = Win().height;
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    auto put = [this](engine::Node* n, float fx, float fy, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(fx * Win().width, fy * Win().height);
        addChild(n, z);
    };
    put(engine::Sprite::create("UI_Sub_Bg(480x800).png"), 0.5f, 0.5f, kTop_Z);
    m_pEmpty = engine::Sprite::create("UI_Sub_No_Img(208x203).png");
    // Hidden until a list has been taken up and turns out to hold no posts.
    m_pEmpty->setVisible(false);
    put(m_pEmpty, 0.5f, 0.5f, kTop_Z);
    put(engine::Sprite::create("UI_Sub_Title(256x28).png", engine::Rect(0, 84, 256, 28)), 0.33f, 0.82f, kTop_Z);
}

void Scene_Post::Build_Top_Menu() {
    const float w = Win().width, h = Win().height;
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose = build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.82f), this,
                            &Scene_Post::Callback_Back);
    // Normal and pressed frames on one row, the disabled frame two rows down.
    auto all = [](float y, const engine::MenuItem::Callback& cb) {
        // Choco uses the cell at y 0 with its disabled picture at 104, Money the cell at 52 with
        // its disabled picture at 156.
        auto cell = [](float cy) { return engine::Sprite::create("Btn_All_Recive(154x52).png", engine::Rect(0, cy, 154, 52)); };
        return engine::MenuItem::create(cell(y), cell(y), cell(y + 104), cb);
    };
    m_pAll_Choco = all(0, [this](engine::Ref* s) { Callback_All_Choco(s); });
    m_pAll_Money = all(52, [this](engine::Ref* s) { Callback_All_Money(s); });
    m_pAll_Choco->setPosition(0.3f * w, 0.19f * h);
    m_pAll_Money->setPosition(0.7f * w, 0.19f * h);
    for (engine::MenuItem* item : {m_pAll_Choco, m_pAll_Money}) {
        item->setScaleX(m_fScale_X);
        item->setScaleY(m_fScale_Y);
        // Both stay disabled until Enable_Receive_All finds a post they can collect. This is
        // separate from the menu's touch switch, which Self_Run sets.
        item->setEnabled(false);
    }
    m_pTop_Menu = build.Menu(this, kTop_Z, {m_pClose, m_pAll_Choco, m_pAll_Money});
}

void Scene_Post::Build_Result_Popup() {
    const float w = Win().width, h = Win().height;
    m_pResult_Popup = Social_Parts::Make_Popup(this, kPopup_Z);
    // Both lines start empty; Compose_Result_Popup writes them and adds the head for the post
    // being read.
    m_pResult_Line_1 = Social_Parts::Text("", 24, engine::Color3B(0, 0, 0));
    m_pResult_Line_1->setPosition(0.5f * w, 0.5f * h);
    m_pResult_Popup->addChild(m_pResult_Line_1, 1);
    m_pResult_Line_2 = Social_Parts::Text("", 24, engine::Color3B(0, 0, 0));
    m_pResult_Line_2->setPosition(0.5f * w, 0.46f * h);
    m_pResult_Popup->addChild(m_pResult_Line_2, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pResult_OK =
        build.Button("Btn_Etc(113x51).png", engine::Rect(0, 204, 113, 51), this, &Scene_Post::Callback_Post_Close);
    build.Row(m_pResult_Popup, 1, {m_pResult_OK}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
}

void Scene_Post::Build_Shortage_Popup() {
    const float w = Win().width, h = Win().height;
    m_pShortage_Popup = Social_Parts::Make_Popup(this, kPopup_Z);
    engine::Label* text = Social_Parts::Text(g_TEXT.Get_Text(6), 24, engine::Color3B(0, 0, 0));
    text->setPosition(0.5f * w, 0.54f * h);
    m_pShortage_Popup->addChild(text, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pShortage_OK =
        build.Button("Btn_Etc(113x51).png", engine::Rect(0, 204, 113, 51), this, &Scene_Post::Callback_Shortage_Yes);
    build.Row(m_pShortage_Popup, 1, {m_pShortage_OK}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
}

void Scene_Post::Build_Effects() {
    m_pCard_Effect = Scene_Util_Effect_Card::create();
    if (m_pCard_Effect) addChild(m_pCard_Effect, kEffect_Z);
    m_pReward_Box = new Util_Effect_Jewel_Box();
    if (m_pReward_Box->init()) {
        addChild(m_pReward_Box, kEffect_Z);
    } else {
        // A box that fails to build leaves the pointer null, and Box_Shown and the update test for
        // that, so the mailbox still works without it.
        QV_LOGE(kTag, "reward box could not be built");
        m_pReward_Box->release();
        m_pReward_Box = nullptr;
        return;
    }
    // Gives up the reference held since new; from here the scene's child list keeps the box alive
    // and m_pReward_Box just points at it.
    m_pReward_Box->release();
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Post::updateTime_Process(float) {
    // The exchange takes and clears the flag in one step, so a reply is handled once, and acquire
    // keeps the reads of the reply fields after it.
    if (m_bList_Ready.exchange(0, std::memory_order_acquire) != 0) {
        Take_Reply();
        m_bList_Waiting = true;
    }
    if (m_nReward_Type != -1) {
        if (Post_Rules::Plays_Coin_Sound(m_nReward_Type)) Play("SOUND_capsule_money.wav");
        m_nReward_Type = -1;
    }
    // An effect recorded by Take_Up_List has ended. Both effects are tested because m_nOverlay
    // holds one value even when cards and box ran together.
    if (m_nOverlay != OVERLAY_NONE && !Cards_Shown() && !Box_Shown()) {
        m_nOverlay = OVERLAY_NONE;
        Self_Run(true);
    }
    // Started before the list is taken up, so that Take_Up_List can find the box showing, record
    // it as the overlay and leave input off. With no box built nothing plays, and Take_Up_List
    // gives the input back in this same frame.
    if (m_bJewel_Box) {
        Self_Run(false);
        m_bJewel_Box = false;
        if (m_pReward_Box) m_pReward_Box->On(Util_Effect_Jewel_Box::REWARD_JEWEL, m_nJewel_Won, 0);
    }
    if (m_bList_Waiting) {
        m_bList_Waiting = false;
        ++m_nList_Load;
        Take_Up_List();
    }
}

// Moves the reply into the screen's own fields and starts what the reward calls for. The rows are
// not touched here; Take_Up_List rebuilds them later in the same frame.
void Scene_Post::Take_Reply() {
    m_Posts = std::move(m_Reply_Posts);
    m_Reply_Posts.clear();
    m_wPost_List_Count_Max = static_cast<unsigned short>(m_Posts.size());
    // The posts are taken over even when the result is not 0, but a reward is applied just for
    // result 0 and a type of 0 or more.
    if (m_nReply_Result != 0 || m_Reply_Reward.m_Type < 0) return;
    const Post_Reply::Reward& reward = m_Reply_Reward;
    const int pack = Post_Rules::Pack_Kind_Of(reward.m_Type);
    // Every card of the reward is shown, whether or not the bag took them.
    if (pack >= 0 && m_pCard_Effect) m_pCard_Effect->Effect(this, 1, pack, reward.m_Card_Def, reward.m_Card_Count);
    if (Post_Rules::Reward_Kind_Of(reward.m_Type) == Post_Rules::REWARD_JEWEL_BOX) {
        // Noted here and played by the update a few steps later; until then Modal_Open counts the
        // flag as a cover.
        m_bJewel_Box = true;
        m_nJewel_Won = reward.m_Won;
    }
    if (Post_Rules::Locks_Input(reward.m_Type)) Self_Run(false);
    if (Post_Rules::Shows_Popup(reward.m_Type)) {
        Self_Run(false);
        // For a single read, the popup's head and lines were already filled in when the button was
        // pressed, before the request started.
        Popup_Kit::Open(m_pDimmer, m_pResult_Popup);
    }
    // Handed to the update, which plays the coin sound if the type has one and sets it back to -1.
    m_nReward_Type = reward.m_Type;
    m_Reply_Reward = Post_Reply::Reward{};
}

// Replaces all rows by those of m_Posts. With no posts there are no rows at all, not even fillers,
// and the empty picture shows instead.
void Scene_Post::Take_Up_List() {
    Free_Rows();
    const int posts = static_cast<int>(m_Posts.size());
    m_pEmpty->setVisible(posts == 0);
    if (posts > 0) {
        // Two posts give 5 rows, 3 of them fillers; seven posts give 7 rows and no filler.
        const int rows = posts < ROWS_SHOWN ? ROWS_SHOWN : posts;
        m_wPost_List_Count_Max = static_cast<unsigned short>(rows);
        m_Rows.resize(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) Build_Row(i);
        m_fDrag_Low = 0.7f * Win().height;
        // The highest place of row 0 brings the last row to where the fifth row stands at rest. On
        // an 800 high screen with 7 rows, low is 560 and high is 560 + 2 * 80 = 720; row 6 then
        // sits at 720 - 480 = 240, just as row 4 does at 560 - 320. With 5 rows both bounds are
        // equal and nothing scrolls.
        m_fDrag_High = m_fDrag_Low + static_cast<float>(rows - ROWS_SHOWN) * kRow_Pitch * m_fScale_Y;
        Place_Rows(m_fDrag_Low);
    }
    Enable_Receive_All();
    // Records what the update has to wait for before it gives the input back; the box replaces the
    // cards if both show.
    if (Cards_Shown()) m_nOverlay = OVERLAY_CARDS;
    if (Box_Shown()) m_nOverlay = OVERLAY_BOX;
    // Back on unless a popup or an effect still covers the list.
    Self_Run(true);
}

// Creates the nodes of row i without positions; Place_Rows sets those afterwards. The nodes are
// children of the scene, not of the row's background, so each must be moved and removed by itself.
void Scene_Post::Build_Row(int i) {
    POST_ROW& row = m_Rows[static_cast<size_t>(i)];
    row = POST_ROW{};
    const bool post = i < static_cast<int>(m_Posts.size());
    row.s_bFiller = !post;
    row.s_pBg = engine::Sprite::create("List_Common(426x80).png", engine::Rect(0, post ? 320.f : 160.f, 426, 80));
    row.s_pBg->setScaleX(m_fScale_X);
    row.s_pBg->setScaleY(m_fScale_Y);
    addChild(row.s_pBg, kRow_Z);
    // A filler ends here with its other node pointers null, which Place_Row, Touch_Row and
    // Free_Rows test for.
    if (!post) return;
    row.s_Post = m_Posts[static_cast<size_t>(i)];
    const POST_INFO& p = row.s_Post;

    row.s_pHead = RankInfo::createDefaultHead(Post_Rules::Head_Code(p).c_str());
    row.s_pHead->setScaleX(0.5f * m_fScale_X);
    row.s_pHead->setScaleY(0.5f * m_fScale_Y);
    addChild(row.s_pHead, kHead_Z);

    char reward[GAME_INFO_TEXT::TEXT_SIZE];
    Post_Rules::List_Text(p, reward, sizeof reward);
    row.s_pName = Row_Label(Post_Rules::Sender_Text(p), 22, engine::Color3B(64, 64, 64));
    row.s_pReward = Row_Label(reward, 18, engine::Color3B(255, 0, 0));
    row.s_pStatus = Row_Label(Post_Rules::Status_Text(p.s_wType), 18, engine::Color3B(64, 64, 64));
    for (engine::Label* l : {row.s_pName, row.s_pReward, row.s_pStatus}) addChild(l, kRow_Z);

    // Placed with its row.
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* read =
        build.Button("Btn_Common(81x62).png", engine::Rect(0, 186, 81, 62), this, &Scene_Post::Callback_List_Post);
    // The tag is the row number, by which Callback_List_Post finds the post again. It holds as
    // long as m_Rows is not rebuilt.
    read->setTag(i);
    row.s_pMenu = build.Menu(this, kRow_Z, {read});

    QV_LOGD(kTag, "Scene_Post::updateTime_Process: s_CHAR_NAME = %s", p.s_CHAR_NAME);
    QV_LOGD(kTag, "Scene_Post::updateTime_Process: s_wType = %d, Post_Index = %d", p.s_wType, i);
    QV_LOGD(kTag, "Scene_Post::updateTime_Process: s_wType = %d, strInfo = %s", p.s_wType, reward);
}

// Moves the list by laying out just the rows that matter for this position, so a drag over a long
// mailbox does not move every row.
void Scene_Post::Place_Rows(float firstY) {
    const int count = static_cast<int>(m_Rows.size());
    int first = 0, last = -1;
    Row_Window::Rows_At(firstY, kRow_Pitch * m_fScale_Y, Win().height, count, first, last);
    m_Placed.Visit(first, last, count, [this, firstY](int i) { Place_Row(static_cast<size_t>(i), firstY); });
    // Row 0 is placed even when it is off screen or the window is empty (last below 0), since its
    // height serves as the scroll position that Self_Run and the touch handlers read back. Left
    // stale, it would make the list jump at the next move.
    if (count > 0 && (first > 0 || last < 0)) Place_Row(0, firstY);
}

void Scene_Post::Place_Row(size_t i, float firstY) {
    const float h = Win().height;
    POST_ROW& row = m_Rows[i];
    // Rows run downwards from row 0: on an 800 high screen with row 0 at 560, row 3 is at 560 - 3
    // * 80 = 320.
    row.s_pBg->setPosition(0.5f * Win().width, firstY - static_cast<float>(i) * kRow_Pitch * m_fScale_Y);
    // Taken after the background has moved, because the other nodes are placed by fractions of
    // this box.
    const engine::Rect box = row.s_pBg->boundingBox();
    auto at = [&box](float fx, float fy) {
        return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
    };
    if (row.s_pHead) row.s_pHead->setPosition(at(0.09f, 0.5f));
    if (row.s_pName) row.s_pName->setPosition(at(0.24f, 0.92f));
    if (row.s_pReward) row.s_pReward->setPosition(at(0.24f, 0.65f));
    if (row.s_pStatus) row.s_pStatus->setPosition(at(0.24f, 0.38f));
    if (!row.s_pMenu) return;
    row.s_pMenu->setPosition(at(0.89f, 0.5f));
    // A button whose row lies wholly outside the band takes no touch.
    row.s_pMenu->setEnabled(!(box.getMinY() > kButton_Top * h || box.getMaxY() < kButton_Bottom * h));
    // Enabled follows the band, touch follows the screen's input. A row that was off screen when
    // Self_Run last switched gets the current touch state here.
    Touch_Row(i);
}

void Scene_Post::Touch_Row(size_t i) {
    if (m_Rows[i].s_pMenu) m_Rows[i].s_pMenu->setTouchEnabled(isTouchEnabled());
}

// Takes every row node off the scene and forgets the rows. The two windows are reset with them, as
// their row numbers belong to the old list and would make the next layout skip new rows.
void Scene_Post::Free_Rows() {
    m_Placed.Reset();
    m_Touched.Reset();
    for (POST_ROW& row : m_Rows) {
        for (engine::Node* n : std::initializer_list<engine::Node*>{row.s_pBg, row.s_pHead, row.s_pName, row.s_pReward,
                                                                    row.s_pStatus, row.s_pMenu}) {
            if (n) n->removeFromParent();
        }
    }
    m_Rows.clear();
}

// Goes by m_Posts and not by the rows, so fillers play no part and an empty mailbox disables both
// buttons.
void Scene_Post::Enable_Receive_All() {
    bool choco = false, money = false;
    for (const POST_INFO& p : m_Posts) {
        const int all = Post_Rules::Receive_All_Of(p.s_wType);
        choco = choco || all == Post_Rules::ALL_CHOCO;
        money = money || all == Post_Rules::ALL_MONEY;
    }
    m_pAll_Choco->setEnabled(choco);
    m_pAll_Money->setEnabled(money);
}

// ===========================================================================
// touches and callbacks
// ===========================================================================

void Scene_Post::ccTouchesBegan(const engine::TouchSet& touches) {
    // A drag starts just when the touch lands inside the band and on a row; otherwise later moves
    // leave the list where it is.
    m_bDrag = false;
    if (touches.empty() || m_Rows.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const float h = Win().height;
    if (p.y > kTouch_Top * h || p.y < kTouch_Bottom * h) return;
    for (const POST_ROW& row : m_Rows) {
        if (!row.s_pBg->boundingBox().containsPoint(p)) continue;
        m_bDrag = true;
        // Keeps the grip under the finger: with row 0 at 560 and the touch at 500 the offset is
        // 60, so a move to 530 puts row 0 at 590, within the bounds.
        m_fDrag_Offset = m_Rows[0].s_pBg->getPositionY() - p.y;
        return;
    }
}

void Scene_Post::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_Rows.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const float h = Win().height;
    // A finger outside the band, no drag, or no more than 5 rows: the list is laid out again where
    // it stands. The drag itself is kept, so coming back into the band resumes it.
    if (p.y < kTouch_Bottom * h || p.y > kTouch_Top * h || !m_bDrag || m_Rows.size() <= ROWS_SHOWN) {
        Place_Rows(m_Rows[0].s_pBg->getPositionY());
        return;
    }
    float y = p.y + m_fDrag_Offset;
    if (y < m_fDrag_Low) y = m_fDrag_Low;
    if (y > m_fDrag_High) y = m_fDrag_High;
    Place_Rows(y);
}

void Scene_Post::ccTouchesEnded(const engine::TouchSet&) { m_bDrag = false; }

bool Scene_Post::Cards_Shown() const { return m_pCard_Effect && m_pCard_Effect->Get_Visible(); }

bool Scene_Post::Box_Shown() const { return m_pReward_Box && m_pReward_Box->m_pBox_Layer->isVisible(); }

// The pending jewel box counts as a cover before it shows. Without that, an older effect ending in
// the same frame would let the update turn input on just ahead of the box.
bool Scene_Post::Modal_Open() const {
    return m_pResult_Popup->isVisible() || m_pShortage_Popup->isVisible() || Cards_Shown() || Box_Shown() ||
           m_bJewel_Box;
}

// Callers may ask for on whenever their own part is done; the request is turned into off if
// something else still covers the list.
void Scene_Post::Self_Run(bool on) {
    // The list stays off while anything covers it; the last to go gives it back.
    if (on && Modal_Open()) on = false;
    // Must come before the rows are visited, since Touch_Row copies the screen's touch state to
    // the read buttons.
    setTouchEnabled(on);
    setKeypadEnabled(on);
    if (m_pTop_Menu) m_pTop_Menu->setTouchEnabled(on);
    if (!m_Rows.empty()) {
        // The rows on screen at once, the others as a move brings them on.
        const int count = static_cast<int>(m_Rows.size());
        int first = 0, last = -1;
        Row_Window::Rows_At(m_Rows[0].s_pBg->getPositionY(), kRow_Pitch * m_fScale_Y, Win().height, count, first, last);
        m_Touched.Visit(first, last, count, [this](int i) { Touch_Row(static_cast<size_t>(i)); });
    }
    // Drops a drag in progress, so it does not go on once the cover has gone.
    if (!on) m_bDrag = false;
}

bool Scene_Post::Input_On() const { return isTouchEnabled() && m_pTop_Menu && m_pTop_Menu->isTouchEnabled(); }

void Scene_Post::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    // Undoes the Attach_Alarms of init.
    Screen_Util::Detach_Alarms(this);
}

// Does not wait for a running request; Self_Clean cuts the scene loose from it before the scene
// changes.
void Scene_Post::Callback_Back(engine::Ref*) {
    Play(Social_Parts::kClick);
    Self_Clean();
    Info::Back_Scene(10);
}

void Scene_Post::Callback_List_Post(engine::Ref* sender) {
    // Ignored while a request runs or a reply waits for the update, because the row numbers are
    // about to be replaced.
    if (m_bList_Ready.load(std::memory_order_acquire) != 0 || !sender || m_Net.Busy()) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    QV_LOGD(kTag, tag == 1 ? "메세지: 1" : (tag == 2 ? "메세지: 2" : "메세지: AA"));
    Play(Social_Parts::kClick);
    if (tag < 0 || tag >= static_cast<int>(m_Rows.size()) || m_Rows[static_cast<size_t>(tag)].s_bFiller) {
        QV_LOGE(kTag, "read button %d names no post", tag);
        return;
    }
    // A copy, because Read frees the rows, and with them the pressed button, before this call
    // ends.
    const POST_INFO post = m_Rows[static_cast<size_t>(tag)].s_Post;
    m_nSelected_Post_Index = post.s_nIndex;
    const int slots = Post_Rules::Free_Slots(post.s_wType);
    // Posts that need no card slot skip the check. For the others a full bag opens the shortage
    // popup and returns, so no request starts and the rows stay.
    if (slots > 0) {
        int capacity = 0;
        {
            // The capacity is copied out in its own scope, so the lock is not held while the cards
            // are counted or the popup opens.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            capacity = g_Info.m_CHAR_Slot;
        }
        if (!Post_Rules::Room_For(slots, Own_Cards::Count(), capacity)) {
            Self_Run(false);
            Popup_Kit::Open(m_pDimmer, m_pShortage_Popup);
            return;
        }
    }
    // Filled in before the request, so the popup is complete whenever the reply opens it.
    Compose_Result_Popup(post);
    Read(Post_Rules::READ_ONE);
}

void Scene_Post::Compose_Result_Popup(const POST_INFO& post) {
    // The popup outlives each read, so the head of the previous one has to go before a new one is
    // added.
    if (m_pResult_Head) m_pResult_Head->removeFromParent();
    // Friend posts show the sender's head; other posts use the second cell of the icon picture.
    // Either is shown at half size.
    if (Post_Rules::Is_Friend_Post(post.s_wType)) {
        m_pResult_Head = RankInfo::createDefaultHead(Post_Rules::Head_Code(post).c_str());
    } else {
        m_pResult_Head = engine::Sprite::create("Icon_Photo(110x110).png", engine::Rect(110, 0, 110, 110));
    }
    m_pResult_Head->setScaleX(0.5f * m_fScale_X);
    m_pResult_Head->setScaleY(0.5f * m_fScale_Y);
    m_pResult_Head->setPosition(0.5f * Win().width, 0.61f * Win().height);
    m_pResult_Popup->addChild(m_pResult_Head, 1);
    char line[GAME_INFO_TEXT::TEXT_SIZE];
    Post_Rules::Popup_Text(post, line, sizeof line);
    m_pResult_Line_1->setString(line);
    m_pResult_Line_2->setString(Post_Rules::Status_Text(post.s_wType));
}

void Scene_Post::Callback_All_Choco(engine::Ref*) {
    if (m_bList_Ready.load(std::memory_order_acquire) != 0 || m_Net.Busy()) return;
    QV_LOGD(kTag, "Scene_Post::Callback_All_Choco");
    Read(Post_Rules::READ_ALL_CHOCO);
}

void Scene_Post::Callback_All_Money(engine::Ref*) {
    if (m_bList_Ready.load(std::memory_order_acquire) != 0 || m_Net.Busy()) return;
    QV_LOGD(kTag, "Scene_Post::Callback_All_Money");
    Read(Post_Rules::READ_ALL_MONEY);
}

// Clears the list at once, so no post can be pressed again while its request runs. The mode is
// stored before Start_Read, which works from it.
void Scene_Post::Read(int mode) {
    Free_Rows();
    m_nRead_Mode = mode;
    Start_Read();
}

void Scene_Post::Callback_Post_Close(engine::Ref*) {
    Play(Social_Parts::kClick);
    // The end step is passed along as a callback, so hiding and giving back the input wait for
    // Popup_Kit to finish closing.
    Popup_Kit::Close(m_pResult_Popup, [this] { Callback_Post_Close_End(); });
}

void Scene_Post::Callback_Post_Close_End() {
    // Hidden before Self_Run, which would refuse to turn on while the popup is visible. If cards
    // or a box still show, input stays off until the update sees them end.
    Popup_Kit::Hide(m_pDimmer, m_pResult_Popup);
    Self_Run(true);
}

void Scene_Post::Callback_Shortage_Yes(engine::Ref*) {
    Play(Social_Parts::kClick);
    Popup_Kit::Close(m_pShortage_Popup, [this] { Callback_Shortage_Yes_End(); });
}

void Scene_Post::Callback_Shortage_Yes_End() {
    // The same order as for the result popup. The rows were never freed on this path, so the list
    // comes back as it was, without a new request.
    Popup_Kit::Hide(m_pDimmer, m_pShortage_Popup);
    Self_Run(true);
}
