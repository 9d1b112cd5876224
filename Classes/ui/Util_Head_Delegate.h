#pragma once

// Told by the head-picture popup when it closes: whether the head was changed
// and saved, and the head number text chosen in the popup.
class Util_Head_Delegate {
public:
    virtual ~Util_Head_Delegate() = default;
    virtual void delegateHead(bool changed, const char* head) { (void)changed; (void)head; }
};
