#pragma once
// A screen's wait for the Java side's answer, with a limit: after LIMIT
// seconds of frames the screen gives up and gives its input back, so that an
// answer that never comes does not leave it locked. What a late answer does
// is the screen's to say.
class Java_Wait {
public:
    static constexpr float LIMIT = 5.f;

    void Start() {
        m_bWaiting = true;
        m_fWaited = 0.f;
    }
    void Stop() { m_bWaiting = false; }
    bool Waiting() const { return m_bWaiting; }
    // Per frame: true once, in the frame the limit is reached; the wait is over from then on.
    bool Gave_Up(float dt);

private:
    bool m_bWaiting = false;
    float m_fWaited = 0.f;
};
