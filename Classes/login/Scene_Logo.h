#pragma once
// First screen of the process and the target of every full restart: records
// the device address, asks the Java side for the channel (and, for one
// channel, the pay-platform name) and the package name, sets the files
// directory, shows the channel splash and the publisher picture and fades
// into the title screen. Nothing on the way can be touched or skipped.
#include <string>

#include "Scene_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Logo : public Scene_Base {
public:
    static Scene_Logo* create();
    // A new engine scene holding a new logo screen (the launch starts with it).
    static engine::Scene* scene();
    bool init() override;

    void ccTouchesBegan(const engine::TouchSet&) override {}
    void ccTouchesMoved(const engine::TouchSet&) override {}
    void ccTouchesEnded(const engine::TouchSet&) override {}

    // End of the splash delay: the publisher picture for 3 s.
    void Callback_Show_Logo();
    // End of the publisher picture: fade (0.5 s) into the title screen.
    void Callback_Go_Title();

    // What a store channel changes at start-up.
    struct Channel_Rule {
        float splash_seconds;
        bool log_channel;     // "AndroidSDK_Plantform: %s"
        bool ask_pay_platform;
    };
    static Channel_Rule Rule_For_Channel(const std::string& channel);

    // The dotted IPv4 address of the device's host name (the last one when it
    // resolves to several) into g_ipaddr; empty when it does not resolve.
    static void Read_Device_Address();

    static constexpr float LOGO_SECONDS = 3.f;
    static constexpr float FADE_SECONDS = 0.5f;
    // From the logo's start until the title runs, for a channel without a
    // splash time of its own.
    static constexpr float SPLASH_SECONDS = LOGO_SECONDS + FADE_SECONDS;

    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
};

// Dotted IPv4 address of the device (written by the logo screen, read by nothing).
extern char g_ipaddr[32];
