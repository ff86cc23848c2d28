#pragma once

// A top-level node of the structure comparison view: one object kind, named for the user.

#include <QString>
#include <cstdint>

class StructureSyncNode
{
public:
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int32_t typeId() const { return m_typeId; }
    void setTypeId(int32_t typeId) { m_typeId = typeId; }

private:
    QString m_name{""};
    int32_t m_typeId = 0;
};
