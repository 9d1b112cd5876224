#pragma once
// Effects and background music. There is no audio device here: every call is
// recorded (tests read the records) and the state a player would keep is kept
// (preloaded effects, the music and whether it plays, the volumes).
// Safe to call from any thread.
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SoundEngine {
public:
    enum class Op {
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        UnloadEffect,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        EffectsVolume,
        MusicVolume,
    };
    enum class MusicState { Stopped, Playing, Paused };

    struct Call {
        Op op;
        std::string file;  // effect or music file; empty for the others
        unsigned id;       // effect id (play, stop); 0 otherwise
        bool loop;         // play effect, play music
        float volume;      // the volume set (after clamping)
    };

    static SoundEngine& instance();

    void preloadEffect(const char* file);
    // The id of this playing; 0 (and nothing recorded) for a null file.
    unsigned playEffect(const char* file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void unloadEffect(const char* file);

    void playBackgroundMusic(const char* file, bool loop = true);
    void stopBackgroundMusic();
    // Pause only a playing music and resume only a paused one; both are recorded either way.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    MusicState musicState() const;
    std::string musicFile() const;

    // Clamped to [0, 1].
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    bool isPreloaded(const std::string& file) const;

    std::vector<Call> calls() const;
    void clearCalls();
    // Tests: forgets calls and state, volumes back to 1.
    void reset();

private:
    SoundEngine() = default;
    void record(Op op, std::string file, unsigned id = 0, bool loop = false, float volume = 0.f);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::set<std::string> m_preloaded;
    std::string m_music;
    MusicState m_musicState = MusicState::Stopped;
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.f;
    float m_musicVolume = 1.f;
};

}  // namespace engine
