#include "Native_Entry.h"

#include <algorithm>
#include <map>

#include "App_Factory.h"
#include "GL_Handover.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace {

const char* const kTag = "Native_Entry";
constexpr int kKeyBack = 4;
constexpr int kKeyMenu = 82;
// Android reports at most ten pointers; more would only be a misbehaving caller.
constexpr size_t kMaxTouches = 10;

engine::Application* (*s_factory)() = nullptr;
engine::Application* s_app = nullptr;
uint64_t s_lastFrameMicros = 0;  // 0: the next frame is the first
std::map<int, engine::Touch*> s_touches;

engine::TouchDispatcher& Touches() { return engine::Director::instance().getTouchDispatcher(); }

void Drop_Touch(int id) {
    auto it = s_touches.find(id);
    if (it == s_touches.end()) return;
    it->second->release();
    s_touches.erase(it);
}

// The known touches among ids, each once, moved to their new places.
engine::TouchSet Update_Touches(const int* ids, const float* xs, const float* ys, int count) {
    engine::TouchSet set;
    if (!ids || !xs || !ys) return set;
    for (int i = 0; i < count; ++i) {
        auto it = s_touches.find(ids[i]);
        if (it == s_touches.end() || std::find(set.begin(), set.end(), it->second) != set.end()) continue;
        it->second->setTouchInfo(ids[i], xs[i], ys[i]);
        set.push_back(it->second);
    }
    return set;
}

void Cancel_Touches(const engine::TouchSet& set) {
    if (set.empty()) return;
    Touches().touchesCancelled(set);
    for (engine::Touch* t : set) Drop_Touch(t->getID());
}

}  // namespace

void Native_Init(int width, int height) {
    // This is the GL thread: from now on steps asked for by Java entry points
    // on other threads are posted to it, even before the shared layers exist.
    GL_Thread_Here();
    if (width > 0 && height > 0) {
        engine::Director::instance().setWinSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    } else {
        QV_LOGE(kTag, "nativeInit: window %d x %d ignored", width, height);
    }
    if (s_app) {
        // A new GL context: headless there are no textures or shaders to rebuild.
        QV_LOGD(kTag, "nativeInit: view re-created");
        return;
    }
    s_app = (s_factory ? s_factory : qv_create_application)();
    if (!s_app) {
        QV_LOGE(kTag, "nativeInit: no application object, nothing started");
        return;
    }
    s_lastFrameMicros = 0;
    if (!s_app->applicationDidFinishLaunching()) QV_LOGE(kTag, "nativeInit: the launch did not finish");
}

void Native_Render() {
    engine::Director& director = engine::Director::instance();
    const uint64_t now = engine::clock().nowMicros();
    float dt = static_cast<float>(director.getAnimationInterval());
    if (s_lastFrameMicros != 0) dt = now > s_lastFrameMicros ? static_cast<float>((now - s_lastFrameMicros) / 1e6) : 0.f;
    s_lastFrameMicros = now;
    director.mainLoop(dt);
}

void Native_Touch_Down(int id, float x, float y) {
    if (s_touches.count(id)) {
        // The up of this finger was lost: end it before it starts again.
        Cancel_Touches({s_touches[id]});
    } else if (s_touches.size() >= kMaxTouches) {
        QV_LOGE(kTag, "touch %d ignored: %zu fingers are down already", id, s_touches.size());
        return;
    }
    engine::Touch* touch = new engine::Touch(id);
    touch->setTouchInfo(id, x, y);
    s_touches[id] = touch;
    Touches().touchesBegan({touch});
}

void Native_Touch_Up(int id, float x, float y) {
    const engine::TouchSet set = Update_Touches(&id, &x, &y, 1);
    if (set.empty()) return;
    Touches().touchesEnded(set);
    Drop_Touch(id);
}

void Native_Touch_Move(const int* ids, const float* xs, const float* ys, int count) {
    const engine::TouchSet set = Update_Touches(ids, xs, ys, count);
    if (!set.empty()) Touches().touchesMoved(set);
}

void Native_Touch_Cancel(const int* ids, const float* xs, const float* ys, int count) {
    Cancel_Touches(Update_Touches(ids, xs, ys, count));
}

bool Native_Key_Down(int keyCode) {
    engine::KeypadDispatcher& keys = engine::Director::instance().getKeypadDispatcher();
    switch (keyCode) {
    case kKeyBack:
        keys.dispatchBack();
        return true;
    case kKeyMenu:
        keys.dispatchMenu();
        return true;
    default:
        return false;
    }
}

void Native_Pause() {
    if (s_app) s_app->applicationDidEnterBackground();
}

void Native_Resume() {
    // The time spent in the background is not one long frame.
    s_lastFrameMicros = 0;
    if (s_app) s_app->applicationWillEnterForeground();
}

engine::Application* Native_Application() { return s_app; }

void Native_Set_Application_Factory(engine::Application* (*factory)()) { s_factory = factory; }

void Native_Reset() {
    for (auto& entry : s_touches) entry.second->release();
    s_touches.clear();
    delete s_app;
    s_app = nullptr;
    s_lastFrameMicros = 0;
}
