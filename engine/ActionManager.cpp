#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const Entry& e : m_entries)
        if (!e.dead && e.action == action) {
            QV_LOGE("engine", "runAction: the action is already running (%s)", action->kind());
            return;
        }
    action->retain();
    Entry e;
    e.action = action;
    e.target = target;
    e.paused = paused;
    m_entries.push_back(e);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : m_entries)
        if (!e.dead && e.action == action) {
            e.dead = true;
            action->stop();
        }
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : m_entries)
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            e.dead = true;
            e.action->stop();
            break;
        }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.dead && e.target == target) {
            e.dead = true;
            Action* a = e.action;
            a->stop();
        }
    }
    purge();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].dead) {
            m_entries[i].dead = true;
            m_entries[i].action->stop();
        }
    }
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : m_entries)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [&](const Entry& e) { return !e.dead && e.target == target; }));
}

std::vector<Action*> ActionManager::runningActions(const Node* target) const {
    std::vector<Action*> out;
    for (const Entry& e : m_entries)
        if (!e.dead && e.target == target) out.push_back(e.action);
    return out;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& e : m_entries)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& e : m_entries)
        if (e.target == target) e.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    for (const Entry& e : m_entries)
        if (!e.dead && e.target == target) return e.paused;
    return false;
}

void ActionManager::update(float dt) {
    ++m_running;
    // Actions added during this phase start in the next one.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_entries[i].dead || m_entries[i].paused) continue;
        Action* action = m_entries[i].action;
        Node* target = m_entries[i].target;
        // A callback may free the node or drop the action: both live until the step ends.
        action->retain();
        target->retain();
        action->step(dt);
        if (!m_entries[i].dead && action->isDone()) {
            m_entries[i].dead = true;
            action->stop();
        }
        target->release();
        action->release();
    }
    --m_running;
    purge();
}

void ActionManager::purge() {
    if (m_running) return;
    std::vector<Action*> dead;
    auto keep = std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        if (e.dead) dead.push_back(e.action);
        return e.dead;
    });
    m_entries.erase(keep, m_entries.end());
    // Released last: an action's destructor may free nodes that remove their own actions.
    for (Action* a : dead) a->release();
}

}  // namespace engine
