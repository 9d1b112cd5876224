#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void TouchDispatcher::addStandardDelegate(Node* node, TouchDelegate* delegate, int priority) {
    add(Params{node, delegate, priority, false, false});
}

void TouchDispatcher::addTargetedDelegate(Node* node, TouchDelegate* delegate, int priority, bool swallowsTouches) {
    add(Params{node, delegate, priority, true, swallowsTouches});
}

void TouchDispatcher::add(const Params& p) {
    if (!p.delegate) return;
    if (m_locked) {
        Change c;
        c.p = p;
        c.add = true;
        pushChange(p.delegate, c);
        return;
    }
    if (p.delegate->m_touchHandler >= 0) unlink(p.delegate->m_touchHandler);
    insert(p);
}

void TouchDispatcher::insert(const Params& p) {
    int index;
    if (m_free.empty()) {
        index = static_cast<int>(m_handlers.size());
        m_handlers.emplace_back();
    } else {
        index = m_free.back();
        m_free.pop_back();
    }
    Handler& h = m_handlers[index];
    h.p = p;
    h.used = true;
    h.dead = false;
    h.gone = false;
    std::vector<Group>& groups = p.targeted ? m_targeted : m_standard;
    auto g = std::lower_bound(groups.begin(), groups.end(), p.priority,
                              [](const Group& l, int priority) { return l.priority < priority; });
    if (g == groups.end() || g->priority != p.priority) g = groups.insert(g, Group{p.priority, -1});
    // Among equal priorities the later-registered goes first.
    h.prev = -1;
    h.next = g->head;
    if (g->head >= 0) m_handlers[g->head].prev = index;
    g->head = index;
    p.delegate->m_touchHandler = index;
}

void TouchDispatcher::unlink(int index) {
    Handler& h = m_handlers[index];
    if (h.prev >= 0) {
        m_handlers[h.prev].next = h.next;
    } else {
        std::vector<Group>& groups = h.p.targeted ? m_targeted : m_standard;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.priority == h.p.priority; });
        if (g != groups.end()) g->head = h.next;
    }
    if (h.next >= 0) m_handlers[h.next].prev = h.prev;
    if (!h.gone) h.p.delegate->m_touchHandler = -1;
    h = Handler();
    m_free.push_back(index);
}

void TouchDispatcher::pushChange(TouchDelegate* delegate, Change c) {
    if (delegate->m_touchChange >= 0) m_pending[delegate->m_touchChange].superseded = true;
    c.live = delegate->m_touchHandler;
    delegate->m_touchChange = static_cast<int>(m_pending.size());
    m_pending.push_back(c);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (m_locked) {
        Change c;
        c.p.delegate = delegate;
        pushChange(delegate, c);
        return;
    }
    if (delegate->m_touchHandler >= 0) unlink(delegate->m_touchHandler);
}

void TouchDispatcher::delegateDestroyed(TouchDelegate* delegate) {
    if (!delegate) return;
    if (!m_locked) {
        removeDelegate(delegate);
        return;
    }
    if (delegate->m_touchHandler >= 0) {
        Handler& h = m_handlers[delegate->m_touchHandler];
        h.dead = true;
        h.gone = true;
    }
    if (delegate->m_touchChange >= 0) m_pending[delegate->m_touchChange].dead = true;
    Change c;
    c.p.delegate = delegate;
    c.gone = true;
    pushChange(delegate, c);
    // Nothing reads the delegate after this.
    delegate->m_touchChange = -1;
    delegate->m_touchHandler = -1;
}

void TouchDispatcher::clearAll() {
    for (Handler& h : m_handlers)
        if (h.used && !h.gone) h.p.delegate->m_touchHandler = -1;
    m_handlers.clear();
    m_free.clear();
    m_targeted.clear();
    m_standard.clear();
}

void TouchDispatcher::removeAllDelegates() {
    for (Change& c : m_pending)
        if (!c.superseded && !c.gone) c.p.delegate->m_touchChange = -1;
    m_pending.clear();
    m_swallowed.clear();
    if (m_locked) {
        // The dispatch under way walks the lists: they empty once it is over.
        for (Handler& h : m_handlers) h.dead = true;
        m_clearPending = true;
        return;
    }
    clearAll();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    if (!delegate) return false;
    // The registration as it will be once pending changes apply.
    if (delegate->m_touchChange >= 0) {
        const Change& c = m_pending[delegate->m_touchChange];
        return c.add && !c.dead;
    }
    return delegate->m_touchHandler >= 0 && !m_handlers[delegate->m_touchHandler].dead;
}

void TouchDispatcher::applyPending() {
    const bool cleared = m_clearPending;
    if (cleared) {
        m_clearPending = false;
        clearAll();
    }
    // In the order asked, so that the added ones stand latest first; only the
    // last change of each delegate counts.
    std::vector<Change> pending;
    pending.swap(m_pending);
    for (const Change& c : pending) {
        if (c.superseded) continue;
        if (c.gone) {
            // After a clear its record went with the others.
            if (!cleared && c.live >= 0 && m_handlers[c.live].used) unlink(c.live);
            continue;
        }
        TouchDelegate* d = c.p.delegate;
        d->m_touchChange = -1;
        if (d->m_touchHandler >= 0) unlink(d->m_touchHandler);
        if (c.add && !c.dead) insert(c.p);
    }
    // The buffer serves the next dispatch.
    pending.clear();
    if (m_pending.empty()) m_pending.swap(pending);
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (!m_dispatchEvents || touches.empty()) return;
    // While locked every change waits in m_pending, so the lists stand still
    // and are walked in place: registrations made during the dispatch apply after it.
    ++m_locked;
    for (const std::vector<Group>* groups : {&m_targeted, &m_standard})
        for (const Group& g : *groups)
            for (int i = g.head; i >= 0; i = m_handlers[i].next)
                if (m_handlers[i].p.node) m_handlers[i].p.node->retain();
    std::vector<Touch*> held(touches.begin(), touches.end());
    for (Touch* t : held) t->retain();

    TouchSet rest;
    for (Touch* t : held) {
        bool swallowed = false;
        const int id = t->getID();
        for (const Group& g : m_targeted) {
            for (int i = g.head; i >= 0 && !swallowed; i = m_handlers[i].next) {
                Handler& h = m_handlers[i];
                if (h.dead) continue;
                bool mine = false;
                if (phase == Phase::Began) {
                    if (h.p.delegate->ccTouchBegan(t)) {
                        if (!h.dead) h.claimed.insert(id);
                        mine = true;
                    }
                } else if (h.claimed.count(id)) {
                    mine = true;
                    if (phase == Phase::Ended || phase == Phase::Cancelled) h.claimed.erase(id);
                    if (phase == Phase::Moved) h.p.delegate->ccTouchMoved(t);
                    else if (phase == Phase::Ended) h.p.delegate->ccTouchEnded(t);
                    else h.p.delegate->ccTouchCancelled(t);
                }
                if (mine && h.p.swallows) swallowed = true;
            }
            if (swallowed) break;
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
        for (const Group& g : m_standard) {
            for (int i = g.head; i >= 0; i = m_handlers[i].next) {
                Handler& h = m_handlers[i];
                if (h.dead) continue;
                switch (phase) {
                    case Phase::Began: h.p.delegate->ccTouchesBegan(rest); break;
                    case Phase::Moved: h.p.delegate->ccTouchesMoved(rest); break;
                    case Phase::Ended: h.p.delegate->ccTouchesEnded(rest); break;
                    case Phase::Cancelled: h.p.delegate->ccTouchesCancelled(rest); break;
                }
            }
        }
    }
    // Still locked: a node freed here tells the dispatcher through m_pending.
    // One destroyed meanwhile (held by value) is not touched again.
    for (const std::vector<Group>* groups : {&m_targeted, &m_standard})
        for (const Group& g : *groups)
            for (int i = g.head; i >= 0; i = m_handlers[i].next)
                if (m_handlers[i].p.node && !m_handlers[i].gone) m_handlers[i].p.node->release();
    --m_locked;
    if (!m_locked) applyPending();
    for (Touch* t : held) t->release();
}

}  // namespace engine
