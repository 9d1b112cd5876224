#pragma once
// Receiver of keyboard input. Every live delegate gets the show/hide notices;
// only the attached one gets text.
#include "engine/KeyboardNotification.h"

namespace engine {

class TextInputDelegate {
public:
    // Registers with the keyboard; the destructor detaches and unregisters.
    TextInputDelegate();
    virtual ~TextInputDelegate();
    TextInputDelegate(const TextInputDelegate&) = delete;
    TextInputDelegate& operator=(const TextInputDelegate&) = delete;

    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, int len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return ""; }

    virtual void keyboardWillShow(KeyboardNotification& info) { (void)info; }
    virtual void keyboardDidShow(KeyboardNotification& info) { (void)info; }
    virtual void keyboardWillHide(KeyboardNotification& info) { (void)info; }
    virtual void keyboardDidHide(KeyboardNotification& info) { (void)info; }
};

}  // namespace engine
