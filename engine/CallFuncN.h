#pragma once
// Instant call of a function with the action's node. The callee is not retained.
#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    // create(this, &Me::RemoveObject).
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* node) { (target->*method)(node); });
    }
    bool initWithFunction(std::function<void(Node*)> fn) { m_fn = std::move(fn); return true; }
    const char* kind() const override { return "CallFuncN"; }

protected:
    void execute() override;

private:
    std::function<void(Node*)> m_fn;
};

}  // namespace engine
