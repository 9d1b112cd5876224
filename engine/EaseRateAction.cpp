/*
 * Adds the rate to an easing, storing it only once the base has accepted the action.
 */
#include "engine/EaseRateAction.h"

namespace engine {

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    m_rate = rate;
    return true;
}

}  // namespace engine
