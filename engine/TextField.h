#pragma once
// Single-line input field: a label fed by the keyboard, showing a placeholder when empty.
#include <string>

#include "engine/Label.h"
#include "engine/TextInputDelegate.h"

namespace engine {

class TextFieldDelegate;

class TextField : public Label, public TextInputDelegate {
public:
    static TextField* textFieldWithPlaceHolder(const char* placeholder, const Size& dimensions, TextAlignment alignment,
                                               const char* fontName, float fontSize);
    static TextField* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    ~TextField() override;
    bool initWithPlaceHolder(const char* placeholder, const Size& dimensions, TextAlignment alignment,
                             const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    // Sets the input text; "" shows the placeholder.
    void setString(const char* text) override;
    // The input text, not the placeholder.
    const char* getString() const override { return m_inputText.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return m_placeHolder.c_str(); }
    // UTF-8 characters of the input text.
    int getCharCount() const { return m_charCount; }
    void setColorSpaceHolder(const Color3B& color) { m_colorSpaceHolder = color; }
    const Color3B& getColorSpaceHolder() const { return m_colorSpaceHolder; }

    // Attach / detach as the keyboard's receiver; on success the keyboard opens / closes.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool isAttached() const;

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    // Cut at the first '\n'; the rest may be vetoed; a '\n' detaches unless the delegate takes it.
    void insertText(const char* text, int len) override;
    // Removes the last UTF-8 character whole.
    void deleteBackward() override;
    const char* getContentText() override { return m_inputText.c_str(); }

protected:
    std::string m_inputText;
    std::string m_placeHolder;
    TextFieldDelegate* m_delegate = nullptr;
    int m_charCount = 0;
    Color3B m_colorSpaceHolder = {127, 127, 127};
};

}  // namespace engine
