/*
 * Base bookkeeping of target and run id; stepping does nothing here.
 */
#include "engine/Action.h"

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    ++m_runId;
}

void Action::stop() {
    // m_originalTarget survives the stop.
    m_target = nullptr;
    ++m_runId;
}

void Action::step(float dt) { (void)dt; }

void Action::update(float t) { (void)t; }

}  // namespace engine
