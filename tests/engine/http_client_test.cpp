/*
 * Drives the HTTP client one frame at a time and checks when a completion runs, what it is given,
 * and how long request and target stay alive. The first fixture swaps in lambda transports that
 * answer inside send() or later from another thread; the derived one lets real transfers run
 * against a loopback server on its own thread. A typical test sends, drops its own references,
 * runs frames until nothing is pending, then reads the Seen record its completion filled in. The
 * client is one shared instance, so transport and size limit carry over from test to test unless
 * they are put back.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/TestKit.h"
#include "engine/WorkTurns.h"

namespace {

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// What a completion saw, kept outside the target so it survives the target.
struct Seen {
    int calls = 0;
    HttpClient* sender = nullptr;
    std::string tag;
    bool succeeded = false;
    // Starts at -1 because 0 is a real outcome here: a transfer that never got an HTTP answer
    // reports status 0.
    long status = -1;
    std::string body;
    std::string header;
    std::string error;
    bool destroyed = false;
    bool aliveDuringCompletion = false;
};

// Copies what it needs out of the response during the call, because client, request and target may
// let go of everything right after it. It is reference counted and starts with the one reference
// that the creating test must release.
class Target : public engine::Ref, public engine::HttpTarget {
public:
    explicit Target(Seen* seen) : m_seen(seen) {}
    // Writes through the pointer, so the Seen must outlive the target even when a frame or a reset
    // destroys it late.
    ~Target() override { m_seen->destroyed = true; }
    void onHttpRequestCompleted(HttpClient* sender, HttpResponse* response) override {
        m_seen->calls++;
        m_seen->sender = sender;
        // Taken from the destructor's flag before anything else could change it, so a target freed
        // ahead of its completion would show as false.
        m_seen->aliveDuringCompletion = !m_seen->destroyed;
        m_seen->tag = response->getHttpRequest()->getTag();
        m_seen->succeeded = response->isSucceed();
        m_seen->status = response->getResponseCode();
        const std::vector<char>& body = *response->getResponseData();
        // Copied by range, not as a C string, so a zero byte inside a body would not cut it short.
        m_seen->body.assign(body.begin(), body.end());
        m_seen->header = response->getResponseHeader();
        m_seen->error = response->getErrorBuffer();
    }
    // A completion of another name, as screens with several handlers have.
    void onOther(HttpClient* sender, HttpResponse* response) { onHttpRequestCompleted(sender, response); m_seen->tag += "/other"; }

private:
    Seen* m_seen;
};

// A finished 200 reply for the lambda transports. The header is one raw block with CRLF line ends
// and a closing blank line, the form in which tests search it.
HttpClient::Result okResult(const std::string& body) {
    HttpClient::Result r;
    r.succeeded = true;
    r.status = 200;
    r.body.assign(body.begin(), body.end());
    r.header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a transfer left pending is finished here before the
    // shared client passes to the next test.
    void TearDown() override {
        drain();
        // Null brings back the real transport, which the curl fixture relies on as it never sets
        // one. It also drops lambdas that captured locals of the test that has just ended.
        client.setTransport(nullptr);
    }

    // A request the test owns (as screens do: new, send, release).
    HttpRequest* newRequest(const std::string& url, const std::string& tag, Target* target) {
        // Comes back with a count of 1 that belongs to the caller. send() adds the client's own
        // reference, so the caller may release right after it.
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        if (target) request->setTarget(target);
        return request;
    }

    // Frames until every completion ran; real transfers need a little wall time.
    void drain() {
        // Gives up after 5000 rounds of 2 ms, at least ten seconds, so a transfer that never ends
        // fails the test's later checks and does not hang the run.
        for (int i = 0; i < 5000 && client.pendingCount() > 0; ++i) {
            kit.frame();
            // Asked again after the frame, so a transport that answered inside send() costs one
            // frame and no sleep.
            if (client.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    engine::TestKit kit;
    // A reference to the shared instance, not a client per test. Whatever a test changes on it has
    // to be undone.
    HttpClient& client = HttpClient::instance();
};

TEST_F(HttpClientTest, CompletionRunsInALaterFrameAndKeepsRequestAndTargetAlive) {
    client.setTransport([](const HttpClient::Exchange&, HttpClient::Reply reply) { reply(okResult("pong")); });
    Seen seen;
    auto* target = new Target(&seen);
    HttpRequest* request = newRequest("http://example.invalid/ping", "ping", target);

    client.send(request);
    // Answered inside send(), yet nothing ran there.
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(client.pendingCount(), 1);
    // One reference is the test's and one the client's. The second must be gone after the
    // completion, when the count is back to 1.
    EXPECT_EQ(request->refCount(), 2);
    // The caller drops both at once.
    target->release();
    EXPECT_FALSE(seen.destroyed);

    // One frame is enough, since the reply was already waiting when it began.
    kit.frame();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.aliveDuringCompletion);
    EXPECT_TRUE(seen.destroyed) << "the client's reference goes after the completion";
    EXPECT_EQ(seen.sender, &client);
    EXPECT_EQ(seen.tag, "ping");
    EXPECT_TRUE(seen.succeeded);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "pong");
    EXPECT_NE(seen.header.find("Content-Type: text/plain"), std::string::npos);
    EXPECT_EQ(request->refCount(), 1);
    EXPECT_EQ(client.pendingCount(), 0);
    request->release();

    // Further frames would show a completion that stayed queued and ran twice.
    kit.frames(3);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpClientTest, ReplyFromAnotherThreadLaterCountsOnce) {
    HttpClient::Reply held;
    // Keeps the reply beyond send() so the test picks the moment and the thread of the answer. The
    // lambda writes to a local by reference, so nothing may be sent through it once this test has
    // returned.
    client.setTransport([&held](const HttpClient::Exchange&, HttpClient::Reply reply) { held = std::move(reply); });
    Seen seen;
    auto* target = new Target(&seen);
    HttpRequest* request = newRequest("http://example.invalid/slow", "slow", target);
    // Replaces the default completion. onOther calls the usual one and then adds "/other" to the
    // tag, so the tag tells which path ran while calls still counts 1.
    request->setResponseCallback(target, &Target::onOther);
    client.send(request);
    request->release();
    target->release();

    // With no answer yet, frames neither complete the request nor drop it, even though the test
    // holds no reference any more.
    kit.frames(5);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(client.pendingCount(), 1);

    // Two answers to one request: the first must win. Had the second counted, status would be 200
    // and the body "late duplicate", or calls would be 2.
    std::thread answer([&held] {
        HttpClient::Result failed;
        failed.status = 503;
        failed.error = "HTTP status 503";
        held(failed);
        held(okResult("late duplicate"));
    });
    // Joined before the checks, so both replies have been handed over by then and the count of 0
    // shows that replying does not itself run the completion.
    answer.join();
    EXPECT_EQ(seen.calls, 0) << "delivery waits for the GL thread's next frame";
    kit.frames(2);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.tag, "slow/other");
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.status, 503);
    EXPECT_EQ(seen.body, "");
    EXPECT_TRUE(seen.destroyed);
    held = nullptr;
}

TEST_F(HttpClientTest, TransportSeesACopyOfTheRequest) {
    struct Case {
        const char* name;
        HttpRequest::Type type;
        std::vector<std::string> headers;
        std::string body;
    };
    // The binary row begins with a zero byte and is built with an explicit length of 3. Code that
    // measured the body as a C string would send 0 bytes.
    const Case cases[] = {
        {"get", HttpRequest::Type::GET, {}, ""},
        {"post form", HttpRequest::Type::POST, {"Content-Type:application/x-www-form-urlencoded;"}, "a=1&b=%20"},
        {"post without body", HttpRequest::Type::POST, {"X-One: 1", "X-Two: 2"}, ""},
        {"binary body", HttpRequest::Type::POST, {}, std::string("\0\x01\xff", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HttpClient::Exchange> exchanges;
        // Set anew in each round because it captures that round's vector. The exchange is copied,
        // as the reference is promised just for the call.
        client.setTransport([&exchanges](const HttpClient::Exchange& e, HttpClient::Reply reply) {
            exchanges.push_back(e);
            reply(okResult(""));
        });
        HttpRequest* request = newRequest("http://example.invalid/x?y=1", c.name, nullptr);
        request->setRequestType(c.type);
        request->setHeaders(c.headers);
        request->setRequestData(c.body.data(), c.body.size());
        client.send(request);
        // Changing the request after send() must not change what goes out.
        request->setUrl("http://changed.invalid/");
        request->release();
        kit.frame();
        // Must be an ASSERT: the lines below index element 0.
        ASSERT_EQ(exchanges.size(), 1u);
        EXPECT_EQ(exchanges[0].type, c.type);
        EXPECT_EQ(exchanges[0].url, "http://example.invalid/x?y=1");
        EXPECT_EQ(exchanges[0].headers, c.headers);
        EXPECT_EQ(std::string(exchanges[0].body.begin(), exchanges[0].body.end()), c.body);
        EXPECT_EQ(exchanges[0].tag, c.name);
        EXPECT_EQ(client.pendingCount(), 0);
    }
}

// Both sends end inside the client: the transport is not called, nothing is left pending and no
// reference to the request is kept.
TEST_F(HttpClientTest, RequestsWithoutAddressAreRefused) {
    int transportCalls = 0;
    client.setTransport([&transportCalls](const HttpClient::Exchange&, HttpClient::Reply reply) {
        ++transportCalls;
        reply(okResult(""));
    });
    client.send(nullptr);
    HttpRequest* request = newRequest("", "empty", nullptr);
    client.send(request);
    EXPECT_EQ(request->refCount(), 1);
    request->release();
    EXPECT_EQ(transportCalls, 0);
    EXPECT_EQ(client.pendingCount(), 0);
}

TEST_F(HttpClientTest, DirectorResetDropsAPendingCompletionWithoutLeaking) {
    client.setTransport([](const HttpClient::Exchange&, HttpClient::Reply reply) { reply(okResult("x")); });
    Seen seen;
    auto* target = new Target(&seen);
    HttpRequest* request = newRequest("http://example.invalid/", "dropped", target);
    client.send(request);
    request->release();
    target->release();
    // The reply has arrived but its frame has not. Reset has to throw the completion away and also
    // give up the references it held, which by now are the last ones, so the target's destructor
    // runs here.
    Director::instance().reset();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(seen.destroyed);
    EXPECT_EQ(client.pendingCount(), 0);
}

// ---- the real transport against a loopback server ------------------------

int refusedPort() {
    // A port that was free a moment ago and has no listener now.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // getsockname reads the chosen port back into addr. The conditions stop at the first failure,
    // so bind is not tried on a bad descriptor.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        // With no socket to ask, port 1 stands in as one unlikely to have a listener.
        return 1;
    }
    // The field is in network byte order. Port 8080 is 0x1F90; read unconverted on a little-endian
    // machine it would be 0x901F, which is 36895.
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Adds a real server to the base fixture. Its handlers run on the server's threads, so what they
// record is shared under a mutex.
class HttpClientCurlTest : public HttpClientTest {
protected:
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hi there", "text/plain");
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(echoedMutex);
                echoed.push_back(req.body);
            }
            // Header value, colon, body: "X-Echo: e" with "a=1&b=2" gives "e:a=1&b=2", and a
            // request without the header gives a leading colon.
            res.set_content(req.get_header_value("X-Echo") + ":" + req.body, "application/json");
        });
        // Bound here and not on the listener thread, so the port is known before a test builds its
        // first address.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        // Waits about a second at most for the listen loop, so that neither a request nor stop()
        // comes ahead of it.
        for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // First, while the server can still answer what is pending. Stopping it makes the listen
        // call return, and only then can the thread be joined.
        HttpClientTest::TearDown();
        server.stop();
        // If binding failed, SetUp returned before starting the thread, and joining it would
        // throw.
        if (listener.joinable()) listener.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Hands out a copy made under the lock, so the caller can compare it while handlers may still
    // append.
    std::vector<std::string> Echoed() {
        std::lock_guard<std::mutex> lock(echoedMutex);
        return echoed;
    }

    httplib::Server server;
    std::thread listener;
    int port = 0;
    std::mutex echoedMutex;
    std::vector<std::string> echoed;  // the bodies /echo saw, in order
};

TEST_F(HttpClientCurlTest, RealTransfers) {
    struct Case {
        const char* name;
        HttpRequest::Type type;
        std::string url;
        std::string body;
        bool succeeded;
        long status;
        std::string replyBody;
        std::string headerPart;
        std::string errorPart;  // of a failure: readable, not only a number
    };
    const std::string refused = "127.0.0.1:" + std::to_string(refusedPort());
    // Texts come from the linked libcurl, so rows do not depend on its wording. The numbers in the
    // rows are its codes: 7 for a failed connect, 1 for an unsupported scheme.
    const std::string connectText = curl_easy_strerror(CURLE_COULDNT_CONNECT);
    const std::string schemeText = curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL);
    // An HTTP error is a failure that keeps its status, as in the 404 row, while a transfer
    // without an HTTP answer has status 0. The file: row must be turned down by its scheme, not
    // read from disk.
    const Case cases[] = {
        {"get", HttpRequest::Type::GET, url("/hello"), "", true, 200, "hi there", "X-Test: yes", ""},
        {"post", HttpRequest::Type::POST, url("/echo"), "a=1&b=2", true, 200, "e:a=1&b=2", "application/json", ""},
        {"not found", HttpRequest::Type::GET, url("/missing"), "", false, 404, "", "404", "HTTP status 404"},
        {"refused", HttpRequest::Type::GET, "http://" + refused + "/", "", false, 0, "", "", connectText + " (curl 7): "},
        {"not a web address", HttpRequest::Type::GET, "file:///etc/hostname", "", false, 0, "", "",
         schemeText + " (curl 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        auto* target = new Target(&seen);
        HttpRequest* request = newRequest(c.url, c.name, target);
        request->setRequestType(c.type);
        request->setHeaders({"X-Echo: e"});
        request->setRequestData(c.body.data(), c.body.size());
        client.send(request);
        request->release();
        target->release();
        EXPECT_EQ(seen.calls, 0);
        drain();
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.tag, c.name);
        EXPECT_EQ(seen.succeeded, c.succeeded);
        EXPECT_EQ(seen.status, c.status);
        // The server writes its own page for a 404, so a failure's body is not compared.
        if (c.succeeded) {
            EXPECT_EQ(seen.body, c.replyBody);
        }
        EXPECT_NE(seen.header.find(c.headerPart), std::string::npos) << seen.header;
        // Error text and success exclude each other: a success must leave it empty and a failure
        // must fill it.
        EXPECT_EQ(seen.error.empty(), c.succeeded) << seen.error;
        EXPECT_NE(seen.error.find(c.errorPart), std::string::npos) << seen.error;
        EXPECT_TRUE(seen.destroyed);
    }
}

// A failed transfer's log line names the address it tried, without the
// query that may carry the player's ids.
TEST_F(HttpClientCurlTest, AFailureNamesItsAddressWithoutTheQuery) {
    std::vector<std::string> lines;
    engine::setLogWatcher([&lines](const std::string& l) { lines.push_back(l); }, engine::LogLevel::Warn);
    const std::string address = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/Rank/rank";
    Seen seen;
    auto* target = new Target(&seen);
    HttpRequest* request = newRequest(address + "?openid=10000001", "profile", target);
    client.send(request);
    request->release();
    target->release();
    drain();
    // Removed before the first ASSERT, which returns on failure and would leave the watcher
    // pointing at a dead vector.
    engine::setLogWatcher(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The line carries the request's tag, then the address.
    EXPECT_EQ(lines[0].rfind("W engine: http: profile to " + address + " failed: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find("openid"), std::string::npos) << lines[0];
}

TEST_F(HttpClientCurlTest, OversizedReplyFails) {
    // "hi there" is 8 bytes, twice the limit, so the transfer fails although the server answered
    // properly.
    client.setMaxResponseBytes(4);
    Seen seen;
    auto* target = new Target(&seen);
    HttpRequest* request = newRequest(url("/hello"), "big", target);
    client.send(request);
    request->release();
    target->release();
    drain();
    // 16u << 20 is 16 MiB. Set before the ASSERT so that a failure here does not leave later tests
    // with 4 bytes.
    client.setMaxResponseBytes(16u << 20);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.error, "reply too large");
}

// In turns a transfer runs only while the frame loop settles, in the order of
// send(), and is over when the settle returns: its completion runs in the
// next frame, whatever the transfer took in real time.
TEST_F(HttpClientCurlTest, InTurnsTransfersEndInTheSettleAndCompleteInTheNextFrame) {
    engine::ScopedWorkTurns turns;
    // Shared with the completions, which may outlive a failed test.
    auto completed = std::make_shared<std::vector<std::string>>();
    for (const char* body : {"first", "second"}) {
        HttpRequest* request = newRequest(url("/echo"), body, nullptr);
        request->setRequestType(HttpRequest::Type::POST);
        request->setRequestData(body, std::strlen(body));
        // No target is involved, so the lambda holds its own share of the vector.
        request->setResponseCallback(nullptr, [completed](HttpClient*, HttpResponse* r) {
            completed->push_back(std::string(r->responseData().begin(), r->responseData().end()));
        });
        client.send(request);
        request->release();
    }
    // Both transfers finish in here. The server has seen the bodies in sending order, yet both
    // requests stay pending because their completions wait for the frame.
    turns->settle();
    EXPECT_EQ(Echoed(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(completed->empty());
    EXPECT_EQ(client.pendingCount(), 2);
    kit.frame();
    EXPECT_EQ(*completed, (std::vector<std::string>{":first", ":second"}));
    EXPECT_EQ(client.pendingCount(), 0);
}

}  // namespace
