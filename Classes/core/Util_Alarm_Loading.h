#pragma once
// The loading spinner shown while a request runs: one instance for the whole
// process (gp_Util_Alarm_Loading), attached by each requesting screen.
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Alarm_Loading : public engine::Layer {
public:
    bool init() override;
    void Set_Base(engine::Layer* base) { m_pBase = base; }
    engine::Layer* Get_Base() const { return m_pBase; }
    // Shows or hides the spinner; from another thread than the GL thread the
    // change is handed to the GL thread.
    void Set_Active(bool on);
    engine::Sprite* Get_Spinner() const { return m_pSpinner; }

private:
    engine::Layer* m_pBase = nullptr;
    engine::Sprite* m_pSpinner = nullptr;
};

extern Util_Alarm_Loading* gp_Util_Alarm_Loading;
