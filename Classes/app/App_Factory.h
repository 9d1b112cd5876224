#pragma once
// The one application object of the system, made when the native view is
// first created. Defined with the application class; returns a new object
// that the caller owns for the rest of the process.

#include "engine/Engine_Fwd.h"

engine::Application* qv_create_application();
