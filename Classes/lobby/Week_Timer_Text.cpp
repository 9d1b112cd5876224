/*
 * Writes a countdown by splitting seconds into days, hours and minutes and setting them into the
 * fields of text 111. Render_Int_Fields parses the fields itself instead of using the text as a
 * printf format, so a field beyond the given values shows 0 and reads no absent argument.
 */
#include "Week_Timer_Text.h"

#include <cstdio>
#include <string>

#include "GAME_INFO_TEXT.h"

void Render_Int_Fields(char* out, std::size_t size, const char* text, const int* values, int count) {
    if (!out || size == 0) return;
    std::string s;
    int next = 0;
    for (const char* p = text ? text : ""; *p;) {
        if (*p != '%') {
            s += *p++;
            continue;
        }
        ++p;
        if (*p == '%') {
            s += '%';
            ++p;
            continue;
        }
        bool zero = false, left = false;
        while (*p == '0' || *p == '-') (*p++ == '0' ? zero : left) = true;
        // Growth stops once width reaches 100, so it is 999 at most; further digits are skipped.
        int width = 0;
        while (*p >= '0' && *p <= '9' && width < 100) width = width * 10 + (*p++ - '0');
        while (*p >= '0' && *p <= '9') ++p;
        // Only a 'd' is consumed; another byte stays as text.
        if (*p == 'd') ++p;
        const int value = next < count ? values[next] : 0;
        ++next;
        // Wider fields are cut to 127 characters.
        char field[128];
        if (left)
            std::snprintf(field, sizeof field, "%-*d", width, value);
        else if (zero)
            std::snprintf(field, sizeof field, "%0*d", width, value);
        else
            std::snprintf(field, sizeof field, "%*d", width, value);
        s += field;
    }
    std::snprintf(out, size, "%s", s.c_str());
}

void Week_Timer_Text(char* out, std::size_t size, int seconds) {
    const int values[] = {seconds / 86400, seconds % 86400 / 3600, seconds % 86400 % 3600 / 60};
    Render_Int_Fields(out, size, g_TEXT.Get_Text(111), values, 3);
}
