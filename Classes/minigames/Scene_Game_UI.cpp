/*
 * Runs the frame around a mini-game: score, combo, fever stages, clock, items, popups and three
 * server requests. init builds it all, then goes to GAME_READY, directly or through the reversal
 * offer; READY and GO banners lead to STATE_PLAYING, and updateTime runs the clock until the time
 * extension or Finish. The bound game reports hits and misses through Set_Score, Miss_Touch and
 * the CHK_Bonus_Time methods and is told of each stage change. Request threads pass results to the
 * frame through atomics that updateTime polls, or through Run_On_GL_Thread. Bonus slots and items
 * must be filled before the labels, clock and opening that read them.
 */
#include "Scene_Game_UI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GAME_INFO_TEXT.h"
#include "GL_Handover.h"
#include "Info.h"
#include "LabelAtlas_Ex.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Popup_Kit.h"
#include "Random_Draw.h"
#include "RankInfo.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Game_UI_Tutorial.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/EaseIn.h"
#include "engine/EaseOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MoveTo.h"
#include "engine/ParticleExplosion.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/TintTo.h"

// True from the constructor of a frame to its destructor.
bool g_InGame = false;
// Trend events the server accepted during this game: init sets it to 0 and NET_TREND_EVENT raises
// it on the GL thread.
int g_MG_Trend_Event_Point = 0;
// Set in Apply_Items when prize kind 3 came out of the box; global because the frame itself does
// nothing more with it. The exp flag below works the same way for kind 5.
bool g_bItem_Money_Bonus = false;
bool g_bItem_Exp_Bonus = false;
// Maker of the screen that follows the game. GAME_END calls it, or passes a null scene on when
// none is set.
Scene_Base* (*g_Game_End_Screen)() = nullptr;

namespace {

const char* const kTag = "QV";

// The pause layer and the tutorial share this z, so they lie above the popups at 100 and the
// banners at 50.
constexpr int kPause_Z = 999999;
constexpr int kPopup_Z = 100;
// Seconds a combo lives without a new hit. Show_Combo's animation lasts just as long: 0.1 + 0.1 +
// 0.4 + 0.9 = 1.5.
constexpr float kCombo_Time = 1.5f;
// Seconds of play before items; m_Item_Time is added to it both for the starting clock and for the
// full length of the time gauge.
constexpr float kBase_Time = 50.f;
// Width in picture pixels of the full time gauge. It must match the gauge picture, since Show_Time
// cuts the texture rect by it.
constexpr float kClock_Gauge_Width = 232.f;

const char* const kStart_Picture = "MG_Start(256x85).png";
const char* const kScore_Digits = "No_Common_Middle(17x26).png";
const char* const kSmall_Digits = "No_Common_Small(17x21).png";
const char* const kGauge_Fever[3] = {"MG_Gauge_Fever_01(292x19).png", "MG_Gauge_Fever_02(292x19).png",
                                     "MG_Gauge_Fever_03(292x19).png"};
const char* const kStar_Texture = "MG_Eff_Star(64x64).png";

// The frame's buttons are drawn at their pictures' size, so their menus press
// them from scale 1.
const Menu_Builder kUnscaled(1.f, 1.f);

// Hits needed to leave stages 0, 1 and 2 (the fourth column is kept, unused here).
const int kFever_Stage_Max[Scene_Game_UI::GAME_COUNT][4] = {
    {12, 10, 15, 5},  {6, 9, 12, 10},   {18, 24, 30, 20}, {18, 24, 30, 20}, {18, 26, 34, 20},
    {20, 30, 30, 9},  {6, 9, 12, 9},    {20, 40, 60, 40}, {10, 17, 24, 30}, {10, 17, 24, 14},
    {10, 30, 20, 40}, {15, 15, 15, 35}, {30, 40, 50, 40}, {10, 10, 10, 6},  {25, 25, 25, 50},
};

// Bonus-time targets by game id.
const float kBonus_Time_Max[Scene_Game_UI::GAME_COUNT] = {5, 1, 20, 20, 20, 9, 9, 40, 30, 14, 40, 35, 40, 6, 50};

// Effects preloaded with the frame and unloaded when it leaves.
const char* const kSounds[] = {
    "SOUND_UI_Voice_Ready.wav", "SOUND_UI_Voice_Go.wav", "SOUND_UI_Finish.wav", "SOUND_UI_timer.wav",
    "SOUND_UI_fever-1.wav",     "SOUND_UI_fever-2super.wav", "SOUND_UI_bonustime.wav", "SOUND_correct.wav",
    "SOUND_miss.wav",           "SOUND_Item_shild.wav", "SOUND_mission.wav", "SOUND_Heart_fly.wav",
    "SOUND_QUIZ_Correct.wav",
};

void Play(const char* sound) { engine::SoundEngine::instance().playEffect(sound); }

// Wall-clock milliseconds, in 64 bits because seconds times 1000 would overflow an int. The wall
// clock can be set back, so a difference of two readings may be negative; updateTime guards
// against that.
long long Now_Ms() {
    const engine::TimeOfDay t = engine::timeOfDay();
    return static_cast<long long>(t.sec) * 1000 + t.usec / 1000;
}

// Banner cell of "MG_Start": 0 READY, 1 GO, 2 FINISH.
engine::Rect Start_Cell(int row) { return engine::Rect(0, row * 85.f, 256, 85); }

// Combo sheet 1-8 and the cell of combo c (c >= 1).
int Combo_Sheet(int c) { return c > 350 ? 8 : (c - 1) / 50 + 1; }
// Each sheet holds 50 cells, 5 to a row, and the cell repeats every 50 combos. Combo 57 is on
// sheet 2 with n = 7, so column 1 and row 1, at (100, 51). Needs c >= 1: c = 0 would give a
// negative x.
engine::Rect Combo_Cell(int c) {
    const int n = (c - 1) % 50 + 1;
    return engine::Rect(((n - 1) % 5) * 100.f, ((n - 1) / 5) * 51.f, 100, 51);
}
// The word changes picture every ten combos: 1 to 10 use cell 0, 41 to 50 cell 4, and everything
// above 50 stays on cell 5.
engine::Rect Combo_Word_Cell(int c) {
    static const float kCells[6][2] = {{0, 0}, {117, 0}, {0, 40}, {117, 40}, {0, 80}, {117, 80}};
    const int i = c > 50 ? 5 : (c - 1) / 10;
    return engine::Rect(kCells[i][0], kCells[i][1], 117, 40);
}

// Touch sound by combo, or null for the first two hits so that they stay without one. Combos 3 and
// 4 give the first sound, then it steps every five: combo 12 gives 12 / 5 = 2, the third sound.
// From 35 on it stays at the eighth, which also keeps the index inside the table.
const char* Touch_Sound(int combo) {
    static const char* const kTouch[] = {"SOUND_touch1.wav", "SOUND_touch2.wav", "SOUND_touch3.wav",
                                         "SOUND_touch4.wav", "SOUND_touch5.wav", "SOUND_touch6.wav",
                                         "SOUND_touch7.wav", "SOUND_touch8.wav"};
    if (combo <= 2) return nullptr;
    if (combo < 5) return kTouch[0];
    if (combo >= 35) return kTouch[7];
    return kTouch[combo / 5];
}

// Star bursts of Correct_Effect and the card opening.
void Star_Burst(engine::Node* parent, float x, float y, int kind, float sx, float sy) {
    // Kind 0 is the small short burst, kind 1 the big one with twice the particles; any other kind
    // takes the engine's default explosion, without the design scale. The burst removes itself
    // when it ends, so nobody has to keep the pointer.
    engine::ParticleExplosion* p = nullptr;
    if (kind == 0 || kind == 1) {
        const bool big = kind == 1;
        p = engine::ParticleExplosion::createWithTotalParticles(big ? 32 : 16);
        p->setLife(big ? 1.0f : 0.3f);
        p->setLifeVar(big ? 0.2f : 0.1f);
        p->setSpeed(200.f);
        p->setSpeedVar(20.f);
        p->setStartSize(big ? 10.f : 1.f);
        p->setStartSizeVar(big ? 5.f : 1.f);
        p->setEndSize(30.f);
        p->setScaleX(sx);
        p->setScaleY(sy);
    } else {
        p = engine::ParticleExplosion::create();
    }
    p->setTexture(engine::TextureCache::instance().addImage(kStar_Texture));
    p->setBlendAdditive(true);
    p->setAutoRemoveOnFinish(true);
    p->setPosition(engine::Point(x, y));
    parent->addChild(p, 11);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and life cycle

Scene_Game_UI* Scene_Game_UI::create() { return engine::createObject<Scene_Game_UI>(); }

// Each kind of request has its own state object bound to this frame, so the Busy test in
// Start_Trend_Thread looks at trend requests alone.
Scene_Game_UI::Scene_Game_UI() : m_Net(this), m_Net_Time(this), m_Net_Trend(this) {
    for (Bonus_Card_Slot& s : m_Bonus_Card_Slot) s = Bonus_Card_Slot();
    g_InGame = true;
}

Scene_Game_UI::~Scene_Game_UI() {
    // The gauge is a member: take it off the tree before it is destroyed.
    if (m_Fever_Gage.getParent() == this) removeChild(&m_Fever_Gage, true);
    // Cleared last, after the gauge has left the tree.
    g_InGame = false;
}

// The order matters: bonus slots, then items, then the clock and score labels that show what the
// items gave, then the popups, and last the offer draw or GAME_READY. Play does not begin here;
// the state stays STATE_READY until Start_End.
bool Scene_Game_UI::init() {
    if (!Scene_Base::init()) return false;
    doingPause = false;
    const engine::Size& win = engine::Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    m_fScale_X = W / 480.f;
    m_fScale_Y = H / 800.f;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    m_Game_State = STATE_READY;
    // Both are atomics because the ticket's request thread writes them. Kind 0 means no ticket,
    // done 0 means nothing for updateTime to reward.
    m_Reversal_Kind.store(0);
    m_bReversal_Done.store(0);
    g_MG_Trend_Event_Point = 0;

    m_pFever_Flash = engine::Sprite::create("MG_Eff_Fever(480x649).png");
    m_pFever_Flash->setPosition(engine::Point(0.5f * W, 0.44f * H));
    m_pFever_Flash->setScaleX(m_fScale_X);
    m_pFever_Flash->setScaleY(m_fScale_Y);
    // Black adds nothing under additive blending, so the flash is in the tree but cannot be seen
    // until Show_Fever_Stage tints it toward white.
    m_pFever_Flash->setColor(engine::Color3B(0, 0, 0));
    m_pFever_Flash->setBlendFunc(engine::BlendFunc::additive());
    addChild(m_pFever_Flash, 0);
    m_pCard_Effect_Texture = engine::TextureCache::instance().addImage("Eff_Card_Fever(84x118).png");
    engine::Sprite* top = engine::Sprite::create("MG_Top(480x153).png");
    top->setAnchorPoint(engine::Point(0.5f, 1.f));
    top->setPosition(engine::Point(0.5f * W, H));
    top->setScaleX(m_fScale_X);
    top->setScaleY(m_fScale_Y);
    addChild(top, 1);
    engine::Sprite* bottom = engine::Sprite::create("MG_03_Bottom(480x56).png");
    bottom->setAnchorPoint(engine::Point(0.5f, 0.f));
    bottom->setPosition(engine::Point(0.5f * W, 0.f));
    bottom->setScaleX(m_fScale_X);
    bottom->setScaleY(m_fScale_Y);
    addChild(bottom, 1);
    // One pause layer serves every frame. SetBase has to name this frame, because Overlays_Open
    // and Refresh_Input ignore a layer whose base is another one.
    if (gp_Scene_Game_UI_Pause) {
        gp_Scene_Game_UI_Pause->SetBase(this);
        Screen_Util::Attach_Shared(gp_Scene_Game_UI_Pause, this, kPause_Z);
    }

    // The member's own size decides how many bytes are copied, so it must keep the same rows and
    // columns as the table.
    std::memcpy(m_Fever_Stage_Max, kFever_Stage_Max, sizeof(m_Fever_Stage_Max));
    // One copy of the bonus sources for the whole game: the slots and the fever rates agree.
    const Bonus_Sources sources = g_Info.Get_Bonus_Sources();
    Fill_Bonus_Slots(sources);
    Build_Target_Box();

    m_pPause_Menu = kUnscaled.Menu(this, 20,
                                   {engine::MenuItem::create(engine::Sprite::create("MG_Btn_pause(42x43).png"), nullptr,
                                                             nullptr, this, &Scene_Game_UI::Callback_Pause)});
    m_pPause_Menu->setPosition(engine::Point(0.95f * W, 0.848f * H));

    // Sets m_Item_Time, m_Shield_Count and m_Score, so it must come before the score label and the
    // clock below are filled.
    Apply_Items();

    // Built with the first threshold of game 0. From the first hit on, Set_Score drives the gauge
    // by a fraction worked out from the bound game's own thresholds, so this starting maximum does
    // not limit other games.
    m_Fever_Gage.Init(this, 0, kGauge_Fever[0], 0.f, static_cast<float>(m_Fever_Stage_Max[0][0]), 292.f, 19.f,
                      m_fScale_X, m_fScale_Y, 1.f, 0);
    m_Fever_Gage.setPos(engine::Point(0.028f * W, 0.845f * H));
    addChild(&m_Fever_Gage, 5);
    for (int i = 0; i < 3; ++i) m_pGauge_Texture[i] = engine::TextureCache::instance().addImage(kGauge_Fever[i]);
    // Score multiplier for each fever stage. Stage 0 is plain; stages 1 to 3 start at 2, 3 and 4
    // and add bonus kinds 3, 4 and 5 from the same sources as the slots. A kind 3 bonus of 0.5
    // makes stage 1 pay 2.5 times.
    m_fFever_Rate[0] = 1.f;
    m_fFever_Rate[1] = 2.f + g_Info.Get_Bonus(3, sources);
    m_fFever_Rate[2] = 3.f + g_Info.Get_Bonus(4, sources);
    m_fFever_Rate[3] = 4.f + g_Info.Get_Bonus(5, sources);
    m_pFever_Mark = engine::Sprite::create("MG_Mark(94x90).png", engine::Rect(0, 0, 94, 30));
    m_pFever_Mark->setPosition(engine::Point(0.12f * W, 0.8f * H));
    m_pFever_Mark->setVisible(false);
    addChild(m_pFever_Mark, 6);
    m_pFever_Rate_Label = engine::DigitLabel::create("", "No_Red_Small(18x26).png", 18, 26, '!');
    m_pFever_Rate_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pFever_Rate_Label->setPosition(engine::Point(0.12f * W + 50.f * m_fScale_X, 0.8f * H));
    m_pFever_Rate_Label->setVisible(false);
    addChild(m_pFever_Rate_Label, 6);

    char text[32];
    // Already 10000 or more here when a score item or score prize was applied.
    std::snprintf(text, sizeof text, "%d", m_Score);
    m_pScore_Label = LabelAtlas_Ex::create(text, kScore_Digits, 17, 26, '!');
    m_pScore_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
    m_pScore_Label->setPosition(engine::Point(0.91f * W, 0.85f * H));
    addChild(m_pScore_Label, 6);

    m_pTime_Gauge = engine::Sprite::create("MG_Gauge_Time(232x19).png");
    m_pTime_Gauge->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pTime_Gauge->setPosition(engine::Point(0.055f * W, 0.028f * H));
    m_pTime_Gauge->setScaleX(m_fScale_X);
    m_pTime_Gauge->setScaleY(m_fScale_Y);
    addChild(m_pTime_Gauge, 5);
    // With one time item the clock starts at 50 + 5 = 55 seconds.
    m_fTime = kBase_Time + static_cast<float>(m_Item_Time);
    // 0 means that no countdown tick has sounded yet; updateTime tests for it.
    m_fLast_Tick = 0.f;
    m_pTime_Label = engine::DigitLabel::create("", kSmall_Digits, 17, 21, '!');
    m_pTime_Label->setPosition(engine::Point(0.3f * W, 0.037f * H));
    addChild(m_pTime_Label, 6);
    engine::Sprite* timer = engine::Sprite::create("Icon_Timer(47x49).png");
    timer->setPosition(engine::Point(0.04f * W, 0.03f * H));
    addChild(timer, 6);
    Show_Time();

    // Has to stay behind Apply_Items, which reads the chosen items from g_Info.
    g_Info.Reset_Game_Item();

    for (int i = 0; i < 8; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "MG_No_Combo_%02d(100x51).png", i + 1);
        m_pCombo_Sheet[i] = engine::TextureCache::instance().addImage(name);
    }
    m_fCombo_Time = kCombo_Time;
    m_Combo = 0;
    m_pCombo_Digits = engine::Sprite::createWithTexture(m_pCombo_Sheet[0], Combo_Cell(1));
    m_pCombo_Digits->setPosition(engine::Point(0.5f * W, 0.81f * H));
    m_pCombo_Digits->setVisible(false);
    addChild(m_pCombo_Digits, 8);
    m_pCombo_Word = engine::Sprite::create("MG_Combo(117x40).png", Combo_Word_Cell(1));
    m_pCombo_Word->setPosition(engine::Point(0.5f * W, 0.76f * H));
    m_pCombo_Word->setVisible(false);
    addChild(m_pCombo_Word, 8);
    m_pFever_Picture = engine::Sprite::create("MG_fever(256x159).png", engine::Rect(0, 0, 256, 159));
    m_pFever_Picture->setPosition(engine::Point(0.5f * W, 0.9f * H));
    m_pFever_Picture->setOpacity(0);
    addChild(m_pFever_Picture, 8);

    Build_Offers();

    m_pGain_Label = engine::DigitLabel::create("", kSmall_Digits, 17, 21, '!');
    // Parked outside the screen until the first Set_Score moves it to the hit.
    m_pGain_Label->setPosition(engine::Point(-W, -H));
    addChild(m_pGain_Label, 12);
    m_pMission_Slide = engine::Sprite::create("UI_Slide_Mission(454x118).png");
    m_pMission_Slide->setAnchorPoint(engine::Point(0.5f, 0.f));
    m_pMission_Slide->setPosition(engine::Point(0.5f * W, H));
    addChild(m_pMission_Slide, 30);
    m_pMission_Label = engine::Label::create("", "Arial", 30);
    m_pMission_Label->setColor(engine::Color3B(255, 255, 0));
    m_pMission_Label->enableStroke(engine::Color3B(255, 255, 0), 2.f);
    m_pMission_Label->setPosition(engine::Point(0.5f * W, 0.885f * H));
    m_pMission_Label->setVisible(false);
    addChild(m_pMission_Label, 31);

    // The offer draw comes last so that the popups it opens exist.
    const bool offer = g_Info.m_bSwitch[16] == 1 && g_Info.m_ETC_Value > 0 &&
                       QV_lrand48() % g_Info.m_ETC_Value == 0;
    // When the switch is on, one game in m_ETC_Value gets the offer: a value of 10 means one in
    // ten. The test for a positive value comes before the remainder, which would otherwise divide
    // by zero.
    if (offer) {
        // Kinds run from 1 to 3. They pick the picture names, and kind - 1 indexes the price and
        // effect tables, so 0 stays free for "no ticket".
        m_Reversal_Kind.store(1 + static_cast<int>(QV_lrand48() % 3));
        Open_Reversal_Offer();
    } else {
        // Without an offer the opening starts at once. With one, every way out of the popups ends
        // in GAME_READY instead, so it runs once per game.
        GAME_READY();
    }

    engine::SoundEngine::instance().playBackgroundMusic("MUSIC_MG.mp3", true);
    // Called through the whole life of the frame, also before play starts: the ticket result and
    // the input state depend on it while the state is still STATE_READY.
    schedule(&Scene_Game_UI::updateTime);
    Screen_Util::Attach_Alarms(this);
    for (const char* s : kSounds) engine::SoundEngine::instance().preloadEffect(s);
    return true;
}

// Unloads exactly the list init preloaded, before the base class takes the node off the stage.
void Scene_Game_UI::onExit() {
    for (const char* s : kSounds) engine::SoundEngine::instance().unloadEffect(s);
    Scene_Base::onExit();
}

// Binds the frame to its game. Until this runs updateTime leaves the clock alone, since it stops
// at a null game. The id indexes the threshold and bonus-time tables, so one outside them falls
// back to 0.
void Scene_Game_UI::Set_Game_Base(Scene_Game_Base* game, int id) {
    if (id < 0 || id >= GAME_COUNT) {
        QV_LOGE(kTag, "Scene_Game_UI::Set_Game_Base: game id %d outside 0 to 14, kept as 0", id);
        id = 0;
    }
    m_pGame_Base = game;
    m_Game_ID = id;
    // How many bonus objects a full bonus time lasts; Raise_Stage and Start_End copy it into both
    // counters.
    m_fBonus_Time_Max = kBonus_Time_Max[id];
    m_pTutorial = Scene_Game_UI_Tutorial::create();
    if (m_pTutorial) {
        m_pTutorial->init();
        m_pTutorial->SetBase(this);
        addChild(m_pTutorial, kPause_Z);
        // The tutorial comes up by itself when the last played game id has no positive score yet.
        if (g_Info.Get_Score(g_Info.Get_Last_Game_ID()) <= 0) m_pTutorial->SetTutorialOn(true);
    }
}

// ---------------------------------------------------------------------------
// Items and bonus sources

void Scene_Game_UI::Apply_Items() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    // The three plain items are assigned first and the box prizes are added on top, so equal
    // effects pile up. Time item plus two prizes of kind 0 give 5 + 5 + 5 = 15, and the clock
    // starts at 65 seconds.
    m_Item_Time = g_Info.Get_Game_Item(0) ? 5 : 0;
    m_Shield_Count = g_Info.Get_Game_Item(1) ? 1 : 0;
    m_Score = g_Info.Get_Game_Item(2) ? 10000 : 0;
    g_bItem_Money_Bonus = false;
    m_bItem_Fever_Bonus = false;
    g_bItem_Exp_Bonus = false;
    // Item 3 is the box. Its two prize kinds count only when it was taken, whatever values g_Info
    // still holds for them.
    const bool box = g_Info.Get_Game_Item(3);
    const int kinds[2] = {g_Info.Get_Item_Kind_0(), g_Info.Get_Item_Kind_1()};
    if (box) {
        for (int p = 0; p < 2; ++p) {
            QV_LOGD(kTag, p == 0 ? "Scene_Game_UI::init: ITEM_ID_03 = true, item kind0 = %d"
                                 : "Scene_Game_UI::init: ITEM_ID_03 = true, item kind1 = %d",
                    kinds[p]);
            switch (kinds[p]) {
                case 0: m_Item_Time += 5; break;
                case 1: m_Shield_Count += 1; break;
                case 2: m_Score += 10000; break;
                case 3: g_bItem_Money_Bonus = true; break;
                case 4: m_bItem_Fever_Bonus = true; break;
                case 5: g_bItem_Exp_Bonus = true; break;
                default: break;  // -1 none; anything else is not a prize
            }
        }
    }
    QV_LOGD(kTag, "Scene_Game_UI::init: gameid = %d", g_Info.Get_Last_Game_ID());

    m_pItem_Bar = engine::Sprite::create("MG_Bg_Item(374x60).png", engine::Rect(0, 0, 374, 60));
    m_pItem_Bar->setPosition(engine::Point(0.5f * W, 0.2f * H));
    addChild(m_pItem_Bar, 9);
    static const float kItem_X[5] = {0.22f, 0.36f, 0.5f, 0.64f, 0.78f};
    static const float kPrize_Cell[6][2] = {{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 75}, {75, 75}};
    bool any = false;
    // Icons 0 to 2 are the plain items and show when taken. Icons 3 and 4 are the two box prizes.
    // All five sprites are made even when hidden, so that Ready_End can move the whole row.
    for (int i = 0; i < 5; ++i) {
        engine::Rect cell(0, 0, 75, 75);
        bool shown;
        if (i < 3) {
            cell = engine::Rect(i * 75.f, 0, 75, 75);
            shown = g_Info.Get_Game_Item(i);
        } else {
            const int k = kinds[i - 3];
            // A prize outside 0 to 5 has no cell and stays hidden. The second prize's icon also
            // needs m_Random_Box_State to be other than 0.
            shown = box && k >= 0 && k <= 5 && !(i == 4 && g_Info.m_Random_Box_State == 0);
            if (k >= 0 && k <= 5) cell = engine::Rect(kPrize_Cell[k][0], kPrize_Cell[k][1], 75, 75);
        }
        // For both prize icons the box item itself is asked, so the bar shows when the box was
        // taken even if neither prize has an icon.
        any = any || g_Info.Get_Game_Item(i < 3 ? i : 3);
        m_pItem_Icon[i] = engine::Sprite::create("MG_Item_Booster_Big(75x75).png", cell);
        m_pItem_Icon[i]->setPosition(engine::Point(kItem_X[i] * W, 0.2f * H));
        m_pItem_Icon[i]->setVisible(shown);
        addChild(m_pItem_Icon[i], 10);
    }
    QV_LOGD(kTag, "Scene_Game_UI::init: kind0 = %d, kind1 = %d", kinds[0], kinds[1]);
    m_pItem_Bar->setVisible(any);

    // Its lower edge sits on the top of the screen, which keeps it out of sight; Miss_Touch slides
    // it down and back up.
    m_pShield_Banner = engine::Sprite::create("MG_Bg_Item(374x60).png", engine::Rect(0, 60, 374, 60));
    m_pShield_Banner->setAnchorPoint(engine::Point(0.5f, 0.f));
    m_pShield_Banner->setPosition(engine::Point(0.5f * W, H));
    addChild(m_pShield_Banner, 25);
}

// Slots 0 to 2 are the equipped cards, 3 the rented card and 4 the dog. A slot's place never
// changes when others are empty, since picture positions and tags are derived from it.
void Scene_Game_UI::Fill_Bonus_Slots(const Bonus_Sources& sources) {
    for (Bonus_Card_Slot& s : m_Bonus_Card_Slot) s = Bonus_Card_Slot();
    for (int i = 0; i < 3; ++i) {
        const OWN_CHAR_INFO* found = sources.First_In_Slot(i);
        if (!found) continue;
        const OWN_CHAR_INFO& own = *found;
        // A card without a definition leaves its slot empty, so the picture and bonus code need
        // not deal with it later. The same holds for the rented card.
        if (!g_Info.Get_CHAR_INFO(own.m_CHAR_Index)) {
            QV_LOGW(kTag, "Scene_Game_UI: equipped card %d has no definition %d", own.m_Unique_ID, own.m_CHAR_Index);
            continue;
        }
        m_Bonus_Card_Slot[i] = {i, own.m_CHAR_Index, own.m_Lv};
    }
    if (sources.m_Rent_Index != -1) {
        if (g_Info.Get_CHAR_INFO(sources.m_Rent_Index)) {
            m_Bonus_Card_Slot[3] = {3, sources.m_Rent_Index, sources.m_Rent_Lv};
        } else {
            QV_LOGW(kTag, "Scene_Game_UI: rented card %d has no definition", sources.m_Rent_Index);
        }
    }
    // The dog has no card index or level: DOG_INDEX marks it, and the last field keeps its record
    // number. That record is used for the whole game.
    if (sources.m_Dog_Index >= 0) m_Bonus_Card_Slot[4] = {4, DOG_INDEX, 0, sources.m_Dog_Index};
}

// The bare bonus of one slot, without the card level, which Callback_Icon_Arrive adds itself. A
// wrong slot or kind, an empty slot and a missing record all give 0, so callers can add or compare
// the result without tests.
float Scene_Game_UI::Slot_Bonus(int i, int kind) const {
    if (i < 0 || i >= SLOT_COUNT || kind < 0 || kind >= 6) return 0.f;
    const Bonus_Card_Slot& s = m_Bonus_Card_Slot[i];
    if (s.index == -1) return 0.f;
    if (s.index == DOG_INDEX) {
        return (s.dog >= 0 && s.dog < Info::WD_BONUS_COUNT) ? g_Info.m_WD_BONUS_INFO[s.dog].m_Bonus[kind] : 0.f;
    }
    const CHAR_INFO* def = g_Info.Get_CHAR_INFO(s.index);
    return def ? def->m_Bonus[kind] : 0.f;
}

void Scene_Game_UI::Build_Target_Box() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    // The portrait appears only when the target is found in the friend list; name, rank and score
    // below come from g_Info and are shown either way.
    if (Net_Info_Rank* friendRow = g_Info.m_Friend_List.Find_INFO(g_Info.m_Target_Play_Index)) {
        m_pTarget_Head = RankInfo::createDefaultHead(friendRow->m_Pic);
        if (m_pTarget_Head) {
            m_pTarget_Head->setScale(0.45f);
            m_pTarget_Head->setPosition(engine::Point(0.71f * W, 0.923f * H));
            addChild(m_pTarget_Head, 6);
        }
    }

    // At most 35 bytes of the nickname; shortened by whole characters so that
    // no multi-byte character is cut.
    std::memset(m_Target_Nickname, 0, sizeof m_Target_Nickname);
    // The search stops at the end of the source array, so a name without a terminator is not read
    // past it. One byte less than the buffer is kept, and the memset above has already put the
    // terminator there.
    const size_t kept = std::min(strnlen(g_Info.m_Target_Nickname, sizeof g_Info.m_Target_Nickname),
                                 sizeof m_Target_Nickname - 1);
    std::memcpy(m_Target_Nickname, g_Info.m_Target_Nickname, kept);
    engine::Label* name = engine::Label::create(m_Target_Nickname, "Arial", 20);
    name->enableStroke(engine::Color3B(255, 255, 255), 1.f);
    name->setAnchorPoint(engine::Point(0.f, 0.5f));
    name->setPosition(engine::Point(0.78f * W, 0.935f * H));
    addChild(name, 6);
    // A name wider than 0.18 of the screen is cut to below 0.15 and then filled up with dots to
    // below 0.19. On a 480 wide screen that means wider than 86.4, cut to under 72, dots up to
    // under 91.2. The label itself is used to measure each try.
    if (name->getContentSize().width > 0.18f * W) {
        const std::string full = m_Target_Nickname;
        std::string kept;
        size_t i = 0;
        while (i < full.size()) {
            // len grows over the UTF-8 continuation bytes (10xxxxxx) that follow, so i moves from
            // one whole character to the next; a Korean syllable is 3 bytes.
            size_t len = 1;
            while (i + len < full.size() && (static_cast<unsigned char>(full[i + len]) & 0xC0) == 0x80) ++len;
            const std::string next = kept + full.substr(i, len);
            name->setString(next.c_str());
            if (name->getContentSize().width >= 0.15f * W) break;
            kept = next;
            i += len;
        }
        // The byte limit ends the loop even if the dots add no width, and it ensures that the
        // final copy back into m_Target_Nickname fits.
        while (kept.size() < sizeof m_Target_Nickname - 1) {
            const std::string next = kept + ".";
            name->setString(next.c_str());
            if (name->getContentSize().width >= 0.19f * W) break;
            kept = next;
        }
        // The last try may have been one dot too wide, so the label is set back to the text that
        // was kept.
        name->setString(kept.c_str());
        std::snprintf(m_Target_Nickname, sizeof m_Target_Nickname, "%s", kept.c_str());
    }

    char text[32];
    // The stored rank counts from 0.
    const int rank = g_Info.m_Target_Rank + 1;
    std::snprintf(text, sizeof text, "%d", rank);
    engine::DigitLabel* rankLabel = engine::DigitLabel::create(text, "MG_No_Rank(51x25).png", 17, 29, '0');
    rankLabel->setAnchorPoint(engine::Point(1.f, 0.5f));
    rankLabel->setPosition(engine::Point(0.77f * W, 0.905f * H));
    addChild(rankLabel, 6);
    m_pTarget_Rank = rankLabel;
    // Ranks 1 to 3 have a suffix cell each and all others share the fourth. The cells lie below
    // the 29 pixel digit row: rank 2 gives suffix 1 and y = 29 + 25 = 54.
    const int suffix = (rank >= 1 && rank <= 3) ? rank - 1 : 3;
    m_pTarget_Rank_Suffix = engine::Sprite::create("MG_No_Rank(51x25).png", engine::Rect(0, 29 + suffix * 25.f, 51, 25));
    m_pTarget_Rank_Suffix->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pTarget_Rank_Suffix->setPosition(engine::Point(0.77f * W, 0.905f * H));
    addChild(m_pTarget_Rank_Suffix, 6);
    std::snprintf(text, sizeof text, "%d", g_Info.m_Target_Score);
    m_pTarget_Score = engine::DigitLabel::create(text, kSmall_Digits, 17, 21, '!');
    m_pTarget_Score->setAnchorPoint(engine::Point(0.f, 0.5f));
    m_pTarget_Score->setPosition(engine::Point(0.78f * W, 0.905f * H));
    addChild(m_pTarget_Score, 6);
    engine::Label* caption = engine::Label::create(g_TEXT.Get_Text(47), "Arial", 18);
    caption->setPosition(engine::Point(0.67f * W, 0.968f * H));
    addChild(caption, 6);
}

// Builds the popups hidden, so that opening one later only shows it. The ticket popup stays an
// empty layer because its pictures depend on the kind drawn at the end of init.
void Scene_Game_UI::Build_Offers() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    m_pDark_Layer = Screen_Place::Dimmer(this, kPopup_Z);

    // Reversal ticket (its pictures are set when it is offered). Layers, so
    // that the popups grow from the screen centre.
    m_pReversal_Popup = engine::Layer::create();
    m_pReversal_Popup->setVisible(false);
    addChild(m_pReversal_Popup, kPopup_Z);

    // Notice that Money or jewels are short.
    m_pNotice_Popup = engine::Layer::create();
    m_pNotice_Popup->setVisible(false);
    addChild(m_pNotice_Popup, kPopup_Z);
    engine::Sprite* bg = engine::Sprite::create("Pop_common(460x333).png");
    bg->setPosition(engine::Point(0.5f * W, 0.5f * H));
    m_pNotice_Popup->addChild(bg, 0);
    engine::Label* notice = engine::Label::create(g_TEXT.Get_Text(170), "Arial", 24);
    notice->setPosition(engine::Point(0.5f * W, 0.6f * H));
    m_pNotice_Popup->addChild(notice, 1);
    // This button does more than close the notice: its callback goes on to GAME_READY, because the
    // notice stands between the ticket offer and the opening.
    Menu_Ex* ok = kUnscaled.Menu(
        m_pNotice_Popup, 2,
        {engine::MenuItem::create(engine::Sprite::create("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51)),
                                  nullptr, nullptr, this, &Scene_Game_UI::Callback_Box_Random_Close)});
    ok->setPosition(engine::Point(0.5f * W, 0.355f * H));

    // Time extension.
    m_pTime_Add_Popup = engine::Layer::create();
    m_pTime_Add_Popup->setVisible(false);
    addChild(m_pTime_Add_Popup, 10);
    auto at = [&](engine::Node* n, float x, float y, int z) {
        n->setPosition(engine::Point(x * W, y * H));
        m_pTime_Add_Popup->addChild(n, z);
    };
    at(engine::Sprite::create("MG_Bg_Popup(254x283).png"), 0.5f, 0.5f, 0);
    at(engine::Sprite::create("MG_Bg_Popup_Lumvie(162x166).png"), 0.55f, 0.53f, 1);
    m_pTime_Add_Count = engine::DigitLabel::create("5", "MG_Score(29x38).png", 29, 38, '!');
    at(m_pTime_Add_Count, 0.3f, 0.63f, 2);
    engine::MenuItem* close = engine::MenuItem::create(
        engine::Sprite::create("Btn_More5m(102x46).png", engine::Rect(0, 0, 102, 46)), nullptr, nullptr, this,
        &Scene_Game_UI::Callback_TA_Close);
    // Item positions count from the menu, which is put at the screen centre below; taking off 0.5
    // turns a screen fraction into that offset. -0.12 W from the centre is 0.38 W on the screen.
    close->setPosition(engine::Point((0.38f - 0.5f) * W, (0.37f - 0.5f) * H));
    engine::MenuItem* buy = engine::MenuItem::create(
        engine::Sprite::create("Btn_More5m(102x46).png", engine::Rect(0, 46, 102, 46)), nullptr, nullptr, this,
        &Scene_Game_UI::Callback_TA_Jewel);
    buy->setPosition(engine::Point((0.62f - 0.5f) * W, (0.37f - 0.5f) * H));
    kUnscaled.Menu(m_pTime_Add_Popup, 3, {close, buy})->setPosition(engine::Point(0.5f * W, 0.5f * H));
    char text[24];
    std::snprintf(text, sizeof text, "%d", g_Info.m_Time_Add_Price);
    engine::Label* price = engine::Label::create(text, "Arial", 20);
    at(price, 0.59f, 0.374f, 4);
}

// ---------------------------------------------------------------------------
// Opening, banners and the end

void Scene_Game_UI::GAME_READY() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    // Callback_Card_Arrive compares these two to find the last card, so they start again with the
    // opening.
    m_Card_Arrivals = 0;
    m_Card_Count = 0;

    // Card-bonus opening: the pictures of the occupied slots drop in one after another.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const Bonus_Card_Slot& s = m_Bonus_Card_Slot[i];
        if (s.index == -1) continue;
        // The dog record is the one the game started with, even when its time
        // ran out while an offer was open.
        engine::Sprite* pic = nullptr;
        if (s.index == DOG_INDEX && s.dog >= 0 && s.dog < Info::WD_BONUS_COUNT) {
            const WD_BONUS_INFO& d = g_Info.m_WD_BONUS_INFO[s.dog];
            pic = engine::Sprite::create(d.m_Pic, engine::Rect(d.m_Rect_X, d.m_Rect_Y, d.m_Rect_W, d.m_Rect_H));
        } else if (const CHAR_INFO* c = s.index == DOG_INDEX ? nullptr : g_Info.Get_CHAR_INFO(s.index)) {
            pic = engine::Sprite::create(c->m_Pic, engine::Rect(c->m_Rect_X, c->m_Rect_Y, c->m_Rect_W, c->m_Rect_H));
        }
        // The slot is emptied as well, so that its hearts and score bonus are skipped later. It is
        // not counted either; otherwise the opening would wait for a card that never lands.
        if (!pic) {
            QV_LOGW(kTag, "Scene_Game_UI::GAME_READY: bonus slot %d has no picture, left out", i);
            m_Bonus_Card_Slot[i] = Bonus_Card_Slot();
            continue;
        }
        // Placed by slot number, not by count, so an empty slot leaves a gap. Slot 2 on a 480 wide
        // screen is at 38.4 + 120 = 158.4.
        const float x = 0.08f * W + i * 60.f * m_fScale_X;
        pic->setScaleX(0.33f * m_fScale_X);
        pic->setScaleY(0.33f * m_fScale_Y);
        pic->setAnchorPoint(engine::Point(0.5f, 0.f));
        pic->setPosition(engine::Point(x, H));
        pic->setOpacity(0);
        pic->setTag(i);
        addChild(pic, 7);
        // m_Card_Count is still the number of cards before this one, so each card starts 0.2
        // seconds after the previous one.
        pic->runAction(engine::Sequence::create(
            {engine::DelayTime::create(m_Card_Count * 0.2f),
             engine::Spawn::create({engine::FadeIn::create(0.5f), engine::MoveTo::create(0.5f, engine::Point(x, 0.94f * H))}),
             engine::CallFuncN::create(this, &Scene_Game_UI::Callback_Card_Arrive)}));
        m_pCard_Picture[i] = pic;

        // Lies hidden over the card; Update_Hearts shows it while this slot raises the current
        // fever stage.
        engine::Sprite* heart = engine::Sprite::create("heartAni(64x64).png");
        heart->setPosition(engine::Point(x, 0.94f * H));
        heart->setScale(0.68f);
        heart->setVisible(false);
        addChild(heart, 8);
        std::vector<engine::SpriteFrame*> frames;
        // Sixteen cells, four to a row: f = 6 is column 2, row 1, at (168, 118).
        for (int f = 0; f < 16; ++f) {
            frames.push_back(engine::SpriteFrame::createWithTexture(
                m_pCard_Effect_Texture, engine::Rect((f % 4) * 84.f, (f / 4) * 118.f, 84, 118)));
        }
        heart->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.05f))));
        m_pFever_Heart[i] = heart;
        ++m_Card_Count;
    }

    engine::Sprite* ready = engine::Sprite::create(kStart_Picture, Start_Cell(0));
    ready->setPosition(engine::Point(0.5f * W, 0.5f * H));
    ready->setScale(0.f);
    addChild(ready, 50);
    // READY takes 0.3 + 2.4 + 0.2 = 2.9 seconds and GO another 0.6, so play starts at about 3.5.
    // With five cards the last lands at 1.3 and its bonus reaches the score at about 1.3 + 0.3 +
    // 0.8 + 1.0 = 3.4. Longer card steps or shorter banners would let bonuses land during play.
    ready->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 1.5f * m_fScale_X, 1.5f * m_fScale_Y), engine::DelayTime::create(2.4f),
         engine::FadeOut::create(0.2f), engine::CallFunc::create(this, &Scene_Game_UI::Ready_End),
         engine::RemoveSelf::create()}));
    Play("SOUND_UI_Voice_Ready.wav");
}

void Scene_Game_UI::Ready_End() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    static const float kRow_X[5] = {0.595f, 0.68f, 0.765f, 0.85f, 0.93f};
    for (int i = 0; i < 5; ++i) {
        if (!m_pItem_Icon[i]) continue;
        // The item icons leave the middle of the screen and shrink into a row at the bottom, next
        // to the time gauge.
        m_pItem_Icon[i]->runAction(engine::Spawn::create(
            {engine::ScaleTo::create(0.01f, 0.7f * m_fScale_X, 0.6f * m_fScale_Y),
             engine::MoveTo::create(0.2f, engine::Point(kRow_X[i] * W, 0.028f * H))}));
    }
    if (m_pItem_Bar) m_pItem_Bar->runAction(engine::FadeOut::create(0.1f));
    engine::Sprite* go = engine::Sprite::create(kStart_Picture, Start_Cell(1));
    go->setPosition(engine::Point(0.5f * W, 0.5f * H));
    go->setScale(0.f);
    addChild(go, 50);
    go->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.5f * m_fScale_X, 1.5f * m_fScale_Y), engine::DelayTime::create(0.2f),
         engine::FadeOut::create(0.2f), engine::CallFunc::create(this, &Scene_Game_UI::Start_End),
         engine::RemoveSelf::create()}));
    Play("SOUND_UI_Voice_Go.wav");
}

// The clock starts here, since updateTime counts only in STATE_PLAYING. Without the fever prize
// nothing else happens; with it the game opens in bonus time, as if all three stages had been
// filled.
void Scene_Game_UI::Start_End() {
    m_Game_State = STATE_PLAYING;
    if (!m_bItem_Fever_Bonus) return;
    m_Fever_Count = 0;
    m_Fever_Stage = BONUS_STAGE;
    m_pFever_Picture->stopAllActions();
    m_pFever_Picture->setTextureRect(engine::Rect(0, 159, 256, 159));
    m_pFever_Picture->setScale(0.7f);
    m_pFever_Picture->setOpacity(255);
    m_pFever_Picture->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.f), engine::DelayTime::create(0.2f),
         engine::Spawn::create({engine::FadeOut::create(0.15f), engine::ScaleTo::create(0.15f, 1.3f)})}));
    // Both counters start full. Targets handed out and selections made are counted apart, and
    // bonus time ends by the selections.
    m_fBonus_Target = m_fBonus_Time_Max;
    m_fBonus_Select = m_fBonus_Time_Max;
    if (m_pGame_Base) m_pGame_Base->Fever_Stage_Change(BONUS_STAGE, false);
    Play("SOUND_UI_bonustime.wav");
    Set_Gauge_Stage(BONUS_STAGE);
    m_Fever_Gage.setPercent(1.f);
}

// The state changes first, which stops the clock and keeps updateTime from calling this again. The
// banner takes 0.2 + 2.2 + 0.2 = 2.6 seconds before Finish_End, and hits reported in that time
// still count in m_Score.
void Scene_Game_UI::Finish() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    m_fTime = 0.f;
    m_Game_State = STATE_FINISHED;
    engine::Sprite* finish = engine::Sprite::create(kStart_Picture, Start_Cell(2));
    finish->setPosition(engine::Point(0.5f * W, 0.5f * H));
    finish->setScale(0.f);
    addChild(finish, 50);
    finish->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.5f * m_fScale_X, 1.5f * m_fScale_Y), engine::DelayTime::create(2.2f),
         engine::FadeOut::create(0.2f), engine::CallFunc::create(this, &Scene_Game_UI::Finish_End)}));
    Play("SOUND_UI_Finish.wav");
    // A game that can still score keeps its result open and must call Record_Final_Score itself;
    // for all others the score is final now.
    if (!m_pGame_Base || !m_pGame_Base->Scores_After_Finish()) Record_Final_Score();
}

void Scene_Game_UI::Record_Final_Score() {
    // The result and the mission check are taken once. A later call returns here, even if the
    // score has changed since.
    if (m_bFinal_Recorded) return;
    m_bFinal_Recorded = true;
    g_Info.Set_Last_Game_Score(m_Score);
    const int mission = g_Info.CHK_Mission_MG(m_Game_ID, m_Score, m_Combo, 1);
    if (mission >= 0) Show_Mission(mission);
}

// Hands control back to the game after the banner; the game's Game_Over decides what follows.
void Scene_Game_UI::Finish_End() {
    if (m_pGame_Base) m_pGame_Base->Game_Over();
}

void Scene_Game_UI::GAME_END() {
    // Must come before the scene changes, so that a request still running no longer touches this
    // screen.
    Self_Clean();
    // The pause layer is shared by every frame: it is only taken off.
    Screen_Util::Detach_Shared(gp_Scene_Game_UI_Pause, this);
    Screen_Util::Show_Scene(g_Game_End_Screen ? g_Game_End_Screen() : nullptr);
}

// Turns the pause button on or off for popups and requests. It leaves the clock and the game's
// touch alone.
void Scene_Game_UI::Self_Run(bool enable) {
    m_bSelf_Run = enable;
    Refresh_Input();
}

// Switches frame and game together, so no touch gets through to the game under an overlay.
void Scene_Game_UI::Touch_Enable(bool enable) {
    setTouchEnabled(enable);
    if (m_pGame_Base) m_pGame_Base->setTouchEnabled(enable);
}

// Counts what covers the frame completely: pause layer, tutorial and alarm box. The first and the
// last are shared objects, so they count only while they belong to this frame.
int Scene_Game_UI::Overlays_Open() const {
    int n = 0;
    if (gp_Scene_Game_UI_Pause && gp_Scene_Game_UI_Pause->GetBase() == this && gp_Scene_Game_UI_Pause->Is_Shown()) ++n;
    if (m_pTutorial && m_pTutorial->isVisible()) ++n;
    if (gp_Util_Alarm_Box && gp_Util_Alarm_Box->getParent() == this && gp_Util_Alarm_Box->isVisible()) ++n;
    return n;
}

// Adds a popup that opened with the dimmer. The time extension opens without one and is therefore
// not counted.
int Scene_Game_UI::Modals_Open() const {
    return Overlays_Open() + (m_pDark_Layer && m_pDark_Layer->isVisible() ? 1 : 0);
}

// Brings every input switch in line with what is open. It runs on each clock step, so it has to
// give the same result when nothing changed.
void Scene_Game_UI::Refresh_Input() {
    const bool covered = Overlays_Open() > 0;
    // The game's own input switches stay its own between the overlays' comings and goings.
    if (covered != m_bCovered) {
        // Touch is switched only when the covered state changes. Setting it on every call would
        // overwrite a game that had turned its own touch off.
        m_bCovered = covered;
        Touch_Enable(!covered);
    }
    if (m_pPause_Menu) m_pPause_Menu->setEnabled(m_bSelf_Run && Modals_Open() == 0);
    for (engine::Node* popup : m_Open_Popups) Popup_Kit::Menus_On(popup, !covered);
    if (gp_Scene_Game_UI_Pause && gp_Scene_Game_UI_Pause->GetBase() == this) gp_Scene_Game_UI_Pause->Refresh_Menu();
}

// dimmer may be null. The popup is listed once even if opened twice, and while listed its buttons
// follow the overlays through Refresh_Input.
void Scene_Game_UI::Open_Popup(engine::ColorLayer* dimmer, engine::Node* popup) {
    Popup_Kit::Open(dimmer, popup);
    if (std::find(m_Open_Popups.begin(), m_Open_Popups.end(), popup) == m_Open_Popups.end()) m_Open_Popups.push_back(popup);
    Refresh_Input();
}

void Scene_Game_UI::Close_Popup(engine::Node* popup, void (Scene_Game_UI::*end)()) {
    // Off the list first: nothing switches a closing popup's buttons back on.
    m_Open_Popups.erase(std::remove(m_Open_Popups.begin(), m_Open_Popups.end(), popup), m_Open_Popups.end());
    // The end step runs when the kit has finished closing. Each end step used here begins with
    // Hide_Popup, which really hides the popup and refreshes the input.
    Popup_Kit::Close(popup, [this, end]() { (this->*end)(); });
}

// Also takes the popup off the list, since the notice is hidden directly, without going through
// Close_Popup.
void Scene_Game_UI::Hide_Popup(engine::ColorLayer* dimmer, engine::Node* popup) {
    m_Open_Popups.erase(std::remove(m_Open_Popups.begin(), m_Open_Popups.end(), popup), m_Open_Popups.end());
    Popup_Kit::Hide(dimmer, popup);
    Refresh_Input();
}

void Scene_Game_UI::Self_Clean() {
    // What the requests would still show here is dropped from now on; their
    // record part still applies.
    m_Net.Leave();
    m_Net_Time.Leave();
    m_Net_Trend.Leave();
    Screen_Util::Detach_Alarms(this);
}

// Answer from the alarm box after a failed request. Retry restarts the ticket request alone; the
// other packet types have no retry here. The spinner goes off first in every case.
void Scene_Game_UI::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        if (packetType == PT_CS_REVERSAL_TICKET) {
            // The pause button stays off while the request runs; Reversal_Reward turns it on
            // again.
            Self_Run(false);
            Net_Start(&m_Net, &Scene_Game_UI::do_Socket_Reversal_Ticket, this, &m_Thread);
        }
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// ---------------------------------------------------------------------------
// Pause button and keys

// The pause layer keeps the rules of its flags; the frame only forwards.
void Scene_Game_UI::Callback_Pause(engine::Ref*) {
    if (gp_Scene_Game_UI_Pause) gp_Scene_Game_UI_Pause->Frame_Pause_Button();
}

void Scene_Game_UI::keyBackClicked() {
    if (gp_Scene_Game_UI_Pause) gp_Scene_Game_UI_Pause->Frame_Back_Key();
}

void Scene_Game_UI::keyMenuClicked() {}

// ---------------------------------------------------------------------------
// Clock

void Scene_Game_UI::updateTime(float) {
    // Time is measured from the wall clock, not from the engine's step argument. The first call
    // has no earlier reading and counts as 0.
    const long long now = Now_Ms();
    float elapsed = m_Last_Frame_Time == 0 ? 0.f : static_cast<float>(now - m_Last_Frame_Time) * 0.001f;
    m_Last_Frame_Time = now;
    // Set when time stood still for a pause. The whole gap is dropped, otherwise the player would
    // lose the paused seconds in one step.
    if (g_Pause_Time) {
        g_Pause_Time = false;
        elapsed = 0.f;
    }
    if (elapsed < 0.f) elapsed = 0.f;  // a clock set back counts nothing
    Start_Trend_Thread();
    Refresh_Input();  // the alarm box opens from a request's hand-over

    // These two run before the state test below, because the countdown belongs to STATE_TIME_ADD
    // and the ticket reward arrives in STATE_READY.
    if (m_Game_State == STATE_TIME_ADD) Time_Add_Countdown(elapsed);
    // The acquire load pairs with the release store on the request thread, so the ticket kind
    // written before it is seen here.
    if (m_bReversal_Done.load(std::memory_order_acquire) != 0) Reversal_Reward();
    if (!m_pGame_Base || m_Game_State != STATE_PLAYING) return;

    // The combo runs down only during play; after Finish it stands still, so late hits still build
    // on it.
    m_fCombo_Time -= elapsed;
    if (m_fCombo_Time < 0.f) {
        m_fCombo_Time = 0.f;
        m_Combo = 0;
        Hide_Combo();
    }
    m_fTime -= elapsed;

    // Warning sounds of the last five seconds; at 0 and below the end takes over.
    if (m_fTime > 0.f && m_fTime <= 5.f) {
        if (m_fLast_Tick == 0.f) {
            Play("SOUND_UI_timer.wav");
            m_fLast_Tick = 5.f;
        } else if (static_cast<int>(m_fTime) != static_cast<int>(m_fLast_Tick)) {
            Play("SOUND_UI_timer.wav");
            m_fLast_Tick = m_fTime;
        }
    }
    // Time is up: the extension is offered if it still can be, otherwise the game ends. Both set
    // the time to exactly 0 and leave STATE_PLAYING, so this cannot fire twice in a row.
    if (m_fTime <= 0.f) {
        if (Time_Add_Allowed()) {
            Open_Time_Add();
        } else {
            Finish();
        }
    }
    Show_Time();
}

// Half of a 50 second clock draws 232 * 25 / 50 = 116 pixels. The last step can leave a negative
// time, so gauge and digits are both held at 0.
void Scene_Game_UI::Show_Time() {
    const float total = kBase_Time + static_cast<float>(m_Item_Time);
    float width = kClock_Gauge_Width * m_fTime / total;
    if (width < 0.f) width = 0.f;
    if (m_pTime_Gauge) m_pTime_Gauge->setTextureRect(engine::Rect(0, 0, width, 19));
    const float t = m_fTime > 0.f ? m_fTime : 0.f;
    const int whole = static_cast<int>(t);
    // The fraction is cut, not rounded, so it stays below 100 and two digits suffice: 7.25 shows
    // as 07.25.
    const int hundredths = static_cast<int>((t - static_cast<float>(whole)) * 100.f);
    char text[24];
    std::snprintf(text, sizeof text, "%02d.%02d", whole, hundredths);
    if (m_pTime_Label) m_pTime_Label->setString(text);
}

// ---------------------------------------------------------------------------
// Scoring

void Scene_Game_UI::Set_Score(int points, float x, float y, float hold) {
    // 1-3: single-precision arithmetic, truncated toward zero.
    const float k = m_Combo < 10 ? 0.1f : m_Combo < 20 ? 0.06f : m_Combo < 30 ? 0.05f : 0.04f;
    // Uses the combo before this hit, so the first hit of a chain earns no combo bonus. 100 points
    // at combo 5 give 100 * 0.5 = 50 extra, 150 in all.
    const float comboPart = static_cast<float>(m_Combo) * k;
    const int comboBonus = static_cast<int>(static_cast<float>(points) * comboPart);
    // The fever rate applies to points and combo bonus together, at the stage before this hit
    // raises it: the 150 above become 300 at rate 2.
    const int gain = static_cast<int>(static_cast<float>(points + comboBonus) * m_fFever_Rate[m_Fever_Stage]);
    m_Score += gain;

    char text[32];
    std::snprintf(text, sizeof text, "%0d", gain);
    // One label serves all hits, so the fade of the last one has to stop before the new number is
    // shown.
    m_pGain_Label->stopAllActions();
    m_pGain_Label->setString(text);
    m_pGain_Label->setPosition(engine::Point(x, y));
    m_pGain_Label->setOpacity(255);
    m_pGain_Label->runAction(engine::Sequence::create({engine::DelayTime::create(hold), engine::FadeOut::create(0.1f)}));

    // Show_Fever_Stage sets this to non-zero if the hit raises the stage; the test near the end
    // then leaves the ordinary hit sound out in favour of the stage sound.
    m_Stage_Change = 0;
    if (m_Fever_Stage < BONUS_STAGE) {
        ++m_Fever_Count;
        // The count starts again at each stage. Game 0 needs 12 hits, then 10, then 15, so 37 hits
        // in a row of stages reach bonus time. Misses do not lower the count.
        if (m_Fever_Count >= m_Fever_Stage_Max[m_Game_ID][m_Fever_Stage]) Raise_Stage();
    }
    if (m_Fever_Stage < BONUS_STAGE) {
        // Read again because the stage may just have gone up; the gauge then shows the new stage,
        // empty. In bonus time the fill is left alone, as CHK_Bonus_Time_Select lowers it.
        const int max = m_Fever_Stage_Max[m_Game_ID][m_Fever_Stage];
        if (m_Fever_Count > max) m_Fever_Count = max;
        Set_Gauge_Stage(m_Fever_Stage);
        m_Fever_Gage.setPercent(max > 0 ? static_cast<float>(m_Fever_Count) / static_cast<float>(max) : 0.f);
    } else {
        Set_Gauge_Stage(m_Fever_Stage);
    }

    // A hit in time extends the chain and a hit after it has lapsed starts a new one; updateTime
    // and Miss_Touch set the combo to 0, which is why 0 is accepted too.
    if (m_fCombo_Time > 0.f || m_Combo == 0) {
        m_fCombo_Time = kCombo_Time;
        ++m_Combo;
        Show_Combo();
    }
    if (const char* s = Touch_Sound(m_Combo)) Play(s);

    Pop_Score(true);

    // Missions are checked against the new score and combo on every hit; a negative result means
    // none was reached. The last argument is 0 during play and 1 for the final check.
    const int mission = g_Info.CHK_Mission_MG(m_Game_ID, m_Score, m_Combo, 0);
    if (mission >= 0) {
        QV_LOGD(kTag, "미션 성공 =======> %d", mission);
        Show_Mission(mission);
    }
    if (m_Stage_Change == 0) Play("SOUND_correct.wav");
    Update_Hearts();
}

// Moves up one stage. On entering bonus time it fills both counters and the gauge. The game hears
// of the stage before it is shown; callers must not pass BONUS_STAGE, since the rate and picture
// tables end there.
void Scene_Game_UI::Raise_Stage() {
    m_Fever_Count = 0;
    ++m_Fever_Stage;
    if (m_Fever_Stage == BONUS_STAGE) {
        m_fBonus_Target = m_fBonus_Time_Max;
        m_fBonus_Select = m_fBonus_Time_Max;
        Set_Gauge_Stage(BONUS_STAGE);
        m_Fever_Gage.setPercent(1.f);
    }
    if (m_pGame_Base) m_pGame_Base->Fever_Stage_Change(m_Fever_Stage, false);
    Show_Fever_Stage(m_Fever_Stage);
}

// stage must be 1 to 3, because stage - 1 indexes the sounds and cells.
void Scene_Game_UI::Show_Fever_Stage(int stage) {
    static const char* const kStage_Sound[3] = {"SOUND_UI_fever-1.wav", "SOUND_UI_fever-2super.wav",
                                                "SOUND_UI_bonustime.wav"};
    static const float kFever_Cell[3][2] = {{0, 0}, {256, 0}, {0, 159}};
    m_pFever_Mark->setTextureRect(engine::Rect(0, (stage - 1) * 30.f, 94, 30));
    m_pFever_Mark->setVisible(true);
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f*", m_fFever_Rate[stage]);
    m_pFever_Rate_Label->setString(text);
    m_pFever_Rate_Label->setVisible(true);

    // The previous animation is stopped and its end values overwritten, so two quick stage changes
    // do not mix.
    m_pFever_Picture->stopAllActions();
    m_pFever_Picture->setTextureRect(engine::Rect(kFever_Cell[stage - 1][0], kFever_Cell[stage - 1][1], 256, 159));
    m_pFever_Picture->setScale(0.7f);
    m_pFever_Picture->setOpacity(255);
    m_pFever_Picture->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 1.f), engine::DelayTime::create(0.15f),
         engine::Spawn::create({engine::FadeOut::create(0.15f), engine::ScaleTo::create(0.15f, 1.3f)})}));
    m_Stage_Change = stage * 10;
    Play(kStage_Sound[stage - 1]);

    m_pFever_Flash->stopAllActions();
    m_pFever_Flash->setColor(engine::Color3B(0, 0, 0));
    // Three swings of 2 seconds, from black to white and back; it ends on black and so is
    // invisible again.
    m_pFever_Flash->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::TintTo::create(1.f, 255, 255, 255), engine::TintTo::create(1.f, 0, 0, 0)}), 3));
}

// Three pictures for four stages: stage 2 and bonus time share the third.
void Scene_Game_UI::Set_Gauge_Stage(int stage) {
    const int t = stage <= 0 ? 0 : stage == 1 ? 1 : 2;
    if (m_pGauge_Texture[t]) m_Fever_Gage.setTexture(m_pGauge_Texture[t]);
}

void Scene_Game_UI::Show_Combo() {
    const int c = m_Combo;
    m_pCombo_Digits->setTexture(m_pCombo_Sheet[Combo_Sheet(c) - 1]);
    m_pCombo_Digits->setTextureRect(Combo_Cell(c));
    m_pCombo_Word->setTextureRect(Combo_Word_Cell(c));
    for (engine::Sprite* s : {m_pCombo_Digits, m_pCombo_Word}) {
        // Each hit restarts the pop from scale 0 and full opacity, whatever the previous animation
        // had reached.
        s->stopAllActions();
        s->setVisible(true);
        s->setScale(0.f);
        s->setOpacity(255);
        s->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 2.f * m_fScale_X, 2.f * m_fScale_Y),
             engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y), engine::DelayTime::create(0.4f),
             engine::FadeOut::create(0.9f)}));
    }
}

void Scene_Game_UI::Hide_Combo() {
    m_pCombo_Digits->setVisible(false);
    m_pCombo_Word->setVisible(false);
}

void Scene_Game_UI::Pop_Score(bool separators) {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    char text[64];
    std::snprintf(text, sizeof text, "%0d", m_Score);
    // The label's own setString adds the separators; the plain form goes
    // through the digit label's.
    if (separators) {
        m_pScore_Label->setString(text);
    } else {
        m_pScore_Label->engine::DigitLabel::setString(text);
    }
    // Stopping may leave the label between two scales, which is why the position below uses its
    // current scale.
    m_pScore_Label->stopAllActions();
    const engine::Size size = m_pScore_Label->getContentSize();
    // The label is anchored in the middle for the pop so that it grows evenly, and moved so that
    // the text does not jump. On a 480 wide screen a label 100 wide goes to 436.8 - 50 = 386.8.
    // The last step anchors it to the right again, so longer scores grow to the left.
    m_pScore_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pScore_Label->setPosition(engine::Point(0.91f * W - 0.5f * size.width * m_pScore_Label->getScaleX(), 0.85f * H));
    m_pScore_Label->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.f), engine::CallFunc::create([this, W, H]() {
             m_pScore_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
             m_pScore_Label->setPosition(engine::Point(0.91f * W, 0.85f * H));
         })}));
}

void Scene_Game_UI::Update_Hearts() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (m_Bonus_Card_Slot[i].index == -1 || !m_pFever_Heart[i]) continue;
        // Stages 1 to 3 belong to bonus kinds 3 to 5, the same ones init adds to the fever rates.
        // In stage 0 all hearts go off.
        const bool on = m_Fever_Stage >= 1 && m_Fever_Stage <= 3 && Slot_Bonus(i, m_Fever_Stage + 2) > 0.f;
        m_pFever_Heart[i]->setVisible(on);
    }
}

void Scene_Game_UI::Show_Mission(int missionId) {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    const MISSION_INFO* m = g_Info.Get_MISSION(static_cast<unsigned short>(missionId));
    char text[sizeof(MISSION_INFO::m_Text) + 1] = {};
    // The precision limits the read to the field, which may fill its array without a terminator;
    // the buffer has one byte more for it. An unknown mission leaves the text empty.
    if (m) std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof m->m_Text), m->m_Text);
    m_pMission_Label->setString(text);
    m_pMission_Slide->stopAllActions();
    m_pMission_Slide->setPosition(engine::Point(0.5f * W, H));
    // The text shows only while the slide stands still: it appears after the slide is in and goes
    // before it leaves. A second mission restarts the slide.
    m_pMission_Slide->runAction(engine::Sequence::create(
        {engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Point(0.5f * W, 0.85f * H)), 5.f),
         engine::CallFunc::create([this]() { m_pMission_Label->setVisible(true); }), engine::DelayTime::create(1.f),
         engine::CallFunc::create(this, &Scene_Game_UI::Callback_Mission_Hide),
         engine::EaseOut::create(engine::MoveTo::create(0.3f, engine::Point(0.5f * W, H)), 2.f)}));
    Play("SOUND_mission.wav");
}

void Scene_Game_UI::Callback_Mission_Hide() { m_pMission_Label->setVisible(false); }

// True when no shield is left to take the miss. It has to be asked before Miss_Touch, which spends
// the shield: with one shield, asking afterwards would already give true.
bool Scene_Game_UI::TZ_CHK_Miss() const { return m_Shield_Count <= 0; }

void Scene_Game_UI::Miss_Touch(float, float) {
    // A shield takes the whole miss: combo and combo time stay as they were.
    if (m_Shield_Count >= 1) {
        const float W = engine::Director::instance().getWinSize().width;
        const float H = engine::Director::instance().getWinSize().height;
        m_pShield_Banner->stopAllActions();
        m_pShield_Banner->setPosition(engine::Point(0.5f * W, H));
        m_pShield_Banner->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.1f, engine::Point(0.5f * W, H - 30.f - 60.f * m_fScale_Y)),
             engine::DelayTime::create(0.3f), engine::MoveTo::create(0.1f, engine::Point(0.5f * W, H + 30.f))}));
        Play("SOUND_Item_shild.wav");
        --m_Shield_Count;
        return;
    }
    // Without a shield the combo is lost at once. Score, fever count and stage stay.
    m_fCombo_Time = 0.f;
    m_Combo = 0;
    Hide_Combo();
    Play("SOUND_miss.wav");
}

void Scene_Game_UI::Correct_Effect(float x, float y, int kind) { Star_Burst(this, x, y, kind, m_fScale_X, m_fScale_Y); }

// Asks for one more bonus target and takes it off the count; false outside bonus time or when all
// have been given out. It never ends bonus time itself.
bool Scene_Game_UI::CHK_Bonus_Time_Target() {
    if (m_Fever_Stage != BONUS_STAGE || m_fBonus_Target <= 0.f) return false;
    m_fBonus_Target -= 1.f;
    if (m_fBonus_Target < 0.f) m_fBonus_Target = 0.f;
    return true;
}

// One bonus object taken. With a maximum of 5 the first leaves 4 / 5 = 0.8 on the gauge and the
// fifth ends bonus time. Returns whether it counted.
bool Scene_Game_UI::CHK_Bonus_Time_Select() {
    bool counted = false;
    if (m_Fever_Stage == BONUS_STAGE && m_fBonus_Select > 0.f) {
        m_fBonus_Select -= 1.f;
        if (m_fBonus_Select <= 0.f) End_Bonus_Time();
        // End_Bonus_Time has set the counter to 0 by now if this was the last one, so the gauge is
        // set to empty here as well.
        const float fraction = m_fBonus_Time_Max > 0.f ? m_fBonus_Select / m_fBonus_Time_Max : 0.f;
        m_Fever_Gage.setPercent(fraction);
        QV_LOGD(kTag, "BONUS :: %f", fraction);
        counted = true;
    }
    Update_Hearts();
    return counted;
}

// Back to stage 0 with an empty count, so the stages have to be filled again from the start. The
// game is told through the same call as for a rise.
void Scene_Game_UI::End_Bonus_Time() {
    m_fBonus_Select = 0.f;
    m_Fever_Count = 0;
    m_Fever_Stage = 0;
    if (m_pGame_Base) m_pGame_Base->Fever_Stage_Change(0, false);
    Set_Gauge_Stage(0);
    m_Fever_Gage.setPercent(0.f);
    Play("SOUND_QUIZ_Correct.wav");
    m_pFever_Mark->setVisible(false);
    m_pFever_Rate_Label->setVisible(false);
}

// ---------------------------------------------------------------------------
// Card-bonus opening

void Scene_Game_UI::Callback_Card_Arrive(engine::Node*) {
    // Every card calls this on landing; all but the last return here, so the splashes start
    // together.
    if (++m_Card_Arrivals < m_Card_Count) return;
    int n = 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        engine::Sprite* pic = m_pCard_Picture[i];
        if (!pic) continue;
        const engine::Point at = pic->getPosition();
        engine::Sprite* splash = engine::Sprite::create("Eff_Card_Splash(132x177).png");
        splash->setBlendFunc(engine::BlendFunc::additive());
        splash->setPosition(engine::Point(at.x, at.y + 0.5f * pic->boundingBox().size.height));
        splash->setScale(0.f);
        // Slot and row place packed into one number: slot 3, place 2 gives 50, and 50 / 16 = 3, 50
        // % 16 = 2. This works because the place stays below 16.
        splash->setTag(i * 16 + n);  // slot and place in the row
        addChild(splash, 9);
        splash->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.3f, 0.55f * m_fScale_X, 0.55f * m_fScale_Y),
             engine::CallFuncN::create(this, &Scene_Game_UI::Callback_Splash_Full),
             engine::ScaleTo::create(0.1f, 0.5f * m_fScale_X, 0.5f * m_fScale_Y), engine::FadeOut::create(0.3f),
             engine::RemoveSelf::create()}));
        // A card's falling picture is replaced by its card view at the same spot. The dog has no
        // card view and keeps its picture.
        if (m_Bonus_Card_Slot[i].index != DOG_INDEX) {
            m_Card_View[i].Init_GAME_INFO_CHAR(this, 7, 0, m_Bonus_Card_Slot[i].index,
                                               static_cast<unsigned short>(m_Bonus_Card_Slot[i].level), 0.33f, 1);
            // The picture is anchored at its lower edge, so half its height is added for the
            // centre; it must be read before the picture is removed.
            m_Card_View[i].Set_Position(at.x, at.y + 0.5f * pic->boundingBox().size.height, 0.f);
            pic->removeFromParentAndCleanup(true);
            m_pCard_Picture[i] = nullptr;
        }
        ++n;
    }
}

void Scene_Game_UI::Callback_Splash_Full(engine::Node* splash) {
    const int slot = splash->getTag() / 16;
    const int n = splash->getTag() % 16;
    engine::Sprite* icon = engine::Sprite::create("Eff_Card_Option_Icon(70x70).png");
    icon->setPosition(splash->getPosition());
    icon->setOpacity(0);
    icon->setTag(slot);
    addChild(icon, 10);
    // Middle of the score label, reckoned from its right-hand anchor.
    const engine::Point target(m_pScore_Label->getPosition().x -
                                   0.5f * m_pScore_Label->getContentSize().width * m_pScore_Label->getScaleX(),
                               m_pScore_Label->getPosition().y);
    // A spawn lasts as long as its longest part, so the icons leave one after another: places 0
    // and 1 after 0.3 seconds, place 4 after 0.8.
    icon->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(0.3f), engine::DelayTime::create(n * 0.2f)}),
         engine::CallFunc::create([]() { Play("SOUND_Heart_fly.wav"); }),
         engine::EaseIn::create(engine::MoveTo::create(1.f, target), 5.f),
         engine::CallFuncN::create(this, &Scene_Game_UI::Callback_Icon_Arrive)}));
}

void Scene_Game_UI::Callback_Icon_Arrive(engine::Node* icon) {
    const int slot = icon->getTag();
    // The slot is checked again, as it comes back from a node tag and indexes the slot array.
    if (slot >= 0 && slot < SLOT_COUNT && m_Bonus_Card_Slot[slot].index != -1) {
        const float v = Slot_Bonus(slot, 2);
        if (m_Bonus_Card_Slot[slot].index == DOG_INDEX) {
            m_Score += static_cast<int>(v);
        } else {
            const float level = static_cast<float>(m_Bonus_Card_Slot[slot].level);
            // A card adds its start bonus plus a share for its level: a bonus of 1000 at level 5
            // with a rate of 0.1 adds 1000 + 500. The dog above adds its bonus unchanged.
            m_Score = static_cast<int>(static_cast<float>(m_Score) + v + v * g_Info.m_fCHAR_Lv_Rate * level);
        }
    }
    Pop_Score(false);
    Play("SOUND_correct.wav");
    Star_Burst(this, icon->getPosition().x, icon->getPosition().y, 0, m_fScale_X, m_fScale_Y);
    icon->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------------------
// Reversal ticket

void Scene_Game_UI::Open_Reversal_Offer() {
    const float W = engine::Director::instance().getWinSize().width;
    const float H = engine::Director::instance().getWinSize().height;
    const int kind = m_Reversal_Kind.load();
    Self_Run(false);
    // The popup layer is kept and filled afresh for the kind that was drawn.
    m_pReversal_Popup->removeAllChildrenWithCleanup(true);
    char name[48];
    std::snprintf(name, sizeof name, "Pop_Turn_%02d(400x490).png", kind);
    engine::Sprite* pic = engine::Sprite::create(name);
    pic->setPosition(engine::Point(0.5f * W, 0.5f * H));
    m_pReversal_Popup->addChild(pic, 0);
    std::snprintf(name, sizeof name, "Pop_Turn_%02d_Title(320x120).png", kind);
    engine::Sprite* title = engine::Sprite::create(name);
    title->setPosition(engine::Point(0.5f * W, 0.8f * H));
    m_pReversal_Popup->addChild(title, 1);
    engine::MenuItem* buy = engine::MenuItem::create(
        engine::Sprite::create("Btn_Pop_Turn_Buy(164x66).png", engine::Rect(0, 0, 164, 66)), nullptr, nullptr, this,
        &Scene_Game_UI::Callback_Reversal_Yes);
    buy->setPosition(engine::Point(0.685f * W, 0.2f * H));
    engine::MenuItem* close = engine::MenuItem::create(
        engine::Sprite::create("Btn_Pop_Turn_Buy(164x66).png", engine::Rect(0, 66, 164, 66)), nullptr, nullptr, this,
        &Scene_Game_UI::Callback_Reversal_Close);
    close->setPosition(engine::Point(0.315f * W, 0.2f * H));
    kUnscaled.Menu(m_pReversal_Popup, 2, {buy, close});
    char price[24];
    std::snprintf(price, sizeof price, "%d", g_Info.m_Reversal_Price[kind - 1]);
    engine::Label* priceLabel = engine::Label::create(price, "Arial", 26);
    priceLabel->setPosition(engine::Point(0.55f * W, 0.275f * H));
    m_pReversal_Popup->addChild(priceLabel, 3);
    Open_Popup(m_pDark_Layer, m_pReversal_Popup);
}

void Scene_Game_UI::Callback_Reversal_Close(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    Close_Popup(m_pReversal_Popup, &Scene_Game_UI::Callback_Reversal_Close_End);
}

// Declining leaves the drawn kind in m_Reversal_Kind; that grants nothing, as only
// m_bReversal_Done starts the reward.
void Scene_Game_UI::Callback_Reversal_Close_End() {
    Hide_Popup(m_pDark_Layer, m_pReversal_Popup);
    Self_Run(true);
    GAME_READY();
}

void Scene_Game_UI::Callback_Reversal_Yes(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    Close_Popup(m_pReversal_Popup, &Scene_Game_UI::Callback_Reversal_Yes_End);
}

void Scene_Game_UI::Callback_Reversal_Yes_End() {
    Hide_Popup(m_pDark_Layer, m_pReversal_Popup);
    Self_Run(true);
    const int kind = m_Reversal_Kind.load();
    // Kind 1 is paid with Money, kinds 2 and 3 with Star. NET_REVERSAL_TICKET sorts the returned
    // balance by the same rule, so both have to change together.
    const int balance = kind == 1 ? g_Info.Get_Money() : g_Info.Get_Star();
    if (balance >= g_Info.m_Reversal_Price[kind - 1]) {
        Self_Run(false);
        if (!Net_Start(&m_Net, &Scene_Game_UI::do_Socket_Reversal_Ticket, this, &m_Thread)) {
            // No thread: play on without the ticket rather than hang before READY.
            QV_LOGE(kTag, "Scene_Game_UI: reversal ticket request not started");
            m_Reversal_Kind.store(0);
            // Takes the same way as a finished request: the next clock step calls Reversal_Reward,
            // which finds kind 0, grants nothing and goes on to GAME_READY.
            m_bReversal_Done.store(1, std::memory_order_release);
        }
    } else {
        Open_Notice();
    }
}

void Scene_Game_UI::Open_Notice() {
    Self_Run(false);
    Open_Popup(m_pDark_Layer, m_pNotice_Popup);
}

void Scene_Game_UI::Callback_Box_Random_Close(engine::Ref*) {
    Hide_Popup(m_pDark_Layer, m_pNotice_Popup);
    Self_Run(true);
    GAME_READY();
}

void Scene_Game_UI::Reversal_Reward() {
    // Cleared first, so one result is rewarded once. A kind outside 1 to 3 skips the reward but
    // still starts the opening.
    m_bReversal_Done.store(0);
    const int kind = m_Reversal_Kind.load(std::memory_order_acquire);
    if (kind >= 1 && kind <= 3) {
        const REVERSAL_EFFECT& e = g_Info.m_Reversal_Effect[kind - 1];
        m_Score += e.m_Score;
        // Added to the starting clock, which is not running yet because GAME_READY only follows
        // below.
        m_fTime += static_cast<float>(e.m_Sec);
        m_Shield_Count += e.m_Shield;
        Pop_Score(false);
        Show_Time();
    }
    GAME_READY();
    Self_Run(true);
}

// ---------------------------------------------------------------------------
// Time extension

bool Scene_Game_UI::Time_Add_Allowed() const {
    // Needs enough Star for the price, the switch on, and no earlier offer in this game.
    return g_Info.Get_Star() >= g_Info.m_Time_Add_Price && m_bTime_Add_Offered == 0 && g_Info.m_bSwitch[2] == 1;
}

void Scene_Game_UI::Open_Time_Add() {
    m_fTime = 0.f;
    // This state stops the clock and combo in updateTime and lets the popup's countdown run
    // instead.
    m_Game_State = STATE_TIME_ADD;
    // Marked when the popup opens, not when it is bought, so a declined offer does not come back.
    m_bTime_Add_Offered = 1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_fTime_Add_Wait));
    m_pTime_Add_Count->setString(text);
    Open_Popup(nullptr, m_pTime_Add_Popup);
}

void Scene_Game_UI::Time_Add_Countdown(float elapsed) {
    // Zero also means that a button was pressed; returning here keeps the popup from being closed
    // a second time with another end step.
    if (m_fTime_Add_Wait <= 0.f) return;  // expired: the popup is closing
    m_fTime_Add_Wait -= elapsed;
    if (m_fTime_Add_Wait <= 0.f) {
        m_fTime_Add_Wait = 0.f;
        Close_Popup(m_pTime_Add_Popup, &Scene_Game_UI::Callback_TA_Expired_End);
    }
    char text[16];
    // Whole seconds, cut down: 4.9 shows as 4, and 0 appears while less than a second is left.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_fTime_Add_Wait));
    m_pTime_Add_Count->setString(text);
}

void Scene_Game_UI::Callback_TA_Close(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    m_fTime_Add_Wait = 0.f;  // stops the countdown
    Close_Popup(m_pTime_Add_Popup, &Scene_Game_UI::Callback_TA_Close_End);
}

void Scene_Game_UI::Callback_TA_Jewel(engine::Ref*) {
    Play("SOUND_UI_Click.wav");
    m_fTime_Add_Wait = 0.f;
    Close_Popup(m_pTime_Add_Popup, &Scene_Game_UI::Callback_TA_Jewel_End);
}

void Scene_Game_UI::Callback_TA_Close_End() {
    Hide_Popup(nullptr, m_pTime_Add_Popup);
    // The time is still 0, so the next clock step finds the offer used up and calls Finish.
    // Declining and running out both end the game this way.
    m_Game_State = STATE_PLAYING;
}

void Scene_Game_UI::Callback_TA_Expired_End() { Callback_TA_Close_End(); }

void Scene_Game_UI::Callback_TA_Jewel_End() {
    Hide_Popup(nullptr, m_pTime_Add_Popup);
    m_Game_State = STATE_PLAYING;
    // Play goes on at once with the new time. The reply, when it comes, only sets the Star
    // balance.
    m_fTime = static_cast<float>(g_Info.m_Time_Add_Sec);
    Show_Time();
    Net_Start(&m_Net_Time, &Scene_Game_UI::do_Socket_Game_Time_Increase, this, &m_Thread);
}

// ---------------------------------------------------------------------------
// Trend event

void Scene_Game_UI::Net_Send_Trend_Event() {
    // Counted before the start is tried, so an event that comes while a thread is busy waits in
    // the count.
    m_Trend_Pending.fetch_add(1);
    Start_Trend_Thread();
}

void Scene_Game_UI::Start_Trend_Thread() {
    // One trend thread at a time; it also sends what was asked meanwhile, and
    // the clock step starts one for what came in as it ended.
    if (m_Trend_Pending.load() <= 0 || m_Net_Trend.Busy()) return;
    // Taken off before the start because the new thread reads the same count; put back if no
    // thread could be started, so the next clock step tries again.
    m_Trend_Pending.fetch_sub(1);
    if (!Net_Start(&m_Net_Trend, &Scene_Game_UI::do_Socket_Trend_Event, this, &m_Thread)) m_Trend_Pending.fetch_add(1);
}

// ---------------------------------------------------------------------------
// Requests (request threads)

int Scene_Game_UI::NET_GAME_TIME_INCREASE() {
    QV_LOGD(kTag, "Scene_Game_UI::NET_GAME_TIME_INCREASE");
    int star = 0;
    Net_Request req(PT_CS_GAME_TIME_INCREASE, "PT_CS_GAME_TIME_INCREASE", &m_Net_Time);
    req << g_Info.m_Play_Index;
    // Commit touches g_Info, not this screen, so the new balance is recorded even when the frame
    // has been left.
    req.On_Reply([&](Net_Reply& r) { r >> star; }).Commit([&](const Net_Reply& r) {
        if (r.Result() == 0) g_Info.Set_Star(star);
    });
    return req.Run();
}

int Scene_Game_UI::NET_TREND_EVENT() {
    QV_LOGD(kTag, "Scene_Game_UI::NET_TREND_EVENT");
    int value = 0;
    Net_Request req(PT_CS_TREND_EVENT, "PT_CS_TREND_EVENT", &m_Net_Trend);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.On_Reply([&](Net_Reply& r) { r >> value; }).Commit([&](const Net_Reply& r) {
        if (r.Result() != 0) return;
        // Both are read on the GL thread (event notice, result screen).
        const int v = value;
        Run_On_GL_Thread([v]() {
            g_Info.m_Trend_Event = v;
            ++g_MG_Trend_Event_Point;
        });
    });
    return req.Run();
}

int Scene_Game_UI::NET_REVERSAL_TICKET() {
    QV_LOGD(kTag, "Scene_Game_UI::NET_REVERSAL_TICKET");
    // Read once, so that the kind sent and the balance chosen in Commit are the same.
    const int kind = m_Reversal_Kind.load();
    int balance = 0;
    Net_Request req(PT_CS_REVERSAL_TICKET, "PT_CS_REVERSAL_TICKET", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << kind;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) { r >> balance; })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            if (kind == 1) {
                g_Info.Set_Money(balance);
            } else {
                g_Info.Set_Star(balance);
            }
        })
        .Screen([&](const Net_Reply& r) {
            // A refusal grants nothing; the reward step with no ticket still
            // leads on to READY with the pause button back.
            if (r.Result() != 0) m_Reversal_Kind.store(0);
            // Stored last and with release, so the clock step that sees it also sees the kind
            // above.
            m_bReversal_Done.store(1, std::memory_order_release);
        });
    return req.Run();
}

void* Scene_Game_UI::do_Socket_Game_Time_Increase(void* arg) {
    auto* self = static_cast<Scene_Game_UI*>(arg);
    Net_Thread_End(&self->m_Net_Time, self->NET_GAME_TIME_INCREASE(), PT_CS_GAME_TIME_INCREASE, true);
    return nullptr;
}

void* Scene_Game_UI::do_Socket_Trend_Event(void* arg) {
    auto* self = static_cast<Scene_Game_UI*>(arg);
    // Events asked for while this one ran go out on the same thread, so none
    // is lost when the game ends meanwhile.
    int outcome = self->NET_TREND_EVENT();
    int pending = self->m_Trend_Pending.load();
    while (pending > 0) {
        // On failure the exchange loads the current count into pending and the loop tests it
        // again. The count can change meanwhile, because the GL thread adds to it.
        if (!self->m_Trend_Pending.compare_exchange_weak(pending, pending - 1)) continue;
        outcome = self->NET_TREND_EVENT();
        pending = self->m_Trend_Pending.load();
    }
    // Ends the request once for the whole run, with the outcome of the last event sent.
    Net_Thread_End(&self->m_Net_Trend, outcome, PT_CS_TREND_EVENT, true);
    return nullptr;
}

void* Scene_Game_UI::do_Socket_Reversal_Ticket(void* arg) {
    auto* self = static_cast<Scene_Game_UI*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_REVERSAL_TICKET(), PT_CS_REVERSAL_TICKET);
    return nullptr;
}
