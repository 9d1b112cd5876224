/*
 * Keeps one Touch per finger that is down and reports its changes to the director's touch
 * dispatcher. A touch enters m_touches in begin, gets its new position from place or end, and
 * leaves through drop, which gives up the list's reference. Handlers run inside the dispatch calls
 * and may call back in here, so cancel holds references of its own meanwhile.
 */
#include "engine/TouchTracker.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Missing arrays or a count of 0 or less give 0, so callers loop over nothing; a count of 12 is
// logged and cut to 10.
int clampCount(const int* ids, const float* xs, const float* ys, int n) {
    if (!ids || !xs || !ys || n <= 0) return 0;
    if (n > TouchTracker::kMaxTouches) {
        QV_LOGW("engine", "touch: %d fingers reported, %d taken", n, TouchTracker::kMaxTouches);
        return TouchTracker::kMaxTouches;
    }
    return n;
}

}  // namespace

TouchTracker& TouchTracker::instance() {
    // Not deleted at exit, so the destructor runs just for trackers created elsewhere.
    static TouchTracker* t = new TouchTracker();
    return *t;
}

TouchTracker::~TouchTracker() {
    for (Touch* t : m_touches) t->release();
}

Touch* TouchTracker::find(int id) const {
    for (Touch* t : m_touches)
        if (t->getID() == id) return t;
    return nullptr;
}

void TouchTracker::drop(Touch* t) {
    // Out of the list before the release, which may be the last one, so m_touches keeps no pointer
    // to a freed touch.
    m_touches.erase(std::remove(m_touches.begin(), m_touches.end(), t), m_touches.end());
    t->release();
}

void TouchTracker::begin(int id, float viewX, float viewY) {
    if (Touch* old = find(id)) drop(old);
    if (static_cast<int>(m_touches.size()) >= kMaxTouches) {
        QV_LOGW("engine", "touch: finger %d refused, %d already down", id, kMaxTouches);
        return;
    }
    Touch* t = new Touch(id);
    t->setTouchInfo(id, viewX, viewY);
    // Listed before the dispatch, so a handler that calls back with this id finds the touch.
    m_touches.push_back(t);
    Director::instance().getTouchDispatcher().touchesBegan({t});
}

std::vector<Touch*> TouchTracker::place(const int* ids, const float* xs, const float* ys, int n) {
    n = clampCount(ids, xs, ys, n);
    std::vector<Touch*> set;
    for (int i = 0; i < n; ++i) {
        Touch* t = find(ids[i]);
        if (!t) continue;
        t->setTouchInfo(ids[i], xs[i], ys[i]);
        set.push_back(t);
    }
    return set;
}

void TouchTracker::move(const int* ids, const float* xs, const float* ys, int n) {
    const TouchSet set = place(ids, xs, ys, n);
    if (!set.empty()) Director::instance().getTouchDispatcher().touchesMoved(set);
}

void TouchTracker::end(int id, float viewX, float viewY) {
    Touch* t = find(id);
    if (!t) return;
    t->setTouchInfo(id, viewX, viewY);
    // Kept in the list through the dispatch, so a handler's own input sees a consistent state.
    t->retain();
    Director::instance().getTouchDispatcher().touchesEnded({t});
    drop(t);
    t->release();
}

void TouchTracker::cancel(const int* ids, const float* xs, const float* ys, int n) {
    const TouchSet set = place(ids, xs, ys, n);
    if (set.empty()) return;
    // One reference per entry, matched by one release below: an id given twice is in the set
    // twice, and its touch must outlive both passes.
    for (Touch* t : set) t->retain();
    Director::instance().getTouchDispatcher().touchesCancelled(set);
    for (Touch* t : set) {
        // A handler may already have dropped this touch, or begun a new one under the same id;
        // comparing pointers leaves the new one alone.
        if (find(t->getID()) == t) drop(t);
        t->release();
    }
}

void TouchTracker::cancel(int id) {
    if (Touch* t = find(id)) {
        const Point p = t->getLocationInView();
        cancel(&id, &p.x, &p.y, 1);
    }
}

void TouchTracker::cancelAll() {
    // Copied first, because cancel erases from m_touches. begin admits no more than kMaxTouches,
    // so the clamp cuts off none of them.
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (Touch* t : m_touches) {
        ids.push_back(t->getID());
        xs.push_back(t->getLocationInView().x);
        ys.push_back(t->getLocationInView().y);
    }
    cancel(ids.data(), xs.data(), ys.data(), static_cast<int>(ids.size()));
}

}  // namespace engine
