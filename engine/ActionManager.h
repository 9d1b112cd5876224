#pragma once
// Runs the actions of every node. Actions added during a step start in the next
// action phase; target and action are kept alive while an action steps.
// Actions run in the order they were added; each target's are also indexed, so
// that pausing, resuming or stopping a node's actions touches only its own.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action; the target is not retained (a node removes its actions when it dies).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // In the order they were run.
    std::vector<Action*> runningActions(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    // One running action; the action knows the index of its slot.
    struct Slot {
        Action* action = nullptr;
        Node* target = nullptr;
        std::uint64_t sequence = 0;
        bool paused = false;
        bool dead = false;
    };
    // Marks the action's slot dead and takes it out of its target's list
    // (unless the caller already took that list).
    void kill(Action* action, bool unlist);
    // Releases the dead actions; not while running.
    void purge();
    // Drops dead slots (all of them when always); not while running.
    void compact(bool always);
    const std::vector<Action*>* listOf(const Node* target) const;

    std::vector<Slot> m_slots;  // run order; dead ones until compacted
    std::size_t m_dead = 0;
    // Each target's live actions in run order. A target's list stays (maybe
    // empty) until its actions are all removed, which every node does when it dies.
    std::unordered_map<const Node*, std::vector<Action*>> m_byTarget;
    // Dead actions not yet released, with their slots' sequence.
    std::vector<std::pair<std::uint64_t, Action*>> m_killed;
    std::uint64_t m_sequence = 0;
    int m_running = 0;
};

}  // namespace engine
