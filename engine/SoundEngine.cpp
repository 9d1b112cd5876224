/*
 * Turns sound requests into state changes and an ordered list of calls that can be read back. One
 * shared instance holds the music state, volumes, preloaded names and effect ids, with a mutex
 * guarding them. Each request updates the state and records its call under the same lock, so the
 * list order matches the state changes.
 */
#include "engine/SoundEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
// Gives 0 for NaN and for -0.2, and 1 for 1.7.
float clampVolume(float v) {
    if (std::isnan(v)) return 0.f;
    return std::min(1.f, std::max(0.f, v));
}
}  // namespace

SoundEngine& SoundEngine::instance() {
    static SoundEngine s;
    return s;
}

// Takes no lock itself: the caller must hold m_mutex.
void SoundEngine::record(Op op, std::string file, unsigned id, bool loop, float volume) {
    m_calls.push_back(Call{op, std::move(file), id, loop, volume});
}

void SoundEngine::preloadEffect(const char* file) {
    if (!file) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_preloaded.insert(file);
    record(Op::PreloadEffect, file);
}

unsigned SoundEngine::playEffect(const char* file, bool loop) {
    if (!file) {
        QV_LOGW("engine", "play effect without a file");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned id = m_nextId++;
    // After the largest unsigned value the counter wraps to 0 and is moved on to 1, so ids can
    // repeat after a full round.
    if (m_nextId == 0) m_nextId = 1;  // 0 stays "no effect"
    record(Op::PlayEffect, file, id, loop);
    return id;
}

void SoundEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is not checked, so 0 or an unknown id is recorded too.
    record(Op::StopEffect, std::string(), id);
}

void SoundEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    record(Op::StopAllEffects, std::string());
}

void SoundEngine::unloadEffect(const char* file) {
    if (!file) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_preloaded.erase(file);
    record(Op::UnloadEffect, file);
}

void SoundEngine::playBackgroundMusic(const char* file, bool loop) {
    if (!file) {
        QV_LOGW("engine", "play music without a file");
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_music = file;
    m_musicState = MusicState::Playing;
    record(Op::PlayMusic, file, 0, loop);
}

void SoundEngine::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicState = MusicState::Stopped;
    // The file name is kept after a stop, so musicFile() still returns it.
    record(Op::StopMusic, m_music);
}

void SoundEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pausing changes the state only while music plays, yet the call is recorded either way.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
    record(Op::PauseMusic, m_music);
}

void SoundEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only paused music resumes; after a stop the state stays Stopped.
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
    record(Op::ResumeMusic, m_music);
}

// Leaves the locking to musicState(), since one thread must not lock a std::mutex twice.
bool SoundEngine::isBackgroundMusicPlaying() const { return musicState() == MusicState::Playing; }

SoundEngine::MusicState SoundEngine::musicState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicState;
}

std::string SoundEngine::musicFile() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_music;
}

void SoundEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effectsVolume = clampVolume(volume);
    // Records the clamped volume, not the one passed in.
    record(Op::EffectsVolume, std::string(), 0, false, m_effectsVolume);
}

float SoundEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effectsVolume;
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicVolume = clampVolume(volume);
    record(Op::MusicVolume, std::string(), 0, false, m_musicVolume);
}

float SoundEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicVolume;
}

bool SoundEngine::isPreloaded(const std::string& file) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_preloaded.count(file) != 0;
}

std::vector<SoundEngine::Call> SoundEngine::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads add calls.
    return m_calls;
}

void SoundEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void SoundEngine::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_preloaded.clear();
    m_music.clear();
    m_musicState = MusicState::Stopped;
    // Ids start over, so one handed out before the reset can come up again.
    m_nextId = 1;
    m_effectsVolume = 1.f;
    m_musicVolume = 1.f;
}

}  // namespace engine
