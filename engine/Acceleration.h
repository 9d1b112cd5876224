#pragma once
// One accelerometer reading, in g.

namespace engine {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

}  // namespace engine
