#pragma once
// What a keyboard show/hide notice carries.
#include "engine/Rect.h"

namespace engine {

struct KeyboardNotification {
    Rect begin;
    Rect end;
    float duration = 0.f;
};

}  // namespace engine
