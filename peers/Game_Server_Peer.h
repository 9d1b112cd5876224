#pragma once
// A loopback stand-in for the game and authentication servers: TCP on
// 127.0.0.1 with ports chosen at start, the wire framing of the game-server
// protocol (u16 payload length, u16 packet type, payload), and a scripted
// reply per packet type that may also be one of the faults a client must
// survive. It records every complete request frame it received, bounds its
// own run time and stops by itself.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

// Builds frames for replies (little-endian, texts zero-terminated).
class Peer_Frame {
public:
    explicit Peer_Frame(unsigned short type) : m_Type(type) {}
    Peer_Frame& u8(unsigned v);
    Peer_Frame& u16(unsigned v);
    Peer_Frame& i32(int v);
    Peer_Frame& f32(float v);
    Peer_Frame& text(const std::string& s);  // the bytes and one zero byte
    Peer_Frame& raw(const std::string& bytes);
    const std::string& Payload() const { return m_Payload; }
    // The whole frame; declaredLength overrides the length field (-1: true length).
    std::string Bytes(int declaredLength = -1) const;

private:
    unsigned short m_Type;
    std::string m_Payload;
};

struct Peer_Request {
    int m_Port;
    unsigned short m_Type;
    std::string m_Frame;  // header included
};

// What the peer does with one request.
struct Peer_Reply {
    enum class Kind {
        Answer,       // send m_Bytes (in m_Pieces if given), then close
        Silent,       // accept, send nothing, hold the connection until the client goes
        Close,        // send m_Bytes (often a part of a frame) and close at once
    };
    Kind m_Kind = Kind::Answer;
    std::string m_Bytes;
    std::vector<int> m_Pieces;  // sizes of successive writes; the rest goes in one last write
    int m_Piece_Delay_Ms = 0;   // between pieces
    int m_Delay_Ms = 0;         // before the first byte (a slow server)
    bool m_bHold = false;       // after the bytes, hold the connection open like Silent

    static Peer_Reply Answer(std::string bytes) { Peer_Reply r; r.m_Bytes = std::move(bytes); return r; }
    static Peer_Reply Silent() { Peer_Reply r; r.m_Kind = Kind::Silent; return r; }
    static Peer_Reply Close(std::string bytes = std::string()) { Peer_Reply r; r.m_Kind = Kind::Close; r.m_Bytes = std::move(bytes); return r; }
    Peer_Reply& In_Pieces(std::vector<int> sizes, int delayMs = 0) { m_Pieces = std::move(sizes); m_Piece_Delay_Ms = delayMs; return *this; }
    Peer_Reply& After_Ms(int ms) { m_Delay_Ms = ms; return *this; }
    Peer_Reply& Then_Hold() { m_bHold = true; return *this; }
};

using Peer_Handler = std::function<Peer_Reply(const Peer_Request&)>;

class Game_Server_Peer {
public:
    // Stops by itself after maxRunSeconds of real time.
    explicit Game_Server_Peer(double maxRunSeconds = 30.0);
    ~Game_Server_Peer();
    Game_Server_Peer(const Game_Server_Peer&) = delete;
    Game_Server_Peer& operator=(const Game_Server_Peer&) = delete;

    // A new listening port on 127.0.0.1; 0 when it could not be opened.
    int Listen();
    // A port bound on 127.0.0.1 but not listening: connections to it are refused.
    int Refusing_Port();
    // A refusing port starts to listen and answer like the others; false for
    // a port that is not one of Refusing_Port's.
    bool Start_Listening(int port);

    // The handler of one packet type (requests of other types get On_Any's, or are closed at once).
    void On(unsigned short type, Peer_Handler handler);
    void On_Any(Peer_Handler handler);
    // The handler that answers a type now (to wrap it).
    Peer_Handler Handler_For(unsigned short type) const;

    std::vector<Peer_Request> Requests() const;
    // Waits until n requests were received; false after `seconds` of real time.
    bool Wait_For_Requests(size_t n, double seconds) const;
    // Connections accepted so far (also those that never sent a whole frame).
    int Accepted() const { return m_Accepted.load(); }

    void Stop();

private:
    void Accept_Loop(int listenFd, int port);
    void Serve(int fd, int port);
    bool Stopping() const;

    const std::chrono::steady_clock::time_point m_Deadline;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_Accepted{0};
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Cv;
    std::map<unsigned short, Peer_Handler> m_Handlers;
    Peer_Handler m_Any;
    std::vector<Peer_Request> m_Requests;
    std::vector<int> m_Listen_Fds;
    std::vector<int> m_Refusing_Fds;
    std::map<int, int> m_Refusing_Ports;  // port -> its fd in m_Refusing_Fds
    std::vector<std::thread> m_Threads;
};

}  // namespace peers
