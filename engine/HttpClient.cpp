#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/WorkTurns.h"

namespace engine {

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    if (data && size > 0) {
        m_data.assign(data, data + size);
    } else {
        m_data.clear();
    }
}

void HttpRequest::setResponseCallback(Ref* target, Completion completion) {
    m_target = target;
    m_completion = std::move(completion);
}

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

namespace {

// One sent request, from send() to its completion. It holds the references
// send() took; they are dropped on the GL thread, by the delivery task or, when
// a director reset discards that task, by its destruction.
struct Delivery {
    HttpClient* client = nullptr;
    HttpRequest* request = nullptr;
    Ref* target = nullptr;
    std::atomic<int>* pending = nullptr;

    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    void deliver(HttpClient::Result& result) {
        HttpResponse* response = new HttpResponse(request);
        response->setSucceed(result.succeeded);
        response->setResponseCode(result.status);
        response->setResponseData(std::move(result.body));
        response->setResponseHeader(std::move(result.header));
        response->setErrorBuffer(std::move(result.error));
        if (request->getCompletion()) request->getCompletion()(client, response);
        response->release();
        drop();
    }

    void drop() {
        if (!request) return;
        if (target) target->release();
        request->release();
        target = nullptr;
        request = nullptr;
        pending->fetch_sub(1, std::memory_order_acq_rel);
    }

    ~Delivery() { drop(); }
};

// Shared by every copy of one Reply: the first call takes the delivery out, so
// whichever thread drops the last copy holds no engine reference.
struct ReplySlot {
    std::mutex mutex;
    std::shared_ptr<Delivery> delivery;
};

// libcurl callbacks.
struct Transfer {
    HttpClient::Result* result;
    std::size_t maxBytes;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->result->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->result->body.insert(t->result->body.end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Header lines are few and short; the same cap keeps a hostile peer bounded.
    if (t->result->header.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->result->header.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stopping->load(std::memory_order_acquire) ? 1 : 0;
}

// What failed, readable: curl's text for the code, the code, and the details
// of its error buffer (the address, the system's reason) when it has more to say.
std::string curlErrorText(CURLcode code, const char* details) {
    std::string text = curl_easy_strerror(code);
    text += " (curl " + std::to_string(static_cast<int>(code)) + ")";
    if (details && details[0] && std::strcmp(details, curl_easy_strerror(code)) != 0) {
        text += ": ";
        text += details;
    }
    return text;
}

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The director must outlive the worker that posts to it: constructing it
    // first destroys it last.
    Director::instance();
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    m_stopping.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (const Job& job : m_queue) WorkTurns::instance().end(job.ticket);
        m_queue.clear();
    }
    m_queueCv.notify_all();
    // A transfer waiting for its turn goes on without it, and the worker sees the stop.
    WorkTurns::instance().wake(m_turn.load(std::memory_order_acquire));
    if (m_worker.joinable()) m_worker.join();
}

void HttpClient::setTransport(Transport transport) {
    std::lock_guard<std::mutex> lock(m_transportMutex);
    m_transport = std::move(transport);
}

void HttpClient::setObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(m_transportMutex);
    m_observer = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
}

HttpClient::Transport HttpClient::currentTransport() {
    std::lock_guard<std::mutex> lock(m_transportMutex);
    return m_transport;
}

void HttpClient::send(HttpRequest* request) {
    if (!request || request->getUrl().empty()) {
        QV_LOGE("engine", "http: request without an address refused");
        return;
    }
    auto delivery = std::make_shared<Delivery>();
    delivery->client = this;
    delivery->request = request;
    delivery->target = request->getTarget();
    delivery->pending = &m_pending;
    request->retain();
    if (delivery->target) delivery->target->retain();
    m_pending.fetch_add(1, std::memory_order_acq_rel);

    Exchange exchange;
    exchange.type = request->getRequestType();
    exchange.url = request->getUrl();
    exchange.headers = request->getHeaders();
    exchange.body = request->getRequestData();
    exchange.tag = request->getTag();

    auto slot = std::make_shared<ReplySlot>();
    slot->delivery = std::move(delivery);
    std::shared_ptr<const Observer> observer;
    {
        std::lock_guard<std::mutex> lock(m_transportMutex);
        observer = m_observer;
    }
    std::shared_ptr<const Exchange> seen = observer ? std::make_shared<const Exchange>(exchange) : nullptr;
    Reply reply = [slot, observer, seen](Result result) {
        std::shared_ptr<Delivery> d;
        {
            std::lock_guard<std::mutex> lock(slot->mutex);
            d = std::move(slot->delivery);
        }
        if (!d) return;
        if (observer) (*observer)(*seen, result);
        auto shared = std::make_shared<Result>(std::move(result));
        Director::instance().post([d, shared]() { d->deliver(*shared); });
    };

    Transport transport = currentTransport();
    if (transport) {
        transport(exchange, std::move(reply));
    } else {
        enqueue(exchange, std::move(reply));
    }
}

void HttpClient::enqueue(const Exchange& exchange, Reply reply) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Taken in the order of send(): the transfers take their turns in it.
        m_queue.push_back(Job{exchange, std::move(reply), WorkTurns::instance().take()});
        if (!m_worker.joinable()) m_worker = std::thread(&HttpClient::workerLoop, this);
    }
    m_queueCv.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_queueCv.wait(lock, [this] { return m_stopping.load() || !m_queue.empty(); });
            if (m_stopping.load()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_turn.store(job.ticket, std::memory_order_release);
        }
        WorkTurns& turns = WorkTurns::instance();
        turns.begin(job.ticket);
        if (m_stopping.load()) {
            turns.end(job.ticket);
            return;
        }
        // The completion is posted before the turn goes: it runs in the next frame.
        job.reply(perform(job.exchange));
        m_turn.store(0, std::memory_order_release);
        turns.end(job.ticket);
    }
}

HttpClient::Result HttpClient::perform(const Exchange& exchange) const {
    Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer transfer{&result, m_maxBytes.load(), &m_stopping};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& line : exchange.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, exchange.url.c_str());
    // Addresses can come from servers: only web transfers, never local files or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout.load()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_readTimeout.load()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (exchange.type == HttpRequest::Type::POST) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, exchange.body.empty() ? "" : exchange.body.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (code != CURLE_OK) {
        result.error = transfer.tooLarge ? "reply too large" : curlErrorText(code, errorBuffer);
        // The address without its query, which may carry the player's ids.
        const std::string address = exchange.url.substr(0, exchange.url.find('?'));
        QV_LOGW("engine", "http: %s to %s failed: %s", exchange.tag.c_str(), address.c_str(), result.error.c_str());
    } else if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
    } else {
        result.succeeded = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace engine
