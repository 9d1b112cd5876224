#pragma once
// The fixed parts of a composite action (sequence, spawn): up to N inside the
// action itself, more in one block, so that a composite of a few steps makes
// no allocation of its own and steps through memory it already holds.
#include <cstdarg>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Array;
class FiniteTimeAction;

// The steps a composite is created from: those of a null-ended argument list
// after first (one block of the right size), or the finite-time actions of an
// array, in their order.
std::vector<FiniteTimeAction*> Action_List(FiniteTimeAction* first, va_list rest);
std::vector<FiniteTimeAction*> Action_List(Array* actions);

template <class T, std::size_t N>
class ActionParts {
public:
    ActionParts() = default;
    ActionParts(const ActionParts&) = delete;
    ActionParts& operator=(const ActionParts&) = delete;

    // n default parts; what was there goes.
    void reset(std::size_t n) {
        m_heap.reset(n > N ? new T[n]() : nullptr);
        for (T& p : m_inline) p = T();
        m_size = n;
    }
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }

private:
    T* data() { return m_heap ? m_heap.get() : m_inline; }
    const T* data() const { return m_heap ? m_heap.get() : m_inline; }

    T m_inline[N] = {};
    std::unique_ptr<T[]> m_heap;
    std::size_t m_size = 0;
};

}  // namespace engine
