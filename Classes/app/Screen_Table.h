#pragma once
// The top of the system, where every screen is known: it gives the floors
// below what they hand over to above them, and the screens what they hand
// over to each other. Core's navigation gets the screen table (one row per
// scene id, and the screens without one that other rooms open), a finished
// game the interlude before the result screen, the store-channel login token
// the title screen. The
// application installs it at start-up, before its first screen, and so does
// every test program.
void Install_Screens();
