/*
 * Checks how a game request is sent and answered, using a scripted server on the loopback address.
 * A Net_Request collects its fields, Run sends them and passes a good reply to the On_Reply,
 * Commit and Screen callbacks, and the returned outcome decides which alarm a screen shows.
 * Send_Test wraps that path; the fixtures call it directly, on an async thread, in work turns, or
 * through Net_Start and Net_Thread_End. The server list, log watchers and alarm layers are shared
 * by the process, so fixtures set them up and take them back, and time limits run on a fake clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Net_Owner.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Net_Server_Info.h"
#include "Net_Thread.h"
#include "Random_Draw.h"
#include "Scene_Base.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Work_Threads.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "engine/WorkTurns.h"
#include "peers/Game_Server_Peer.h"

using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

// Replaces the whole server list with one loopback entry for each port, in that order, so a
// position in the vector is the server index. An empty vector leaves no server to choose.
void Use_Servers(const std::vector<int>& ports) {
    std::vector<GAME_SERVER_INFO> s(ports.size());
    for (size_t i = 0; i < ports.size(); ++i) {
        s[i] = GAME_SERVER_INFO{};
        std::strcpy(s[i].m_IP, "127.0.0.1");
        s[i].m_Port = ports[i];
    }
    Set_GAME_SERVER_INFO(s.data(), static_cast<int>(s.size()));
}

// Copies the marks under the lock, since request threads change them: 0 is a usable server, -1 one
// whose connection failed.
std::vector<int> Server_List() {
    std::lock_guard<std::mutex> lock(Net_Server_Mutex());
    return std::vector<int>(g_pGAME_SERVER_List, g_pGAME_SERVER_List + g_GAME_SERVER_INFO_Count_Max);
}

// ---- Server choice ---------------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::vector<int> list;
    // Scripted random numbers, used up in order. The second matters only when the first lands on a
    // failed server.
    std::vector<long> draws;
    int expected;
};
// Test names carry the case name; keep the raw bytes out of the listing.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Server_Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Server_Choice, AvoidsFailedServers) {
    const ChoiceCase& c = GetParam();
    // The port is arbitrary, because choosing an index opens no connection. The list must be
    // installed before the marks are written below.
    Use_Servers(std::vector<int>(c.list.size(), 1000));
    {
        std::lock_guard<std::mutex> lock(Net_Server_Mutex());
        for (size_t i = 0; i < c.list.size(); ++i) g_pGAME_SERVER_List[i] = c.list[i];
    }
    QV_Random_Script(c.draws);
    EXPECT_EQ(Make_Server_Index(), c.expected);
    QV_srand48(1);
}

// A draw is reduced by the number of servers, so 7 among four gives 3. When the first draw hits a
// failed server, the second sets where the search goes on: with servers 1 and 2 usable, a second
// draw of 3 finds nothing from there and falls back to 2. If all have failed the first draw
// stands, so a request still has a server to try; only an empty list gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Server_Choice,
    ::testing::Values(ChoiceCase{"firstDrawUsable", {0, 0, 0}, {2}, 2},
                      ChoiceCase{"drawTakenModuloCount", {0, 0, 0, 0}, {7}, 3},
                      ChoiceCase{"firstFailedTakesTheOther", {-1, 0}, {0, 0}, 1},
                      ChoiceCase{"allFailedGivesFirstDraw", {-1, -1}, {1, 0}, 1},
                      ChoiceCase{"lastUsableFromSecondDraw", {-1, 0, 0, -1}, {0, 2}, 2},
                      ChoiceCase{"noneAfterSecondDrawLooksBefore", {-1, 0, 0, -1}, {0, 3}, 2},
                      ChoiceCase{"noneAtAll", {}, {0}, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

// ---- The request procedure against the loopback peer ------------------------

struct Sent {
    // The -1 values show that a callback did not run: result and choco are set only by Commit, and
    // screen only by the Screen part.
    int outcome = -1;
    int result = -1;
    int choco = -1;
    std::string name;
    bool screen = false;
};

// A request of type 11 with the fields byte 3, int 77, text "nick"; its reply
// carries the result byte, int Choco and a text of at most 7 bytes.
Sent Send_Test(Net_Owner* owner = nullptr, const std::function<void(Net_Request&)>& tweak = {}) {
    Sent s;
    // The reply is first read into this holding place and copied out only in Commit, so a broken
    // or refused reply leaves the result untouched.
    struct {
        int choco = 0;
        char name[8] = {};
    } t;
    Net_Request req(11, "PT_CS_GAME_START", owner);
    // The C++ type of each value sets its width on the wire: one byte, then four, then the text
    // with its zero byte.
    req << static_cast<unsigned char>(3) << 77 << "nick";
    req.On_Reply([&](Net_Reply& r) { r >> t.choco >> t.name; })
        .Commit([&](const Net_Reply& r) {
            s.result = r.Result();
            s.choco = t.choco;
            s.name = t.name;
        })
        .Screen([&](const Net_Reply&) { s.screen = true; });
    // Runs after the standard setup, so a test can append fields or replace a callback set above.
    if (tweak) tweak(req);
    s.outcome = req.Run();
    return s;
}

// The payload is one result byte, four for the int and the text with its zero. For "bob" that is
// 9, and with the four-byte header 13.
std::string Reply(int result, int choco = 9, const std::string& name = "bob") {
    return Peer_Frame(11).u8(result).i32(choco).text(name).Bytes();
}

// Gives each test a listening peer as its only server and collects packet lines and warnings. The
// watchers may be called from a request's own thread, so both lists are written and read under
// m_Mutex.
class Request : public ::testing::Test {
protected:
    void SetUp() override {
        m_Port = m_Peer.Listen();
        ASSERT_NE(m_Port, 0);
        // The port is known only once the peer listens, so the server list is set after it.
        Use_Servers({m_Port});
        engine::setPacketLineWatcher([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.push_back(line);
        });
        engine::setLogWatcher(
            [this](const std::string& line) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Log.push_back(line);
            },
            engine::LogLevel::Warn);
    }
    void TearDown() override {
        // Both watchers capture the fixture, so they go first; a line logged while the peer stops
        // then no longer reaches it.
        engine::setLogWatcher(nullptr);
        engine::setPacketLineWatcher(nullptr);
        m_Peer.Stop();
        Use_Servers({});
    }
    void Reply_With(Peer_Reply r) {
        // The reply is captured by value, so every request of type 11 gets the same answer for the
        // rest of the test.
        m_Peer.On(11, [r](const peers::Peer_Request&) { return r; });
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }
    // Warnings and errors logged so far.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Log;
    }
    // Runs the test request on a thread of its own, as the game does.
    std::future<Sent> Send_Async(Net_Owner* owner = nullptr) {
        // A future from std::async waits for its thread when it is destroyed, so the request
        // cannot outlive the test. The owner is passed as a plain pointer and must live as long.
        return std::async(std::launch::async, [owner] { return Send_Test(owner); });
    }

    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Log;
};

TEST_F(Request, SendsTheFrameAndCommitsTheReply) {
    Reply_With(Peer_Reply::Answer(Reply(0, 42, "bob")));
    const Sent s = Send_Test();
    EXPECT_EQ(s.outcome, 0);
    EXPECT_EQ(s.choco, 42);
    EXPECT_EQ(s.name, "bob");
    EXPECT_TRUE(s.screen);

    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The length 0C is 12 bytes after the four-byte header, and 77 is 4D with its low byte first.
    // The explicit 16 keeps the zero bytes inside the literal.
    EXPECT_EQ(reqs[0].m_Frame, std::string("\x0C\x00\x0B\x00\x88\x08\x03\x4D\x00\x00\x00nick\x00", 16));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"PT_CS_GAME_START : 보낸 메세지 --> 11 (16)\n", "받은 메세지 --> 11 (13)\n"}));
}

struct ResultCase {
    int result;
    int outcome;
    bool committed;
};

// Takes each result byte to its outcome, and shows which of them reach the request's own
// callbacks.
class Request_Result : public Request, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Request_Result, MapsTheResultByte) {
    const ResultCase& c = GetParam();
    Reply_With(Peer_Reply::Answer(Reply(c.result)));
    const Sent s = Send_Test();
    EXPECT_EQ(s.outcome, c.outcome);
    EXPECT_EQ(s.result, c.committed ? c.result : -1);
    EXPECT_EQ(s.screen, c.committed);
    // The server did answer, so even a refusal leaves it unmarked and open to the next choice.
    EXPECT_EQ(Server_List(), std::vector<int>{0});
}

// 255, 250 and 240 are handled by the procedure itself and give the outcomes 2, 3 and 4 without a
// commit. Any other byte, such as 7, counts as answered, and the request reads its meaning from
// Result.
INSTANTIATE_TEST_SUITE_P(Cases, Request_Result,
                         ::testing::Values(ResultCase{0, 0, true}, ResultCase{255, 2, false}, ResultCase{250, 3, false},
                                           ResultCase{240, 4, false},
                                           // A request-specific refusal reaches the request's own handling.
                                           ResultCase{7, 0, true}));

TEST_F(Request, OwnResultReachesTheCallbacks) {
    Reply_With(Peer_Reply::Answer(Peer_Frame(11).u8(255).Bytes()));
    const Sent s = Send_Test(nullptr, [](Net_Request& r) {
        // Claiming 255 sends it to the callbacks instead of ending as outcome 2. The reader is
        // replaced as well, because this reply holds only the result byte and the usual int and
        // text would run past its end.
        r.Own_Result(255).On_Reply([](Net_Reply&) {});
    });
    EXPECT_EQ(s.outcome, 0);
    EXPECT_EQ(s.result, 255);
}

TEST_F(Request, FieldsBeforeTheResultByte) {
    int pre[2] = {0, 0};
    auto before = [&](Net_Request& r) {
        // The two ints stand ahead of the result byte, so the procedure must be told of them or it
        // would take the first byte of -5 for the result.
        r.Ints_Before_Result(2).Commit([&](const Net_Reply& rep) { pre[0] = rep.Pre_Int(0), pre[1] = rep.Pre_Int(1); });
    };
    Reply_With(Peer_Reply::Answer(Peer_Frame(11).i32(-5).i32(6).u8(0).i32(1).text("x").Bytes()));
    EXPECT_EQ(Send_Test(nullptr, before).outcome, 0);
    EXPECT_EQ(pre[0], -5);
    EXPECT_EQ(pre[1], 6);

    pre[0] = pre[1] = 0;
    // The refusal is found behind the two ints. Commit does not run for it, so both values keep
    // the 0 set just before.
    Reply_With(Peer_Reply::Answer(Peer_Frame(11).i32(-5).i32(6).u8(240).Bytes()));
    EXPECT_EQ(Send_Test(nullptr, before).outcome, 4);
    EXPECT_EQ(pre[0], 0);
}

TEST_F(Request, ReplyInThreePiecesIsCompleteAfterTheThird) {
    engine::ScopedFakeClock clock;  // never stepped: only the framing can end the wait
    Peer_Frame f(11);
    // The payload is padded from 9 to 104 bytes, which makes a frame of 108.
    f.u8(0).i32(5).text("bob").raw(std::string(104 - 9, 'x'));
    ASSERT_EQ(f.Payload().size(), 104u);
    // The first piece ends inside the four-byte header, the second stops at byte 103 and the third
    // completes the 108. The peer then holds the connection open, so the end must be found from
    // the declared length and not from a close.
    Reply_With(Peer_Reply::Answer(f.Bytes()).In_Pieces({3, 100, 5}, 20).Then_Hold());
    auto fut = Send_Async();
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Sent s = fut.get();
    EXPECT_EQ(s.outcome, 0);
    EXPECT_EQ(s.choco, 5);
    EXPECT_EQ(Lines().back(), "받은 메세지 --> 11 (108)\n");
}

TEST_F(Request, SlowReplyWithinTheLimitIsTaken) {
    engine::ScopedFakeClock clock;
    Reply_With(Peer_Reply::Answer(Reply(0, 6)).After_Ms(150));
    auto fut = Send_Async();
    // The clock may move only once the request has reached the peer; a step before that would not
    // fall into the wait for the reply.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    // The reply is delayed by 150 real milliseconds, while the fake clock goes to 29 seconds, just
    // under the limit of 30.
    clock->step(29.0);
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(fut.get().choco, 6);
}

TEST_F(Request, SilentServerTimesOutAfterThirtySeconds) {
    engine::ScopedFakeClock clock;
    Reply_With(Peer_Reply::Silent());
    auto fut = Send_Async();
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    // Gives the request thread time to enter its wait for the reply, so that the wait begins
    // before the clock is stepped.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clock->step(29.5);
    // Half a second short of the limit the request must still be waiting.
    EXPECT_EQ(fut.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    double stepped = 29.5;
    // Steps in single seconds with a real pause between them, so the thread can notice each step.
    // The bound of 120 ends the loop if the request never gives up.
    while (fut.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready && stepped < 120) {
        clock->step(1.0);
        stepped += 1.0;
    }
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(fut.get().outcome, 5);
    // A timeout does not mark the server as failed; a connection that cannot be made does.
    EXPECT_EQ(Server_List(), std::vector<int>{0});
}

struct FaultCase {
    const char* name;
    Peer_Reply reply;
    int outcome;
};

class Request_Fault : public Request, public ::testing::WithParamInterface<FaultCase> {};

// Each of these ends without waiting for the response limit: the fake clock never moves.
TEST_P(Request_Fault, EndsAtOnce) {
    engine::ScopedFakeClock clock;
    Reply_With(GetParam().reply);
    auto fut = Send_Async();
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Sent s = fut.get();
    EXPECT_EQ(s.outcome, GetParam().outcome);
    // None of the faulty replies may reach Commit or Screen, even when the result byte itself
    // arrived.
    EXPECT_EQ(s.result, -1);
    EXPECT_FALSE(s.screen);
}

// A connection closed early gives 5, the same as a timeout, while a reply that arrives but cannot
// be used gives 3. The declared 9000 bytes exceed the default 8192-byte buffer and are refused
// from the header alone, and the short reply offers two bytes where the int needs four.
INSTANTIATE_TEST_SUITE_P(
    Cases, Request_Fault,
    ::testing::Values(
        FaultCase{"closedBeforeComplete", Peer_Reply::Close(Reply(0).substr(0, 6)), 5},
        FaultCase{"closedBeforeHeader", Peer_Reply::Close(std::string("\x09", 1)), 5},
        FaultCase{"closedWithoutAnswer", Peer_Reply::Close(), 5},
        FaultCase{"lengthAboveReplyBuffer", Peer_Reply::Answer(Peer_Frame(11).u8(0).Bytes(9000)).Then_Hold(), 3},
        FaultCase{"otherPacketType", Peer_Reply::Answer(Peer_Frame(13).u8(0).i32(1).text("x").Bytes()).Then_Hold(), 3},
        FaultCase{"textWithoutZeroByte", Peer_Reply::Answer(Peer_Frame(11).u8(0).i32(1).raw("bob").Bytes()), 3},
        FaultCase{"shortReply", Peer_Reply::Answer(Peer_Frame(11).u8(0).u16(1).Bytes()), 3},
        FaultCase{"noResultByte", Peer_Reply::Answer(Peer_Frame(11).Bytes()), 3}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

// ---- In turns, as the headless run's frame loop gives them --------------------

// Requests started as a screen starts them (Net_Start) while the frame loop
// gives turns: each is over, or waits on the clock, once a settle returns.
class Request_Turns : public Request {
protected:
    // One request and its result. The request thread writes sent, so the test reads it only after
    // a settle has let that thread finish.
    struct Started {
        Request_Turns* test = nullptr;
        int id = 0;
        Sent sent;
    };
    static void* Run(void* arg) {
        auto* s = static_cast<Started*>(arg);
        // The id is appended behind the standard fields, which lets the peer tell requests of one
        // type apart.
        s->sent = Send_Test(nullptr, [s](Net_Request& r) { r << s->id; });
        // Counted before the thread is ended, so a request that runs after this one already sees
        // the reply as taken.
        s->test->m_Replied.fetch_add(1);
        // No owner and a silent end: the outcome is kept in Started, and no alarm box is asked
        // for.
        Net_Thread_End(nullptr, s->sent.outcome, 11, true);
        return nullptr;
    }
    Started& Start() {
        // Held by unique_ptr so that the address stays valid when the vector grows; the running
        // thread and the caller both keep it.
        m_Started.push_back(std::make_unique<Started>());
        Started& s = *m_Started.back();
        s.test = this;
        s.id = static_cast<int>(m_Started.size());
        EXPECT_TRUE(Net_Start(nullptr, &Request_Turns::Run, &s));
        return s;
    }
    // The request id a frame of the peer carries (the int after the test's fields).
    static int Id_Of(const peers::Peer_Request& r) {
        int id = 0;
        // The standard fields fill the frame up to byte 16, header included, so the appended int
        // starts there. It is copied out because that address need not be aligned for an int.
        std::memcpy(&id, r.m_Frame.data() + 16, sizeof id);
        return id;
    }

    // As members, clock and turns are in force before SetUp runs and until after TearDown.
    engine::ScopedFakeClock m_Clock;
    engine::ScopedWorkTurns m_Turns;
    std::vector<std::unique_ptr<Started>> m_Started;
    std::atomic<int> m_Replied{0};  // requests that had their reply
};

TEST_F(Request_Turns, ASlowReplyIsTakenInTheSettleThatRunsTheRequest) {
    Reply_With(Peer_Reply::Answer(Reply(0, 6)).After_Ms(150));
    Started& s = Start();
    // The reply takes 150 real milliseconds, yet one settle is enough: it returns only when the
    // request is over, and the fake clock has not moved.
    m_Turns->settle();
    EXPECT_EQ(Work_Threads_Running(), 0);
    EXPECT_EQ(s.sent.outcome, 0);
    EXPECT_EQ(s.sent.choco, 6);
}

TEST_F(Request_Turns, RequestsStartedTogetherRunOneAfterTheOtherInTheirOrder) {
    // Each request as it reaches the peer, and how many replies had been taken
    // by then; the first reply is slow, so one running beside it would overtake it.
    std::vector<std::pair<int, int>> arrived;
    std::mutex mutex;
    m_Peer.On(11, [&](const peers::Peer_Request& r) {
        std::lock_guard<std::mutex> lock(mutex);
        // Records who arrived and how many replies had been taken by then. Two requests running
        // side by side would show the same count.
        arrived.emplace_back(Id_Of(r), m_Replied.load());
        // Sends the id back as the Choco value, so each request can be checked for having received
        // its own reply.
        return Peer_Reply::Answer(Reply(0, Id_Of(r))).After_Ms(arrived.size() == 1 ? 100 : 0);
    });
    Started& first = Start();
    Started& second = Start();
    Started& third = Start();
    m_Turns->settle();
    EXPECT_EQ(Work_Threads_Running(), 0);
    std::lock_guard<std::mutex> lock(mutex);
    // Request n may arrive only after n - 1 replies were taken, hence 0, 1 and 2.
    EXPECT_EQ(arrived, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(first.sent.choco, 1);
    EXPECT_EQ(second.sent.choco, 2);
    EXPECT_EQ(third.sent.choco, 3);
}

TEST_F(Request_Turns, ASilentPeerLeavesTheFramesToRunTheLimitOut) {
    Reply_With(Peer_Reply::Silent());
    Started& s = Start();
    // The peer marked the connection quiet: the settle does not wait for it.
    m_Turns->settle();
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    // The settle has returned, but the request is still open: it can end only when the clock
    // reaches its limit.
    EXPECT_EQ(Work_Threads_Running(), 1);
    m_Clock->step(29.9);
    m_Turns->settle();
    EXPECT_EQ(Work_Threads_Running(), 1);
    // 29.9 + 0.2 = 30.1 seconds, just past the limit of 30, so the next settle lets the request
    // end.
    m_Clock->step(0.2);
    m_Turns->settle();
    EXPECT_EQ(Work_Threads_Running(), 0);
    EXPECT_EQ(s.sent.outcome, Net_Request::TIMEOUT);
    for (const std::string& line : Log()) EXPECT_EQ(line.find("no word from the peer"), std::string::npos) << line;
}

// A reply source hands over bytes in place of a connection, and they pass through the same framing
// checks. Split, cut off, mistyped, oversized and refused replies therefore give the outcomes they
// give from a real peer.
TEST_F(Request, AReplySourceStandsInForTheServerThroughTheSameReassembly) {
    struct Case {
        const char* name;
        std::string bytes;
        // How many bytes one read hands over; 0 gives the whole reply at once.
        int chunk;
        int outcome;
        int choco;  // committed, -1 nothing
    } cases[] = {
        {"whole reply at once", Reply(0, 42), 0, 0, 42},
        {"one byte a read", Reply(0, 43), 1, 0, 43},
        {"closed before complete", Reply(0, 44).substr(0, 7), 3, 5, -1},
        {"other packet type", Peer_Frame(13).u8(0).i32(1).text("x").Bytes(), 0, 3, -1},
        {"declared beyond the reply buffer", Peer_Frame(11).u8(0).Bytes(9000), 0, 3, -1},
        {"refused", Reply(250), 2, 3, -1},
    };
    // The source is global and its function refers to variables of the loop, so it must be gone
    // when the test ends, even when it ends early.
    struct Unset {
        ~Unset() { Set_Net_Reply_Source(nullptr); }
    } unset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned short> asked;
        Set_Net_Reply_Source([&](unsigned short type, Net_Reply_Bytes& reply) {
            asked.push_back(type);
            // Only the address is passed on. The bytes belong to the case table, which outlives
            // the request.
            reply.data = c.bytes.data();
            reply.size = static_cast<int>(c.bytes.size());
            reply.chunk = c.chunk;
            return true;
        });
        const Sent s = Send_Test();
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(c.choco < 0 ? -1 : s.choco, c.choco);
        EXPECT_EQ(asked, std::vector<unsigned short>{11});
    }
    EXPECT_TRUE(m_Peer.Requests().empty()) << "no server asked while the source answers";
    // A source that declines leaves the request to its server.
    Set_Net_Reply_Source([](unsigned short, Net_Reply_Bytes&) { return false; });
    Reply_With(Peer_Reply::Answer(Reply(0, 45)));
    EXPECT_EQ(Send_Test().choco, 45);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Request, FieldsPastTheFrameKeepTheRequestFromGoingOut) {
    Reply_With(Peer_Reply::Answer(Reply(0)));
    // 12 bytes are written before: 2044 more ints fill the 8188-byte payload.
    const Sent s = Send_Test(nullptr, [](Net_Request& r) {
        // 12 + 2044 * 4 = 8188 bytes fill the payload, so the last 56 of the 2100 ints find no
        // room: 56 * 4 = 224 bytes.
        for (int i = 0; i < 2100; ++i) r << i;
    });
    EXPECT_EQ(s.outcome, Net_Request::INFO_ERROR);
    EXPECT_EQ(s.result, -1);
    EXPECT_FALSE(s.screen);
    // The overflow is noticed before a server is contacted, so a truncated frame never leaves the
    // game and no server is marked for it.
    EXPECT_EQ(m_Peer.Accepted(), 0) << "no connection was made";
    EXPECT_TRUE(Lines().empty()) << "no packet line: nothing went out";
    EXPECT_EQ(Server_List(), std::vector<int>{0});
    // One line for the first refused field, not one for each of the 56, and one from the request
    // giving the total that did not fit.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "E WM_Packet: packet type 11: a 4-byte field past the frame refused (8188 of 8188 payload bytes used)",
                         "E Net: PT_CS_GAME_START: 224 bytes did not fit its 8192-byte frame: not sent"}));

    // The next request of the screen is built afresh and goes out.
    EXPECT_EQ(Send_Test().outcome, 0);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Request, LongTextIsCutToItsField) {
    Reply_With(Peer_Reply::Answer(Reply(0, 1, "a name far too long")));
    const Sent s = Send_Test();
    EXPECT_EQ(s.outcome, 0);
    // The field has 8 bytes and one is kept for the ending zero, so 7 characters remain, the last
    // of them a blank.
    EXPECT_EQ(s.name, "a name ");
}

TEST_F(Request, LargeReplyFitsALargeBuffer) {
    Peer_Frame f(11);
    // The payload is 9 + 20000 bytes, far more than one default buffer holds, and it arrives in
    // several pieces.
    f.u8(0).i32(3).text("bob").raw(std::string(20000, 'r'));
    Reply_With(Peer_Reply::Answer(f.Bytes()).In_Pieces({9000, 9000}));
    EXPECT_EQ(Send_Test().outcome, 3);  // above the default 8192-byte buffer
    // The same reply passes once the request asks for more room, so the limit belongs to the
    // request and not to the framing.
    const Sent s = Send_Test(nullptr, [](Net_Request& r) { r.Reply_Buffer(58019).Read_Chunk(58019); });
    EXPECT_EQ(s.outcome, 0);
    EXPECT_EQ(s.choco, 3);
}

TEST_F(Request, RefusedConnectionMarksTheServer) {
    const int refusing = m_Peer.Refusing_Port();
    Use_Servers({refusing, m_Port});
    Reply_With(Peer_Reply::Answer(Reply(0)));
    // Draw 0 picks the refusing server, which stands first in the list.
    QV_Random_Script({0});
    EXPECT_EQ(Send_Test().outcome, 1);
    EXPECT_EQ(Server_List(), (std::vector<int>{-1, 0}));
    // The error is told by its number, its text and the address tried.
    EXPECT_EQ(Log(), std::vector<std::string>{"E Net: SOCKET CONNECT ERROR = " + std::to_string(ECONNREFUSED) + " (" +
                                              std::strerror(ECONNREFUSED) + ") from 127.0.0.1:" + std::to_string(refusing)});
    // The next choice avoids it.
    QV_Random_Script({0, 0});
    EXPECT_EQ(Send_Test().outcome, 0);
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Request, NoServerOrBadAddressIsAConnectionFailure) {
    Use_Servers({});
    EXPECT_EQ(Send_Test().outcome, 1);
    // An entry with port 0 fails like a refused connection and is marked. With the empty list
    // above there is nothing to mark.
    Use_Servers({0});
    EXPECT_EQ(Send_Test().outcome, 1);
    EXPECT_EQ(Server_List(), std::vector<int>{-1});
}

TEST_F(Request, AuthenticationServerIsNeverMarked) {
    AUTH_SERVER_INFO a{};
    std::strcpy(a.m_IP, "127.0.0.1");
    a.m_Port = m_Peer.Refusing_Port();
    Set_AUTH_SERVER_INFO(&a, 1);
    // The failed connection went to the authentication server, so the game server's mark must stay
    // 0.
    EXPECT_EQ(Send_Test(nullptr, [](Net_Request& r) { r.To_Auth_Server(); }).outcome, 1);
    EXPECT_EQ(Server_List(), std::vector<int>{0});

    a.m_Port = m_Port;
    Set_AUTH_SERVER_INFO(&a, 1);
    Reply_With(Peer_Reply::Answer(Reply(0)));
    EXPECT_EQ(Send_Test(nullptr, [](Net_Request& r) { r.To_Auth_Server(); }).outcome, 0);
    Set_AUTH_SERVER_INFO(nullptr, 0);
    // Without an authentication server the request fails, although a game server is listening; it
    // does not fall back to the other list.
    EXPECT_EQ(Send_Test(nullptr, [](Net_Request& r) { r.To_Auth_Server(); }).outcome, 1);
}

TEST_F(Request, LeftScreenGetsNoScreenPart) {
    Reply_With(Peer_Reply::Answer(Reply(0, 8)));
    Net_Owner owner;
    // The owner leaves before the request runs, which is the earliest a screen can go.
    owner.Leave();
    const Sent s = Send_Test(&owner);
    EXPECT_EQ(s.outcome, 0);
    EXPECT_EQ(s.choco, 8);  // the g_Info part still applies
    EXPECT_FALSE(s.screen);
}

// ---- Thread side: alarm kinds, spinner, the shared layers ---------------------

TEST(Net_Thread, AlarmKindOfEachOutcome) {
    // Indexed by outcome; -1 means that no box opens. The order is not the same on both sides:
    // outcome 3 gives kind 3, while outcome 4 gives kind 2.
    const int kinds[] = {-1, 0, 1, 3, 2, 4, -1};
    for (int outcome = 0; outcome <= 6; ++outcome) EXPECT_EQ(Net_Alarm_Kind(outcome), kinds[outcome]) << outcome;
}

// Runs requests the way a screen does, through Net_Start and Net_Thread_End. The alarm box and
// spinner belong to the test, and frames are run by hand, because the steps a thread posts take
// effect only in a frame.
class Request_Thread : public Request, protected game_test_fixture::Own_Alarm_Layers {
protected:
    void SetUp() override {
        Request::SetUp();
        Install_Alarm_Layers();
    }
    void TearDown() override {
        // What a thread still posts goes to this test's layers, not the kept ones.
        m_Peer.Stop();
        Wait_For_Threads();
        m_Kit.frames(2);
        Restore_Alarm_Layers();
        Request::TearDown();
    }
    // Runs the request as a game screen does and waits for its thread to end.
    void Run_Thread(Net_Owner& owner, bool silent = false) {
        // Both members are read by the request thread, so they are set before it starts.
        m_bSilent = silent;
        m_pOwner = &owner;
        ASSERT_TRUE(Net_Start(&owner, &Request_Thread::do_Socket_Test, this));
        Wait_For_Threads();
        m_Kit.seconds(0.2f);  // the posted steps, then the box's opening
        ASSERT_FALSE(owner.Busy());
    }
    static void* do_Socket_Test(void* arg) {
        auto* self = static_cast<Request_Thread*>(arg);
        const Sent s = Send_Test(self->m_pOwner, [](Net_Request& r) { r.With_Spinner(); });
        Net_Thread_End(self->m_pOwner, s.outcome, 11, self->m_bSilent);
        return nullptr;
    }
    bool Spinner_Shown() const { return m_pSpinner->Get_Spinner()->isVisible(); }
    // Until every request thread has ended: its owner stops being busy before
    // the thread posts its alarm and its screen's release.
    static void Wait_For_Threads() {
        // Waits at most 2000 * 5 ms, about ten seconds, so a thread that hangs fails the check
        // below instead of blocking the run.
        for (int i = 0; i < 2000 && Work_Threads_Running() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(Work_Threads_Running(), 0);
    }

    engine::TestKit m_Kit;
    Net_Owner* m_pOwner = nullptr;
    bool m_bSilent = false;
};

TEST_F(Request_Thread, LoginExpiredOpensTheBoxAndKeepsTheSpinner) {
    // Result 240 becomes outcome 4, which opens a box of kind 2. The box also keeps the packet
    // type, so it is known which request failed.
    Reply_With(Peer_Reply::Answer(Reply(240)));
    Net_Owner owner;
    Run_Thread(owner);
    EXPECT_TRUE(m_pBox->isVisible());
    EXPECT_EQ(m_pBox->Get_Kind(), 2);
    EXPECT_EQ(m_pBox->Get_Packet_Type(), 11);
    EXPECT_TRUE(Spinner_Shown());
}

TEST_F(Request_Thread, SuccessHidesTheSpinnerAndOpensNothing) {
    Reply_With(Peer_Reply::Answer(Reply(0)));
    Net_Owner owner;
    Run_Thread(owner);
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(Request_Thread, SilentRequestAndLeftScreenOpenNoBox) {
    Reply_With(Peer_Reply::Answer(Reply(250)));
    Net_Owner owner;
    Run_Thread(owner, true);
    EXPECT_FALSE(m_pBox->isVisible());
    // The silent end suppresses only the box. The spinner stays up after the refusal, so a silent
    // caller has to take it down itself.
    EXPECT_TRUE(Spinner_Shown());

    // Clears what the first half left, so the check at the end speaks for the second request
    // alone.
    m_pSpinner->Set_Active(false);
    Net_Owner left;
    left.Leave();
    Run_Thread(left);
    EXPECT_FALSE(m_pBox->isVisible());
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(Request_Thread, ScreenLeavingOnItsDoneFlagStillHidesTheSpinner) {
    Reply_With(Peer_Reply::Answer(Reply(0)));
    m_pSpinner->Set_Active(true);
    Net_Owner owner;
    // Runs on the test's own thread, so whatever the request posts waits until the frame below.
    const Sent s = Send_Test(&owner, [](Net_Request& r) { r.With_Spinner(); });
    ASSERT_TRUE(s.screen);
    // The screen's update saw its done flag and left before the posted steps ran.
    owner.Leave();
    m_Kit.frame();
    EXPECT_FALSE(Spinner_Shown());
}

// A screen as every requesting screen is written: its request outlives it.
int g_Screens_Alive = 0;
// Counts Screen callbacks, and the next counter Commit callbacks, so a test can tell a reply that
// was dropped from one applied only to the record.
int g_Screen_Parts = 0;
int g_Record_Parts = 0;

class Request_Screen : public Scene_Base {
public:
    Request_Screen() { ++g_Screens_Alive; }
    ~Request_Screen() override { --g_Screens_Alive; }
    // Only tells the owner that the screen has gone. The request goes on, and its Screen part is
    // skipped from then on.
    void Self_Clean() override { m_Net.Leave(); }
    int NET_TEST() {
        Net_Request req(11, "PT_CS_GAME_START", &m_Net);
        req.With_Spinner()
            .Commit([](const Net_Reply&) { ++g_Record_Parts; })
            .Screen([this](const Net_Reply&) {
                ++g_Screen_Parts;
                // Stored with release order, so a thread that reads the flag with acquire order
                // also sees what the Screen part wrote before it.
                m_Done.store(1, std::memory_order_release);
            });
        return req.Run();
    }
    static void* do_Socket_Test(void* arg) {
        auto* self = static_cast<Request_Screen*>(arg);
        // NET_TEST is an argument, so the whole request is over before Net_Thread_End is entered
        // with its outcome.
        Net_Thread_End(&self->m_Net, self->NET_TEST(), 11);
        return nullptr;
    }
    // The owner is given the screen itself, which is what lets a running request keep the screen
    // alive.
    Net_Owner m_Net{this};
    std::atomic<int> m_Done{0};
};

TEST_F(Request_Thread, ScreenLeftDuringTheRequestIsKeptUntilItEnds) {
    // The reply waits until the player has left.
    game_test_fixture::Reply_Gate gate;
    // The peer holds its reply until the gate opens, so the request is certain to be running when
    // the screen leaves.
    m_Peer.On(11, gate.Hold([](const peers::Peer_Request&) { return Peer_Reply::Answer(Reply(0)); }));
    g_Screen_Parts = g_Record_Parts = 0;
    auto* screen = new Request_Screen;
    ASSERT_TRUE(screen->init());
    m_Kit.runInScene(screen);
    // Drops the reference from new. From here on only the scene and the request hold the screen.
    screen->release();
    ASSERT_TRUE(Net_Start(&screen->m_Net, &Request_Screen::do_Socket_Test, screen));

    // The player leaves before the reply: the old scene goes, the screen stays for its request.
    screen->Self_Clean();
    m_Kit.run(engine::Scene::create());
    m_Kit.frame();
    // The scene that held the screen is gone, so the one still alive is held by its request.
    EXPECT_EQ(g_Screens_Alive, 1);
    gate.Open();

    Wait_For_Threads();
    // The thread posts the release of the screen, and it takes a frame to carry that out.
    m_Kit.frames(2);
    EXPECT_EQ(g_Screens_Alive, 0);
    // The reply arrived after the player left: the record part was applied once, the screen part
    // not at all.
    EXPECT_EQ(g_Record_Parts, 1);
    EXPECT_EQ(g_Screen_Parts, 0);
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(Request_Thread, SecondStartWhileRunningIsRefused) {
    // A peer that never answers keeps the first request open while the second is tried.
    Reply_With(Peer_Reply::Silent());
    Net_Owner owner;
    m_pOwner = &owner;
    ASSERT_TRUE(Net_Start(&owner, &Request_Thread::do_Socket_Test, this));
    EXPECT_FALSE(Net_Start(&owner, &Request_Thread::do_Socket_Test, this));
    // Let the first one go: the peer stops and the request ends.
    m_Peer.Stop();
    Wait_For_Threads();
    // Busy until its last step ran on the GL thread.
    EXPECT_TRUE(owner.Busy());
    // Runs the posted last step, which is what frees the owner for a new request.
    m_Kit.frame();
    EXPECT_FALSE(owner.Busy());
}

}  // namespace

namespace {

// A screen whose Reconnect starts its request again, as every screen does.
class Retry_Screen : public Scene_Base {
public:
    void Result_Alarm_Box(int, int action) override {
        // Keeps what Net_Start returned. It is true only if the failed request no longer holds the
        // owner when the button is pressed.
        if (action == Util_Alarm_Box::ACTION_RETRY) m_Restarts.push_back(Net_Start(&m_Net, &Retry_Screen::do_Socket_Fail, this));
    }
    static void* do_Socket_Fail(void* arg) {
        // Reports a failed connection without making a request, so the box opens without any
        // server taking part.
        Net_Thread_End(&static_cast<Retry_Screen*>(arg)->m_Net, Net_Request::CONNECT_FAILED, 11);
        return nullptr;
    }
    Net_Owner m_Net;
    std::vector<bool> m_Restarts;
};

TEST_F(Request_Thread, ReconnectPressedAsSoonAsTheBoxShowsStartsAgain) {
    auto* screen = new Retry_Screen;
    ASSERT_TRUE(screen->init());
    m_Kit.runInScene(screen);
    // The box hands its answer to this screen, so a press on Reconnect ends in Result_Alarm_Box
    // above.
    m_pBox->Set_Base(screen);
    screen->addChild(m_pBox, 99999);
    ASSERT_TRUE(Net_Start(&screen->m_Net, &Retry_Screen::do_Socket_Fail, screen));
    // The frame that opens the box has ended the request first.
    for (int i = 0; i < 1000 && !m_pBox->isVisible(); ++i) {
        // As long as the box is hidden the owner must still be busy. If it became free in an
        // earlier frame, a new request could start before the old one's alarm appeared.
        EXPECT_TRUE(screen->m_Net.Busy());
        m_Kit.frame();
        if (!m_pBox->isVisible()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(m_pBox->isVisible());
    EXPECT_FALSE(screen->m_Net.Busy());
    // Lets the box finish opening before its button is tapped.
    m_Kit.seconds(0.15f);
    // The button's position is relative to its parent, so it is converted to world coordinates for
    // the tap.
    m_Kit.tapAtGL(m_pBox->Get_Reconnect()->getParent()->convertToWorldSpace(m_pBox->Get_Reconnect()->getPosition()));
    EXPECT_EQ(screen->m_Restarts, std::vector<bool>{true});
    // The retry started a second thread that ends in the same failure, so it is waited for as
    // well.
    Wait_For_Threads();
    m_Kit.frames(2);
    // The box belongs to the fixture, which gives the layers back later, so it is taken off the
    // screen without cleanup and its base is cleared before the screen goes.
    m_pBox->removeFromParentAndCleanup(false);
    m_pBox->Set_Base(nullptr);
    m_Kit.run(engine::Scene::create());
    m_Kit.frame();
    // The reference from new was kept until now, because the pointer is used throughout the test.
    screen->release();
}

TEST_F(Request_Thread, LeftScreenStillHidesTheSpinnerAfterItsReply) {
    // The spinner another screen showed; the reply of a request whose screen
    // has left still takes it away, and its screen part is dropped.
    Reply_With(Peer_Reply::Answer(Reply(0)));
    // Shown by hand, so it is up before the request begins, as if another screen had asked for it.
    m_pSpinner->Set_Active(true);
    m_Kit.frame();
    Net_Owner owner;
    owner.Leave();
    const Sent s = Send_Test(&owner, [](Net_Request& r) { r.With_Spinner(); });
    EXPECT_EQ(s.outcome, 0);
    EXPECT_FALSE(s.screen);
    m_Kit.frame();
    EXPECT_FALSE(Spinner_Shown());
}

}  // namespace
