/*
 * Fetches the mission list on a request thread and swaps it into the shared record. The reply is
 * parsed into a local list first and copied to g_Info under the table lock only after that. The
 * screen's input is off from Start until Poll, on the GL thread, sees the done flag that the
 * request thread raises. The alert box's answer comes back through Answer, whose retry goes
 * through Start again.
 */
#include "Mission_List_Request.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "Info.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Scene_Base.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Mission_List_Request";
constexpr int SWITCH_MISSION = 13;

// One mission as it came in; the state is not on the wire.
struct Received_Mission {
    unsigned short id = 0;
    char text[sizeof(MISSION_INFO::m_Text)] = {};
    unsigned short condition = 0;
    int target = 0;
};

struct Received_List {
    int count = 0;  // stored count, at most Info::MISSION_MAX
    Received_Mission missions[Info::MISSION_MAX];
    // Ids to mark with state 2; they follow the missions in the reply, so they wait here until the
    // records are filled.
    std::vector<unsigned short> done;
    int seconds = 0;
    unsigned short bonus = 0;
};

void Read_List(Net_Reply& r, Received_List& t) {
    unsigned short n = 0;
    r >> n;
    // More missions than slots: the first eight are kept, the rest read past
    // so that the later fields stay in place.
    t.count = Net_Reply::Clamp_Count(n, Info::MISSION_MAX);
    if (n > Info::MISSION_MAX) QV_LOGE(kTag, "PT_CS_MISSION_LIST: %d missions, only %d kept", n, Info::MISSION_MAX);
    // The count comes from the wire, so a short reply must also end the loop. With n = 10 and
    // eight slots, entries 0 to 7 are stored and 8 and 9 take the skipping branch, which has to
    // read the same field widths in the same order.
    for (int i = 0; i < n && !r.Malformed(); ++i) {
        if (i < Info::MISSION_MAX) {
            Received_Mission& m = t.missions[i];
            r >> m.id;
            r.Read_Text(m.text, static_cast<int>(sizeof m.text));
            r >> m.condition >> m.target;
        } else {
            unsigned short skip16 = 0;
            int skip32 = 0;
            r >> skip16;
            r.Skip_Text();
            r >> skip16 >> skip32;
        }
    }
    unsigned short m = 0;
    r >> m;
    for (int i = 0; i < m && !r.Malformed(); ++i) {
        unsigned short id = 0;
        r >> id;
        // Checked again after the read, so that a failed read does not add an id of 0.
        if (!r.Malformed()) t.done.push_back(id);
    }
    r >> t.seconds >> t.bonus;
}

void Store_List(const Received_List& t) {
    // The background timer counts the mission countdown under this lock.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    g_Info.Set_Mission_Count(t.count);
    for (int i = 0; i < Info::MISSION_MAX; ++i) {
        MISSION_INFO& rec = g_Info.m_MISSION_INFO[i];
        if (i < t.count) {
            const Received_Mission& m = t.missions[i];
            rec.m_ID = m.id;
            std::memcpy(rec.m_Text, m.text, sizeof rec.m_Text);
            rec.m_Condition = m.condition;
            rec.m_Target = m.target;
            QV_LOGI(kTag, "%d - %s - %d - %d", m.id, m.text, m.condition, m.target);
        } else {
            // Slots past the new count are wiped, or missions of an earlier, longer list would
            // linger there.
            std::memset(&rec, 0, sizeof rec);
        }
    }
    for (unsigned short id : t.done) {
        // Looks records up by id, so it must follow the loop that writes the ids. An id without a
        // record is passed over.
        if (MISSION_INFO* rec = g_Info.Get_MISSION(id)) rec->m_State = 2;
    }
    g_Info.m_fMission_Time = static_cast<float>(t.seconds);
    g_Info.Set_Mission_Bonus_Count(t.bonus);
}
}  // namespace

void Mission_List_Request::Bind(Net_Owner* owner, std::function<void(bool)> selfRun) {
    m_pOwner = owner;
    m_Self_Run = std::move(selfRun);
}

// The exact comparison with 0 means any other countdown value, even a negative one, asks for
// nothing. It takes the table lock itself, so don't call it with that lock held.
bool Mission_List_Request::Wanted() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    return g_Info.m_fMission_Time == 0.0f && g_Info.m_bSwitch[SWITCH_MISSION] != 0;
}

bool Mission_List_Request::Start(pthread_t* handle) {
    if (m_Self_Run) m_Self_Run(false);
    // Cleared before the thread exists; done afterwards, it could wipe the flag of a quick reply
    // and leave the input off.
    m_Done.store(0, std::memory_order_relaxed);
    if (Net_Start(m_pOwner, &Mission_List_Request::do_Socket_Mission_List, this, handle)) return true;
    QV_LOGE(kTag, "PT_CS_MISSION_LIST: request not started");
    if (m_Self_Run) m_Self_Run(true);
    return false;
}

void Mission_List_Request::Poll() {
    // The acquire pairs with the release store in NET_MISSION_LIST, so what the request thread
    // wrote before raising the flag is visible here.
    if (m_Done.load(std::memory_order_acquire) == 0) return;
    m_Done.store(0, std::memory_order_relaxed);
    if (m_Self_Run) m_Self_Run(true);
}

bool Mission_List_Request::Answer(int packetType, int action, Scene_Base* screen, pthread_t* handle) {
    if (packetType != PT_CS_MISSION_LIST) return false;
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        Start(handle);
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(screen);
    }
    // Packet 87 counts as handled even when the action is neither retry nor give up.
    return true;
}

void* Mission_List_Request::do_Socket_Mission_List(void* arg) {
    auto* self = static_cast<Mission_List_Request*>(arg);
    Net_Thread_End(self->m_pOwner, self->NET_MISSION_LIST(), PT_CS_MISSION_LIST);
    return nullptr;
}

int Mission_List_Request::NET_MISSION_LIST() {
    // The callbacks below hold this list by reference, so they must have finished by the time Run
    // returns.
    Received_List t;
    Net_Request req(PT_CS_MISSION_LIST, "PT_CS_MISSION_LIST", m_pOwner);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    // Any result but 0 (and the common failures) is a success without a list.
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) Read_List(r, t);
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) Store_List(t);
        })
        .Screen([&](const Net_Reply&) { m_Done.store(1, std::memory_order_release); });
    return req.Run();
}
