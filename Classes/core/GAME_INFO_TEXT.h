#pragma once
// The numbered table of every text shown to the player. Built-in texts are in
// place from library load; "Text_Data.txt" in the files directory may replace
// them at title start. A replacement is taken only when its printf conversions
// are the same as the built-in text's, so a downloaded file can never change
// what a caller's format arguments mean.
#include <cstddef>

class GAME_INFO_TEXT {
public:
    static const int TEXT_COUNT = 256;  // slots 0 to 255
    static const int TEXT_SIZE = 256;   // bytes per slot, terminator included
    static const int FILE_LINE_MAX = 1023;   // longest line of the text file, line feed included

    GAME_INFO_TEXT();
    ~GAME_INFO_TEXT();
    GAME_INFO_TEXT(const GAME_INFO_TEXT&) = delete;
    GAME_INFO_TEXT& operator=(const GAME_INFO_TEXT&) = delete;

    // The text of a slot; an empty text for a slot outside 0 to 255. The
    // pointer stays valid until the next Init_Text.
    const char* Get_Text(int slot) const;
    // The text a slot was built with (empty for slots without one).
    static const char* Get_Builtin_Text(int slot);

    // Applies "Text_Data.txt" of the application's files directory.
    void Init_Text();
    // Applies "Text_Data.txt" of the given directory (with its trailing
    // separator). Returns the number of slots replaced, or -1 when the file is
    // missing or refused as a whole (then no slot changes).
    int Load_Text_Data(const char* directory);
    // The same for the file's bytes.
    int Apply_Text_Data(const char* data, std::size_t size);

    // Formats a slot's text into out (always terminated); returns what
    // vsnprintf returns. The arguments must be those of the built-in text.
    int Format_Text(char* out, std::size_t size, int slot, ...) const;

    // True when text may stand in for builtin as a printf format: the same
    // sequence of conversion letters, length modifiers and stars (flags, width
    // and precision may differ), and no %n.
    static bool Same_Conversions(const char* builtin, const char* text);

private:
    char m_Text[TEXT_COUNT][TEXT_SIZE];
};

extern GAME_INFO_TEXT g_TEXT;
