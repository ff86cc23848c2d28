#pragma once

// The Oracle schema class, as far as the object model needs it today: opening on the shared
// connection, its save folder, the Oracle rename rule and the table list. The Oracle server model
// completes it (views, routines and every other kind).

#include "model/TAdmSchema.h"
#include "model/TAdmProfile.h" // materialized-view profiles

class TAdmSchema_oracle : public TAdmSchema
{
public:
    TAdmObject *parent() const override;
    QString savepath() const override;
    bool RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                      const QString &suffix) override;
    bool RealGetTables(bool details, bool showError) override;
    void extraOpenSchema(bool) override {}
    bool extraGetSelectedTypeOfObjects(bool, int, bool) override { return false; }
    // saved queries and profiles: the materialized-view export profiles are kept here
    QList<TAdmObjectPtr> materializedViewProfiles() const override
    {
        return QList<TAdmObjectPtr>(m_materializedViewProfiles.begin(), m_materializedViewProfiles.end());
    }

    // Dump profiles: the option dictionaries come back completed with their defaults.
    std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithObjects(QVariantMap *objects,
                                                                             QVariantMap *options) override;
    std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &tables,
                                                                            QVariantMap *options) override;

protected:
    // saved queries and profiles
    QList<std::shared_ptr<TAdmProfile>> *materializedViewProfileList() override { return &m_materializedViewProfiles; }

private:
    QList<std::shared_ptr<TAdmProfile>> m_materializedViewProfiles;
};
