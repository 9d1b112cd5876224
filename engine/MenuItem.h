#pragma once
// Button of a menu: normal, selected and disabled images and a callback (sender = the item).
#include <functional>

#include "engine/Node.h"

namespace engine {

class Ref;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // Images are nodes (usually sprites) and become the item's children;
    // the item's content size is the normal image's. Null selected / disabled
    // images fall back to the normal one.
    static MenuItem* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItem* create(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);
    // Member-function form: create(n, s, d, this, &Me::onPress).
    template <class T>
    static MenuItem* create(Node* normalImage, Node* selectedImage, Node* disabledImage, T* target,
                            void (T::*method)(Ref*)) {
        return create(normalImage, selectedImage, disabledImage,
                      [target, method](Ref* sender) { (target->*method)(sender); });
    }
    bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);

    // Runs the callback; nothing when disabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(const Callback& callback) { m_callback = callback; }

    // The item's rectangle in its parent's space.
    Rect rect() const;

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    // The image shown now.
    Node* getShownImage() const;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    std::string describe() const override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
