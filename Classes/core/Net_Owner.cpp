#include "Net_Owner.h"

#include "engine/Director.h"
#include "engine/Ref.h"

Net_Owner::Net_Owner(engine::Ref* screen) : m_pScreen(screen) {}

Net_Owner::~Net_Owner() { Leave(); }

void Net_Owner::Leave() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bPresent = false;
}

bool Net_Owner::Present() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bPresent;
}

bool Net_Owner::Apply(const std::function<void()>& step) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bPresent) return false;
    if (step) step();
    return true;
}

void Net_Owner::Begin() {
    m_Running.fetch_add(1, std::memory_order_acq_rel);
    if (m_pScreen) m_pScreen->retain();
}

void Net_Owner::End() {
    // Last touch of the owner: the release may destroy the screen, and the
    // owner with it, as soon as the GL thread runs it.
    engine::Ref* screen = m_pScreen;
    m_Running.fetch_sub(1, std::memory_order_acq_rel);
    if (screen) engine::Director::instance().post([screen] { screen->release(); });
}
