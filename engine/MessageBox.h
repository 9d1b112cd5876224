#pragma once
// The platform's system message box (message, title). It may be asked from any
// thread; here nothing is drawn: each box is logged and recorded for tests.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class MessageBox {
public:
    struct Shown {
        std::string message;
        std::string title;
    };

    // Null texts count as empty.
    static void show(const char* message, const char* title);

    static std::vector<Shown> shown();
    static void clear();
};

}  // namespace engine
