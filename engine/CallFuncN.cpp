/*
 * Calls the stored function with the action's target on execution; an empty one is skipped.
 */
#include "engine/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createWith<CallFuncN>([&](CallFuncN* a) { return a->initWithFunction(std::move(fn)); });
}

void CallFuncN::execute() {
    if (m_fn) m_fn(m_target);
}

}  // namespace engine
