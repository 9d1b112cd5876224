#include "engine/Action.h"

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float dt) { (void)dt; }

void Action::update(float t) { (void)t; }

}  // namespace engine
