/*
 * Ties the application's lifecycle to the director, the music and the stored preferences. Launch
 * claims the GL thread, installs the screens and only then runs the first scene. Leaving pauses
 * the director itself or, inside a game, goes through the game's pause layer, then stores under
 * "B" the seconds until Choco is full. Returning resumes the director outside a game and writes
 * "0" under "A". Both writes pass through Save_Prefs, which adds the current play index.
 */
#include "AppDelegate.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "GL_Handover.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Logo.h"
#include "Screen_Table.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"

namespace {

AppDelegate::Prefs_Writer s_Prefs_Writer;
double s_Background_Wait = 0.1;

void Save_Prefs(const char* key, const std::string& value) {
    const std::string index = std::to_string(g_Info.m_Play_Index);
    if (s_Prefs_Writer)
        s_Prefs_Writer(key, value.c_str(), index.c_str());
    else
        JXSavePrefs(key, value.c_str(), index.c_str());
}

void Pause_Music() { engine::SoundEngine::instance().pauseBackgroundMusic(); }
void Resume_Music() { engine::SoundEngine::instance().resumeBackgroundMusic(); }

}  // namespace

void AppDelegate::Set_Prefs_Writer(Prefs_Writer writer) { s_Prefs_Writer = std::move(writer); }

void AppDelegate::Set_Background_Wait(double seconds) { s_Background_Wait = seconds < 0 ? 0 : seconds; }

bool AppDelegate::applicationDidFinishLaunching() {
    // The director runs on this thread from now on.
    GL_Thread_Here();
    Install_Screens();
    // Headless there is no GL view to hand over: the director owns the window size.
    engine::Director::instance().runWithScene(Scene_Logo::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    QV_LOGD("QV", "======= QV applicationDidEnterBackground ========");
    if (s_Background_Wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s_Background_Wait));

    engine::Director& director = engine::Director::instance();
    // A game that is already paused matches neither branch, so its flags and music stay as they
    // are.
    if (!g_InGame) {
        director.pause();
        Pause_Music();
    } else if (!g_Pause) {
        // The director keeps running so that the pause popup can open; the popup pauses it.
        g_Pause = true;
        g_Pause_Time = true;
        if (gp_Scene_Game_UI_Pause)
            gp_Scene_Game_UI_Pause->SetPauseOn(true);
        else
            QV_LOGE("QV", "applicationDidEnterBackground: no pause layer");
        Pause_Music();
    }

    bool below = false;
    float seconds = 0.f;
    {
        // The Choco fields are read together under the record mutex; the lock ends before
        // Save_Prefs runs, so the write does not hold up other users of the table.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        below = g_Info.m_Choco < g_Info.m_Choco_Max;
        // The unit now filling counts with its remaining time, the others in full: 2 of 5 with 600
        // s a unit and 120 s left gives (5 - 2 - 1) * 600 + 120 = 1320.
        if (below)
            seconds = static_cast<float>(g_Info.m_Choco_Max - g_Info.m_Choco - 1) * g_Info.m_fChoco_Time + g_Info.m_fChoco_Left;
    }
    if (below) Save_Prefs("B", std::to_string(static_cast<int>(seconds)));
}

void AppDelegate::applicationWillEnterForeground() {
    QV_LOGD("QV", "======= QV applicationWillEnterForeground ========");
    engine::Director& director = engine::Director::instance();
    // A mini-game stays paused until the player closes its pause layer.
    if (!g_InGame && director.isPaused()) {
        director.resume();
        Resume_Music();
    }
    Save_Prefs("A", "0");
}

engine::Application* qv_create_application() { return new AppDelegate(); }
