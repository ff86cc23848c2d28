#pragma once

// The start-up window that lists the recovery files the "autosave" user default still names (left
// by a run that ended without closing its editors) and reopens the editors the user keeps.

#include <QAbstractTableModel>
#include <QMap>
#include <QObject>
#include <QVariantMap>

class QDialog;
class QTableView;
class AutosaveRecoveryHost;

class AutosaveRecovery : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AutosaveRecovery(AutosaveRecoveryHost &host, QObject *parent = nullptr);
    ~AutosaveRecovery() override;

    // Lists what the user default holds and, when it holds anything, runs the window; OK recovers the
    // checked entries, Cancel discards all. Closing the window otherwise leaves every entry for the
    // next start.
    static void recoverIfAny();
    static void recoverIfAny(AutosaveRecoveryHost &host);

    // Reads the entries; NO when there are none.
    bool performRecover();
    const QMap<QString, QVariantMap> &entries() const { return m_entries; }
    // The window, built on first use.
    void buildWindow();
    QDialog *window() const { return m_window; }
    QTableView *recoveryTable() const { return m_recoveryTable; }
    // The reopened editors of the last _recover.
    QList<QObject *> recoveredEditors() const { return m_recovered; }
    void OKButton();
    void CancelButton();
    void _recover(bool discard);

    // The list
    static const QStringList &columnIdentifiers();
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void widenColumnsToTheirTexts();
    QString valueOf(const QVariantMap &entry, const QString &identifier) const;

    AutosaveRecoveryHost &m_host;
    QMap<QString, QVariantMap> m_entries;
    QDialog *m_window = nullptr;
    QTableView *m_recoveryTable = nullptr;
    QList<QObject *> m_recovered;
};
