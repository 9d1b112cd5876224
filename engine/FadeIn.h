/*
 * Sets opacity from progress alone, so the target's opacity before the action plays no part.
 */
#pragma once
// Opacity 0 -> 255.
#include "engine/ActionInterval.h"

namespace engine {

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    const char* kind() const override { return "FadeIn"; }
};

}  // namespace engine
