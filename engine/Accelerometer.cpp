/*
 * Passes each reading to the current delegate, and drops it when there is none.
 */
#include "engine/Accelerometer.h"

namespace engine {

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    if (m_delegate == delegate) m_delegate = nullptr;
}

void Accelerometer::onAcceleration(const Acceleration& acceleration) {
    if (m_delegate) m_delegate->didAccelerate(acceleration);
}

}  // namespace engine
