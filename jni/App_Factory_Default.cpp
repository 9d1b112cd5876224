// Stands in until the application class defines the factory: the view then
// starts without an application and says so.
#include "App_Factory.h"

__attribute__((weak)) engine::Application* qv_create_application() { return nullptr; }
