/*
 * Shows one of up to three child images according to the enabled and selected flags, and runs a
 * callback when activated. Each change of a flag or an image ends in updateImagesVisibility, which
 * asks getShownImage for the one to show and hides the others. A menu drives selected, unselected
 * and activate as a touch proceeds.
 */
#include "engine/MenuItem.h"

#include "engine/Sprite.h"

namespace engine {

MenuItem* MenuItem::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItem* MenuItem::create(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback) {
    return createWith<MenuItem>([&](MenuItem* m) {
        return m->initWithImages(normalImage, selectedImage, disabledImage, callback);
    });
}

bool MenuItem::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback) {
    m_anchorPoint = Point(0.5f, 0.5f);
    m_callback = callback;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may remove the item (or its whole popup): keep both alive.
    retain();
    // Runs a copy, so a callback that calls setCallback on this item does not destroy the function
    // being executed.
    Callback cb = m_callback;
    cb(this);
    release();
}

void MenuItem::selected() {
    m_selected = true;
    updateImagesVisibility();
}

void MenuItem::unselected() {
    m_selected = false;
    updateImagesVisibility();
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateImagesVisibility();
}

Rect MenuItem::rect() const {
    // Position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give a rectangle starting at (80,
    // 40). Scale and rotation are not counted.
    const Point a = getAnchorPointInPoints();
    return Rect(m_position.x - a.x, m_position.y - a.y, m_contentSize.width, m_contentSize.height);
}

void MenuItem::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must not go on to remove it, as that could free it.
    if (slot == image) return;
    if (image && image->getParent() && image->getParent() != this) {
        // addChild would refuse it: keep the old image rather than half-install the new one.
        addChild(image);
        return;
    }
    // This drops the item's reference and may free the old image, so the slot is overwritten at
    // once.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With anchor and position at zero, the image's lower left corner sits on the item's own.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
        addChild(image);
    }
}

void MenuItem::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // A null normal image leaves the previous content size in place.
    if (m_normal) setContentSize(m_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItem::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItem::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

Node* MenuItem::getShownImage() const {
    // Disabled wins over selected: a disabled item without a disabled image shows the normal one
    // even while selected.
    if (!m_enabled && m_disabled) return m_disabled;
    if (m_enabled && m_selected && m_selectedImage) return m_selectedImage;
    return m_normal;
}

void MenuItem::updateImagesVisibility() {
    Node* shown = getShownImage();
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n) n->setVisible(n == shown);
}

void MenuItem::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // Hidden images are changed too, so a later switch of image keeps the look.
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n) n->setOpacity(opacity);
}

void MenuItem::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n) n->setColor(color);
}

std::string MenuItem::describe() const {
    std::string s = Node::describe();
    if (!m_enabled) s += " disabled";
    if (m_selected) s += " selected";
    return s;
}

}  // namespace engine
