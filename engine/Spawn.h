#pragma once
// Runs actions together; lasts as long as the longest part.
#include <initializer_list>
#include <vector>

#include "engine/ActionInterval.h"

namespace engine {

class Array;

class Spawn : public ActionInterval {
public:
    // Null-terminated list.
    static Spawn* create(FiniteTimeAction* first, ...);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithArray(Array* actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Spawn() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const char* kind() const override { return "Spawn"; }
    const std::vector<FiniteTimeAction*>& actions() const { return m_actions; }

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace engine
