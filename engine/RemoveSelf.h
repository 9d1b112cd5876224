#pragma once
// Instant removal of the node from its parent, with cleanup.
#include "engine/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    const char* kind() const override { return "RemoveSelf"; }

protected:
    void execute() override;
};

}  // namespace engine
