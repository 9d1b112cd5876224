// The school ranking's requests: the students (99), a student's cards (85),
// the gift switch (51), a schoolmate's options (73), a Choco gift (53) and
// joining a school (95). Each decodes aside; the g_Info part is committed
// on success, the screen part only sets what the per-frame update reads.
#include <utility>

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Scene_Student_Rank.h"
#include "School_Tables.h"
#include "Student_Rank_Codec.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "Scene_Student_Rank";

void End_Line(Net_Request& req) {
    req.Received_Line([](int, int) { engine::printPacketLine("받은 메세지 --> END\n"); });
}

}  // namespace

// Self_Run goes to false before the thread exists, so no reply can arrive ahead of it. It returns
// to true here only when Net_Start fails, because then no request runs that could raise a flag for
// the screen. After a successful start it stays false. The caller gets false on failure and has
// nothing to undo.
bool Scene_Student_Rank::Start(void* (*fn)(void*), const char* name) {
    Self_Run(false);
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "%s: request not started", name);
    Self_Run(true);
    return false;
}

void Scene_Student_Rank::Start_Student_Rank() {
    // The region is taken on the GL thread, which alone reads the school tables.
    m_Region = School_Tables::Region(m_wSchool_ID);
    Start(&Scene_Student_Rank::do_Socket_Student_Rank, "PT_CS_STUDENT_RANK");
}

// The thread's entry: arg is the scene that Start handed to Net_Start, so the scene must outlive
// the thread. The request runs to its end while the arguments are evaluated, and only then does
// Net_Thread_End get its outcome with the packet number. The other entries below follow the same
// order.
void* Scene_Student_Rank::do_Socket_Student_Rank(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_STUDENT_RANK_LIST(), PT_CS_STUDENT_RANK);
    return nullptr;
}

void* Scene_Student_Rank::do_Socket_Student_Profile(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_PROFILE(), PT_CS_PROFILE);
    return nullptr;
}

void* Scene_Student_Rank::do_Socket_Student_Choco_CHK(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHOCO_CHK(), PT_CS_PRESENT_CHOCO_PERMISSION);
    return nullptr;
}

void* Scene_Student_Rank::do_Socket_Student_Option_CHK(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    const int outcome = self->NET_OPTION_CHK();
    // The outcome is kept in a local so it can be logged before Net_Thread_End receives it.
    QV_LOGD(kTag, "pthread  종료 -=--- %d", outcome);
    Net_Thread_End(&self->m_Net, outcome, PT_CS_OPTION_CHK);
    return nullptr;
}

void* Scene_Student_Rank::do_Socket_Student_Choco_Present(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_CHOCO_PRESENT(), PT_CS_PRESENT_CHOCO);
    return nullptr;
}

void* Scene_Student_Rank::do_Socket_School_Change(void* arg) {
    auto* self = static_cast<Scene_Student_Rank*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_SCHOOL_ADMISSION(), PT_CS_SCHOOL_ADMISSION);
    return nullptr;
}

// The steps given to req hold t by reference, so they must have finished when Run returns and t
// goes out of scope. Decoding into t leaves the scene's members alone until the screen step.
int Scene_Student_Rank::NET_STUDENT_RANK_LIST() {
    Student_Rank_Codec::Reply t;
    Net_Request req(PT_CS_STUDENT_RANK, "PT_CS_STUDENT_RANK", &m_Net);
    Student_Rank_Codec::Write(req, m_wSchool_ID, m_Region);
    End_Line(req);
    req.Ints_Before_Result(2)
        .Reply_Buffer(Student_Rank_Codec::REPLY_BUFFER)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) { Student_Rank_Codec::Read(r, t); })
        .Screen([&](const Net_Reply&) {
            m_nSchool_Score = t.m_School_Score;
            m_nSchools_Ahead = t.m_Schools_Ahead;
            m_bRank_Shown = t.m_bRank_Shown;
            m_nStudent_Total = t.m_Total;
            m_Received = std::move(t.m_Students);
            // Stored last and with release order: a reader that loads 1 with acquire also sees the
            // scores, the total and the moved list. Raised any earlier, it would let a frame read
            // a list still being moved.
            m_nList_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

// A reply raises one of two flags: m_nProfile_Ready when the cards were taken over, or
// m_nInput_Back when the request was refused. m_Profile keeps its former content on a refusal.
int Scene_Student_Rank::NET_PROFILE() {
    School_Requests::Profile_Reply t;
    Net_Request req(PT_CS_PROFILE, "PT_CS_PROFILE", &m_Net);
    School_Requests::Profile(req, m_Profile_Target);
    End_Line(req);
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // Card fields are read only after result 0; on any other result t keeps its defaults,
            // card ids of -1.
            if (r.Result() == 0) School_Requests::Read(r, t);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_PROFILE: refused with result %d", r.Result());
                // The flag carries the packet number instead of a plain 1, so its reader can tell
                // which request came back: 85 here, 51 for the gift switch.
                m_nInput_Back.store(PT_CS_PROFILE, std::memory_order_release);
                return;
            }
            // The cards are copied before the flag is raised, so whoever sees the flag finds them
            // complete.
            m_Profile = t;
            m_nProfile_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Student_Rank::NET_CHOCO_CHK() {
    Net_Request req(PT_CS_PRESENT_CHOCO_PERMISSION, "PT_CS_PRESENT_CHOCO_PERMISSION", &m_Net);
    School_Requests::Choco_Permission(req, m_nChoco_Switch_Sent);
    End_Line(req);
    req.With_Spinner().Screen([&](const Net_Reply& r) {
        if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO_PERMISSION: refused with result %d", r.Result());
        // Raised for success and refusal alike, since the reply brings nothing to show: results 0
        // and 3 both store 51, and only the 3 leaves a warning in the log.
        m_nInput_Back.store(PT_CS_PRESENT_CHOCO_PERMISSION, std::memory_order_release);
    });
    return req.Run();
}

int Scene_Student_Rank::NET_OPTION_CHK() {
    // The shared runner writes m_Option before it raises m_nOption_Ready; a refusal leaves
    // m_Option alone and stores 73 in m_nInput_Back.
    return School_Requests::Run_Option_CHK(&m_Net, m_Gift_Target, m_Option, m_nOption_Ready, m_nInput_Back,
                                           PT_CS_OPTION_CHK);
}

int Scene_Student_Rank::NET_CHOCO_PRESENT() {
    School_Requests::Choco_Present_Reply t;
    // A copy, so that the player named in the packet and the one whose cool-down is set on success
    // stay the same, even if m_Gift_Target changes while the request runs.
    const School_Requests::Target to = m_Gift_Target;
    Net_Request req(PT_CS_PRESENT_CHOCO, "PT_CS_PRESENT_CHOCO", &m_Net);
    School_Requests::Choco_Present(req, m_Gift_Nickname, to);
    End_Line(req);
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) School_Requests::Read(r, t);
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) School_Requests::Commit(t, to.m_Play_Index);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO: refused with result %d", r.Result());
            // One flag tells both outcomes apart, unlike the pair the profile uses: result 0 gives
            // GIFT_SENT, anything else GIFT_REFUSED.
            m_nGift_Outcome.store(r.Result() == 0 ? GIFT_SENT : GIFT_REFUSED, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Student_Rank::NET_SCHOOL_ADMISSION() {
    // Copied for the same reason as the gift's target: the school sent is the one that becomes the
    // player's own on success.
    const School_Requests::Admission a = m_Admission;
    return School_Requests::Run_Admission(&m_Net, a, m_nAdmitted, m_nInput_Back, PT_CS_SCHOOL_ADMISSION);
}
