/*
 * Builds and takes apart one message inside a fixed frame. Writes append at the write cursor and
 * grow the length field in the header, while reads advance a separate cursor up to the end that
 * this length gives. Neither side goes past its bound: a write that does not fit is refused and
 * counted, and a read that does not fit marks the packet malformed, so callers can chain fields
 * and check once at the end.
 */
#include "WM_Packet.h"

#include <cstring>

#include "engine/Log.h"

int WM_Read_Text(const char* cur, const char* end, char* dst, int capacity) {
    const char* zero = (cur && end > cur) ? static_cast<const char*>(std::memchr(cur, 0, static_cast<size_t>(end - cur))) : nullptr;
    if (!zero) {
        if (dst && capacity > 0) dst[0] = 0;
        return -1;
    }
    const int textLen = static_cast<int>(zero - cur);
    if (dst && capacity > 0) {
        // One byte is kept for the terminator. With capacity 4 and "ab" followed by a three-byte
        // character, n starts at 3, cur[3] is a continuation byte, so n drops to 2 and only "ab"
        // is copied; the return value is still 6.
        int n = textLen < capacity - 1 ? textLen : capacity - 1;
        if (n < textLen) {
            // Cut before a continuation byte so that no half character remains
            // (a character has at most three of them; longer runs are not UTF-8).
            for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(cur[n]) & 0xC0) == 0x80; ++back) --n;
        }
        std::memcpy(dst, cur, static_cast<size_t>(n));
        dst[n] = 0;
    }
    return textLen + 1;
}

WM_Packet::WM_Packet(const WM_Packet& other) { Rebase(other); }

WM_Packet& WM_Packet::operator=(const WM_Packet& other) {
    if (this != &other) Rebase(other);
    return *this;
}

void WM_Packet::Rebase(const WM_Packet& other) {
    std::memcpy(m_Frame, other.m_Frame, sizeof m_Frame);
    m_pPayload = m_Frame + HEADER_SIZE;
    // Cursors are carried over as offsets; copying the pointers themselves would leave this packet
    // reading and writing in the other's frame.
    m_pRead = m_Frame + (other.m_pRead - other.m_Frame);
    m_pWrite = m_Frame + (other.m_pWrite - other.m_Frame);
    m_pEnd = m_Frame + FRAME_SIZE;
    m_Count = other.m_Count;
    m_Refused = other.m_Refused;
    m_pLength = reinterpret_cast<unsigned short*>(m_Frame);
    m_pType = reinterpret_cast<unsigned short*>(m_Frame + 2);
    m_bMalformed = other.m_bMalformed;
}

void WM_Packet::Clear() {
    // This zeroes the header too, so the packet type has to be set after a Clear, not before it.
    std::memset(m_Frame, 0, sizeof m_Frame);
    m_pPayload = m_Frame + HEADER_SIZE;
    m_pRead = m_pPayload;
    m_pWrite = m_pPayload;
    m_pEnd = m_Frame + FRAME_SIZE;
    m_Count = 0;
    m_Refused = 0;
    m_pLength = reinterpret_cast<unsigned short*>(m_Frame);
    m_pType = reinterpret_cast<unsigned short*>(m_Frame + 2);
    m_bMalformed = false;
}

void WM_Packet::WriteData(const void* src, int n) {
    if (n < 0 || n > m_pEnd - m_pWrite) {
        // The first refusal says where the frame ran out; later ones only add up.
        if (m_Refused == 0)
            QV_LOGE("WM_Packet", "packet type %d: a %d-byte field past the frame refused (%d of %d payload bytes used)", Get_Type(), n,
                    Get_Length(), static_cast<int>(PAYLOAD_MAX));
        if (n > 0) m_Refused += n;
        return;
    }
    std::memcpy(m_pWrite, src, static_cast<size_t>(n));
    m_pWrite += n;
    m_Count += n;
    *m_pLength = static_cast<unsigned short>(*m_pLength + n);
}

const char* WM_Packet::Payload_End() const {
    // The length of a received frame is whatever its header says, up to 65535, so the end is
    // capped at the frame's own.
    const char* end = m_pPayload + *m_pLength;
    return end < m_pEnd ? end : m_pEnd;
}

void WM_Packet::ReadData(void* dst, int n) {
    // A field is read whole or not at all: on failure dst and the cursor stay as they were.
    if (n < 0 || n > Payload_End() - m_pRead) {
        m_bMalformed = true;
        return;
    }
    std::memcpy(dst, m_pRead, static_cast<size_t>(n));
    m_pRead += n;
}

void WM_Packet::CopyToBuffer(const char* src, int len) {
    Clear();
    const int n = len < 0 ? 0 : (len < FRAME_SIZE ? len : FRAME_SIZE);
    if (n > 0) std::memcpy(m_Frame, src, static_cast<size_t>(n));
    m_Count = len - HEADER_SIZE;
}

bool WM_Packet::Read_Text(char* dst, int capacity) {
    const int used = WM_Read_Text(m_pRead, Payload_End(), dst, capacity);
    if (used < 0) {
        m_bMalformed = true;
        return false;
    }
    m_pRead += used;
    return true;
}

WM_Packet& WM_Packet::operator<<(bool v) {
    const unsigned char b = v ? 1 : 0;
    WriteData(&b, 1);
    return *this;
}
WM_Packet& WM_Packet::operator<<(unsigned char v) { WriteData(&v, 1); return *this; }
WM_Packet& WM_Packet::operator<<(short v) { WriteData(&v, 2); return *this; }
WM_Packet& WM_Packet::operator<<(unsigned short v) { WriteData(&v, 2); return *this; }
WM_Packet& WM_Packet::operator<<(int v) { WriteData(&v, 4); return *this; }
WM_Packet& WM_Packet::operator<<(float v) { WriteData(&v, 4); return *this; }
WM_Packet& WM_Packet::operator<<(const char* text) {
    if (!text) text = "";
    // The zero byte is sent as well, since Read_Text finds the end of the field by it: "abc" takes
    // 4 bytes, a null text 1.
    WriteData(text, static_cast<int>(std::strlen(text)) + 1);
    return *this;
}

