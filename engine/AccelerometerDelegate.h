/*
 * Receiver of accelerometer readings; the default handler ignores them, so overriding is optional.
 */
#pragma once
#include "engine/Acceleration.h"

namespace engine {

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) { (void)acceleration; }
};

}  // namespace engine
