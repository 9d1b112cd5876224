#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void TouchDispatcher::addStandardDelegate(Node* node, TouchDelegate* delegate, int priority) {
    auto h = std::make_shared<Handler>();
    h->node = node;
    h->delegate = delegate;
    h->priority = priority;
    if (m_locked) {
        m_pending.push_back({true, h, delegate});
        return;
    }
    add(h);
}

void TouchDispatcher::addTargetedDelegate(Node* node, TouchDelegate* delegate, int priority, bool swallowsTouches) {
    auto h = std::make_shared<Handler>();
    h->node = node;
    h->delegate = delegate;
    h->priority = priority;
    h->targeted = true;
    h->swallows = swallowsTouches;
    if (m_locked) {
        m_pending.push_back({true, h, delegate});
        return;
    }
    add(h);
}

void TouchDispatcher::add(const HandlerPtr& h) {
    erase(h->delegate);
    auto& list = h->targeted ? m_targeted : m_standard;
    // Among equal priorities the later-registered goes first.
    auto it = std::find_if(list.begin(), list.end(), [&](const HandlerPtr& o) { return o->priority >= h->priority; });
    list.insert(it, h);
}

void TouchDispatcher::erase(TouchDelegate* delegate) {
    for (auto* list : {&m_targeted, &m_standard})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const HandlerPtr& h) { return h->delegate == delegate; }),
                    list->end());
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (m_locked) {
        m_pending.push_back({false, nullptr, delegate});
        return;
    }
    erase(delegate);
}

void TouchDispatcher::delegateDestroyed(TouchDelegate* delegate) {
    for (auto* list : {&m_targeted, &m_standard})
        for (const HandlerPtr& h : *list)
            if (h->delegate == delegate) h->dead = true;
    for (Change& c : m_pending)
        if (c.delegate == delegate && c.handler) c.handler->dead = true;
    removeDelegate(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_targeted, &m_standard})
        for (const HandlerPtr& h : *list) h->dead = true;
    m_targeted.clear();
    m_standard.clear();
    m_pending.clear();
    m_swallowed.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    bool found = false;
    for (const auto* list : {&m_targeted, &m_standard})
        for (const HandlerPtr& h : *list)
            if (h->delegate == delegate && !h->dead) found = true;
    // The registration as it will be once pending changes apply.
    for (const Change& c : m_pending)
        if (c.delegate == delegate) found = c.add && !c.handler->dead;
    return found;
}

void TouchDispatcher::applyPending() {
    std::vector<Change> pending;
    pending.swap(m_pending);
    for (const Change& c : pending) {
        if (c.add) {
            if (!c.handler->dead) add(c.handler);
        } else {
            erase(c.delegate);
        }
    }
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (!m_dispatchEvents || touches.empty()) return;
    ++m_locked;
    // Snapshots: registrations made during the dispatch apply after it.
    std::vector<HandlerPtr> targeted = m_targeted;
    std::vector<HandlerPtr> standard = m_standard;
    std::vector<Ref*> kept;
    for (const auto* list : {&targeted, &standard})
        for (const HandlerPtr& h : *list)
            if (h->node) {
                h->node->retain();
                kept.push_back(h->node);
            }
    std::vector<Touch*> held(touches.begin(), touches.end());
    for (Touch* t : held) t->retain();

    TouchSet rest;
    for (Touch* t : touches) {
        bool swallowed = false;
        for (const HandlerPtr& h : targeted) {
            if (h->dead) continue;
            const int id = t->getID();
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
        const int id = t->getID();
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
        for (const HandlerPtr& h : standard) {
            if (h->dead) continue;
            switch (phase) {
                case Phase::Began: h->delegate->ccTouchesBegan(rest); break;
                case Phase::Moved: h->delegate->ccTouchesMoved(rest); break;
                case Phase::Ended: h->delegate->ccTouchesEnded(rest); break;
                case Phase::Cancelled: h->delegate->ccTouchesCancelled(rest); break;
            }
        }
    }
    --m_locked;
    if (!m_locked) applyPending();
    for (Touch* t : held) t->release();
    for (Ref* r : kept) r->release();
}

}  // namespace engine
