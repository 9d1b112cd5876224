#pragma once
// The engine's names for headers that only hold pointers or references to
// them: one list instead of a forward-declaration block in every header.
namespace engine {
class Action;
class Animation;
class Application;
class Array;
class ColorLayer;
class DigitLabel;
class FakeClock;
class HttpClient;
class HttpRequest;
class HttpResponse;
class HttpTarget;
class Label;
class Layer;
class Menu;
class MenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
class String;
class Texture;
class Touch;
struct Point;
struct Rect;
}  // namespace engine
