/*
 * Stores a function and calls it when the action executes; an empty one is skipped.
 */
#include "engine/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createWith<CallFunc>([&](CallFunc* a) { return a->initWithFunction(std::move(fn)); });
}

void CallFunc::execute() {
    if (m_fn) m_fn();
}

}  // namespace engine
