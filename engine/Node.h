#pragma once
// Scene-graph node: the state a renderer would read, kept headless.
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Color.h"
#include "engine/Point.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Size.h"
#include "engine/Transform.h"

namespace engine {

class Action;
class Touch;

constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    static Node* create();
    Node();
    // Detaches the node from its parent, its children, the scheduler, the action
    // manager and input, so that nodes held by value are safe to destroy.
    ~Node() override;
    virtual bool init() { return true; }

    // --- children -------------------------------------------------------
    // A child that still has a parent is refused with an error line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup stops the child's actions and timers (subtree); without it they
    // pause and resume when the child enters a running tree again.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child to a new z; it goes on top of the others with that z.
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Sorted in drawing order: by z, then by order of arrival.
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    int getZOrder() const { return m_zOrder; }
    // Through the parent's reorderChild when there is one.
    void setZOrder(int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }

    // --- geometry -------------------------------------------------------
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    // Normalised (0..1) point of the content the position refers to.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;
    // When set, the position is the lower left corner while scale and rotation
    // still turn about the anchor (layers, scenes and menus do this).
    void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // scaleX; meaningful when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees clockwise, never normalised.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // This node and every ancestor are visible.
    bool isVisibleInTree() const;

    // Content rectangle in the parent's space.
    Rect boundingBox() const;
    Transform nodeToParentTransform() const;
    // None for a node (or, for the world, an ancestor) scaled to 0: it has no inside.
    std::optional<Transform> parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Transform nodeToWorldTransform() const;
    std::optional<Transform> worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // Hit tests use these: no point when the node has no inside.
    std::optional<Point> tryConvertToNodeSpace(const Point& worldPoint) const;
    std::optional<Point> tryConvertTouchToNodeSpace(const Touch* touch) const;
    // For a node with no inside these answer kNowhere, a point outside every
    // rectangle a screen uses (finite, so arithmetic on it stays defined).
    static constexpr float kNowhere = -1e9f;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point instead of the lower left corner.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    // The touch's GL location in node space.
    Point convertTouchToNodeSpace(const Touch* touch) const;

    // --- colour (never cascades to children) ------------------------------
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }

    // --- life cycle -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- actions ----------------------------------------------------------
    // Returns the action. Actions of a node outside the running tree wait paused.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- schedules --------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Interval 0: every frame. Otherwise at most once a frame, when the
    // accumulated time reaches the interval; fn receives the accumulated time.
    // A key already scheduled is re-armed with the new interval.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0.f);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Member-function form: schedule(&Me::tick, 0.5f).
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.f) {
        scheduleCall(methodKey(method), Scheduler::Call::member(static_cast<T*>(this), method), interval);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const { return isScheduled(methodKey(method)); }
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Free-form description used by the test kit's tree dump.
    virtual std::string describe() const;

protected:
    template <class M>
    static std::string methodKey(M method) {
        std::string key(typeid(M).name());
        key.push_back('#');
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        key.append(bytes, sizeof(M));
        return key;
    }
    void scheduleCall(const std::string& key, const Scheduler::Call& call, float interval);
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup, bool releaseIt);

    // What entering, leaving and dying walk, together at the front.
    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    bool m_running = false;
    bool m_visible = true;
    // This node may have schedules / actions: most never do, and entering,
    // leaving and dying ask the scheduler and the action manager only when so.
    bool m_hasSchedules = false;
    bool m_hasActions = false;
    bool m_ignoreAnchorPointForPosition = false;
    uint8_t m_opacity = 255;
    int m_zOrder = 0;
    int m_tag = kInvalidTag;
    unsigned m_orderOfArrival = 0;
    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    Color3B m_color;
};

}  // namespace engine
