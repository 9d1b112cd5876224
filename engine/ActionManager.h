#pragma once
// Runs the actions of every node. Actions added during a step start in the next
// action phase; target and action are kept alive while an action steps.
#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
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
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
    };
    void purge();

    std::vector<Entry> m_entries;
    int m_running = 0;
};

}  // namespace engine
