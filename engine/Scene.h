#pragma once
// Root of a running tree: window-sized, positioned by its corner.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // A transition stands between two scenes (see FadeTransition).
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
