#pragma once
// One message of the game-server protocol: a fixed 8192-byte frame of a
// 4-byte header (u16 payload length, u16 packet type) and the payload, with a
// write cursor for building a request and a read cursor for taking a reply
// apart. Fields are little-endian with no padding. A packet owns no heap
// memory and lives on the stack of the thread that uses it.
#include <cstddef>
#include <cstdint>

#include "WM_Reads.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire is little-endian and fields are copied as they lie in memory");

// Reads the zero-terminated text at [cur, end) into dst of `capacity` bytes.
// The whole field up to and including its zero byte is consumed; at most
// capacity - 1 bytes are copied, cut back to a UTF-8 character boundary, and
// dst is always terminated (when capacity > 0). Returns the bytes consumed,
// or -1 when no zero byte lies inside [cur, end): then dst holds "" and
// nothing counts as consumed.
int WM_Read_Text(const char* cur, const char* end, char* dst, int capacity);

class WM_Packet : public WM_Reads<WM_Packet> {
public:
    enum { FRAME_SIZE = 8192, HEADER_SIZE = 4, PAYLOAD_MAX = FRAME_SIZE - HEADER_SIZE };

    WM_Packet() { Clear(); }
    // The cursors point into the frame, so a copy re-bases them onto its own.
    WM_Packet(const WM_Packet& other);
    WM_Packet& operator=(const WM_Packet& other);

    void Clear();
    // A field that would pass the end of the frame is not written: it is
    // refused with a log line and counted, so the frame is never sent cut.
    void WriteData(const void* src, int n);
    void ReadData(void* dst, int n);
    // Takes a received frame (header included), cut at 8192 bytes.
    void CopyToBuffer(const char* src, int len);

    // Bounded text read at the read cursor (see WM_Read_Text). A text without
    // its zero byte inside the payload leaves the cursor, clears dst and marks
    // the packet malformed.
    bool Read_Text(char* dst, int capacity);

    // Header access.
    unsigned short Get_Length() const { return *m_pLength; }
    unsigned short Get_Type() const { return *m_pType; }
    void Set_Type(unsigned short type) { *m_pType = type; }
    // Bytes of the whole frame as it goes on the wire.
    int Frame_Size() const { return Get_Length() + HEADER_SIZE; }
    const char* Frame() const { return m_Frame; }
    int Get_Count() const { return m_Count; }
    // True once a read ran past the payload or a text had no zero byte.
    bool Malformed() const { return m_bMalformed; }
    // Bytes of the writes refused since the last Clear (0: the frame holds every field).
    int Refused() const { return m_Refused; }

    WM_Packet& operator<<(bool v);
    WM_Packet& operator<<(unsigned char v);
    WM_Packet& operator<<(short v);
    WM_Packet& operator<<(unsigned short v);
    WM_Packet& operator<<(int v);
    WM_Packet& operator<<(float v);
    WM_Packet& operator<<(const char* text);

    // Reads (operator>>) come from WM_Reads; texts only into arrays of known size.

private:
    const char* Payload_End() const;
    void Rebase(const WM_Packet& other);

    alignas(4) char m_Frame[FRAME_SIZE];
    char* m_pPayload;
    char* m_pRead;
    char* m_pWrite;
    char* m_pEnd;
    int m_Count;
    int m_Refused;
    unsigned short* m_pLength;
    unsigned short* m_pType;
    bool m_bMalformed;
};
