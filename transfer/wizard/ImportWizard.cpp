/*
 * Builds the import wizard window and connects its pages and buttons to a step engine and to the
 * profile that does the import. The engine, m_steps, holds the selected step and the status;
 * button clicks and page edits go to it first, and setView then redraws the page, buttons and step
 * list from its answers. A run begins in StartBtn; beforeImport opens the log and sets the status
 * to Running, displayInfo shows the progress, and afterImport closes the log and sets Finished.
 * PrepareShow has to come before a run, because it works out the log path. Closing during a run is
 * put off: closeEvent notes the wish in m_closeAsked, and afterImport carries it out.
 */
#include "transfer/wizard/ImportWizard.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "model/DbIdentifierForTitle.h"
#include "model/ExtensionSavePanel.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "platform/Alert.h"
#include "platform/JobWindows.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "transfer/WizardFrame.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/ImportObject.h"
#include "transfer/wizard/ImportWizardRules.h"
#include "transfer/wizard/WizardBackground.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>

namespace {

// Holds plain pointers in order of creation; the constructor appends and the destructor removes,
// so an entry lasts as long as its window. cascadeFromPrevious relies on this order.
QList<ImportWizard *> &wizardList()
{
    static QList<ImportWizard *> wizards;
    return wizards;
}

QPushButton *WizardButton(const char *key, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(Localized(QString::fromLatin1(key)), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// A state other than Hidden and Shown leaves the button visible but greyed out.
void ShowButton(QWidget *button, ImportWizardButtons::State state)
{
    button->setVisible(state != ImportWizardButtons::Hidden);
    button->setEnabled(state == ImportWizardButtons::Shown);
}

// Server texts reach the user as text, never as markup.
QMessageBox *WizardSheet(QWidget *parent, const QString &title, const QString &informative)
{
    auto *box = NewSheet(QMessageBox::Warning, Localized(title), Localized(title), informative,
                         QMessageBox::NoButton, parent);
    return box;
}

// An error sheet named `name` whose one button, OK, is the default: Return closes it.
QMessageBox *WizardErrorSheet(QWidget *parent, const QString &name, const QString &informative)
{
    QMessageBox *box = WizardSheet(parent, QStringLiteral("error"), informative);
    box->setObjectName(name);
    box->setDefaultButton(box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole));
    return box;
}

} // namespace

ImportWizard::ImportWizard(const std::shared_ptr<TAdmObjectSpace> &database,
                           const std::shared_ptr<TAdmImportProfile> &profile, const QString &profilePath)
    : QWidget(nullptr, Qt::Window), m_database(database), m_profile(profile), m_profilePath(profilePath),
      m_steps(*this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    JobWindows::Add(this);
    setObjectName(QStringLiteral("ImportWizard"));
    // Without a given profile the wizard makes a new one tied to this window and database.
    // m_profile is therefore set from here on, and later code uses it without a null check.
    if (!m_profile) {
        m_profile = std::make_shared<TAdmImportProfile>();
        m_profile->initWithKorvaneMainImportWizardDatabase(KorvaneApp::sharedInstance(), this, database);
    }
    wizardList().append(this);

    auto *stepPanel = new WizardBackground(this);
    stepPanel->setObjectName(QStringLiteral("stepBackground"));
    m_stepList = new QListWidget(stepPanel);
    m_stepList->setObjectName(QStringLiteral("stepList"));
    // The panel draws the list's frame and ground.
    m_stepList->setFrameShape(QFrame::NoFrame);
    m_stepList->viewport()->setAutoFillBackground(false);
    m_stepList->setAutoFillBackground(false);
    QPalette clear = m_stepList->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_stepList->setPalette(clear);
    stepPanel->setContentView(m_stepList);
    auto *stepLayout = new QVBoxLayout(stepPanel);
    stepLayout->setContentsMargins(6, 6, 6, 6);
    stepLayout->addWidget(m_stepList);
    for (int i = 1; i <= ImportWizardSteps::kMaxStep; ++i)
        m_stepList->addItem(Localized(QStringLiteral("importstep%1").arg(i)));
    connect(m_stepList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SelectStep(m_stepList->row(item) + 1); });

    m_pages = new QStackedWidget(this);
    // setView finds a page by the object name given here, not by its position, so a name must
    // match what the step engine's pageName() returns. The braces run the build methods in the
    // listed order. Three of the step3 pages are empty labels.
    const QList<std::pair<const char *, QWidget *>> pages = {
        {"step1", buildFormatPage()},
        {"step2", buildSourcesPage()},
        {"step3a", buildDelimitedPage()},
        {"step3b", buildTaggedPage()},
        {"step3c", new QLabel(this)},
        {"step3d", new QLabel(this)},
        {"step3e", new QLabel(this)},
        {"step4", buildValueFormatPage()},
        {"step5", buildTableMappingPage()},
        {"step6", buildFieldMappingPage()},
        {"step7", buildModePage()},
        {"stepMax", buildReadyPage()},
        {"stepProgress", buildProgressPage()},
    };
    for (const auto &[name, page] : pages) {
        page->setObjectName(QString::fromLatin1(name));
        m_pages->addWidget(page);
    }

    m_cancel = WizardButton("cancel", "btnCancel", this);
    m_save = WizardButton("save", "btnSave", this);
    m_save->setToolTip(Localized(QStringLiteral("tipnewprofile")));
    m_saveMenu = new QMenu(this);
    m_saveMenu->addAction(Localized(QStringLiteral("save")), this, &ImportWizard::Save);
    m_saveMenu->addAction(Localized(QStringLiteral("saveas")), this, &ImportWizard::SaveAs);
    // Save As sits in the menu beside Save.
    m_saveMenuButton = new QPushButton(QString::fromUtf8("\u25BE"), this);
    m_saveMenuButton->setObjectName(QStringLiteral("btnSaveMenu"));
    m_saveMenuButton->setAutoDefault(false);
    m_saveMenuButton->setFixedWidth(28);
    // The menu opens under Save, 10 pixels in from its left edge, rather than under the arrow
    // button that was clicked.
    connect(m_saveMenuButton, &QPushButton::clicked, this,
            [this] { m_saveMenu->popup(m_save->mapToGlobal(QPoint(10, m_save->height()))); });
    m_first = WizardButton("first", "btnFirst", this);
    m_back = WizardButton("back", "btnBack", this);
    m_next = WizardButton("next", "btnNext", this);
    m_last = WizardButton("last", "btnLast", this);
    m_pause = WizardButton("pause", "btnPause", this);
    m_start = WizardButton("start", "btnStart", this);
    m_viewLog = WizardButton("viewlog", "btnViewLog", this);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_save, &QPushButton::clicked, this, &ImportWizard::Save);
    connect(m_first, &QPushButton::clicked, this, &ImportWizard::FirstBtn);
    connect(m_back, &QPushButton::clicked, this, &ImportWizard::BackBtn);
    connect(m_next, &QPushButton::clicked, this, &ImportWizard::NextBtn);
    connect(m_last, &QPushButton::clicked, this, &ImportWizard::LastBtn);
    connect(m_pause, &QPushButton::clicked, this, &ImportWizard::PauseBtn);
    connect(m_start, &QPushButton::clicked, this, &ImportWizard::StartBtn);
    connect(m_viewLog, &QPushButton::clicked, this, &ImportWizard::ViewLogBtn);

    WizardFrame::Assemble(this, m_stepList, m_pages, {m_cancel, m_save, m_saveMenuButton, m_viewLog},
                          {m_first, m_back, m_next, m_last, m_pause, m_start}, stepPanel);
    setLocaleDefaults();
    // Sets the state of every button, so it can run only once they have all been created.
    setImportStatus(ImportWizardSteps::Choosing);
}

ImportWizard::~ImportWizard()
{
    wizardList().removeAll(this);
    // The job's end stops a run and waits for it; nothing reaches this window afterwards.
    m_profile.reset();
    if (m_logfp)
        std::fclose(m_logfp);
}

// Returns a copy, so the list does not change under a caller's loop when a wizard opens or closes.
// The pointer of a wizard deleted meanwhile stays in the copy and must not be used.
QList<ImportWizard *> ImportWizard::openWizards()
{
    return wizardList();
}

// Adds to the tables from earlier calls; null entries are skipped and duplicates are kept.
void ImportWizard::addReferenceTables(const QList<std::shared_ptr<TAdmTable>> &tables)
{
    for (const auto &table : tables)
        if (table)
            m_referenceTables.append(table);
}

// Places the window 22 pixels right of and below the wizard created just before it among those
// still open: with that one at (100, 80), this one goes to (122, 102). The first in the list stays
// where it is.
void ImportWizard::cascadeFromPrevious()
{
    const QList<ImportWizard *> &open = wizardList();
    const qsizetype self = open.indexOf(this);
    if (self > 0)
        move(open[self - 1]->pos() + QPoint(22, 22));
}

// The type is a button id in m_formats. An id without a button leaves the chosen format as it was,
// and the files are still added.
void ImportWizard::addDroppedFiles(int32_t type, const QStringList &paths)
{
    if (QAbstractButton *format = m_formats->button(type)) {
        // setChecked emits no click, so the new format is reported to the step engine by hand on
        // the next line.
        format->setChecked(true);
        changed(ImportWizardChange::Format);
    }
    addSourceFiles(paths);
    NextBtn();
}

void ImportWizard::PrepareShow()
{
    m_steps.resetStepMatrixTo(1);
    // beforeImport writes to this path and ViewLogBtn opens it. Without a database it stays empty.
    m_logPath = m_database
                    ? SafeChildPath(m_database->savepath(), m_database->name()) + QStringLiteral("/log.txt")
                    : QString();
    setTitle();
    setView();
    show();
    raise();
    activateWindow();
}

void ImportWizard::setTitle()
{
    const QString name =
        m_profilePath.isEmpty() ? Localized(QStringLiteral("untitled")) : m_profile->displayName();
    // The three texts go into one arg() call, which replaces all markers in a single pass. With
    // chained calls, a profile named "a%3" would have its own "%3" filled in with the database's
    // name.
    setWindowTitle(QStringLiteral("%1 - %2 @%3")
                       .arg(Localized(QStringLiteral("importwizard")), name,
                            m_database ? GetDbIdentifierForTitle(m_database.get()) : QString()));
}

// The message key also serves as the sheet's object name. Only a null argument means that there is
// none; an empty but non-null one still goes through LocalizedFormat. The sheet is opened without
// waiting, so the caller goes on at once.
void ImportWizard::refuse(const QString &messageKey, const QString &argument)
{
    WizardErrorSheet(this, messageKey,
                     argument.isNull() ? Localized(messageKey) : LocalizedFormat(messageKey, argument))
        ->open();
}

void ImportWizard::showErrorSheet(const QString &name, const QString &message)
{
    WizardErrorSheet(this, name, message)->open();
}

// Unlike showErrorSheet, this returns only after the user has dismissed the box.
void ImportWizard::showAlert(const QString &text)
{
    RunModal(WizardErrorSheet(this, QStringLiteral("importAlert"), text));
}

// The title is shown as given, whereas WizardSheet takes its title as a key to be localized.
void ImportWizard::showTitledAlert(const QString &title, const QString &text)
{
    QMessageBox *box = NewSheet(QMessageBox::Warning, title, title, text, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("importAlert"));
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(box);
}

bool ImportWizard::confirmDownloads(const QList<QUrl> &addresses)
{
    QStringList lines;
    // Each address gets a line of its own, with "(http) " in front if it is unencrypted.
    // toDisplayString() leaves out a password contained in the address.
    for (const QUrl &address : addresses)
        lines << (IsUnencryptedAddress(address) ? QStringLiteral("(http) ") : QString()) +
                     address.toDisplayString();
    QMessageBox box(QMessageBox::Question, Localized(QStringLiteral("warning")),
                    Localized(QStringLiteral("importdownloadconfirm")), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("downloadQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(lines.join(QLatin1Char('\n')));
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    RunModal(&box);
    // Only a click on OK counts as consent; Cancel, Escape and closing the box all return false.
    return box.clickedButton() == ok;
}

void ImportWizard::setDownloading(bool busy)
{
    m_downloading->setVisible(busy);
    // Lets the indicator appear or vanish before the caller goes on with work that may block. User
    // input is held back, so that no click can re-enter the wizard from here; timers and other
    // events still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The type is an index into the list: 5 gives "xls", 6 gives "xlsx" and "xlsm". A type outside the
// list, such as -1 or 8, gives an empty list.
QStringList ImportWizard::fileExtensionOfType(int type) const
{
    static const QList<QStringList> extensions = {
        {"csv"}, {"txt"}, {"xml"},          {"json"},
        {"dbf"}, {"xls"}, {"xlsx", "xlsm"}, {"mdb", "accdb", "mde", "accde"}};
    return type >= 0 && type < extensions.size() ? extensions[type] : QStringList();
}

// The step engine's moves and the pages they show.

void ImportWizard::setView()
{
    // Every status from Running upward shows the progress page, so the numeric order of the status
    // values matters here and in SelectStep.
    const bool progress = m_steps.status() >= ImportWizardSteps::Running;
    const QString name = progress ? QStringLiteral("stepProgress") : m_steps.pageName();
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            m_pages->setCurrentIndex(i);
    // Has to run before the lines below: it sets the buttons by status alone, and these then
    // narrow the result by what the current step offers. Next and Last read back the enabled state
    // it has just set.
    setImportStatus(m_steps.status());
    if (!progress) {
        // isVisible() is also false while the window itself is not on screen, so the pass that
        // PrepareShow makes before show() leaves First and Back disabled.
        m_first->setEnabled(m_first->isVisible() && m_steps.offersBack());
        m_back->setEnabled(m_back->isVisible() && m_steps.offersBack());
        m_next->setEnabled(m_next->isEnabled() && m_steps.offersNext());
        m_last->setEnabled(m_last->isEnabled() && m_steps.offersNext());
    }
    for (int i = 0; i < m_stepList->count(); ++i) {
        QListWidgetItem *item = m_stepList->item(i);
        item->setFlags(m_steps.isStepEnabled(i + 1) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                    : Qt::NoItemFlags);
    }
    // Steps count from 1 and rows from 0, so step 3 is row 2. Setting the row emits no
    // itemClicked, so this does not lead back into SelectStep.
    m_stepList->setCurrentRow(m_steps.selectedStep() - 1);
}

// Edits made while m_filling is set are ignored, so filling the controls from code does not count
// as a change by the user.
void ImportWizard::changed(ImportWizardChange what)
{
    if (m_filling)
        return;
    m_steps.change(what);
    setView();
}

void ImportWizard::setImportStatus(int status)
{
    m_steps.setStatus(status);
    const ImportWizardButtons shown = ImportWizardSteps::buttonsForStatus(status);
    ShowButton(m_cancel, shown.cancel);
    ShowButton(m_save, shown.save);
    ShowButton(m_saveMenuButton, shown.save);
    ShowButton(m_first, shown.firstBack);
    ShowButton(m_back, shown.firstBack);
    ShowButton(m_next, shown.nextLast);
    ShowButton(m_last, shown.nextLast);
    ShowButton(m_pause, shown.pause);
    ShowButton(m_start, shown.start);
    ShowButton(m_viewLog, shown.viewLog);
    if (shown.startTitle)
        m_start->setText(Localized(QString::fromLatin1(shown.startTitle)));
    // The title is written only at Finished. During a run the text belongs to PauseBtn, and a
    // redraw while paused, for instance after a click in the step list, would otherwise overwrite
    // "resume" and mislead isPause.
    if (shown.pauseTitle && status == ImportWizardSteps::Finished)
        m_pause->setText(Localized(QString::fromLatin1(shown.pauseTitle)));
    repaint();
}

void ImportWizard::NextBtn()
{
    m_steps.next([this] { setView(); });
}

void ImportWizard::BackBtn()
{
    m_steps.back([this] { setView(); });
}

void ImportWizard::FirstBtn()
{
    m_steps.walkTo(1, [this] { setView(); });
}

void ImportWizard::LastBtn()
{
    m_steps.walkTo(ImportWizardSteps::kMaxStep, [this] { setView(); });
}

void ImportWizard::SelectStep(int step)
{
    m_steps.selectStep(step, m_steps.status() >= ImportWizardSteps::Running, [this] { setView(); });
    // The click has already moved the list's highlight. This puts it back on the engine's step if
    // selectStep did not go there.
    setView();
}

// The run.

void ImportWizard::StartBtn()
{
    switch (m_steps.status()) {
    case ImportWizardSteps::Ready:
        m_steps.disableStepsBeforeLast();
        setView();
        m_profile->start();
        return;
    case ImportWizardSteps::Running:
        m_profile->stop();
        return;
    default:
        close();
    }
}

// pause() returns whether the run is now paused, and the button then offers the opposite action.
void ImportWizard::PauseBtn()
{
    const bool paused = m_profile->pause();
    m_pause->setText(Localized(paused ? QStringLiteral("resume") : QStringLiteral("pause")));
    showRunState();
}

// While the run waits (paused, or held by the stop question) the label says so, not "Importing...".
void ImportWizard::showRunState()
{
    if (m_steps.status() != ImportWizardSteps::Running)
        return;
    m_progressLabel->setText(m_profile->pauseImport
                                 ? Localized(QStringLiteral("importpaused"))
                                 : Localized(QStringLiteral("importing")) + QStringLiteral("..."));
}

// Reads the state from the button's caption: true while the button offers "pause", false once
// PauseBtn has changed it to "resume".
bool ImportWizard::isPause() const
{
    return m_pause->text() == Localized(QStringLiteral("pause"));
}

// Returns false if there is no log to write to, which includes having no database or one without a
// save path. The user is told first, and the status does not move to Running.
bool ImportWizard::beforeImport()
{
    QDir().mkpath(QFileInfo(m_logPath).absolutePath());
    // Closes a log still open from before, so its handle is not lost when the next line overwrites
    // it.
    if (m_logfp)
        std::fclose(m_logfp);
    m_logfp = m_database && !m_database->savepath().isEmpty() ? OpenPrivateLogFile(m_logPath, true) : nullptr;
    if (!m_logfp) {
        QMessageBox box(QMessageBox::Critical, Localized(QStringLiteral("error")),
                        Localized(QStringLiteral("cannotOpenFileForWriting")) + QStringLiteral(" \n\t") +
                            m_logPath + QLatin1Char('\n') +
                            Localized(QStringLiteral("doubtIfAnySpecialCharInFilePath")),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("logNotOpened"));
        box.setTextFormat(Qt::PlainText);
        box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        RunModal(&box);
        return false;
    }
    m_log->clear();
    m_progressLabel->setText(Localized(QStringLiteral("importing")) + QStringLiteral("..."));
    m_steps.setStatus(ImportWizardSteps::Running);
    setView();
    return true;
}

void ImportWizard::afterImport(const QString &finishingText)
{
    m_progressLabel->setText(finishingText);
    m_steps.setStatus(ImportWizardSteps::Finished);
    setView();
    if (m_logfp) {
        std::fclose(m_logfp);
        m_logfp = nullptr;
    }
    // Takes the job's log off the handle that was just closed.
    m_profile->setLogFile(stdout);
    if (m_closeAsked)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void ImportWizard::displayStopSheet(const QString &title, const QString &defaultButton,
                                    const QString &otherButton, const QString &message,
                                    std::function<void(int)> done)
{
    // The title arrives already worded, so it is set afterwards instead of being passed to
    // WizardSheet as a key.
    QMessageBox *box = WizardSheet(this, QString(), message);
    box->setText(title);
    box->setWindowTitle(title);
    box->setObjectName(QStringLiteral("stopQuestion"));
    QPushButton *ok = box->addButton(defaultButton, QMessageBox::AcceptRole);
    box->addButton(otherButton, QMessageBox::RejectRole);
    connect(box, &QMessageBox::finished, this, [this, box, ok, done] {
        // The accepting button gives 1; the other button, or dismissing the sheet, gives 0.
        const int answer = box->clickedButton() == ok ? 1 : 0;
        if (m_closeAsked && answer != 1)
            JobWindows::CloseRefused(); // the window stays, and a quit waiting for it is called off
        // Settled before done() runs, because afterImport reads the flag if the answer ends the
        // run. If a close was asked for and the answer is 0, the flag is cleared, and a later
        // close asks again. After a plain Stop it was false and stays false.
        m_closeAsked = m_closeAsked && answer == 1;
        done(answer);
        showRunState();
    });
    // open() returns at once, so the answer reaches the caller only through done. The label is
    // refreshed now for the wait and again after the answer.
    box->open();
    showRunState();
}

// The bar runs in thousandths and the true maximum is kept beside it as a property, because the
// bar's own range is int and large sources would overflow it. With a maximum of 5,000,000,000, a
// progress of 1,250,000,000 shows as 250.
void ImportWizard::setProgressMaximum(double maximum)
{
    m_progress->setRange(0, 1000);
    m_progress->setProperty("sourceBytes", maximum);
}

void ImportWizard::displayInfo(const ImportProgress &progress)
{
    const QList<int64_t> values = {progress.table,   progress.processed, progress.added,
                                   progress.updated, progress.deleted,   progress.errors};
    for (qsizetype i = 0; i < values.size() && i < m_counters.size(); ++i)
        m_counters[i]->setText(QString::number(values[i]));
    // The last label is for the time, so it is written after the loop and wins over a number
    // placed there if there are few labels.
    m_counters.last()->setText(progress.time);
    const double maximum = m_progress->property("sourceBytes").toDouble();
    // Progress beyond the maximum is held at 1000, and a maximum that is zero or not yet set shows
    // 0 instead of dividing by it.
    m_progress->setValue(maximum > 0 ? static_cast<int>(1000 * std::min(1.0, progress.progress / maximum))
                                     : 0);
    if (!progress.log.isEmpty()) {
        // Moves to the end first, since a click by the user may have left the cursor in the middle
        // of the log. insertPlainText adds no line break, so the text must bring its own.
        m_log->moveCursor(QTextCursor::End);
        m_log->insertPlainText(progress.log);
    }
}

void ImportWizard::ViewLogBtn()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_logPath));
}

void ImportWizard::closeEvent(QCloseEvent *event)
{
    if (m_steps.status() == ImportWizardSteps::Running && m_profile->importing) {
        // Closing during a run asks as Stop does and goes once the run ended.
        event->ignore();
        if (m_closeAsked)
            return;
        // Set before stop(), because the stop question and afterImport both read it. While it is
        // set, further attempts to close are ignored without asking twice.
        m_closeAsked = true;
        m_profile->stop();
        return;
    }
    event->accept();
}

// Saving.

void ImportWizard::Save()
{
    if (!m_profilePath.isEmpty()) {
        saveTo(m_profilePath);
        return;
    }
    const QString folder = SaveFolderOfHolder(m_database.get());
    const QString ext = TAdmImportProfile::FileExtension(m_profile->getConnection()->serverType());
    QString path;
    // A name whose file is there already asks first; No asks for another name.
    do {
        const std::optional<QString> name =
            InputBox(Localized(QStringLiteral("newimportprofile")),
                     QStringLiteral("%1:").arg(Localized(QStringLiteral("profilename"))), QString());
        if (!name)
            return;
        path = folder.isEmpty() ? QString() : ImportProfileSavePath(folder, *name, ext);
        // Covers both a missing save folder and a name that ImportProfileSavePath turns down.
        if (path.isEmpty()) {
            refuse(QStringLiteral("importprofilenameinvalid"));
            return;
        }
    } while (QFileInfo::exists(path) && !MayReplaceFile(this, path));
    // The folder is created only once a name has been accepted, so cancelling leaves nothing on
    // disk.
    QDir().mkpath(folder);
    saveTo(path);
}

void ImportWizard::SaveAs()
{
    const QString ext = TAdmImportProfile::FileExtension(m_profile->getConnection()->serverType());
    // Starts in the current profile's folder, or in the database's save folder for a profile not
    // saved yet. After a successful save the new path becomes the current one, and Save writes
    // there from then on.
    QString folder = m_profilePath.isEmpty() ? SaveFolderOfHolder(m_database.get())
                                             : QFileInfo(m_profilePath).absolutePath();
    QDir().mkpath(folder);
    // Named as Save names a profile: another extension typed is replaced, not kept before the profile's.
    ExtensionSavePanel panel(this, ext);
    panel.setObjectName(QStringLiteral("importSaveAsPanel"));
    panel.setWindowTitle(Localized(QStringLiteral("saveas")));
    panel.setDirectory(folder);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    saveTo(panel.pathFor(panel.selectedFiles().first()));
}

void ImportWizard::saveTo(const QString &path)
{
    // A save that failed changes nothing here: the path, the title, the tooltip and the main window's list
    // stay as they were.
    QString error;
    if (!m_profile->saveProfile(path, &error)) {
        showErrorSheet(QStringLiteral("profileNotSaved"), error);
        return;
    }
    m_profilePath = path;
    // Needs the new m_profilePath, since setTitle shows "untitled" while that is empty.
    setTitle();
    m_save->setToolTip(path);
    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared()) {
        // The list is refreshed first so that the profile just saved can be found and selected.
        // completeBaseName() drops only the last extension: "daily.v2.ext" is selected as
        // "daily.v2".
        main->RefreshTable(nullptr);
        main->setSelectedProfile(QFileInfo(path).completeBaseName(), true);
    }
}
