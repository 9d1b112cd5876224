#pragma once
// Routes touches: one-by-one handlers (menus) first by priority, then the
// all-at-once handlers (layers). Changes made during a dispatch apply after it.
#include <memory>
#include <set>
#include <vector>

#include "engine/Touch.h"
#include "engine/TouchDelegate.h"

namespace engine {

class Node;

constexpr int kMenuHandlerPriority = -128;

class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    // node is kept alive during each dispatch; delegate is the node's TouchDelegate face.
    void addStandardDelegate(Node* node, TouchDelegate* delegate, int priority = 0);
    void addTargetedDelegate(Node* node, TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    // For a delegate being destroyed: it gets nothing more, not even in the dispatch under way.
    void delegateDestroyed(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;

    // Off during a transition: touches are dropped.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    void touchesBegan(const TouchSet& touches) { dispatch(touches, Phase::Began); }
    void touchesMoved(const TouchSet& touches) { dispatch(touches, Phase::Moved); }
    void touchesEnded(const TouchSet& touches) { dispatch(touches, Phase::Ended); }
    void touchesCancelled(const TouchSet& touches) { dispatch(touches, Phase::Cancelled); }
    void dispatch(const TouchSet& touches, Phase phase);

private:
    struct Handler {
        Node* node = nullptr;
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool targeted = false;
        bool swallows = false;
        bool dead = false;      // its object is gone: skip at once
        std::set<int> claimed;  // touch ids this one-by-one handler holds
    };
    using HandlerPtr = std::shared_ptr<Handler>;
    struct Change {
        bool add = false;
        HandlerPtr handler;
        TouchDelegate* delegate = nullptr;
    };
    void add(const HandlerPtr& h);
    void erase(TouchDelegate* delegate);
    void applyPending();

    std::vector<HandlerPtr> m_targeted;
    std::vector<HandlerPtr> m_standard;
    std::vector<Change> m_pending;
    // Touches a swallowing handler accepted: kept from the layers until they end,
    // even if that handler goes away meanwhile.
    std::set<int> m_swallowed;
    int m_locked = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
