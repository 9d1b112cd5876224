#pragma once
// The treasure-chest reward popup of the action-point screen: the same popup
// as the jewel box, as a class of its own.
#include "Util_Effect_Jewel_Box.h"

class Util_Effect_Tresure_Box : public Util_Effect_Jewel_Box {
public:
    Util_Effect_Tresure_Box();
};
