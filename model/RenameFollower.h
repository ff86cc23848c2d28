#pragma once

// A document that shows a model object by name and follows that object's rename made elsewhere (the
// object list, the connection tree): its title and the name its save uses become the new one. A save
// under the stale name would make a second object beside the renamed one.

#include "model/TAdmObject.h"

#include <QString>
#include <initializer_list>
#include <typeinfo>

class RenameFollower
{
public:
    virtual ~RenameFollower() = default;
    // renamed was oldName a moment ago (its own name may already be the new one).
    virtual void objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                               const QString &newName) = 0;
};

// When loaded is the renamed object (the very instance, or one of the same kind, holder and old name),
// it and each working copy still under the old name take the new one; a name the user typed in a copy
// stays. NO when loaded is another object.
inline bool TakeRenamedName(TAdmNamedObject *loaded, std::initializer_list<TAdmNamedObject *> copies,
                            const TAdmNamedObject &renamed, const QString &oldName, const QString &newName)
{
    const bool same =
        loaded && (loaded == &renamed || (typeid(*loaded) == typeid(renamed) &&
                                          loaded->hasEqualScopeWith(renamed) && loaded->name() == oldName));
    if (!same)
        return false;
    for (TAdmNamedObject *copy : copies)
        if (copy && copy != loaded && copy->name() == oldName)
            copy->setName(newName);
    loaded->setName(newName);
    return true;
}
