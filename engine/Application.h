#pragma once
// The game's application object: the platform glue calls these hooks.

namespace engine {

class Application {
public:
    // The last constructed application becomes the instance.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null until an application exists.
    static Application* instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace engine
