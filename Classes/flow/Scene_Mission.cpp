/*
 * Builds the mission board, credits points for newly completed missions and spends them on draws.
 * Rows are made from the mission list in init, and each new completion plays a stamp whose flying
 * point adds to the total when it arrives. A draw runs on a request thread that stores its outcome
 * in atomic flags, and updateTime_Process reads these to open the reward box or give the board
 * back. Self_Run holds the board's buttons off during stamps, requests and popups, and it relies
 * on Modal_Open, so popups must be hidden before the board is turned on.
 */
#include "Scene_Mission.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "Scene_Ready.h"
#include "Scene_Select.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Effect_Jewel_Box.h"
#include "Util_Star_Burst.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/Ref.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "Scene_Mission";
const char* const kClick = "SOUND_UI_Click.wav";
// The layers are ordered by these values: board parts use 0 to 11, the ordinary popups and the
// dimmer 100, the help popup 300, and the reward box lies above them all.
const int kReward_Z = 99999999;
const int kPopup_Z = 100;
const int kHelp_Z = 300;
const float kRow_Pitch = 50.f;    // design points from one row to the next
const float kStamp_Gap = 0.3f;    // between the starts of successive stamps
const int kGame_Count = 15;       // game ids a condition code may name

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// The lottery threshold comes from the server; 0 means the lottery is closed
// (no draws), never a division.
int Threshold() { return g_Info.Get_Mission_Bonus_Count_Max(); }

// Points towards the next draw and the draws available.
int Points_Rest() {
    // With a threshold of 10, a total of 27 gives 7 points towards the next draw here and 2 draws
    // in Draws.
    const int max = Threshold();
    return max > 0 ? g_Info.Get_Mission_Bonus_Count() % max : 0;
}
int Draws() {
    const int max = Threshold();
    return max > 0 ? g_Info.Get_Mission_Bonus_Count() / max : 0;
}

// Rows shown: the record's count, within the record's slots.
int Valid_Mission_Count() {
    const int n = g_Info.Get_Mission_Count();
    if (n < 0 || n > Info::MISSION_MAX) {
        QV_LOGE(kTag, "mission count %d outside 0..%d, clamped", n, Info::MISSION_MAX);
        return n < 0 ? 0 : Info::MISSION_MAX;
    }
    return n;
}

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

engine::Label* Text_Label(const char* text, float size, const engine::Color3B& color) {
    engine::Label* l = engine::Label::create(text, "Arial", size);
    l->setColor(color);
    return l;
}

}  // namespace

// Game id of a mission's condition code ((game + 1) x 100 + kind, kind 0..2),
// or -1 when it names none.
static int Game_Of_Condition(int condition) {
    // Code 302 gives game 2, since its base is 300. Code 305 lies past the three kinds and gives
    // -1, and the highest code that names a game is 1502, for game 14.
    for (int g = 0; g < kGame_Count; ++g) {
        const int base = (g + 1) * 100;
        if (condition >= base && condition <= base + 2) return g;
    }
    return -1;
}

Scene_Mission* Scene_Mission::create() { return engine::createObject<Scene_Mission>(); }

Scene_Mission::Scene_Mission() : m_Net(this) {}

// Only the array of row records is freed. The nodes it points to are children of the scene and go
// with it.
Scene_Mission::~Scene_Mission() { delete[] m_pRow; }

// ===========================================================================
// init
// ===========================================================================

bool Scene_Mission::init() {
    QV_LOGD(kTag, "Scene_Mission::init");
    if (!Scene_Base::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_fScale_X = w / 480.f;
    m_fScale_Y = h / 800.f;
    m_bPick_Result.store(0);
    m_bPick_Refused.store(0);
    m_Pick_Reward = 0;
    m_bReward_Wait = 0;
    m_Pick_Kind = PICK_STANDARD;
    // This must be zero before the rows are built, because Build_Row counts the stamps up and
    // takes each one's delay from the count.
    m_Stamp_Running = 0;

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), w, h), 0);
    engine::Sprite* bg = Cell("UI_Sub_Mission_Bg(480x800).png", 0, 0, 480, 800);
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * w, 0.5f * h);
    addChild(bg, 1);

    // Fixed for the life of the board. The row loops and the tag check use this number, not the
    // live count, so they stay within m_pRow.
    m_Row_Count = Valid_Mission_Count();
    // At least one slot, zeroed by the empty parentheses. Completed rows leave s_pMenu null, and
    // Self_Run depends on that to skip them.
    m_pRow = new MISSION_ROW[m_Row_Count > 0 ? m_Row_Count : 1]();
    for (int i = 0; i < m_Row_Count; ++i) Build_Row(i);

    Build_Main_Menu();

    m_pPick_Count_Label = engine::DigitLabel::create("0", "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pPick_Count_Label->setScaleX(m_fScale_X);
    m_pPick_Count_Label->setScaleY(m_fScale_Y);
    m_pPick_Count_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pPick_Count_Label->setPosition(0.67f * w, 0.78f * h);
    addChild(m_pPick_Count_Label, 3);

    // This text stands until updateTime_Process first finds time left and writes the countdown
    // over it.
    m_pTime_Label = Text_Label(g_TEXT.Get_Text(101), 18, engine::Color3B(255, 255, 255));
    m_pTime_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pTime_Label->setScaleX(m_fScale_X);
    m_pTime_Label->setScaleY(m_fScale_Y);
    m_pTime_Label->setPosition(0.4f * w, 0.861f * h);
    addChild(m_pTime_Label, 2);

    m_pPoint_Label = Text_Label("0/0", 20, engine::Color3B(255, 255, 255));
    // Anchored at its right edge, so longer numbers grow to the left and the end of the text stays
    // put.
    m_pPoint_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    m_pPoint_Label->setScaleX(m_fScale_X);
    m_pPoint_Label->setScaleY(m_fScale_Y);
    m_pPoint_Label->setPosition(0.45f * w, 0.801f * h);
    addChild(m_pPoint_Label, 2);

    m_pPoint_Gage = Util_Ani_Gage::create();
    // The gauge gets its full value here. Show_Points later changes the filled part but not the
    // maximum.
    m_pPoint_Gage->Init(this, 2, "UI_Sub_Gauge_Mission(178x14).png",
                        static_cast<float>(Points_Rest()), static_cast<float>(Threshold()), 178.f, 14.f, m_fScale_X,
                        m_fScale_Y, 1.0f, 1);
    m_pPoint_Gage->setPos(engine::Point(0.077f * w, 0.775f * h));
    addChild(m_pPoint_Gage, 2);
    // Replaces the starting texts above, so it has to come after both labels and the gauge exist.
    Show_Points();

    m_pDim_Layer = Screen_Place::Dimmer(this, kPopup_Z);
    Build_Pick_Popup();
    Build_Jewel_Popup();
    Build_Help_Popup();

    schedule(&Scene_Mission::updateTime_Process);

    // Undone in Self_Clean, which has to run before the scene is left.
    Screen_Util::Attach_Alarms(this);

    m_pReward_Box = engine::createObject<Util_Effect_Jewel_Box>();
    if (m_pReward_Box)
        addChild(m_pReward_Box, kReward_Z);
    else
        QV_LOGE(kTag, "reward popup could not be built");

    // The board is still while stamps land; the last one gives it back.
    if (m_Stamp_Running > 0) Self_Run(false);
    return true;
}

// The record's state decides the right-hand side of the row: 0 gets a play button, 1 a stamp that
// is animated and credited, anything else a stamp already in place.
void Scene_Mission::Build_Row(int i) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    MISSION_INFO& rec = g_Info.Get_MISSION_LIST()[i];
    MISSION_ROW& row = m_pRow[i];
    row.s_ID = static_cast<short>(rec.m_ID);

    row.s_pRow = Cell("UI_Sub_List_Mission(426x50).png", 0, 0, 426, 50);
    row.s_pRow->setScaleX(m_fScale_X);
    row.s_pRow->setScaleY(m_fScale_Y);
    // Each row is one scaled pitch below the last. In a window 800 high at scale 1, row 0 is
    // centred at 572 and row 3 at 422.
    row.s_pRow->setPosition(0.5f * win.width, 0.715f * win.height - i * kRow_Pitch * m_fScale_Y);
    addChild(row.s_pRow, 0);
    // The box is taken after scaling and placing the row, since the text, button and stamp are
    // positioned from it.
    const engine::Rect box = row.s_pRow->boundingBox();
    const float midY = box.origin.y + 0.5f * box.size.height;

    // The record's text may come without its zero byte: shown within the field.
    char text[sizeof rec.m_Text + 1];
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof rec.m_Text), rec.m_Text);
    row.s_pText = Text_Label(text, 24, engine::Color3B(0, 0, 0));
    row.s_pText->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.s_pText->setScaleX(m_fScale_X);
    row.s_pText->setScaleY(m_fScale_Y);
    row.s_pText->setPosition(box.origin.x + 0.05f * box.size.width, midY);
    addChild(row.s_pText, 0);

    const engine::Point right(box.origin.x + 0.85f * box.size.width, midY);
    if (rec.m_State == 0) {
        const Menu_Builder build(m_fScale_X, m_fScale_Y);
        engine::MenuItem* play = build.Button("UI_Sub_Btn_Lott(106x42).png", engine::Rect(0, 84, 106, 42), this,
                                              &Scene_Mission::Callback_List_Just);
        // The tag is the index into the mission list, which Callback_List_Just uses to find the
        // record.
        play->setTag(i);
        play->setPosition(right);
        row.s_pMenu = build.Menu(this, 0, {play});
        return;
    }

    row.s_pStamp = Cell("Mark_Success(50x50).png", 0, 0, 50, 50);
    row.s_pStamp->setPosition(right);
    addChild(row.s_pStamp, 10);
    // Completed and already credited on an earlier visit: no animation and no points.
    if (rec.m_State != 1) {
        row.s_pStamp->setScaleX(m_fScale_X);
        row.s_pStamp->setScaleY(m_fScale_Y);
        return;
    }
    // Newly completed: stamped once, here, and its points added when it lands.
    rec.m_State = 2;
    // The stamp starts at twice its size and shrinks onto the row. The state set above is already
    // 2, so building the board again shows a resting stamp and does not credit the mission twice.
    row.s_pStamp->setScale(2.0f);
    // Stamps start 0.3 seconds apart, the third after 0.6. Each takes 0.5 seconds to land, so
    // neighbours overlap. The callback at the end sends the point on its way.
    row.s_pStamp->runAction(engine::Sequence::create(
        {engine::DelayTime::create(m_Stamp_Running * kStamp_Gap),
         engine::ScaleTo::create(0.3f, 0.95f * m_fScale_X, 0.95f * m_fScale_Y),
         engine::ScaleTo::create(0.1f, 1.05f * m_fScale_X, 1.05f * m_fScale_Y),
         engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y),
         engine::CallFuncN::create(this, &Scene_Mission::Callback_Point_Mark_End)}));
    // Raised after the delay is worked out, so the first stamp has none. Callback_Point_Move_End
    // counts it down again.
    ++m_Stamp_Running;
}

void Scene_Mission::Build_Main_Menu() {
    struct Button {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_Mission::*callback)(engine::Ref*);
        engine::MenuItem** out;
    };
    // One entry per button. The last field is the address of the member that receives the item, so
    // a new button needs a line here and a member to hold it.
    const Button buttons[] = {
        {"Btn_x(60x60).png", {0, 0, 60, 60}, {0.91f, 0.862f}, &Scene_Mission::Callback_Close, &m_pClose},
        {"UI_Sub_Btn_Lott(106x42).png", {0, 0, 106, 42}, {0.59f, 0.79f}, &Scene_Mission::Callback_Stand, &m_pStand},
        {"UI_Sub_Btn_Lott(106x42).png", {0, 42, 106, 42}, {0.82f, 0.79f}, &Scene_Mission::Callback_Luck, &m_pLuck},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const Button& b : buttons) {
        *b.out = build.Button(b.picture, b.cell, b.at, this, b.callback);
        items.push_back(*b.out);
    }
    m_pMain_Menu = build.Menu(this, 2, items);
}

// A hidden popup layer with the common panel centred.
static engine::Layer* Make_Popup(engine::Node* parent, const char* panel, int z, float sx, float sy) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Layer* popup = engine::Layer::create();
    engine::Sprite* bg = engine::Sprite::create(panel);
    bg->setScaleX(sx);
    bg->setScaleY(sy);
    bg->setPosition(0.5f * win.width, 0.5f * win.height);
    popup->addChild(bg, 0);
    // Hidden from the start, because Modal_Open takes a visible popup as an open one and would
    // hold the board off.
    popup->setVisible(false);
    parent->addChild(popup, z);
    return popup;
}

void Scene_Mission::Build_Pick_Popup() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pPick_Popup = Make_Popup(this, "Pop_common(460x333).png", kPopup_Z, m_fScale_X, m_fScale_Y);
    // Scales a node, places it and adds it above the panel, which lies at z 0.
    auto put = [this](engine::Node* n, float x, float y) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x, y);
        m_pPick_Popup->addChild(n, 1);
    };
    put(Text_Label(g_TEXT.Get_Text(102), 24, engine::Color3B(0, 0, 0)), 0.5f * w, 0.6f * h);
    put(Text_Label(g_TEXT.Get_Text(103), 28, engine::Color3B(255, 0, 0)), 0.5f * w, 0.53f * h);
    put(Text_Label(g_TEXT.Get_Text(104), 24, engine::Color3B(0, 0, 0)), 0.5f * w, 0.47f * h);
    char price[16];
    // The price is written once, when the popup is built. The check in Callback_Pick_Luck_End
    // reads the current value instead.
    std::snprintf(price, sizeof price, "%d", g_Info.m_Mission_Luck_Price);
    put(Text_Label(price, 22, engine::Color3B(255, 255, 255)), 0.6f * w, 0.354f * h);

    // A pair laid out by the menu about the popup's button line.
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pPick_Close =
        build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51), this, &Scene_Mission::Callback_Pick_Close);
    m_pPick_Luck =
        build.Button("Btn_Etc(113x51).png", engine::Rect(226, 510, 113, 51), this, &Scene_Mission::Callback_Pick_Luck);
    build.Row(m_pPick_Popup, 1, {m_pPick_Close, m_pPick_Luck}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);
}

// Shown by On_Box_Shop_Jewel when the player has too little for a lucky draw. Yes leads out of the
// scene to the shop, No back to the board.
void Scene_Mission::Build_Jewel_Popup() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pJewel_Popup = Make_Popup(this, "Pop_common(460x333).png", kPopup_Z, m_fScale_X, m_fScale_Y);
    engine::Label* text = Text_Label(g_TEXT.Get_Text(8), 24, engine::Color3B(0, 0, 0));
    text->setScaleX(m_fScale_X);
    text->setScaleY(m_fScale_Y);
    text->setPosition(0.5f * w, 0.54f * h);
    m_pJewel_Popup->addChild(text, 1);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pJewel_Yes =
        build.Button("Btn_Etc(113x51).png", engine::Rect(226, 102, 113, 51), this, &Scene_Mission::Callback_Jewel_Yes);
    m_pJewel_No =
        build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51), this, &Scene_Mission::Callback_Jewel_No);
    build.Row(m_pJewel_Popup, 10, {m_pJewel_Yes, m_pJewel_No}, engine::Point(0.5f, 0.355f), 180.f);
}

// Opens in place of a draw when there are no draws to spend, whichever draw button was tapped.
void Scene_Mission::Build_Help_Popup() {
    m_pHelp_Popup = Make_Popup(this, "help_mission(446x311).png", kHelp_Z, m_fScale_X, m_fScale_Y);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pHelp_Close = build.Button("Btn_x(60x60).png", engine::Rect(60, 0, 60, 60), engine::Point(0.89f, 0.66f), this,
                                 &Scene_Mission::Callback_Mission_Point_Close);
    build.Menu(m_pHelp_Popup, 1, {m_pHelp_Close});
}

// Brings the points text, the gauge and the draw count in line with g_Info, and has to be called
// after each change of the total. A total of 27 with threshold 10 shows 7/10 and a count of 2.
// With a closed lottery it shows 0/0 and no count.
void Scene_Mission::Show_Points() {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", Points_Rest(), Threshold());
    if (m_pPoint_Label) m_pPoint_Label->setString(text);
    if (m_pPoint_Gage) m_pPoint_Gage->setRate(static_cast<float>(Points_Rest()));
    if (m_pPick_Count_Label) {
        std::snprintf(text, sizeof text, "%d", Draws());
        m_pPick_Count_Label->setString(text);
        // The count is hidden at zero instead of showing a 0.
        m_pPick_Count_Label->setVisible(Draws() >= 1);
    }
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Mission::updateTime_Process(float) {
    float left = 0.f;
    {
        // The background timer counts the mission countdown under this lock.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // Only the copy is made under the lock. The formatting and drawing below work on it after
        // the lock is released.
        left = g_Info.m_fMission_Time;
    }
    // Once the time has run out the label is left as it was last written.
    if (left > 0.f && m_pTime_Label) {
        const int s = static_cast<int>(left);
        char text[160];
        // Days, hours and minutes, with the odd seconds dropped: 93784 seconds give 1, 2 and 3.
        g_TEXT.Format_Text(text, sizeof text, 105, s / 86400, (s % 86400) / 3600, (s % 86400 % 3600) / 60);
        m_pTime_Label->setVisible(true);
        m_pTime_Label->setString(text);
    }
    // The reward box has been closed, so the board comes back. This test stands before the block
    // that opens the box, so it first applies on the frame after the opening.
    if (m_bReward_Wait == 1 && m_pReward_Box && !m_pReward_Box->m_pBox_Layer->isVisible()) {
        m_bReward_Wait = 0;
        Self_Run(true);
    }
    // Read and cleared in one step, so a refusal gives the board back once.
    if (m_bPick_Refused.exchange(0, std::memory_order_acquire) != 0) {
        // Nothing granted: the board is usable again as it was.
        Self_Run(true);
    }
    // The acquire pairs with the release store in NET_MISSION_PICK, so m_Pick_Reward and the
    // totals from the reply can be read once the flag is seen.
    if (m_bPick_Result.load(std::memory_order_acquire) != 0) {
        Self_Run(false);
        m_bPick_Result.store(0, std::memory_order_relaxed);
        // Set until the player closes the reward box, which the test further up watches for.
        m_bReward_Wait = 1;
        if (m_pReward_Box) m_pReward_Box->On(Util_Effect_Jewel_Box::REWARD_MONEY, m_Pick_Reward, m_Pick_Kind);
        // The reply has already replaced the total in g_Info, so the board shows the points left
        // after the draw.
        Show_Points();
    }
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Mission::Self_Run(bool on) {
    // The board stays off under any open popup and the reward box.
    if (on && Modal_Open()) on = false;
    if (m_pMain_Menu) m_pMain_Menu->setEnabled(on);
    for (int i = 0; i < m_Row_Count; ++i) {
        // Only rows with an open mission have a menu. Stamped rows have nothing to switch.
        if (m_pRow[i].s_pMenu) m_pRow[i].s_pMenu->setEnabled(on);
    }
}

// Goes by visibility, so a popup counts as open until its end step has hidden it. The reward box
// and its inner layer are checked for null because the box may not have been built.
bool Scene_Mission::Modal_Open() const {
    for (const engine::Layer* popup : {m_pPick_Popup, m_pJewel_Popup, m_pHelp_Popup})
        if (popup && popup->isVisible()) return true;
    return m_pReward_Box && m_pReward_Box->m_pBox_Layer && m_pReward_Box->m_pBox_Layer->isVisible();
}

// Called before each change of scene made here. It cuts the tie to a running request and undoes
// Attach_Alarms.
void Scene_Mission::Self_Clean() {
    // What the request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// The loading sign goes first, whatever the answer. A retry repeats the draw with the kind still
// in m_Pick_Kind.
void Scene_Mission::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_MISSION_PICK) {
        Start_Pick();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

void Scene_Mission::Leave_For(engine::Node* next) { Screen_Util::Show_Scene(next); }

void Scene_Mission::Callback_Close(engine::Ref*) {
    Self_Clean();
    Play(kClick);
    Self_Run(false);
    Leave_For(Scene_Select::create());
}

// Opens the pre-game screen for the row's mission. A tag outside the rows is logged and dropped
// before anything changes.
void Scene_Mission::Callback_List_Just(engine::Ref* sender) {
    const int i = sender ? static_cast<engine::Node*>(sender)->getTag() : -1;
    if (i < 0 || i >= m_Row_Count) {
        QV_LOGE(kTag, "play button %d names no mission row", i);
        return;
    }
    const int condition = g_Info.Get_MISSION_LIST()[i].m_Condition;
    const int game = Game_Of_Condition(condition);
    // The condition code picks the game to play. A code that names none is logged, and the player
    // still goes on, with the last game unchanged.
    if (game >= 0) {
        g_Info.Set_Last_Game_ID(game);
    } else {
        QV_LOGW(kTag, "mission condition %d names no game: the last game stays %d", condition,
                g_Info.Get_Last_Game_ID());
    }
    Self_Run(false);
    Self_Clean();
    Leave_For(Scene_Ready::create());
}

void Scene_Mission::Callback_Stand(engine::Ref*) {
    // A standard draw costs only points, so it is sent at once without asking.
    if (Draws() >= 1) {
        m_Pick_Kind = PICK_STANDARD;
        Start_Pick();
    } else {
        Open_Popup(m_pHelp_Popup);
    }
}

void Scene_Mission::Callback_Luck(engine::Ref*) {
    // A lucky draw also costs Star, so the popup with the price comes first and the balance is
    // checked after the player agrees.
    Open_Popup(Draws() >= 1 ? m_pPick_Popup : m_pHelp_Popup);
}

void Scene_Mission::Open_Popup(engine::Layer* popup) {
    // The board goes off before the popup opens, so a quick second tap cannot reach the buttons
    // beneath.
    Self_Run(false);
    Popup_Kit::Open(m_pDim_Layer, popup);
}

// Plays the click and lets Popup_Kit close the popup, then runs the given end step. That step
// hides the popup and decides what comes next.
void Scene_Mission::Close_Popup(engine::Layer* popup, void (Scene_Mission::*end)()) {
    Play(kClick);
    Popup_Kit::Close(popup, [this, end] { (this->*end)(); });
}

void Scene_Mission::Hide_Popup(engine::Layer* popup) { Popup_Kit::Hide(m_pDim_Layer, popup); }

void Scene_Mission::Callback_Pick_Close(engine::Ref*) {
    Close_Popup(m_pPick_Popup, &Scene_Mission::Callback_Pick_Close_End);
}

// The board takes input again once the popup has gone.
void Scene_Mission::Callback_Pick_Close_End() {
    // Hidden first, as Self_Run would otherwise find the popup open and leave the board off.
    Hide_Popup(m_pPick_Popup);
    Self_Run(true);
}

void Scene_Mission::Callback_Mission_Point_Close(engine::Ref*) {
    Close_Popup(m_pHelp_Popup, &Scene_Mission::Callback_Mission_Point_Close_End);
}

void Scene_Mission::Callback_Mission_Point_Close_End() {
    Hide_Popup(m_pHelp_Popup);
    Self_Run(true);
}

void Scene_Mission::Callback_Pick_Luck(engine::Ref*) {
    Close_Popup(m_pPick_Popup, &Scene_Mission::Callback_Pick_Luck_End);
}

void Scene_Mission::Callback_Pick_Luck_End() {
    Hide_Popup(m_pPick_Popup);
    // A balance equal to the price is enough. If it is short, the jewel popup opens and the board
    // stays off beneath it.
    if (g_Info.Get_Star() < g_Info.m_Mission_Luck_Price) {
        On_Box_Shop_Jewel();
        return;
    }
    // The kind is set before Start_Pick, because the request thread reads it.
    m_Pick_Kind = PICK_LUCKY;
    Start_Pick();
}

void Scene_Mission::On_Box_Shop_Jewel() { Open_Popup(m_pJewel_Popup); }

void Scene_Mission::Callback_Jewel_No(engine::Ref*) {
    Close_Popup(m_pJewel_Popup, &Scene_Mission::Callback_Jewel_No_End);
}

void Scene_Mission::Callback_Jewel_No_End() {
    Hide_Popup(m_pJewel_Popup);
    Self_Run(true);
}

void Scene_Mission::Callback_Jewel_Yes(engine::Ref*) {
    Close_Popup(m_pJewel_Popup, &Scene_Mission::Callback_Jewel_Yes_End);
}

void Scene_Mission::Callback_Jewel_Yes_End() {
    // Leaving the scene, so the request and alarms are let go first. The board is not turned on
    // again.
    Self_Clean();
    Hide_Popup(m_pJewel_Popup);
    g_Scene_Shop_Tab = 1;
    Info::Move_Scene(15, 6);
}

// A stamp has landed. A point sprite starts from its place and flies for one second to the points
// display. The total does not change until it arrives.
void Scene_Mission::Callback_Point_Mark_End(engine::Node* stamp) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Sprite* point = Cell("Eff_M_Point(50x50).png", 0, 0, 50, 50);
    point->setScaleX(m_fScale_X);
    point->setScaleY(m_fScale_Y);
    point->setPosition(stamp->getPosition());
    point->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.f, engine::Point(0.08f * win.width, 0.801f * win.height)),
         engine::CallFuncN::create(this, &Scene_Mission::Callback_Point_Move_End)}));
    addChild(point, 10);
    Play("SOUND_stamp.wav");
    Play("SOUND_Heart_fly.wav");
}

// Credits one mission when its point arrives. Each stamp sends one point, so this runs as often as
// m_Stamp_Running was raised.
void Scene_Mission::Callback_Point_Move_End(engine::Node* point) {
    Util_Star_Burst(this, point->getPosition(), 11, m_fScale_X, m_fScale_Y);

    // The points are a u16 on the record and on the wire: they stop at its top.
    int points = g_Info.Get_Mission_Bonus_Count() + g_Info.m_wMission_Value;
    // The sum is made as an int so that it can pass the top and be noticed: 65530 plus 10 gives
    // 65540 and is kept at 65535 instead of wrapping round to 4.
    if (points > 0xFFFF) {
        QV_LOGE(kTag, "mission points %d above 65535, kept at 65535", points);
        points = 0xFFFF;
    }
    g_Info.Set_Mission_Bonus_Count(static_cast<unsigned short>(points));
    Show_Points();
    // The last arrival gives the board back, and Self_Run still refuses if a popup is open.
    if (--m_Stamp_Running <= 0) {
        m_Stamp_Running = 0;
        Self_Run(true);
    }
    // Removed after the burst above has taken its position.
    point->removeFromParent();
    Play("SOUND_correct.wav");
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_Mission::Start_Pick() {
    Self_Run(false);
    // Both flags are cleared before the thread starts. Clearing them afterwards could wipe out a
    // fast reply.
    m_bPick_Result.store(0);
    m_bPick_Refused.store(0);
    // Once started, the board stays off until updateTime_Process sees one of the flags. If the
    // thread cannot start, no flag will come, so the board is given back below.
    if (Net_Start(&m_Net, &Scene_Mission::do_Socket_Mission_Pick, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_MISSION_PICK: request not started");
    Self_Run(true);
}

void* Scene_Mission::do_Socket_Mission_Pick(void* arg) {
    auto* self = static_cast<Scene_Mission*>(arg);
    // The request runs to its end first, as its result is an argument of the closing call.
    Net_Thread_End(&self->m_Net, self->NET_MISSION_PICK(), PT_CS_MISSION_PICK);
    return nullptr;
}

// Runs on the request thread and leaves the nodes alone. The reply is read into t, Commit writes
// the new totals to g_Info, and Screen raises one of the two flags for the GL thread.
int Scene_Mission::NET_MISSION_PICK() {
    struct {
        unsigned short points = 0;
        int coins = 0, money = 0, jewel_flag = 0, jewels = 0;
    } t;
    Net_Request req(PT_CS_MISSION_PICK, "PT_CS_MISSION_PICK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Pick_Kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // Read in the order of the wire, and only after a result of 0. Otherwise the fields
            // keep their zeros and are not used.
            if (r.Result() == 0) r >> t.points >> t.coins >> t.money >> t.jewel_flag >> t.jewels;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            // The totals come from the reply, so the points spent on the draw are not subtracted
            // here.
            g_Info.Set_Mission_Bonus_Count(t.points);
            g_Info.Set_Money(t.money);
            // The Star total is replaced only when the reply marks it as present. In other cases
            // the value held now stays.
            if (t.jewel_flag == 1) g_Info.Set_Star(t.jewels);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_MISSION_PICK: refused with result %d", r.Result());
                m_bPick_Refused.store(1, std::memory_order_release);
                return;
            }
            // Written before the flag is stored with release, so the GL thread cannot see the flag
            // without the amount.
            m_Pick_Reward = t.coins;
            m_bPick_Result.store(1, std::memory_order_release);
        });
    return req.Run();
}
