#pragma once
// Routes touches: one-by-one handlers (menus) first by priority, then the
// all-at-once handlers (layers). Changes made during a dispatch apply after it.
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
        std::set<int> claimed;  // touch ids this one-by-one handler holds
        bool removed = false;
    };
    struct Change {
        bool add = false;
        Handler handler;
    };
    void insert(const Handler& h);
    void erase(TouchDelegate* delegate);

    std::vector<Handler> m_targeted;
    std::vector<Handler> m_standard;
    std::vector<Change> m_pending;
    int m_locked = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
