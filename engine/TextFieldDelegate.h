#pragma once
// Lets a text field's owner veto attach, detach, insertion and deletion (true = veto).

namespace engine {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextField* sender) { (void)sender; return false; }
    virtual bool onTextFieldDetachWithIME(TextField* sender) { (void)sender; return false; }
    virtual bool onTextFieldInsertText(TextField* sender, const char* text, int len) {
        (void)sender; (void)text; (void)len; return false;
    }
    virtual bool onTextFieldDeleteBackward(TextField* sender, const char* delText, int len) {
        (void)sender; (void)delText; (void)len; return false;
    }
};

}  // namespace engine
