#pragma once
// The on-screen keyboard: one attached receiver; show/hide notices go to every delegate.
#include <string>
#include <vector>

#include "engine/KeyboardNotification.h"

namespace engine {

class TextInputDelegate;

class Keyboard {
public:
    static Keyboard& instance();

    void addDelegate(TextInputDelegate* delegate);
    void removeDelegate(TextInputDelegate* delegate);
    // Asks the delegate (canAttachWithIME); on success the old receiver is detached first.
    bool attach(TextInputDelegate* delegate);
    // Only the attached receiver can detach, and only if canDetachWithIME agrees.
    bool detach(TextInputDelegate* delegate);
    TextInputDelegate* attached() const { return m_attached; }

    // The platform side: text typed (may be "\n") and the delete key.
    void dispatchInsertText(const char* text, int len);
    void dispatchInsertText(const std::string& text) { dispatchInsertText(text.c_str(), static_cast<int>(text.size())); }
    void dispatchDeleteBackward();

    // The on-screen keyboard itself: notices to every delegate, before and after.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    // Tests: detaches the receiver without asking and closes the keyboard silently.
    void reset() { m_attached = nullptr; m_open = false; }

private:
    std::vector<TextInputDelegate*> m_delegates;
    TextInputDelegate* m_attached = nullptr;
    bool m_open = false;
};

}  // namespace engine
