/*
 * Shows the splash picture, then the corporation logo, then fades to the title screen. init also
 * gathers what later code reads from globals: the device address, the platform names and the files
 * directory. The screens are chained by timed actions: the splash's sequence calls
 * Callback_Show_Logo, and the logo's sequence calls Callback_Go_Title. info_Android_files has to
 * be set before the title appears, because the patch download takes its target directory from it.
 */
#include "Scene_Logo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>

#include "Java_Bridge.h"
#include "Scene_Title.h"
#include "Screen_Util.h"
#include "Settings.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

char g_ipaddr[32];

namespace {

const char* const kTag = "QV";

struct Channel_Row {
    const char* name;
    Scene_Logo::Channel_Rule rule;
};

const Channel_Row kChannels[] = {
    {"pelmo", {2.f, true, false}},
    {"vaski", {2.f, true, false}},
    {"fastra", {1.f, true, false}},
    {"t815", {0.f, true, true}},
};

// Stretches a 480x800 picture over the window with separate factors, so the aspect ratio is not
// kept: a 1080x1920 window gives 2.25 and 2.4. init must have set both scales before the first
// call.
engine::Sprite* Add_Full_Screen_Picture(Scene_Logo* logo, const char* picture) {
    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Sprite* s = engine::Sprite::create(picture, engine::Rect(0, 0, 480, 800));
    s->setPosition(win.width * 0.5f, win.height * 0.5f);
    s->setScaleX(logo->m_fScale_X);
    s->setScaleY(logo->m_fScale_Y);
    logo->addChild(s, 10);
    return s;
}

}  // namespace

// Needs an exact, case-sensitive match. Any other channel gets a splash of 0 seconds and neither
// of the extra steps.
Scene_Logo::Channel_Rule Scene_Logo::Rule_For_Channel(const std::string& channel) {
    for (const Channel_Row& row : kChannels)
        if (channel == row.name) return row.rule;
    return {0.f, false, false};
}

// Leaves g_ipaddr empty when the host name or an IPv4 address cannot be found. With several
// addresses each one overwrites the one before, so the last convertible one stays.
void Scene_Logo::Read_Device_Address() {
    g_ipaddr[0] = '\0';
    char host[256] = {};
    // One byte less than the zeroed buffer is offered, so host stays terminated even if the name
    // is cut.
    if (gethostname(host, sizeof host - 1) != 0) return;
    // GL thread only: the resolver's static result is not shared with anyone.
    const hostent* he = gethostbyname(host);
    if (!he || he->h_addrtype != AF_INET || !he->h_addr_list) return;
    QV_LOGD(kTag, "JX: ======== name: %s\n", he->h_name ? he->h_name : "");
    for (char** a = he->h_addr_list; *a; ++a) {
        char dotted[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, *a, dotted, sizeof dotted)) continue;
        QV_LOGD(kTag, "JX: ======== ip: %s\n", dotted);
        std::snprintf(g_ipaddr, sizeof g_ipaddr, "%s", dotted);
    }
}

Scene_Logo* Scene_Logo::create() { return engine::createObject<Scene_Logo>(); }

engine::Scene* Scene_Logo::scene() { return Screen_Util::Scene_With(create()); }

bool Scene_Logo::init() {
    if (!Scene_Base::init()) return false;
    Read_Device_Address();
    setTouchEnabled(true);
    setKeypadEnabled(true);

    const engine::Size& win = engine::Director::instance().getWinSize();
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;
    engine::Sprite* splash = Add_Full_Screen_Picture(this, "splash(480X800).png");

    // The getters store their answers in info_PlatFormName, info_PayPlat and info_PackageName.
    const std::string channel = getAndroidSDK_PlatformName();
    const Channel_Rule rule = Rule_For_Channel(channel);
    if (rule.log_channel) QV_LOGD(kTag, "AndroidSDK_Plantform: %s", channel.c_str());
    if (rule.ask_pay_platform) getPayPlatformName();

    // Settings refuses a package name that is not a plain file name.
    info_Android_files = Settings::instance().Files_Directory(getAndroidPackageName());

    // The delay runs as an action, so init returns at once and the splash is drawn meanwhile.
    splash->runAction(engine::Sequence::create({engine::DelayTime::create(rule.splash_seconds),
                                                engine::CallFunc::create(this, &Scene_Logo::Callback_Show_Logo)}));
    QV_LOGD(kTag, "Scene_Logo.init......");
    return true;
}

void Scene_Logo::Callback_Show_Logo() {
    engine::Sprite* logo = Add_Full_Screen_Picture(this, "intro_corporation(480x800).png");
    logo->runAction(engine::Sequence::create({engine::DelayTime::create(LOGO_SECONDS),
                                              engine::CallFunc::create(this, &Scene_Logo::Callback_Go_Title)}));
    QV_LOGD(kTag, "Scene_Logo.Callback_Show_Logo.....");
}

void Scene_Logo::Callback_Go_Title() {
    QV_LOGD(kTag, "Scene_Logo.Callback_Go_Title.....");
    Scene_Title* title = Scene_Title::create();
    // Checked before Scene_With and the scene change, so the logo screen stays up when no title
    // could be made.
    if (!title) {
        QV_LOGE(kTag, "Scene_Logo: the title screen could not be created");
        return;
    }
    engine::Director::instance().replaceSceneWithFade(Screen_Util::Scene_With(title), FADE_SECONDS);
}
