#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

const std::vector<Action*>* ActionManager::listOf(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->m_managed) {
        QV_LOGE("engine", "runAction: the action is already running (%s)", action->kind());
        return;
    }
    action->retain();
    Slot s;
    s.action = action;
    s.target = target;
    s.paused = paused;
    s.sequence = ++m_sequence;
    action->m_managed = true;
    action->m_slot = m_slots.size();
    m_slots.push_back(s);
    m_byTarget[target].push_back(action);
    action->startWithTarget(target);
}

void ActionManager::kill(Action* action, bool unlist) {
    Slot& s = m_slots[action->m_slot];
    s.dead = true;
    action->m_managed = false;
    if (unlist) {
        auto it = m_byTarget.find(s.target);
        if (it != m_byTarget.end()) {
            std::vector<Action*>& list = it->second;
            auto at = std::find(list.begin(), list.end(), action);
            if (at != list.end()) list.erase(at);
        }
    }
    ++m_dead;
    m_killed.emplace_back(s.sequence, action);
}

void ActionManager::removeAction(Action* action) {
    if (action && action->m_managed) {
        kill(action, true);
        action->stop();
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (const auto* list = listOf(target)) {
        auto it = std::find_if(list->begin(), list->end(), [&](const Action* a) { return a->getTag() == tag; });
        if (it != list->end()) {
            Action* a = *it;
            kill(a, true);
            a->stop();
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Again while stopping one gave the target new actions.
    for (auto it = m_byTarget.find(target); it != m_byTarget.end(); it = m_byTarget.find(target)) {
        std::vector<Action*> list = std::move(it->second);
        m_byTarget.erase(it);
        for (Action* a : list) {
            if (!a->m_managed || m_slots[a->m_slot].target != target) continue;
            kill(a, false);
            a->stop();
        }
    }
    purge();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].dead) continue;
        Action* a = m_slots[i].action;
        kill(a, true);
        a->stop();
    }
    m_byTarget.clear();
    purge();
    compact(true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const auto* list = listOf(target))
        for (Action* a : *list)
            if (a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const auto* list = listOf(target);
    return list ? list->size() : 0;
}

std::vector<Action*> ActionManager::runningActions(const Node* target) const {
    const auto* list = listOf(target);
    return list ? *list : std::vector<Action*>();
}

void ActionManager::pauseTarget(Node* target) {
    if (const auto* list = listOf(target))
        for (const Action* a : *list) m_slots[a->m_slot].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (const auto* list = listOf(target))
        for (const Action* a : *list) m_slots[a->m_slot].paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const auto* list = listOf(target);
    return list && !list->empty() && m_slots[list->front()->m_slot].paused;
}

void ActionManager::update(float dt) {
    compact(false);
    ++m_running;
    // Actions added during this phase start in the next one. Slots are read by
    // index: a step may add actions (and grow the array); none is removed while running.
    const std::size_t n = m_slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_slots[i].dead || m_slots[i].paused) continue;
        Action* action = m_slots[i].action;
        Node* target = m_slots[i].target;
        // A callback may free the node or drop the action: both live until the step ends.
        action->retain();
        target->retain();
        action->step(dt);
        if (!m_slots[i].dead && action->isDone()) {
            kill(action, true);
            action->stop();
        }
        target->release();
        action->release();
    }
    --m_running;
    purge();
}

void ActionManager::compact(bool always) {
    // Dead slots go once they are half the array, at most once a frame (a
    // screen leaving drops thousands at once): each costs O(1) on average.
    if (m_running || m_dead == 0 || (!always && m_dead * 2 < m_slots.size())) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].dead) continue;
        m_slots[kept] = m_slots[i];
        m_slots[kept].action->m_slot = kept;
        ++kept;
    }
    m_slots.resize(kept);
    m_dead = 0;
}

void ActionManager::purge() {
    if (m_running || m_killed.empty()) return;
    // Released last, in the order they were run: an action's destructor may free
    // nodes that remove their own actions (and purge again).
    std::vector<std::pair<std::uint64_t, Action*>> killed;
    killed.swap(m_killed);
    std::sort(killed.begin(), killed.end());
    for (const auto& k : killed) k.second->release();
    // The buffer serves the next purge.
    killed.clear();
    if (m_killed.empty() && m_killed.capacity() < killed.capacity()) m_killed.swap(killed);
}

}  // namespace engine
