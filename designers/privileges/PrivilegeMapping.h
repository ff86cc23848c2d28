#pragma once

// One privilege row: of the add dialog's privilege list and of the Oracle system-privilege page
// (where grantOption is the admin option and deny is unused).

#include "model/TAdmObject.h"

#include <QString>

class PrivilegeMapping
{
public:
    QString privilegeName() const { return m_privilegeName; }
    void setPrivilegeName(const QString &name) { m_privilegeName = name; }
    bool grant() const { return m_grant; }
    void setGrant(bool grant) { m_grant = grant; }
    bool grantOption() const { return m_grantOption; }
    void setGrantOption(bool option) { m_grantOption = option; }
    bool deny() const { return m_deny; }
    void setDeny(bool deny) { m_deny = deny; }

    // Unchanged when the name and all three flags are equal.
    TAdmCompareResult compare(const PrivilegeMapping &other) const;

private:
    QString m_privilegeName = QStringLiteral("");
    bool m_grant = false;
    bool m_grantOption = false;
    bool m_deny = false;
};
