/*
 * Builds the game selection screen and turns touches on it into a chosen game or a move to another
 * screen. init copies the game order, sorts the scores, then builds the bars, buttons, featured
 * game, two-column list and hidden lock notice, and a frame update keeps the clocks current. A tap
 * passes through the began, moved and ended handlers, which share the press flags and the drag
 * gap, and a chosen game is stored in g_Info before the ready screen is shown. Self_Run switches
 * input on and off, while Self_Clean has to run before another screen takes over.
 */
#include "Scene_Select.h"

#include <cstdio>
#include <cstring>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Scene_Mission.h"
#include "Scene_Ready.h"
#include "Screen_Util.h"
#include "Select_Player_Info.h"
#include "Sheet_Loop.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Core_Time.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_Select";
const char* const kClick = "SOUND_UI_Click.wav";
const int kNotice_Z = 9;
const float kPress_Time = 0.05f;
const float kRow_Pitch = 92.f;  // design points from one list row to the next
const float kTap_Slop = 10.f;   // a touch that moves further is a drag
const float kBand_Low = 0.18f;  // list touches count between these heights
const float kBand_High = 0.59f;

// Indexed by game id: the player level from which that game can be played. Its length has to cover
// Info::MG_COUNT, because Valid_Game is the only bound checked before the table is read.
const short kUnlock_LV[15] = {20, 1, 20, 15, 5, 11, 20, 1, 20, 10000, 8, 20, 10000, 1, 3};

// Switches of the player record that show parts of this screen.
enum { SW_WHITE_DOG = 0, SW_FERN_VILLAGE = 1, SW_SALE_MONEY = 10, SW_SALE_STAR = 11, SW_SALE_CHOCO = 12, SW_MISSION = 13 };

// Guards the indexing of the per-game tables; -1, which marks an empty list entry, fails here as
// well.
bool Valid_Game(int id) { return id >= 0 && id < Info::MG_COUNT; }

bool Switch_On(int i) { return g_Info.m_bSwitch[i] != 0; }

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// "%02d:%02d" of whole seconds, each part at least 0.
void Format_Clock(char* out, std::size_t size, int seconds) {
    // 125 seconds gives 2 and 5, so "02:05". Minutes are not split into hours: 3725 seconds reads
    // "62:05". A negative time leaves a negative quotient or remainder, which the two checks turn
    // into zeros.
    int m = seconds / 60, s = seconds % 60;
    if (m < 0) m = 0;
    if (s < 0) s = 0;
    std::snprintf(out, size, "%02d:%02d", m, s);
}

engine::Point Pos(const engine::Rect& box, float fx, float fy) {
    // Turns fractions of a box into a screen point, counted from its origin: (0.5, 0.5) is the
    // centre. Callers pass a bounding box that already includes the scale, so no scale factor is
    // applied here. Fractions above 1 are allowed and land outside the box.
    return engine::Point(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height);
}

}  // namespace

// An id outside the table gets 10000, so isLocked reports an unknown game as locked for any level
// below that instead of reading past the array.
int getUnlockLV(int id) { return Valid_Game(id) ? kUnlock_LV[id] : 10000; }

// Reaching the level exactly is enough: game 4 needs level 5, so level 4 is locked (4 < 5) and
// level 5 is open.
bool isLocked(int level, int id) { return level < getUnlockLV(id); }

Scene_Select* Scene_Select::create() { return engine::createObject<Scene_Select>(); }

Scene_Select::Scene_Select() : m_Net(this) {}

// Frees only the row array. The sprites and labels its slots point to were added to the scene as
// children and are not deleted through the slots.
Scene_Select::~Scene_Select() { delete[] m_GAME_INFO_SELECT; }

// ===========================================================================
// init
// ===========================================================================

bool Scene_Select::init() {
    QV_LOGD(kTag, "Scene_Select::init");
    // Nothing of this screen is built when the base fails, so the caller gets false before any
    // child or schedule exists.
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size& win = engine::Director::instance().getWinSize();
    // The layout is designed for 480 x 800 and stretched separately on each axis: a 720 x 1280
    // window gives 1.5 and 1.6. Every top-level node needs both factors.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    m_bList_Drag = 0;
    m_fDrag_Gap = m_fList_Y_Min = m_fList_Y_Max = m_fTouch_Begin_Y = 0.f;
    m_bInput_Lock = 0;
    m_bPick_Press = 0;
    // -1 in both means that no list slot is pressed; the touch handlers test for it before they
    // index the rows.
    m_Press_Row = m_Press_Col = -1;

    addChild(engine::ColorLayer::create(engine::Color4B(255, 125, 99, 255), win.width, win.height), 0);
    engine::Sprite* bg = engine::Sprite::create("UI_Gameselect_Bg(480x800).png", engine::Rect(0, 0, 480, 800));
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * win.width, 0.5f * win.height);
    addChild(bg, 1);
    engine::Sprite* tab = engine::Sprite::create("UI_Gameselect_Tab(142x54).png");
    tab->setScaleX(m_fScale_X);
    tab->setScaleY(m_fScale_Y);
    tab->setPosition(0.204f * win.width, 0.75f * win.height);
    addChild(tab, 2);

    // The list ends at its first entry that names no game.
    m_MG_List_Count = 0;
    for (int i = 0; i < Info::MG_COUNT; ++i) {
        m_MG_List[i] = g_Info.m_MG_Order[i];
        m_MG_List_State[i] = g_Info.m_MG_Order_State[i];
        // Only ids that are too large need replacing, since negative ones already mean no game.
        // After this, a non-negative entry can index the game tables.
        if (m_MG_List[i] >= Info::MG_COUNT) {
            QV_LOGW(kTag, "game list entry %d names game %d, which does not exist: taken as no game", i, m_MG_List[i]);
            m_MG_List[i] = -1;
        }
        if (m_MG_List[i] >= 0) ++m_MG_List_Count;
    }
    char text[128];
    g_TEXT.Format_Text(text, sizeof text, 125, m_MG_List_Count + 1);
    m_pTab_Label = engine::Label::create(text, "Arial", 18);
    m_pTab_Label->setScaleX(m_fScale_X);
    m_pTab_Label->setScaleY(m_fScale_Y);
    m_pTab_Label->setPosition(0.21f * win.width, 0.735f * win.height);
    addChild(m_pTab_Label, 2);

    Build_Top_Bar();
    Build_Buttons();
    if (Switch_On(SW_FERN_VILLAGE)) Build_Bonus(0);
    if (Switch_On(SW_WHITE_DOG)) Build_Bonus(1);
    // Has to come before Build_Pick and Build_List, because both ask Make_Plus, which reads the
    // sorted scores and the mark counter set up here. The featured game is built first and so gets
    // first claim on a mark.
    Compute_Top_Five();
    Build_Pick();
    Build_List();
    Build_Choco();
    // The animated mark sits over the post button, which shares its x of 0.77. It is decided once
    // here, so posts arriving while the screen is open do not add it.
    if (g_Info.m_New_Post_Count > 0) {
        engine::Sprite* mark = engine::Sprite::create("newAni(63x44).png", engine::Rect(0, 0, 63, 44));
        mark->setScaleX(m_fScale_X);
        mark->setScaleY(m_fScale_Y);
        mark->setAnchorPoint(engine::Point(0.5f, 0.f));
        mark->setPosition(0.77f * win.width, 0.065f * win.height);
        mark->runAction(Make_Sheet_Loop("newAni(63x44).png", 63, 44, 4, 4, 0.05f, 0.f));
        addChild(mark, 3);
    }

    // Built hidden during init so that opening it later only needs the text filled in.
    Build_Lock_Notice();
    // The panel receives Self_Run as a callback, which lets it switch this screen's input off and
    // on. The pointer may be null, and each later use checks it.
    m_pPlayer_Info = Select_Player_Info::create(this, [this](bool on) { Self_Run(on); });
    if (m_pPlayer_Info) addChild(m_pPlayer_Info, 100);

    schedule(&Scene_Select::Choco_Update);

    // Paired with Detach_Alarms in Self_Clean, which every way out of this screen goes through.
    Screen_Util::Attach_Alarms(this);

    // Bound before the start so that the request already has its owner and its way to lock the
    // screen. The thread handle is kept because Result_Alarm_Box passes it on again when an alarm
    // is answered.
    m_Mission_List.Bind(&m_Net, [this](bool on) { Self_Run(on); });
    if (Mission_List_Request::Wanted()) m_Mission_List.Start(&m_Thread);
    return true;
}

// The popup layer hangs under the dim layer, so adding the dim layer to the scene brings the
// panel, label and button along. The label stays empty until Open_Lock_Notice writes the level
// into it.
void Scene_Select::Build_Lock_Notice() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pNotice_Dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 180), win.width, win.height);
    m_pNotice_Popup = engine::Layer::create();
    m_pNotice_Dim->addChild(m_pNotice_Popup);
    engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png");
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.width, 0.5f * win.height);
    m_pNotice_Popup->addChild(panel);
    m_pNotice_Label = engine::Label::create("", "Arial", 24);
    m_pNotice_Label->setColor(engine::Color3B(0, 0, 0));
    m_pNotice_Label->setScaleX(m_fScale_X);
    m_pNotice_Label->setScaleY(m_fScale_Y);
    m_pNotice_Label->setPosition(0.5f * win.width, 0.54f * win.height);
    m_pNotice_Popup->addChild(m_pNotice_Label);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pNotice_OK = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), engine::Point(0.5f, 0.355f),
                                this, &Scene_Select::Callback_x);
    build.Menu(m_pNotice_Popup, 2, {m_pNotice_OK});
    Popup_Kit::Hide(m_pNotice_Dim, m_pNotice_Popup);
    addChild(m_pNotice_Dim, kNotice_Z);
}

void Scene_Select::Build_Top_Bar() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    // Gives a node the screen scale and a position, then adds it. It overwrites any scale set
    // earlier, so a node that needs another size has to be rescaled after this call.
    auto put = [this](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x, y);
        addChild(n, z);
    };
    char text[32];
    std::snprintf(text, sizeof text, "%0d", g_Info.Get_Lv());
    m_pLv_Label = engine::DigitLabel::create(text, "No_Common_Small(17x21).png", 17, 21, 33);
    put(m_pLv_Label, 0.075f * w, 0.954f * h, 3);
    // Set after put, which has just applied the plain screen scale; done earlier, the 1.2
    // enlargement would be lost.
    m_pLv_Label->setScaleX(1.2f * m_fScale_X);
    m_pLv_Label->setScaleY(1.2f * m_fScale_Y);

    // One rate drives both the text and the bar: 0.5 shows "50%" and a fill 52.5 wide. The cast
    // drops the fraction, so 0.999 reads "99%" rather than "100%".
    const float rate = g_Info.Get_Exp_Rate();
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(rate * 100.f));
    m_pExp_Label = engine::DigitLabel::create(text, "No_Common_Tiny(13x20).png", 13, 20, 33);
    // Anchored at its right edge, so extra digits grow to the left and the end of the number stays
    // in place. The Money and star counts below use the same anchor.
    m_pExp_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    put(m_pExp_Label, 0.25f * w, 0.95f * h, 3);
    // The lower half of the picture is the empty bar and the upper half the full one. Both are
    // anchored at the same left point, so cutting the width of the full one uncovers the empty one
    // from the right.
    engine::Sprite* empty = engine::Sprite::create("Bg_Level(105x34).png", engine::Rect(0, 34, 105, 34));
    empty->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(empty, 0.04f * w, 0.95f * h, 2);
    float fill = rate * 105.f;
    // The fill is used as the width of the picture cell, so it has to stay between 0 and the 105
    // of the full bar whatever the rate says.
    if (fill < 0.f) fill = 0.f;
    if (fill > 105.f) fill = 105.f;
    m_pExp_Bar = engine::Sprite::create("Bg_Level(105x34).png", engine::Rect(0, 0, fill, 34));
    m_pExp_Bar->setAnchorPoint(engine::Point(0.f, 0.5f));
    put(m_pExp_Bar, 0.04f * w, 0.95f * h, 2);
    put(engine::Sprite::create("Icon_Level(62x57).png"), 0.015f * w, 0.955f * h, 2);

    put(engine::Sprite::create("Bg_money(125x34).png"), 0.305f * w, 0.95f * h, 1);
    put(engine::Sprite::create("Icon_Small(41x39).png", engine::Rect(0, 0, 41, 39)), 0.265f * w, 0.95f * h, 1);
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Money());
    m_pMoney_Label = engine::DigitLabel::create(text, "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pMoney_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    put(m_pMoney_Label, 0.535f * w, 0.95f * h, 1);

    put(engine::Sprite::create("Bg_Level(25x34).png", engine::Rect(0, 0, 125, 34)), 0.67f * w, 0.95f * h, 1);
    put(engine::Sprite::create("Icon_Small(41x39).png", engine::Rect(41, 0, 41, 39)), 0.63f * w, 0.95f * h, 1);
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Star());
    m_pStar_Label = engine::DigitLabel::create(text, "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pStar_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    put(m_pStar_Label, 0.89f * w, 0.95f * h, 1);

    engine::Sprite* sparkle = engine::Sprite::create("Eff_White(60x64).png", engine::Rect(0, 0, 60, 64));
    sparkle->setBlendFunc(engine::BlendFunc::additive());
    sparkle->runAction(Make_Sheet_Loop("Eff_White(60x64).png", 60, 64, 4, 2, 0.1f, 0.f));
    put(sparkle, 0.67f * w, 0.95f * h, 2);

    // One sale mark: the switch that shows it and its place as fractions of the window.
    struct Sale {
        int sw;
        float x, y;
        int z;
    };
    const Sale sales[] = {{SW_SALE_MONEY, 0.305f, 0.92f, 2}, {SW_SALE_STAR, 0.67f, 0.92f, 2}, {SW_SALE_CHOCO, 0.7f, 0.79f, 3}};
    for (const Sale& s : sales) {
        // Switches are read while the screen is being built; one that changes later has no effect
        // on these marks until the screen is created again.
        if (!Switch_On(s.sw)) continue;
        engine::Sprite* mark = engine::Sprite::create("Mark_Sale_Ani(64x36).png", engine::Rect(0, 0, 64, 36));
        mark->runAction(Make_Sheet_Loop("Mark_Sale_Ani(64x36).png", 64, 36, 4, 3, 0.1f, 0.f));
        put(mark, s.x * w, s.y * h, s.z);
    }
}

void Scene_Select::Build_Buttons() {
    // One button of the bottom and top bars: picture cell, centre as window fractions, callback,
    // and the switch that controls it.
    struct Row {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_Select::*callback)(engine::Ref*);
        int sw;  // -1: always shown
    };
    // The rows must stay in the order of the BTN_ constants, because m_pButton is filled by row
    // number and read by name, as with BTN_SHOP for the glow. A row moved alone would put a glow
    // on the wrong button.
    const Row rows[BTN_COUNT] = {
        {"Btn_Sub(62x65).png", {62, 130, 62, 65}, {0.1f, 0.05f}, &Scene_Select::Callback_Back, -1},
        {"Btn_Sub_02(68x65).png", {0, 0, 68, 65}, {0.312f, 0.05f}, &Scene_Select::Callback_Shop, -1},
        {"Btn_Sub_02(68x65).png", {68, 0, 68, 65}, {0.47f, 0.05f}, &Scene_Select::Callback_Bag, -1},
        {"Btn_Sub(62x65).png", {62, 0, 62, 65}, {0.62f, 0.05f}, &Scene_Select::Callback_Profile, -1},
        {"Btn_Sub(62x65).png", {0, 65, 62, 65}, {0.77f, 0.05f}, &Scene_Select::Callback_Post, -1},
        {"Btn_Mission(174x36).png", {0, 0, 174, 36}, {0.76f, 0.88f}, &Scene_Select::Callback_Mission, SW_MISSION},
        {"Btn_Sub(62x65).png", {0, 130, 62, 65}, {0.92f, 0.05f}, &Scene_Select::Callback_Setting, -1},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.94f, 0.95f}, &Scene_Select::Callback_Star_Charge, -1},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.89f, 0.815f}, &Scene_Select::Callback_Choco_Charge, -1},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.58f, 0.95f}, &Scene_Select::Callback_Money_Charge, -1},
        {"btn_timecon(140x44).png", {0, 0, 140, 44}, {0.51f, 0.815f}, &Scene_Select::Callback_White_Dog, SW_WHITE_DOG},
        {"btn_timecon(140x44).png", {0, 44, 140, 44}, {0.2f, 0.815f}, &Scene_Select::Callback_Fern_Village, SW_FERN_VILLAGE},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < BTN_COUNT; ++i) {
        const Row& r = rows[i];
        engine::MenuItem* item = build.Button(r.picture, r.cell, r.at, this, r.callback);
        // A button whose switch is off is still created, hidden and disabled. That keeps each
        // m_pButton entry filled and the numbering unchanged.
        if (r.sw >= 0 && !Switch_On(r.sw)) {
            item->setVisible(false);
            item->setEnabled(false);
        }
        m_pButton[i] = item;
        items.push_back(item);
    }
    m_pMenu = build.Menu(this, 1, items);

    // Glows over the buttons they belong to.
    auto glow = [this](engine::MenuItem* over, const char* picture, float cw, float ch, int z) {
        engine::Sprite* s = engine::Sprite::create(picture, engine::Rect(0, 0, cw, ch));
        s->setBlendFunc(engine::BlendFunc::additive());
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        // Copied from the button, so moving a button in the table moves its glow too.
        s->setPosition(over->getPosition());
        s->runAction(Make_Glint(picture, cw, ch, 3, 7));
        addChild(s, z);
    };
    // The mission button may be hidden, so its glow follows the same switch; the shop and bag
    // buttons are always shown.
    if (Switch_On(SW_MISSION)) glow(m_pButton[BTN_MISSION], "Eff_Btn_Event_Invite(174x36).png", 174, 36, 1);
    glow(m_pButton[BTN_SHOP], kCardshop_Glow, 68, 65, 2);
    glow(m_pButton[BTN_BAG], kCardshop_Glow, 68, 65, 2);
}

// Builds the gauge, time plate and time label for one bonus: 1 is the white dog, 0 the fern
// village. The argument picks positions, picture, values and, at the end, which set of members
// receives the three nodes.
void Scene_Select::Build_Bonus(int dog) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    const float x = dog ? 0.465f : 0.155f;
    const float plateX = dog ? 0.51f : 0.2f;
    const float labelX = dog ? 0.58f : 0.27f;
    const float t = g_Info.Get_Countdown(dog ? g_Info.m_fWD_Bonus_Time : g_Info.m_fFv_Bonus_Time);

    Util_Ani_Gage* gage = Util_Ani_Gage::create();
    gage->Init(this, 1,
               dog ? "UI_Gameselect_Gauge_Timecon_01(86x10).png" : "UI_Gameselect_Gauge_Timecon_02(86x10).png",
               static_cast<float>(dog ? g_Info.m_WD_Love : g_Info.m_Fv_Love), 100.f, 86.f, 10.f, m_fScale_X, m_fScale_Y,
               1.0f, 1);
    gage->setPos(engine::Point(x * w, 0.8f * h));
    addChild(gage, 1);
    engine::Sprite* plate = engine::Sprite::create("UI_Rank_Bg_Timecon(128x28).png", engine::Rect(0, 0, 128, 28));
    plate->setScaleX(m_fScale_X);
    plate->setScaleY(m_fScale_Y);
    plate->setPosition(plateX * w, 0.855f * h);
    addChild(plate, 1);
    engine::Label* label = engine::Label::create("00:00", "Arial", 18);
    label->setColor(engine::Color3B(0, 0, 0));
    label->setScaleX(m_fScale_X);
    label->setScaleY(m_fScale_Y);
    label->setPosition(labelX * w, 0.855f * h);
    addChild(label, 1);
    // Shown only if time is left at this moment. Show_Bonus_Time skips a hidden plate, so it can
    // hide the pair later but does not bring it back.
    plate->setVisible(t > 0.f);
    label->setVisible(t > 0.f);
    (dog ? m_pWD_Gage : m_pFv_Gage) = gage;
    (dog ? m_pWD_Plate : m_pFv_Plate) = plate;
    (dog ? m_pWD_Label : m_pFv_Label) = label;
}

void Scene_Select::Build_Choco() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pChoco_Time_Plate = engine::Sprite::create("UI_Rank_Bg_Time(60x28).png", engine::Rect(0, 0, 60, 28));
    m_pChoco_Time_Label = engine::Label::create("00:00", "Arial", 18);
    m_pChoco_Time_Label->setColor(engine::Color3B(0, 0, 0));
    // Plate and label share one position and start hidden; the label is added second so that the
    // time is drawn over its plate.
    for (engine::Node* n : {static_cast<engine::Node*>(m_pChoco_Time_Plate), static_cast<engine::Node*>(m_pChoco_Time_Label)}) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(0.79f * win.width, 0.85f * win.height);
        n->setVisible(false);
        addChild(n, 3);
    }
    // The clock is needed only below the maximum. The text is written here as well, so the first
    // frame does not show "00:00".
    if (g_Info.Get_Choco() < g_Info.m_Choco_Max) {
        m_pChoco_Time_Plate->setVisible(true);
        m_pChoco_Time_Label->setVisible(true);
        char text[16];
        Format_Clock(text, sizeof text, g_Info.Get_Choco_Time());
        m_pChoco_Time_Label->setString(text);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Choco());
    m_pChoco_Label = engine::Label::create(text, "Arial", 20);
    m_pChoco_Label->setScaleX(m_fScale_X);
    m_pChoco_Label->setScaleY(m_fScale_Y);
    m_pChoco_Label->setPosition(0.79f * win.width, 0.817f * win.height);
    addChild(m_pChoco_Label, 3);
}

// Sorts all games by score, highest first, moving ids and scores together so that m_Top_ID[i]
// belongs to m_Top_Score[i]. Despite the name nothing is cut to five here; Make_Plus decides how
// many places count.
void Scene_Select::Compute_Top_Five() {
    for (int g = 0; g < Info::MG_COUNT; ++g) {
        m_Top_ID[g] = g;
        m_Top_Score[g] = g_Info.Get_Score(g);
    }
    // The exchange order decides ties; kept as it is.
    for (int i = 0; i < Info::MG_COUNT; ++i) {
        // The inner loop has to start at 0: started at i + 1, the same comparison would sort
        // lowest first. Scores 3, 5, 4 become 5, 3, 4 in the pass for i = 1 and 5, 4, 3 in the
        // pass for i = 2, with ids 1, 2, 0.
        for (int j = 0; j < Info::MG_COUNT; ++j) {
            if (m_Top_Score[j] < m_Top_Score[i]) {
                std::swap(m_Top_Score[i], m_Top_Score[j]);
                std::swap(m_Top_ID[i], m_Top_ID[j]);
            }
        }
    }
    // Counts the plus marks handed out; it is reset with the sort so that the featured game and
    // the list draw on one fresh allowance.
    m_Plus_Count = 0;
}

// Adds a plus mark if the game is among the best scores that count towards the total, and returns
// null otherwise. Callers store the result directly, so null simply means that the slot has no
// mark.
engine::Sprite* Scene_Select::Make_Plus(int id, const engine::Point& at, int z) {
    int top = g_Info.m_Total_Score_Count;
    // The configured count could exceed the number of games, and the loop below indexes the sorted
    // arrays up to it.
    if (top > Info::MG_COUNT) top = Info::MG_COUNT;
    // No more marks than counted places are made. A count of zero or less ends here too, since the
    // counter starts at 0.
    if (m_Plus_Count >= top) return nullptr;
    for (int i = 0; i < top; ++i) {
        // A game without a score gets no mark, even when so few games have been played that it
        // still ranks within the counted places.
        if (m_Top_ID[i] != id || m_Top_Score[i] < 1) continue;
        ++m_Plus_Count;
        engine::Sprite* plus = engine::Sprite::create("UI_Rank_Mark_Plus(32x22).png", engine::Rect(0, 0, 32, 22));
        plus->setScaleX(m_fScale_X);
        plus->setScaleY(m_fScale_Y);
        plus->setPosition(at);
        addChild(plus, z);
        return plus;
    }
    return nullptr;
}

// Adds the pulsing state mark for kinds 1 to 5 and writes it to *out. For other kinds *out is left
// untouched, so the caller's pointer has to be null beforehand.
void Scene_Select::Make_MG_State_Effet(int kind, engine::Sprite** out, const engine::Point& at, int z) {
    // Top-left corners of the cells in a picture two cells wide, indexed by kind - 1: kind 4 takes
    // entry 3, the cell at (54, 40).
    static const float kCell[5][2] = {{0, 0}, {54, 0}, {0, 40}, {54, 40}, {0, 80}};
    if (kind <= 0) return;
    if (kind > 5) {
        // Kinds above 5 are not in the picture.
        QV_LOGW(kTag, "state mark kind %d is unknown: no mark", kind);
        return;
    }
    engine::Sprite* s =
        engine::Sprite::create("Mark_Game_Type(54x40).png", engine::Rect(kCell[kind - 1][0], kCell[kind - 1][1], 54, 40));
    s->setScaleX(m_fScale_X);
    s->setScaleY(m_fScale_Y);
    s->setPosition(at);
    addChild(s, z);
    // The sizes are multiples of the screen scale, because ScaleTo sets absolute values; plain 1.1
    // and 0.9 would undo the stretching. One pulse lasts 0.5 seconds.
    s->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f * m_fScale_X, 1.1f * m_fScale_Y),
                                  engine::ScaleTo::create(0.3f, 0.9f * m_fScale_X, 0.9f * m_fScale_Y)})));
    *out = s;
}

void Scene_Select::Build_Pick() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // On this early return no button is created; the touch handlers therefore test m_pPick_Button
    // before using it.
    if (!Valid_Game(g_Info.m_MG_Pick) || !g_Info.m_pMG_INFO) {
        // Nothing to feature: the big button is left out rather than read past the table.
        QV_LOGW(kTag, "featured game %d does not exist: no featured button", g_Info.m_MG_Pick);
        return;
    }
    const MG_INFO& mg = g_Info.m_pMG_INFO[g_Info.m_MG_Pick];
    m_Pick_ID = mg.m_Game_ID;
    auto scaled = [this](engine::Sprite* s, const engine::Point& at, int z) {
        s->setScaleX(m_fScale_X);
        s->setScaleY(m_fScale_Y);
        s->setPosition(at);
        addChild(s, z);
        return s;
    };
    m_pPick_Button = scaled(engine::Sprite::create("Btn_Game_Big(404x84).png", engine::Rect(0, 0, 404, 84)),
                            engine::Point(0.5f * win.width, 0.665f * win.height), 1);
    // Read after the button has been scaled and placed, so the fractions passed to Pos give final
    // screen points for all its parts.
    const engine::Rect b = m_pPick_Button->boundingBox();
    m_pPick_Plus = Make_Plus(m_Pick_ID, Pos(b, 0.135f, 0.28f), 2);
    Make_MG_State_Effet(g_Info.m_MG_Pick_State, &m_pPick_Mark, Pos(b, 0.05f, 0.8f), 2);
    const int score = g_Info.Get_Score(m_Pick_ID);
    char text[64];
    // A rank is shown only for a game with a score, and the id is checked because it indexes
    // m_Rank next.
    if (score >= 1 && Valid_Game(m_Pick_ID)) {
        m_pPick_Rank_Bg = scaled(engine::Sprite::create("UI_Gameselect_Rank_Sbg(42x20).png", engine::Rect(0, 0, 42, 20)),
                                 Pos(b, 0.93f, 0.2f), 2);
        // Ranks are stored from 0, so the best one, 0, is shown as 1.
        g_TEXT.Format_Text(text, sizeof text, 169, g_Info.m_Rank[m_Pick_ID] + 1);
        m_pPick_Rank = engine::Label::create(text, "Arial", 14);
        m_pPick_Rank->setColor(engine::Color3B(255, 60, 0));
        m_pPick_Rank->setScaleX(m_fScale_X);
        m_pPick_Rank->setScaleY(m_fScale_Y);
        m_pPick_Rank->setPosition(Pos(b, 0.93f, 0.19f));
        addChild(m_pPick_Rank, 2);
    }
    m_pPick_Icon = scaled(engine::Sprite::create("Icon_Mg(68x68).png", engine::Rect(mg.m_Icon_X, mg.m_Icon_Y, 68, 68)),
                          Pos(b, 0.1f, 0.5f), 1);
    m_pPick_Title = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, mg.m_Title_Y, 128, 28));
    m_pPick_Title->setAnchorPoint(engine::Point(0.f, 0.5f));
    scaled(m_pPick_Title, Pos(b, 0.2f, 0.69f), 1);
    m_pPick_Title_2 = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, 0, 128, 28));
    // Anchored at its right edge and placed at 1.03, so this piece sticks out past the button by
    // 3% of its width.
    m_pPick_Title_2->setAnchorPoint(engine::Point(1.f, 0.5f));
    scaled(m_pPick_Title_2, Pos(b, 1.03f, 0.69f), 1);
    std::snprintf(text, sizeof text, "%d", score);
    m_pPick_Score = engine::DigitLabel::create(text, "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pPick_Score->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pPick_Score->setScaleX(m_fScale_X);
    m_pPick_Score->setScaleY(m_fScale_Y);
    m_pPick_Score->setPosition(Pos(b, 0.21f, 0.3f));
    addChild(m_pPick_Score, 1);
}

float Scene_Select::Column_X(int col) const {
    // The two fractions add up to 1, so the columns mirror each other around the middle. At 480
    // wide the centres are 136.8 and 343.2, which leaves 6.4 between two buttons 200 wide.
    return engine::Director::instance().getWinSize().width * (col == 0 ? 0.285f : 0.715f);
}

void Scene_Select::Build_List() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Two games share a row, rounded up: 7 games need (7 + 1) / 2 = 4 rows.
    m_Row_Count = (m_MG_List_Count + 1) / 2;
    // At least three rows are made, even for an empty list. This fills the visible area and
    // guarantees the row 0 that the scroll limits and drag code read.
    if (m_Row_Count < 3) m_Row_Count = 3;
    delete[] m_GAME_INFO_SELECT;
    // The parentheses value-initialise the rows. The rest of the code recognises what a slot holds
    // by which of its pointers are not null, so leftover memory here would be followed as nodes.
    m_GAME_INFO_SELECT = new GAME_INFO_SELECT[m_Row_Count]();
    const int level = g_Info.Get_Lv();
    int k = 0;
    for (int row = 0; row < m_Row_Count; ++row) {
        for (int col = 0; col < 2; ++col) {
            GAME_INFO_SLOT& slot = m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT[col];
            // Rows go down from 0.535 of the height: on an 800 high window row 0 is at 428 and row
            // 2 at 428 - 184 = 244. Layout_Rows uses the same pitch when scrolling.
            const float y = win.height * 0.535f - row * kRow_Pitch * m_fScale_Y;
            slot.s_pButton = engine::Sprite::create("Btn_Game_small(200x84).png", engine::Rect(0, 0, 200, 84));
            slot.s_pButton->setScaleX(m_fScale_X);
            slot.s_pButton->setScaleY(m_fScale_Y);
            slot.s_pButton->setPosition(Column_X(col), y);
            addChild(slot.s_pButton, 0);
            // A slot without a game keeps its bare button and no icon, which is how the touch
            // handlers know to ignore it. k does not advance here, so the slots after the first
            // entry without a game stay bare too.
            if (k >= Info::MG_COUNT || !Valid_Game(m_MG_List[k]) || !g_Info.m_pMG_INFO) continue;
            const int g = m_MG_List[k];
            const MG_INFO& mg = g_Info.m_pMG_INFO[g];
            slot.s_ID = mg.m_Game_ID;
            const engine::Rect b = slot.s_pButton->boundingBox();
            auto scaled = [this](engine::Sprite* s, int z) {
                s->setScaleX(m_fScale_X);
                s->setScaleY(m_fScale_Y);
                addChild(s, z);
                return s;
            };
            // Most parts are added without a position; the Layout_Slot call at the end of the loop
            // places them, using the same fractions as later scrolling.
            slot.s_pIcon = scaled(engine::Sprite::create("Icon_Mg(68x68).png", engine::Rect(mg.m_Icon_X, mg.m_Icon_Y, 68, 68)), 0);
            slot.s_pPlus = Make_Plus(g, Pos(b, 0.27f, 0.28f), 0);
            Make_MG_State_Effet(m_MG_List_State[k], &slot.s_pMark, Pos(b, 0.11f, 0.8f), 0);
            const int score = g_Info.Get_Score(g);
            char text[64];
            if (score >= 1 && Valid_Game(slot.s_ID)) {
                slot.s_pRank_Bg =
                    scaled(engine::Sprite::create("UI_Gameselect_Rank_Sbg(42x20).png", engine::Rect(0, 0, 42, 20)), 0);
                g_TEXT.Format_Text(text, sizeof text, 169, g_Info.m_Rank[slot.s_ID] + 1);
                slot.s_pRank = engine::Label::create(text, "Arial", 14);
                slot.s_pRank->setColor(engine::Color3B(255, 60, 0));
                slot.s_pRank->setScaleX(m_fScale_X);
                slot.s_pRank->setScaleY(m_fScale_Y);
                addChild(slot.s_pRank, 0);
            }
            slot.s_pTitle = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, mg.m_Title_Y, 128, 28));
            slot.s_pTitle->setAnchorPoint(engine::Point(0.f, 0.5f));
            scaled(slot.s_pTitle, 0);
            // Locked slots get a lock with the needed level, open ones a score. From here on
            // s_pLock itself is the locked state: the touch code tests the pointer and does not
            // compare levels again.
            if (isLocked(level, g)) {
                slot.s_pLock = engine::Sprite::create("UI_Gameselect_lock.png");
                slot.s_pLock->setScaleX(m_fScale_X);
                slot.s_pLock->setScaleY(m_fScale_Y);
                // Children are placed in the lock's own unscaled size, since they inherit the
                // scale of their parent.
                const engine::Size s = slot.s_pLock->getContentSize();
                engine::Sprite* lv = engine::Sprite::create("No_lv.png");
                lv->setPosition(0.5f * s.width, 0.28f * s.height);
                slot.s_pLock->addChild(lv);
                std::snprintf(text, sizeof text, "%d", getUnlockLV(g));
                engine::DigitLabel* digits = engine::DigitLabel::create(text, "No_lvNum.png", 15, 25, 48);
                digits->setAnchorPoint(engine::Point(0.f, 0.5f));
                digits->setPosition(0.58f * s.width, 0.28f * s.height);
                // Lets Open_Lock_Notice find this label again and reuse its text as the level to
                // show.
                digits->setTag(TAG_LOCK_LEVEL);
                slot.s_pLock->addChild(digits);
                addChild(slot.s_pLock, 0);
            } else {
                std::snprintf(text, sizeof text, "%d", score);
                slot.s_pScore = engine::DigitLabel::create(text, "No_Common_Tiny(13x20).png", 13, 20, 33);
                slot.s_pScore->setAnchorPoint(engine::Point(0.f, 0.5f));
                slot.s_pScore->setScaleX(m_fScale_X);
                slot.s_pScore->setScaleY(m_fScale_Y);
                addChild(slot.s_pScore, 0);
            }
            Layout_Slot(slot, Column_X(col), y);
            ++k;
        }
    }
    const GAME_INFO_SLOT& first = m_GAME_INFO_SELECT[0].s_GAME_INFO_SLOT[0];
    // Scrolling is measured by the y of the first button: this resting place is the lowest it may
    // go, and moving the list up raises it.
    m_fList_Y_Min = first.s_pButton->getPosition().y;
    const float pitch = first.s_pButton->boundingBox().size.height + 8.f * m_fScale_Y;
    // The range leaves about 3.55 rows in view. With 5 rows at scale 1 the pitch is 84 + 8 = 92,
    // so the maximum is 428 + 460 - 326.6 = 561.4. With 3 rows it falls below the minimum, which
    // is why ccTouchesMoved does not scroll such a list.
    m_fList_Y_Max = m_fList_Y_Min + pitch * m_Row_Count - pitch * 3.55f;
}

// Moves a slot with everything on it. The parts are siblings of the button, not its children, so
// each has to be moved separately, and parts the slot lacks are skipped.
void Scene_Select::Layout_Slot(GAME_INFO_SLOT& slot, float x, float y) {
    if (!slot.s_pButton) return;
    slot.s_pButton->setPosition(x, y);
    if (slot.s_pLock) slot.s_pLock->setPosition(x, y);
    // Taken after the move, since the parts are placed by this box. While a pressed button is
    // enlarged the box is larger too, and the parts spread slightly with it.
    const engine::Rect b = slot.s_pButton->boundingBox();
    struct Place {
        engine::Node* node;
        float fx, fy;
    };
    const Place places[] = {
        {slot.s_pIcon, 0.2f, 0.5f},    {slot.s_pPlus, 0.27f, 0.28f}, {slot.s_pMark, 0.11f, 0.8f},
        {slot.s_pRank_Bg, 0.85f, 0.2f}, {slot.s_pRank, 0.85f, 0.19f}, {slot.s_pTitle, 0.39f, 0.74f},
        {slot.s_pScore, 0.4f, 0.3f},
    };
    for (const Place& p : places) {
        if (p.node) p.node->setPosition(Pos(b, p.fx, p.fy));
    }
}

// The whole scroll state is the y passed in for row 0; the other rows follow from it, so rows
// cannot drift apart during a drag.
void Scene_Select::Layout_Rows(float firstY) {
    for (int row = 0; row < m_Row_Count; ++row) {
        for (int col = 0; col < 2; ++col) {
            Layout_Slot(m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT[col], Column_X(col),
                        firstY - row * kRow_Pitch * m_fScale_Y);
        }
    }
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Select::Choco_Update(float) {
    // Picks up the progress of the mission request from the frame update, so its outcome is
    // handled here and not on the request's own thread.
    m_Mission_List.Poll();
    char text[16];
    // The count is rewritten only when the timer object has flagged a change; in other frames only
    // the clock text is refreshed, and only below the maximum.
    if (gp_Util_Core_Time && gp_Util_Core_Time->m_bChoco_Changed.load()) {
        if (g_Info.Get_Choco() >= g_Info.m_Choco_Max) {
            m_pChoco_Time_Plate->setVisible(false);
            m_pChoco_Time_Label->setVisible(false);
        }
        std::snprintf(text, sizeof text, "%d", g_Info.Get_Choco());
        m_pChoco_Label->setString(text);
        gp_Util_Core_Time->m_bChoco_Changed.store(0);
    } else if (g_Info.Get_Choco() < g_Info.m_Choco_Max) {
        Format_Clock(text, sizeof text, g_Info.Get_Choco_Time());
        m_pChoco_Time_Label->setString(text);
    }
    if (Switch_On(SW_FERN_VILLAGE)) Show_Bonus_Time(m_pFv_Plate, m_pFv_Label, g_Info.Get_Countdown(g_Info.m_fFv_Bonus_Time));
    if (Switch_On(SW_WHITE_DOG)) Show_Bonus_Time(m_pWD_Plate, m_pWD_Label, g_Info.Get_Countdown(g_Info.m_fWD_Bonus_Time));
}

void Scene_Select::Show_Bonus_Time(engine::Sprite* plate, engine::Label* label, float t) {
    // Covers a bonus that was never built and one that has already run out; a hidden plate stays
    // hidden.
    if (!plate || !label || !plate->isVisible()) return;
    if (t > 0.f) {
        char text[16];
        // The cast drops the fraction, so 65.7 shows "01:05" and the last partial second shows
        // "00:00" before the pair is hidden.
        Format_Clock(text, sizeof text, static_cast<int>(t));
        label->setString(text);
    } else {
        plate->setVisible(false);
        label->setVisible(false);
    }
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Select::Self_Run(bool on) {
    // The screen stays off under the notice and the player panel.
    if (on && (m_pNotice || (m_pPlayer_Info && m_pPlayer_Info->Is_Open()))) on = false;
    // Three gates are switched together: the flag read by the touch handlers, the keypad, and the
    // button menu. Leaving one out would keep that way in open under a popup.
    m_bInput_Lock = on ? 0 : 1;
    setKeypadEnabled(on);
    if (m_pMenu) m_pMenu->setEnabled(on);
}

// Has to run before another screen is shown. It ends the screen's part in its request and undoes
// the Attach_Alarms call made in init.
void Scene_Select::Self_Clean() {
    // What the request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Select::Result_Alarm_Box(int packetType, int action) {
    // The mission request gets the answer first and returns true if it has dealt with it. Only
    // other answers reach the loading indicator and the give-up handling below.
    if (m_Mission_List.Answer(packetType, action, this, &m_Thread)) return;
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_GIVE_UP) Util_Alarm_Box::Give_Up(this);
}

// Common way out for the buttons that lead to a numbered scene. Cleaning comes first, while this
// screen is still the current one.
void Scene_Select::Move_To(int scene) {
    Self_Clean();
    Info::Move_Scene(3, scene);
}

void Scene_Select::Callback_Back(engine::Ref*) {
    Self_Run(false);
    setTouchEnabled(false);
    Self_Clean();
    Screen_Util::Show_Scene(Info::Make_Screen(2));
    Play(kClick);
}

// Leaves in the same way as the back button. Self_Run(false) turns the keypad off, so the key does
// not leave the screen while a popup has it locked.
void Scene_Select::keyBackClicked() {
    Play(kClick);
    Self_Run(false);
    Self_Clean();
    Screen_Util::Show_Scene(Info::Make_Screen(2));
}

void Scene_Select::Callback_Shop(engine::Ref*) {
    Play(kClick);
    Move_To(8);
}

void Scene_Select::Callback_Bag(engine::Ref*) {
    Play(kClick);
    Move_To(7);
}

void Scene_Select::Callback_Profile(engine::Ref*) {
    // The panel opens over this screen, so nothing is cleaned up; it locks the input itself
    // through the callback given in init.
    if (m_pPlayer_Info) m_pPlayer_Info->Open();
}

void Scene_Select::Callback_Post(engine::Ref*) {
    Play(kClick);
    Self_Run(false);
    Move_To(10);
}

void Scene_Select::Callback_Mission(engine::Ref*) {
    Play(kClick);
    Self_Run(false);
    Self_Clean();
    Screen_Util::Show_Scene(Scene_Mission::create());
}

void Scene_Select::Callback_Setting(engine::Ref*) {
    Play(kClick);
    Self_Run(false);
    Move_To(12);
}

void Scene_Select::Callback_Money_Charge(engine::Ref*) {
    // The tab is chosen before the move so that it is already set when the next scene starts: 0
    // for Money, 1 for stars, 2 for choco in the three charge callbacks.
    g_Scene_Shop_Tab = 0;
    Play(kClick);
    Self_Run(false);
    Move_To(6);
}

void Scene_Select::Callback_Star_Charge(engine::Ref*) {
    g_Scene_Shop_Tab = 1;
    Play(kClick);
    Self_Run(false);
    Move_To(6);
}

void Scene_Select::Callback_Choco_Charge(engine::Ref*) {
    g_Scene_Shop_Tab = 2;
    Play(kClick);
    Self_Run(false);
    Move_To(6);
}

void Scene_Select::Callback_White_Dog(engine::Ref*) {
    Play("SOUND_GO_FK.wav");
    Self_Run(false);
    Move_To(13);
}

void Scene_Select::Callback_Fern_Village(engine::Ref*) {
    Self_Run(false);
    Move_To(14);
}

void Scene_Select::ccTouchesBegan(const engine::TouchSet& touches) {
    QV_LOGD(kTag, "Scene_Select::ccTouchesBegan...");
    // Old press marks are cleared before any return, so a touch that ends up ignored cannot be
    // completed with the slot of an earlier one.
    m_bPick_Press = 0;
    m_Press_Row = m_Press_Col = -1;
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // The panel is asked before the lock is tested, because the screen is locked while the panel
    // is open and the panel would otherwise get no touches.
    if (m_pPlayer_Info && m_pPlayer_Info->Touch_Began(p)) return;
    if (m_bInput_Lock == 1) return;
    if (m_pPick_Button && m_pPick_Button->boundingBox().containsPoint(p)) {
        m_bPick_Press = 1;
        m_pPick_Button->runAction(engine::ScaleTo::create(kPress_Time, 1.02f * m_fScale_X, 1.02f * m_fScale_Y));
    }
    const float h = engine::Director::instance().getWinSize().height;
    // Rows scrolled beyond this band still exist, so without the test a touch on the bars above or
    // below could hit one. At 800 high the band runs from 144 to 472.
    if (p.y > kBand_High * h || p.y < kBand_Low * h) return;
    m_fTouch_Begin_Y = p.y;
    m_bList_Drag = 0;
    for (int row = 0; row < m_Row_Count; ++row) {
        for (int col = 0; col < 2; ++col) {
            GAME_INFO_SLOT& slot = m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT[col];
            // Slots without an icon hold no game and take no press.
            if (!slot.s_pButton || !slot.s_pIcon || !slot.s_pButton->boundingBox().containsPoint(p)) continue;
            m_Press_Row = row;
            m_Press_Col = col;
            // A locked slot is remembered as pressed but does not grow; releasing on it opens the
            // notice.
            if (!slot.s_pLock) {
                slot.s_pButton->runAction(engine::ScaleTo::create(kPress_Time, 1.05f * m_fScale_X, 1.05f * m_fScale_Y));
            }
            slot.s_bPress = 1;
            // A drag can start only on a slot that holds a game; a touch in a gap or on a bare
            // button does not move the list.
            m_bList_Drag = 1;
            // Keeps the list at a fixed distance from the finger: with row 0 at 428 and a touch at
            // 300 the gap is 128, so moving to 320 puts row 0 at 448 without a jump.
            m_fDrag_Gap = m_GAME_INFO_SELECT[0].s_GAME_INFO_SLOT[col].s_pButton->getPosition().y - p.y;
        }
    }
}

// Only shrinks the button back to normal size. Clearing s_bPress and the press indexes is left to
// the caller.
void Scene_Select::Release_Slot(GAME_INFO_SLOT& slot) {
    if (slot.s_pButton) slot.s_pButton->runAction(engine::ScaleTo::create(kPress_Time, m_fScale_X, m_fScale_Y));
}

void Scene_Select::ccTouchesMoved(const engine::TouchSet& touches) {
    if (m_bInput_Lock == 1 || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    auto far = [this, &p]() { return p.y - m_fTouch_Begin_Y > kTap_Slop || m_fTouch_Begin_Y - p.y > kTap_Slop; };
    // Once the finger has gone further than the slop, the start is set far off screen. The touch
    // then counts as a drag until it ends, even if the finger returns to where it began.
    if (far()) m_fTouch_Begin_Y = -1000.f;
    if (m_bPick_Press == 1 && m_pPick_Button && !m_pPick_Button->boundingBox().containsPoint(p)) {
        m_bPick_Press = 0;
        m_pPick_Button->runAction(engine::ScaleTo::create(kPress_Time, m_fScale_X, m_fScale_Y));
    }
    if (m_Press_Row >= 0 && m_Press_Col >= 0) {
        GAME_INFO_SLOT& pressed = m_GAME_INFO_SELECT[m_Press_Row].s_GAME_INFO_SLOT[m_Press_Col];
        // Sliding off the button cancels the press. This also covers sideways movement, which the
        // slop test does not measure.
        if (!pressed.s_pButton->boundingBox().containsPoint(p)) {
            Release_Slot(pressed);
            m_Press_Row = m_Press_Col = -1;
        }
    }
    const float h = engine::Director::instance().getWinSize().height;
    // Three rows or fewer have no scroll range, and without a drag started on a slot the gap would
    // be stale.
    if (p.y > kBand_High * h || p.y < kBand_Low * h || m_Row_Count <= 3 || m_bList_Drag != 1) return;
    float y = p.y + m_fDrag_Gap;
    if (y < m_fList_Y_Min) y = m_fList_Y_Min;
    if (y > m_fList_Y_Max) y = m_fList_Y_Max;
    // The list follows the finger even inside the slop; only beyond it does the code below give up
    // the press.
    Layout_Rows(y);
    if (!far()) return;
    m_Press_Row = m_Press_Col = -1;
    for (int row = 0; row < m_Row_Count; ++row) {
        for (GAME_INFO_SLOT& slot : m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT) {
            // s_bPress marks buttons that were pressed during this touch or left marked earlier;
            // all of them are shrunk and unmarked once the touch has become a drag.
            if (!slot.s_bPress) continue;
            Release_Slot(slot);
            slot.s_bPress = 0;
        }
    }
}

void Scene_Select::ccTouchesEnded(const engine::TouchSet& touches) {
    m_bList_Drag = 0;
    if (m_bInput_Lock == 1 || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    if (m_pPick_Button && m_bPick_Press == 1 && m_pPick_Button->boundingBox().containsPoint(p)) {
        m_bPick_Press = 0;
        g_Info.Set_Last_Game_ID(m_Pick_ID);
        Play(kClick);
        // The screen changes only after the button has shrunk back, 0.05 seconds later, through
        // the callback at the end of the sequence.
        m_pPick_Button->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kPress_Time, m_fScale_X, m_fScale_Y),
             engine::CallFunc::create(this, &Scene_Select::Callback_MG_New_End)}));
    }
    const float h = engine::Director::instance().getWinSize().height;
    if (p.y > kBand_High * h || p.y < kBand_Low * h) return;
    // A dragged touch fails here, because its start was replaced by -1000; a real tap has moved at
    // most 10 up or down.
    if (p.y - m_fTouch_Begin_Y > kTap_Slop || m_fTouch_Begin_Y - p.y > kTap_Slop) return;
    for (int row = 0; row < m_Row_Count; ++row) {
        for (int col = 0; col < 2; ++col) {
            GAME_INFO_SLOT& slot = m_GAME_INFO_SELECT[row].s_GAME_INFO_SLOT[col];
            if (!slot.s_pButton || !slot.s_pIcon || !slot.s_pButton->boundingBox().containsPoint(p)) continue;
            QV_LOGD(kTag, "Scene_Select::ccTouchesEnded: m_GAME_INFO_SELECT[%d].s_GAME_INFO_SLOT[%d].s_ID = %d", row, col,
                    slot.s_ID);
            if (slot.s_pLock) {
                Open_Lock_Notice(slot);
                // Leaves the column loop only. The remaining rows are still tested but cannot
                // match, since even an enlarged button, 88.2 high, is smaller than the row pitch
                // of 92.
                break;
            }
            g_Info.Set_Last_Game_ID(slot.s_ID);
            Play(kClick);
            // The game starts only if the finger is lifted on the slot it pressed; after a
            // cancelled press both indexes are -1 and match nothing.
            if (row != m_Press_Row || col != m_Press_Col) return;
            slot.s_pButton->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(kPress_Time, m_fScale_X, m_fScale_Y),
                 engine::CallFunc::create(this, &Scene_Select::Callback_MG_End)}));
            slot.s_bPress = 0;
            m_Press_Row = m_Press_Col = -1;
            return;
        }
    }
}

// The ready screen is created without arguments; the chosen game travels in g_Info, so
// Set_Last_Game_ID must have been called before this.
void Scene_Select::Leave_For_Ready() {
    Self_Run(false);
    Self_Clean();
    Screen_Util::Show_Scene(Scene_Ready::create());
}

void Scene_Select::Callback_MG_New_End() { Leave_For_Ready(); }

void Scene_Select::Callback_MG_End() {
    // Run after the button is back to normal size. A small move during the press may have placed
    // the parts by the enlarged box, and this puts them back without changing the scroll position.
    Layout_Rows(m_GAME_INFO_SELECT[0].s_GAME_INFO_SLOT[0].s_pButton->getPosition().y);
    Leave_For_Ready();
}

void Scene_Select::Open_Lock_Notice(GAME_INFO_SLOT& slot) {
    if (m_pNotice) return;  // one notice at a time
    Self_Run(false);
    const char* level = "";
    // The cast relies on the tag being given only to the digit label in Build_List. If no such
    // child is found, the level stays an empty text.
    if (engine::Node* n = slot.s_pLock->getChildByTag(TAG_LOCK_LEVEL)) level = static_cast<engine::DigitLabel*>(n)->getString();
    char text[128];
    std::snprintf(text, sizeof text, "需要达到%s级才能解锁此游戏", level);
    m_pNotice_Label->setString(text);
    // Marks the notice as open. While it is set, Self_Run refuses to switch the screen back on,
    // whoever asks, and a second notice is not opened.
    m_pNotice = m_pNotice_Dim;
    Popup_Kit::Open(m_pNotice_Dim, m_pNotice_Popup);
}

void Scene_Select::Callback_x(engine::Ref*) {
    Popup_Kit::Close(m_pNotice_Popup, [this] {
        Popup_Kit::Hide(m_pNotice_Dim, m_pNotice_Popup);
        // Has to be cleared before the call below: with the mark still set, Self_Run(true) would
        // turn itself into false and the screen would stay locked.
        m_pNotice = nullptr;
        Self_Run(true);
    });
}
