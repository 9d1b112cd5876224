// Feeds arbitrary bytes to the text file parser; every slot must stay a
// terminated text that is safe to use with its built-in text's arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GAME_INFO_TEXT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GAME_INFO_TEXT* table = new GAME_INFO_TEXT();
    table->Apply_Text_Data(reinterpret_cast<const char*>(data), size);
    for (int slot = 0; slot < GAME_INFO_TEXT::TEXT_COUNT; ++slot) {
        const char* text = table->Get_Text(slot);
        if (std::memchr(text, '\0', GAME_INFO_TEXT::TEXT_SIZE) == nullptr ||
            !GAME_INFO_TEXT::Same_Conversions(GAME_INFO_TEXT::Get_Builtin_Text(slot), text)) {
            std::abort();
        }
    }
    return 0;
}
