#pragma once
// Routes touches: one-by-one handlers (menus) first by priority, then the
// all-at-once handlers (layers). Changes made during a dispatch apply after it.
// Each priority keeps its handlers in a linked list, the latest registered
// first, and every delegate knows its own record: adding or removing a handler
// (every row of a list has a menu) costs the same however many there are.
#include <cstdint>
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
    struct Params {
        Node* node = nullptr;
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool targeted = false;
        bool swallows = false;
    };
    struct Handler {
        Params p;
        bool used = false;
        bool dead = false;      // gets nothing more
        bool gone = false;      // its delegate is destroyed: never touched again
        int prev = -1, next = -1;
        std::set<int> claimed;  // touch ids this one-by-one handler holds
    };
    // The handlers of one priority, latest registered first.
    struct Group {
        int priority = 0;
        int head = -1;
    };
    // A change asked during a dispatch.
    struct Change {
        Params p;
        bool add = false;
        bool dead = false;        // an add whose delegate went meanwhile
        bool superseded = false;  // a later change of the same delegate counts
        bool gone = false;        // the delegate is destroyed
        int live = -1;            // the delegate's registration when asked
    };

    void add(const Params& p);
    void insert(const Params& p);
    void unlink(int index);
    void clearAll();
    void applyPending();
    void pushChange(TouchDelegate* delegate, Change c);

    std::vector<Handler> m_handlers;  // records, reused through m_free
    std::vector<int> m_free;
    std::vector<Group> m_targeted;  // by priority, lowest first
    std::vector<Group> m_standard;
    std::vector<Change> m_pending;  // in the order asked
    bool m_clearPending = false;    // every handler was removed during the dispatch
    // Touches a swallowing handler accepted: kept from the layers until they end,
    // even if that handler goes away meanwhile.
    std::set<int> m_swallowed;
    int m_locked = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
