#pragma once
// Blend factors of a sprite (the GL enum values, kept only for inspection).

namespace engine {

enum BlendFactor : unsigned {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 0x0300,
    BLEND_ONE_MINUS_SRC_COLOR = 0x0301,
    BLEND_SRC_ALPHA = 0x0302,
    BLEND_ONE_MINUS_SRC_ALPHA = 0x0303,
    BLEND_DST_COLOR = 0x0306,
};

struct BlendFunc {
    unsigned src = BLEND_ONE;
    unsigned dst = BLEND_ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Premultiplied alpha: what every sprite starts with.
    static BlendFunc normal() { return {BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA}; }
    static BlendFunc additive() { return {BLEND_SRC_ALPHA, BLEND_ONE}; }
};

}  // namespace engine
