#pragma once
// One exchange with a game server (or an authentication server): one TCP
// connection, one request frame, one reply. A request method (NET_...) states
// only what is its own and calls Run():
//
//   int Scene_X::NET_GAME_START() {
//       struct { int choco = 0, star = 0; } t;           // decoded aside
//       Net_Request req(11, "PT_CS_GAME_START", &m_Net);  // type, log name, owner
//       req << g_Info.m_Echo_Byte << g_Info.m_Play_Index; // fields after u16 2184
//       req.With_Spinner()
//          .On_Reply([&](Net_Reply& r) { r >> t.choco >> t.star; })
//          .Commit([&](const Net_Reply& r) { if (r.Result() == 0) g_Info.Set_Choco(t.choco); })
//          .Screen([&](const Net_Reply&) { m_Net_Done.store(1, std::memory_order_release); });
//       return req.Run();
//   }
//
// Run() chooses the server, connects (5 s), sends the whole frame, prints the
// packet lines, waits for the complete reply (30 s on the engine clock) and
// returns the outcome: 0 handled, 1 connection failed, 2 result 255, 3 result
// 250 or a malformed reply, 4 result 240, 5 no complete reply in time. A
// request whose fields did not all fit the frame is not sent: outcome 3.
// The reply callbacks run only once the whole reply arrived and its result
// byte is not one of 255, 250, 240 (unless the request handles it itself):
// On_Reply reads the fields into temporaries; when it read past the payload or
// met a text without zero byte the outcome is 3 and nothing is committed.
// Otherwise Commit applies the g_Info part, then the spinner goes off and
// Screen applies the screen part (only while the owner's screen is still
// there; the spinner steps never depend on the screen).
// Screen members are written only in Screen; a Commit that replaces or frees
// heap tables of g_Info takes g_Info.Table_Mutex() itself. The name must
// outlive the request (a literal). The screen takes its own input away on the
// GL thread before it starts the thread (Net_Thread.h).
#include <functional>
#include <string>

#include "Net_Reply.h"
#include "WM_Packet.h"

class Net_Owner;

// In place of the servers (fuzzing and tests): while a source is set, a
// request neither connects nor sends. Its reply is taken from the bytes the
// source gives for its packet type, read as they would arrive from a socket
// (at most `chunk` bytes a read, then the connection closes), through the same
// reassembly, checks and reply handling as a reply from a server. A source that
// answers false leaves that request to its server.
struct Net_Reply_Bytes {
    const char* data = nullptr;
    int size = 0;
    int chunk = 0;  // 0 or less: as much as the request reads at once
};
using Net_Reply_Source = std::function<bool(unsigned short type, Net_Reply_Bytes& reply)>;

// The text of a socket or thread error number, for log lines (safe on any thread).
std::string Net_Error_Text(int err);
// Installs the source for the process; an empty one removes it.
void Set_Net_Reply_Source(Net_Reply_Source source);

class Net_Request {
public:
    enum { PROTOCOL_VERSION = 2184, DEFAULT_BUFFER = 8192 };
    enum Outcome { OK = 0, CONNECT_FAILED = 1, OLD_VERSION = 2, INFO_ERROR = 3, LOGIN_EXPIRED = 4, TIMEOUT = 5 };

    // Writes the packet type and the u16 protocol version.
    Net_Request(unsigned short type, const char* name, Net_Owner* owner = nullptr);
    Net_Request(const Net_Request&) = delete;
    Net_Request& operator=(const Net_Request&) = delete;

    // Request fields, in order (the WM_Packet encodings).
    template <class T>
    Net_Request& operator<<(const T& v) {
        m_Packet << v;
        return *this;
    }
    WM_Packet& Packet() { return m_Packet; }
    // For the one request without the protocol version: call before any field.
    Net_Request& Without_Version();

    // Bytes the reply may take (a declared length above it is malformed) and
    // the most one socket read takes.
    Net_Request& Reply_Buffer(int bytes);
    Net_Request& Read_Chunk(int bytes);
    // Ints that precede the result byte in the reply (0 to 2): Net_Reply::Pre_Int.
    Net_Request& Ints_Before_Result(int n);
    // A result among 255, 250, 240 that this request handles itself.
    Net_Request& Own_Result(int result);
    // A reply whose fields are not read at all, not even a result byte: a
    // whole frame (a bare header too) is handled; Result() reads -1.
    Net_Request& Without_Result();
    // Shows the loading spinner once a server is chosen and hides it after a
    // handled reply (unless keepAfterReply: a second request follows).
    Net_Request& With_Spinner(bool keepAfterReply = false);
    // Goes to an authentication server: chosen at random, never marked failed.
    Net_Request& To_Auth_Server();
    // A failed connection leaves the game server usable (background reports).
    Net_Request& Keep_Server_Marks();
    // Replace the standard packet lines (for requests with lines of their own).
    Net_Request& Sent_Line(std::function<void(int type, int bytes)> line);
    Net_Request& Received_Line(std::function<void(int type, int bytes)> line);

    Net_Request& On_Reply(std::function<void(Net_Reply&)> read);
    Net_Request& Commit(std::function<void(const Net_Reply&)> apply);
    Net_Request& Screen(std::function<void(const Net_Reply&)> apply);

    int Run();

    unsigned short Type() const { return m_Type; }
    const char* Name() const { return m_Name; }

private:
    // One read of reply bytes into dst (at most room): the bytes read, or one
    // of the READ_ values.
    enum { READ_CLOSED = 0, READ_FAILED = -1, READ_TIMEOUT = -2 };
    using Reader = std::function<int(char* dst, int room)>;

    // Connect, send, receive and handle: the outcome of Run().
    int Exchange();
    int Connect(int& fd);
    int Send(int fd);
    // Reassembles the reply frame from reads into buf; OK once it is whole.
    int Receive(const Reader& read, char* buf, int& total);
    // Receives the reply (closing fd, when there is one, once it is read) and handles it.
    int Take_Reply(const Reader& read, int fd);
    int Handle(const char* buf, int total);
    void Spinner(bool on);

    WM_Packet m_Packet;
    unsigned short m_Type;
    const char* m_Name;
    Net_Owner* m_pOwner;
    int m_Reply_Buffer = DEFAULT_BUFFER;
    int m_Read_Chunk = DEFAULT_BUFFER;
    int m_Pre_Ints = 0;
    bool m_bOwn_255 = false, m_bOwn_250 = false, m_bOwn_240 = false;
    bool m_bNo_Result = false;
    bool m_bSpinner = false;
    bool m_bKeep_Spinner = false;
    bool m_bAuth = false;
    bool m_bKeep_Marks = false;
    int m_Server_Index = -1;
    std::function<void(int, int)> m_Sent_Line;
    std::function<void(int, int)> m_Received_Line;
    std::function<void(Net_Reply&)> m_Read;
    std::function<void(const Net_Reply&)> m_Commit;
    std::function<void(const Net_Reply&)> m_Screen;
};
