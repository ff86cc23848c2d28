#pragma once

// The model import wizard: step 0 picks a saved connection (local ones, and cloud projects with
// theirs while signed in), step 1 connects a private copy of it and shows its schemas with their
// tables and views as a check-box tree, the last step hands the checked objects to the import
// worker (DMImportWorker.h) on a thread the wizard owns and shows its progress. Runs modally; it ends
// with 1 after an import and 0 when the user cancelled the wizard or the import.
//
// Files: DMImportWizard.cpp (steps, the copy, the tree, the import),
// DMImportWizard+ConnectionListViewRelated.cpp (the picker and the cloud syncs it follows).

#include "connection/KRVConnectionListView.h"
#include "platform/Task.h"
#include "tools/DMImportConnectionList.h"
#include "tools/DMImportObjectTree.h"
#include "tools/DMImportWorker.h"

#include <QDialog>
#include <atomic>
#include <memory>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;
class QTreeWidget;
class DMImportedModel;

class DMImportWizard : public QDialog, public KRVConnectionListViewDelegate
{
    Q_OBJECT
public:
    // The design to import into, or null: the worker then makes one.
    explicit DMImportWizard(std::shared_ptr<DMModelDesign> design = nullptr, QWidget *parent = nullptr);
    ~DMImportWizard() override;

    // ---- Steps
    void goToStep(int step);
    void backBtn();
    void continueBtn();
    void selectStep(int tag);
    void import();
    void cancel();
    void cancelImport();
    void selectAll();
    void unselectAll();
    int currentStep() const;
    int stepCount() const;
    bool isImporting() const { return m_importing; }

    // ---- For the import worker (through the job, on the main thread)
    const std::shared_ptr<DMModelDesign> &modelDesign() const { return m_modelDesign; }
    int selectedServerType() const;
    int selectedServerVersion() const;
    bool selectedServerEdition() const;
    void setIsPhysicalModel(bool physical) { m_isPhysicalModel = physical; }
    bool isPhysicalModel() const { return m_isPhysicalModel; }
    void setProgressIndicatorValue(int value);
    void setProgressIndicatorValueWithIncrement(int increment);
    void importFinished();
    void importCancelled();

    DMImportObjectTree *objectTree() const { return m_objectTree; }
    DMImportConnectionList &connectionList() { return m_connectionList; }
    const TAdmServerPtr &selectedServer() const { return m_selectedServer; }

    // ---- The picker and the cloud syncs (DMImportWizard+ConnectionListViewRelated.cpp)
    void setupConnectionTreeUI();
    void reloadServerList();
    void expandKorvaneCloudAndMyConnections();
    void loadConnectionsFromCloud();
    void startConnLoadingIndicatorWithName(const QString &name);
    void stopConnLoadingIndicatorWithName(const QString &name);
    bool isConnLoadingIndicatorSpinning() const;

    void connectionListViewSelectionDidChange(KRVConnectionListView *view) override;
    bool connectionListViewAddConnectionButtonClicked(KRVConnectionListView *view, QObject *sender) override;
    bool connectionListViewRemoveConnectionButtonClicked(KRVConnectionListView *view) override;
    bool connectionListViewEditConnectionButtonClicked(KRVConnectionListView *view) override;
    bool connectionListViewImportConnectionButtonClicked(KRVConnectionListView *view) override;
    bool connectionListViewRefreshConnectionButtonClicked(KRVConnectionListView *view) override;
    void connectionListViewDidDoubleClicked(KRVConnectionListView *view) override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Job;

    void buildWindow();
    // The picker's selected row stands for a saved connection.
    bool connectionChosen() const;
    // Connects a new copy of the picked connection; NO keeps the wizard on its step.
    bool connectChosenConnection();
    void releaseCopy();
    void objectTabCheckShouldEnableContinue();
    void showImportEnded(const QString &key, int progress);
    void showImportedObjects(const DMImportedModel &model);
    void help();
    // Asks the worker to stop; its end comes later.
    void askWorkerToStop();
    void observeCloudSyncs();
    void willQCXObjectSync(int objectType);
    void didQCXObjectSync(int objectType);

    enum class CancelAction { Cancel, CancelImport, Close };

    DMImportConnectionList m_connectionList;
    DMImportObjectTree *m_objectTree = nullptr;
    TAdmServerPtr m_selectedServer;
    std::shared_ptr<DMModelDesign> m_modelDesign;
    std::atomic<bool> m_shouldStopImporting{false};
    bool m_importToExistingModel = false;
    bool m_isPhysicalModel = false;
    bool m_importing = false;
    bool m_importDone = false;
    CancelAction m_cancelAction = CancelAction::Cancel;
    RunningJob m_run{this};

    QButtonGroup *matrix_Steps = nullptr;
    QStackedWidget *tabview_Step = nullptr;
    QPushButton *btn_Back = nullptr;
    QPushButton *btn_Continue = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Help = nullptr;
    KRVConnectionListView *connectionListView = nullptr;
    QTreeView *olv_ObjectTree = nullptr;
    QPushButton *btn_SelectAll = nullptr;
    QPushButton *btn_UnselectAll = nullptr;
    QProgressBar *pgi_ImportProgress = nullptr;
    QLabel *txf_CurrentStep = nullptr;
    QLabel *txf_SelectTableHeader = nullptr;
    QLabel *txf_ImportedCounts = nullptr;       // what a finished import read
    QTreeWidget *olv_ImportedObjects = nullptr; // and the objects it read
    QProgressBar *m_connLoadingIndicator = nullptr;
};

// The opener of the Import into Model… command of the connection and schema menus.
void InstallModelImportWizard();
