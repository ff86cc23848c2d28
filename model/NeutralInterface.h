#pragma once

// Shorthands for the per-database interfaces of the generic model classes, whose answers are fixed
// values and whose setters do nothing. The database's own class overrides what it implements.

#include <QList>
#include <QString>

// A property pair: the getter answers fallback; set<Setter> (the property with a capital first
// letter) does nothing.
#define KORVANE_NEUTRAL_PROPERTY(Type, getter, Setter, fallback)                                             \
    virtual Type getter() const                                                                              \
    {                                                                                                        \
        return fallback;                                                                                     \
    }                                                                                                        \
    virtual void set##Setter(const Type &) {}

// A property without a setter.
#define KORVANE_NEUTRAL_GETTER(Type, getter, fallback)                                                       \
    virtual Type getter() const                                                                              \
    {                                                                                                        \
        return fallback;                                                                                     \
    }

// One kind of object as a holder answers it: the loader (show-errors flag) does nothing, the lookup
// by name answers null and the list is a new empty one.
#define KORVANE_NEUTRAL_KIND(ObjectPtr, Load, Find, list)                                                    \
    virtual void Load(bool) {}                                                                               \
    virtual ObjectPtr Find(const QString &) const                                                            \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    virtual QList<ObjectPtr> list() const                                                                    \
    {                                                                                                        \
        return {};                                                                                           \
    }
