/*
 * Keeps typed text apart from the text the label shows, so the placeholder can appear without
 * counting as input. Typing and deleting both end in setString, which updates the input, its
 * character count and the label together. Attaching and detaching go through the shared Keyboard,
 * which is opened or closed only once it has accepted the change. A delegate can refuse an attach,
 * a detach or an edit by returning true.
 */
#include "engine/TextField.h"

#include <cstring>

#include "engine/Keyboard.h"
#include "engine/TextFieldDelegate.h"

namespace engine {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "né" is 6E C3 A9, where A9 is
// skipped, giving 2.
int utf8Count(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

TextField* TextField::textFieldWithPlaceHolder(const char* placeholder, const Size& dimensions,
                                               TextAlignment alignment, const char* fontName, float fontSize) {
    return createWith<TextField>([&](TextField* f) {
        return f->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    });
}

TextField* TextField::textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    return createWith<TextField>([&](TextField* f) { return f->initWithPlaceHolder(placeholder, fontName, fontSize); });
}

TextField::~TextField() {
    // Leaves the keyboard closed if it was ours.
    if (Keyboard::instance().attached() == this) {
        Keyboard::instance().removeDelegate(this);
        Keyboard::instance().setOpen(false);
    }
}

bool TextField::initWithPlaceHolder(const char* placeholder, const Size& dimensions, TextAlignment alignment,
                                    const char* fontName, float fontSize) {
    m_placeHolder = placeholder ? placeholder : "";
    if (!Label::initWithString("", fontName, fontSize, dimensions, alignment, VerticalTextAlignment::Center))
        return false;
    // Runs after the label is set up and the placeholder stored, so an empty field shows the
    // placeholder from the start.
    setString("");
    return true;
}

bool TextField::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    return initWithPlaceHolder(placeholder, Size(), TextAlignment::Left, fontName, fontSize);
}

void TextField::setString(const char* text) {
    m_inputText = text ? text : "";
    m_charCount = utf8Count(m_inputText);
    Label::setString(m_inputText.empty() ? m_placeHolder.c_str() : m_inputText.c_str());
}

void TextField::setPlaceHolder(const char* text) {
    m_placeHolder = text ? text : "";
    // With input present the new placeholder is only stored; it appears once setString empties the
    // field.
    if (m_inputText.empty()) Label::setString(m_placeHolder.c_str());
}

bool TextField::attachWithIME() {
    if (!Keyboard::instance().attach(this)) return false;
    Keyboard::instance().setOpen(true);
    return true;
}

bool TextField::detachWithIME() {
    if (!Keyboard::instance().detach(this)) return false;
    Keyboard::instance().setOpen(false);
    return true;
}

bool TextField::isAttached() const { return Keyboard::instance().attached() == this; }

// The delegate's true means refusal, hence the negation; without a delegate attaching is allowed.
bool TextField::canAttachWithIME() { return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this)); }

bool TextField::canDetachWithIME() { return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this)); }

void TextField::insertText(const char* text, int len) {
    if (!text || len <= 0) return;
    // Takes at most len bytes and stops earlier at a terminator, so text need not be terminated
    // within len.
    std::string inserted(text, strnlen(text, static_cast<std::size_t>(len)));
    const std::size_t newline = inserted.find('\n');
    // "ab\ncd" inserts "ab", then handles the newline below; "cd" is dropped.
    if (newline != std::string::npos) inserted.resize(newline);
    if (!inserted.empty()) {
        // The delegate is asked before the text changes and sees only the part ahead of the
        // newline. If it returns true the call ends here.
        if (m_delegate && m_delegate->onTextFieldInsertText(this, inserted.c_str(), static_cast<int>(inserted.size())))
            return;
        setString((m_inputText + inserted).c_str());
    }
    if (newline == std::string::npos) return;
    // The newline is never stored. It is offered to the delegate by itself, and if not taken it
    // ends the input.
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void TextField::deleteBackward() {
    if (m_inputText.empty()) return;
    // Steps back from the last byte over continuation bytes to the character's first byte. For
    // "aé" (61 C3 A9) start goes from 2 to 1, so both bytes of "é" are removed and "a" stays.
    std::size_t start = m_inputText.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(m_inputText[start]) & 0xC0) == 0x80) --start;
    const std::string removed = m_inputText.substr(start);
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, removed.c_str(), static_cast<int>(removed.size())))
        return;
    setString(m_inputText.substr(0, start).c_str());
}

}  // namespace engine
