/*
 * Puts a centred text label on a screen, and shows a layer by wrapping it in a new engine scene
 * that replaces the running one.
 */
#include "Scene_Placeholder.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"

engine::Label* Add_Placeholder_Label(engine::Node* screen, const char* what) {
    engine::Label* label = engine::Label::create(what, "Arial", 24.f);
    // Without a label the screen stays unchanged and the caller gets null.
    if (!label) return nullptr;
    const engine::Size& win = engine::Director::instance().getWinSize();
    label->setPosition(win.width * 0.5f, win.height * 0.5f);
    screen->addChild(label, 1, kPlaceholder_Label_Tag);
    return label;
}

void Replace_With(engine::Node* layer) {
    if (!layer) {
        QV_LOGE("QV", "screen creation failed, the running scene stays");
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::instance().replaceScene(scene);
}
