#pragma once
// Instant call of a function. The callee is not retained.
#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // create(this, &Me::Callback_End). Held as object and method, without a
    // function wrapper (which would allocate for them).
    template <class T>
    static CallFunc* create(T* target, void (T::*method)());
    bool initWithFunction(std::function<void()> fn) { m_fn = std::move(fn); return true; }
    const char* kind() const override { return "CallFunc"; }

protected:
    void execute() override;

private:
    template <class T>
    class Member;
    std::function<void()> m_fn;
};

template <class T>
class CallFunc::Member final : public CallFunc {
public:
    bool init(T* target, void (T::*method)()) {
        m_object = target;
        m_method = method;
        return true;
    }

protected:
    void execute() override { (m_object->*m_method)(); }

private:
    T* m_object = nullptr;
    void (T::*m_method)() = nullptr;
};

template <class T>
CallFunc* CallFunc::create(T* target, void (T::*method)()) {
    return createObject<Member<T>>(target, method);
}

}  // namespace engine
