#include "GL_Handover.h"

#include <atomic>
#include <thread>

#include "engine/Director.h"

namespace {
std::atomic<std::thread::id> g_GL_Thread{std::thread::id()};
}

void GL_Thread_Here() { g_GL_Thread.store(std::this_thread::get_id()); }

bool On_GL_Thread() {
    const std::thread::id gl = g_GL_Thread.load();
    return gl == std::thread::id() || gl == std::this_thread::get_id();
}

void Run_On_GL_Thread(std::function<void()> step) {
    if (On_GL_Thread()) {
        step();
    } else {
        engine::Director::instance().post(std::move(step));
    }
}
