#pragma once

// An XML schema registered for a schema (user) in the server's XML database, named by its URL. It
// deletes itself through the server's XML schema package, purges or compiles itself, feeds the
// panes (the rows by release) and opens the XML schema designer.

#include "model/TAdmObject.h"
#include "model/oracle/OracleAccessors.h"

class TAdmObjectSpace;

class TAdmXMLSchema : public TAdmNamedObject,
                      public DEMObject,
                      public TAdmDesignableItem,
                      public TAdmObjectInformation,
                      public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmXMLSchema> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 72; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLContext> contextForEntity() const override;
    TAdmObject *parentNode() const override;
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }

    // Deletes the registration; the caller reloads the list.
    bool drop() override;
    // "PURGE" purges by the schema id, any other action compiles; on a server error the alert
    // shows it and the answer is NO.
    bool runAlterAction(const QString &action);
    QString dropStatement() const;
    QString alterStatement(const QString &action) const;

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

    KORVANE_TEXT_ACCESSORS(schemaDoc, SchemaDoc)
    KORVANE_FLAG_ACCESSORS(local, Local)
    KORVANE_FLAG_ACCESSORS(binary, Binary)
    KORVANE_FLAG_ACCESSORS(hidden, Hidden)
    KORVANE_TEXT_ACCESSORS(internalObjectName, InternalObjectName)
    KORVANE_TEXT_ACCESSORS(qualifiedSchemaURL, QualifiedSchemaURL)
    KORVANE_TEXT_ACCESSORS(hierarchyType, HierarchyType)
    KORVANE_TEXT_ACCESSORS(schemaID, SchemaID)

private:
    // The statement on the holder's connection with the holder's schema selected.
    bool runOnHolder(const QString &statement);

    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmObjectSpace> m_holder;
    QString m_schemaDoc = QStringLiteral("");
    bool m_local = false, m_binary = false, m_hidden = false;
    QString m_internalObjectName = QStringLiteral(""), m_qualifiedSchemaURL = QStringLiteral(""),
            m_hierarchyType = QStringLiteral(""), m_schemaID = QStringLiteral("");
};
