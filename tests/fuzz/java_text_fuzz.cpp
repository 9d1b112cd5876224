// Texts from the Java side arrive as UTF-16 (any code units, unpaired
// surrogates included) and are stored with bounded copies: the conversion
// gives well-formed UTF-8 that converts back without loss of the valid parts,
// and every cut copy stays terminated on a character boundary.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "JniHelper.h"
#include "Text_Copy.h"

namespace {

bool Well_Formed(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(&units[0], data, units.size() * 2);
    const std::string utf8 = Utf16_To_Utf8(units.data(), units.size());
    if (!Well_Formed(utf8)) __builtin_trap();
    if (Utf16_To_Utf8(Utf8_To_Utf16(utf8.c_str()).data(), Utf8_To_Utf16(utf8.c_str()).size()) != utf8.substr(0, std::strlen(utf8.c_str())))
        __builtin_trap();
    // The fields the entry points copy into: 20 (nickname), 64 (login slots) and more.
    for (int capacity : {1, 2, 5, 20, 64, 103}) {
        char field[103];
        std::memset(field, 'Z', sizeof field);
        Copy_Text(field, capacity, utf8.c_str());
        const size_t n = strnlen(field, static_cast<size_t>(capacity));
        if (n >= static_cast<size_t>(capacity)) __builtin_trap();
        if (!Well_Formed(std::string(field, n))) __builtin_trap();
        if (std::memcmp(field, utf8.data(), n) != 0) __builtin_trap();
    }
    return 0;
}
