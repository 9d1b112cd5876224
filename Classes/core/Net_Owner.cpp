#include "Net_Owner.h"

#include "engine/Director.h"
#include "engine/Ref.h"

Net_Owner::Net_Owner(engine::Ref* screen) : m_pScreen(screen), m_pPresence(std::make_shared<Presence>()) {}

Net_Owner::~Net_Owner() { Leave(); }

void Net_Owner::Leave() {
    std::lock_guard<std::mutex> lock(m_pPresence->m_Mutex);
    m_pPresence->m_bPresent = false;
}

bool Net_Owner::Apply(const std::function<void()>& step) {
    std::lock_guard<std::mutex> lock(m_pPresence->m_Mutex);
    if (!m_pPresence->m_bPresent) return false;
    if (step) step();
    return true;
}

void Net_Owner::Begin() {
    m_Running.fetch_add(1, std::memory_order_acq_rel);
    if (m_pScreen) m_pScreen->retain();
}

engine::Ref* Net_Owner::Finish() {
    // After the decrement an owner without a screen may be destroyed by its
    // holder at once: nothing of it is touched past this point.
    engine::Ref* screen = m_pScreen;
    m_Running.fetch_sub(1, std::memory_order_acq_rel);
    return screen;
}

void Net_Owner::Release_Later(engine::Ref* screen) {
    if (screen) engine::Director::instance().post([screen] { screen->release(); });
}

void Net_Owner::End() { Release_Later(Finish()); }
