#pragma once
// One finger. Locations arrive in view space (y down) and are converted to GL space.
#include <vector>

#include "engine/Point.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id = 0) : m_id(id) {}
    int getID() const { return m_id; }
    void setTouchInfo(int id, float viewX, float viewY);
    Point getLocationInView() const { return m_point; }
    Point getPreviousLocationInView() const { return m_prevPoint; }
    Point getStartLocationInView() const { return m_startPoint; }
    // GL space (y up) through the director.
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    Point getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    int m_id;
    bool m_started = false;
    Point m_point;
    Point m_prevPoint;
    Point m_startPoint;
};

// The all-at-once set handed to layers, in the order the touches arrived.
using TouchSet = std::vector<Touch*>;

}  // namespace engine
