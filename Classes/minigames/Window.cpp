/*
 * Builds a window in two steps, returning null when init fails.
 */
#include "Window.h"

Window* Window::createWindow() {
    Window* window = new Window();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}
