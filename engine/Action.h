#pragma once
// Base of every action. The time contract: normalised time t is clamped to
// [0, 1]; a zero-length action finishes on its first step; composite actions
// stop early when their target's actions are stopped from inside a callback.
#include <cstddef>

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    Action() = default;
    ~Action() override;

    // Starts (or restarts cleanly) on a target.
    virtual void startWithTarget(Node* target);
    // Ends the action; the target is cleared, so composites can tell they were stopped.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // dt seconds have passed.
    virtual void step(float dt);
    // t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Name of the kind, for the test kit ("MoveBy", "Sequence", ...).
    virtual const char* kind() const { return "Action"; }

protected:
    // Changes on every start and stop: a composite compares it around a part's
    // update to see whether a callback stopped (or restarted) it meanwhile.
    unsigned runId() const { return m_runId; }

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = -1;

private:
    friend class ActionManager;
    unsigned m_runId = 0;
    // While the manager runs this action: where its record is.
    bool m_managed = false;
    std::size_t m_slot = 0;
};

}  // namespace engine
