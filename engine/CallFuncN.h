#pragma once
// Instant call of a function with the action's node. The callee is not retained.
#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    // create(this, &Me::RemoveObject). Held as object and method, without a
    // function wrapper (which would allocate for them).
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*));
    bool initWithFunction(std::function<void(Node*)> fn) { m_fn = std::move(fn); return true; }
    const char* kind() const override { return "CallFuncN"; }

protected:
    void execute() override;

private:
    template <class T>
    class Member;
    std::function<void(Node*)> m_fn;
};

template <class T>
class CallFuncN::Member final : public CallFuncN {
public:
    bool init(T* target, void (T::*method)(Node*)) {
        m_object = target;
        m_method = method;
        return true;
    }

protected:
    void execute() override { (m_object->*m_method)(m_target); }

private:
    T* m_object = nullptr;
    void (T::*m_method)(Node*) = nullptr;
};

template <class T>
CallFuncN* CallFuncN::create(T* target, void (T::*method)(Node*)) {
    return createObject<Member<T>>(target, method);
}

}  // namespace engine
