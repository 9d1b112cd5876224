/*
 * Takes over the jewel box popup unchanged, under its own type.
 */
#include "Util_Effect_Tresure_Box.h"

Util_Effect_Tresure_Box::Util_Effect_Tresure_Box() = default;
