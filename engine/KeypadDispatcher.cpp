/*
 * Passes a back or menu key to the registered delegates in the order they were added, ignoring
 * null and duplicate registrations. The node stored beside a delegate serves only to keep it alive
 * during a dispatch.
 */
#include "engine/KeypadDispatcher.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void KeypadDispatcher::addDelegate(Node* node, KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    m_delegates.push_back({node, delegate});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_delegates.erase(std::remove_if(m_delegates.begin(), m_delegates.end(),
                                     [&](const Entry& e) { return e.delegate == delegate; }),
                      m_delegates.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(m_delegates.begin(), m_delegates.end(), [&](const Entry& e) { return e.delegate == delegate; });
}

void KeypadDispatcher::dispatch(bool back) {
    if (!m_dispatchEvents) return;
    // Snapshot: a delegate enabled by a handler does not get this same key;
    // one removed by an earlier handler is skipped.
    std::vector<Entry> snapshot = m_delegates;
    // All nodes are retained before the first handler runs, since any handler may drop the last
    // other reference to a node later in the copy. The matching releases wait until every handler
    // is done.
    for (const Entry& e : snapshot)
        if (e.node) e.node->retain();
    for (const Entry& e : snapshot) {
        if (!isRegistered(e.delegate)) continue;
        if (back) e.delegate->keyBackClicked();
        else e.delegate->keyMenuClicked();
    }
    for (const Entry& e : snapshot)
        if (e.node) e.node->release();
}

}  // namespace engine
