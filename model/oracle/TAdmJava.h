#pragma once

// A Java object of a schema: a Java source, class or resource with its status, times and full
// Java name, and for a source its text and resolver. It drops itself, compiles or resolves itself,
// sets its rights to the current user or the definer, names its privileges, feeds the panes and
// opens the Java designer. Java objects are neither renamed nor duplicated.

#include "model/TAdmObject.h"
#include "model/oracle/OracleAccessors.h"

class TAdmSchema;

class TAdmJava : public TAdmNamedObject,
                 public DEMObject,
                 public TAdmDesignableItem,
                 public TAdmObjectInformation,
                 public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmJava> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 70; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLContext> contextForEntity() const override;
    TAdmObject *parentNode() const override;
    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }

    // "COMPILE/RESOLVE", "SET_CURRENT_USER" or "SET_DEFINER"; on a server error the alert shows it
    // and the answer is NO.
    bool runAlterAction(const QString &action);
    // The statement of an action; empty for another action text.
    QString alterStatement(const QString &action) const;
    bool drop() override;
    bool rename(const QString &) override { return false; }
    bool duplicate() override { return false; }
    // Privilege type codes: 12 execute, and 211 debug first from 9.0.
    QList<int> GetSupportedPrivs();

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    // A source's DDL by its full Java name; a class or resource has none.
    QString getObjectDDL() override;

    QString javaType() const { return m_javaType; }
    void setType(const QString &type) { m_javaType = type; }
    KORVANE_FLAG_ACCESSORS(valid, Valid)
    KORVANE_TEXT_ACCESSORS(plainSource, PlainSource)
    KORVANE_TEXT_ACCESSORS(resolver, Resolver)
    KORVANE_TEXT_ACCESSORS(created, Created)
    KORVANE_TEXT_ACCESSORS(lastDDLTime, LastDDLTime)
    KORVANE_TEXT_ACCESSORS(timestamp, Timestamp)
    KORVANE_TEXT_ACCESSORS(longName, LongName)

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmSchema> m_holder;
    QString m_javaType = QStringLiteral("");
    bool m_valid = false;
    QString m_plainSource, m_resolver;
    QString m_created = QStringLiteral(""), m_lastDDLTime = QStringLiteral(""),
            m_timestamp = QStringLiteral(""), m_longName = QStringLiteral("");
};
