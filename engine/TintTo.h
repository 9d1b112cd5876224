#pragma once
// Colour from the current one to r, g, b.
#include <cstdint>

#include "engine/ActionInterval.h"
#include "engine/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "TintTo"; }

private:
    Color3B m_to;
    Color3B m_from;
};

}  // namespace engine
