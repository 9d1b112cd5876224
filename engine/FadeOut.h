#pragma once
// Opacity 255 -> 0 (a zero duration hides at once on the first step).
#include "engine/ActionInterval.h"

namespace engine {

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    const char* kind() const override { return "FadeOut"; }
};

}  // namespace engine
