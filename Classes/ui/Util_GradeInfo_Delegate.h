#pragma once

// Told by the grade help popup when it has closed.
class Util_GradeInfo_Delegate {
public:
    virtual ~Util_GradeInfo_Delegate() = default;
    virtual void delegateGradeInfo() {}
};
