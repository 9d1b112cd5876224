/*
 * Shows last week's ranking among friends and, when the player closes it from a top-ten place, a
 * reward message. Set_Week_Data leaves a list and a prize in pending members under m_Data_Mutex
 * and raises m_bData_Ready; updateTime_Process takes them over on a later frame, builds the rows
 * and reads the player's place. Close uses that place either to hide the box at once or to open
 * the reward layer, whose button leads through Callback_Reward_Close to the final hiding.
 */
#include "Util_Week_Rank_Box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Menu_Builder.h"
#include "Popup_Kit.h"
#include "Screen_Place.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Util_Week_Rank_Box";
const int kRow_Z = 1;      // under the background, seen through its window
const int kTop_Z = 10;
// The reward shrinks away in 0.1 s, twice as fast as the other popups.
const float kReward_Close_Time = 0.1f;

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

}  // namespace

Util_Week_Rank_Box* Util_Week_Rank_Box::create() { return engine::createObject<Util_Week_Rank_Box>(); }

Util_Week_Rank_Box::~Util_Week_Rank_Box() = default;

// ===========================================================================
// init
// ===========================================================================

bool Util_Week_Rank_Box::init() {
    if (!engine::Layer::init()) return false;
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setVisible(false);
    // -1 means no place yet, so closing the box before weekly data arrives hides it without a
    // reward.
    m_Place = -1;
    m_Prize = 0;
    Build_Content();
    {
        // The friend lists are written off the GL thread under the record's lock.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        m_List.Copy_Friends(g_Info.m_Friend_Rank_List);
    }
    Build_Reward_Layer();
    // Clearing the flag here means data set before init would be passed over; Set_Week_Data
    // belongs after create.
    m_bData_Ready.store(0);
    schedule(&Util_Week_Rank_Box::updateTime_Process);
    return true;
}

void Util_Week_Rank_Box::Build_Content() {
    using Screen_Place::Put;
    const engine::Size& win = engine::Director::instance().getWinSize();
    // Opaque white beneath the rows, so what the parent draws behind the box does not show through
    // the window.
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Put(this, engine::Sprite::create("UI_Sub_Bg(480x800).png"), 0.5f, 0.5f, kTop_Z);
    Put(this, engine::Sprite::create("UI_Sub_Title(256x28).png", engine::Rect(0, 168, 256, 28)), 0.34f, 0.82f, kTop_Z);
    engine::Label* line = engine::Label::create(g_TEXT.Get_Text(160), "Arial", 20);
    line->setColor(engine::Color3B(0, 0, 0));
    Put(this, line, 0.5f, 0.765f, kTop_Z);
    m_pClose = engine::Sprite::create("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60));
    Put(this, m_pClose, 0.91f, 0.82f, kTop_Z);
}

void Util_Week_Rank_Box::Build_Reward_Layer() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_pDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 200), win.width, win.height);
    m_pDim->setVisible(false);
    addChild(m_pDim, BOX_Z);

    m_pReward = engine::Layer::create();
    auto put = [this](engine::Node* n, float fx, float fy) { Screen_Place::Put(m_pReward, n, fx, fy, 0); };
    const char* flashes[2] = {"Eff_Flash_01(512x512).png", "Eff_Flash_02(512x512).png"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* flash = engine::Sprite::create(flashes[i]);
        // One/one blending adds the flash's colours to what lies below, so its black areas leave
        // no trace and the two pictures brighten each other. They turn in opposite directions,
        // half a turn in 1.7 s.
        flash->setBlendFunc({engine::BLEND_ONE, engine::BLEND_ONE});
        put(flash, 0.5f, 0.77f);
        flash->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.7f, i == 0 ? 180.f : -180.f)));
    }
    put(engine::Sprite::create("UI_Sub_Friends_Cong(422x128).png"), 0.5f, 0.77f);
    put(engine::Sprite::create("UI_Sub_Quorvan_Cong(208x228).png"), 0.5f, 0.77f);
    put(engine::Sprite::create("Pop_common(460x333).png"), 0.5f, 0.5f);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pReward_OK = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51), engine::Point(0.5f, 0.355f),
                                this, &Util_Week_Rank_Box::Callback_Reward_Close);
    build.Menu(m_pReward, 1, {m_pReward_OK});
    put(engine::Sprite::create("UI_Sub_Text_Cong(188x40).png"), 0.5f, 0.62f);
    // Initial texts only: Close writes both labels anew before it opens the layer.
    m_pPlace_Label = engine::Label::create("1등에 입상하셨습니다.", "Arial", 22);
    m_pPrize_Label = engine::Label::create("주간랭킹 상금으로\n10000 번깨머니를 획득 했습니다", "Arial", 22);
    for (engine::Label* l : {m_pPlace_Label, m_pPrize_Label}) l->setColor(engine::Color3B(0, 0, 0));
    put(m_pPlace_Label, 0.5f, 0.55f);
    put(m_pPrize_Label, 0.5f, 0.475f);
    m_pReward->setVisible(false);
    // The same z as the dim layer, so being added after it is what draws the reward on top.
    addChild(m_pReward, BOX_Z);
}

// ===========================================================================
// filling and per-frame update
// ===========================================================================

void Util_Week_Rank_Box::Set_Week_Data(const NET_INFO_MGR& friends, const std::vector<Week_Entry>& week,
                                       int prize) {
    // The shorter of the two bounds the copy loop, so week[i] stays in range: 12 friends with 10
    // entries give 10 rows.
    const int rows = friends.m_Count < static_cast<int>(week.size()) ? friends.m_Count : static_cast<int>(week.size());
    if (rows != friends.m_Count || rows != static_cast<int>(week.size())) {
        QV_LOGW(kTag, "weekly values for %d rows of a list of %d: only those rows are shown",
                static_cast<int>(week.size()), friends.m_Count);
    }
    {
        std::lock_guard<std::mutex> lock(m_Data_Mutex);
        // A second reply before the next frame replaces the first one whole; without the reset the
        // rows of both would be mixed.
        m_Pending.Reset();
        int i = 0;
        for (const Net_Info_Rank* f = friends.Get_First(); f && i < rows; f = f->m_pNext, ++i) {
            auto* copy = new Net_Info_Rank();
            // The friend's own entry is copied first, then three of its fields take last week's
            // values. The other way round, the copy could put the current ones back.
            copy->Copy(f);
            copy->m_Score = week[i].m_Score;
            copy->m_CHAR_ID = week[i].m_CHAR_ID;
            copy->m_wCHAR_Lv = week[i].m_wCHAR_Lv;
            m_Pending.Add(copy);
        }
        m_Pending_Prize = prize;
    }
    // Raised last: the frame that reads 1 finds the list and the prize complete.
    m_bData_Ready.store(1, std::memory_order_release);
}

void Util_Week_Rank_Box::Show_In(engine::Node* parent) {
    if (!parent) return;
    if (getParent() != parent) {
        // Passing false keeps the box's scheduled update, so updateTime_Process goes on running
        // under the new parent.
        if (getParent()) removeFromParentAndCleanup(false);
        parent->addChild(this, BOX_Z);
    }
    setVisible(true);
}

void Util_Week_Rank_Box::updateTime_Process(float) {
    // The flag is taken down before the data is read. A reply that lands after the copy raises it
    // again and is picked up in the next frame; clearing it at the end could lose that reply.
    if (m_bData_Ready.exchange(0, std::memory_order_acquire) == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_Data_Mutex);
        m_List.Copy_Friends(m_Pending);
        m_Pending.Reset();
        m_Prize = m_Pending_Prize;
    }
    // Built after the lock is released, so a reply thread does not wait while the rows are made.
    m_List.Build(this, kRow_Z, false);
    // Read after Build because the place is the player's row in the sorted list, not in the order
    // received.
    m_Place = m_List.Own_Row();
    QV_LOGD(kTag, "Util_Week_Rank_Box::updateTime_Process: rows = %d, place = %d, prize = %d", m_List.Row_Count(),
            m_Place, m_Prize);
}

// ===========================================================================
// input and callbacks
// ===========================================================================

void Util_Week_Rank_Box::ccTouchesBegan(const engine::TouchSet& touches) {
    // init enables touch while the box is still hidden, so visibility has to be tested here.
    if (touches.empty() || !isVisible()) return;
    const engine::Point p = touches.front()->getLocation();
    // Tested before the list, so a press on the close sprite does not also begin a drag.
    if (m_pClose && m_pClose->boundingBox().containsPoint(p)) {
        Close();
        return;
    }
    m_List.Touch_Began(p);
}

void Util_Week_Rank_Box::ccTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty() || !isVisible()) return;
    m_List.Touch_Moved(touches.front()->getLocation());
}

// No visibility test here: a drag begun before the box was hidden is still ended.
void Util_Week_Rank_Box::ccTouchesEnded(const engine::TouchSet&) { m_List.Touch_Ended(); }

void Util_Week_Rank_Box::keyBackClicked() {
    if (isVisible()) Close();
}

void Util_Week_Rank_Box::Self_Run(bool on) {
    QV_LOGD(kTag, "Util_Week_Rank_Box::Self_Run bRun = %d", on ? 1 : 0);
    setTouchEnabled(on);
    setKeypadEnabled(on);
    // The reward's button with them, unless the reward is closing or not open.
    if (m_pReward && m_pReward->isVisible() && !m_bReward_Closing) Popup_Kit::Menus_On(m_pReward, on);
}

int Util_Week_Rank_Box::Prize_Of_Place(int place) {
    // Place 1 reads slot 1 and place 7 reads slot 3. A negative place also lands on slot 3, so a
    // caller must rule out -1 first, as Close does.
    const int slot = place >= 0 && place <= 2 ? place : 3;
    return g_Info.m_Week_Rank_Reward[slot];
}

void Util_Week_Rank_Box::Close() {
    Play("SOUND_UI_Click.wav");
    // Only a top-ten place has a reward; a player missing from the list has none.
    if (m_Place < 0 || m_Place >= TOP_PLACES) {
        setVisible(false);
        Self_Run(false);
        return;
    }
    Play("SOUND_flash.wav");
    char text[GAME_INFO_TEXT::TEXT_SIZE * 2];
    // The message counts places from 1: m_Place 0 is shown as 1.
    g_TEXT.Format_Text(text, sizeof text, 161, m_Place + 1);
    m_pPlace_Label->setString(text);
    g_TEXT.Format_Text(text, sizeof text, 162, Prize_Of_Place(m_Place));
    m_pPrize_Label->setString(text);
    m_bReward_Closing = false;
    Popup_Kit::Open(m_pDim, m_pReward);
}

void Util_Week_Rank_Box::Callback_Reward_Close(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    // Set before the shrinking starts, so that a Self_Run(true) in those 0.1 s does not turn the
    // button back on and allow a second close.
    m_bReward_Closing = true;
    // The lambda holds this, so the box must outlive the shrinking.
    Popup_Kit::Close(m_pReward, [this] { Callback_Reward_Close_End(); }, kReward_Close_Time);
}

void Util_Week_Rank_Box::Callback_Reward_Close_End() {
    Popup_Kit::Hide(m_pDim, m_pReward);
    m_bReward_Closing = false;
    setVisible(false);
    Self_Run(false);
}

// ===========================================================================
// the lobby's weekly countdown
// ===========================================================================

void Week_Time_Text(char* out, int size, float secondsLeft) {
    if (!out || size <= 0) return;
    // Negative time counts as 0, and fractions of a second are dropped.
    const int s = secondsLeft > 0.f ? static_cast<int>(secondsLeft) : 0;
    // Days, hours, minutes: 200000 s gives 2, 7 and 33.
    const int values[3] = {s / 86400, s % 86400 / 3600, s % 86400 % 3600 / 60};
    // Each conversion of the text takes the next value as a whole number with
    // its own flags and width. The built-in text's second one ("%02" before a
    // byte that names no conversion) is rendered the same way and the byte
    // after it stays text, as it shows.
    const char* p = g_TEXT.Get_Text(111);
    std::string text;
    int next = 0;
    while (*p) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        // A doubled percent sign becomes one and uses up no value.
        if (p[1] == '%') {
            text += '%';
            p += 2;
            continue;
        }
        std::string spec = "%";
        // The *p tests in the strchr loops are needed: strchr also finds the terminating zero, so
        // without them the scan would run past the end of the text.
        ++p;
        while (*p && std::strchr("-+ #0", *p)) spec += *p++;
        while (*p >= '0' && *p <= '9') spec += *p++;
        if (*p == '.') {
            spec += *p++;
            while (*p >= '0' && *p <= '9') spec += *p++;
        }
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        // Length letters are dropped and the conversion is rebuilt as 'd', because the values are
        // ints: "%02ld" becomes "%02d". Any other byte here is not consumed, so "%02:" with 7
        // gives "07:".
        if (*p == 'd' || *p == 'i' || *p == 'u') ++p;
        spec += 'd';
        char field[32];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Safe: spec is built here from digits and flags ending in 'd'.
        std::snprintf(field, sizeof field, spec.c_str(), next < 3 ? values[next] : 0);
#pragma GCC diagnostic pop
        // Values are used in order; a fourth conversion finds none left and shows 0.
        ++next;
        text += field;
    }
    // Passed through "%s" so that percent signs in the finished text are not read as conversions;
    // a long text is cut to size - 1 bytes.
    std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
}
