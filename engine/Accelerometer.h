#pragma once
// One delegate at a time: the last one enabled. Readings go on while paused.
#include "engine/AccelerometerDelegate.h"

namespace engine {

class Accelerometer {
public:
    // Null turns readings off.
    void setDelegate(AccelerometerDelegate* delegate) { m_delegate = delegate; }
    AccelerometerDelegate* getDelegate() const { return m_delegate; }
    // Removes the delegate only if it is the current one.
    void removeDelegate(AccelerometerDelegate* delegate);
    void setAccelerometerInterval(float seconds) { m_interval = seconds; }
    float getAccelerometerInterval() const { return m_interval; }
    void onAcceleration(const Acceleration& acceleration);

private:
    AccelerometerDelegate* m_delegate = nullptr;
    float m_interval = 1.f / 60.f;
};

}  // namespace engine
