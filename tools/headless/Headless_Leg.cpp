/*
 * Runs a leg's steps in order, keeping its place between frames, and builds the common waiting and
 * tapping steps.
 */
#include "Headless_Leg.h"

#include <cstdio>

#include "engine/MenuItem.h"

Headless_Leg::Headless_Leg(std::string name) : m_Name(std::move(name)) {}
Headless_Leg::~Headless_Leg() = default;

void Headless_Leg::Step(std::string line, Step_Fn fn, double budgetSeconds) {
    m_Steps.push_back({std::move(line), std::move(fn), budgetSeconds});
}

Headless_Leg::Outcome Headless_Leg::Frame(Headless_Tour& tour) {
    if (!m_bBegun) {
        m_bBegun = true;
        m_Mark = tour.Take_Mark();
    }
    while (m_Current < m_Steps.size()) {
        Leg_Step& step = m_Steps[m_Current];
        // Each step's budget starts at its own first call; -1 marks a step not yet called.
        if (m_Step_Start < 0) m_Step_Start = tour.Seconds();
        const Outcome o = step.fn(tour);
        if (o == RUNNING) {
            if (tour.Seconds() - m_Step_Start <= step.budget) return RUNNING;
            char why[96];
            std::snprintf(why, sizeof why, "its step %zu did not happen within %.0f game seconds", m_Current + 1, step.budget);
            return tour.Fail(std::string(why) + (step.line.empty() ? "" : " (" + step.line + ")"));
        }
        if (o == SKIPPED || o == FAILED) return o;
        if (!step.line.empty()) tour.Line(step.line);
        m_Step_Start = -1.0;
        ++m_Current;
        // m_Current has already moved on, so another Frame call would run the next step: the
        // caller must stop at the first result other than RUNNING.
        if (o == FINISHED) break;
    }
    return DONE;
}

Headless_Leg::Step_Fn Headless_Leg::Wait_Reply(unsigned short type) const {
    // The mark is read when the step runs, since Frame takes it only after the steps were added.
    return [this, type](Headless_Tour& t) { return t.Answered_Since(m_Mark, type) > 0 ? DONE : RUNNING; };
}

Headless_Leg::Step_Fn Headless_Leg::Tap_When_Tappable(std::function<engine::MenuItem*(Headless_Tour&)> item) {
    return [item](Headless_Tour& t) {
        engine::MenuItem* i = item(t);
        return i && t.Tap_Item(i) ? DONE : RUNNING;
    };
}
