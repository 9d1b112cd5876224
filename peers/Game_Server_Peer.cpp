/*
 * Runs scripted TCP servers on the loopback address: a listening port has an accept thread, which
 * starts one serving thread per connection. A serving thread collects one frame, looks up the
 * handler for its type, records the request, wakes waiters and plays the handler's reply, faults
 * included. One mutex guards the handlers, the requests and the socket and thread lists, while
 * handlers run without it. Polls and pauses are short, so the threads notice the stop flag or the
 * deadline soon. Stop joins the threads before it closes the listening sockets.
 */
#include "peers/Game_Server_Peer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "engine/WorkTurns.h"
#include "peers/Peer_Thread.h"

namespace peers {

namespace {

// Longest single poll in milliseconds, and so about the longest time an idle thread takes to
// notice a stop.
constexpr int SLICE_MS = 20;

// Writes the lowest byte first and drops bits above the given width: 0x0102 in two bytes becomes
// 02 01.
void Put_Le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The port a connection comes from (0 when unknown).
int Remote_Port(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return 0;
    return ntohs(a.sin_port);
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket does not listen yet, so connections are refused until a caller says otherwise. On failure
// port is left unchanged.
int Bound_Socket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = 0;
    socklen_t len = sizeof sa;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(sa.sin_port);
    return fd;
}

}  // namespace

Peer_Frame& Peer_Frame::u8(unsigned v) { Put_Le(m_Payload, v, 1); return *this; }
Peer_Frame& Peer_Frame::u16(unsigned v) { Put_Le(m_Payload, v, 2); return *this; }
Peer_Frame& Peer_Frame::i32(int v) { Put_Le(m_Payload, static_cast<uint32_t>(v), 4); return *this; }
Peer_Frame& Peer_Frame::f32(float v) {
    uint32_t bits;
    // Copies the bit pattern, so the float travels in its memory representation without conversion
    // to an integer value.
    std::memcpy(&bits, &v, 4);
    Put_Le(m_Payload, bits, 4);
    return *this;
}
Peer_Frame& Peer_Frame::text(const std::string& s) {
    m_Payload += s;
    m_Payload.push_back('\0');
    return *this;
}
Peer_Frame& Peer_Frame::raw(const std::string& bytes) {
    m_Payload += bytes;
    return *this;
}

// The length field counts the payload without the 4 header bytes: type 0x0102 with a 5-byte
// payload starts 05 00 02 01. A declaredLength of 9 would write 09 00 and leave the payload as it
// is.
std::string Peer_Frame::Bytes(int declaredLength) const {
    std::string f;
    Put_Le(f, static_cast<uint32_t>(declaredLength < 0 ? static_cast<int>(m_Payload.size()) : declaredLength), 2);
    Put_Le(f, m_Type, 2);
    return f + m_Payload;
}

// The deadline counts from construction, not from the first Listen.
Game_Server_Peer::Game_Server_Peer(double maxRunSeconds)
    : m_Deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(maxRunSeconds * 1000))) {}

Game_Server_Peer::~Game_Server_Peer() { Stop(); }

bool Game_Server_Peer::Stopping() const {
    return m_bStop.load() || std::chrono::steady_clock::now() >= m_Deadline;
}

int Game_Server_Peer::Listen() {
    int port = 0;
    const int fd = Bound_Socket(port);
    if (fd < 0) return 0;
    if (::listen(fd, 16) != 0) {
        ::close(fd);
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Listen_Fds.push_back(fd);
    m_Threads.emplace_back(&Game_Server_Peer::Accept_Loop, this, fd, port);
    return port;
}

int Game_Server_Peer::Refusing_Port() {
    int port = 0;
    const int fd = Bound_Socket(port);
    if (fd < 0) return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Refusing_Fds.push_back(fd);
    m_Refusing_Ports[port] = fd;
    return port;
}

// Listens on the socket that is already bound, so the port number stays the same. The stop flag is
// read under the lock; Stop sets it before taking that lock, so no thread is added here after Stop
// has emptied the list.
bool Game_Server_Peer::Start_Listening(int port) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Refusing_Ports.find(port);
    if (m_bStop.load() || it == m_Refusing_Ports.end() || ::listen(it->second, 16) != 0) return false;
    const int fd = it->second;
    m_Refusing_Ports.erase(it);
    // The descriptor moves from one list to the other, so that Stop closes it exactly once.
    for (auto f = m_Refusing_Fds.begin(); f != m_Refusing_Fds.end(); ++f) {
        if (*f == fd) {
            m_Refusing_Fds.erase(f);
            break;
        }
    }
    m_Listen_Fds.push_back(fd);
    m_Threads.emplace_back(&Game_Server_Peer::Accept_Loop, this, fd, port);
    return true;
}

void Game_Server_Peer::On(unsigned short type, Peer_Handler handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handlers[type] = std::move(handler);
}

void Game_Server_Peer::On_Any(Peer_Handler handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Any = std::move(handler);
}

// Returns a copy, which lets the caller run it without the lock. It is empty when neither the type
// nor On_Any has a handler.
Peer_Handler Game_Server_Peer::Handler_For(unsigned short type) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Handlers.find(type);
    return it != m_Handlers.end() ? it->second : m_Any;
}

std::vector<Peer_Request> Game_Server_Peer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

// n is compared with the total recorded since construction, not with requests that arrive after
// this call.
bool Game_Server_Peer::Wait_For_Requests(size_t n, double seconds) const {
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Cv.wait_for(lock, std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)),
                         [&] { return m_Requests.size() >= n; });
}

void Game_Server_Peer::Accept_Loop(int listenFd, int port) {
    // The connection threads start from this one and take its name.
    Name_Peer_Thread();
    // One thread per connection; those that ended are joined as new ones
    // come, so that a long run keeps no dead threads (and their stacks).
    struct Served {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Served> served;
    while (!Stopping()) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, SLICE_MS) <= 0) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++m_Accepted;
        // A finished entry is replaced by the last one and i stays put, because the entry moved
        // into its place has yet to be checked.
        for (size_t i = 0; i < served.size();) {
            if (served[i].done->load()) {
                served[i].thread.join();
                served[i] = std::move(served.back());
                served.pop_back();
            } else {
                ++i;
            }
        }
        // The flag is shared through the heap because entries move when the vector grows or is
        // compacted, while the thread still has to reach it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        served.push_back({std::thread([this, fd, port, done] {
                              Serve(fd, port);
                              done->store(true);
                          }),
                          done});
    }
    // Serving threads see the same stop condition; a handler that blocks holds up this join.
    for (auto& s : served) s.thread.join();
}

// Handles one request per connection. A connection that closes, fails or is overtaken by the stop
// before its frame is whole gets no reply and is not recorded.
void Game_Server_Peer::Serve(int fd, int port) {
    // Read one whole frame by its header.
    std::string frame;
    char buf[4096];
    bool complete = false;
    while (!Stopping() && !complete) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, SLICE_MS) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        frame.append(buf, static_cast<size_t>(n));
        if (frame.size() >= 4) {
            const size_t len = static_cast<unsigned char>(frame[0]) | (static_cast<unsigned char>(frame[1]) << 8);
            // A header of 05 00 means 5 payload bytes, so the frame is whole at 9 bytes. Surplus
            // bytes from the same read stay in the recorded frame.
            complete = frame.size() >= len + 4;
        }
    }
    if (!complete) {
        ::close(fd);
        return;
    }
    Peer_Request req{port, static_cast<unsigned short>(static_cast<unsigned char>(frame[2]) | (static_cast<unsigned char>(frame[3]) << 8)), frame};
    // Looked up before the request is published, so a waiter that wakes and installs another
    // handler does not change the answer to this request.
    const Peer_Handler handler = Handler_For(req.m_Type);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(req);
    }
    m_Cv.notify_all();

    // The mutex is not held here, so a handler may call Requests or On.
    const Peer_Reply reply = handler ? handler(req) : Peer_Reply::Close();
    auto pause = [&](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Stopping() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    auto write_all = [&](const char* p, size_t n) {
        while (n > 0) {
            // A send may take part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
            // departed client into an error instead of a SIGPIPE that could end the process.
            const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
            if (w <= 0) return;
            p += w;
            n -= static_cast<size_t>(w);
        }
    };
    // Holds the connection until the client leaves or the peer stops.
    auto hold = [&] {
        while (!Stopping()) {
            pollfd p{fd, POLLIN, 0};
            // Whatever the client still sends is read and thrown away; end of stream or an error
            // ends the hold.
            if (::poll(&p, 1, SLICE_MS) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
        }
    };
    if (reply.m_Delay_Ms > 0) pause(reply.m_Delay_Ms);
    if (reply.m_Kind == Peer_Reply::Kind::Silent) {
        // A client of this process that takes turns (engine/WorkTurns.h) lets
        // its clock run the wait out: nothing will come.
        const int client = Remote_Port(fd);
        // The mark is keyed by the client's port and taken back after the hold, so it does not
        // outlast this connection.
        engine::WorkTurns::instance().setQuiet(client, true);
        hold();
        engine::WorkTurns::instance().setQuiet(client, false);
    } else {
        size_t at = 0;
        for (size_t i = 0; i < reply.m_Pieces.size() && at < reply.m_Bytes.size() && !Stopping(); ++i) {
            // Ten bytes with pieces {3, 4} go out as 3, 4 and a last write of 3; with {8, 8} as 8
            // and 2. A negative size counts as 0.
            const size_t n = std::min(static_cast<size_t>(reply.m_Pieces[i] < 0 ? 0 : reply.m_Pieces[i]), reply.m_Bytes.size() - at);
            if (i > 0 && reply.m_Piece_Delay_Ms > 0) pause(reply.m_Piece_Delay_Ms);
            write_all(reply.m_Bytes.data() + at, n);
            at += n;
        }
        if (at < reply.m_Bytes.size() && !Stopping()) {
            if (!reply.m_Pieces.empty() && reply.m_Piece_Delay_Ms > 0) pause(reply.m_Piece_Delay_Ms);
            write_all(reply.m_Bytes.data() + at, reply.m_Bytes.size() - at);
        }
        // A Close reply ends the connection here even if Then_Hold was set.
        if (reply.m_bHold && reply.m_Kind == Peer_Reply::Kind::Answer) hold();
    }
    ::close(fd);
}

// The thread list is taken out under the lock but joined without it, since serving threads need
// the mutex to finish. Listening sockets are closed after the joins because accept loops poll them
// until then. A repeated call finds empty lists.
void Game_Server_Peer::Stop() {
    m_bStop.store(true);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        threads.swap(m_Threads);
    }
    for (auto& t : threads) t.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int fd : m_Listen_Fds) ::close(fd);
    for (int fd : m_Refusing_Fds) ::close(fd);
    m_Listen_Fds.clear();
    m_Refusing_Fds.clear();
    m_Refusing_Ports.clear();
}

}  // namespace peers
