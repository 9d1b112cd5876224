/*
 * Passes registration and attach or detach requests to the Keyboard singleton, each with this
 * delegate's own pointer; the base class keeps no state.
 */
#include "engine/TextInputDelegate.h"

#include "engine/Keyboard.h"

namespace engine {

TextInputDelegate::TextInputDelegate() { Keyboard::instance().addDelegate(this); }

TextInputDelegate::~TextInputDelegate() { Keyboard::instance().removeDelegate(this); }

bool TextInputDelegate::attachWithIME() { return Keyboard::instance().attach(this); }

bool TextInputDelegate::detachWithIME() { return Keyboard::instance().detach(this); }

}  // namespace engine
