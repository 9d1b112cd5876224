#include "Scene_Logo.h"

#include "Java_Bridge.h"
#include "Scene_Title.h"
#include "Settings.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

Scene_Logo* Scene_Logo::create() { return engine::createObject<Scene_Logo>(); }

engine::Scene* Scene_Logo::scene() {
    engine::Scene* s = engine::Scene::create();
    Scene_Logo* layer = create();
    if (s && layer) s->addChild(layer);
    return s;
}

bool Scene_Logo::init() {
    if (!Scene_Base::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    const engine::Size& win = engine::Director::instance().getWinSize();
    engine::Sprite* splash = engine::Sprite::create("splash(480X800).png", engine::Rect(0, 0, 480, 800));
    splash->setPosition(win.width * 0.5f, win.height * 0.5f);
    splash->setScaleX(win.width / 480.f);
    splash->setScaleY(win.height / 800.f);
    addChild(splash, 10);

    // The getters store their answers in info_PlatFormName, info_PayPlat and info_PackageName.
    getAndroidSDK_PlatformName();
    getPayPlatformName();
    info_Android_files = Settings::instance().Files_Directory(getAndroidPackageName());

    splash->runAction(engine::Sequence::create({engine::DelayTime::create(SPLASH_SECONDS),
                                                engine::CallFunc::create(this, &Scene_Logo::Callback_Go_Title)}));
    QV_LOGD("QV", "Scene_Logo.init......");
    return true;
}

void Scene_Logo::Callback_Go_Title() {
    QV_LOGD("QV", "Scene_Logo.Callback_Go_Title.....");
    Scene_Title* title = Scene_Title::create();
    if (!title) {
        QV_LOGE("QV", "Scene_Logo: the title screen could not be created");
        return;
    }
    engine::Scene* s = engine::Scene::create();
    s->addChild(title);
    engine::Director::instance().replaceSceneWithFade(s, 0.5f);
}
