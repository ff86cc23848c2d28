#pragma once

// The objects of a kind as the tree and the object list show them: the kind's categories, then the
// objects in none of them.

#include "model/TAdmObject.h"

#include <QList>
#include <memory>

template <class T> QList<TAdmObjectPtr> AsObjects(const QList<std::shared_ptr<T>> &list)
{
    QList<TAdmObjectPtr> objects;
    objects.reserve(list.size());
    for (const auto &item : list)
        objects << item;
    return objects;
}

// The model keeps the objects outside categories only for the kinds it categorises: with neither
// list, every object of the kind is in none.
template <class T, class U>
QList<TAdmObjectPtr> CategoriesAndRest(const QList<TAdmObjectPtr> &categories,
                                       const QList<std::shared_ptr<T>> &rest,
                                       const QList<std::shared_ptr<U>> &all)
{
    return categories.isEmpty() && rest.isEmpty() ? AsObjects(all) : categories + AsObjects(rest);
}
