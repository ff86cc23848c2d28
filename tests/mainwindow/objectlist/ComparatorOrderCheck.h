#pragma once

// Whether a comparator is a strict weak order over a corpus, as std::stable_sort needs: it answers
// -1, 0 or 1, is antisymmetric and transitive (strictly where either step is strict), in both
// directions of the flag.

#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmObject.h"

#include <gtest/gtest.h>

inline void ExpectStrictWeakOrder(const QString &name, const QList<TAdmObjectPtr> &corpus)
{
    const ListComparator comparator = ListComparatorNamed(name);
    ASSERT_NE(comparator, nullptr) << name.toStdString();
    for (uintptr_t flag : {uintptr_t(0), uintptr_t(1)}) {
        for (const TAdmObjectPtr &a : corpus) {
            for (const TAdmObjectPtr &b : corpus) {
                const int ab = comparator(a.get(), b.get(), flag);
                ASSERT_EQ(ab, -comparator(b.get(), a.get(), flag)) << name.toStdString();
                ASSERT_TRUE(ab >= -1 && ab <= 1) << name.toStdString();
                if (ab > 0)
                    continue;
                for (const TAdmObjectPtr &c : corpus) {
                    const int bc = comparator(b.get(), c.get(), flag);
                    if (bc > 0)
                        continue;
                    const int ac = comparator(a.get(), c.get(), flag);
                    ASSERT_LE(ac, 0) << name.toStdString() << " transitivity";
                    if (ab < 0 || bc < 0) {
                        ASSERT_LT(ac, 0) << name.toStdString() << " strict transitivity";
                    }
                }
            }
        }
    }
}
