// Arbitrary bytes taken as a received reply: the packet copy and its typed
// reads, the bounded text reader, and a reader of a representative reply (the
// server list of the authentication reply) through the request's reply reader.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Net_Reply.h"
#include "WM_Packet.h"

namespace {

// A text read into capacity bytes is terminated inside it.
void Check_Text(const char* text, int capacity) {
    if (strnlen(text, static_cast<size_t>(capacity)) >= static_cast<size_t>(capacity)) __builtin_trap();
}

// The bounded reader on the raw bytes: a prefix of the field, cut only before
// a character's first byte, and the whole field consumed.
void Bounded_Text(const char* data, int size) {
    if (size < 1) return;
    const int capacity = static_cast<unsigned char>(data[0]) % 40;
    char dst[40];
    std::memset(dst, 'Z', sizeof dst);
    const int used = WM_Read_Text(data + 1, data + size, dst, capacity);
    const char* zero = static_cast<const char*>(std::memchr(data + 1, 0, static_cast<size_t>(size - 1)));
    if ((used < 0) != (zero == nullptr)) __builtin_trap();
    if (capacity == 0) return;
    Check_Text(dst, capacity);
    const size_t copied = std::strlen(dst);
    if (std::memcmp(dst, data + 1, copied) != 0) __builtin_trap();
    if (used < 0) {
        if (copied != 0) __builtin_trap();
        return;
    }
    const size_t field = static_cast<size_t>(used - 1);
    if (field != static_cast<size_t>(zero - (data + 1))) __builtin_trap();
    if (copied > static_cast<size_t>(capacity - 1)) __builtin_trap();
    if (copied < field) {
        // Cut: at most three bytes short of the room, and before a lead byte
        // unless three continuation bytes were given back already.
        const size_t room = static_cast<size_t>(capacity - 1) < field ? static_cast<size_t>(capacity - 1) : field;
        if (copied + 3 < room) __builtin_trap();
        const bool continuation = (static_cast<unsigned char>(data[1 + copied]) & 0xC0) == 0x80;
        if (continuation && copied > 0 && copied + 3 != room) __builtin_trap();
    }
}

void Packet_Reads(const char* data, int size) {
    WM_Packet p;
    p.CopyToBuffer(data, size);
    bool b = false;
    unsigned char u8 = 0;
    unsigned short u16 = 0;
    int i32 = 0;
    float f = 0;
    char small[5];
    char big[64];
    p >> b >> u8 >> u16 >> i32 >> f;
    p.Read_Text(small, sizeof small);
    Check_Text(small, sizeof small);
    p >> big;
    Check_Text(big, sizeof big);
    p.Read_Text(nullptr, 0);
}

void Server_List_Reply(const char* data, int size) {
    Net_Reply r(data, size);
    r.Read_Head(0);
    if (r.Malformed() || r.Result() != 0) return;
    int play = 0, group = 0;
    unsigned short skipped = 0;
    r >> play >> group >> skipped;
    for (int k = 0; k < skipped && !r.Malformed(); ++k) {
        int a = 0, c = 0;
        r >> a;
        r.Skip_Text();
        r >> c;
    }
    int count = 0;
    r >> count;
    const int kept = Net_Reply::Clamp_Count(count, 8);
    struct {
        int v0, v1;
        char ip[16];
        int port;
    } servers[8];
    for (int k = 0; k < count && k < 100000 && !r.Malformed(); ++k) {
        auto& s = servers[k < kept ? k : kept - 1 < 0 ? 0 : kept - 1];
        r >> s.v0 >> s.v1 >> s.ip >> s.port;
        Check_Text(s.ip, sizeof s.ip);
    }
    char notice[256];
    int notices = 0;
    r >> notices;
    for (int k = 0; k < Net_Reply::Clamp_Count(notices, 1000) && !r.Malformed(); ++k) {
        r >> notice;
        Check_Text(notice, sizeof notice);
    }
    if (r.Left() < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 70000 ? 70000 : static_cast<int>(size);
    const char* bytes = reinterpret_cast<const char*>(data);
    Packet_Reads(bytes, n);
    Bounded_Text(bytes, n);
    Server_List_Reply(bytes, n);
    return 0;
}
