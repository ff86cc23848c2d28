#pragma once

// An Oracle sequence: reloads its numbers from the dictionary, compares an edited copy with the
// sequence as loaded, and builds the one CREATE SEQUENCE or ALTER SEQUENCE statement that creates it
// or applies the changes; renames itself by RENAME, names its privileges and feeds the panes.

#include "model/TAdmSequence.h"
#include "model/oracle/TAdmOracleObject.h"

class FormatContext;

class TAdmSequence_oracle : public TAdmSequence,
                            public TAdmDesignableItem,
                            public TAdmObjectInformation,
                            public TAdmObjectDDL
{
public:
    std::shared_ptr<TAdmSequence> copySequence() const override;
    QList<int> GetSupportedPrivs() const override { return {1, 23}; }
    // NO when the dictionary statement failed (the fields keep their values).
    DefinitionRead GetSequenceInfo() override;
    int compare(const TAdmSequence &loaded) const override;
    QString GetAddChangeSQL(const TAdmSequence *loaded, const QString &name) const override
    {
        return GetAddChangeSQL(loaded, name, true);
    }
    // CREATE without a loaded sequence, else ALTER of what changed; empty when nothing did.
    QString GetAddChangeSQL(const TAdmSequence *loaded, const QString &name, bool includeSchemaName) const;
    static QString sequenceInfoStatement(const QString &owner, const QString &name,
                                         const FormatContext *context);

    bool order() const override { return m_order; }
    void setOrder(bool v) override { m_order = v; }
    bool hasCache() const override { return m_hasCache; }
    void setHasCache(bool v) override { m_hasCache = v; }

    bool rename(const QString &newName) override;
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    bool m_hasCache = true;
    bool m_order = false;
};
