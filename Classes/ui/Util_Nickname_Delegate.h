#pragma once

// Told by the nickname popup when it closes; ok is true after a save or a cancel.
class Util_Nickname_Delegate {
public:
    virtual ~Util_Nickname_Delegate() = default;
    virtual void delegateNickname(bool success) { (void)success; }
};
