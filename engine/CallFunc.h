#pragma once
// Instant call of a function. The callee is not retained.
#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // create(this, &Me::Callback_End).
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method]() { (target->*method)(); });
    }
    bool initWithFunction(std::function<void()> fn) { m_fn = std::move(fn); return true; }
    const char* kind() const override { return "CallFunc"; }

protected:
    void execute() override;

private:
    std::function<void()> m_fn;
};

}  // namespace engine
