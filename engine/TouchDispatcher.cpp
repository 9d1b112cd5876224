#include "engine/TouchDispatcher.h"

#include "engine/Node.h"

namespace engine {

void TouchDispatcher::addStandardDelegate(Node* node, TouchDelegate* delegate, int priority) {
    add(node, delegate, priority, false, false);
}

void TouchDispatcher::addTargetedDelegate(Node* node, TouchDelegate* delegate, int priority, bool swallowsTouches) {
    add(node, delegate, priority, true, swallowsTouches);
}

void TouchDispatcher::add(Node* node, TouchDelegate* delegate, int priority, bool targeted, bool swallows) {
    auto h = std::make_unique<Handler>();
    h->node = node;
    h->delegate = delegate;
    h->key = Key{priority, ++m_sequence};
    h->targeted = targeted;
    h->swallows = swallows;
    if (m_locked) {
        m_pending[delegate] = std::move(h);
        return;
    }
    erase(delegate);
    insert(std::move(h));
}

void TouchDispatcher::insert(HandlerPtr h) {
    m_byDelegate[h->delegate] = h.get();
    auto& list = h->targeted ? m_targeted : m_standard;
    const Key key = h->key;
    list.emplace(key, std::move(h));
}

void TouchDispatcher::erase(const TouchDelegate* delegate) {
    auto it = m_byDelegate.find(delegate);
    if (it == m_byDelegate.end()) return;
    Handler* h = it->second;
    m_byDelegate.erase(it);
    (h->targeted ? m_targeted : m_standard).erase(h->key);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (m_locked) {
        m_pending[delegate] = nullptr;
        return;
    }
    erase(delegate);
}

void TouchDispatcher::delegateDestroyed(TouchDelegate* delegate) {
    auto live = m_byDelegate.find(delegate);
    if (live != m_byDelegate.end()) live->second->dead = true;
    auto pending = m_pending.find(delegate);
    if (pending != m_pending.end() && pending->second) pending->second->dead = true;
    removeDelegate(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& entry : m_byDelegate) entry.second->dead = true;
    m_pending.clear();
    m_swallowed.clear();
    if (m_locked) {
        // The dispatch under way walks the lists: they empty once it is over.
        m_clearPending = true;
        return;
    }
    m_byDelegate.clear();
    m_targeted.clear();
    m_standard.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    // The registration as it will be once pending changes apply.
    auto pending = m_pending.find(delegate);
    if (pending != m_pending.end()) return pending->second && !pending->second->dead;
    auto live = m_byDelegate.find(delegate);
    return live != m_byDelegate.end() && !live->second->dead;
}

void TouchDispatcher::applyPending() {
    if (m_clearPending) {
        m_clearPending = false;
        m_byDelegate.clear();
        m_targeted.clear();
        m_standard.clear();
    }
    // The order of application does not matter: each change replaces the
    // delegate's handler, and the sequences place the added ones.
    std::unordered_map<const TouchDelegate*, HandlerPtr> pending;
    pending.swap(m_pending);
    for (auto& change : pending) {
        erase(change.first);
        if (change.second && !change.second->dead) insert(std::move(change.second));
    }
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (!m_dispatchEvents || touches.empty()) return;
    // While locked every change waits in m_pending, so the lists stand still
    // and are walked in place: registrations made during the dispatch apply after it.
    ++m_locked;
    for (const HandlerList* list : {&m_targeted, &m_standard})
        for (const auto& entry : *list)
            if (entry.second->node) entry.second->node->retain();
    std::vector<Touch*> held(touches.begin(), touches.end());
    for (Touch* t : held) t->retain();

    TouchSet rest;
    for (Touch* t : held) {
        bool swallowed = false;
        const int id = t->getID();
        for (const auto& entry : m_targeted) {
            Handler* h = entry.second.get();
            if (h->dead) continue;
            bool mine = false;
            if (phase == Phase::Began) {
                if (h->delegate->ccTouchBegan(t)) {
                    if (!h->dead) h->claimed.insert(id);
                    mine = true;
                }
            } else if (h->claimed.count(id)) {
                mine = true;
                if (phase == Phase::Ended || phase == Phase::Cancelled) h->claimed.erase(id);
                if (phase == Phase::Moved) h->delegate->ccTouchMoved(t);
                else if (phase == Phase::Ended) h->delegate->ccTouchEnded(t);
                else h->delegate->ccTouchCancelled(t);
            }
            if (mine && h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (phase == Phase::Began) {
            if (swallowed) m_swallowed.insert(id);
            else m_swallowed.erase(id);
        } else if (m_swallowed.count(id)) {
            swallowed = true;
            if (phase != Phase::Moved) m_swallowed.erase(id);
        }
        if (!swallowed) rest.push_back(t);
    }
    if (!rest.empty()) {
        for (const auto& entry : m_standard) {
            Handler* h = entry.second.get();
            if (h->dead) continue;
            switch (phase) {
                case Phase::Began: h->delegate->ccTouchesBegan(rest); break;
                case Phase::Moved: h->delegate->ccTouchesMoved(rest); break;
                case Phase::Ended: h->delegate->ccTouchesEnded(rest); break;
                case Phase::Cancelled: h->delegate->ccTouchesCancelled(rest); break;
            }
        }
    }
    // Still locked: a node freed here tells the dispatcher through m_pending.
    for (const HandlerList* list : {&m_targeted, &m_standard})
        for (const auto& entry : *list)
            if (entry.second->node) entry.second->node->release();
    --m_locked;
    if (!m_locked) applyPending();
    for (Touch* t : held) t->release();
}

}  // namespace engine
