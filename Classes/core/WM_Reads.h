#pragma once
// The typed reads of the wire encoding, shared by the packet and the reply
// reader: bool as one byte (non-zero is true), u8, 16-bit and 32-bit fields
// as they lie in memory (little-endian), and texts only into arrays of known
// size. Reader supplies ReadData(void* dst, int n), which leaves dst as it was
// when n bytes are not there, and the bounded Read_Text(char* dst, int capacity).
#include <cstddef>

template <class Reader>
class WM_Reads {
public:
    Reader& operator>>(bool& v) {
        unsigned char b = v ? 1 : 0;
        Self().ReadData(&b, 1);
        v = b != 0;
        return Self();
    }
    Reader& operator>>(unsigned char& v) { return Field(&v, 1); }
    Reader& operator>>(short& v) { return Field(&v, 2); }
    Reader& operator>>(unsigned short& v) { return Field(&v, 2); }
    Reader& operator>>(int& v) { return Field(&v, 4); }
    Reader& operator>>(float& v) { return Field(&v, 4); }
    // The array size bounds the copy.
    template <size_t N>
    Reader& operator>>(char (&dst)[N]) {
        Self().Read_Text(dst, static_cast<int>(N));
        return Self();
    }

private:
    Reader& Self() { return static_cast<Reader&>(*this); }
    Reader& Field(void* dst, int n) {
        Self().ReadData(dst, n);
        return Self();
    }
};
