/*
 * Builds web addresses by percent-encoding values byte by byte and appending them as parameters.
 */
#include "Url_Encode.h"

namespace {

bool Is_Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::string Url_Encode(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Unsigned, because a negative char would index outside kHex; byte 0xEA gives "%EA".
        const unsigned char c = static_cast<unsigned char>(ch);
        if (Is_Unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

void Url_Add_Param(std::string& url, std::string_view key, std::string_view value) {
    url.push_back(url.find('?') == std::string::npos ? '?' : '&');
    // The key goes in as it is, so it must hold only characters that need no encoding.
    url.append(key);
    url.push_back('=');
    url.append(Url_Encode(value));
}
