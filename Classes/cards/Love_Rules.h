#pragma once
// The affection places' own rules, kept apart from their screens: what the
// record holds for each place, which bonus counts as in effect, the line the
// chat bubble says, the clock of a cool-down, the gauge that fills one point
// at a time and the shuffle that ends on the drawn bonus. The server decides
// every number; these only show and gate.
#include <cstddef>

namespace Love_Rules {

enum Place { PLACE_DOG = 0, PLACE_VILLAGE = 1 };
enum Kind { KIND_DRAW = 0, KIND_RELOVE = 1, KIND_GAME = 2 };
constexpr int kActions = 5;
constexpr int kLove_Full = 100;

// A place's part of the record, read under the record mutex.
struct State {
    int m_Love = 0;
    float m_Cool_Down[kActions] = {};
    int m_Bonus_Index = -1;
    float m_Bonus_Time = 0.f;
    int m_Skip_Price = 0;
};
State Read_State(int place);

// The bonus indices a place's replies may name: dog 0 to 5, village 1 to 10.
bool Valid_Bonus(int place, int index);
// A bonus that hides the bonus button at full love: for the dog 0 to 2, for
// the village 1 to 10.
bool Bonus_In_Effect(int place, int index);

// The chat bubble's line for a love: 0 below 50, 1 from 50 to 99, 2 at 100,
// -1 above (the bubble stays as it is).
int Talk_Line(int love);

// "%02d:%02d" of whole minutes and the seconds left of them.
void Clock_Text(float seconds, char* out, size_t size);

// The love gauge: points pending fill in one at a time, 0.05 s apart, at most
// one a frame, and never past full.
struct Gauge {
    static constexpr float kStep = 0.05f;
    float m_fValue = 0.f;
    float m_fPending = 0.f;
    float m_fAcc = 0.f;
    // True when a point was filled in this frame.
    bool Step(float dt);
};

// The shuffle before a drawn bonus shows: a step every 0.1 s while at least
// 0.1 s of its time remain, the frames running first..last and round again.
struct Reveal {
    static constexpr float kTime = 2.0f;
    static constexpr float kStep = 0.1f;
    float m_fTime = 0.f;
    float m_fAcc = 0.f;
    int m_nFrame = 0;
    int m_nFirst = 0;
    int m_nLast = 0;
    enum Event { NONE, SHOW_FRAME, END };
    void Start(int frame, int first, int last);
    bool Running() const { return m_fTime > 0.f; }
    // SHOW_FRAME: *shown is the frame to show now (the next one follows it).
    Event Step(float dt, int* shown);
};

}  // namespace Love_Rules
