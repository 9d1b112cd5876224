/*
 * Collects the steps of a composite action, in order, from a null-ended argument list or from an
 * array.
 */
#include "engine/ActionParts.h"

#include "engine/Array.h"
#include "engine/FiniteTimeAction.h"

namespace engine {

std::vector<FiniteTimeAction*> Action_List(FiniteTimeAction* first, va_list rest) {
    std::vector<FiniteTimeAction*> list;
    va_list counting;
    // Counting uses up its own copy, so rest still stands at the argument after first for the
    // second pass.
    va_copy(counting, rest);
    std::size_t count = 0;
    for (FiniteTimeAction* a = first; a; a = va_arg(counting, FiniteTimeAction*)) ++count;
    va_end(counting);
    list.reserve(count);
    for (FiniteTimeAction* a = first; a; a = va_arg(rest, FiniteTimeAction*)) list.push_back(a);
    return list;
}

std::vector<FiniteTimeAction*> Action_List(Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (actions)
        for (Ref* r : *actions)
            if (auto* a = dynamic_cast<FiniteTimeAction*>(r)) list.push_back(a);
    return list;
}

}  // namespace engine
