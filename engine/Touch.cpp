/*
 * Keeps a touch's points in view space and converts them to GL space whenever they are asked for.
 */
#include "engine/Touch.h"

#include "engine/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    m_id = id;
    m_prevPoint = m_point;
    m_point = Point(viewX, viewY);
    // The first report has no earlier point, so previous equals current and getDelta is zero.
    if (!m_started) {
        m_startPoint = m_point;
        m_prevPoint = m_point;
        m_started = true;
    }
}

Point Touch::getLocation() const { return Director::instance().convertToGL(m_point); }
Point Touch::getPreviousLocation() const { return Director::instance().convertToGL(m_prevPoint); }
Point Touch::getStartLocation() const { return Director::instance().convertToGL(m_startPoint); }

}  // namespace engine
