#pragma once
// The one application object of the system, made when the native view is
// first created. Defined with the application class; returns a new object
// that the caller owns for the rest of the process.
namespace engine {
class Application;
}

engine::Application* qv_create_application();
