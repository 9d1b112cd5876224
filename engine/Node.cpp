/*
 * Implements the scene tree: child ownership and order, transforms between spaces, and the enter,
 * exit and cleanup walks. A parent holds one reference to each child and keeps the list sorted by
 * z, so list order is drawing order. The running flag links the parts: a child added to a running
 * node enters at once, and actions or schedules begun on a stopped node stay paused until onEnter.
 * Two further flags note that a node may have actions or schedules, which spares the others a trip
 * to the managers.
 */
#include "engine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Grows with each insertion or reorder, so a higher number means placed later.
unsigned g_arrival = 0;

// The children as they stand when a walk starts, kept alive while it calls into
// them (a callback may add or remove siblings). Most nodes have a few: those
// stay on the stack.
class HeldChildren {
public:
    explicit HeldChildren(const std::vector<Node*>& children) : m_size(children.size()) {
        // Up to 16 children use the inline array; the 17th moves the whole copy to the heap.
        if (m_size > kInline) {
            m_heap.assign(children.begin(), children.end());
            m_data = m_heap.data();
        } else {
            std::copy(children.begin(), children.end(), m_inline);
        }
        for (std::size_t i = 0; i < m_size; ++i) m_data[i]->retain();
    }
    ~HeldChildren() {
        // This may be the last reference to a child that was removed during the walk, which is
        // then destroyed here.
        for (std::size_t i = 0; i < m_size; ++i) m_data[i]->release();
    }
    // A copy would release the children a second time, and its m_data could point into the other
    // object's inline array.
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    Node* const* begin() const { return m_data; }
    Node* const* end() const { return m_data + m_size; }

private:
    static constexpr std::size_t kInline = 16;
    Node* m_inline[kInline];
    std::vector<Node*> m_heap;
    Node** m_data = m_inline;
    std::size_t m_size;
};

std::string demangled(const char* name) {
    int status = 0;
    char* s = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that can't be demangled is returned as it came. The buffer comes from malloc, hence
    // free; freeing null does nothing.
    std::string out = (status == 0 && s) ? s : name;
    std::free(s);
    return out;
}

}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director& d = Director::instance();
    // The managers know this node by address, so its entries must go before the memory does.
    if (m_hasActions) d.getActionManager().removeAllActionsFromTarget(this);
    if (m_hasSchedules) d.getScheduler().unscheduleAll(this);
    if (m_parent) {
        // Only reachable for a node held by value: a parent holds a reference otherwise.
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
    std::vector<Node*> children;
    // Taken out first, so that a callback run by onExit sees an empty child list and can't disturb
    // this loop.
    children.swap(m_children);
    for (Node* c : children) {
        if (c->m_running) c->onExit();
        // Cut after onExit, so the child can still reach its parent there, and before release, so
        // a child that others keep alive is not left pointing at a destroyed node.
        c->m_parent = nullptr;
        c->release();
    }
}

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        QV_LOGE("engine", "addChild: null child");
        return;
    }
    // A child has one parent at a time; to move it, remove it from the old one first.
    if (child->m_parent || child == this) {
        QV_LOGE("engine", "addChild: child already has a parent (tag %d)", child->m_tag);
        return;
    }
    // This is the parent's reference, given back in detachChild or the destructor.
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    // The child is already linked and sorted here, so its onEnter can use its parent. Under a
    // stopped parent it waits for that parent's onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrival;
    // After every child with z <= zOrder: equal z, later on top.
    auto it = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                               [](int z, const Node* n) { return z < n->m_zOrder; });
    // With z values 0, 0, 1, a new child of z 0 goes to index 2. The search needs a sorted list,
    // which is why a z change on an attached node has to go through reorderChild.
    m_children.insert(it, child);
}

void Node::removeChild(Node* child, bool cleanup) { detachChild(child, cleanup, true); }

void Node::detachChild(Node* child, bool cleanup, bool releaseIt) {
    if (!child || child->m_parent != this) return;
    // Kept alive through onExit/cleanup even if they drop other references.
    child->retain();
    // Exit comes before cleanup and while m_parent is still set, so the child's handlers see it in
    // its old place.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // Looked up only now, because onExit or cleanup may have changed the list or already removed
    // the child.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
        // With releaseIt false the parent's reference is not dropped but left to the caller.
        if (releaseIt) child->release();
    }
    child->m_parent = nullptr;
    // Balances the retain above and may destroy the child, so nothing may touch it afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) removeChild(m_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // The parent's reference carries over and the child neither exits nor enters. Even with an
    // unchanged z it ends up on top of its equals.
    m_children.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    // Writing m_zOrder alone on an attached node would leave the parent's list unsorted.
    if (m_parent) m_parent->reorderChild(this, zOrder);
    else m_zOrder = zOrder;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes all carry this value, so a search for it would return an arbitrary one.
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Point& p) { m_position = p; }
void Node::setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
void Node::setScale(float scale) { m_scaleX = m_scaleY = scale; }
void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }
void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setVisible(bool visible) { m_visible = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

Point Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on 100 x 50 gives (50, 25).
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

Transform Node::nodeToParentTransform() const {
    const Point anchor = getAnchorPointInPoints();
    Point pos = m_position;
    // The position then names the lower left corner, while scale and rotation still turn about the
    // anchor. An unscaled, unturned 480 x 320 node at (0, 0) gets pos (240, 160) and a translation
    // of 0.
    if (m_ignoreAnchorPointForPosition) pos += anchor;
    // Clockwise degrees in a y-up space. Unturned nodes (nearly all) skip the
    // trigonometry: cos and sin of +-0 are exactly 1 and +-0.
    float cs = 1.f;
    float sn = m_rotation;
    if (m_rotation != 0.f) {
        const double rad = static_cast<double>(m_rotation) * M_PI / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    Transform t;
    // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so (1, 0) turns to (0, -1), which
    // is clockwise.
    t.a = m_scaleX * cs;
    t.b = -m_scaleX * sn;
    t.c = m_scaleY * sn;
    t.d = m_scaleY * cs;
    // The translation is chosen so that the anchor point lands exactly on pos.
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Works outwards from the nearest parent, so each ancestor's transform wraps the result so
    // far.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

std::optional<Point> Node::tryConvertToNodeSpace(const Point& worldPoint) const {
    const std::optional<Transform> toNode = worldToNodeTransform();
    // There is no way back from world space when the transform can't be inverted, as with a scale
    // of 0.
    if (!toNode) return std::nullopt;
    return toNode->apply(worldPoint);
}

std::optional<Point> Node::tryConvertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return std::nullopt;
    return tryConvertToNodeSpace(touch->getLocation());
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    // Callers that must tell a failed conversion from a real point use tryConvertToNodeSpace.
    return tryConvertToNodeSpace(worldPoint).value_or(Point(kNowhere, kNowhere));
}

Point Node::convertToWorldSpace(const Point& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

// --- life cycle ---------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild itself.
    m_running = true;
    {
        const HeldChildren children(m_children);
        for (Node* c : children) {
            // Skips children that a callback removed, and those it removed and added again, which
            // are already running.
            if (c->m_parent == this && !c->m_running) c->onEnter();
        }
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    const HeldChildren children(m_children);
    for (Node* c : children)
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Reverses onEnter: this node's own timers and actions pause before the children exit.
    pauseSchedulerAndActions();
    m_running = false;
    const HeldChildren children(m_children);
    for (Node* c : children) {
        // A child removed during the walk already left through detachChild and must not exit
        // twice.
        if (c->m_parent == this && c->m_running) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    const HeldChildren children(m_children);
    for (Node* c : children) c->cleanup();
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        QV_LOGE("engine", "runAction: null action");
        return nullptr;
    }
    // The flag says only that there may be actions: it is set here and cleared by stopAllActions,
    // not when an action finishes.
    m_hasActions = true;
    // On a stopped node the action is added paused; onEnter resumes it.
    Director::instance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    if (!m_hasActions) return;
    // Cleared first: whatever the stopped actions set going on this node sets it again.
    m_hasActions = false;
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) {
    if (m_hasActions) Director::instance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_hasActions ? Director::instance().getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::numberOfRunningActions() const {
    return m_hasActions ? Director::instance().getActionManager().numberOfRunningActionsInTarget(this) : 0;
}

// --- schedules ----------------------------------------------------------------

void Node::scheduleUpdate() {
    // Must be set with every schedule: without it the destructor, pause and unschedule calls would
    // skip the scheduler.
    m_hasSchedules = true;
    Director::instance().getScheduler().scheduleUpdate(this, this, Scheduler::Call::member<Node>(this, &Node::update),
                                                       !m_running);
}

void Node::unscheduleUpdate() {
    if (m_hasSchedules) Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float dt) { (void)dt; }

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    m_hasSchedules = true;
    // Added paused while the node is not running, as with actions.
    Director::instance().getScheduler().schedule(this, this, key, std::move(fn), interval, !m_running);
}

void Node::scheduleCall(const std::string& key, const Scheduler::Call& call, float interval) {
    m_hasSchedules = true;
    Director::instance().getScheduler().schedule(this, this, key, call, interval, !m_running);
}

void Node::unschedule(const std::string& key) {
    if (m_hasSchedules) Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return m_hasSchedules && Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
    if (!m_hasSchedules) return;
    // Cleared first: whatever the dropped callbacks schedule on this node sets it again.
    m_hasSchedules = false;
    Director::instance().getScheduler().unscheduleAll(this);
}

void Node::pauseSchedulerAndActions() {
    Director& d = Director::instance();
    if (m_hasSchedules) d.getScheduler().pauseTarget(this);
    if (m_hasActions) d.getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director& d = Director::instance();
    if (m_hasSchedules) d.getScheduler().resumeTarget(this);
    if (m_hasActions) d.getActionManager().resumeTarget(this);
}

std::string Node::describe() const {
    char buf[256];
    // snprintf cuts the text at 255 characters. typeid on *this gives the object's real class, so
    // a menu prints its own name here.
    std::snprintf(buf, sizeof buf, "%s tag=%d z=%d pos=(%.1f,%.1f) size=(%.1f,%.1f) scale=(%.2f,%.2f) rot=%.1f%s",
                  demangled(typeid(*this).name()).c_str(), m_tag, m_zOrder, m_position.x, m_position.y,
                  m_contentSize.width, m_contentSize.height, m_scaleX, m_scaleY, m_rotation,
                  m_visible ? "" : " hidden");
    return buf;
}

}  // namespace engine
