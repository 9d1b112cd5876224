#pragma once
// Routes touches: one-by-one handlers (menus) first by priority, then the
// all-at-once handlers (layers). Changes made during a dispatch apply after it.
// Handlers are kept in dispatch order and indexed by delegate, so that adding
// or removing one (every row of a list has a menu) costs no walk of the others.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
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
    // Dispatch order: lower priority first; among equal priorities the
    // later-registered (higher sequence) first.
    struct Key {
        int priority = 0;
        std::uint64_t sequence = 0;
    };
    struct KeyOrder {
        bool operator()(const Key& l, const Key& r) const {
            return l.priority != r.priority ? l.priority < r.priority : l.sequence > r.sequence;
        }
    };
    struct Handler {
        Node* node = nullptr;
        TouchDelegate* delegate = nullptr;
        Key key;
        bool targeted = false;
        bool swallows = false;
        bool dead = false;      // its object is gone: skip at once
        std::set<int> claimed;  // touch ids this one-by-one handler holds
    };
    using HandlerPtr = std::unique_ptr<Handler>;
    using HandlerList = std::map<Key, HandlerPtr, KeyOrder>;

    void add(Node* node, TouchDelegate* delegate, int priority, bool targeted, bool swallows);
    void insert(HandlerPtr h);
    void erase(const TouchDelegate* delegate);
    void applyPending();

    HandlerList m_targeted;
    HandlerList m_standard;
    std::unordered_map<const TouchDelegate*, Handler*> m_byDelegate;
    // Changes asked for during a dispatch: the last one per delegate, a null
    // handler for a removal. The sequence taken when asked keeps their order.
    std::unordered_map<const TouchDelegate*, HandlerPtr> m_pending;
    bool m_clearPending = false;  // every handler was removed during the dispatch
    std::uint64_t m_sequence = 0;
    // Touches a swallowing handler accepted: kept from the layers until they end,
    // even if that handler goes away meanwhile.
    std::set<int> m_swallowed;
    int m_locked = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
