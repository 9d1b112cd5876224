/*
 * An interval action whose update leaves the target alone, so only its duration matters.
 */
#pragma once
// Waits.
#include "engine/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override { (void)t; }
    const char* kind() const override { return "DelayTime"; }
};

}  // namespace engine
