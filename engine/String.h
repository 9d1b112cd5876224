/*
 * Wraps a std::string in a reference-counted object, with conversions and comparison by content.
 */
#pragma once
// String object that can sit in a retained array.
#include <string>

#include "engine/Ref.h"

namespace engine {

class String : public Ref {
public:
    static String* create(const std::string& text);
    static String* createWithFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    bool init(const std::string& text) { m_string = text; return true; }

    // The pointer lasts only until the text is replaced or the object destroyed.
    const char* getCString() const { return m_string.c_str(); }
    const std::string& str() const { return m_string; }
    // Counts bytes, so a two-byte UTF-8 character counts as 2.
    std::size_t length() const { return m_string.size(); }
    int intValue() const;
    float floatValue() const;
    // Null compares unequal.
    bool isEqual(const String* other) const { return other && other->m_string == m_string; }

private:
    std::string m_string;
};

}  // namespace engine
