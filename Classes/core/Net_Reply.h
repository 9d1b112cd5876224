#pragma once
// Reader of one complete reply frame as received (header included, any size
// the request's reply buffer allows). Reads follow the wire encodings of
// WM_Packet; a read past the declared payload, or a text without its zero
// byte, leaves its destination unchanged and marks the reply malformed, which
// the request procedure turns into an information error.
#include <cstddef>

#include "WM_Reads.h"

class Net_Reply : public WM_Reads<Net_Reply> {
public:
    // frame: the received bytes; received: how many. The payload is bounded by
    // the declared length and by what was received.
    Net_Reply(const char* frame, int received);

    unsigned short Type() const { return m_Type; }
    int Length() const { return m_Length; }
    // Fields read before the result byte (at most two ints) and the result byte.
    int Pre_Int(int i) const { return (i >= 0 && i < 2) ? m_Pre_Int[i] : 0; }
    int Result() const { return m_Result; }
    bool Malformed() const { return m_bMalformed; }
    // Payload bytes not read yet.
    int Left() const { return static_cast<int>(m_pEnd - m_pRead); }

    // Used by the request procedure: reads `preInts` ints, then the result byte.
    void Read_Head(int preInts);

    // ReadData and Read_Text carry the typed reads (operator>>) of WM_Reads.
    void ReadData(void* dst, int n);
    void Skip(int n);
    // Bounded text read (at most capacity - 1 bytes, UTF-8-safe, terminated).
    bool Read_Text(char* dst, int capacity);
    bool Skip_Text();

    // A count from the server: negative is 0, above capacity stores capacity.
    // The caller still consumes the surplus records to keep later fields aligned.
    static int Clamp_Count(int count, int capacity);

    void Mark_Malformed() { m_bMalformed = true; }

private:
    const char* m_pRead;
    const char* m_pEnd;
    unsigned short m_Type = 0;
    int m_Length = 0;
    int m_Pre_Int[2] = {0, 0};
    int m_Result = -1;
    bool m_bMalformed = false;
};
