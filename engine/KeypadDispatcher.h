#pragma once
// Back and menu keys go to every registered delegate in registration order.
#include <vector>

#include "engine/KeypadDelegate.h"

namespace engine {

class Node;

class KeypadDispatcher {
public:
    void addDelegate(Node* node, KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { m_delegates.clear(); }
    bool isRegistered(const KeypadDelegate* delegate) const;
    // Off during a transition: keys are dropped.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }
    void dispatchBack() { dispatch(true); }
    void dispatchMenu() { dispatch(false); }

private:
    struct Entry {
        Node* node;
        KeypadDelegate* delegate;
    };
    void dispatch(bool back);
    std::vector<Entry> m_delegates;
    bool m_dispatchEvents = true;
};

}  // namespace engine
