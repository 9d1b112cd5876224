/*
 * Shows a friend ranking for the game selected by g_MG_Rank_Sub_ID. The scene copies the friend
 * list once, and a request on its own thread writes each returned score, character and level into
 * that copy. The request thread never builds rows itself: it raises one of two atomic flags, and
 * the per-frame update answers by building the rows or just by giving input back. Touch and keypad
 * input is switched off whenever a request starts. Leaving the screen cuts the tie to the request
 * before the next scene is shown.
 */
#include "Scene_Rank_Sub.h"

#include <mutex>
#include <vector>

#include "Info.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Scene_Rank_Sub";
const int kRow_Z = 1;   // under the background, seen through its window
const int kTop_Z = 10;

// The client types whose request names the friends and whose reply carries them.
bool With_Friends() { return g_Client_Type == 2 || g_Client_Type == 0; }

}  // namespace

Scene_Rank_Sub* Scene_Rank_Sub::create() { return engine::createObject<Scene_Rank_Sub>(); }

Scene_Rank_Sub::Scene_Rank_Sub() : m_Net(this) {}

Scene_Rank_Sub::~Scene_Rank_Sub() = default;

// ===========================================================================
// init
// ===========================================================================

bool Scene_Rank_Sub::init() {
    QV_LOGD(kTag, "Scene_Rank_Sub::init");
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    // Both flags are cleared before Start_Request, because the request thread may raise one as
    // soon as it runs.
    m_bData_Ready.store(0);
    m_bRefused.store(0);

    const engine::Size& win = engine::Director::instance().getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height), 0);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Bg(480x800).png"), 0.5f, 0.5f, kTop_Z);
    Screen_Place::Put(this, engine::Sprite::create("UI_Sub_Title(256x28).png", engine::Rect(0, 0, 256, 28)), 0.34f,
                      0.82f, kTop_Z);
    // The ID indexes m_pMG_INFO directly, so a negative or too large ID, or a null table, skips
    // the title; the rest of the screen is still set up.
    if (g_MG_Rank_Sub_ID >= 0 && g_MG_Rank_Sub_ID < Info::MG_COUNT && g_Info.m_pMG_INFO) {
        const MG_INFO& mg = g_Info.m_pMG_INFO[g_MG_Rank_Sub_ID];
        // m_Title_Y selects one 28-pixel strip of a shared image: a value of 56 would show pixel
        // rows 56 to 83.
        m_pTitle = engine::Sprite::create("Title_Mg(128x28).png", engine::Rect(0, mg.m_Title_Y, 128, 28));
        m_pTitle->setAnchorPoint(engine::Point(0.f, 0.5f));
        Screen_Place::Put(this, m_pTitle, 0.07f, 0.77f, kTop_Z);
    } else {
        QV_LOGW(kTag, "game %d does not exist: no title", g_MG_Rank_Sub_ID);
    }
    m_pClose = engine::Sprite::create("Btn_x(60x60).png", engine::Rect(0, 0, 60, 60));
    Screen_Place::Put(this, m_pClose, 0.91f, 0.82f, kTop_Z);

    {
        // The friend rows are written off the GL thread under the record's lock.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (g_Info.m_Friend_List.m_Count > FRIEND_MAX) {
            QV_LOGW(kTag, "%d friends: the first %d fit in a request", g_Info.m_Friend_List.m_Count, FRIEND_MAX);
        }
        // The request reads and fills this private copy, so the table lock is needed only while
        // copying. It must be complete before Start_Request, whose thread walks it.
        m_List.Copy_Friends(g_Info.m_Friend_List, FRIEND_MAX);
    }
    Screen_Util::Attach_Alarms(this);
    Start_Request();
    schedule(&Scene_Rank_Sub::updateTime_Process);
    return true;
}

// ===========================================================================
// per-frame update
// ===========================================================================

void Scene_Rank_Sub::updateTime_Process(float) {
    // exchange reads and clears the flag in one step, so one signal is handled once. A refusal
    // only returns input; no rows are built.
    if (m_bRefused.exchange(0, std::memory_order_acquire) != 0) Self_Run(true);
    // The acquire pairs with the release store in NET_RANK_SUB_LIST, so the values written to the
    // friend nodes are visible here before Build uses them.
    if (m_bData_Ready.exchange(0, std::memory_order_acquire) == 0) return;
    Self_Run(true);
    m_List.Build(this, kRow_Z, true);
}

// ===========================================================================
// touches and callbacks
// ===========================================================================

void Scene_Rank_Sub::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    // The close button is tested first and returns, so a touch on it never reaches the list.
    if (m_pClose && m_pClose->boundingBox().containsPoint(p)) {
        Callback_Back(nullptr);
        return;
    }
    m_List.Touch_Began(p);
}

void Scene_Rank_Sub::ccTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) m_List.Touch_Moved(touches.front()->getLocation());
}

void Scene_Rank_Sub::ccTouchesEnded(const engine::TouchSet&) { m_List.Touch_Ended(); }

void Scene_Rank_Sub::Self_Run(bool on) {
    setTouchEnabled(on);
    setKeypadEnabled(on);
}

void Scene_Rank_Sub::Self_Clean() {
    // What a request would still show here is dropped from now on.
    m_Net.Leave();
    Screen_Util::Detach_Alarms(this);
}

// Self_Clean comes first so that a late reply cannot act on a screen that is being replaced. The
// sender is ignored, which is why ccTouchesBegan can pass null.
void Scene_Rank_Sub::Callback_Back(engine::Ref*) {
    Self_Clean();
    engine::SoundEngine::instance().playEffect("SOUND_UI_Click.wav");
    Self_Run(false);
    Screen_Util::Show_Scene(Info::Make_Screen(4));
}

void Scene_Rank_Sub::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    // The packet type is compared so that a retry meant for another request does not resend this
    // one.
    if (action == Util_Alarm_Box::ACTION_RETRY && packetType == PT_CS_RANK_SUB_LIST) {
        Start_Request();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// ===========================================================================
// requests
// ===========================================================================

void Scene_Rank_Sub::Start_Request() {
    // Input goes off before the thread starts; done afterwards, it could undo the input that a
    // quick reply had just given back.
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_Rank_Sub::do_Socket_Scene_Rank_Sub, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_RANK_SUB_LIST: request not started");
    // With no thread started, neither flag will be raised, so input has to be restored here.
    Self_Run(true);
}

void* Scene_Rank_Sub::do_Socket_Scene_Rank_Sub(void* arg) {
    auto* self = static_cast<Scene_Rank_Sub*>(arg);
    // The request runs to its end while the arguments are evaluated, so Net_Thread_End receives
    // its finished result.
    Net_Thread_End(&self->m_Net, self->NET_RANK_SUB_LIST(), PT_CS_RANK_SUB_LIST);
    return nullptr;
}

int Scene_Rank_Sub::NET_RANK_SUB_LIST() {
    NET_INFO_MGR& friends = m_List.Friends();
    const bool named = With_Friends();
    // For client types other than 0 and 2, n is 0: no friends are sent and the reply loop changes
    // no node.
    const int n = named ? friends.m_Count : 0;
    std::vector<Rank_Values> got;

    Net_Request req(PT_CS_RANK_SUB_LIST, "PT_CS_RANK_SUB_LIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Client_Type << g_Info.m_Play_Index << g_MG_Rank_Sub_ID;
    if (named) {
        req << g_Info.m_Group_Index << n;
        int i = 0;
        for (const Net_Info_Rank* f = friends.Get_First(); f && i < n; f = f->m_pNext, ++i)
            req << f->m_Play_Index << f->m_Group_Index;
    }
    // The lambda captures this local by value, so the log line names the game as it was here even
    // if the global changes later.
    const int game = g_MG_Rank_Sub_ID;
    req.Ints_Before_Result(2)
        .Reply_Buffer(REPLY_BUFFER)
        .Read_Chunk(8019)
        .With_Spinner()
        .Sent_Line([game](int, int bytes) {
            engine::printPacketLine(
                "Scene_Rank_Sub::NET_RANK_SUB_LIST: PT_CS_RANK_SUB_LIST : rank sub id --> %d (%d)\n", game, bytes);
        })
        .On_Reply([&](Net_Reply& r) {
            // Rows follow only a success; any other answer carries none.
            if (r.Result() == 0) Read_Rank_Values(r, n, got);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_RANK_SUB_LIST: refused with result %d, no rows", r.Result());
                m_bRefused.store(1, std::memory_order_release);
                return;
            }
            int i = 0;
            // Rows carry no friend ID in this loop and are matched by position: got[2] fills the
            // third node. The list must therefore keep the order in which it was sent.
            for (Net_Info_Rank* f = friends.Get_First(); f && i < n; f = f->m_pNext, ++i) {
                const Rank_Values& v = got[static_cast<size_t>(i)];
                f->m_Score = v.m_Score;
                f->m_CHAR_ID = v.m_CHAR_ID;
                f->m_wCHAR_Lv = v.m_wCHAR_Lv;
                // The precision limits the print to the size of the array, so a nickname that
                // fills it without a terminator is not read past its end.
                QV_LOGD(kTag, "Scene_Rank_Sub::NET_RANK_SUB_LIST: name = %.*s, total = %d",
                        static_cast<int>(sizeof f->m_Nickname), f->m_Nickname, f->m_Score);
            }
            // Raised only after the loop, since the release store publishes the node writes made
            // before it.
            m_bData_Ready.store(1, std::memory_order_release);
        });
    // The lambdas refer to n, got and friends, which are locals, so they may be called only until
    // this method returns.
    return req.Run();
}
