#pragma once
// Routes touches: one-by-one handlers (menus) first by priority, then the
// all-at-once handlers (layers). Changes made during a dispatch apply after it.
// Each priority keeps its handlers in a linked list, the latest registered
// first, and every delegate knows its own record: adding or removing a handler
// (every row of a list has a menu) costs the same however many there are.
// A touch remembers the one-by-one handlers that claimed it, so its moves and
// end go to them (and the layers) without a walk of every menu.
#include <cstdint>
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
        std::uint64_t sequence = 0;  // its registration; a record reused gets a new one
        bool used = false;
        bool dead = false;  // gets nothing more
        bool gone = false;  // its delegate is destroyed: never touched again
        int prev = -1, next = -1;
    };
    // A one-by-one handler holding a touch; stale once its record is reused.
    struct Claim {
        int index = -1;
        std::uint64_t sequence = 0;
        int priority = 0;
    };
    // What a touch id holds between its phases: its claims in dispatch order,
    // and whether a swallowing handler took it (kept from the layers until it
    // ends, even if that handler goes away meanwhile).
    struct TouchRecord {
        int id = 0;
        bool swallowed = false;
        std::vector<Claim> claims;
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
    void retainNodes(const std::vector<Group>& groups);
    void releaseNodes(const std::vector<Group>& groups);
    // Offers a new touch to the one-by-one handlers; true when one swallowed it.
    bool began(Touch* t);
    TouchRecord* record(int id);
    void claim(int id, int index);
    void unclaim(int id, int index);
    void settle(int id, bool swallowed, Phase phase, bool* keptFromLayers);
    bool current(const Claim& c) const;

    std::vector<Handler> m_handlers;  // records, reused through m_free
    std::vector<int> m_free;
    std::vector<Group> m_targeted;  // by priority, lowest first
    std::vector<Group> m_standard;
    std::vector<Change> m_pending;  // in the order asked
    bool m_clearPending = false;    // every handler was removed during the dispatch
    std::uint64_t m_sequence = 0;
    // The touches down (a few fingers): a move or end reaches its claimers
    // without walking every handler.
    std::vector<TouchRecord> m_touches;
    int m_locked = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
