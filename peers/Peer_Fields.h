#pragma once
// The fields of a request frame as the loopback server received it, read in
// order after the header; a read past the frame gives 0 (or an empty text).
#include <string>

namespace peers {

class Peer_Fields {
public:
    explicit Peer_Fields(const std::string& frame) : m_Frame(frame), m_At(4) {}
    unsigned U8() { return static_cast<unsigned>(Bytes(1)); }
    unsigned U16() { return static_cast<unsigned>(Bytes(2)); }
    int I32() { return static_cast<int>(static_cast<unsigned>(Bytes(4))); }
    // A zero-terminated text (the zero byte consumed).
    std::string Text() {
        std::string s;
        while (m_At < m_Frame.size() && m_Frame[m_At] != '\0') s += m_Frame[m_At++];
        if (m_At < m_Frame.size()) ++m_At;
        return s;
    }

private:
    unsigned long Bytes(size_t n) {
        unsigned long v = 0;
        for (size_t i = 0; i < n; ++i, ++m_At) {
            if (m_At < m_Frame.size()) v |= static_cast<unsigned long>(static_cast<unsigned char>(m_Frame[m_At])) << (8 * i);
        }
        return v;
    }
    const std::string& m_Frame;
    size_t m_At;
};

}  // namespace peers
