/*
 * Fires execute once per start, through step or a direct update.
 */
#include "engine/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_fired = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    update(1.f);
}

void ActionInstant::update(float t) {
    (void)t;
    if (m_fired) return;
    // Set before execute, so a nested update cannot fire it again.
    m_fired = true;
    execute();
}

}  // namespace engine
