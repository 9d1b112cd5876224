// The lobby's requests: the load chain (the friends and world web requests,
// the rank list 19), the gift requests (73, 53, 55, 51), the review reward
// (77), the random sale (83), the profile (85) and the unsent school rank
// (97), each decoded on its thread and handed to the per-frame process; the
// gift's share post and the lobby's answers to the alarm box.
#include "Scene_Rank.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Choco_Present.h"
#include "Choco_Share.h"
#include "Info.h"
#include "Json_Parse.h"
#include "Lobby_Layout.h"
#include "Net_Request.h"
#include "Net_Thread.h"
#include "Own_Cards.h"
#include "Rank_Web.h"
#include "Settings.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "Web_Request.h"
#include "engine/Clock.h"
#include "engine/Log.h"

using namespace lobby;

// ===========================================================================
// requests
// ===========================================================================

bool Scene_Rank::Start(void* (*fn)(void*), const char* name) {
    // One lobby request at a time. A refused start gives the input back unless
    // a popup is still open (the caller may have taken it already); the caller
    // hides what it showed.
    if (m_Net.Busy()) {
        // The check covers requests of every kind started here, since they share m_Net and
        // m_Thread.
        QV_LOGW(kTag, "Scene_Rank: %s not started, another request still runs", name);
        CHK_FOCUS();
        return false;
    }
    // The input is taken before the thread starts, so a fast reply cannot hand it back before it
    // was taken. On success it stays off until the outcome is processed; true means the thread
    // runs, not that the request succeeded.
    Self_Run(false);
    if (Net_Start(&m_Net, fn, this, &m_Thread)) return true;
    QV_LOGE(kTag, "Scene_Rank: %s could not be started", name);
    CHK_FOCUS();
    return false;
}

void Scene_Rank::Start_Rank_Chain() {
    // The counter spares the web request on most entries. From 3 it goes to 2 and 1, which skip
    // it, and on the third call to 0, which resets it to 3 and asks for the friends again.
    --g_Info.m_Request_RankFriends;
    QV_LOGD(kTag, "Scene_Rank::init: m_Request_RankFriends = %d", g_Info.m_Request_RankFriends);
    Spinner(true);
    if (g_Info.m_Request_RankFriends < 1) {
        g_Info.m_Request_RankFriends = 3;
        Send_Rank_Friends();
    } else {
        // The friends already in memory are used, so the chain goes straight to the rank list.
        // After a web request the same two steps follow in onHttpRequestCompleted_School.
        initGrade();
        Start(&Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST");
    }
}

void Scene_Rank::Send_Rank_Friends() {
    {
        // Request threads walk these tables too, so they are emptied under the record mutex. The
        // inner block releases it before the web request is built and sent.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        g_Info.m_Friend_List.Reset();
        g_Info.m_Friend_Rank_List.Reset();
        g_Info.m_Invite_List.Reset();
    }
    Web_Request req("rankAction_rank.action");
    req.Secret_Param("openid", g_Info.m_Open_ID);
    QV_LOGD(kTag, "Scene_Rank::init: request RankFriends url = %s", req.Log_Url().c_str());
    // The friends and world requests share one handler, which tells them apart by the tag given
    // here.
    req.Send(Rank_Web::TAG_FRIENDS, this, [this](engine::HttpClient* c, engine::HttpResponse* r) { onHttpRequestCompleted_School(c, r); });
}

void Scene_Rank::Send_Rank_World() {
    Web_Request req(Rank_Web::World_Action());
    QV_LOGD(kTag, "Scene_Rank::updateTime_Process: request rank world url = %s", req.Log_Url().c_str());
    req.Send(Rank_Web::TAG_WORLD, this, [this](engine::HttpClient* c, engine::HttpResponse* r) { onHttpRequestCompleted_School(c, r); });
    QV_LOGD(kTag, "Scene_Rank::updateTime_Process: request rank world");
}

void Scene_Rank::Web_Failed(int which, bool transport) {
    QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: fail");
    // Both web requests report to the alarm box as PT_WEB, so this member is what tells
    // Result_Alarm_Box which of them to send again.
    m_Web_Failed = which;
    // A reply that never came can be asked again; one that came unreadable cannot.
    if (gp_Util_Alarm_Box) gp_Util_Alarm_Box->Set_Alarm(transport ? 0 : 3, PT_WEB);
}

void Scene_Rank::onHttpRequestCompleted_School(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "%s complete", tag.c_str());
    // Checked before anything is parsed or committed: a reply that arrives after the player has
    // left must neither fill the tables nor start the next request.
    if (!m_Net.Present()) {
        QV_LOGI(kTag, "Scene_Rank: %s reply after the lobby was left, dropped", tag.c_str());
        return;
    }
    const bool friends = tag == Rank_Web::TAG_FRIENDS;
    // A tag that belongs to neither request is ignored without an alarm.
    if (!friends && tag != Rank_Web::TAG_WORLD) return;
    const int which = friends ? WEB_FRIENDS : WEB_WORLD;
    // A failed transfer and a status other than 200 both count as transport failures, so the alarm
    // gets code 0. The parse failures further down give code 3.
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        QV_LOGE(kTag, "Scene_Rank::onHttpRequestCompleted: %s status %ld", tag.c_str(), response->getResponseCode());
        Web_Failed(which, true);
        return;
    }
    Json::Value root;
    if (!Web_Request::Parse_Reply(response, "Scene_Rank::onHttpRequestCompleted", true, root)) {
        Web_Failed(which, false);
        return;
    }
    if (friends) {
        // The reply is decoded into a local and committed only after it parsed as a whole, so an
        // unreadable one puts nothing into the tables.
        Rank_Web::Friends_Reply reply;
        if (!Rank_Web::Parse_Friends(root, reply)) {
            Web_Failed(which, false);
            return;
        }
        Rank_Web::Commit_Friends(reply);
        m_Web_Failed = WEB_NONE;
        initGrade();
        // The friends reply is the middle of the chain: the rank list request needs the friend
        // table that was just committed.
        Start(&Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST");
        return;
    }
    std::vector<Rank_Web::World_Entry> entries;
    if (!Rank_Web::Parse_World(root, entries)) {
        Web_Failed(which, false);
        return;
    }
    QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_School: list = %zu entries", entries.size());
    Rank_Web::Commit_World(entries);
    m_Web_Failed = WEB_NONE;
    QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_School: rank world over");
    // The world reply ends the chain. The release store comes after the commit, so a thread that
    // reads the flag with acquire also sees the finished table.
    m_Rank_List_Network.store(1, std::memory_order_release);
}

void Scene_Rank::Send_Share() {
    Choco_Share::Post post;
    post.m_App_ID = g_Info.m_Login_Info[1];
    post.m_Open_ID = g_Info.m_Open_ID;
    post.m_Access_Token = g_Info.m_Login_Info[0];
    post.m_Receiver_Open_ID = m_Target_Open_ID;
    // One stamp serves both the post and the logged signature, so the log line belongs to the
    // request that is really sent.
    const engine::TimeOfDay now = engine::timeOfDay();
    const int32_t stamp = Choco_Share::Time_Stamp(now.sec, now.usec);
    const Choco_Share::Sent sent = Choco_Share::Make(post, stamp);
    const Settings& settings = Settings::instance();
    QV_LOGD(kTag, "Scene_Rank: share post %s",
            Choco_Share::Log_Url(settings.Share_Service_URL(), stamp, post.m_App_ID,
                                 Choco_Share::Signature(settings.Share_App_Key(), stamp), post.m_Open_ID)
                .c_str());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(sent.m_Url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders({Web_Request::CONTENT_TYPE});
    request->setRequestData(sent.m_Body.data(), sent.m_Body.size());
    request->setTag(Choco_Share::TAG);
    // The answer goes to a handler that only logs it; the outcome of the share changes nothing in
    // the game's state.
    request->setResponseCallback(this, &Scene_Rank::onHttpRequestCompleted_CHN);
    engine::HttpClient::instance().send(request);
}

void Scene_Rank::onHttpRequestCompleted_CHN(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "JX : %s complete", tag.c_str());
    const std::vector<char>& body = response->responseData();
    // The body is a byte vector without a terminator, so its length is passed as the precision.
    QV_LOGD(kTag, "%.*s", static_cast<int>(body.size()), body.data());
    Json::Value root;
    if (!Json_Parse(body.data(), body.size(), root)) {
        QV_LOGE(kTag, "fail");
        return;
    }
    // Both tags carry the same ret and msg pair and are logged alike.
    if (tag == "tarvo" || tag == Choco_Share::TAG) {
        int ret = 0;
        std::string msg;
        Web_Request::Get_Int(root, "ret", ret);
        Web_Request::Get_Text(root, "msg", msg);
        QV_LOGD(kTag, "CHN : %s => %d : %s", tag.c_str(), ret, msg.c_str());
    } else if (tag == "rank_setinfo") {
        QV_LOGD(kTag, "Scene_Rank::onHttpRequestCompleted_CHN: rank_set user info");
    }
}

void Scene_Rank::Result_Alarm_Box(int packetType, int action) {
    // The spinner goes off for any answer; the web retries below switch it on again themselves.
    Spinner(false);
    if (action == Util_Alarm_Box::ACTION_GIVE_UP) {
        Util_Alarm_Box::Give_Up(this);
        return;
    }
    // Any answer other than give up or retry ends here with just the spinner off.
    if (action != Util_Alarm_Box::ACTION_RETRY) return;
    struct Retry {
        int type;
        void* (*fn)(void*);
        const char* name;
    };
    // Maps the failed packet to the thread function that sends it again. The request is rebuilt
    // from the lobby's members, such as m_Target_Play_Index, so these must still hold the values
    // of the failed try.
    static const Retry kRetry[] = {
        {PT_CS_RANK_LIST, &Scene_Rank::do_Socket_Scene_Rank, "PT_CS_RANK_LIST"},
        {PT_CS_PRESENT_CHOCO_PERMISSION, &Scene_Rank::do_Socket_Choco_CHK, "PT_CS_PRESENT_CHOCO_PERMISSION"},
        {PT_CS_PRESENT_CHOCO, &Scene_Rank::do_Socket_Choco_Present, "PT_CS_PRESENT_CHOCO"},
        {PT_CS_PRESENT_CHOCO_REWARD, &Scene_Rank::do_Socket_Choco_Present_Reward, "PT_CS_PRESENT_CHOCO_REWARD"},
        {PT_CS_OPTION_CHK, &Scene_Rank::do_Socket_Option_CHK, "PT_CS_OPTION_CHK"},
        {PT_CS_REVIEW_REWARD, &Scene_Rank::do_Socket_Review_Reward, "PT_CS_REVIEW_REWARD"},
        {PT_CS_RANDOM_SALE, &Scene_Rank::do_Socket_Random_Sale, "PT_CS_RANDOM_SALE"},
        {PT_CS_PROFILE, &Scene_Rank::do_Socket_Profile, "PT_CS_PROFILE"},
    };
    for (const Retry& r : kRetry) {
        if (r.type != packetType) continue;
        // The result can be ignored, because Start checks the focus itself when it refuses.
        Start(r.fn, r.name);
        return;
    }
    // A type that is neither in the table nor PT_WEB is not repeated.
    if (packetType != PT_WEB) return;
    // The web request that failed goes out again.
    if (m_Web_Failed == WEB_FRIENDS) {
        Spinner(true);
        Send_Rank_Friends();
    } else if (m_Web_Failed == WEB_WORLD) {
        Spinner(true);
        Send_Rank_World();
    }
}

// Makes the static entry function a thread needs: it gets the scene back from the argument, runs
// the NET_ method on that thread and hands its result and packet type to Net_Thread_End. The scene
// must therefore outlive the thread.
#define QV_LOBBY_THREAD(fn, method, type)                                \
    void* Scene_Rank::fn(void* arg) {                                    \
        auto* self = static_cast<Scene_Rank*>(arg);                      \
        Net_Thread_End(&self->m_Net, self->method(), type);              \
        return nullptr;                                                  \
    }
// Each line ties an entry function to its method and packet type. The type has to be the one the
// method sends, since Result_Alarm_Box picks the retry by it.
QV_LOBBY_THREAD(do_Socket_Scene_Rank, NET_RANK_LIST, PT_CS_RANK_LIST)
QV_LOBBY_THREAD(do_Socket_School_Rank, NET_SCHOOL_RANK_LIST, PT_CS_SCHOOL_RANK)
QV_LOBBY_THREAD(do_Socket_Option_CHK, NET_OPTION_CHK, PT_CS_OPTION_CHK)
QV_LOBBY_THREAD(do_Socket_Choco_Present, NET_CHOCO_PRESENT, PT_CS_PRESENT_CHOCO)
QV_LOBBY_THREAD(do_Socket_Choco_Present_Reward, NET_CHOCO_PRESENT_REWARD, PT_CS_PRESENT_CHOCO_REWARD)
QV_LOBBY_THREAD(do_Socket_Choco_CHK, NET_CHOCO_CHK, PT_CS_PRESENT_CHOCO_PERMISSION)
QV_LOBBY_THREAD(do_Socket_Review_Reward, NET_REVIEW_REWARD, PT_CS_REVIEW_REWARD)
QV_LOBBY_THREAD(do_Socket_Random_Sale, NET_RANDOM_SALE, PT_CS_RANDOM_SALE)
QV_LOBBY_THREAD(do_Socket_Profile, NET_PROFILE, PT_CS_PROFILE)
#undef QV_LOBBY_THREAD

int Scene_Rank::NET_RANK_LIST() {
    // Once the list is complete a repeated start returns OK at once, without sending anything or
    // touching the tables.
    if (m_Rank_List_Network.load(std::memory_order_acquire) > 0) return Net_Request::OK;
    // The lambdas below capture these locals by reference, which works because Run finishes with
    // them before this method returns. The other NET_ methods rely on the same.
    Rank_List_Reply t;
    bool worldEmpty = true;
    int friends = 0;
    Net_Request req(PT_CS_RANK_LIST, "PT_CS_RANK_LIST", &m_Net);
    // What was written into the request is kept, because Read_Reply needs it to decode the answer.
    const Rank_List_Codec::Sent sent = Rank_List_Codec::Write_Request(req, "Scene_Rank");
    const int room = Rank_List_Codec::World_Room();
    req.Reply_Buffer(Rank_List_Codec::REPLY_BUFFER)
        .Read_Chunk(Rank_List_Codec::READ_CHUNK)
        .Ints_Before_Result(2)
        .With_Spinner(true)  // off once the friend rows stand
        .On_Reply([&](Net_Reply& r) { Rank_List_Codec::Read_Reply(r, sent, true, room, t); })
        .Commit([&](const Net_Reply&) {
            // Decoding fills only the local reply, this step moves it into the shared tables, and
            // Screen then sets the lobby's members. Screen uses the friend count and the empty
            // flag taken here, so it has to run after it.
            Rank_List_Codec::Commit_Friends(t);
            Rank_List_Codec::Commit_World(t);
            // This is a plain std::mutex, which a thread must not lock twice, so nothing called
            // inside this block may take it again.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            int i = 0;
            for (const Net_Info_Rank* e = g_Info.m_Friend_List.Get_First(); e; e = e->m_pNext, ++i)
                QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST : index = %d, nickname = %s, playindex = %d, lv = %d, charid = %d, charlv = %d",
                        i, e->m_Nickname, e->m_Play_Index, e->m_Lv, e->m_CHAR_ID, e->m_wCHAR_Lv);
            // Every friend gets a row, those the request left out too.
            friends = g_Info.m_Friend_List.m_Count;
            worldEmpty = g_Info.m_World_List.m_Count == 0;
        })
        .Screen([&](const Net_Reply&) {
            m_Rank_List_Count_Max = friends;
            m_Rank_Down_Index = t.m_Rank_Down;
            QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST : m_Rank_Down_Index = %d", m_Rank_Down_Index);
            // The weekly result is copied first and its flag raised last with release, so the
            // lobby's frame cannot see the flag before the rows and the prize.
            if (t.m_Weekly == 1) {
                m_Week_Rows = t.m_Week;
                m_Week_Prize = t.m_Prize;
                m_bWeek_Box_Data.store(1, std::memory_order_release);
            }
            QV_LOGD(kTag, "Scene_Rank::NET_RANK_LIST: END");
            // Without world entries there is nothing more to ask for and the list is complete.
            // Otherwise m_bWorld_Names is raised instead, and m_Rank_List_Network is set later,
            // when the world web reply has been committed.
            if (worldEmpty)
                m_Rank_List_Network.store(1, std::memory_order_release);
            else
                m_bWorld_Names.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_SCHOOL_RANK_LIST() {
    // The defaults stand for an entry without a rank. The picture has the table's own field size,
    // so it can be copied over without loss.
    struct Entry {
        int score = 0, rank = -1, card = -1;
        unsigned short cardLv = 0;
        char pic[sizeof(Net_Info_Rank::m_Pic)] = "";
    };
    std::vector<Entry> entries;
    int flag = 0, week[4] = {0, 0, 0, 0};
    Net_Request req(PT_CS_SCHOOL_RANK, "PT_CS_SCHOOL_RANK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << g_Info.m_Group_Index << g_Info.m_wSchool;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // The count goes out as 16 bits, so it is capped: 70000 entries would otherwise be
        // announced as 4464 (70000 - 65536), while more than that followed.
        const int n = g_Info.m_World_List.m_Count < 0xFFFF ? g_Info.m_World_List.m_Count : 0xFFFF;
        req << static_cast<unsigned short>(n);
        int i = 0;
        for (const Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e && i < n; e = e->m_pNext, ++i)
            req << static_cast<unsigned short>(e->m_Play_Index & 0xFFFF);
        // One slot per index written. The reply carries no indices that are read here, so its
        // entries are matched to the players purely by position.
        entries.resize(static_cast<size_t>(i));
    }
    req.Reply_Buffer(Rank_List_Codec::REPLY_BUFFER)
        .Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            for (Entry& e : entries) {
                r >> e.score >> e.rank;
                // The layout varies: picture, card and level follow only for a rank of 0 or more.
                // Reading them for an entry with -1 would shift every field after it.
                if (e.rank >= 0) r >> e.pic >> e.card >> e.cardLv;
            }
            r >> flag;
            // The four week values are in the stream only when the flag is 1.
            if (flag == 1) r >> week[0] >> week[1] >> week[2] >> week[3];
        })
        .Commit([&](const Net_Reply&) {
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            size_t i = 0;
            // The list is walked in the order used for sending, and the lock was free in between,
            // so the walk stops at the shorter of the two. It depends on the list's order not
            // changing while the request is out.
            for (Net_Info_Rank* e = g_Info.m_World_List.Get_First(); e && i < entries.size(); e = e->m_pNext, ++i) {
                // The score is taken for each entry, but one without a rank keeps its old picture
                // and card.
                e->m_Score = entries[i].score;
                if (entries[i].rank < 0) continue;
                Copy_Text(e->m_Pic, entries[i].pic);
                e->m_CHAR_ID = entries[i].card;
                e->m_wCHAR_Lv = entries[i].cardLv;
            }
        })
        .Screen([&](const Net_Reply&) {
            // The second tab's rows are usable from the lobby's creation on.
            m_School_List_Count_Max = static_cast<int>(entries.size());
            // With a weekly result the input is not handed back here but left to whoever handles
            // that result; without one it is handed back at once.
            if (flag == 1) {
                m_School_Week_First = week[0];
                m_School_Place = week[1];
                m_School_Week_Value[0] = week[2];
                m_School_Week_Value[1] = week[3];
                m_bSchool_Week_Ready.store(1, std::memory_order_release);
            } else {
                m_Net_Input_Back.store(PT_CS_SCHOOL_RANK, std::memory_order_release);
            }
            // Set in both cases and after the row count, so a reader that sees the flag also sees
            // the count.
            m_School_List_Network.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_OPTION_CHK() {
    int gifts = 0, messages = 0;
    Net_Request req(PT_CS_OPTION_CHK, "PT_CS_OPTION_CHK", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Target_Play_Index << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // A refusal brings no counts, so nothing is read for it.
            if (r.Result() == 0) r >> gifts >> messages;
        })
        .Screen([&](const Net_Reply& r) {
            // A refusal only posts the packet type to m_Net_Input_Back. m_bOption_Ready stays
            // untouched, so the numbers of a refused check are not taken for an answer.
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_OPTION_CHK: refused with result %d", r.Result());
                m_Net_Input_Back.store(PT_CS_OPTION_CHK, std::memory_order_release);
                return;
            }
            m_Receiver_Gifts = gifts;
            m_Receiver_Messages = messages;
            m_bOption_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_PRESENT() {
    struct {
        int points = 0, action = 0, seconds = 0;
    } t;
    char nickname[sizeof(Net_Info_Rank::m_Nickname)] = "";
    {
        // The nickname is copied out so the mutex is not held while the request runs. If the
        // player is not in the friend table, an empty name is sent.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* me = g_Info.m_Friend_List.Find_INFO(g_Info.m_Play_Index))
            std::snprintf(nickname, sizeof nickname, "%.*s", static_cast<int>(sizeof me->m_Nickname), me->m_Nickname);
    }
    // Kept in a local so that the cool-down in Commit goes to the player the gift was sent to,
    // even if the target member changes meanwhile.
    const int receiver = m_Target_Play_Index;
    Net_Request req(PT_CS_PRESENT_CHOCO, "PT_CS_PRESENT_CHOCO", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << static_cast<const char*>(nickname) << receiver << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> t.points >> t.action >> t.seconds;
        })
        .Commit([&](const Net_Reply& r) {
            // A refused gift leaves the points and the receiver's cool-down as they were.
            if (r.Result() != 0) return;
            g_Info.m_Present_Point = t.points;
            g_Info.m_Action_Point = t.action;
            Set_Choco_Cool_Down(receiver, static_cast<float>(t.seconds));
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO: refused with result %d", r.Result());
            // Both outcomes go through this one value, so a refusal is reported as GIFT_REFUSED
            // and not through m_Net_Input_Back.
            m_Gift_Result.store(r.Result() == 0 ? GIFT_SENT : GIFT_REFUSED, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_PRESENT_REWARD() {
    struct {
        int points = 0, card = -1, unique = 0;
    } t;
    // Set in Commit and read in Screen, which shows a card only if it was really added.
    bool shown = false;
    Net_Request req(PT_CS_PRESENT_CHOCO_REWARD, "PT_CS_PRESENT_CHOCO_REWARD", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> t.points >> t.card >> t.unique;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            // The points are taken over even if the card turns out to be unknown below.
            g_Info.m_Present_Point = t.points;
            {
                std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
                // The card must be a valid index into a loaded table: with 50 cards, 49 passes
                // while 50 and the default -1 do not. This also makes the cast to unsigned short
                // below harmless for negative values.
                shown = t.card >= 0 && t.card < g_Info.m_CHAR_INFO_Count && g_Info.m_pCHAR_INFO;
            }
            if (!shown) {
                QV_LOGE(kTag, "PT_CS_PRESENT_CHOCO_REWARD: card %d is not in the card table, not kept", t.card);
                return;
            }
            // Called after the inner block has released the record mutex.
            Own_Cards::Append(OWN_CHAR_INFO{t.unique, static_cast<unsigned short>(t.card), 0});
        })
        .Screen([&](const Net_Reply& r) {
            // An unknown card is treated like a refusal: no reward is shown and the input is given
            // back.
            if (r.Result() != 0 || !shown) {
                m_Net_Input_Back.store(PT_CS_PRESENT_CHOCO_REWARD, std::memory_order_release);
                return;
            }
            m_Reward_CHAR_ID = t.card;
            m_bReward_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_CHOCO_CHK() {
    Net_Request req(PT_CS_PRESENT_CHOCO_PERMISSION, "PT_CS_PRESENT_CHOCO_PERMISSION", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Accept_Switch;
    req.With_Spinner().Screen([&](const Net_Reply& r) {
        if (r.Result() != 0) {
            QV_LOGW(kTag, "PT_CS_PRESENT_CHOCO_PERMISSION: refused with result %d", r.Result());
            // Raised before the input is handed back, so a reader that sees the store below also
            // sees the refusal.
            m_bSwitch_Refused.store(1, std::memory_order_release);
        }
        // Runs for success and refusal alike, since nothing further is shown for this request.
        m_Net_Input_Back.store(PT_CS_PRESENT_CHOCO_PERMISSION, std::memory_order_release);
    });
    return req.Run();
}

int Scene_Rank::NET_REVIEW_REWARD() {
    int jewels = 0;
    Net_Request req(PT_CS_REVIEW_REWARD, "PT_CS_REVIEW_REWARD", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> jewels;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() == 0) g_Info.Set_Star(jewels);
        })
        .Screen([&](const Net_Reply& r) {
            // One of the two is stored, not both: success leaves the input to the step that shows
            // the reward, a refusal returns it directly.
            if (r.Result() == 0)
                m_bReview_Reward_Ready.store(1, std::memory_order_release);
            else
                m_Net_Input_Back.store(PT_CS_REVIEW_REWARD, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_RANDOM_SALE() {
    int jewels = 0;
    Net_Request req(PT_CS_RANDOM_SALE, "PT_CS_RANDOM_SALE", &m_Net);
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) r >> jewels;
        })
        .Commit([&](const Net_Reply& r) {
            if (r.Result() != 0) return;
            // Set_Star is called before the lock is taken, so it does not run with the record
            // mutex held.
            g_Info.Set_Star(jewels);
            // The lobby's frame reads the offer: both under the record mutex.
            std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
            g_Info.m_Random_Sale_Offer = 0;
        })
        .Screen([&](const Net_Reply& r) {
            // There are three outcomes: 0 means bought, 1 raises the shortage flag, and anything
            // else just gives the input back. The offer is cleared only for 0, so it survives the
            // other two.
            if (r.Result() == 0)
                m_bOffer_Result_Ready.store(1, std::memory_order_release);
            else if (r.Result() == 1)
                m_bSale_Shortage.store(1, std::memory_order_release);
            else
                m_Net_Input_Back.store(PT_CS_RANDOM_SALE, std::memory_order_release);
        });
    return req.Run();
}

int Scene_Rank::NET_PROFILE() {
    struct {
        // The defaults mean no card, and the fields' types decide how each value is read from the
        // reply.
        int card[2] = {-1, -1};
        unsigned char lv[2] = {0, 0};
        int school = 0;
    } t;
    QV_LOGD(kTag, "Scene_Rank::NET_PROFILE: PT_CS_PROFILE, playIndex = %d, groupIndex = %d", m_Target_Play_Index,
            m_Target_Group_Index);
    Net_Request req(PT_CS_PROFILE, "PT_CS_PROFILE", &m_Net);
    // The targets were set by Open_Player_Info, and a retry from the alarm box uses them again.
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << m_Target_Play_Index << m_Target_Group_Index;
    req.Ints_Before_Result(2)
        .With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            // Each card is followed by its own level, and the school comes last; the order of the
            // reads has to stay that of the reply.
            if (r.Result() == 0) r >> t.card[0] >> t.lv[0] >> t.card[1] >> t.lv[1] >> t.school;
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                m_Net_Input_Back.store(PT_CS_PROFILE, std::memory_order_release);
                return;
            }
            // There is no Commit step: the profile goes only into the lobby's members, not into
            // the shared tables. The ready flag is stored after all of them, so the frame reads a
            // complete set.
            for (int k = 0; k < 2; ++k) {
                m_Profile_CHAR_ID[k] = t.card[k];
                m_Profile_CHAR_Lv[k] = t.lv[k];
            }
            m_Profile_School = t.school;
            m_bProfile_Ready.store(1, std::memory_order_release);
        });
    return req.Run();
}
