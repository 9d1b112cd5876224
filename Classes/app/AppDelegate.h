#pragma once
// The application object: at launch installs the screens (Screen_Table.h) and
// starts the first one, pauses the game when the player leaves the
// application, and tells the Java side when Choco will be full again so that
// it can remind the player.
#include <functional>

#include "App_Factory.h"
#include "engine/Application.h"

class AppDelegate : public engine::Application {
public:
    // Where the "A"/"B" preferences go: JXSavePrefs unless a test replaces it.
    using Prefs_Writer = std::function<void(const char* key, const char* value, const char* playIndex)>;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Null restores JXSavePrefs.
    static void Set_Prefs_Writer(Prefs_Writer writer);
    // The short settling wait before going to the background (0.1 s; tests use 0).
    static void Set_Background_Wait(double seconds);
};
