#pragma once
// Stand-in screens: a scene id whose subsystem is not built yet gets a small
// screen that only names what it stands for, so navigation works end to end.
// The real screen replaces its stand-in file in place.

#include "engine/Engine_Fwd.h"

// Tag of the label that names the stood-in screen.
constexpr int kPlaceholder_Label_Tag = 0x5150;

// Adds the naming label at the centre of screen; returns it.
engine::Label* Add_Placeholder_Label(engine::Node* screen, const char* what);
// A new engine scene holding layer, made the running one at the end of the
// frame; nothing happens for a null layer (a failed create()).
void Replace_With(engine::Node* layer);
