#pragma once
// Tagged HTTP requests with a completion on the GL thread.
//
// send() retains the request and its target; the transfer runs elsewhere (a
// libcurl worker thread, or the transport a test installs) and the completion
// is posted to the director, so it runs at the start of a later frame and never
// inside send(). Request and target are released after the completion. While
// work turns are on (WorkTurns.h) the worker runs each transfer in its turn, in
// the order of send(), and posts its completion before the turn goes.
//
// The request, response and target interface live here with the client: none
// of them is used without the others.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// What a screen implements to receive its replies.
class HttpTarget {
public:
    virtual ~HttpTarget() = default;
    virtual void onHttpRequestCompleted(HttpClient* sender, HttpResponse* response) = 0;
};

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Completion = std::function<void(HttpClient* sender, HttpResponse* response)>;

    static HttpRequest* create() { return createObject<HttpRequest>(); }
    bool init() { return true; }

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    // Whole header lines ("Content-Type:application/x-www-form-urlencoded;").
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setRequestData(const char* data, std::size_t size);
    const std::vector<char>& getRequestData() const { return m_data; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // The target is retained from send() until the completion has run; it may be null.
    void setResponseCallback(Ref* target, Completion completion);
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(target, [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); });
    }
    // A target that is a Ref and an HttpTarget: its onHttpRequestCompleted.
    template <class T>
    void setTarget(T* target) {
        setResponseCallback(target, [target](HttpClient* c, HttpResponse* r) { target->onHttpRequestCompleted(c, r); });
    }
    Ref* getTarget() const { return m_target; }
    const Completion& getCompletion() const { return m_completion; }

private:
    Type m_type = Type::GET;
    std::string m_url;
    std::vector<std::string> m_headers;
    std::vector<char> m_data;
    std::string m_tag;
    Ref* m_target = nullptr;
    Completion m_completion;
};

class HttpResponse : public Ref {
public:
    // Retains the request for the response's lifetime.
    explicit HttpResponse(HttpRequest* request = nullptr);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // True only for a finished transfer with a 2xx status.
    bool isSucceed() const { return m_succeed; }
    // The HTTP status; 0 when no HTTP reply came (refused, timed out, bad address).
    long getResponseCode() const { return m_code; }
    std::vector<char>* getResponseData() { return &m_data; }
    const std::vector<char>& responseData() const { return m_data; }
    // Every header line received, as sent ("HTTP/1.1 200 OK\r\nContent-Type: ...\r\n...").
    const std::string& getResponseHeader() const { return m_header; }
    const std::string& getErrorBuffer() const { return m_error; }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_code = code; }
    void setResponseData(std::vector<char> data) { m_data = std::move(data); }
    void setResponseHeader(std::string header) { m_header = std::move(header); }
    void setErrorBuffer(std::string error) { m_error = std::move(error); }

private:
    HttpRequest* m_request;
    bool m_succeed = false;
    long m_code = 0;
    std::vector<char> m_data;
    std::string m_header;
    std::string m_error;
};

class HttpClient {
public:
    // What a transport sees: a copy taken at send(), safe to read on any thread.
    struct Exchange {
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string tag;
    };
    struct Result {
        bool succeeded = false;
        long status = 0;
        std::vector<char> body;
        std::string header;
        std::string error;
    };
    // Hands the result back; callable from any thread, at once or later. Only
    // the first call counts. Every exchange must be answered once: a reply that
    // is never called keeps its request pending.
    using Reply = std::function<void(Result)>;
    using Transport = std::function<void(const Exchange&, Reply)>;

    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GL thread. A null request or one without an address is refused with a log line.
    void send(HttpRequest* request);

    // Seconds to connect (default 10), and how long a transfer may stay below
    // 1 byte/s before it is dropped (default 30).
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds > 0 ? seconds : 1; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds > 0 ? seconds : 1; }
    int getTimeoutForRead() const { return m_readTimeout; }
    // Bodies above this many bytes fail the transfer (default 16 MiB).
    void setMaxResponseBytes(std::size_t bytes) { m_maxBytes = bytes; }

    // Tests: a transport instead of libcurl; null restores libcurl.
    void setTransport(Transport transport);
    // Told of every exchange as its result arrives (on the thread that answers
    // it, before the completion is posted); null removes it.
    using Observer = std::function<void(const Exchange&, const Result&)>;
    void setObserver(Observer observer);
    // Requests sent whose completion has not run yet.
    int pendingCount() const { return m_pending.load(std::memory_order_acquire); }

    // The libcurl transfer itself (blocking); the worker thread runs it.
    Result perform(const Exchange& exchange) const;

private:
    HttpClient();
    void enqueue(const Exchange& exchange, Reply reply);
    void workerLoop();
    Transport currentTransport();

    struct Job {
        Exchange exchange;
        Reply reply;
        std::uint64_t ticket = 0;  // its turn (WorkTurns), 0 while turns are off
    };

    std::atomic<int> m_pending{0};
    std::atomic<int> m_connectTimeout{10};
    std::atomic<int> m_readTimeout{30};
    std::atomic<std::size_t> m_maxBytes{16u << 20};
    std::atomic<bool> m_stopping{false};
    // The turn of the transfer the worker has taken up (0: none).
    std::atomic<std::uint64_t> m_turn{0};

    std::mutex m_transportMutex;
    Transport m_transport;
    std::shared_ptr<const Observer> m_observer;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::deque<Job> m_queue;
    std::thread m_worker;
};

}  // namespace engine
