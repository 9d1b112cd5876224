#include "GL_Handover.h"

#include <atomic>
#include <thread>

#include "engine/Director.h"

namespace {
std::atomic<std::thread::id> g_GL_Thread{std::thread::id()};
}

void GL_Thread_Here() { g_GL_Thread.store(std::this_thread::get_id()); }

std::thread::id GL_Thread() { return g_GL_Thread.load(); }

void GL_Thread_Set(std::thread::id id) { g_GL_Thread.store(id); }

bool On_GL_Thread() {
    // Before the GL thread is noted no thread is it: steps wait for its first frame.
    const std::thread::id gl = g_GL_Thread.load();
    return gl != std::thread::id() && gl == std::this_thread::get_id();
}

void Run_On_GL_Thread(std::function<void()> step) {
    if (On_GL_Thread()) {
        step();
    } else {
        engine::Director::instance().post(std::move(step));
    }
}
