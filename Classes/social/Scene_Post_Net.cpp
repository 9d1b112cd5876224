// The mailbox's requests (47 the list, 49 a read), the alarm box's answer and
// the head-picture reply.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "GL_Handover.h"
#include "Info.h"
#include "Net_Info_Rank.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Post_Replies.h"
#include "RankInfo.h"
#include "Scene_Base.h"
#include "Scene_Post.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/FadeIn.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

// Starts the mailbox requests on worker threads and swaps head pictures into the rows as they
// arrive. Start_List and Start_Read shut the input and pass a static entry to Net_Start; that
// entry runs the matching NET_ method and hands its outcome to Net_Thread_End. A reply is parsed
// into locals, then copied to the m_Reply_ members, and m_bList_Ready is stored last. While that
// flag is set, neither request method asks the server again. Pictures come through a separate HTTP
// callback, which checks the tag against the current list load before it touches a row.
const char* const kTag = "Scene_Post";
const int kRead_Chunk = 8019;

// A decimal field of the picture tag; false unless it is a whole number.
bool Tag_Number(const std::string& field, int& out) {
    // The empty check is needed because strtol turns an empty field into 0 with end on the
    // terminator, which would pass as a number. Ten characters are enough for 2147483647.
    if (field.empty() || field.size() > 10) return false;
    char* end = nullptr;
    const long v = std::strtol(field.c_str(), &end, 10);
    // strtol stops at the first character outside the number, so "12a" or "5/9" fails here, and so
    // does a lone "-", where nothing was converted.
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// ===========================================================================
// starting the requests and the alarm box's answer
// ===========================================================================

void Scene_Post::Start_List() {
    // Input goes off before the worker exists. After a good start it is left off; in this method
    // only a failed start turns it on again.
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_Post::do_Socket_Scene_Post, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_POST_LIST: request not started");
    Self_Run(true);
}

void Scene_Post::Start_Read() {
    Self_Run(false);
    if (Net_Start(&m_Net, &Scene_Post::do_Socket_Scene_Post_Read, this, &m_Thread)) return;
    QV_LOGE(kTag, "PT_CS_POST_READ: request not started");
    // The rows of the list as it was come back, and with them the input.
    Take_Up_List();
}

// A retry goes back through the start method, so the input is shut and a new thread asked for. A
// repeated read sends m_nRead_Mode and m_nSelected_Post_Index as they stand at that moment.
void Scene_Post::Result_Alarm_Box(int packetType, int action) {
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(false);
    if (action == Util_Alarm_Box::ACTION_RETRY) {
        if (packetType == PT_CS_POST_LIST) Start_List();
        if (packetType == PT_CS_POST_READ) Start_Read();
    } else if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
    }
}

// ===========================================================================
// requests
// ===========================================================================

void* Scene_Post::do_Socket_Scene_Post(void* arg) {
    auto* self = static_cast<Scene_Post*>(arg);
    Net_Thread_End(&self->m_Net, self->NET_POST_LIST(), PT_CS_POST_LIST);
    return nullptr;
}

void* Scene_Post::do_Socket_Scene_Post_Read(void* arg) {
    auto* self = static_cast<Scene_Post*>(arg);
    const int outcome = self->NET_POST_READ();
    QV_LOGD(kTag, "Scene_Post::do_Socket_Scene_Post_Read");
    Net_Thread_End(&self->m_Net, outcome, PT_CS_POST_READ);
    return nullptr;
}

int Scene_Post::NET_POST_LIST() {
    // A received list still waits for the screen: nothing is asked again.
    if (m_bList_Ready.load(std::memory_order_acquire) != 0) return Net_Request::OK;
    // The lambdas below refer to this local, so Run has to be called before the method returns.
    std::vector<POST_INFO> posts;
    Net_Request req(PT_CS_POST_LIST, "PT_CS_POST_LIST", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.Reply_Buffer(Post_Reply::REPLY_BYTES)
        .Read_Chunk(kRead_Chunk)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) { Post_Reply::Read_List(r, posts); })
        .Screen([&](const Net_Reply& r) {
            m_Reply_Posts = posts;
            m_nReply_Result = r.Result();
            // A plain list brings no reward, so this clears one that an earlier read may have
            // left.
            m_Reply_Reward = Post_Reply::Reward{};
            // The release store must stay last: a reader that loads 1 with acquire order then sees
            // the whole reply, not a half-copied list.
            m_bList_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Post::NET_POST_READ() {
    if (m_bList_Ready.load(std::memory_order_acquire) != 0) return Net_Request::OK;
    std::vector<POST_INFO> posts;
    Post_Reply::Reward reward;
    bool cut = false;
    Net_Request req(PT_CS_POST_READ, "PT_CS_POST_READ", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_nRead_Mode << m_nSelected_Post_Index;
    req.Reply_Buffer(Post_Reply::REPLY_BYTES)
        .Read_Chunk(kRead_Chunk)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // Posts and reward are taken from the same reply, so the posts must be consumed first.
            // A refused result or a cut list returns before Read_Reward, and reward keeps its
            // default value.
            if (!Post_Reply::Read_List(r, posts, &cut)) return;
            QV_LOGD(kTag, "Scene_Post::NET_POST_READ: m_wPost_List_Count_Max = %d", static_cast<int>(posts.size()));
            for (size_t i = 0; i < posts.size(); ++i)
                QV_LOGD(kTag, "Scene_Post::NET_POST_READ: index = %d, s_wType = %d", static_cast<int>(i), posts[i].s_wType);
            if (r.Result() != 0) return;
            if (cut) {
                QV_LOGW(kTag, "PT_CS_POST_READ: the reward lies past the posts received: nothing granted here");
                return;
            }
            if (Post_Reply::Read_Reward(r, reward)) QV_LOGD(kTag, "Scene_Post::NET_POST_READ: Type = %d", reward.m_Type);
        })
        .Commit([&](const Net_Reply& r) {
            // Other screens read the count on the GL thread.
            const int waiting = static_cast<int>(posts.size());
            // The count is captured by value because posts belongs to this call and the closure is
            // handed to another thread. It is passed on for refused results too.
            Run_On_GL_Thread([waiting] { g_Info.m_New_Post_Count = waiting; });
            if (r.Result() == 0 && !cut) Post_Reply::Apply(reward);
        })
        .Screen([&](const Net_Reply& r) {
            m_Reply_Posts = posts;
            m_nReply_Result = r.Result();
            // With a cut list the result can be 0 while reward is still the default, so the screen
            // gets an empty reward, in step with Commit, which applied none.
            m_Reply_Reward = r.Result() == 0 ? reward : Post_Reply::Reward{};
            if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_POST_READ: refused with result %d: nothing granted", r.Result());
            m_bList_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

// ===========================================================================
// head-picture reply
// ===========================================================================

void Scene_Post::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "%s complete", tag.c_str());
    // "list load/player index/row", within the tag's first 32 characters.
    const std::string head = tag.substr(0, 32);
    // For "3/1207/5" a is 1 and b is 6, giving load 3, player 1207 and row 5. Three fields of ten
    // characters and two slashes just fill the 32.
    const size_t a = head.find('/');
    const size_t b = a == std::string::npos ? std::string::npos : head.find('/', a + 1);
    int load = 0, player = 0, row = 0;
    if (b == std::string::npos || !Tag_Number(head.substr(0, a), load) || !Tag_Number(head.substr(a + 1, b - a - 1), player) ||
        !Tag_Number(head.substr(b + 1), row)) {
        QV_LOGE(kTag, "picture reply tag of %zu bytes is not list/player/row: ignored", tag.size());
        return;
    }
    // A row number has meaning only within the list load that asked for the picture; in a newer
    // list the same row may show another post.
    if (load != m_nList_Load) {
        QV_LOGD(kTag, "편지 이미지 싱크 인덱스 다름 : %d != %d", m_nList_Load, load);
        return;
    }
    if (row < 0 || row >= Row_Count() || !m_Rows[static_cast<size_t>(row)].s_pHead) {
        QV_LOGE(kTag, "picture reply names row %d, which shows no post: ignored", row);
        return;
    }
    std::string code;
    bool found = false;
    {
        // The code is copied out under the lock because f points into the shared friend table.
        // strnlen bounds the read in case m_Pic fills its array with no terminator.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* f = g_Info.m_Friend_List.Find_INFO(player)) {
            code.assign(f->m_Pic, strnlen(f->m_Pic, sizeof f->m_Pic));
            found = true;
        }
    }
    engine::Sprite* fresh = RankInfo::createDefaultHead(found ? code.c_str() : "1");
    if (found) {
        fresh->setOpacity(0);
        fresh->runAction(engine::FadeIn::create(1.f));
    }
    fresh->setTextureRect(engine::Rect(0, 0, 110, 110));
    if (g_Client_Type == 2) fresh->setTextureRect(engine::Rect(0, 0, 100, 100));
    // The new head takes the old one's place in the row.
    POST_ROW& r = m_Rows[static_cast<size_t>(row)];
    fresh->setScaleX(r.s_pHead->getScaleX());
    fresh->setScaleY(r.s_pHead->getScaleY());
    fresh->setPosition(r.s_pHead->getPosition());
    // Scale and position have been read by now, and s_pHead is replaced right after the removal so
    // that the row does not go on pointing at the removed sprite.
    r.s_pHead->removeFromParent();
    r.s_pHead = fresh;
    addChild(fresh, 0);
}
