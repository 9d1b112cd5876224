/*
 * Calls the sound engine and checks its record of operations together with the state it reports.
 * Each test makes calls on the single shared instance, then reads back the operation, id, file,
 * loop flag or volume. Since that instance lives as long as the process, the fixture resets it
 * before and after each test.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/SoundEngine.h"

namespace {

using engine::SoundEngine;
using Op = SoundEngine::Op;
using MusicState = SoundEngine::MusicState;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { sound.reset(); }
    void TearDown() override { sound.reset(); }
    SoundEngine& sound = SoundEngine::instance();
};

TEST_F(SoundTest, EffectsAreRecordedWithDistinctIds) {
    sound.preloadEffect("SOUND_gun.wav");
    const unsigned first = sound.playEffect("SOUND_gun.wav");
    const unsigned second = sound.playEffect("SOUND_hit_mon.wav", true);
    sound.stopEffect(first);
    sound.unloadEffect("SOUND_gun.wav");
    // A null name plays nothing, returns 0 and leaves no record. The null preload below leaves
    // none either, so seven calls give five entries.
    EXPECT_EQ(sound.playEffect(nullptr), 0u);
    sound.preloadEffect(nullptr);

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Unloading takes back the earlier preload.
    EXPECT_FALSE(sound.isPreloaded("SOUND_gun.wav"));
    const auto calls = sound.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, Op::PreloadEffect);
    EXPECT_EQ(calls[1].op, Op::PlayEffect);
    EXPECT_EQ(calls[1].id, first);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].file, "SOUND_hit_mon.wav");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].op, Op::StopEffect);
    EXPECT_EQ(calls[3].id, first);
    EXPECT_EQ(calls[4].op, Op::UnloadEffect);

    sound.clearCalls();
    EXPECT_TRUE(sound.calls().empty());
}

TEST_F(SoundTest, MusicStates) {
    struct Step {
        // A plain function pointer, which a lambda converts to only if it captures nothing; the
        // engine is therefore passed as an argument.
        void (*call)(SoundEngine&);
        MusicState after;
        Op op;
    };
    const Step steps[] = {
        {[](SoundEngine& s) { s.pauseBackgroundMusic(); }, MusicState::Stopped, Op::PauseMusic},  // nothing to pause
        {[](SoundEngine& s) { s.playBackgroundMusic("MUSIC_Menu.mp3"); }, MusicState::Playing, Op::PlayMusic},
        {[](SoundEngine& s) { s.resumeBackgroundMusic(); }, MusicState::Playing, Op::ResumeMusic},
        {[](SoundEngine& s) { s.pauseBackgroundMusic(); }, MusicState::Paused, Op::PauseMusic},
        {[](SoundEngine& s) { s.pauseBackgroundMusic(); }, MusicState::Paused, Op::PauseMusic},
        {[](SoundEngine& s) { s.resumeBackgroundMusic(); }, MusicState::Playing, Op::ResumeMusic},
        {[](SoundEngine& s) { s.stopBackgroundMusic(); }, MusicState::Stopped, Op::StopMusic},
        {[](SoundEngine& s) { s.resumeBackgroundMusic(); }, MusicState::Stopped, Op::ResumeMusic},  // stop is not a pause
        {[](SoundEngine& s) { s.playBackgroundMusic("MUSIC_MG.mp3"); }, MusicState::Playing, Op::PlayMusic},
    };
    // The steps share one engine, so each starts from the state the previous one left and their
    // order matters.
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        steps[i].call(sound);
        EXPECT_EQ(sound.musicState(), steps[i].after);
        // A call that changes nothing, such as pausing stopped music, is still recorded.
        EXPECT_EQ(sound.calls().back().op, steps[i].op);
    }
    EXPECT_EQ(sound.musicFile(), "MUSIC_MG.mp3");
    // The call passed no loop flag, so music loops by default.
    EXPECT_TRUE(sound.calls().back().loop);
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
}

TEST_F(SoundTest, VolumesAreClamped) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {-0.2f, 0.f}, {3.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        sound.setEffectsVolume(c.in);
        sound.setBackgroundMusicVolume(c.in);
        EXPECT_EQ(sound.getEffectsVolume(), c.out);
        EXPECT_EQ(sound.getBackgroundMusicVolume(), c.out);
        const auto calls = sound.calls();
        // The record is not cleared between rounds, so the two entries of this round are the last
        // two.
        EXPECT_EQ(calls[calls.size() - 2].op, Op::EffectsVolume);
        EXPECT_EQ(calls.back().op, Op::MusicVolume);
        // The record holds the clamped volume, not the one passed in: 3 is recorded as 1.
        EXPECT_EQ(calls.back().volume, c.out);
    }
}

}  // namespace
