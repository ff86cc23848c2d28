#pragma once

// What a designer or viewer of a window-instance policy class answers (mainwindow/InstancePolicy.h):
// whether it shows the very instance (pointer identity). A header of its own, so that the designers'
// and viewers' classes derive from it without the policy's functions.

class TAdmObject;

class EntityChecking
{
public:
    virtual ~EntityChecking() = default;
    virtual bool isEntityEqualTo(const TAdmObject *object) const = 0;
};
