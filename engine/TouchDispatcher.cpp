/*
 * Delivers touches to targeted handlers and then to standard ones, while handlers may come and go
 * from inside the callbacks. Handlers are records in one vector, linked by index into priority
 * groups, and a delegate stores the index of its own record. dispatch locks the lists, retains the
 * nodes it may call, offers or forwards each touch and gives the layers what was not swallowed.
 * Adds and removals asked meanwhile queue in m_pending, and applyPending carries them out when the
 * outermost dispatch ends.
 */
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
    // An insert could reallocate m_handlers while dispatch still holds a reference into it, so the
    // change is queued instead.
    if (m_locked) {
        Change c;
        c.p = p;
        c.add = true;
        pushChange(p.delegate, c);
        return;
    }
    // Adding a delegate again replaces its registration, so it also moves to the front of its
    // priority.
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
    // Numbering starts at 1 and is not reset by clearAll, so a claim on an earlier use of this
    // record no longer matches.
    h.sequence = ++m_sequence;
    h.used = true;
    h.dead = false;
    h.gone = false;
    std::vector<Group>& groups = p.targeted ? m_targeted : m_standard;
    // Finds the first group at or above this priority, which keeps the groups ascending: with -128
    // and 5 present, 0 goes between them.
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

// Takes a record out of its list and offers it for reuse. The group stays even when its head
// becomes -1, ready for the next handler of that priority.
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
    // The change carries the record index itself, because a destroyed delegate can't be asked for
    // it when the change is applied.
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
        // The record stays linked because the dispatch may be standing on it; the flags stop
        // further calls and the final release of its node.
        Handler& h = m_handlers[delegate->m_touchHandler];
        h.dead = true;
        h.gone = true;
    }
    if (delegate->m_touchChange >= 0) m_pending[delegate->m_touchChange].dead = true;
    Change c;
    c.p.delegate = delegate;
    c.gone = true;
    // This must come before the resets below, since pushChange reads both indices from the
    // delegate.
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
    m_touches.clear();
    if (m_locked) {
        // The dispatch under way walks the lists: they empty once it is over.
        for (Handler& h : m_handlers) h.dead = true;
        // Adds asked after this point queue as usual and survive, as applyPending clears first and
        // then works through the queue.
        m_clearPending = true;
        return;
    }
    clearAll();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    if (!delegate) return false;
    // The registration as it will be once pending changes apply.
    if (delegate->m_touchChange >= 0) {
        // The index leads to the delegate's latest change, so a queued removal answers false even
        // while the record is still linked.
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
        // A removal ends here; an add drops the old record first and then gets a fresh place and
        // sequence.
        if (d->m_touchHandler >= 0) unlink(d->m_touchHandler);
        if (c.add && !c.dead) insert(c.p);
    }
    // The buffer serves the next dispatch.
    pending.clear();
    if (m_pending.empty()) m_pending.swap(pending);
}

void TouchDispatcher::retainNodes(const std::vector<Group>& groups) {
    for (const Group& g : groups)
        for (int i = g.head; i >= 0; i = m_handlers[i].next)
            if (m_handlers[i].p.node) m_handlers[i].p.node->retain();
}

void TouchDispatcher::releaseNodes(const std::vector<Group>& groups) {
    // One destroyed meanwhile (held by value) is not touched again.
    for (const Group& g : groups)
        for (int i = g.head; i >= 0; i = m_handlers[i].next)
            if (m_handlers[i].p.node && !m_handlers[i].gone) m_handlers[i].p.node->release();
}

TouchDispatcher::TouchRecord* TouchDispatcher::record(int id) {
    for (TouchRecord& r : m_touches)
        if (r.id == id) return &r;
    return nullptr;
}

// An index alone is not enough, since the record may have been freed and given to another handler;
// the sequence tells them apart.
bool TouchDispatcher::current(const Claim& c) const {
    return c.index >= 0 && c.index < static_cast<int>(m_handlers.size()) && m_handlers[c.index].used &&
           m_handlers[c.index].sequence == c.sequence;
}

void TouchDispatcher::claim(int id, int index) {
    TouchRecord* r = record(id);
    if (!r) {
        m_touches.push_back(TouchRecord{id, false, {}});
        // push_back may have moved the records, so the pointer is taken only now.
        r = &m_touches.back();
    }
    const Claim c{index, m_handlers[index].sequence, m_handlers[index].p.priority};
    std::vector<Claim>& claims = r->claims;
    for (const Claim& e : claims)
        if (e.index == c.index && e.sequence == c.sequence) return;
    // Dispatch order: lower priority first, among equal ones the later registered.
    auto at = std::find_if(claims.begin(), claims.end(), [&](const Claim& e) {
        return e.priority > c.priority || (e.priority == c.priority && e.sequence < c.sequence);
    });
    // With a claim of sequence 5 at priority -128, a new one of sequence 7 at -128 goes before it,
    // and one at priority 0 goes after.
    claims.insert(at, c);
}

void TouchDispatcher::unclaim(int id, int index) {
    if (TouchRecord* r = record(id)) {
        std::vector<Claim>& claims = r->claims;
        claims.erase(std::remove_if(claims.begin(), claims.end(), [&](const Claim& e) { return e.index == index; }),
                     claims.end());
    }
}

// Updates what a touch id holds after one phase. If a menu swallows touch 3, Began leaves a record
// with the flag and the claim, and Moved keeps the touch from the layers. At Ended dispatch has
// already dropped the claim, so once the flag is cleared here the record is empty and is erased.
void TouchDispatcher::settle(int id, bool swallowed, Phase phase, bool* keptFromLayers) {
    TouchRecord* r = record(id);
    if (phase == Phase::Began) {
        // claim is not called when the handler died inside ccTouchBegan, yet a swallowed touch
        // needs a record to stay hidden from the layers.
        if (swallowed && !r) {
            m_touches.push_back(TouchRecord{id, false, {}});
            r = &m_touches.back();
        }
        if (r) r->swallowed = swallowed;
    } else if (r) {
        if (r->swallowed) {
            *keptFromLayers = true;
            if (phase != Phase::Moved) r->swallowed = false;
        }
        if (phase != Phase::Moved) {
            // Claims of handlers gone meanwhile go with the touch.
            std::vector<Claim>& claims = r->claims;
            claims.erase(std::remove_if(claims.begin(), claims.end(), [&](const Claim& e) { return !current(e); }),
                         claims.end());
        }
    }
    if (r && !r->swallowed && r->claims.empty()) m_touches.erase(m_touches.begin() + (r - m_touches.data()));
}

// A handler that claims without swallowing lets the walk go on, so one touch can gather several
// claims.
bool TouchDispatcher::began(Touch* t) {
    const int id = t->getID();
    for (const Group& g : m_targeted)
        for (int i = g.head; i >= 0; i = m_handlers[i].next) {
            Handler& h = m_handlers[i];
            if (h.dead || !h.p.delegate->ccTouchBegan(t)) continue;
            // The callback may have removed all handlers or destroyed this one, and then it must
            // not be given a claim.
            if (!h.dead) claim(id, i);
            if (h.p.swallows) return true;
        }
    return false;
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (!m_dispatchEvents || touches.empty()) return;
    // While locked every change waits in m_pending, so the lists stand still
    // and are walked in place: registrations made during the dispatch apply after it.
    ++m_locked;
    // The copy and the retains keep the touches usable even if a callback changes the caller's
    // set.
    std::vector<Touch*> held(touches.begin(), touches.end());
    for (Touch* t : held) t->retain();
    // Whatever may be called is kept alive until the dispatch ends: at a
    // touch's start every one-by-one handler (each may be offered it), later
    // only the claimers, taken as they stand now; and the layers.
    struct Visit {
        std::size_t touch;
        int index;
    };
    std::vector<Visit> visits;
    if (phase == Phase::Began) {
        retainNodes(m_targeted);
    } else {
        // The visits are listed before any callback, as unclaim and settle edit the claim lists.
        // Two touches, the first claimed by A and B and the second by A, give (0,A), (0,B), (1,A).
        for (std::size_t k = 0; k < held.size(); ++k)
            if (const TouchRecord* r = record(held[k]->getID()))
                for (const Claim& c : r->claims)
                    if (current(c)) visits.push_back(Visit{k, c.index});
        for (const Visit& v : visits)
            if (Node* n = m_handlers[v.index].p.node) n->retain();
    }
    retainNodes(m_standard);

    TouchSet rest;
    std::size_t next = 0;
    for (std::size_t k = 0; k < held.size(); ++k) {
        Touch* t = held[k];
        const int id = t->getID();
        bool swallowed = false;
        if (phase == Phase::Began) {
            swallowed = began(t);
        } else {
            // Visits are ordered by touch, so next only moves forward and each touch takes its own
            // run.
            for (; next < visits.size() && visits[next].touch == k; ++next) {
                Handler& h = m_handlers[visits[next].index];
                if (swallowed || h.dead) continue;
                // An end or cancel is the handler's last call for this touch, so the claim goes
                // before the callback runs.
                if (phase != Phase::Moved) unclaim(id, visits[next].index);
                if (phase == Phase::Moved) h.p.delegate->ccTouchMoved(t);
                else if (phase == Phase::Ended) h.p.delegate->ccTouchEnded(t);
                else h.p.delegate->ccTouchCancelled(t);
                if (h.p.swallows) swallowed = true;
            }
        }
        bool kept = swallowed;
        settle(id, swallowed, phase, &kept);
        if (!kept) rest.push_back(t);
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
    if (phase == Phase::Began) {
        releaseNodes(m_targeted);
    } else {
        // A handler holding two touches was retained twice, so its node is released once per
        // visit.
        for (const Visit& v : visits) {
            const Handler& h = m_handlers[v.index];
            if (h.p.node && !h.gone) h.p.node->release();
        }
    }
    releaseNodes(m_standard);
    --m_locked;
    // m_locked is a count, so a dispatch started from a callback leaves the queue to the outer
    // one.
    if (!m_locked) applyPending();
    for (Touch* t : held) t->release();
}

}  // namespace engine
