/*
 * Refuses typed text that would take the field over its limit. insertText joins the new bytes to
 * the present input, has Count_Units weigh the whole, and hands the insertion on to
 * engine::TextField only if it fits. The factory does not call Init_Ex, which resets the limit to
 * 20, so a limit of the caller's own is set after it.
 */
#include "TextField_Ex.h"

#include <cstring>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "TextField_Ex";

bool Is_Single_Unit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

TextField_Ex* TextField_Ex::textFieldWithPlaceHolder(const char* placeholder, const engine::Size& size,
                                                     engine::TextAlignment alignment, const char* fontName,
                                                     float fontSize) {
    TextField_Ex* field = engine::createWith<TextField_Ex>([&](TextField_Ex* f) {
        return f->initWithPlaceHolder("", size, alignment, fontName, fontSize);
    });
    if (field != nullptr && placeholder != nullptr) {
        field->setPlaceHolder(placeholder);
    }
    return field;
}

void TextField_Ex::Init_Ex() {
    const engine::Size& win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    m_Length_Max = 20;
}

// Weighs UTF-8 text by lead bytes: "Ab1" is 3 units, a space or a Chinese character 2 each. Null
// text gives 0.
int TextField_Ex::Count_Units(const char* text, int len) {
    int units = 0;
    for (int i = 0; text != nullptr && i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) {
            continue;  // inside a multi-byte character, counted at its first byte
        }
        units += Is_Single_Unit(c) ? 1 : 2;
    }
    return units;
}

void TextField_Ex::insertText(const char* text, int len) {
    if (text == nullptr || len < 0) {
        return;
    }
    len = static_cast<int>(strnlen(text, static_cast<std::size_t>(len)));
    m_Text_Length_Current = static_cast<int>(m_inputText.size());
    QV_LOGD(kTag, "insertText: \"%.*s\" (%d bytes) onto %d bytes", len, text, len, m_Text_Length_Current);
    // A lone newline skips the limit, so a full field can still close the keyboard.
    if (!(len == 1 && text[0] == '\n')) {
        // Continuation bytes weigh nothing, so bytes are bounded too. A four-byte character is 2
        // units, so valid UTF-8 within the limit stays within 2 bytes a unit.
        if (m_Text_Length_Current + len > 2 * m_Length_Max) {
            return;
        }
        const std::string joined = m_inputText + std::string(text, static_cast<std::size_t>(len));
        const int units = Count_Units(joined.data(), static_cast<int>(joined.size()));
        QV_LOGD(kTag, "insertText: %d units of %d", units, m_Length_Max);
        if (units > m_Length_Max) {
            return;
        }
    }
    engine::TextField::insertText(text, len);
}
