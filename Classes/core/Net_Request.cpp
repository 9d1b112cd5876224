/*
 * Sends one request packet, takes in the reply and applies it, all on the thread that calls Run.
 * Exchange gets the reply from an installed source or from a socket; either way Receive loops over
 * a read function until the frame is whole. Handle then runs the callbacks in a fixed order:
 * On_Reply parses, Commit applies, the spinner stops, and Screen runs unless the owner has left.
 * The chained setters take effect only when called before Run.
 */
#include "Net_Request.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "Net_Observer.h"
#include "Net_Owner.h"
#include "Net_Response_Delay.h"
#include "Net_Server_Info.h"
#include "Util_Alarm_Loading.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

const char* const TAG = "Net";
constexpr int CONNECT_WAIT_MS = 5000;
constexpr int LARGEST_FRAME = 65535 + WM_Packet::HEADER_SIZE;

// The u16 at offset `at` of a received frame (little-endian).
int Frame_U16(const char* buf, int at) {
    // The unsigned view keeps bytes from 0x80 up from turning negative where char is signed; 0x34
    // 0x12 gives 0x1234.
    const auto* b = reinterpret_cast<const unsigned char*>(buf + at);
    return b[0] | (b[1] << 8);
}

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one
// fills the buffer and returns 0.
[[maybe_unused]] const char* Error_Text_Of(const char*, const char* text) { return text; }
[[maybe_unused]] const char* Error_Text_Of(const char* buf, int rc) { return rc == 0 ? buf : "unknown error"; }

std::mutex g_Source_Mutex;
Net_Reply_Source g_Source;

// The installed source's bytes for this packet type; false when none answers.
bool Source_Reply(unsigned short type, Net_Reply_Bytes& reply) {
    // Copied under the lock and called after it, so a slow source does not block others and a
    // source may itself call Set_Net_Reply_Source.
    Net_Reply_Source source;
    {
        std::lock_guard<std::mutex> lock(g_Source_Mutex);
        source = g_Source;
    }
    // A size of 0 counts as an answer: the request stays off the network, its first read gives
    // READ_CLOSED and it ends as TIMEOUT.
    return source && source(type, reply) && reply.size >= 0 && (reply.data || reply.size == 0);
}

}  // namespace

std::string Net_Error_Text(int err) {
    char buf[128] = {};
    return Error_Text_Of(buf, ::strerror_r(err, buf, sizeof buf));
}

void Set_Net_Reply_Source(Net_Reply_Source source) {
    std::lock_guard<std::mutex> lock(g_Source_Mutex);
    g_Source = std::move(source);
}

Net_Request::Net_Request(unsigned short type, const char* name, Net_Owner* owner)
    : m_Type(type), m_Name(name ? name : ""), m_pOwner(owner) {
    m_Packet.Set_Type(type);
    m_Packet << static_cast<unsigned short>(PROTOCOL_VERSION);
}

Net_Request& Net_Request::Without_Version() {
    m_Packet.Clear();
    m_Packet.Set_Type(m_Type);
    return *this;
}

Net_Request& Net_Request::Reply_Buffer(int bytes) {
    // Receive needs room for a header to learn the reply's length, and a u16 length cannot declare
    // more than LARGEST_FRAME, so the size is held between the two.
    m_Reply_Buffer = bytes < WM_Packet::HEADER_SIZE ? WM_Packet::HEADER_SIZE : (bytes > LARGEST_FRAME ? LARGEST_FRAME : bytes);
    return *this;
}

Net_Request& Net_Request::Read_Chunk(int bytes) {
    // A chunk of 0 would ask recv for 0 bytes, and the 0 it returns would pass for a closed
    // connection.
    m_Read_Chunk = bytes < 1 ? 1 : bytes;
    return *this;
}

Net_Request& Net_Request::Ints_Before_Result(int n) {
    m_Pre_Ints = n < 0 ? 0 : (n > 2 ? 2 : n);
    return *this;
}

Net_Request& Net_Request::Own_Result(int result) {
    // An owned code skips its shared handling in Handle and reaches the callbacks as an ordinary
    // result; other values need no mark, as they have no shared handling.
    if (result == 255) m_bOwn_255 = true;
    if (result == 250) m_bOwn_250 = true;
    if (result == 240) m_bOwn_240 = true;
    return *this;
}

Net_Request& Net_Request::Without_Result() {
    // Handle then reads no head: Result stays -1 and the payload starts at the reader's first
    // field.
    m_bNo_Result = true;
    return *this;
}

Net_Request& Net_Request::With_Spinner(bool keepAfterReply) {
    m_bSpinner = true;
    m_bKeep_Spinner = keepAfterReply;
    return *this;
}

Net_Request& Net_Request::To_Auth_Server() {
    m_bAuth = true;
    return *this;
}

Net_Request& Net_Request::Keep_Server_Marks() {
    m_bKeep_Marks = true;
    return *this;
}

Net_Request& Net_Request::Sent_Line(std::function<void(int, int)> line) {
    m_Sent_Line = std::move(line);
    return *this;
}

Net_Request& Net_Request::Received_Line(std::function<void(int, int)> line) {
    m_Received_Line = std::move(line);
    return *this;
}

Net_Request& Net_Request::On_Reply(std::function<void(Net_Reply&)> read) {
    m_Read = std::move(read);
    return *this;
}

Net_Request& Net_Request::Commit(std::function<void(const Net_Reply&)> apply) {
    m_Commit = std::move(apply);
    return *this;
}

Net_Request& Net_Request::Screen(std::function<void(const Net_Reply&)> apply) {
    m_Screen = std::move(apply);
    return *this;
}

void Net_Request::Spinner(bool on) {
    // A shared step: it never depends on the screen that started the request.
    if (gp_Util_Alarm_Loading) gp_Util_Alarm_Loading->Set_Active(on);
}

int Net_Request::Connect(int& fd) {
    const Net_Server_Address a = m_bAuth ? Pick_Auth_Server() : Pick_Game_Server();
    m_Server_Index = a.m_Index;
    if (m_bSpinner) Spinner(true);
    if (a.m_Index < 0) {
        QV_LOGE(TAG, "%s: no %s server to send to", m_Name, m_bAuth ? "authentication" : "game");
        return CONNECT_FAILED;
    }
    // Common end of a failure once a server was picked: closes the socket, resets fd, and marks a
    // game server failed unless the marks are to be kept. An err of 0 means the reason is already
    // logged.
    auto fail = [&](int err) {
        if (err) QV_LOGE(TAG, "SOCKET CONNECT ERROR = %d (%s) from %s:%d", err, Net_Error_Text(err).c_str(), a.m_IP, a.m_Port);
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!m_bAuth && !m_bKeep_Marks) Mark_Game_Server_Failed(a.m_Index);
        return CONNECT_FAILED;
    };

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // inet_pton takes numeric IPv4 text only, so a host name ends here as a failure.
    if (::inet_pton(AF_INET, a.m_IP, &sa.sin_addr) != 1 || a.m_Port < 1 || a.m_Port > 65535) {
        QV_LOGE(TAG, "%s: server %d has no usable address (%s:%d)", m_Name, a.m_Index, a.m_IP, a.m_Port);
        return fail(0);
    }
    sa.sin_port = htons(static_cast<uint16_t>(a.m_Port));

    // Non-blocking, so connect returns at once and the poll below sets the limit; send and recv
    // then report EAGAIN instead of hanging, and wait through Wait_Network_Response.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(errno);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS) return fail(errno);
        pollfd p{fd, POLLOUT | POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, CONNECT_WAIT_MS);
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0 || !(p.revents & (POLLOUT | POLLERR | POLLHUP))) {
            QV_LOGE(TAG, "%s: server %d (%s:%d) not reachable within 5 s", m_Name, a.m_Index, a.m_IP, a.m_Port);
            return fail(0);
        }
        // A pending error shows as POLLERR; a clean connection has none to read.
        if (p.revents & (POLLERR | POLLHUP)) {
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            if (err != 0) return fail(err);
        }
    }
    return OK;
}

int Net_Request::Send(int fd) {
    const char* p = m_Packet.Frame();
    const int size = m_Packet.Frame_Size();
    int sent = 0;
    Reset_Network_Response_Delay();
    while (sent < size) {
        // One call may take only part of the frame, so the loop goes on from sent. MSG_NOSIGNAL
        // makes a closed peer an EPIPE error instead of a SIGPIPE that could end the process.
        const ssize_t n = ::send(fd, p + sent, static_cast<size_t>(size - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Wait_Network_Response(fd, POLLOUT)) break;
        } else {
            // The reply wait reports what follows (the peer is gone: outcome 5).
            const int err = errno;
            QV_LOGE(TAG, "%s: send failed after %d of %d bytes (errno %d: %s)", m_Name, sent, size, err, Net_Error_Text(err).c_str());
            break;
        }
    }
    // The line gets the full frame size even when sending broke off; the PACKET_SENT event carries
    // the count that really went out.
    if (m_Sent_Line) {
        m_Sent_Line(m_Type, size);
    } else {
        engine::printPacketLine("%s : 보낸 메세지 --> %d (%d)\n", m_Name, m_Type, size);
    }
    return sent;
}

int Net_Request::Receive(const Reader& read, char* buf, int& total) {
    total = 0;
    Reset_Network_Response_Delay();
    for (;;) {
        // Length and type are checked as soon as the header is in, so a frame too large for the
        // buffer or of another type ends the request without reading the rest.
        if (total >= WM_Packet::HEADER_SIZE) {
            const int frame = Frame_U16(buf, 0) + WM_Packet::HEADER_SIZE;
            if (frame > m_Reply_Buffer) {
                QV_LOGE(TAG, "%s: reply declares %d bytes, more than its %d-byte buffer", m_Name, frame, m_Reply_Buffer);
                return INFO_ERROR;
            }
            if (Frame_U16(buf, 2) != m_Type) {
                QV_LOGE(TAG, "%s: reply of packet type %d to a request of type %d", m_Name, Frame_U16(buf, 2), m_Type);
                return INFO_ERROR;
            }
            if (total >= frame) return OK;
        }
        // Never 0: total is still below the header or frame size, and the buffer holds either.
        // With a 4096-byte buffer, chunks of 1024 and 3500 bytes read, room is 596.
        const int room = m_Reply_Buffer - total < m_Read_Chunk ? m_Reply_Buffer - total : m_Read_Chunk;
        const int n = read(buf + total, room);
        if (n > 0) {
            total += n;
            // A reply that is whole now is taken whatever the time says.
            const bool whole = total >= WM_Packet::HEADER_SIZE && total >= Frame_U16(buf, 0) + WM_Packet::HEADER_SIZE;
            if (!whole && CHK_Network_Response_Delay()) {
                QV_LOGE(TAG, "%s: no complete reply within 30 s (%d bytes)", m_Name, total);
                return TIMEOUT;
            }
            continue;
        }
        if (n == READ_CLOSED) {
            QV_LOGE(TAG, "%s: server closed the connection after %d bytes of the reply", m_Name, total);
        } else if (n == READ_TIMEOUT) {
            QV_LOGE(TAG, "%s: no complete reply within 30 s (%d bytes)", m_Name, total);
        }
        return TIMEOUT;
    }
}

int Net_Request::Handle(const char* buf, int total) {
    Net_Reply r(buf, total);
    if (!m_bNo_Result) r.Read_Head(m_Pre_Ints);
    if (r.Malformed()) {
        QV_LOGE(TAG, "%s: reply too short for its result byte", m_Name);
        return INFO_ERROR;
    }
    const int result = r.Result();
    // These three codes end the request before any callback runs, unless Own_Result claimed them:
    // a 250 gives INFO_ERROR by default, but with Own_Result(250) it goes on to On_Reply.
    if (!m_bNo_Result && result == 255 && !m_bOwn_255) return OLD_VERSION;
    if (!m_bNo_Result && result == 250 && !m_bOwn_250) return INFO_ERROR;
    if (!m_bNo_Result && result == 240 && !m_bOwn_240) return LOGIN_EXPIRED;
    // The reader runs before the reply is known to be well formed, so it should only fill storage
    // of the request; changes to shared state belong in Commit, which a malformed reply never
    // reaches.
    if (m_Read) m_Read(r);
    if (r.Malformed()) {
        QV_LOGE(TAG, "%s: malformed reply (result %d): nothing applied", m_Name, result);
        return INFO_ERROR;
    }
    if (m_Commit) m_Commit(r);
    // The spinner goes off before the screen sees its done flag, and apart
    // from the screen part: a screen that has left must not leave the shared
    // spinner turning on the next one.
    if (m_bSpinner && !m_bKeep_Spinner) Spinner(false);
    if (m_pOwner) {
        // Apply holds the owner's lock during the callback, so Leave waits for it. The callback
        // must not call Leave, Present or Apply of the same owner: the mutex is not recursive.
        if (!m_pOwner->Apply([&] {
                if (m_Screen) m_Screen(r);
            }) &&
            m_Screen)
            QV_LOGI(TAG, "%s: screen left, its part of the reply dropped", m_Name);
    } else if (m_Screen) {
        m_Screen(r);
    }
    return OK;
}

int Net_Request::Run() {
    Net_Event e;
    e.type = m_Type;
    e.data = m_Name;
    Notify_Net(e);
    e.data = nullptr;
    // Exchange returns from many places; wrapping it here gives each of those returns the one end
    // event that matches the begin.
    e.outcome = Exchange();
    e.kind = Net_Event::PACKET_END;
    Notify_Net(e);
    return e.outcome;
}

int Net_Request::Exchange() {
    // A frame that lost a field would be read wrongly by the server; sending
    // it again would lose the same field, so it is an information error.
    if (m_Packet.Refused() > 0) {
        QV_LOGE(TAG, "%s: %d bytes did not fit its %d-byte frame: not sent", m_Name, m_Packet.Refused(), static_cast<int>(WM_Packet::FRAME_SIZE));
        return INFO_ERROR;
    }
    Net_Reply_Bytes given;
    if (Source_Reply(m_Type, given)) {
        if (m_bSpinner) Spinner(true);
        int at = 0;
        // Without a chunk size the source's bytes come in one piece, room permitting. A size of 10
        // with chunks of 4 is read as 4, 4 and 2, which exercises the same reassembly as a socket.
        const int chunk = given.chunk > 0 ? given.chunk : given.size;
        return Take_Reply(
            [&](char* dst, int room) {
                int n = given.size - at;
                if (n > room) n = room;
                if (n > chunk) n = chunk;
                if (n <= 0) return static_cast<int>(READ_CLOSED);
                std::memcpy(dst, given.data + at, static_cast<size_t>(n));
                at += n;
                return n;
            },
            -1);
    }

    int fd = -1;
    if (Connect(fd) != OK) return CONNECT_FAILED;
    Net_Event sent;
    sent.kind = Net_Event::PACKET_SENT;
    sent.type = m_Type;
    sent.bytes = Send(fd);
    Notify_Net(sent);
    return Take_Reply(
        [&](char* dst, int room) {
            // Waiting first: right after the send the reply is not there yet,
            // and a read that would find nothing costs a call.
            for (;;) {
                if (!Wait_Network_Response(fd, POLLIN)) return static_cast<int>(READ_TIMEOUT);
                const ssize_t n = ::recv(fd, dst, static_cast<size_t>(room), 0);
                if (n > 0) return static_cast<int>(n);
                if (n == 0) return static_cast<int>(READ_CLOSED);
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                const int err = errno;
                QV_LOGE(TAG, "%s: reply read failed (errno %d: %s)", m_Name, err, Net_Error_Text(err).c_str());
                return static_cast<int>(READ_FAILED);
            }
        },
        fd);
}

int Net_Request::Take_Reply(const Reader& read, int fd) {
    // The reply buffer of most requests lives on the thread's stack; only a
    // larger one is allocated. Bytes past the received total are never read.
    char local[DEFAULT_BUFFER];
    std::unique_ptr<char[]> large;
    char* buf = local;
    if (m_Reply_Buffer > DEFAULT_BUFFER) {
        large.reset(new char[static_cast<size_t>(m_Reply_Buffer)]);
        buf = large.get();
    }
    int total = 0;
    const int outcome = Receive(read, buf, total);
    // Closed on each outcome and before the callbacks, so the connection is not held while they
    // run; a source's reply passes -1 and has nothing to close.
    if (fd >= 0) ::close(fd);
    if (outcome != OK) return outcome;
    if (m_Received_Line) {
        m_Received_Line(m_Type, total);
    } else {
        engine::printPacketLine("받은 메세지 --> %d (%d)\n", m_Type, total);
    }
    Net_Event reply;
    reply.kind = Net_Event::PACKET_REPLY;
    reply.type = m_Type;
    reply.bytes = total;
    reply.data = buf;
    // Told before Handle, so a whole frame counts as arrived even if it proves malformed or
    // carries an error result.
    Notify_Net(reply);
    return Handle(buf, total);
}
