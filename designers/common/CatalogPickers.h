#pragma once

// Combo box models filled with names read from a server's catalog: a name picker that runs the query
// its subclass gives, a type picker over pg_type (domains, array forms and leading extra entries on
// request) and a function picker over pg_proc filtered by argument types, number of arguments and
// return type. Their queries read a catalog that Oracle lacks, so nothing in the program creates
// them on its connections: whoever creates one chooses the connection. The filter and query texts are
// free functions, testable without a server.

#include "platform/Task.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class SQLConnectionBase;
class TAdmFieldDef;

// The rows a list shows at once for its number of items.
int CatalogPickerVisibleItems(qsizetype items);

class NameSelectionComboBoxProxy : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit NameSelectionComboBoxProxy(std::shared_ptr<SQLConnectionBase> connection,
                                        QObject *parent = nullptr);
    const std::shared_ptr<SQLConnectionBase> &getConnection() const { return m_connection; }

    // Runs the query as a job on the connection's worker and rebuilds the items when it answers:
    // "prefix.name", or the name alone for an empty prefix. A newer reload drops an older answer.
    void reloadObjectValues();
    bool isLoading() const { return m_loads.isRunning(); }

    const QStringList &objectValues() const { return m_objectValues; }
    qsizetype numberOfItems() const { return m_objectValues.size(); }
    QStringList getObjectValues(qsizetype from, qsizetype count) const
    {
        return m_objectValues.mid(from, count);
    }
    void replaceObjectValuesInRange(qsizetype from, qsizetype count, const QStringList &values);
    // The exact item's index, -1 when there is none.
    int indexOfItemWithStringValue(const QString &value) const;

    // The combo box this model fills; its visible rows follow the number of items.
    void attachToComboBox(QComboBox *comboBox);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    virtual QString getQueryString() { return QStringLiteral(""); }
    // Asked right after the fetch; NO sorts the items.
    virtual bool queryResultIsSorted() { return false; }
    // Called for each fetched row after its item was appended.
    virtual void internalRowProcessor(const QList<QByteArray> &row) { (void)row; }
    // Whether reloading may run the query at all.
    virtual bool mayQuery() const { return true; }
    QStringList m_objectValues;

private:
    void tellComboBox();
    // Each row's columns as bytes (empty for NULL).
    void takeRows(const QList<QList<QByteArray>> &rows);

    std::shared_ptr<SQLConnectionBase> m_connection;
    TaskGeneration m_loads;
    QPointer<QComboBox> m_comboBox;
};

// The type picker's query for its settings.
struct TypeSelectionOptions
{
    bool includeDomain = false;
    bool excludeArray = false;
    qint64 lastSystemObjectOid = 0;
};
QString TypeSelectionQuery(const TypeSelectionOptions &options);

class TypeSelectionComboBoxProxy : public NameSelectionComboBoxProxy
{
    Q_OBJECT
public:
    using NameSelectionComboBoxProxy::NameSelectionComboBoxProxy;
    void setFetchesDomain(bool fetches) { m_options.includeDomain = fetches; }
    void setHidesArray(bool hides) { m_options.excludeArray = hides; }
    void setLastSystemObjectOid(qint64 oid) { m_options.lastSystemObjectOid = oid; }
    // Shown before the fetched types.
    void setExtraLeadingObjectValues(const QStringList &values) { m_additionalValues = values; }

protected:
    QString getQueryString() override { return TypeSelectionQuery(m_options); }
    bool queryResultIsSorted() override;

private:
    TypeSelectionOptions m_options;
    QStringList m_additionalValues;
};

// The function picker's filter clause (" where ..." or empty). The arity set must be a parenthesised
// list of integers, as "(1, 2)"; any other text answers none, and the picker then runs nothing.
std::optional<QString> FunctionFilterClause(const QStringList &argumentTypes, qint64 minArity,
                                            qint64 maxArity, const std::optional<QString> &possibleAritySet,
                                            const std::optional<QString> &returnType,
                                            const SQLConnectionBase *connection);
QString FunctionSelectionQuery(bool fullPrototype, const QString &filterClause);

class FunctionSelectionComboBoxProxy : public NameSelectionComboBoxProxy
{
    Q_OBJECT
public:
    using NameSelectionComboBoxProxy::NameSelectionComboBoxProxy;
    void setShowsFullSignature(bool shows) { m_fFullPrototype = shows; }
    // NO, with the picker refusing to query until a sound filter is set, for an arity set that is not
    // a parenthesised list of integers.
    bool setFilterForArgumentTypes(const QStringList &argumentTypes, qint64 minArity, qint64 maxArity,
                                   const std::optional<QString> &possibleAritySet,
                                   const std::optional<QString> &returnType);
    // Minimum and maximum the number of types; with no types only the return type filters.
    bool setFilterForArgumentTypes(const QStringList &argumentTypes,
                                   const std::optional<QString> &returnType);
    const QString &filterClause() const { return m_filterClause; }
    // Parallel to the items: each function's argument type vector and return type, as text.
    const QStringList &proargtypesArray() const { return m_proargtypes; }
    const QStringList &prorettypeArray() const { return m_prorettypes; }

protected:
    QString getQueryString() override;
    bool queryResultIsSorted() override { return true; }
    void internalRowProcessor(const QList<QByteArray> &row) override;
    bool mayQuery() const override { return !m_filterRefused; }

private:
    bool m_fFullPrototype = false;
    QString m_filterClause = QStringLiteral("");
    bool m_filterRefused = false;
    QStringList m_proargtypes;
    QStringList m_prorettypes;
};

// The type the table designer lists a field under.
QString GetBaseTypeOrElementType(const TAdmFieldDef &field);
