/*
 * Routes typed text and deletes to the one attached receiver, and open/close notices to all
 * registered delegates. The two roles are separate: attaching does not register a delegate, but
 * removing one also detaches it.
 */
#include "engine/Keyboard.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TextInputDelegate.h"

namespace engine {

namespace {

// Receivers are usually nodes: keep them alive through their own callbacks.
struct KeepAlive {
    // A delegate that is not a Ref casts to null and is simply not retained.
    explicit KeepAlive(TextInputDelegate* d) : ref(dynamic_cast<Ref*>(d)) { if (ref) ref->retain(); }
    ~KeepAlive() { if (ref) ref->release(); }
    Ref* ref;
};

}  // namespace

Keyboard& Keyboard::instance() {
    // Never destroyed: delegates held in statics unregister during exit.
    static Keyboard* k = new Keyboard();
    return *k;
}

void Keyboard::addDelegate(TextInputDelegate* delegate) {
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void Keyboard::removeDelegate(TextInputDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    if (m_attached == delegate) m_attached = nullptr;
}

bool Keyboard::attach(TextInputDelegate* delegate) {
    if (!delegate) return false;
    // Attaching the current receiver again succeeds without any callbacks.
    if (m_attached == delegate) return true;
    if (!delegate->canAttachWithIME()) return false;
    if (m_attached) {
        if (!m_attached->canDetachWithIME()) return false;
        TextInputDelegate* old = m_attached;
        // Cleared before the callback, so the old receiver already sees itself as detached. If it
        // refuses to detach, the new one is not attached.
        m_attached = nullptr;
        old->didDetachWithIME();
    }
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool Keyboard::detach(TextInputDelegate* delegate) {
    if (!delegate || m_attached != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void Keyboard::dispatchInsertText(const char* text, int len) {
    if (!m_attached || !text) return;
    if (len < 0) {
        QV_LOGW("engine", "keyboard: negative text length %d refused", len);
        return;
    }
    // Never read past a terminator the platform side put inside the stated length.
    const int n = static_cast<int>(strnlen(text, static_cast<std::size_t>(len)));
    if (n == 0) return;
    KeepAlive keep(m_attached);
    m_attached->insertText(text, n);
}

void Keyboard::dispatchDeleteBackward() {
    if (!m_attached) return;
    KeepAlive keep(m_attached);
    m_attached->deleteBackward();
}

void Keyboard::setOpen(bool open) {
    if (open == m_open) return;
    KeyboardNotification info;
    // Callbacks may add or remove delegates, so the loops walk a copy and check each entry against
    // the live list before calling it.
    const std::vector<TextInputDelegate*> snapshot = m_delegates;
    auto alive = [this](TextInputDelegate* d) {
        return std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end();
    };
    for (TextInputDelegate* d : snapshot)
        if (alive(d)) open ? d->keyboardWillShow(info) : d->keyboardWillHide(info);
    // Flips between the two rounds: isOpen() still gives the old state in the "will" notices and
    // the new one in the "did" notices.
    m_open = open;
    for (TextInputDelegate* d : snapshot)
        if (alive(d)) open ? d->keyboardDidShow(info) : d->keyboardDidHide(info);
}

}  // namespace engine
