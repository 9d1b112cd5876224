#pragma once
// Runs actions together; lasts as long as the longest part.
#include <initializer_list>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ActionParts.h"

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
    // Null entries are skipped.
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const char* kind() const override { return "Spawn"; }
    std::vector<FiniteTimeAction*> actions() const;

private:
    struct Part {
        FiniteTimeAction* action = nullptr;
        bool finished = false;
    };
    ActionParts<Part, 8> m_parts;
    bool m_started = false;  // the parts' finished flags belong to a start
};

}  // namespace engine
