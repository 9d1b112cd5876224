#pragma once
// What the client sends and receives, told to one observer: a host (the
// headless run) counts from the client's own side with it, so its figures
// hold against any servers. Events come from request threads, the patch
// thread and the GL thread; an observer must be quick and thread-safe. With
// none installed an event costs one atomic load.
#include <functional>

struct Net_Event {
    enum Kind {
        PACKET_BEGIN,  // a request began: type, data (its name, valid during the call)
        PACKET_SENT,   // its frame went out: type, bytes
        PACKET_REPLY,  // its whole reply arrived: type, bytes, data (the frame, valid during the call)
        PACKET_END,    // the request ended: type, outcome (each begun request ends once)
        FILE_DONE,     // a download from the patch server ended: data (the file name), ok
    };
    Kind kind = PACKET_BEGIN;
    unsigned short type = 0;
    int bytes = 0;
    int outcome = 0;
    const char* data = nullptr;
    bool ok = false;
};

// Installs the observer for the process; an empty one removes it.
void Set_Net_Observer(std::function<void(const Net_Event&)> observer);
void Notify_Net(const Net_Event& event);
