#pragma once
// Head sprites of the players shown in lists: a preset head picture (or the
// empty photo), an optional frame by user type and, for types 2 and 3, a glow.
// Static functions only; the sprites go to the release pool and the caller
// adds them to its layer.

#include "engine/Engine_Fwd.h"

class RankInfo {
public:
    enum { TAG_HEAD = 333, TAG_FRAME = 666, HEAD_MIN = 1, HEAD_MAX = 16 };

    static engine::Sprite* createHead(const char* head, int kind);
    static engine::Sprite* createDefaultHead(const char* head);
    // Adds the glow of kinds 2 and 3; other kinds do nothing.
    static void createHeadEffect(engine::Sprite* sprite, int kind);
    // Gives target the picture, rectangle, tag, frame and glow of source.
    static void copyHead(engine::Sprite* target, engine::Sprite* source);
    // New head picture for a head sprite, or for the head held by a frame
    // sprite (tag 666). The int is unused (callers pass -1).
    static void updateHead(engine::Sprite* sprite, const char* head, int unused);

    // Head number 1 to 16 of a head text, 0 for an empty text or one that is
    // not such a number (those show the empty photo).
    static int Head_Number(const char* head);
    // Picture name of a head text: "tx_t%d.png" or "Icon_Photo(110x110).png";
    // returns the head number (0 for the empty photo).
    static int Head_Picture(const char* head, char* out, int size);
};
