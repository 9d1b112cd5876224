/*
 * Shows a list of one player's scores, a row per game, that can be dragged up and down behind a
 * frame. init collects the game ids, builds and places the rows, derives the drag bounds and then
 * gets the scores: from g_Info for the player's own page, by a request for another player. The
 * request thread fills m_Scores and raises a flag that updateTime_Process turns into label texts.
 * The row number ties everything together, as ids, rows, scores and the fields of the request and
 * its reply all follow the same order.
 */
#include "Scene_MG_Score.h"

#include <cstdio>

#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Scene_Rank.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"


namespace {

const char* const kTag = "Scene_MG_Score";
const int kRow_Z = 1;   // under the background, seen through its window
const int kTop_Z = 10;

// The range that may index g_Info.m_pMG_INFO in Build_Row.
bool Valid_Game(int id) { return id >= 0 && id < Info::MG_COUNT; }

}  // namespace

Scene_MG_Score* Scene_MG_Score::create() { return engine::createObject<Scene_MG_Score>(); }

Scene_MG_Score::Scene_MG_Score() : m_Net(this) {}

Scene_MG_Score::~Scene_MG_Score() = default;

// ===========================================================================
// init
// ===========================================================================

bool Scene_MG_Score::init() {
    QV_LOGD(kTag, "Scene_MG_Score::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    m_bDragging = false;
    m_fDrag_Offset = m_fLowest = m_fHighest = 0.f;
    m_Row_Count = 0;
    m_bScores_Ready.store(0);
    m_bRefused.store(0);

    Build_Frame();
    // Settles m_Row_Count and m_Game_ID, which the rows, the bounds and the request depend on, so
    // it comes before them.
    Build_Game_List();
    for (int i = 0; i < m_Row_Count; ++i) Build_Row(i);
    if (m_Row_Count > 0) {
        // The bars already stand at this height; the call puts the icons, titles and scores on
        // them, which Build_Row leaves unplaced.
        Place_Rows(m_Rows[0].s_pBar->getPositionY());
        const float step = ROW_STEP * m_fScale_Y;
        const engine::Rect bar = m_Rows[0].s_pBar->boundingBox();
        m_fLowest = bar.getMinY() + 0.5f * step;
        // The top bound lies m_Row_Count - VISIBLE_ROWS steps above the lower one: with three rows
        // more than fit, the list can be pulled up three steps. With fewer rows than fit it would
        // fall below the lower bound, which is why ccTouchesMoved ignores short lists.
        m_fHighest = m_fLowest + step * static_cast<float>(m_Row_Count) - step * VISIBLE_ROWS;
    }
    Screen_Util::Attach_Alarms(this);
    schedule(&Scene_MG_Score::updateTime_Process);

    // The player's own scores are already in g_Info, so they show at once and the page is not
    // locked.
    if (g_MG_Score_Player_Index == g_Info.m_Play_Index) {
        int own[ROW_MAX] = {};
        for (int i = 0; i < m_Row_Count; ++i) own[i] = g_Info.Get_Score(m_Game_ID[i]);
        Show_Scores(own);
    } else {
        Start_Request();
    }
    return true;
}

void Scene_MG_Score::Build_Frame() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    // At z 0, under the rows, so white shows in the frame's window where no row covers it.
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Bg(480x800).png", engine::Rect(0, 0, 480, 800)), 0.5f, 0.5f,
                      kTop_Z);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Title_02(256x28).png", engine::Rect(0, 0, 256, 28)), 0.33f,
                      0.82f, kTop_Z);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pBack_Menu = build.Menu(this, kTop_Z,
                              {build.Button("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.91f, 0.82f),
                                            this, &Scene_MG_Score::Callback_Back)});
}

void Scene_MG_Score::Build_Game_List() {
    // Ids beyond ROW_MAX are dropped, because the score arrays hold that many entries.
    auto take = [this](int id) {
        if (m_Row_Count < ROW_MAX) m_Game_ID[m_Row_Count++] = static_cast<unsigned short>(id);
    };
    // A game id that names no game gets no row (it would index the game tables).
    if (Valid_Game(g_Info.m_MG_Pick)) {
        take(g_Info.m_MG_Pick);
    } else {
        QV_LOGW(kTag, "featured game %d does not exist: no row for it", g_Info.m_MG_Pick);
    }
    for (int k = 0; k < Info::MG_COUNT; ++k) {
        const int id = g_Info.m_MG_Order[k];
        // A negative entry is a place without a game and is passed over without a warning. A
        // featured game 5 and an order of 2, -1, 7 give the rows 5, 2, 7, provided these ids
        // exist.
        if (id < 0) continue;
        if (!Valid_Game(id)) {
            QV_LOGW(kTag, "grid game %d does not exist: no row for it", id);
            continue;
        }
        take(id);
    }
}

void Scene_MG_Score::Build_Row(int i) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    Score_Row& row = m_Rows[i];
    row.s_ID = m_Game_ID[i];
    // The id was checked in Build_Game_List, so it can index the table. Without a table the row is
    // still built, with the icon and title cut from the start of their sheets.
    const MG_INFO* mg = g_Info.m_pMG_INFO ? &g_Info.m_pMG_INFO[row.s_ID] : nullptr;

    row.s_pBar = engine::Sprite::create("List_MG(426x36).png", engine::Rect(0, 0, 426, 36));
    row.s_pBar->setAnchorPoint(engine::Point(0.5f, 0.5f));
    row.s_pBar->setScaleX(m_fScale_X);
    row.s_pBar->setScaleY(m_fScale_Y);
    row.s_pBar->setPosition(0.5f * win.width, 0.72f * win.height - static_cast<float>(i) * ROW_STEP * m_fScale_Y);
    addChild(row.s_pBar, kRow_Z);

    row.s_pIcon = engine::Sprite::create(
        "Icon_Mg(68x68).png", engine::Rect(mg ? mg->m_Icon_X : 0.f, mg ? mg->m_Icon_Y : 0.f, 68, 68));
    row.s_pIcon->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // 68 x 0.4 is 27.2 design points, which fits into the 36 of the bar.
    row.s_pIcon->setScaleX(0.4f * m_fScale_X);
    row.s_pIcon->setScaleY(0.4f * m_fScale_Y);
    addChild(row.s_pIcon, kRow_Z);

    row.s_pTitle = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, mg ? mg->m_Title_Y : 0.f, 128, 28));
    row.s_pTitle->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.s_pTitle->setScaleX(m_fScale_X);
    row.s_pTitle->setScaleY(m_fScale_Y);
    addChild(row.s_pTitle, kRow_Z);

    row.s_pScore = engine::Label::create("0", "Arial", 20);
    row.s_pScore->setColor(engine::Color3B(0, 0, 0));
    // Anchored at the right edge, so the last digits of the scores line up whatever their length.
    row.s_pScore->setAnchorPoint(engine::Point(1.f, 0.5f));
    row.s_pScore->setScaleX(m_fScale_X);
    row.s_pScore->setScaleY(m_fScale_Y);
    addChild(row.s_pScore, kRow_Z);
}

// firstY is the centre of the first bar; the other bars follow a step lower each, and the parts
// are set from their bar's box. On a 480 wide window at scale 1 the bar begins at 240 - 213 = 27,
// so the icon's centre is at 27 + 0.09 x 426 = 65.34 and the score ends at 427.44.
void Scene_MG_Score::Place_Rows(float firstY) {
    const float x = 0.5f * engine::Director::instance().getWinSize().width;
    const float step = ROW_STEP * m_fScale_Y;
    for (int i = 0; i < m_Row_Count; ++i) {
        Score_Row& row = m_Rows[i];
        if (!row.s_pBar) continue;
        row.s_pBar->setPosition(x, firstY - static_cast<float>(i) * step);
        const engine::Rect bar = row.s_pBar->boundingBox();
        const float y = bar.getMidY();
        auto at = [&bar](float f) { return bar.origin.x + f * bar.size.width; };
        if (row.s_pIcon) row.s_pIcon->setPosition(at(0.09f), y);
        if (row.s_pTitle) row.s_pTitle->setPosition(at(0.15f), y);
        if (row.s_pScore) row.s_pScore->setPosition(at(0.94f), y);
    }
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_MG_Score::updateTime_Process(float) {
    // The acquire pairs with the release store in NET_MG_SCORE, so m_Scores is complete when it is
    // read here. Self_Run(true) lifts the lock Start_Request set.
    if (m_bScores_Ready.exchange(0, std::memory_order_acquire) != 0) {
        Show_Scores(m_Scores);
        Self_Run(true);
    }
    // After a refusal the labels keep their "0" and just the input comes back.
    if (m_bRefused.exchange(0, std::memory_order_acquire) != 0) Self_Run(true);
}

void Scene_MG_Score::Show_Scores(const int* scores) {
    for (int i = 0; i < m_Row_Count; ++i) {
        // Enough for any int: "-2147483648" takes 11 characters and the terminating zero.
        char text[16];
        std::snprintf(text, sizeof text, "%d", scores[i]);
        if (m_Rows[i].s_pScore) m_Rows[i].s_pScore->setString(text);
    }
}

// ===========================================================================
// touches and callbacks
// ===========================================================================

void Scene_MG_Score::ccTouchesBegan(const engine::TouchSet& touches) {
    m_bDragging = false;
    if (touches.empty() || m_Row_Count == 0) return;
    const engine::Point p = touches.front()->getLocation();
    for (int i = 0; i < m_Row_Count; ++i) {
        // A drag starts on a bar, not in a gap between bars or beside them.
        if (!m_Rows[i].s_pBar->boundingBox().containsPoint(p)) continue;
        m_bDragging = true;
        // Keeps the distance from the finger to the first bar's centre, so the list does not jump
        // when the drag begins. With the centre at 576 and the finger at 500 the offset is 76;
        // moving the finger to 530 asks for a centre of 606, which ccTouchesMoved then holds
        // between the bounds.
        m_fDrag_Offset = m_Rows[0].s_pBar->boundingBox().getMidY() - p.y;
        return;
    }
}

void Scene_MG_Score::ccTouchesMoved(const engine::TouchSet& touches) {
    if (!m_bDragging || m_Row_Count <= VISIBLE_ROWS || touches.empty()) return;
    float y = touches.front()->getLocation().y + m_fDrag_Offset;
    if (y < m_fLowest) y = m_fLowest;
    if (y > m_fHighest) y = m_fHighest;
    Place_Rows(y);
}

void Scene_MG_Score::ccTouchesEnded(const engine::TouchSet&) { m_bDragging = false; }

// Dragging, keys and the back button are switched together, so the page cannot be left by its
// button while a request runs.
void Scene_MG_Score::Self_Run(bool run) {
    setTouchEnabled(run);
    setKeypadEnabled(run);
    if (m_pBack_Menu) m_pBack_Menu->setTouchEnabled(run);
}

void Scene_MG_Score::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// Self_Clean lets go of the request before the next scene is shown. Where to go is read from a
// global, not from a stack of scenes.
void Scene_MG_Score::Callback_Back(engine::Ref*) {
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Clean();
    switch (g_MG_Score_Back_Scene) {
    case BACK_LOBBY: Screen_Util::Show_Scene(Scene_Rank::create()); break;
    case BACK_SCHOOL: Screen_Util::Show_Scene(Info::Make_Screen(16)); break;
    case BACK_READY: Screen_Util::Show_Scene(Info::Make_Screen(4)); break;
    case BACK_SELECT: Screen_Util::Show_Scene(Info::Make_Screen(3)); break;
    default: break;
    }
}

void Scene_MG_Score::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    // A retry builds the whole request anew; the rows and m_Game_ID are unchanged since init, so
    // it asks for the same games.
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_MG_SCORE) {
        Start_Request();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_MG_Score::Start_Request() {
    // Locked before the thread starts; if it cannot be started, no flag will follow, so the lock
    // is lifted right here.
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_MG_Score::do_Socket_Scene_MG_Score, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_MG_SCORE: request not started");
    Self_Run(true);
}

// Thread entry with the screen as arg. NET_MG_SCORE finishes before Net_Thread_End is entered, and
// self is not used after it.
void* Scene_MG_Score::do_Socket_Scene_MG_Score(void* arg) {
    auto* self = static_cast<Scene_MG_Score*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_MG_SCORE(), PT_CS_MG_SCORE);
    return nullptr;
}

// Runs on the request thread, so it sets no label itself. The scores are read into a local array
// first, and m_Scores is written in the Screen step, just before the flag.
int Scene_MG_Score::NET_MG_SCORE() {
    int scores[ROW_MAX] = {};
    Net_Request req(PT_CS_MG_SCORE, "PT_CS_MG_SCORE", &m_Net);
    // The own play index comes before that of the player whose scores are wanted. The row count
    // tells how many ids follow, and the reply is read back in the same row order.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << g_MG_Score_Player_Index << m_Row_Count;
    for (int i = 0; i < m_Row_Count; ++i) req << m_Game_ID[i];
    req.Read_Chunk(8019)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() != 0) return;
            for (int i = 0; i < m_Row_Count; ++i) r >> scores[i];
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                // Nothing is stored: the scores stay 0 and the page is usable again.
                QV_LOGW(kTag, "PT_CS_MG_SCORE: refused with result %d", r.Result());
                m_bRefused.store(1, std::memory_order_release);
                return;
            }
            for (int i = 0; i < m_Row_Count; ++i) m_Scores[i] = scores[i];
            // Stored after the last score: the release order keeps the writes above from being
            // seen later than the flag.
            m_bScores_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}
