#pragma once

// An Oracle synonym: a private synonym of a schema or a public one of the connection object, naming
// an object (owner, name, and the database link it is reached through). It drops and renames itself
// through its holder and feeds the panes; the synonym designer builds its statements.

#include "model/TAdmUser.h"

class TAdmSynonym_oracle : public TAdmSynonym
{
public:
    std::shared_ptr<TAdmSynonym> copySynonym() const override;

    // The public kind is listed, selected and designed as its own kind, as public links are; a
    // synonym on another server's connection has no kind.
    int entityTypeId() const override;
    bool isPublic() const override { return m_isPublic; }
    void setPublic(bool v) override { m_isPublic = v; }
    QString tableOwner() const override { return m_tableOwner; }
    void setTableOwner(const QString &v) override { m_tableOwner = v; }
    QString tableName() const override { return m_tableName; }
    void setTableName(const QString &v) override { m_tableName = v; }
    QString dbLink() const override { return m_dbLink; }
    void setDbLink(const QString &v) override { m_dbLink = v; }

    bool drop() override;
    // A public synonym has no rename statement: NO, and nothing is sent.
    bool rename(const QString &newName) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    bool m_isPublic = false;
    QString m_tableOwner = QStringLiteral("");
    QString m_tableName = QStringLiteral("");
    QString m_dbLink = QStringLiteral("");
};
