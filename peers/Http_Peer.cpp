/*
 * Serves scripted HTTP on the loopback address with httplib. A request is copied into a plain
 * record, stored, and passed to Dispatch, which picks a fault reply, a handler or a file; the
 * server callback then applies the faults that alter the sending. One mutex guards handlers,
 * faults and records. Start binds the port, runs the listen thread and then a watchdog, which
 * stops the server at the deadline or when Stop sets the shared flag.
 */
#include "peers/Http_Peer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "peers/Peer_Thread.h"

namespace {

// Gives -1 for a character that is not a hex digit, which Form_Decode uses to reject a bad escape.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%20b+c" into "a b c". A percent sign without two hex digits after it is kept as it
// stands, so "100%" is unchanged.
std::string Form_Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits before decoding, so an encoded %26 or %3D stays inside its value. "a=1&&b" gives a as "1"
// and b as empty, "k=x=y" gives k as "x=y", and a repeated key keeps its last value.
void Parse_Form(const std::string& body, std::map<std::string, std::string>& out) {
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t amp = body.find('&', start);
        std::string pair = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            out[Form_Decode(pair.substr(0, eq))] = eq == std::string::npos ? std::string() : Form_Decode(pair.substr(eq + 1));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
}

// With no slash and no leading dot accepted, names such as "../x" are turned down before Dispatch
// joins them to the directory.
bool Is_Plain_Name(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

}  // namespace

Http_Peer::Http_Peer() : m_Server(new httplib::Server()) {}

Http_Peer::~Http_Peer() { Stop(); }

void Http_Peer::On_Web(const std::string& action, Handler handler) {
    std::string path = std::string(WEB_ROOT) + "/" + action;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The method check wraps the handler, so a GET gets 405 without reaching it, though the
    // request has been recorded by then.
    m_Handlers[path] = [h = std::move(handler)](const Request& r) {
        if (r.method != "POST") return Reply{405, "text/plain", "POST only"};
        return h(r);
    };
}

void Http_Peer::On_Path(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handlers[path] = std::move(handler);
}

void Http_Peer::Serve_Files(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_File_Dir = dir;
    // Dispatch joins directory and name directly and relies on this slash. An empty directory
    // stays empty, which turns file serving off.
    if (!m_File_Dir.empty() && m_File_Dir.back() != '/') m_File_Dir += '/';
}

void Http_Peer::Set_Fault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Faults[path] = fault;
}

// The entry under the empty path is the fallback for all paths. A path set to None falls through
// to it, so None does not exempt a path from a general fault.
Http_Peer::Fault Http_Peer::Fault_For(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto f = m_Faults.find(path);
    if (f != m_Faults.end() && f->second != Fault::None) return f->second;
    f = m_Faults.find("");
    return f != m_Faults.end() ? f->second : Fault::None;
}

// Not_Found and Server_Error answer at once, without running a handler. Other faults go back
// through the reference while the normal reply is built, for the caller to distort.
Http_Peer::Reply Http_Peer::Dispatch(const Request& request, Fault& fault) {
    fault = Fault_For(request.path);
    if (fault == Fault::Not_Found) return Reply{404, "text/plain", "not found"};
    if (fault == Fault::Server_Error) return Reply{500, "text/plain", "server error"};

    Handler handler;
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto h = m_Handlers.find(request.path);
        if (h != m_Handlers.end()) handler = h->second;
        dir = m_File_Dir;
    }
    // The handler is a copy and runs outside the lock, so it can call the peer's own locking
    // methods.
    if (handler) return handler(request);
    if (request.method == "GET" && !dir.empty() && request.path.size() > 1) {
        std::string name = request.path.substr(1);
        if (!Is_Plain_Name(name)) return Reply{404, "text/plain", "not a plain name"};
        std::ifstream f(dir + name, std::ios::binary);
        if (!f) return Reply{404, "text/plain", "no such file"};
        std::ostringstream all;
        all << f.rdbuf();
        return Reply{200, "application/octet-stream", all.str()};
    }
    return Reply{404, "text/plain", "nothing scripted"};
}

// Waits out the stall time, but returns early once the peer is stopping.
void Http_Peer::Wait_Stall() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Stop_Cv.wait_for(lock, std::chrono::duration<double>(m_Stall_Seconds), [this] { return m_Stopping; });
}

bool Http_Peer::Start(double maxRunSeconds) {
    if (m_Listen.joinable()) return false;
    httplib::Server& svr = *m_Server;
    // One request per connection keeps the recording and the fault modes exact.
    svr.set_keep_alive_max_count(1);
    svr.set_read_timeout(5, 0);
    svr.set_write_timeout(5, 0);
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        for (const auto& p : req.params) r.params[p.first] = p.second;
        for (const auto& h : req.headers) r.headers[h.first] = h.second;
        auto type = r.headers.find("Content-Type");
        // Body fields are added after the query parameters, so a field of the same name replaces
        // the query value.
        if (type != r.headers.end() && type->second.find("application/x-www-form-urlencoded") != std::string::npos)
            Parse_Form(req.body, r.params);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Recorded before dispatch, so faulted and unscripted requests count too, and a
            // stalled one is visible while it waits.
            m_Requests.push_back(r);
        }
        Fault fault = Fault::None;
        Reply reply = Dispatch(r, fault);
        res.status = reply.status;
        switch (fault) {
        case Fault::Stall:
            Wait_Stall();
            res.set_content(reply.body, reply.content_type.c_str());
            break;
        case Fault::Wrong_Type:
            res.set_content(reply.body, "text/html");
            break;
        case Fault::Short_Body: {
            // Announce the whole body, send its first half, then give up: the
            // server closes the connection without the rest.
            auto body = std::make_shared<std::string>(reply.body);
            // A 10-byte body is announced as 10 and sent as 5. A body of 0 or 1 byte has an empty
            // half, so 64 is announced to make sure the reply still falls short.
            std::size_t declared = body->size() < 2 ? 64 : body->size();
            res.set_content_provider(declared, reply.content_type.c_str(),
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::size_t half = body->size() / 2;
                                         if (offset < half) sink.write(body->data() + offset, half - offset);
                                         return false;
                                     });
            break;
        }
        default:
            res.set_content(reply.body, reply.content_type.c_str());
            break;
        }
    };
    svr.Get(".*", serve);
    svr.Post(".*", serve);
    svr.Put(".*", serve);
    svr.Delete(".*", serve);

    // Binding here, before the listen thread starts, means the port is known when Start returns.
    m_Port = svr.bind_to_any_port("127.0.0.1");
    if (m_Port <= 0) {
        m_Port = 0;
        return false;
    }
    m_Listen = std::thread([this] {
        // The server's worker threads start from this one and take its name.
        peers::Name_Peer_Thread();
        m_Server->listen_after_bind();
    });
    // stop() before the loop runs would be lost: wait (bounded) until it listens.
    for (int i = 0; i < 2000 && !m_Server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The watchdog is the only caller of the server's stop(), on Stop() or at the deadline.
    m_Watchdog = std::thread([this, maxRunSeconds] {
        peers::Name_Peer_Thread();
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Stop_Cv.wait_for(lock, std::chrono::duration<double>(maxRunSeconds), [this] { return m_Stopping; });
            // Also set when the deadline passes, so that stalled replies wake and the server's
            // workers can finish.
            m_Stopping = true;
        }
        m_Stop_Cv.notify_all();
        m_Server->stop();
    });
    return true;
}

// The lock is released before joining because the watchdog needs it to wake. The watchdog is
// joined first, as its stop call is what ends the listen loop. The joinable checks allow repeated
// calls and a peer that was never started.
void Http_Peer::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Stop_Cv.notify_all();
    if (m_Watchdog.joinable()) m_Watchdog.join();
    if (m_Listen.joinable()) m_Listen.join();
}

std::string Http_Peer::Base_URL() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

std::vector<Http_Peer::Request> Http_Peer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

std::size_t Http_Peer::Request_Count() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}
