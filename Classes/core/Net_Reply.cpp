/*
 * Reads a received frame front to back between two pointers. A read that does not fit sets the
 * malformed mark and moves nothing; no later read clears the mark, so a caller can read a whole
 * record and check Malformed once at the end.
 */
#include "Net_Reply.h"

#include <cstring>

#include "WM_Packet.h"
#include "engine/Log.h"

Net_Reply::Net_Reply(const char* frame, int received) {
    if (!frame || received < WM_Packet::HEADER_SIZE) {
        // Equal pointers make Left 0, so a later read of one byte or more fails.
        m_pRead = m_pEnd = frame;
        m_bMalformed = true;
        return;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(frame);
    m_Length = b[0] | (b[1] << 8);
    m_Type = static_cast<unsigned short>(b[2] | (b[3] << 8));
    const int have = received - WM_Packet::HEADER_SIZE;
    m_pRead = frame + WM_Packet::HEADER_SIZE;
    // The smaller bound wins: 10 declared with 6 received leaves 6 readable, 4 declared with 6
    // received leaves 4.
    m_pEnd = m_pRead + (m_Length < have ? m_Length : have);
}

void Net_Reply::Read_Head(int preInts) {
    for (int i = 0; i < preInts && i < 2; ++i) *this >> m_Pre_Int[i];
    unsigned char result = 0;
    if (Left() >= 1) {
        *this >> result;
        m_Result = result;
    } else {
        m_bMalformed = true;
    }
}

void Net_Reply::ReadData(void* dst, int n) {
    if (n < 0 || n > Left()) {
        m_bMalformed = true;
        return;
    }
    std::memcpy(dst, m_pRead, static_cast<size_t>(n));
    m_pRead += n;
}

void Net_Reply::Skip(int n) {
    if (n < 0 || n > Left()) {
        m_bMalformed = true;
        return;
    }
    m_pRead += n;
}

bool Net_Reply::Read_Text(char* dst, int capacity) {
    const int used = WM_Read_Text(m_pRead, m_pEnd, dst, capacity);
    if (used < 0) {
        m_bMalformed = true;
        return false;
    }
    m_pRead += used;
    return true;
}

bool Net_Reply::Skip_Text() { return Read_Text(nullptr, 0); }

int Net_Reply::Clamp_Count(int count, int capacity) {
    if (count < 0) {
        QV_LOGW("Net", "reply count %d below 0: read as 0", count);
        return 0;
    }
    if (count > capacity) {
        QV_LOGW("Net", "reply count %d above capacity %d: %d kept", count, capacity, capacity);
        return capacity;
    }
    return count;
}

