/*
 * Executing detaches the target node from its parent, or does nothing without a target.
 */
#include "engine/RemoveSelf.h"

#include "engine/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() { return createObject<RemoveSelf>(); }

void RemoveSelf::execute() {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

}  // namespace engine
