/*
 * Builds and runs the screen shown before a game: a row of the equipped cards that drifts by
 * itself, the balances, a menu and popups for a shortage. init builds the parts in a fixed order,
 * and two scheduled methods then drive the drift, the clocks and the outcomes of requests.
 * Requests run on their own thread and write shared game data, then announce the outcome through
 * atomics; the per-frame update reads m_Net_Result and changes scene or opens a popup. Self_Run
 * switches input on and off around requests and popups, and Self_Clean has to come before the next
 * scene is shown.
 */
#include "Scene_Ready.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "CHAR_INFO.h"
#include "GAME_INFO_CHAR.h"
#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Own_Cards.h"
#include "Popup_Kit.h"
#include "Scene_CHAR_Select.h"
#include "Scene_Select.h"
#include "Scene_Table.h"
#include "Scene_Tip.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Sheet_Loop.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Ani_Number.h"
#include "Util_Core_Time.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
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

const char* const kTag = "Scene_Ready";
// The dimmer, the shortage popups and the card selection share this order, above the 0 to 3 that
// the rest of the screen uses here.
constexpr int kPopup_Z = 100;
// Points between the edges of a popup's two buttons.
constexpr float kPopup_Button_Gap = 180.f;
// The two packet types also come back in Result_Alarm_Box, where they pick the request to repeat.
constexpr unsigned short PT_CS_GAME_START = 11;
constexpr unsigned short PT_CS_BOX_BUY = 15;
// A touch that moved further than this is a drag, never a tap.
constexpr float kTap_Slop = 10.f;
// Stands in for the start of a touch that has become a drag. It is so far from real coordinates
// that the slop test keeps failing, even if the finger returns to where it began.
constexpr float kNo_Tap = 1.0e8f;
// Drift speed of the card row, in points per second (not scaled).
constexpr float kDrift_Speed = 20.f;
// Distance between slot centres on a screen 480 wide; it is multiplied by m_fScale_X. With the row
// at 64 the slots stand at 64, 184, 304 and 424.
constexpr float kCard_Gap = 120.f;

// Label row of each bonus kind in "Card_Text(150x26).png", and its number format.
const float kAbility_Label_Row[6] = {104, 130, 0, 26, 52, 78};
// Kinds 0 and 1 are percentages, kind 2 is a plain amount, and from kind 3 on the text table
// supplies the format. The formats here take a float, so a value of 5 of kind 1 reads "+5%".
const char* Ability_Format(int kind) {
    if (kind <= 1) return "+%.0f%%";
    if (kind == 2) return "+%.0f";
    return g_TEXT.Get_Text(157);
}

void Click() { engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav"); }

void Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

// The top bar and the rank show plain numbers, without thousands separators.
void Set_Number(engine::DigitLabel* label, const char* format, int value) {
    // A label that has not been built yet is skipped, so a balance can be written at any time.
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

// Writes seconds as minutes and seconds: 125 gives "02:05". Negative input shows "00:00", and from
// 6000 on the minutes simply take a third digit.
void Set_Clock(engine::Node* label, int seconds) {
    if (!label) return;
    char text[16];
    const int m = seconds / 60, s = seconds % 60;
    std::snprintf(text, sizeof text, "%02d:%02d", m < 0 ? 0 : m, s < 0 ? 0 : s);
    // The text is set through the concrete type, so one function serves both the plain label and
    // the digit label; a node of another type keeps its content.
    if (auto* l = dynamic_cast<engine::Label*>(label)) l->setString(text);
    if (auto* a = dynamic_cast<engine::DigitLabel*>(label)) a->setString(text);
}

// The last game id within the game tables (a bad id shows game 0).
int Game_Id() {
    // The id is used as an index into the game and rank tables, so it is checked here once, before
    // either is read.
    const int id = g_Info.Get_Last_Game_ID();
    if (id >= 0 && id < Info::MG_COUNT) return id;
    QV_LOGE(kTag, "Scene_Ready: last game id %d out of range", id);
    return 0;
}

}  // namespace

// ===========================================================================
// Initialisation
// ===========================================================================

Scene_Ready* Scene_Ready::create() { return engine::createObject<Scene_Ready>(); }

Scene_Ready::Scene_Ready() = default;

// The card array belongs to this object. m_pSlot_Picture holds sprites taken from its entries, so
// the array has to last as long as touches and moves still use the row.
Scene_Ready::~Scene_Ready() { delete[] m_pCard_List; }

// The order matters: the scale, the scroll position and the card array must exist before
// Build_Card_Row, which uses all three.
bool Scene_Ready::init() {
    QV_LOGD(kTag, "Scene_Ready::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    // The layout is drawn for 480 x 800. Pictures are stretched by these two factors and positions
    // are given as fractions of the window, so a 720 x 1280 window gets 1.5 and 1.6.
    m_fScale_X = w / 480.f;
    m_fScale_Y = h / 800.f;
    m_bCard_Auto_Scroll = 1;
    // Start of slot 0's centre in points; Build_Card_Row places the row here and the drift
    // continues from this value.
    m_fCard_Scroll_X = 64.f;
    m_bCard_Scroll_Left = 1;
    m_pCard_List = new GAME_INFO_CHAR[CARD_SLOTS];

    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    engine::Sprite* rowBg = engine::Sprite::create("UI_Itemselect_Bg_Character(432x233).png", engine::Rect(0, 0, 432, 233));
    rowBg->setScaleX(m_fScale_X);
    rowBg->setScaleY(m_fScale_Y);
    rowBg->setPosition(0.5f * w, 0.6f * h);
    addChild(rowBg, 0);

    Build_Card_Row();
    m_pPower_Gage = Util_Ani_Gage::create();
    m_pPower_Gage->Init(this, 1, "UI_Gauge_Card_Power(292x19).png", 0, 132, 292, 19, m_fScale_X, m_fScale_Y, 1.f, 1);
    m_pPower_Gage->setPos(engine::Point(0.152f * w, 0.712f * h));
    m_pPower_Gage->setNew(static_cast<float>(Card_Power()));
    m_pPower_Gage->Set_Run(0.1f);
    addChild(m_pPower_Gage, 1);

    // Lies at order 1, above the pictures of the card row at order 0, so the row moves beneath
    // this frame.
    engine::Sprite* bg = engine::Sprite::create("UI_Itemselect_Bg(480x800).png", engine::Rect(0, 0, 480, 800));
    bg->setScaleX(m_fScale_X);
    bg->setScaleY(m_fScale_Y);
    bg->setPosition(0.5f * w, 0.5f * h);
    addChild(bg, 1);
    const int game = Game_Id();
    // Without a game table the icon and title are left out, and the rest of the screen is still
    // built.
    if (const MG_INFO* mg = g_Info.m_pMG_INFO ? &g_Info.m_pMG_INFO[game] : nullptr) {
        engine::Sprite* icon = engine::Sprite::create("Icon_Mg(68x68).png", engine::Rect(mg->m_Icon_X, mg->m_Icon_Y, 68, 68));
        icon->setScaleX(m_fScale_X);
        icon->setScaleY(m_fScale_Y);
        icon->setPosition(0.0625f * w, 0.797f * h);
        addChild(icon, 1);
        engine::Sprite* title = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, mg->m_Title_Y, 128, 28));
        title->setScaleX(m_fScale_X);
        title->setScaleY(m_fScale_Y);
        title->setPosition(0.22f * w, 0.815f * h);
        addChild(title, 1);
    }

    Build_Top_Bar();
    Build_Menu();
    m_Items.Build(this, this);

    m_pRank_Label = engine::DigitLabel::create("1", "No_Common_Small(17x21).png", 17, 21, 33);
    // Ranks are stored from 0 and shown from 1, so a stored 0 reads as 1.
    Set_Number(m_pRank_Label, "%d", g_Info.m_Rank[game] + 1);
    m_pRank_Label->setScaleX(m_fScale_X);
    m_pRank_Label->setScaleY(m_fScale_Y);
    m_pRank_Label->setPosition(0.535f * w, 0.8155f * h);
    addChild(m_pRank_Label, 2);
    QV_LOGD(kTag, "Scene_Ready::init: m_Rank[%d] = %d", game, g_Info.m_Rank[game]);

    Build_Choco();
    Build_Popups();

    m_pCHAR_Select = Scene_CHAR_Select::create(this);
    // The overlay may be missing. Each use of the pointer tests it, and Callback_Start then goes
    // straight to the request.
    if (m_pCHAR_Select) {
        // Hidden, it keeps its input: touches find no row and the back key
        // gives this screen no input back (the overlay does not hold it).
        m_pCHAR_Select->setVisible(false);
        addChild(m_pCHAR_Select, kPopup_Z);
    }

    // The count is read once, while the screen is built. The badge sits just above the centre of
    // the post button, which has the same x.
    if (g_Info.m_New_Post_Count > 0) {
        m_pMail_Badge = engine::Sprite::create("newAni(63x44).png", engine::Rect(0, 0, 63, 44));
        m_pMail_Badge->setScaleX(m_fScale_X);
        m_pMail_Badge->setScaleY(m_fScale_Y);
        m_pMail_Badge->setPosition(0.77f * w, 0.065f * h);
        m_pMail_Badge->runAction(Make_Sheet_Loop("newAni(63x44).png", 63, 44, 4, 4, 0.05f, 0.f));
        addChild(m_pMail_Badge, 3);
    }

    m_Info.Build(this, this);

    // Self_Clean undoes this, so the two calls have to stay paired.
    Screen_Util::Attach_Alarms(this);

    schedule(&Scene_Ready::Choco_Update);
    schedule(&Scene_Ready::updateTime_Process);
    return true;
}

// Sums (level + 1) * (grade + 1) over the three equipped cards. A card with m_Lv 4 and grade 2
// adds 5 * 3 = 15. Empty slots, cards no longer owned, unknown definitions and grades outside 0 to
// 3 add nothing.
int Scene_Ready::Card_Power() {
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        OWN_CHAR_INFO own{};
        if (g_Info.m_Equip_CHAR[k] == -1 || Own_Cards::Find(g_Info.m_Equip_CHAR[k], &own) < 0) continue;
        const CHAR_INFO* def = g_Info.Get_CHAR_INFO(own.m_CHAR_Index);
        if (!def || def->m_Grade < 0 || def->m_Grade > 3) continue;
        sum += (own.m_Lv + 1) * (def->m_Grade + 1);
    }
    return sum;
}

// Counts the friends that have a card, leaving out the player's own row, which may be in the list
// too. Callback_Start only asks whether the result is above zero.
int Scene_Ready::Rent_Candidates() {
    int n = 0;
    for (const Net_Info_Rank* f = g_Info.m_Friend_List.Get_First(); f; f = f->m_pNext) {
        if (f->m_CHAR_ID >= 0 && f->m_Play_Index != g_Info.m_Play_Index) ++n;
    }
    return n;
}

void Scene_Ready::Build_Top_Bar() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    // Sets scale and position together and adds the node, so a node that needs another scale must
    // be changed after this call.
    auto place = [&](engine::Node* n, float x, float y, int z) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        n->setPosition(x * w, y * h);
        addChild(n, z);
    };

    m_pLv_Label = engine::DigitLabel::create("1", "No_Common_Small(17x21).png", 17, 21, 33);
    Set_Number(m_pLv_Label, "%0d", g_Info.Get_Lv());
    place(m_pLv_Label, 0.075f, 0.954f, 3);
    // Has to follow place, which would put the plain screen scale back.
    m_pLv_Label->setScaleX(1.2f * m_fScale_X);
    m_pLv_Label->setScaleY(1.2f * m_fScale_Y);

    const float rate = g_Info.Get_Exp_Rate();
    m_pExp_Label = engine::DigitLabel::create("0%", "No_Common_Tiny(13x20).png", 13, 20, 33);
    // The fraction is cut off, not rounded. The text shows the rate as it comes, while the bar
    // below is held between empty and full.
    Set_Number(m_pExp_Label, "%d%%", static_cast<int>(rate * 100.f));
    // Anchored at the right edge, so a longer number grows to the left and its end stays put.
    m_pExp_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    place(m_pExp_Label, 0.25f, 0.95f, 3);
    engine::Sprite* barEmpty = engine::Sprite::create("Bg_Level(105x34).png", engine::Rect(0, 34, 105, 34));
    barEmpty->setAnchorPoint(engine::Point(0, 0.5f));
    place(barEmpty, 0.04f, 0.95f, 2);
    // The rate sets the width cut from the picture, so it must stay within 0 to 1: 0.4 cuts 42 of
    // the 105 points. With the left edge as anchor, the bar grows to the right over the empty one
    // placed before it.
    const float fill = rate < 0.f ? 0.f : (rate > 1.f ? 1.f : rate);
    engine::Sprite* bar = engine::Sprite::create("Bg_Level(105x34).png", engine::Rect(0, 0, fill * 105.f, 34));
    bar->setAnchorPoint(engine::Point(0, 0.5f));
    place(bar, 0.04f, 0.95f, 2);

    place(engine::Sprite::create("Bg_money(125x34).png", engine::Rect(0, 0, 125, 34)), 0.305f, 0.95f, 1);
    place(engine::Sprite::create("Icon_Small(41x39).png", engine::Rect(0, 0, 41, 39)), 0.265f, 0.95f, 1);
    m_pMoney_Label = engine::DigitLabel::create("0", "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pMoney_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    place(m_pMoney_Label, 0.535f, 0.95f, 1);
    place(engine::Sprite::create("Bg_Level(25x34).png", engine::Rect(0, 0, 125, 34)), 0.67f, 0.95f, 1);
    place(engine::Sprite::create("Icon_Small(41x39).png", engine::Rect(41, 0, 41, 39)), 0.63f, 0.95f, 1);
    m_pStar_Label = engine::DigitLabel::create("0", "No_Common_Tiny(13x20).png", 13, 20, 33);
    m_pStar_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    place(m_pStar_Label, 0.89f, 0.95f, 1);
    // Both labels must exist by now, since a null label would be passed over and the other would
    // keep its "0".
    Write_Balances();

    engine::Sprite* sparkle = engine::Sprite::create("Eff_White(60x64).png", engine::Rect(0, 0, 60, 64));
    sparkle->runAction(Make_Sheet_Loop("Eff_White(60x64).png", 60, 64, 4, 2, 0.1f, 0.f));
    place(sparkle, 0.67f, 0.95f, 2);

    // Each entry ties a switch number to the place of its sale mark: the money plate, the star
    // plate, and beside the Choco count.
    const struct {
        int sw;
        float x, y;
        int z;
    } sale[] = {{10, 0.305f, 0.92f, 2}, {11, 0.67f, 0.92f, 2}, {12, 0.7f, 0.79f, 3}};
    for (const auto& s : sale) {
        if (g_Info.m_bSwitch[s.sw] != 1) continue;
        engine::Sprite* mark = engine::Sprite::create("Mark_Sale_Ani(64x36).png", engine::Rect(0, 0, 64, 36));
        mark->runAction(Make_Sheet_Loop("Mark_Sale_Ani(64x36).png", 64, 36, 4, 3, 0.1f, 0.f));
        place(mark, s.x, s.y, s.z);
    }
}

// The labels do not follow the balances by themselves; this has to be called again after a change.
void Scene_Ready::Write_Balances() {
    Set_Number(m_pMoney_Label, "%d", g_Info.Get_Money());
    Set_Number(m_pStar_Label, "%d", g_Info.Get_Star());
}

// Creates the parts of the four slots first and lets Place_Card_Row set the final positions at the
// end, so the layout is worked out in one place.
void Scene_Ready::Build_Card_Row() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    const float x0 = 0.2f * w;
    // Combines a picture's own factor with the screen scale. The large card pictures use 0.66,
    // which makes 168 x 236 about 111 x 156, close to the 114 x 159 blanks drawn at 1.
    auto scaled = [&](engine::Sprite* s, float k) {
        s->setScaleX(k * m_fScale_X);
        s->setScaleY(k * m_fScale_Y);
        return s;
    };

    // Slot 0: the dog, with the running bonus when there is one.
    m_pDog_Back = scaled(engine::Sprite::create("Card_Back(168x236).png", engine::Rect(0, 0, 168, 236)), 0.66f);
    // The reverse side is built hidden; Callback_Character_Info shows it when the cards are
    // turned.
    m_pDog_Back->setVisible(false);
    addChild(m_pDog_Back, 0);
    m_pDog_Level = scaled(engine::Sprite::create("Cha_Lv(40x20).png", engine::Rect(0, 0, 40, 20)), 1.f);
    m_pDog_Level->setVisible(false);
    addChild(m_pDog_Level, 1);
    for (int j = 0; j < DOG_PLATES; ++j) {
        // The label row and the number format given here are only a start. Callback_Character_Info
        // sets both for the bonus kind that a plate ends up showing.
        m_pDog_Plate[j] = scaled(engine::Sprite::create("Card_Text(150x26).png", engine::Rect(0, 26, 150, 26)), 0.66f);
        m_pDog_Plate[j]->setVisible(false);
        addChild(m_pDog_Plate[j], 1);
        m_pDog_Number[j] = Util_Ani_Number::create();
        m_pDog_Number[j]->Init(this, 1, Ability_Format(j < 3 ? j : 3), m_fScale_X, m_fScale_Y, 0.66f);
        m_pDog_Number[j]->setVisible(false);
        addChild(m_pDog_Number[j], 1);
    }
    const int bonus = g_Info.m_WD_Bonus_Index;
    const float dogTime = g_Info.Get_Countdown(g_Info.m_fWD_Bonus_Time);
    // Both tests are needed: the time says whether the bonus still runs, and the range check
    // protects the table lookup that follows.
    const bool running = dogTime > 0.f && bonus >= 0 && bonus < Info::WD_BONUS_COUNT;
    if (running) {
        const WD_BONUS_INFO& b = g_Info.m_WD_BONUS_INFO[bonus];
        m_pSlot_Picture[0] = scaled(engine::Sprite::create(b.m_Pic, engine::Rect(b.m_Rect_X, b.m_Rect_Y, b.m_Rect_W, b.m_Rect_H)), 0.66f);
        // The values are copied, so the reverse side can be filled later without reading the bonus
        // table again.
        for (int i = 0; i < 6; ++i) m_Dog_Values[i] = b.m_Bonus[i];
        // Plain digits: the separators of the counting label would break the time.
        m_pDog_Time = engine::DigitLabel::create("00:00", "No_Common_Tiny(13x20).png", 13, 20, 33);
        m_pDog_Time->setScaleX(m_fScale_X);
        m_pDog_Time->setScaleY(m_fScale_Y);
        Set_Clock(m_pDog_Time, static_cast<int>(dogTime));
        addChild(m_pDog_Time, 2);
    } else {
        // With no running bonus, m_pDog_Time is not made here; code that moves or updates the
        // clock therefore tests the pointer first.
        m_pSlot_Picture[0] = scaled(engine::Sprite::create("FK_Home(114x159).png", engine::Rect(0, 0, 114, 159)), 1.f);
    }
    addChild(m_pSlot_Picture[0], 0);

    // Slots 1 to 3: the equipped cards, or a blank that leads to the card shop.
    for (int s = 1; s < CARD_SLOTS; ++s) {
        // Slot 0 is the dog, so equipped card n stands in slot n + 1. Entry 0 of m_pCard_List goes
        // unused, which keeps slot number and index the same.
        const int id = g_Info.m_Equip_CHAR[s - 1];
        const float x = x0 + s * kCard_Gap * m_fScale_X;
        if (id == -1) {
            m_pSlot_Picture[s] = scaled(engine::Sprite::create("CH_Blank(114x159).png", engine::Rect(0, 0, 114, 159)), 1.f);
            addChild(m_pSlot_Picture[s], 0);
            m_pSlot_Hint[s] = scaled(engine::Sprite::create("CH_Blank_Go_Card(90x78).png", engine::Rect(0, 0, 90, 78)), 1.f);
            // The target scales are absolute, not relative to the current one, so the screen
            // factors must be part of them.
            m_pSlot_Hint[s]->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.5f, 1.075f * m_fScale_X, 1.075f * m_fScale_Y),
                 engine::ScaleTo::create(0.3f, 0.975f * m_fScale_X, 0.975f * m_fScale_Y)})));
            addChild(m_pSlot_Hint[s], 1);
        } else if (OWN_CHAR_INFO own{}; Own_Cards::Find(id, &own) >= 0) {
            m_pCard_List[s].Init_GAME_INFO_CHAR(this, 0, 0, own.m_CHAR_Index, own.m_Lv, 0.66f, GAME_INFO_CHAR::TYPE_FLIP);
            m_pCard_List[s].Set_Position(x, 0.575f * h, 0);
            // The card's own sprite is borrowed as the slot picture, so Slot_At can find a real
            // card and a blank in the same way.
            m_pSlot_Picture[s] = m_pCard_List[s].m_pChar_Sprite;
        } else {
            // The slot gets no picture here. Slot_At and Place_Card_Row test the pointer, so the
            // slot stays empty and takes no touch.
            QV_LOGE(kTag, "Scene_Ready: equipped card %d is not owned", id);
        }
    }
    // Limits for the centre of slot 0, used by the drift and by a drag. At a width of 480 the row
    // moves between 24 and 96.
    m_fCard_X_Max = 0.2f * w;
    m_fCard_X_Min = 0.05f * w;
    Place_Card_Row(m_fCard_Scroll_X);
}

// x is the centre of slot 0, and the other parts are placed relative to it. m_fCard_Scroll_X is
// not changed, so callers may pass a limited value while the drift keeps its own.
void Scene_Ready::Place_Card_Row(float x) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    if (m_pSlot_Picture[0]) m_pSlot_Picture[0]->setPosition(x, 0.575f * h);
    m_pDog_Back->setPosition(x, 0.575f * h);
    if (m_pDog_Time && m_pDog_Time->isVisible()) m_pDog_Time->setPosition(x, 0.523f * h);
    for (int j = 0; j < DOG_PLATES; ++j) {
        // Plates stack downwards by 0.043 of the height: on a screen 800 high, plate 0 is at 518.4
        // and plate 1 at 484. Each number sits 0.024 of the height below its plate's centre.
        m_pDog_Plate[j]->setPosition(x, h * (0.648f - 0.043f * j));
        m_pDog_Number[j]->setPos(engine::Point(x + 0.1f * w, h * (0.624f - 0.043f * j)));
    }
    if (m_pDog_Level->isVisible()) m_pDog_Level->setPosition(x + 0.072f * w, 0.525f * h);
    for (int s = 1; s < CARD_SLOTS; ++s) {
        const float xs = x + s * kCard_Gap * m_fScale_X;
        if (m_pCard_List[s].Has_Card()) {
            // A real card is moved through its own method and not through m_pSlot_Picture, which
            // is just its one sprite.
            m_pCard_List[s].Set_Position(xs, 0.575f * h, 0);
        } else {
            if (m_pSlot_Picture[s]) m_pSlot_Picture[s]->setPosition(xs, 0.575f * h);
            if (m_pSlot_Hint[s]) m_pSlot_Hint[s]->setPosition(xs, 0.575f * h);
        }
    }
}

void Scene_Ready::Build_Menu() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    struct Row {
        const char* picture;
        engine::Rect cell;
        engine::Point at;
        void (Scene_Ready::*fn)(engine::Ref*);
    };
    // One row per button: picture, cell within it, position as a fraction of the window, and
    // handler. A new button needs only a row here.
    const Row rows[] = {
        {"Btn_Game_Start(238x73).png", {0, 0, 238, 73}, {0.5f, 0.18f}, &Scene_Ready::Callback_Start},
        {"Btn_Sub(62x65).png", {62, 130, 62, 65}, {0.1f, 0.05f}, &Scene_Ready::Callback_Back},
        {"Btn_Sub_02(68x65).png", {0, 0, 68, 65}, {0.312f, 0.05f}, &Scene_Ready::Callback_Shop},
        {"Btn_Sub_02(68x65).png", {68, 0, 68, 65}, {0.47f, 0.05f}, &Scene_Ready::Callback_Bag},
        {"Btn_Sub(62x65).png", {62, 0, 62, 65}, {0.62f, 0.05f}, &Scene_Ready::Callback_Profile},
        {"Btn_Sub(62x65).png", {0, 65, 62, 65}, {0.77f, 0.05f}, &Scene_Ready::Callback_Post},
        {"Btn_Sub(62x65).png", {0, 130, 62, 65}, {0.92f, 0.05f}, &Scene_Ready::Callback_Setting},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.94f, 0.95f}, &Scene_Ready::Callback_Star_Charge},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.89f, 0.815f}, &Scene_Ready::Callback_Choco_Charge},
        {"Btn_(60x60).png", {0, 0, 60, 60}, {0.58f, 0.95f}, &Scene_Ready::Callback_Money_Charge},
        {"UI_Itemshop_Btn_Cardback(78x33).png", {0, 0, 78, 33}, {0.842f, 0.7131f}, &Scene_Ready::Callback_Character_Info},
        {"Btn_Rank_Game(76x42).png", {0, 0, 76, 42}, {0.57f, 0.8155f}, &Scene_Ready::Callback_List_Sub},
    };
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    std::vector<engine::MenuItem*> items;
    for (const Row& r : rows) items.push_back(build.Button(r.picture, r.cell, r.at, this, r.fn));
    m_pMenu = build.Menu(this, 1, items);

    engine::Sprite* glow = engine::Sprite::create(kBig_Btn_Glow, engine::Rect(0, 0, 238, 73));
    glow->setScaleX(m_fScale_X);
    glow->setScaleY(m_fScale_Y);
    // Same place as the start button, one order higher, so the glow lies over it.
    glow->setPosition(0.5f * w, 0.18f * h);
    glow->runAction(Make_Big_Btn_Glow());
    addChild(glow, 2);
    // These are the x positions of the shop and bag buttons in the table above; a button that
    // moves needs its value changed here too.
    for (float x : {0.312f, 0.47f}) {
        engine::Sprite* shine = engine::Sprite::create(kCardshop_Glow, engine::Rect(0, 0, 68, 65));
        shine->setScaleX(m_fScale_X);
        shine->setScaleY(m_fScale_Y);
        shine->setPosition(x * w, 0.05f * h);
        shine->runAction(Make_Cardshop_Glow());
        addChild(shine, 2);
    }
}

// The clock is created even when Choco is full, only hidden, because Choco_Update uses both the
// label and its background without a null test.
void Scene_Ready::Build_Choco() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pChoco_Time_Bg = engine::Sprite::create("UI_Rank_Bg_Time(60x28).png", engine::Rect(0, 0, 60, 28));
    m_pChoco_Time_Bg->setScaleX(m_fScale_X);
    m_pChoco_Time_Bg->setScaleY(m_fScale_Y);
    m_pChoco_Time_Bg->setPosition(0.79f * w, 0.85f * h);
    m_pChoco_Time_Bg->setVisible(false);
    addChild(m_pChoco_Time_Bg, 3);
    m_pChoco_Time = engine::Label::create("00:00", "Arial", 18);
    m_pChoco_Time->setColor(engine::Color3B(0, 0, 0));
    m_pChoco_Time->setPosition(0.79f * w, 0.85f * h);
    m_pChoco_Time->setVisible(false);
    addChild(m_pChoco_Time, 3);
    // Choco refills only below the maximum, so only then is there a time to show.
    if (g_Info.Get_Choco() < g_Info.m_Choco_Max) {
        m_pChoco_Time_Bg->setVisible(true);
        m_pChoco_Time->setVisible(true);
        Set_Clock(m_pChoco_Time, g_Info.Get_Choco_Time());
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_Info.Get_Choco());
    m_pChoco_Count = engine::Label::create(text, "Arial", 20);
    m_pChoco_Count->setPosition(0.79f * w, 0.817f * h);
    addChild(m_pChoco_Count, 3);
}

void Scene_Ready::Build_Popups() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    m_pDim = Screen_Place::Dimmer(this, kPopup_Z);
    // Texts, Yes cells and the tabs in Callback_Shortage_Yes_End are indexed by the same popup
    // number; a new popup needs an entry in each, in the same order.
    const int texts[POP_COUNT] = {114, 32, 8};
    // Yes of each popup, as the other screens' shortage popups have it; No.
    const engine::Rect yesCells[POP_COUNT] = {engine::Rect(226, 51, 113, 51), engine::Rect(113, 102, 113, 51),
                                              engine::Rect(226, 102, 113, 51)};
    const engine::Rect noCell(0, 102, 113, 51);
    for (int i = 0; i < POP_COUNT; ++i) {
        engine::Layer* popup = engine::Layer::create();
        engine::Sprite* panel = engine::Sprite::create("Pop_common(460x333).png", engine::Rect(0, 0, 460, 333));
        panel->setPosition(0.5f * w, 0.5f * h);
        popup->addChild(panel, 0);
        engine::Label* text = engine::Label::create(g_TEXT.Get_Text(texts[i]), "Arial", 24);
        text->setColor(engine::Color3B(0, 0, 0));
        text->setPosition(0.5f * w, 0.54f * h);
        popup->addChild(text, 1);
        // Drawn at the picture's size, 180 points between the buttons.
        const Menu_Builder build(1.f, 1.f);
        // The popups share one Yes and one No handler; m_Open_Popup tells the handlers which popup
        // was answered.
        engine::MenuItem* yes = build.Button("Btn_Etc(113x51).png", yesCells[i], this, &Scene_Ready::Callback_Shortage_Yes);
        engine::MenuItem* no = build.Button("Btn_Etc(113x51).png", noCell, this, &Scene_Ready::Callback_Shortage_No);
        build.Row(popup, 2, {yes, no}, engine::Point(0.5f, 0.355f), kPopup_Button_Gap);
        // Must start hidden, since Modal_Open takes a visible popup for an open one and would keep
        // the screen's input off.
        popup->setVisible(false);
        m_pPopup[i] = popup;
        addChild(popup, kPopup_Z);
    }
}

// ===========================================================================
// Per-frame update
// ===========================================================================

void Scene_Ready::updateTime_Process(float) {
    const unsigned int now = static_cast<unsigned int>(engine::clock().nowMicros() / 1000);
    // Time since the last frame in seconds, measured here and not taken from the argument: 16 ms
    // give 0.016. The first frame has no earlier time, and counting from 0 would throw the row far
    // past its limit.
    const float dt = m_Tic_Time_Old == 0 ? 0.f : static_cast<float>(now - m_Tic_Time_Old) * 0.001f;
    m_Tic_Time_Old = now;
    if (m_bCard_Auto_Scroll == 1) Drift_Card_Row(dt);
    Update_Dog_Time();
    // Request threads only leave flags; scenes and popups are changed from here, in the frame
    // update.
    Net_Outcome_Process();
    m_Items.Update();
}

// Moves at 20 points a second, so a frame of 0.016 s moves the row 0.32 points, and turns round at
// either limit.
void Scene_Ready::Drift_Card_Row(float dt) {
    const float step = dt * kDrift_Speed;
    m_fCard_Scroll_X += m_bCard_Scroll_Left ? -step : step;
    // Only the drawn position is limited. If a slow frame carries the value to 98 with a limit of
    // 96, the row waits at 96 while the value walks back, and then moves on smoothly.
    if (m_fCard_Scroll_X > m_fCard_X_Max) {
        m_bCard_Scroll_Left = 1;
        Place_Card_Row(m_fCard_X_Max);
    } else if (m_fCard_Scroll_X < m_fCard_X_Min) {
        m_bCard_Scroll_Left = 0;
        Place_Card_Row(m_fCard_X_Min);
    } else {
        Place_Card_Row(m_fCard_Scroll_X);
    }
}

void Scene_Ready::Update_Dog_Time() {
    // Also skips the clock while the dog slot shows its reverse side, when the label is hidden.
    if (!m_pDog_Time || !m_pDog_Time->isVisible()) return;
    const float dogTime = g_Info.Get_Countdown(g_Info.m_fWD_Bonus_Time);
    if (dogTime > 0.f) {
        Set_Clock(m_pDog_Time, static_cast<int>(dogTime));
    } else {
        // Hiding the label also ends its updates, because the test at the top then fails.
        m_pDog_Time->setVisible(false);
    }
}

void Scene_Ready::Net_Outcome_Process() {
    // Acquire pairs with the release store in NET_GAME_START, so the data that was committed
    // before the outcome is visible here.
    const int result = m_Net_Result.load(std::memory_order_acquire);
    if (result <= NET_NONE) return;
    // Success leaves the screen. The other outcomes keep it and open the popup for Choco or, for
    // any other refusal, for money.
    if (result == NET_TIP) {
        Self_Clean();
        g_Tip_Type = 100;
        Screen_Util::Show_Scene(Scene_Tip::create());
        Self_Run(false);
    } else {
        // The request may follow the card selection, so the overlay is hidden first and does not
        // share the screen with the popup.
        if (m_pCHAR_Select) m_pCHAR_Select->setVisible(false);
        Self_Run(false);
        Open_Shortage(result == NET_CHOCO_SHORT ? POP_CHOCO : POP_MONEY);
    }
    // Cleared last. While an outcome is waiting, NET_GAME_START returns without sending, so a
    // second start cannot overwrite one that has not been handled.
    m_Net_Result.store(NET_NONE, std::memory_order_release);
}

void Scene_Ready::Choco_Update(float) {
    // After a change the count is redrawn, the clock is hidden once Choco is full, and the flag is
    // cleared. In other frames only the remaining time is written, and only below the maximum.
    if (gp_Util_Core_Time && gp_Util_Core_Time->m_bChoco_Changed.load() != 0) {
        if (g_Info.Get_Choco() >= g_Info.m_Choco_Max) {
            m_pChoco_Time_Bg->setVisible(false);
            m_pChoco_Time->setVisible(false);
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_Info.Get_Choco());
        m_pChoco_Count->setString(text);
        gp_Util_Core_Time->m_bChoco_Changed.store(0);
    } else if (g_Info.Get_Choco() < g_Info.m_Choco_Max) {
        Set_Clock(m_pChoco_Time, g_Info.Get_Choco_Time());
    }
}

// ===========================================================================
// Callbacks
// ===========================================================================

void Scene_Ready::Self_Run(bool run) {
    // The screen stays off under any of its modals.
    if (run && Modal_Open()) run = false;
    // Touches, back key and both menus are switched together; leaving one out would let input
    // through under a popup or during a request.
    m_bInput_Lock = run ? 0 : 1;
    setKeypadEnabled(run);
    if (m_pMenu) m_pMenu->setTouchEnabled(run);
    if (m_Items.m_pMenu) m_Items.m_pMenu->setTouchEnabled(run);
}

// Goes by visibility alone, so a popup counts as open until it is hidden. Code that wants input
// back has to hide its popup before it calls Self_Run(true).
bool Scene_Ready::Modal_Open() const {
    for (engine::Layer* p : m_pPopup)
        if (p && p->isVisible()) return true;
    if (m_Items.m_pPopup && m_Items.m_pPopup->isVisible()) return true;
    if (m_pCHAR_Select && m_pCHAR_Select->isVisible()) return true;
    return m_Info.Is_Open();
}

void Scene_Ready::Items_Show_Dim(bool on) {
    // This is the same dimmer that the shortage popups use.
    if (m_pDim) m_pDim->setVisible(on);
}

// False means that the thread did not start; Start_Request has then already tried to give the
// input back. m_Items.m_Box_Buy_Kind must be set before the call, because the request reads it.
bool Scene_Ready::Items_Start_Box_Buy() { return Start_Request(&Scene_Ready::do_Socket_Scene_Box_Buy); }

// Has to run before each change of scene: it takes leave of a request that may still be running
// and undoes Attach_Alarms from init.
void Scene_Ready::Self_Clean() {
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// Gives the first slot whose picture contains the point, or -1. Visibility is not tested, so the
// dog slot can still be found while its reverse side is up.
int Scene_Ready::Slot_At(const engine::Point& p) const {
    for (int s = 0; s < CARD_SLOTS; ++s) {
        if (m_pSlot_Picture[s] && m_pSlot_Picture[s]->boundingBox().containsPoint(p)) return s;
    }
    return -1;
}

void Scene_Ready::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    // The open info layer takes the touch (input is taken while it is open).
    if (m_Info.Is_Open() && m_Info.Touch_Began(touches.front())) return;
    if (m_bInput_Lock == 1) return;
    const engine::Point p = touches.front()->getLocation();
    m_fTouch_Begin_X = p.x;
    m_bCard_Drag = false;
    if (Slot_At(p) >= 0 && m_pSlot_Picture[0]) {
        m_bCard_Drag = true;
        // Keeps the distance from finger to row, so the row does not jump to the finger. With slot
        // 0 at 64 and a touch at 200 the gap is -136, and a move to 210 puts the row at 74.
        m_fCard_Drag_Gap = m_pSlot_Picture[0]->getPosition().x - p.x;
    }
    // Any accepted touch stops the drift, even one beside the cards, and nothing in these handlers
    // starts it again.
    m_bCard_Auto_Scroll = 0;
}

void Scene_Ready::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || m_bInput_Lock == 1) return;
    const engine::Point p = touches.front()->getLocation();
    // Only sideways movement counts, because the row moves only that way. The mark stays for the
    // rest of the touch.
    if (std::fabs(m_fTouch_Begin_X - p.x) > kTap_Slop) m_fTouch_Begin_X = kNo_Tap;
    if (!m_bCard_Drag) return;
    float x = p.x + m_fCard_Drag_Gap;
    // A drag obeys the same limits as the drift, so the row stops at its end while the finger goes
    // on.
    if (x < m_fCard_X_Min) x = m_fCard_X_Min;
    if (x > m_fCard_X_Max) x = m_fCard_X_Max;
    Place_Card_Row(x);
}

void Scene_Ready::ccTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty() || m_bInput_Lock == 1) return;
    const engine::Point p = touches.front()->getLocation();
    m_bCard_Drag = false;
    // Tests the end point as well, for a touch that travelled without a move being reported.
    if (std::fabs(m_fTouch_Begin_X - p.x) > kTap_Slop) return;
    const int s = Slot_At(p);
    if (s < 0) return;
    Click();
    if (s == 0) {
        // The dog slot leads somewhere only while switch 0 is on; otherwise the tap just clicks.
        if (g_Info.m_bSwitch[0] == 1) Leave_To(13, true);
        return;
    }
    // An empty slot goes where the shop button goes, and a filled one where the bag button goes.
    Leave_To(g_Info.m_Equip_CHAR[s - 1] == -1 ? 8 : 7, true);
}

void Scene_Ready::Leave_To(int to, bool takeInput) {
    // Input goes off before the change begins, so a second tap cannot ask for another scene.
    if (takeInput) Self_Run(false);
    Self_Clean();
    Info::Move_Scene(4, to);
}

void Scene_Ready::keyBackClicked() { Callback_Back(nullptr); }

void Scene_Ready::Callback_Start(engine::Ref*) {
    // Checked first against the local count, which spares a request that would be refused. The
    // server still decides, and its refusal arrives as NET_CHOCO_SHORT.
    if (g_Info.Get_Choco() <= 0) {
        Self_Run(false);
        On_Box_Shop_Choco();
    } else if (Rent_Candidates() > 0 && m_pCHAR_Select) {
        // Input goes off while the overlay is still hidden; from then on its visibility alone
        // makes Modal_Open keep this screen off.
        Self_Run(false);
        m_pCHAR_Select->setVisible(true);
        m_pCHAR_Select->Self_Run(true);
        engine::SoundEngine::instance().playEffect("SOUND_Buddy_Select.wav");
    } else {
        Statr_Game();
    }
    Click();
}

void Scene_Ready::Statr_Game() {
    // Input stays off until the outcome is handled: success changes the scene, and after a
    // shortage the No button of the popup gives it back.
    Self_Run(false);
    Start_Request(&Scene_Ready::do_Socket_Scene_Ready);
}

void Scene_Ready::Start_Box_Buy(int kind) {
    Self_Run(false);
    // Stored before the thread starts, since NET_BOX_BUY reads it from there.
    m_Items.m_Box_Buy_Kind = kind;
    Items_Start_Box_Buy();
}

bool Scene_Ready::Start_Request(void* (*fn)(void*)) {
    // Input stays taken while the request runs; one that cannot start must
    // not leave the screen without input.
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "Scene_Ready: request not started");
    // Self_Run still refuses while a modal is visible, so a failure under the card selection does
    // not wake the screen beneath it.
    Self_Run(true);
    return false;
}

void Scene_Ready::Callback_Back(engine::Ref*) {
    Click();
    Self_Clean();
    Screen_Util::Show_Scene(Scene_Select::create());
    Self_Run(false);
}

void Scene_Ready::Callback_Shop(engine::Ref*) {
    Click();
    Leave_To(8, false);
}

void Scene_Ready::Callback_Bag(engine::Ref*) {
    Click();
    Leave_To(7, false);
}

void Scene_Ready::Callback_Profile(engine::Ref* sender) { m_Info.Callback_Profile(sender); }

void Scene_Ready::Callback_Post(engine::Ref*) {
    Click();
    Leave_To(10, true);
}

void Scene_Ready::Callback_Setting(engine::Ref*) {
    Click();
    Leave_To(12, true);
}

void Scene_Ready::Callback_Star_Charge(engine::Ref*) {
    Click();
    // Set before the move, so the shop finds its tab when it opens. The charge buttons use 0 for
    // money, 1 for stars and 2 for Choco.
    g_Scene_Shop_Tab = 1;
    Leave_To(6, true);
}

void Scene_Ready::Callback_Choco_Charge(engine::Ref*) {
    Click();
    g_Scene_Shop_Tab = 2;
    Leave_To(6, true);
}

void Scene_Ready::Callback_Money_Charge(engine::Ref*) {
    Click();
    g_Scene_Shop_Tab = 0;
    Leave_To(6, true);
}

// Turns the cards and, if switch 0 is on, the dog slot between picture and abilities.
void Scene_Ready::Callback_Character_Info(engine::Ref*) {
    for (int s = 1; s < CARD_SLOTS; ++s) {
        if (m_pCard_List[s].Has_Card()) m_pCard_List[s].Set_Evert();
    }
    if (g_Info.m_bSwitch[0] == 1) {
        const bool toAbility = !m_bDog_Card_Evert;
        if (m_pSlot_Picture[0]) m_pSlot_Picture[0]->setVisible(!toAbility);
        // A clock that has run out is not brought back when the slot is turned to its picture.
        if (m_pDog_Time && g_Info.Get_Countdown(g_Info.m_fWD_Bonus_Time) > 0.f) m_pDog_Time->setVisible(!toAbility);
        m_pDog_Back->setVisible(toAbility);
        int shown = 0;
        // Packs the bonuses above zero into the plates from the top, up to DOG_PLATES. Values {0,
        // 5, 0, 0, 10, 0} put kind 1 on plate 0 and kind 4 on plate 1. When turning back to the
        // picture the loop does not run and shown stays 0.
        for (int i = 0; i < 6 && toAbility; ++i) {
            if (m_Dog_Values[i] <= 0.f || shown >= DOG_PLATES) continue;
            // Each plate names its bonus kind and formats its value that way.
            m_pDog_Plate[shown]->setTextureRect(engine::Rect(0, kAbility_Label_Row[i], 150, 26));
            m_pDog_Number[shown]->setText(Ability_Format(i));
            m_pDog_Number[shown]->setNumber(0, m_Dog_Values[i]);
            m_pDog_Number[shown]->setCol(engine::Color3B(255, 255, 0));
            m_pDog_Plate[shown]->setVisible(true);
            m_pDog_Number[shown]->setVisible(true);
            ++shown;
        }
        // Hides the plates left over, which is all of them when the slot goes back to its picture.
        for (int j = shown; j < DOG_PLATES; ++j) {
            m_pDog_Plate[j]->setVisible(false);
            m_pDog_Number[j]->setVisible(false);
        }
        // The dog slot keeps level 0: its badge never shows.
        m_pDog_Level->setVisible(false);
    }
    m_bDog_Card_Evert = !m_bDog_Card_Evert;
    engine::SoundEngine::instance().playEffect("SOUND_card_flip.wav");
    Click();
}

void Scene_Ready::Callback_List_Sub(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Ready::Callback_List_Sub");
    Click();
    Self_Clean();
    // Set before the rank screen is made, so the id is in place whenever that screen reads it.
    g_MG_Rank_Sub_ID = g_Info.Get_Last_Game_ID();
    Screen_Util::Show_Scene(Info::Make_Screen(Direct_Screen::Rank_Sub));
    Self_Run(false);
}

// Does not touch the input; the caller has to switch it off first, as Net_Outcome_Process does.
void Scene_Ready::Open_Shortage(int popup) {
    if (popup < 0 || popup >= POP_COUNT) return;
    m_Open_Popup = popup;
    Popup_Kit::Open(m_pDim, m_pPopup[popup]);
}

void Scene_Ready::Close_Shortage(void (Scene_Ready::*end)()) {
    if (m_Open_Popup < 0) return;
    Click();
    // The given method runs as the end step of closing. m_Open_Popup is kept until then, because
    // that step still needs to know which popup it was.
    Popup_Kit::Close(m_pPopup[m_Open_Popup], [this, end] { (this->*end)(); });
}

// Returns the popup that was open, or -1 if there was none, and forgets it. The number is copied
// first because the member is reset before the return.
int Scene_Ready::Hide_Shortage() {
    const int popup = m_Open_Popup;
    if (popup >= 0) Popup_Kit::Hide(m_pDim, m_pPopup[popup]);
    m_Open_Popup = -1;
    return popup;
}

void Scene_Ready::Callback_Shortage_Yes(engine::Ref*) { Close_Shortage(&Scene_Ready::Callback_Shortage_Yes_End); }

void Scene_Ready::Callback_Shortage_No(engine::Ref*) { Close_Shortage(&Scene_Ready::Callback_Shortage_No_End); }

void Scene_Ready::Callback_Shortage_Yes_End() {
    // Shop tab for each popup, with the same tab numbers as the charge buttons.
    const int tabs[POP_COUNT] = {2, 0, 1};
    const int popup = Hide_Shortage();
    if (popup < 0) return;
    Self_Clean();
    g_Scene_Shop_Tab = tabs[popup];
    Info::Move_Scene(4, 6);
    Self_Run(false);
}

void Scene_Ready::Callback_Shortage_No_End() {
    // The input comes back once the popup is gone.
    Hide_Shortage();
    // Must come after Hide_Shortage: with the popup still visible, Self_Run would turn this into
    // false and the screen would stay without input.
    Self_Run(true);
}

// A retry starts the same request again by its packet type, with the input still off from the
// first try. Giving up takes the spinner down first.
void Scene_Ready::Result_Alarm_Box(int packetType, int action) {
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        if (packetType == PT_CS_GAME_START) Start_Request(&Scene_Ready::do_Socket_Scene_Ready);
        if (packetType == PT_CS_BOX_BUY) Start_Request(&Scene_Ready::do_Socket_Scene_Box_Buy);
        if (packetType == Scene_CHAR_Select::PT_CS_CARD_RENT && m_pCHAR_Select) m_pCHAR_Select->createThread_Card_Rent();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Spinner(false);
        Util_Alarm_Box::Give_Up(this);
    }
}

// ===========================================================================
// Requests (request threads)
// ===========================================================================

int Scene_Ready::NET_GAME_START() {
    QV_LOGD(kTag, "Scene_Ready::NET_GAME_START");
    // An outcome that the frame update has not handled yet counts as done; nothing is sent a
    // second time.
    if (m_Net_Result.load(std::memory_order_acquire) > NET_NONE) return Net_Request::OK;
    // The reply is gathered here and copied to the game data only in Commit. The lambdas hold
    // references to it, so it has to outlive Run.
    struct {
        int money = 0, choco = 0, choco_time = 0, target = 0, score = 0, rank = 0, event = 0;
    } t;
    Net_Request req(PT_CS_GAME_START, "PT_CS_GAME_START", &m_Net);
    // The order of the writes is the layout of the packet, so fields must not be swapped or left
    // out.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << g_Info.m_Group_Index;
    // One byte, 1 or 0, for each of the four items; item 3 is the one that a box purchase sets.
    for (int i = 0; i < 4; ++i) req << static_cast<unsigned char>(g_Info.Get_Game_Item(i) ? 1 : 0);
    req << g_Info.Get_Last_Game_ID();
    {
        // Held over both the count and the rows, so the list cannot change between them under this
        // lock.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const NET_INFO_MGR& friends = g_Info.m_Friend_List;
        req << friends.m_Count;
        int written = 0;
        // Also stops at the count already written, so no more rows follow than were announced.
        for (const Net_Info_Rank* f = friends.Get_First(); f && written < friends.m_Count; f = f->m_pNext, ++written) {
            req << f->m_Play_Index << f->m_Group_Index;
        }
    }
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // Only result 0 is read further. On a refusal the values stay at 0, and Commit has the
            // same test so that those zeros never reach the balances.
            if (r.Result() != 0) return;
            r >> t.money >> t.choco >> t.choco_time >> t.target >> t.score >> t.rank >> t.event;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            g_Info.Set_Money(t.money);
            g_Info.m_Target_Play_Index = t.target;
            {
                // The Choco clock and the friend rows have writers on other threads.
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                g_Info.Set_Choco(t.choco);
                // The name is replaced only if the target is among the friends; otherwise the
                // earlier one stays.
                if (const Net_Info_Rank* f = g_Info.m_Friend_List.Find_INFO(t.target))
                    Copy_Text(g_Info.m_Target_Nickname, f->m_Nickname);
                // Below the maximum the refill clock is set from the reply and started; at the
                // maximum it is left alone.
                if (t.choco < g_Info.m_Choco_Max) {
                    g_Info.m_fChoco_Left = static_cast<float>(t.choco_time);
                    g_Info.m_bChoco_Regen = 1;
                }
            }
            g_Info.m_Target_Score = t.score;
            g_Info.m_Target_Rank = t.rank;
            g_Info.m_Event_Type = t.event;
            QV_LOGD(kTag, "받은 메세지 -----> (Choco -> %d : Money -> %d)\n", t.choco, t.money);
        })
        .Screen([&](const Net_Reply& r) {
            // Result 0 starts the game, 1 means too little Choco, and any other value is treated
            // as too little money.
            const int outcome = r.Result() == 0 ? NET_TIP : (r.Result() == 1 ? NET_CHOCO_SHORT : NET_MONEY_SHORT);
            m_Net_Result.store(outcome, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Ready::NET_BOX_BUY() {
    QV_LOGD(kTag, "Scene_Ready::NET_BOX_BUY");
    struct {
        int money = 0, star = 0, state = 0, kind0 = -1, kind1 = -1;
    } t;
    Net_Request req(PT_CS_BOX_BUY, "PT_CS_BOX_BUY", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Items.m_Box_Buy_Kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() != 0) return;
            r >> t.money >> t.star >> t.state >> t.kind0 >> t.kind1;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            QV_LOGD(kTag, "머니 : %d, 보석 : %d, 확장 : %d, 아이템_0 : %d, 아이템_1 : %d\n", t.money, t.star, t.state,
                    t.kind0, t.kind1);
            // The chosen boost items were already paid for from the local balance.
            int money = t.money;
            // Takes off the prices of the chosen items 0 to 2, since the balance in the reply does
            // not include them: a reply of 1000 with chosen items at 100 and 50 is stored as 850.
            // Item 3 is the box itself and is not subtracted.
            for (int i = 0; i < 3; ++i) {
                if (g_Info.Get_Game_Item(i)) money -= g_Info.Get_Game_Item_Price(i);
            }
            g_Info.Set_Money(money);
            g_Info.Set_Star(t.star);
            g_Info.m_Random_Box_State = t.state;
            g_Info.Set_Item_Kind(t.kind0, t.kind1);
            // Marks the box as chosen, so the next game start sends a 1 for it.
            g_Info.Set_Game_Item(3, true);
        })
        .Screen([&](const Net_Reply& r) {
            // Success and refusal use separate flags, and the refusal carries the result, which is
            // not 0 here. The release store makes the committed balances visible to a reader that
            // acquires the flag.
            if (r.Result() == 0) {
                m_Items.m_Box_Buy_Done.store(1, std::memory_order_release);
            } else {
                m_Items.m_Box_Buy_Refused.store(r.Result(), std::memory_order_release);
            }
        });
    return req.Run();
}

void* Scene_Ready::do_Socket_Scene_Ready(void* arg) {
    auto* self = static_cast<Scene_Ready*>(arg);
    // The request runs to its end before Net_Thread_End is entered, which receives its outcome and
    // the packet type.
    Net_Thread_End(&self->m_Net, self->NET_GAME_START(), PT_CS_GAME_START);
    return nullptr;
}

void* Scene_Ready::do_Socket_Scene_Box_Buy(void* arg) {
    auto* self = static_cast<Scene_Ready*>(arg);
    // As for the game start, but with the packet type that makes a retry repeat the purchase.
    Net_Thread_End(&self->m_Net, self->NET_BOX_BUY(), PT_CS_BOX_BUY);
    return nullptr;
}
