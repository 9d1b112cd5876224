/*
 * Opens and closes popups by running scale actions on their nodes, with the menus switched to
 * match. Close hides neither the popup nor the dimmer, even once the shrink is over; that takes a
 * call to Hide, for example from the end callback.
 */
#include "Popup_Kit.h"

#include "engine/CallFunc.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"

namespace Popup_Kit {

void Menus_On(engine::Node* node, bool on) {
    if (node == nullptr) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menu->setEnabled(on);
    for (engine::Node* child : node->getChildren()) Menus_On(child, on);
}

void Open(engine::Node* dimmer, engine::Node* popup, float scale, float time) {
    if (dimmer != nullptr) dimmer->setVisible(true);
    Menus_On(popup, true);
    popup->setVisible(true);
    // A shrink still running from Close would otherwise work against the growth and then run its
    // end callback.
    popup->stopAllActions();
    popup->setScale(0.f);
    popup->runAction(engine::ScaleTo::create(time, scale));
}

void Close(engine::Node* popup, std::function<void()> end, float time) {
    Menus_On(popup, false);
    popup->stopAllActions();
    if (end) {
        popup->runAction(engine::Sequence::create({engine::ScaleTo::create(time, 0.f), engine::CallFunc::create(std::move(end))}));
    } else {
        popup->runAction(engine::ScaleTo::create(time, 0.f));
    }
}

void Hide(engine::Node* dimmer, engine::Node* popup) {
    if (dimmer != nullptr) dimmer->setVisible(false);
    popup->setVisible(false);
}

}  // namespace Popup_Kit
