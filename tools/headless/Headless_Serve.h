#pragma once
// The loopback servers on their own (qv_headless --serve-only), for a run in
// another terminal to try the settings' servers against: starts them on free
// ports of 127.0.0.1, writes a settings file that reaches them (every
// address and a files directory of their folder for the client), prints its
// path and the command that plays against them, and serves until SIGINT or
// SIGTERM, or for an hour at most; then the servers stop and their folder,
// the settings file with it, is removed. Returns the exit status: 128 + the
// signal, 0 when the hour ran out, 1 when the servers could not start.
#include "Headless_Run.h"

int Headless_Serve(const Headless_Run::Options& options);
