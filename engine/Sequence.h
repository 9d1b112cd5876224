#pragma once
// Runs actions one after the other. Time is shared out by the parts' lengths:
// a step that completes one part gives it its final update, then starts the
// next ones with what is left, so instant parts in a row all fire in one step
// and a big dt completes every part it passes.
#include <initializer_list>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ActionParts.h"

namespace engine {

class Array;

class Sequence : public ActionInterval {
public:
    // Null-terminated list.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(Array* actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Sequence() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // Null entries are skipped.
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const char* kind() const override { return "Sequence"; }
    std::vector<FiniteTimeAction*> actions() const;

private:
    struct Part {
        FiniteTimeAction* action = nullptr;
        double start = 0.0;  // start time of the part
    };
    ActionParts<Part, 8> m_parts;
    std::size_t m_current = 0;  // part running now (== size when all done)
    bool m_currentStarted = false;
};

}  // namespace engine
