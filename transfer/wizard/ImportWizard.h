#pragma once

// The import wizard: a window of its own in which the user steps through one import job (format,
// sources, format options, value formats, target tables, field mappings, mode), runs it with its
// counters, log, pause and stop, and saves it as an import profile. The step engine decides the
// moves; the pages hand their values to the job when a move asks for them.

#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportWizardInterface.h"
#include "transfer/wizard/ImportWizardSteps.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TAdmObjectSpace;
class TAdmTable;

class ImportWizard : public QWidget, public ImportWizardInterface, private ImportStepJob
{
    Q_OBJECT
public:
    // A new job for the schema, or (profile given) the job of a loaded profile file at path.
    ImportWizard(const std::shared_ptr<TAdmObjectSpace> &database,
                 const std::shared_ptr<TAdmImportProfile> &profile, const QString &profilePath);
    ~ImportWizard() override;

    // The open wizards, newest last.
    static QList<ImportWizard *> openWizards();

    void addReferenceTables(const QList<std::shared_ptr<TAdmTable>> &tables);
    // Placed down and right of the wizard opened before it, when there is one.
    void cascadeFromPrevious();
    // Dropped files: the format of the first file's type, the files listed in order, then step 2.
    void addDroppedFiles(int32_t importType, const QStringList &paths);
    // A loaded profile's settings into the pages; answers loadProfileRemain's value.
    int ApplyProfile();
    void PrepareShow();

    TAdmImportProfile *profile() const { return m_profile.get(); }
    // The wizard of that very profile (the instance policy asks).
    bool isEntityEqualTo(const TAdmObject *object) const { return object && object == m_profile.get(); }
    QString profilePath() const { return m_profilePath; }
    QString logPath() const { return m_logPath; }
    ImportWizardSteps &steps() { return m_steps; }

    // Buttons and the step list.
    void NextBtn();
    void BackBtn();
    void FirstBtn();
    void LastBtn();
    void SelectStep(int step);
    void StartBtn();
    void PauseBtn();
    void ViewLogBtn();
    void Save();
    void SaveAs();
    void AddURLBtn();
    void addSourceURL(const QString &text);
    void addSourceFiles(const QStringList &paths);

    // ImportWizardInterface
    bool beforeImport() override;
    FILE *getLogFilePointer() override { return m_logfp; }
    QStringList fileExtensionOfType(int importType) const override;
    void afterImport(const QString &finishingText) override;
    bool isPause() const override;
    void displayStopSheet(const QString &title, const QString &defaultButton, const QString &otherButton,
                          const QString &message, std::function<void(int)> done) override;
    void showAlert(const QString &text) override;
    void showTitledAlert(const QString &title, const QString &text) override;
    bool confirmDownloads(const QList<QUrl> &addresses) override;
    void setDownloading(bool busy) override;
    void setProgressMaximum(double maximum) override;
    void displayInfo(const ImportProgress &progress) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // ImportStepJob
    int32_t importType() const override;
    void takeFormat() override;
    void takeEncoding() override;
    bool prepareSources() override;
    void showFormatOptions() override;
    bool takeFormatOptions() override;
    bool setupParameters() override;
    bool reachServer() override;
    void setReferenceTables() override;
    void showTargetTables() override;
    void endTableEditing() override;
    void setupFieldMappings() override;
    void showFieldMappings() override;
    void endFieldEditing() override;
    bool checkFieldsMapped() override;
    void enableModes() override;
    bool setupImportMode() override;

    // Building the pages (ImportWizard+Pages.cpp).
    QWidget *buildFormatPage();
    QWidget *buildSourcesPage();
    QWidget *buildDelimitedPage();
    QWidget *buildTaggedPage();
    QWidget *buildValueFormatPage();
    QWidget *buildTableMappingPage();
    QWidget *buildFieldMappingPage();
    QWidget *buildModePage();
    QWidget *buildReadyPage();
    QWidget *buildProgressPage();
    void setLocaleDefaults();
    void changed(ImportWizardChange what);
    void showSources();
    void reloadSources();
    void reloadTaggedChooser();
    void chooseTaggedSource(int index);
    void reloadTableMapping();
    void chooseMappedSource(int index);
    void reloadFieldMapping();
    void fieldMappingMenu(const QPoint &at);
    void advancedOptions();
    char fieldDelimiter() const;
    void setFieldDelimiter(char delimiter);
    int recordSeparator() const;
    void setRecordSeparator(int separator);
    QList<std::shared_ptr<ImportObject>> shownObjects() const;
    ImportObject *mappedObject() const;

    void setView();
    void setImportStatus(int status);
    void showRunState();
    void setTitle();
    void refuse(const QString &messageKey, const QString &argument = QString());
    // The "error" sheet on this window with a message of the server or the file system, named for tests.
    void showErrorSheet(const QString &name, const QString &message);
    void saveTo(const QString &path);

    std::shared_ptr<TAdmObjectSpace> m_database;
    std::shared_ptr<TAdmImportProfile> m_profile;
    QString m_profilePath, m_logPath;
    FILE *m_logfp = nullptr;
    QList<ImportSourceEntry> m_sources;
    QList<std::shared_ptr<TAdmTable>> m_referenceTables;
    ImportWizardSteps m_steps;
    bool m_filling = false;    // pages being filled by the program, not by the user
    bool m_rowsChosen = false; // the row fields of step 4 typed by the user or loaded from a profile
    bool m_closeAsked = false;

    QListWidget *m_stepList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_cancel, *m_save, *m_first, *m_back, *m_next, *m_last, *m_pause, *m_start, *m_viewLog;
    QPushButton *m_saveMenuButton = nullptr;
    QMenu *m_saveMenu = nullptr;
    // step 1, 2
    QButtonGroup *m_formats = nullptr;
    QListWidget *m_sourceList = nullptr;
    QPushButton *m_removeSelected = nullptr, *m_removeAll = nullptr;
    QComboBox *m_encoding = nullptr;
    QLabel *m_downloading = nullptr;
    // step 3
    QButtonGroup *m_delimiters = nullptr;
    QLineEdit *m_otherDelimiter = nullptr;
    QComboBox *m_qualifier = nullptr, *m_separator = nullptr;
    QComboBox *m_taggedSource = nullptr, *m_rowTag = nullptr;
    QCheckBox *m_includeTagAttributes = nullptr;
    // step 4
    QLineEdit *m_firstRow, *m_lastRow, *m_fieldNameRow, *m_dateDelimiter, *m_timeDelimiter, *m_decimal,
        *m_thousands;
    QComboBox *m_dateOrder = nullptr;
    QCheckBox *m_fourDigitYears = nullptr;
    // steps 5 to 7
    QTableWidget *m_tableMapping = nullptr;
    QComboBox *m_mappedSource = nullptr;
    QLineEdit *m_targetTableName = nullptr;
    QTableWidget *m_fieldMapping = nullptr;
    QButtonGroup *m_modes = nullptr;
    // progress
    QLabel *m_progressLabel = nullptr;
    QList<QLabel *> m_counters;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_log = nullptr;
};
