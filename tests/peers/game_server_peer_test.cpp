/*
 * Checks the scripted game server peer over real loopback sockets. Each test opens ports with
 * Listen, registers a handler per request type, then talks through Client and compares the raw
 * bytes. Requests are recorded by the peer on its own time, so a test calls Wait_For_Requests
 * before it reads them. The number given to the peer's constructor is its run time in seconds,
 * after which it closes its connections.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "peers/Game_Server_Peer.h"

using peers::Game_Server_Peer;
using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

// A blocking client socket with a receive time-out, for talking to the peer directly.
class Client {
public:
    explicit Client(int port) {
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Two seconds without data end a recv, so a peer that never answers cannot hang the test.
        timeval tv{2, 0};
        ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only remembered, since one test expects the refusal.
        m_bConnected = ::connect(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~Client() { ::close(m_Fd); }
    bool Connected() const { return m_bConnected; }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
    void Send(const std::string& bytes) { ::send(m_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything until the peer closes (or 2 s pass without data).
    std::string Read_All() {
        std::string all;
        char buf[256];
        for (;;) {
            const ssize_t n = ::recv(m_Fd, buf, sizeof buf, 0);
            // 0 means the peer closed, a negative value a time-out or error; both end the reading
            // with what came so far.
            if (n <= 0) break;
            all.append(buf, static_cast<size_t>(n));
        }
        return all;
    }
    // True when nothing arrives and the connection stays open for ms.
    bool Quiet_For(int ms) {
        pollfd p{m_Fd, POLLIN, 0};
        // poll gives 0 only when the time runs out. A close by the peer also makes the socket
        // readable, so it counts as not quiet.
        return ::poll(&p, 1, ms) == 0;
    }

private:
    int m_Fd;
    bool m_bConnected = false;
};

TEST(Game_Server_Peer, FramesARequestSentInPiecesAndAnswersInPieces) {
    Game_Server_Peer peer(10.0);
    const int port = peer.Listen();
    const std::string reply = Peer_Frame(9).u8(0).i32(1234).text("abc").Bytes();
    peer.On(9, [&](const peers::Peer_Request&) { return Peer_Reply::Answer(reply).In_Pieces({1, 3}, 30); });

    Client c(port);
    ASSERT_TRUE(c.Connected());
    const std::string request = Peer_Frame(9).u16(2184).i32(7).Bytes();
    // Three bytes end inside the four-byte header: the length is complete, the type only half
    // there.
    c.Send(request.substr(0, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.Send(request.substr(3));
    // How the pieces arrive depends on when this side reads; what arrives is the reply.
    EXPECT_EQ(c.Read_All(), reply);

    ASSERT_TRUE(peer.Wait_For_Requests(1, 2.0));
    const auto got = peer.Requests();
    EXPECT_EQ(got[0].m_Frame, request);
    EXPECT_EQ(got[0].m_Type, 9);
    EXPECT_EQ(got[0].m_Port, port);
}

TEST(Game_Server_Peer, FaultsAndSeveralPorts) {
    Game_Server_Peer peer(10.0);
    const int a = peer.Listen();
    const int b = peer.Listen();
    ASSERT_NE(a, b);
    peer.On(1, [](const peers::Peer_Request&) { return Peer_Reply::Silent(); });
    peer.On(2, [](const peers::Peer_Request&) { return Peer_Reply::Close(std::string("\x05\x00", 2)); });
    peer.On(3, [](const peers::Peer_Request& r) {
        // The reply carries the low byte of the port the request came in on, which shows that the
        // handler learns the right port.
        return Peer_Reply::Answer(Peer_Frame(4).u8(r.m_Port & 0xFF).Bytes(200)).After_Ms(30);
    });

    Client refused(peer.Refusing_Port());
    EXPECT_FALSE(refused.Connected());

    Client silent(a);
    silent.Send(Peer_Frame(1).Bytes());
    EXPECT_TRUE(silent.Quiet_For(150));

    Client early(b);
    early.Send(Peer_Frame(2).Bytes());
    EXPECT_EQ(early.Read_All(), std::string("\x05\x00", 2));

    Client other(b);
    other.Send(Peer_Frame(3).Bytes());
    const std::string got = other.Read_All();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.substr(0, 4), std::string("\xC8\x00\x04\x00", 4));  // declares 200, carries 1
    EXPECT_EQ(static_cast<unsigned char>(got[4]), b & 0xFF);

    ASSERT_TRUE(peer.Wait_For_Requests(3, 2.0));
    // The silent request was sent, and 150 ms waited out, before the others, so it is the first
    // recorded.
    EXPECT_EQ(peer.Requests()[0].m_Port, a);
}

TEST(Game_Server_Peer, StopsByItself) {
    Game_Server_Peer peer(0.2);
    const int port = peer.Listen();
    peer.On_Any([](const peers::Peer_Request&) { return Peer_Reply::Silent(); });
    Client c(port);
    c.Send(Peer_Frame(1).Bytes());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.Read_All(), "");  // closed when the run time is over
    // A receive time-out would also give an empty string, but only after two seconds; the shorter
    // time proves that the peer closed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
