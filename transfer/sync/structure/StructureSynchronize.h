#pragma once

// The Structure Synchronization tab: compares a source schema with a target schema of connections of
// the tree, shows every compared kind's rows with the source on the left and the target on the right,
// the definition texts of the selected row and the script with the row's statements marked; a table is
// compared again on its own, and the script is saved to a file or run on the target. The comparison
// runs on a thread the tab owns over the comparison's own connections; Stop closes them. Closing the tab
// during a run stops it and closes once it ended.

#include "platform/Task.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"
#include "ui/tabs/KRVViewController.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SchemaBox;
class TAdmServer;
struct StructureSynchronizeRequest;

class StructureSynchronize : public KRVViewController, public StructureSyncController
{
    Q_OBJECT
public:
    explicit StructureSynchronize(const StructureSynchronizeRequest &request);
    ~StructureSynchronize() override;

    QString tabTitle() const override;
    bool isProcessing() const override { return isBusy(); }
    bool tabShouldClose(KRVTabViewItem *item) override;
    void tabWillClose() override;

    // The options the controls say now.
    StructureSyncOptions options() const;
    void CompareButton();
    void StopButton();
    // Compares the selected table again.
    void RefreshButton();
    // Writes the script to the path of the script field (asked for when it is empty).
    void SaveScriptButton();
    void RunOnTargetButton();
    bool isBusy() const { return m_job.isRunning(); }

    // The script as it stands, in order.
    QStringList script() const;
    // The script as the file holds it: ";" after each statement, "/" after a PL/SQL unit.
    static QString ScriptText(const QStringList &statements);
    // The objects a script drops, each as its kind and name ("TABLE "S"."T"").
    static QStringList DroppedObjects(const QStringList &statements);

    void StartAfterThread(DBSynchronizerEx *synchronizer) override;

protected:
    QWidget *loadView() override;

private:
    std::shared_ptr<TAdmServer> serverNamed(const QString &name) const;
    // The tree's connection, or a copy with the password asked for; null when cancelled.
    std::shared_ptr<TAdmServer> comparedServer(const QString &name, bool *cancelled);
    void compareEnded(const QString &failure);
    void runEnded();
    // Runs work on the tab's thread, then done with its value on the main thread.
    template <class Result>
    void startJob(std::function<Result(const TaskTicket &)> work, std::function<void(Result)> done)
    {
        if (m_job.start<Result>(std::move(work), std::move(done)))
            setBusy(true);
    }
    void refreshEnded();
    void setBusy(bool busy);
    void fillViews();
    void fillScript();
    void showSelection();
    QTreeWidgetItem *addRow(QTreeWidgetItem *parent, const QString &left, const QString &right,
                            int32_t status, DBSynchronizerEx *owner, SyncStructQuery *row);
    void appendLog(const QString &line);
    // The table of the side that a table's part stands for.
    TAdmTablePtr tableOf(DBSynchronizerEx &part, int side) const;

    QString m_presetConnection;
    QString m_presetSchema;
    std::unique_ptr<StructureSyncSQLGenerator> m_generator;
    // The connection objects the comparison was set up with (password copies included).
    std::shared_ptr<TAdmServer> m_compared[2];
    // The copies that carry a password the user gave, by connection name: asked once for the window's
    // life, held in memory only, forgotten when a comparison with them fails.
    QHash<QString, std::shared_ptr<TAdmServer>> m_givenPasswords;
    std::atomic<bool> m_setUp{false};
    std::atomic<bool> m_stopAsked{false};
    bool m_runningScript = false; // the script runs on the target (else a comparison or a refresh)
    // The part a refresh compared again, told on the refresh's thread, placed once it ended.
    DBSynchronizerEx *m_refreshed = nullptr;
    RunningJob m_job{this};

    QComboBox *m_sourceConnection = nullptr;
    SchemaBox *m_sourceSchema = nullptr;
    QComboBox *m_targetConnection = nullptr;
    SchemaBox *m_targetSchema = nullptr;
    QList<QCheckBox *> m_options;
    QPushButton *m_compare = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_run = nullptr;
    QLineEdit *m_scriptPath = nullptr;
    QLabel *m_label = nullptr;
    QTreeWidget *m_comparison = nullptr;
    QPlainTextEdit *m_definition[2] = {};
    QListWidget *m_script = nullptr;
    QPointer<QPlainTextEdit> m_log;
};

// The opener of the schema menu's and the Tools menu's Structure Synchronization item.
void InstallStructureSynchronizeWindow();
