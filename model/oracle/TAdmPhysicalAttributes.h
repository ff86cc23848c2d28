#pragma once

// The segment attributes of one Oracle segment (PCTFREE, PCTUSED, INITRANS, MAXTRANS, the STORAGE
// values), each the text typed or read from the dictionary; the empty text leaves an attribute to
// the server. A plain value: a copy is independent of its source. The buffer pool is never empty.

#include "model/oracle/OracleAccessors.h"

#include <QString>

// clang-format off
#define KORVANE_PHYSICAL_ATTRIBUTE_TEXTS(X) \
    X(iniTrans, IniTrans) \
    X(maxTrans, MaxTrans) \
    X(initialExtent, InitialExtent) \
    X(initialExtentUnit, InitialExtentUnit) \
    X(nextExtent, NextExtent) \
    X(nextExtentUnit, NextExtentUnit) \
    X(minExtents, MinExtents) \
    X(maxExtents, MaxExtents) \
    X(pctIncrease, PctIncrease) \
    X(freelists, Freelists) \
    X(freelistGroups, FreelistGroups) \
    X(pctFree, PctFree) \
    X(pctUsed, PctUsed)
// clang-format on

class TAdmPhysicalAttributes
{
public:
    KORVANE_PHYSICAL_ATTRIBUTE_TEXTS(KORVANE_TEXT_ACCESSORS)

    QString bufferPool() const { return m_bufferPool; }
    // The empty text stores DEFAULT.
    void setBufferPool(const QString &value);

    // The clause written after the rest of a statement (it starts with a blank when not empty):
    // without a base every value that is set (CREATE); with the attributes as loaded only what
    // changed and ALTER can change. Empty when nothing is to be written.
    QString sqlWithOriginalPhyAttrs(const TAdmPhysicalAttributes *original) const;

private:
    KORVANE_PHYSICAL_ATTRIBUTE_TEXTS(KORVANE_TEXT_FIELD)
    QString m_bufferPool = QStringLiteral("DEFAULT");
};
