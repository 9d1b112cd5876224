/*
 * Settles a finished game and shows the result. init turns the last score into a total, experience
 * and money, checks for a new best and a higher place among friends, then builds the score block,
 * menu, cards and popups. Card bonuses are added later, as their icons land, and the menu stays
 * hidden meanwhile. A button first opens the level-up and rank-up popups that are due, then starts
 * a worker thread that sends the result and fetches the rank list. That thread raises m_Net_Done,
 * and the per-frame update answers it by changing the scene.
 */
#include "Scene_Result.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Entry.h"
#include "LabelAtlas_Ex.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "RankInfo.h"
#include "Rank_List_Codec.h"
#include "Scene_Game_UI.h"
#include "Scene_Select.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/EaseIn.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/ParticleExplosion.h"
#include "engine/RemoveSelf.h"
#include "engine/Spawn.h"
#include "engine/TextureCache.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveBy.h"
#include "engine/Ref.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TintTo.h"


namespace {

const char* const kTag = "QV";
constexpr const char* kTitle_Picture = "UI_Result_Title(361x55).png";
constexpr float kTitle_W = 361.f, kTitle_H = 55.f;
// Pixel offsets down the title picture, one 55-pixel row per title, so each value is a multiple of
// kTitle_H. Make_Popup and Build_Title_And_Menu use them directly as the cell's y.
enum { TITLE_PLAIN = 0, TITLE_BEST = 55, TITLE_LEVEL_UP = 110, TITLE_RANK_UP = 165 };
constexpr int kSCENE_LOBBY = 2, kSCENE_CARD_SHOP = 8;
// Values of m_Next_Scene_ID, read only by Leave_After_Requests. They are a separate numbering from
// the kSCENE_ values, which go to Info::Move_Scene.
constexpr int kNEXT_SHOP = 1, kNEXT_SELECT = 3;
// The score block's digits; its first cell is '!', so ',' comes from it too.
constexpr const char* kNumber_Picture = "No_Common_Middle(17x26).png";

void Spinner(bool on) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

std::string Comma(int v) {
    // The separators are put into this same buffer, so it needs room beyond the digits. The
    // longest int, -2147483648, takes 11 characters, 3 commas and the terminator, 15 bytes in all.
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%d", v);
    MAKE_NUMBER_COMMA(buf);
    return buf;
}

engine::Sprite* Cell(const char* picture, float x, float y, float w, float h) {
    return engine::Sprite::create(picture, engine::Rect(x, y, w, h));
}

engine::MenuItem* Button(const char* picture, float cellY, float w, float h, const engine::MenuItem::Callback& cb) {
    return engine::MenuItem::create(Cell(picture, 0, cellY, w, h), Cell(picture, 0, cellY, w, h), cb);
}

// The screen draws its buttons at the width's design scale both ways, and
// their menu presses them from that scale: a pressed button comes back to the
// size it was drawn at, unstretched on a window of another shape.
Menu_Ex* Button_Menu(engine::Node* parent, int z, const std::vector<engine::MenuItem*>& items, float scale,
                     const engine::Point& at) {
    for (engine::MenuItem* item : items) item->setScale(scale);
    Menu_Ex* menu = Menu_Builder(scale, scale).Menu(parent, z, items);
    menu->setPosition(at);
    return menu;
}

// Own entry of the friend list (the list holds the player among the friends).
int Own_Index() {
    // Walks the linked rows and stops at the end of the chain or after m_Count rows, whichever
    // comes first. Returns -1 when no row carries the player's index, so callers must cope with a
    // missing entry. It takes no lock itself.
    int i = 0;
    for (Net_Info_Rank* row = g_Info.m_Friend_List.Get_First(); row && i < g_Info.m_Friend_List.m_Count;
         row = row->m_pNext, ++i) {
        if (row->m_Play_Index == g_Info.m_Play_Index) return i;
    }
    return -1;
}

}  // namespace

Scene_Result::Scene_Result() : m_Net(this) {}

Scene_Result::~Scene_Result() = default;

Scene_Result* Scene_Result::create() { return engine::createObject<Scene_Result>(); }

// ===========================================================================
// init
// ===========================================================================

bool Scene_Result::init() {
    // The order below matters. Scores and rewards are computed before the parts that display them,
    // the menu exists before Place_Cards may hide it, and the level-up and rank-up flags are
    // settled before the popups that depend on them.
    if (!Scene_Base::init()) return false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Factors from the 480x800 design size to the window. A 720x1280 window gives 1.5 across and
    // 1.6 down, so the two differ whenever the window has another shape.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;

    // Taken once and kept: Compute_Score needs the village prize, and the card methods need the
    // dog index and the equipped and rented cards.
    const Bonus_Sources sources = g_Info.Get_Bonus_Sources();
    m_Dog_Index = sources.m_Dog_Index;
    m_Village_Prize = sources.m_Village_Prize;
    Compute_Score();
    Compute_Exp_And_Money();
    // A return value of 1 is treated as a new best and selects the title and left button. This
    // runs before Compute_Rank_Up and Build_Score_Block, which read the scores back from g_Info.
    m_bNew_Best = g_Info.Set_Score(g_Info.Get_Last_Game_ID(), m_Total_Score, false) == 1;
    Compute_Rank_Up();

    Build_Score_Block();
    Build_Title_And_Menu();
    Fill_Card_Slots(sources);
    Place_Cards();

    m_pDim = Screen_Place::Dimmer(this, 10);
    // Passing true marks the popup built with the screen. If experience from a card causes the
    // level-up later, Callback_To_Card_Bonus_01_End builds it with false instead.
    if (m_bCHK_LV_UP) Build_Level_Up_Popup(true);
    if (m_bCHK_RANK_UP) Build_Rank_Up_Popup();

    Screen_Util::Attach_Alarms(this);
    schedule(&Scene_Result::updateTime_Process);
    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_MG.mp3", true);
    return true;
}

// Adds the level bonus and the village prize to the raw score. Both are taken from the raw score,
// not from each other, and each is cut to a whole number by itself. With a score of 10000, a level
// rate of 0.05 and a prize of 3 the total is 10000 + 500 + 300 = 10800.
void Scene_Result::Compute_Score() {
    const int s = g_Info.Get_Last_Game_Score();
    m_Total_Score = s;
    m_Total_Score += static_cast<int>(static_cast<float>(s) * g_Info.Get_Lv_Bonus_Rate());
    // The prize is a percentage and counts only from 1 to 10; another value adds nothing.
    // Build_Score_Block repeats this range test, so the line appears exactly when the prize was
    // added.
    if (m_Village_Prize >= 1 && m_Village_Prize <= 10) {
        m_Total_Score += static_cast<int>(static_cast<float>(m_Village_Prize * s) * 0.01f);
    }
    g_Info.Set_Last_Game_Total_Score(m_Total_Score);
}

// Derives both rewards from the total score, so Compute_Score must have run. The rate is applied
// first and cut to an int, then the item and event factors multiply that int. A total of 1000 at
// an experience rate of 0.5 gives 500, then 2500 with the item and 5000 with a doubling event.
void Scene_Result::Compute_Exp_And_Money() {
    const float total = static_cast<float>(m_Total_Score);
    int e = static_cast<int>(total * g_Info.m_fExp_Rate);
    if (g_bItem_Exp_Bonus) {
        QV_LOGD(kTag, "Scene_Result::init: g_bItem_Exp_Bonus = %d", g_bItem_Exp_Bonus ? 1 : 0);
        e *= 5;
    }
    // Event type 1 doubles experience, type 2 doubles money and type 3 doubles both.
    // Build_Score_Block uses the same tests for its x2 marks, so the two places must change
    // together.
    if (g_Info.m_Event_Type == 1 || g_Info.m_Event_Type == 3) e *= 2;
    m_Exp_Gained = e;
    // The flag is only raised here, never lowered, so a level-up found now survives later calls of
    // Add_Exp that return something else.
    if (g_Info.Add_Exp(e) == 1) m_bCHK_LV_UP = true;

    int m = static_cast<int>(total * g_Info.m_fMoney_Rate);
    if (g_bItem_Money_Bonus) m *= 10;
    if (g_Info.m_Event_Type == 2 || g_Info.m_Event_Type == 3) m *= 2;
    Set_Total_Money(m);
    g_Info.Set_Money(g_Info.Get_Money() + m);
}

// Finds how far the new total score lifts the player in the friend list, which is taken to run
// from the highest score down. With rows of 900, 700, 500 and 400 above the player at index 4 and
// a new score of 600, the new index is 2 and the gain is 2 places. An equal score is not passed.
void Scene_Result::Compute_Rank_Up() {
    const int k = Own_Index();
    m_Old_Rank_Index = k;
    m_New_Rank_Index = -1;
    const int ranking = g_Info.Get_Total_Score();
    const int count = g_Info.m_Friend_List.m_Count;
    // Looks only at rows above the player. When the player is first (0) or not listed (-1) the
    // loop does not start, and no rank-up is reported.
    for (int i = k - 1; i >= 0 && i < count; --i) {
        const Net_Info_Rank* row = g_Info.m_Friend_List.Get_INFO(i);
        if (row && row->m_Score < ranking) {
            QV_LOGD(kTag, "Scene_Result::init: rank_Index = %d, score %d < %d", i, row->m_Score, ranking);
            m_bCHK_RANK_UP = true;
            break;
        }
    }
    if (!m_bCHK_RANK_UP) return;
    // Searches again from the top for the highest place gained. The loop above has already found
    // such a row above the player, so this one stops at that row or earlier, and the gain is at
    // least 1.
    for (int j = 0; j < count; ++j) {
        const Net_Info_Rank* row = g_Info.m_Friend_List.Get_INFO(j);
        if (row && row->m_Score < ranking) {
            m_New_Rank_Index = j;
            break;
        }
    }
    m_Places_Gained = k - m_New_Rank_Index;
}

// Builds the fixed part of the screen. Positions are fractions of the window, and the digit labels
// are stored in m_pNumber_Line so that the card callbacks can rewrite the money and experience
// lines when a bonus arrives.
void Scene_Result::Build_Score_Block() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const int s = g_Info.Get_Last_Game_Score();
    // Texts (the rates, the school, the event) in the font.
    auto line = [&](const std::string& text, float y, float x = 0.6f) {
        engine::Label* l = engine::Label::create(text.c_str(), "Arial", 20.f * m_fScale_Y);
        l->setPosition(x * win.width, y * win.height);
        addChild(l, 2);
        return l;
    };
    // Numbers in the digit picture, with thousands separators, ending at x.
    auto number = [&](int which, int value, float y, float x = 0.6f) {
        engine::DigitLabel* d = engine::DigitLabel::create(Comma(value).c_str(), kNumber_Picture, 17, 26, 33);
        // Anchored at the right edge, so a number grows to the left and its last digit stays in
        // place when a card bonus makes it longer.
        d->setAnchorPoint(engine::Point(1.f, 0.5f));
        d->setScaleX(m_fScale_X);
        d->setScaleY(m_fScale_Y);
        d->setPosition(x * win.width, y * win.height);
        addChild(d, 2);
        m_pNumber_Line[which] = d;
    };
    number(LINE_SCORE, s, 0.70f);
    char rate[32];
    std::snprintf(rate, sizeof(rate), "(+%.0f%%)", g_Info.Get_Lv_Bonus_Rate() * 100.f);
    // Shows everything added to the raw score, so with a village prize this line includes the
    // prize as well as the level bonus. In the example of 10800 from 10000 it reads 800.
    number(LINE_BONUS, m_Total_Score - s, 0.66f);
    line(rate, 0.66f, 0.75f);
    if (m_Village_Prize >= 1 && m_Village_Prize <= 10) {
        engine::Sprite* bg = engine::Sprite::create("UI_Result_Bonus_Bg(340x44).png");
        bg->setPosition(0.5f * win.width, 0.62f * win.height);
        addChild(bg, 1);
        char fv[32];
        std::snprintf(fv, sizeof(fv), "(+%d%%)", m_Village_Prize);
        number(LINE_VILLAGE, static_cast<int>(static_cast<float>(m_Village_Prize * s) * 0.01f), 0.62f);
        line(fv, 0.62f, 0.75f);
    }
    m_pTotal_Label = LabelAtlas_Ex::create("0", kNumber_Picture, 17, 26, 33);
    m_pTotal_Label->setPosition(0.6f * win.width, 0.57f * win.height);
    addChild(m_pTotal_Label, 2);
    m_pTotal_Label->Init_Ex();
    m_pTotal_Label->setNumber(0, m_Total_Score);
    Play("SOUND_scorecount.wav");

    const bool x2Exp = g_Info.m_Event_Type == 1 || g_Info.m_Event_Type == 3;
    const bool x2Money = g_Info.m_Event_Type == 2 || g_Info.m_Event_Type == 3;
    // The value is shown before the event's doubling, next to the x2 mark that stands for it. The
    // amount was doubled as an int, so the halving loses nothing: 5000 gained is shown as 2,500
    // with the mark. The item's factor stays in the number.
    number(LINE_EXP, x2Exp ? m_Exp_Gained / 2 : m_Exp_Gained, 0.446f);
    number(LINE_MONEY, x2Money ? m_Total_Money / 2 : m_Total_Money, 0.51f);
    // Adds a small picture only when its condition holds. A null rect means the whole picture,
    // otherwise the given cell is cut from it.
    auto mark = [&](bool on, const char* pic, const engine::Rect* rect, float x, float y) {
        if (!on) return;
        engine::Sprite* sp = rect ? engine::Sprite::create(pic, *rect) : engine::Sprite::create(pic);
        sp->setPosition(x * win.width, y * win.height);
        addChild(sp, 3);
    };
    const engine::Rect expItem(150, 75, 75, 75), moneyItem(75, 75, 75, 75);
    mark(x2Exp, "No_x2.png", nullptr, 0.95f, 0.446f);
    mark(x2Money, "No_x2.png", nullptr, 0.95f, 0.51f);
    mark(g_bItem_Exp_Bonus, "UI_Itemselect_Item(75x75).png", &expItem, 0.3f, 0.446f);
    mark(g_bItem_Money_Bonus, "UI_Itemselect_Item(75x75).png", &moneyItem, 0.3f, 0.51f);

    engine::Sprite* record = engine::Sprite::create("UI_Result_Record_Bg(122x70).png");
    record->setPosition(0.8f * win.width, 0.78f * win.height);
    addChild(record, 1);
    number(LINE_BEST, g_Info.Get_Score(g_Info.Get_Last_Game_ID()), 0.78f, 0.85f);

    // The player, the game played and, when the school line is on, the school.
    const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(Own_Index());
    if (engine::Sprite* head = RankInfo::createHead(me ? me->m_Pic : "", me ? me->m_User_Type : 0)) {
        head->setScale(0.7f * m_fScale_X);
        head->setPosition(0.12f * win.width, 0.9f * win.height);
        addChild(head, 2);
    }
    engine::Sprite* plate = engine::Sprite::create("icon_Kettlowe(229x54).png");
    plate->setPosition(0.4f * win.width, 0.78f * win.height);
    addChild(plate, 1);
    engine::Label* nick = engine::Label::create(me ? me->m_Nickname : "", "Arial", 18.f * m_fScale_Y);
    nick->setPosition(0.4f * win.width, 0.78f * win.height);
    addChild(nick, 2);
    const int game = g_Info.Get_Last_Game_ID();
    // The game number indexes the record table directly, so both the table and the range are
    // checked first. Without a record the strip and icon are left out and the rest of the screen
    // is still built.
    if (g_Info.m_pMG_INFO && game >= 0 && game < Info::MG_COUNT) {
        const MG_INFO& mg = g_Info.m_pMG_INFO[game];
        engine::Sprite* strip = Cell("Title_Mg(128x28).png", 0, mg.m_Title_Y, 128, 28);
        strip->setPosition(0.4f * win.width, 0.74f * win.height);
        addChild(strip, 2);
        engine::Sprite* icon = Cell("Icon_Mg(68x68).png", mg.m_Icon_X, mg.m_Icon_Y, 68, 68);
        icon->setScale(0.6f * m_fScale_X);
        icon->setPosition(0.2f * win.width, 0.74f * win.height);
        addChild(icon, 2);
    } else {
        QV_LOGW(kTag, "Scene_Result: no display record for game %d", game);
    }
    if (g_Info.m_bSwitch[14] == 1) {
        if (const School_Info* school = g_Info.Get_SCHOOL_INFO(g_Info.m_wSchool)) {
            char rank[256];
            g_TEXT.Format_Text(rank, sizeof(rank), 169, g_Info.m_School_Rank);
            line(school->m_Name, 0.3f);
            line(rank, 0.27f);
            // Shows the school's score with this game's total already added; the stored school
            // score is not changed here.
            line(Comma(g_Info.m_School_Score + m_Total_Score), 0.24f);
        }
    }

    if (g_Info.m_bSwitch[15] == 1) {
        engine::Sprite* ev = engine::Sprite::create("Icon_Event(64x70).png");
        ev->setPosition(0.15f * win.width, 0.38f * win.height);
        addChild(ev, 2);
        // The two moves cancel each other, 10 design pixels up and 10 down, so the endless loop
        // does not drift.
        ev->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.2f, engine::Point(0, 10.f * m_fScale_Y)),
             engine::MoveBy::create(0.3f, engine::Point(0, -10.f * m_fScale_Y))})));
        char t[256];
        g_TEXT.Format_Text(t, sizeof(t), 175, g_MG_Trend_Event_Point);
        line(t, 0.38f);
    }
}

// Chooses the title and the left button by whether a new best was set, and keeps the menu in
// m_pMenu. The left buttons differ in picture, but both lead to Callback_GO_Game, since
// Callback_GO_Boast forwards to it.
void Scene_Result::Build_Title_And_Menu() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::MenuItem* left = nullptr;
    engine::MenuItem* right =
        Button("Btn_Lott(252x66).png", 0, 252, 66, [this](engine::Ref* s) { Callback_GO_Rank(s); });
    if (m_bNew_Best) {
        m_pTitle = Cell(kTitle_Picture, 0, TITLE_BEST, kTitle_W, kTitle_H);
        m_pTitle->setScale(1.5f * m_fScale_X);
        // The title shrinks from 1.5 to 0.95 of the design scale, and only then does the callback
        // start its pulse and flashes. The pulse takes its base size from the scale it finds, so
        // it must not start earlier.
        m_pTitle->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 0.95f * m_fScale_X),
             engine::CallFunc::create(this, &Scene_Result::Callback_Title_Best_Score_End)}));
        left = Button("Btn_Result(168x73).png", 0, 168, 73, [this](engine::Ref* s) { Callback_GO_Boast(s); });
    } else {
        m_pTitle = Cell(kTitle_Picture, 0, TITLE_PLAIN, kTitle_W, kTitle_H);
        m_pTitle->setScale(m_fScale_X);
        m_pTitle->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.05f * m_fScale_X),
                                      engine::ScaleTo::create(0.5f, 0.95f * m_fScale_X)})));
        // 146 is the third 73-pixel row of the button picture, while the new-best button uses the
        // first.
        left = Button("Btn_Result(168x73).png", 146, 168, 73, [this](engine::Ref* s) { Callback_GO_Game(s); });
        Play("SOUND_result_common.wav");
    }
    m_pTitle->setPosition(0.5f * win.width, 0.86f * win.height);
    // With a new best the title is raised to 10, because Callback_Title_Best_Score_End puts its
    // flashes at 9, behind it but above the score lines.
    addChild(m_pTitle, m_bNew_Best ? 10 : 0);

    left->setPosition(-0.22f * win.width, 0);
    right->setPosition(0.2f * win.width, 0);
    m_pMenu = Button_Menu(this, 5, {left, right}, m_fScale_X, engine::Point(0.5f * win.width, 0.1f * win.height));
}

// Makes the shared frame of both popups as a hidden layer on this screen. The title is returned
// through the pointer with a scale of 0, because it grows only after the popup has been opened.
// The caller adds the contents and the OK button.
engine::Layer* Scene_Result::Make_Popup(engine::Sprite** title, int titleCell) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Layer* pop = engine::Layer::create();
    pop->setVisible(false);
    addChild(pop, 20);
    engine::Sprite* bg = engine::Sprite::create("Pop_common(460x333).png");
    bg->setScale(m_fScale_X);
    bg->setPosition(0.5f * win.width, 0.5f * win.height);
    pop->addChild(bg, 1);
    *title = Cell(kTitle_Picture, 0, static_cast<float>(titleCell), kTitle_W, kTitle_H);
    (*title)->setPosition(0.5f * win.width, 0.68f * win.height);
    (*title)->setScale(0.f);
    pop->addChild(*title, 10);
    return pop;
}

// Builds the popup once; a later call returns at once while m_pPop_Lv_Up is set. The level and
// bonus rate are read when it is built, so experience has to be added first. With fromInit the OK
// button sits at the right beside a nameplate, otherwise it is centred with no plate.
void Scene_Result::Build_Level_Up_Popup(bool fromInit) {
    if (m_pPop_Lv_Up) return;
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pPop_Lv_Up = Make_Popup(&m_pPop_Lv_Up_Title, TITLE_LEVEL_UP);
    engine::Sprite* icon = engine::Sprite::create("UI_Result_Icon_Level(62x57).png");
    icon->setPosition(0.35f * win.width, 0.57f * win.height);
    m_pPop_Lv_Up->addChild(icon, 2);
    char lv[16];
    std::snprintf(lv, sizeof(lv), "%d", g_Info.Get_Lv());
    engine::DigitLabel* digits = engine::DigitLabel::create(lv, "UI_Result_Score(29x47).png", 29, 47, 33);
    digits->setPosition(0.5f * win.width, 0.57f * win.height);
    m_pPop_Lv_Up->addChild(digits, 2);
    char text[256];
    g_TEXT.Format_Text(text, sizeof(text), 33, g_Info.Get_Lv_Bonus_Rate() * 100.f);
    engine::Label* l = engine::Label::create(text, "Arial", 18.f * m_fScale_Y);
    l->setPosition(0.5f * win.width, 0.5f * win.height);
    m_pPop_Lv_Up->addChild(l, 2);
    const engine::Rect icons[2] = {engine::Rect(0, 49, 52, 49), engine::Rect(52, 0, 52, 49)};
    const char* amounts[2] = {"MAX", "10"};
    for (int i = 0; i < 2; ++i) {
        const float x = (i == 0 ? 0.32f : 0.68f) * win.width;
        engine::Sprite* plate = engine::Sprite::create("UI_Result_Reward_Bg(162x45).png");
        plate->setPosition(x, 0.43f * win.height);
        m_pPop_Lv_Up->addChild(plate, 2);
        engine::Sprite* ic = engine::Sprite::create("Icon_Middle(51x49).png", icons[i]);
        ic->setPosition(x - 50.f * m_fScale_X, 0.43f * win.height);
        m_pPop_Lv_Up->addChild(ic, 3);
        engine::Label* a = engine::Label::create(amounts[i], "Arial", 18.f * m_fScale_Y);
        a->setPosition(x + 20.f * m_fScale_X, 0.43f * win.height);
        m_pPop_Lv_Up->addChild(a, 3);
    }
    engine::MenuItem* ok =
        Button("Btn_Etc(113x51).png", 0, 113, 51, [this](engine::Ref* s) { Callback_GO_Rank_Lv_Up(s); });
    Button_Menu(m_pPop_Lv_Up, 4, {ok}, m_fScale_X,
                engine::Point((fromInit ? 0.8f : 0.5f) * win.width, 0.33f * win.height));
    if (fromInit) {
        engine::Sprite* plate = engine::Sprite::create("icon_Kettlowe(229x54).png");
        plate->setPosition(0.35f * win.width, 0.33f * win.height);
        m_pPop_Lv_Up->addChild(plate, 2);
        const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(Own_Index());
        engine::Label* nick = engine::Label::create(me ? me->m_Nickname : "", "Arial", 18.f * m_fScale_Y);
        nick->setPosition(0.35f * win.width, 0.33f * win.height);
        m_pPop_Lv_Up->addChild(nick, 3);
    }
}

// Builds the popup in the state before the swap, the friend's row above the player's. Needs both
// indices from Compute_Rank_Up and is called only when that method found a gain.
void Scene_Result::Build_Rank_Up_Popup() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pPop_Rank_Up = Make_Popup(&m_pPop_Rank_Up_Title, TITLE_RANK_UP);
    char text[256];
    g_TEXT.Format_Text(text, sizeof(text), 34, m_Places_Gained);
    engine::Label* l = engine::Label::create(text, "Arial", 18.f * m_fScale_Y);
    l->setPosition(0.5f * win.width, 0.64f * win.height);
    m_pPop_Rank_Up->addChild(l, 2);
    // A row: head, row picture, nickname, place with its medal and score, all
    // on one holder so the swap moves them together.
    auto row = [&](const Net_Info_Rank* entry, float cellY, Util_Rank_Num& place, int rank, int score, float y) {
        engine::Node* holder = engine::Node::create();
        m_pPop_Rank_Up->addChild(holder, 3);
        engine::Sprite* bg = Cell("UI_Result_List_Rank(400x80).png", 0, cellY, 400, 80);
        bg->setScale(m_fScale_X);
        bg->setPosition(0.5f * win.width, y * win.height);
        holder->addChild(bg, 0);
        place.Init(holder, 2, true);
        place.Set_Num(rank, 0.16f * win.width, y * win.height, true);
        if (engine::Sprite* head = RankInfo::createHead(entry ? entry->m_Pic : "", entry ? entry->m_User_Type : 0)) {
            head->setScaleX(0.5f * m_fScale_X);
            head->setScaleY(0.5f * m_fScale_Y);
            head->setPosition(0.29f * win.width, y * win.height);
            holder->addChild(head, 1);
        }
        engine::Label* nick = engine::Label::create(entry ? entry->m_Nickname : "", "Arial", 18.f * m_fScale_Y);
        nick->setPosition(0.5f * win.width, y * win.height);
        holder->addChild(nick, 1);
        engine::Label* sc = engine::Label::create(Comma(score).c_str(), "Arial", 18.f * m_fScale_Y);
        sc->setPosition(0.77f * win.width, y * win.height);
        holder->addChild(sc, 1);
        return holder;
    };
    // The friend takes the player's old place, the player the friend's.
    const Net_Info_Rank* friendRow = g_Info.m_Friend_List.Get_INFO(m_New_Rank_Index);
    const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(m_Old_Rank_Index);
    // The rows stand at 0.61 and 0.5 of the height. Callback_GO_Rank_UP_Ani_End moves them by
    // 0.11, exactly this distance, so the three numbers belong together.
    m_pRow_Friend =
        row(friendRow, 80, m_Rank_Num_Friend, m_Old_Rank_Index + 1, friendRow ? friendRow->m_Score : 0, 0.61f);
    m_pRow_Me = row(me, 0, m_Rank_Num_Me, m_New_Rank_Index + 1, g_Info.Get_Total_Score(), 0.5f);
    engine::MenuItem* ok =
        Button("Btn_Etc(113x51).png", 0, 113, 51, [this](engine::Ref* s) { Callback_GO_Rank_Rank_Up(s); });
    Button_Menu(m_pPop_Rank_Up, 4, {ok}, m_fScale_X, engine::Point(0.8f * win.width, 0.33f * win.height));
    engine::Sprite* plate = engine::Sprite::create("icon_Kettlowe(229x54).png");
    plate->setPosition(0.35f * win.width, 0.33f * win.height);
    m_pPop_Rank_Up->addChild(plate, 2);
    engine::Label* nick = engine::Label::create(me ? me->m_Nickname : "", "Arial", 18.f * m_fScale_Y);
    nick->setPosition(0.35f * win.width, 0.33f * win.height);
    m_pPop_Rank_Up->addChild(nick, 3);
}

// Fills slots 0 to 2 with equipped cards, 3 with the rented card and 4 with the dog. A card
// without a definition is left out here, because Place_Cards and the bonus methods use the result
// of Get_CHAR_INFO without testing it.
void Scene_Result::Fill_Card_Slots(const Bonus_Sources& sources) {
    auto known = [](int index) { return g_Info.Get_CHAR_INFO(index) != nullptr; };
    for (int i = 0; i < 3; ++i) {
        const OWN_CHAR_INFO* found = sources.First_In_Slot(i);
        if (!found) continue;
        const OWN_CHAR_INFO& own = *found;
        if (known(own.m_CHAR_Index))
            m_Card_Slot[i] = {i, own.m_CHAR_Index, own.m_Lv};
        else
            QV_LOGW(kTag, "Scene_Result: equipped card %d has no definition %d, left out", own.m_Unique_ID,
                    own.m_CHAR_Index);
    }
    if (sources.m_Rent_Index != -1) {
        if (known(sources.m_Rent_Index))
            m_Card_Slot[3] = {3, sources.m_Rent_Index, sources.m_Rent_Lv};
        else
            QV_LOGW(kTag, "Scene_Result: rented card %d has no definition, left out", sources.m_Rent_Index);
    }
    // The dog has no card definition. CARD_DOG marks the slot, and its data come from
    // m_WD_BONUS_INFO at m_Dog_Index, so readers must test for the marker before looking up a
    // card.
    if (m_Dog_Index >= 0) m_Card_Slot[4] = {4, CARD_DOG, 0};
}

// Gives the plain bonus of a slot, where k is 0 for money and 1 for experience. It decides whether
// an icon flies; the amount credited comes from Card_Bonus_Rate. A slot number below 0 marks an
// empty slot and gives 0.
float Scene_Result::Card_Bonus_Value(int slot, int k) const {
    const Card_Slot& c = m_Card_Slot[slot];
    if (c.m_Slot < 0) return 0.f;
    if (c.m_Index == CARD_DOG) return g_Info.m_WD_BONUS_INFO[m_Dog_Index].m_Bonus[k];
    return g_Info.Get_CHAR_INFO(c.m_Index)->m_Bonus[k];
}

// Gives the rate that a landed icon applies, adjusted for the card's level. The dog always counts
// at level 0.
float Scene_Result::Card_Bonus_Rate(int slot, int k) const {
    const Card_Slot& c = m_Card_Slot[slot];
    if (c.m_Slot < 0) return 0.f;
    if (c.m_Index == CARD_DOG) return Bonus_Rate_At_Level(g_Info.m_WD_BONUS_INFO[m_Dog_Index].m_Bonus[k], 0);
    return g_Info.Get_CHAR_INFO(c.m_Index)->Get_Bonus_Rate(k, static_cast<unsigned short>(c.m_Lv));
}

void Scene_Result::Place_Cards() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    bool anyBonus = false;
    for (int s = 0; s < CARD_SLOTS; ++s) {
        const Card_Slot& c = m_Card_Slot[s];
        if (c.m_Slot < 0) continue;
        const bool dog = c.m_Index == CARD_DOG;
        const char* pic = dog ? g_Info.m_WD_BONUS_INFO[m_Dog_Index].m_Pic : g_Info.Get_CHAR_INFO(c.m_Index)->m_Pic;
        const auto rectOf = [](const auto& rec) {
            return engine::Rect(static_cast<float>(rec.m_Rect_X), static_cast<float>(rec.m_Rect_Y),
                                static_cast<float>(rec.m_Rect_W), static_cast<float>(rec.m_Rect_H));
        };
        const engine::Rect rect =
            dog ? rectOf(g_Info.m_WD_BONUS_INFO[m_Dog_Index]) : rectOf(*g_Info.Get_CHAR_INFO(c.m_Index));
        engine::Sprite* card = engine::Sprite::create(pic, rect);
        card->setPosition(0.5f * win.width, 0.25f * win.height);
        card->setScale(2.f * m_fScale_X);
        card->setOpacity(0);
        // The slot number becomes the tag, and the splash and icons carry it on. The callbacks get
        // only a node, so the tag is how they find the card's place and its bonus.
        addChild(card, 1, s);
        card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(m_Card_Count) * 0.3f),
             engine::CallFuncN::create(this, &Scene_Result::Callback_Effect_Card_00)}));
        m_pCard_Sprite[s] = card;
        m_Last_Card_Slot = s;
        // Counted after the delay above has used it, so the first card starts at 0 seconds even
        // when its slot is not 0. Callback_Effect_Card_01 needs the final count to know when all
        // cards have arrived.
        ++m_Card_Count;
        if (Card_Bonus_Value(s, 0) > 0.f || Card_Bonus_Value(s, 1) > 0.f) anyBonus = true;
    }
    // Hides the buttons while bonuses are still to come. Leaving earlier would send the money
    // without the cards' share. Icon_Landed shows the menu again with the last icon.
    if (anyBonus) m_pMenu->setVisible(false);
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Result::updateTime_Process(float) {
    Show_Share_Result();
    // The acquire load pairs with the release store in NET_RANK_LIST, so what the worker wrote
    // before raising the flag is visible here. m_bLeft keeps the screen from leaving twice.
    if (m_Net_Done.load(std::memory_order_acquire) > 0 && !m_bLeft) Leave_After_Requests();
}

void Scene_Result::Show_Share_Result() { Show_CHN_Share_Result(); }

// Runs once both requests have succeeded, brings the friend list up to date and goes to the chosen
// scene.
void Scene_Result::Leave_After_Requests() {
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Friend_List.Short();
        // Looked up after Short(), so the stored index fits the list as that call leaves it. Both
        // steps share one lock, so another thread that takes it cannot see a new list with an old
        // index.
        g_Info.m_My_Friend_Index = Own_Index();
    }
    QV_LOGD(kTag, "Scene_Result::updateTime_Process scene id = %d", m_Next_Scene_ID);
    m_bLeft = true;
    // m_bGo_Card_Shop is tested as well because the popups' OK buttons overwrite m_Next_Scene_ID
    // with kNEXT_SELECT. The flag keeps the player's choice of the shop through the popups.
    if (m_Next_Scene_ID == kNEXT_SHOP || m_bGo_Card_Shop) {
        m_bGo_Card_Shop = false;
        Self_Clean();
        g_CHK_Game_Result = 1;
        Info::Move_Scene(kSCENE_LOBBY, kSCENE_CARD_SHOP);
    } else if (m_Next_Scene_ID == kNEXT_SELECT) {
        Self_Clean();
        Screen_Util::Show_Scene(Scene_Select::create());
    } else {
        m_bLeft = false;
    }
    // Cleared last, after Self_Clean has called m_Net.Leave(). Requests_Done checks this flag and
    // then the presence, so clearing it first would leave a moment in which a late thread could
    // send again. For an unknown scene number the clearing keeps the update from coming back each
    // frame.
    m_Net_Done.store(0, std::memory_order_release);
}

// ===========================================================================
// callbacks
// ===========================================================================

void Scene_Result::Self_Run(bool on) {
    // Once a popup has opened the menu stays off under it.
    if (on && Popup_Shown()) on = false;
    // Enabled and visible are separate switches. This one follows popups and requests, while the
    // card show uses setVisible, so neither undoes the other.
    if (m_pMenu) m_pMenu->setEnabled(on);
}

bool Scene_Result::Popup_Shown() const {
    return (m_pPop_Lv_Up && m_pPop_Lv_Up->isVisible()) || (m_pPop_Rank_Up && m_pPop_Rank_Up->isVisible());
}

void Scene_Result::Self_Clean() {
    // What a running request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

void Scene_Result::Result_Alarm_Box(int packetType, int action) {
    Spinner(false);
    // Only a retry for the game result's type restarts the requests. That covers the rank list
    // too, because the thread reports both under this type.
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_GAME_RESULT) {
        Start_Requests();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// Takes one step per call: the level-up popup if it is due and not yet open, else the rank-up
// popup, else the requests. When a popup opens, nextScene is not stored, and that popup's OK
// button chooses the scene itself.
void Scene_Result::Open_Next_Popup_Or_Send(int nextScene) {
    if (m_bCHK_LV_UP && m_pPop_Lv_Up && !m_pPop_Lv_Up->isVisible()) {
        Show_Level_Up_Popup();
    } else if (m_bCHK_RANK_UP) {
        Show_Rank_Up_Popup();
    } else {
        m_Next_Scene_ID = nextScene;
        Start_Requests();
    }
}

void Scene_Result::Callback_GO_Game(engine::Ref*) { Open_Next_Popup_Or_Send(kNEXT_SELECT); }

void Scene_Result::Callback_GO_Boast(engine::Ref* sender) {
    QV_LOGD(kTag, "Scene_Result::Callback_GO_Boast");
    Callback_GO_Game(sender);
}

void Scene_Result::Callback_GO_Rank(engine::Ref*) {
    // Set before the popups get their turn, since they may carry on with kNEXT_SELECT.
    // Leave_After_Requests then still goes to the shop.
    m_bGo_Card_Shop = true;
    QV_LOGD(kTag, "Scene_Result::Callback_GO_Rank");
    Open_Next_Popup_Or_Send(kNEXT_SHOP);
    Play("SOUND_UI_Click.wav");
}

void Scene_Result::Callback_GO_Rank_Lv_Up(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Result::Callback_GO_Rank_Lv_Up: m_bCHK_RANK_UP = %d", m_bCHK_RANK_UP ? 1 : 0);
    // After a level-up the rank-up popup comes next if one is due. Otherwise this button is the
    // last step and starts the requests.
    if (m_bCHK_RANK_UP) {
        Show_Rank_Up_Popup();
    } else {
        m_Next_Scene_ID = kNEXT_SELECT;
        Start_Requests();
    }
    Play("SOUND_UI_Click.wav");
}

void Scene_Result::Callback_GO_Rank_Rank_Up(engine::Ref*) {
    QV_LOGD(kTag, "Scene_Result::Callback_GO_Rank_Rank_Up");
    m_Next_Scene_ID = kNEXT_SELECT;
    Start_Requests();
    Play("SOUND_UI_Click.wav");
}

void Scene_Result::Show_Level_Up_Popup() {
    Self_Run(false);
    Popup_Kit::Open(m_pDim, m_pPop_Lv_Up);
    {
        // The Choco clock has writers on the timer and request threads.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.Set_Choco_Max();
    }
    // The title starts at 0 and grows to 1.2 of the design scale, then the callback adds the
    // pulse. Its size must be settled by then, because it becomes the middle of the pulse.
    m_pPop_Lv_Up_Title->setScale(0.f);
    m_pPop_Lv_Up_Title->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 1.2f * m_fScale_X),
         engine::CallFunc::create(this, &Scene_Result::Callback_Title_Level_Up_End)}));
}

void Scene_Result::Show_Rank_Up_Popup() {
    if (!m_pPop_Rank_Up || m_pPop_Rank_Up->isVisible()) return;
    Self_Run(false);
    // The level-up popup gives way to this one. The dimmer is not passed here, as the next line
    // opens the rank-up popup on it.
    if (m_pPop_Lv_Up) Popup_Kit::Hide(nullptr, m_pPop_Lv_Up);
    Popup_Kit::Open(m_pDim, m_pPop_Rank_Up);
    // The rows do not move until Popup_Kit::kTime has passed, counted from the opening call.
    m_pPop_Rank_Up->runAction(engine::Sequence::create(
        {engine::DelayTime::create(Popup_Kit::kTime), engine::CallFunc::create(this, &Scene_Result::Callback_GO_Rank_UP_Ani_End)}));
}

void Scene_Result::Callback_GO_Rank_UP_Ani_End() {
    QV_LOGD(kTag, "Scene_Result::Callback_GO_Rank_UP_Ani_End");
    // The same 0.11 of the height that separates the rows in Build_Rank_Up_Popup. The player's
    // holder goes up and the friend's down by it, so they change places exactly; on an 800-pixel
    // window that is 88 pixels.
    const float dy = 0.11f * engine::Director::instance().getWinSize().height;
    m_pRow_Me->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::MoveBy::create(0.3f, engine::Point(0, dy))}));
    m_pRow_Friend->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::MoveBy::create(0.3f, engine::Point(0, -dy))}));
    // The rank-up is now spent. Later presses go on to the requests instead of trying to open this
    // popup again.
    m_bCHK_RANK_UP = false;
    m_pPop_Rank_Up_Title->setScale(0.f);
    m_pPop_Rank_Up_Title->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 1.2f * m_fScale_X),
         engine::CallFunc::create(this, &Scene_Result::Callback_Title_Rank_Up_End)}));
}

// Gives a title its endless pulse and puts two rotating flashes at its position. Each title uses
// it once its own growing or shrinking has ended, and flashZ must be below the title's order to
// keep the flashes behind it.
void Scene_Result::Add_Pulse_And_Flashes(engine::Node* parent, engine::Sprite* title, int flashZ, float flashScale) {
    // Read before the pulse starts and used for both ends of it. A title left at 1.2 swings
    // between 1.14 and 1.26, so its size does not creep from one round to the next.
    const float base = title->getScale();
    title->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 0.95f * base), engine::ScaleTo::create(0.2f, 1.05f * base)})));
    const char* pictures[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    const float turns[2][2] = {{700.f, 36000.f}, {400.f, -36000.f}};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* flash = engine::Sprite::create(pictures[i]);
        flash->setBlendFunc(engine::BlendFunc::additive());
        // With additive blending black adds nothing, so the flash starts out invisible, and the
        // tint to white below fades it in.
        flash->setColor(engine::Color3B(0, 0, 0));
        flash->setScale(flashScale);
        flash->setPosition(title->getPosition());
        parent->addChild(flash, flashZ);
        flash->runAction(engine::TintTo::create(0.3f, 255, 255, 255));
        // 36000 degrees in 700 seconds is about 51 degrees a second, and the second flash makes 90
        // a second the other way. The long turns keep the repeats far apart.
        flash->runAction(engine::RepeatForever::create(engine::RotateBy::create(turns[i][0], turns[i][1])));
    }
}

void Scene_Result::Callback_Title_Best_Score_End() {
    Add_Pulse_And_Flashes(this, m_pTitle, 9, m_fScale_X);
    Play("SOUND_result_bestscore.wav");
    Play("SOUND_flash.wav");
}

void Scene_Result::Callback_Title_Level_Up_End() {
    Play("SOUND_result_level_up.wav");
    Play("SOUND_flash.wav");
    Add_Pulse_And_Flashes(m_pPop_Lv_Up, m_pPop_Lv_Up_Title, 5, 1.5f * m_fScale_X);
}

void Scene_Result::Callback_Title_Rank_Up_End() {
    Play("SOUND_Rankup.wav");
    Play("SOUND_flash.wav");
    Add_Pulse_And_Flashes(m_pPop_Rank_Up, m_pPop_Rank_Up_Title, 0, 1.5f * m_fScale_X);
}

void Scene_Result::Callback_Effect_Card_00(engine::Node* card) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Cards stand 80 design pixels apart by slot number, so an empty slot leaves a gap. On a
    // 480-pixel window slot 3 ends at 81.6 + 240 = 321.6.
    const engine::Point to(0.17f * win.width + static_cast<float>(card->getTag()) * 80.f * m_fScale_X, 0.335f * win.height);
    card->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(0.5f), engine::ScaleTo::create(0.5f, 0.45f * m_fScale_X),
                                engine::EaseIn::create(engine::MoveTo::create(0.5f, to), 5.f)}),
         engine::DelayTime::create(0.5f), engine::CallFunc::create(this, &Scene_Result::Callback_Effect_Card_01)}));
}

void Scene_Result::Callback_Effect_Card_01() {
    // Each card calls this once after landing, and only the last call goes on. With three cards
    // the starts are at 0, 0.3 and 0.6 seconds, and the last arrives here after about 1.6.
    if (++m_Card_Step < m_Card_Count) return;
    // The counter gets a second use: from here on it counts splashes, and Callback_Effect_Card_02
    // turns it into the delay of each card's icons.
    m_Card_Step = 0;
    for (int s = 0; s < CARD_SLOTS; ++s) {
        engine::Sprite* card = m_pCard_Sprite[s];
        if (!card) continue;
        engine::Sprite* splash = engine::Sprite::create("Eff_Card_Splash(132x177).png");
        splash->setBlendFunc(engine::BlendFunc::additive());
        splash->setPosition(card->getPosition());
        splash->setScale(0.f);
        addChild(splash, 10, s);
        splash->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.3f, 0.69f * m_fScale_X),
             engine::CallFuncN::create(this, &Scene_Result::Callback_Effect_Card_02),
             engine::ScaleTo::create(0.1f, 0.67f * m_fScale_X), engine::FadeOut::create(0.3f),
             engine::RemoveSelf::create()}));
        // The dog keeps its plain sprite, as it has no card definition to build a view from.
        if (m_Card_Slot[s].m_Index != CARD_DOG) {
            // The picture gives way to the card itself.
            card->setVisible(false);
            m_Card_View[s].Init_GAME_INFO_CHAR(this, card->getZOrder(), 0, m_Card_Slot[s].m_Index,
                                               static_cast<unsigned short>(m_Card_Slot[s].m_Lv), 0.45f,
                                               GAME_INFO_CHAR::TYPE_PICTURE);
            m_Card_View[s].Set_Position(card->getPosition().x, card->getPosition().y, 0.f);
        }
    }
}

void Scene_Result::Callback_Effect_Card_02(engine::Node* splash) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    const int s = splash->getTag();
    if (s < 0 || s >= CARD_SLOTS) return;
    struct Icon {
        float cellX, x, y;
        void (Scene_Result::*landed)(engine::Node*);
    };
    // Entry 0 is money and entry 1 experience, the same order as k in the bonus methods. The
    // targets 0.51 and 0.446 are the heights of those two lines in Build_Score_Block.
    const Icon icons[2] = {{70.f, 0.88f, 0.51f, &Scene_Result::Callback_To_Card_Bonus_00_End},
                           {140.f, 0.88f, 0.446f, &Scene_Result::Callback_To_Card_Bonus_01_End}};
    for (int k = 0; k < 2; ++k) {
        // The same test as in Place_Cards, so a hidden menu means that at least one icon will fly
        // and bring it back.
        if (!(Card_Bonus_Value(s, k) > 0.f)) continue;
        engine::Sprite* icon = Cell("Eff_Card_Option_Icon(70x70).png", icons[k].cellX, 0, 70, 70);
        icon->setPosition(splash->getPosition().x, 0.335f * win.height);
        icon->setOpacity(0);
        addChild(icon, 10 - m_Card_Step, s);
        // The wait grows by 0.3 seconds for each splash already handled, so the cards pay out one
        // after another. Both icons of one card share the same wait and fly together.
        icon->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.3f), engine::DelayTime::create(static_cast<float>(m_Card_Step) * 0.3f),
             engine::CallFunc::create(this, &Scene_Result::Callback_Effect_Card_03),
             engine::MoveTo::create(0.3f, engine::Point(icons[k].x * win.width, icons[k].y * win.height)),
             engine::CallFuncN::create(this, icons[k].landed)}));
        // Ends up as the slot of the last card to send an icon. The splashes all reach this step
        // before the first icon can land, so Icon_Landed compares with the final value.
        m_Last_Icon_Slot = s;
    }
    if (s == m_Last_Card_Slot && m_Last_Icon_Slot == -1) m_pMenu->setVisible(true);
    ++m_Card_Step;
}

void Scene_Result::Callback_Effect_Card_03() { Play("SOUND_Heart_fly.wav"); }

void Scene_Result::Callback_To_Card_Bonus_00_End(engine::Node* icon) {
    const float r = Card_Bonus_Rate(icon->getTag(), 0);
    // The icon flew because of the plain bonus, but the amount depends on the rate. With a rate of
    // 0 nothing is credited, yet Icon_Landed still runs, otherwise the menu could stay hidden.
    if (r > 0.f) {
        const int base = static_cast<int>(static_cast<float>(m_Total_Score) * g_Info.m_fMoney_Rate);
        const int bonus = static_cast<int>(static_cast<float>(base) * r);
        // The display sum collects the cards' money apart from m_Total_Money. NET_GAME_RESULT adds
        // the two when it sends the result.
        Set_Total_Money_Display(Get_Total_Money_Display() + bonus);
        m_pNumber_Line[LINE_MONEY]->setString(Comma(base + Get_Total_Money_Display()).c_str());
        g_Info.Set_Money(g_Info.Get_Money() + bonus);
        Credit(icon->getTag(), 0, bonus);
    }
    Icon_Landed(icon);
}

void Scene_Result::Callback_To_Card_Bonus_01_End(engine::Node* icon) {
    const float r = Card_Bonus_Rate(icon->getTag(), 1);
    if (r > 0.f) {
        // Rebuilds the figure the experience line showed, with the item's factor but without the
        // event's doubling. Each card takes its share of this base, not of earlier bonuses. A
        // total of 1000 at rate 0.5 with the item gives 2500, a card rate of 0.1 adds 250, and the
        // line reads 2,750.
        int a = static_cast<int>(static_cast<float>(m_Total_Score) * g_Info.m_fExp_Rate);
        if (g_bItem_Exp_Bonus) a *= 5;
        const int bonus = static_cast<int>(static_cast<float>(a) * r);
        m_Exp_Bonus_Sum += bonus;
        Credit(icon->getTag(), 1, bonus);
        m_pNumber_Line[LINE_EXP]->setString(Comma(a + m_Exp_Bonus_Sum).c_str());
        QV_LOGD(kTag, "경험치 %d : %d : %d", m_Exp_Bonus_Sum, a, bonus);
        // The popup is built here only if init found no level-up; otherwise it already exists. It
        // stays hidden until a button reaches Open_Next_Popup_Or_Send.
        if (g_Info.Add_Exp(bonus) == 1 && !m_bCHK_LV_UP) {
            m_bCHK_LV_UP = true;
            Build_Level_Up_Popup(false);
        }
    }
    Icon_Landed(icon);
}

void Scene_Result::Credit(int slot, int k, int bonus) {
    // The slot comes from a node's tag, so it is checked before it is used as an index. The
    // credits are kept per card and per kind of bonus.
    if (slot >= 0 && slot < CARD_SLOTS) m_Card_Credit[slot][k] += bonus;
}

void Scene_Result::Icon_Landed(engine::Node* icon) {
    engine::ParticleExplosion* stars = engine::ParticleExplosion::createWithTotalParticles(20);
    stars->setTexture(engine::TextureCache::instance().addImage("MG_Eff_Star(64x64).png"));
    stars->setPosition(icon->getPosition());
    addChild(stars, 11);
    // Read before the icon is removed, since the node may be gone afterwards. The position for the
    // stars is taken earlier for the same reason.
    const bool last = icon->getTag() == m_Last_Icon_Slot;
    icon->removeFromParentAndCleanup(true);
    if (last) m_pMenu->setVisible(true);
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_Result::Start_Requests() {
    // A second press while a request runs is ignored, so only one thread at a time works for this
    // screen.
    if (m_Net.Busy()) return;
    // No button of the screen or of its popups takes a touch while the
    // requests run: every way on leaves the screen or retries them.
    Self_Run(false);
    Popup_Kit::Menus_On(m_pPop_Lv_Up, false);
    Popup_Kit::Menus_On(m_pPop_Rank_Up, false);
    if (!Net_Start(&m_Net, &Scene_Result::do_Socket_Scene_Result, this, &m_Thread))
        QV_LOGE(kTag, "Scene_Result: the request thread could not be started");
}

void* Scene_Result::do_Socket_Scene_Result(void* arg) {
    auto* self = static_cast<Scene_Result*>(arg);
    // Runs on the worker thread. The rank list is asked for only after the game result went
    // through, and the first failure becomes the outcome of the whole run.
    int outcome = self->NET_GAME_RESULT();
    if (outcome == Net_Request::OK) outcome = self->NET_RANK_LIST();
    // Both requests report under the game result's type, so a retry sends both.
    Net_Thread_End(&self->m_Net, outcome, PT_CS_GAME_RESULT);
    return nullptr;
}

bool Scene_Result::Requests_Done() const {
    // The update clears the done flag once the screen has left: a thread that
    // starts after that must not send the result a second time.
    return m_Net_Done.load(std::memory_order_acquire) > 0 || !m_Net.Present();
}

int Scene_Result::NET_GAME_RESULT() {
    // Ends quietly as a success when the work is already done or the screen has left, so no error
    // box is raised for a request that is no longer needed.
    if (Requests_Done()) return Net_Request::OK;
    struct {
        int choco = 0, star = 0, offer = 0, sale = 0;
    } t;
    char nickname[sizeof(Net_Info_Rank::m_Nickname)] = "";
    int exp = 0, game = 0, best = 0, ranking = 0, lv = 0;
    {
        // Copies the shared values under the lock and lets it go before the request. The network
        // wait does not block other threads, and the commit step below can take the same mutex,
        // which must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* me = g_Info.m_Friend_List.Get_INFO(g_Info.m_My_Friend_Index))
            std::snprintf(nickname, sizeof(nickname), "%s", me->m_Nickname);
        exp = g_Info.m_Exp;
        game = g_Info.Get_Last_Game_ID();
        best = g_Info.Get_Score(game);
        ranking = g_Info.Get_Total_Score();
        lv = g_Info.Get_Lv();
    }
    Net_Request req(PT_CS_GAME_RESULT, "PT_CS_GAME_RESULT", &m_Net);
    // The values go into the packet in this order, so the sequence is part of the protocol. The
    // money is the game's own amount plus what the cards added.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << g_Info.m_Rent_Play_Index << g_Info.m_Rent_Group_Index
        << static_cast<const char*>(nickname) << exp << (Get_Total_Money() + Get_Total_Money_Display())
        << m_bCHK_LV_UP << game << best << ranking << lv << Get_Total_Score();
    req.With_Spinner(true)
        .On_Reply([&](Net_Reply& r) { r >> t.choco >> t.star >> t.offer >> t.sale; })
        .Commit([&](const Net_Reply&) {
            {
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                g_Info.Set_Choco(t.choco);
            }
            g_Info.Set_Star(t.star);
            g_Info.m_Result_Offer = t.offer;
            g_Info.m_Random_Sale_Offer = t.sale;
            QV_LOGD(kTag, "받은 메세지 -----> (Choco -> %d : Jewel -> %d)\n", t.choco, t.star);
        });
    return req.Run();
}

// Fetches the friends' scores after the result has been sent. Result 255 is accepted as a valid
// answer without rows: the list then stays as it is, and the screen can still leave.
int Scene_Result::NET_RANK_LIST() {
    if (Requests_Done()) return Net_Request::OK;
    Rank_List_Reply t;
    Net_Request req(PT_CS_RANK_LIST, "PT_CS_RANK_LIST", &m_Net);
    const Rank_List_Codec::Sent sent = Rank_List_Codec::Write_Request(req, "Scene_Result");
    req.Reply_Buffer(RANK_LIST_REPLY_BUFFER)
        .Read_Chunk(RANK_LIST_READ_CHUNK)
        .Ints_Before_Result(2)
        .Own_Result(255)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 255) return;  // no rows follow
            // The lobby's weekly block and second-list entries are passed over.
            Rank_List_Codec::Read_Reply(r, sent, false, 0, t);
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 255) Rank_List_Codec::Commit_Friends(t);
        })
        .Screen([&](const Net_Reply&) {
            // Always deferred: this step runs under the owner's lock. It asks the
            // shared presence, which outlives the screen, before touching it.
            const std::shared_ptr<const Net_Owner::Presence> presence = m_Net.Presence_Of();
            engine::Director::instance().post([this, presence]() {
                if (presence->Present()) Self_Run(true);
            });
            // Raised only here, at the end of the second request, so the update cannot leave after
            // the game result alone. If this request fails, the flag stays down and a retry sends
            // both again.
            m_Net_Done.store(1, std::memory_order_release);
            QV_LOGD(kTag, "Scene_Result::NET_RANK_LIST: END");
        });
    return req.Run();
}
