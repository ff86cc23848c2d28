/*
 * Keeps three Oracle client variables in step between the running process, the LSEnvironment entry
 * of the bundle's Info.plist and the stored oci preferences, and drives the lockable pane that
 * edits them. The pane is filled from the live environment, an edit raises shouldSaveEnv, and
 * _saveEnvironment hands the values to SaveEnv. That runs the program itself with
 * --set-environment, rereads the plist, and only then changes this process. Preferences and an
 * existing schedule are updated after SaveEnv succeeds. The command runner and the alert are
 * replaceable and shared by the whole process.
 */
#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

// The variable's name is also its key in LSEnvironment, in the oci preferences and in the
// schedule, so changing the text would orphan stored values.
const QString Preferences::kLibraryPathVariable = QStringLiteral("LD_LIBRARY_PATH");

namespace {

const QString kOracleHome = QStringLiteral("ORACLE_HOME");
const QString kTnsAdmin = QStringLiteral("TNS_ADMIN");
// Recorded only in the oci preferences; it is no environment variable, so neither SaveEnv nor the
// schedule gets it.
const QString kUseBundled = QStringLiteral("fUseBundledInstantClient");
const QString kOci = QStringLiteral("oci");

// The padlock the pane's texts speak of: shut while the pane is locked, its shackle lifted once unlocked.
QIcon LockIcon(bool open)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor metal(90, 90, 96);
    painter.setPen(QPen(metal, 3.5));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // Shut, both legs of the shackle end at y 16, just inside the body that starts at 15. Open,
    // the left leg ends at 11 and the right one at 9, both clear of the body.
    const qreal lift = open ? 5 : 0;
    shackle.moveTo(10, 16 - lift);
    // Qt counts angles counter-clockwise, so a sweep of -180 from 180 runs over the top, from the
    // left leg to the right one.
    shackle.arcTo(QRectF(10, 3 - lift, 12, 12), 180, -180);
    shackle.lineTo(22, open ? 9 : 16);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal);
    painter.drawRoundedRect(QRectF(6, 15, 20, 15), 3, 3);
    return QIcon(picture);
}

QString Environment(const QString &name)
{
    // An unset variable and an empty one both read as an empty string, so a value stored as empty
    // matches a variable that SaveEnv has unset.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

// The bundle belongs to the user who built or installed it: the program edits it with the user's own
// rights when it can, and asks for administrator rights (pkexec) only when Info.plist is not writable.
int DefaultRunner(const QString &program, const QStringList &arguments)
{
    // A missing Info.plist takes the direct route too, since there is no file whose rights could
    // call for more. QProcess::execute waits for the command and gives a negative number when it
    // cannot start or crashes, which SaveEnv treats like any other failure.
    if (QFileInfo(MainBundle::infoPlistPath()).isWritable() ||
        !QFileInfo::exists(MainBundle::infoPlistPath()))
        return QProcess::execute(program, arguments);
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    // Without pkexec the command still runs with the user's own rights; if the plist then stays as
    // it was, BundleHolds notices.
    if (pkexec.isEmpty())
        return QProcess::execute(program, arguments);
    return QProcess::execute(pkexec, QStringList{program} + arguments);
}

bool DefaultAlert(const QString &title, const QString &message, bool withCancel)
{
    // The accepting button has to stay first in the list: the result counts as consent only when
    // it is 0.
    QList<AlertButton> buttons{{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}};
    if (withCancel)
        buttons.append({Localized(QStringLiteral("cancel")), QMessageBox::RejectRole});
    return RunAlert(QMessageBox::NoIcon, title, message, QString(), buttons) == 0;
}

PrivilegedRunner &Runner()
{
    // Built on first use and returned by reference, so setPrivilegedRunner replaces the one runner
    // that every later SaveEnv call uses, whichever window makes it.
    static PrivilegedRunner runner = DefaultRunner;
    return runner;
}

AlertPresenter &Alert()
{
    static AlertPresenter alert = DefaultAlert;
    return alert;
}

// The run's own exit status does not prove the write: the bundle's Info.plist must hold the value.
bool BundleHolds(const QString &name, const QString &value)
{
    QVariant info;
    if (!ReadPlistFile(MainBundle::infoPlistPath(), &info))
        return false;
    const QVariantMap environment = info.toMap().value(QStringLiteral("LSEnvironment")).toMap();
    // An empty value means the variable was to be removed, so the entry must be absent; an entry
    // holding an empty string does not count.
    return value.isEmpty() ? !environment.contains(name) : environment.value(name).toString() == value;
}

} // namespace

void Preferences::setPrivilegedRunner(PrivilegedRunner runner)
{
    // Passing an empty function brings the default back, so Runner() can be called without a
    // check.
    Runner() = runner ? std::move(runner) : PrivilegedRunner(DefaultRunner);
}

void Preferences::setAlertPresenter(AlertPresenter presenter)
{
    Alert() = presenter ? std::move(presenter) : AlertPresenter(DefaultAlert);
}

bool Preferences::presentAlert(const QString &title, const QString &message, bool withCancel)
{
    return Alert()(title, message, withCancel);
}

QString Preferences::BundledInstantClientPath()
{
    return MainBundle::bundlePath() + QStringLiteral("/Contents/OCI");
}

bool Preferences::BundleHoldsInstantClient()
{
    // The names the client library loader looks for on the library path.
    const QDir folder(BundledInstantClientPath());
    // One of the names is enough. isFile follows symbolic links, so a link whose target is gone
    // does not count as a client.
    for (const char *name : {"libclntsh.so", "libclntsh.so.12.1", "libclntsh.so.11.1"})
        if (QFileInfo(folder.filePath(QLatin1String(name))).isFile())
            return true;
    return false;
}

// Writes the variables one after another and stops at the first failure. If the third fails, the
// first two are already in the bundle and in this process; nothing is rolled back. An empty value
// removes its variable.
bool Preferences::SaveEnv(const QString &oracleHome, const QString &libraryPath, const QString &tnsAdmin)
{
    const QString executable = MainBundle::executablePath();
    const std::pair<QString, QString> variables[] = {
        {kOracleHome, oracleHome}, {kLibraryPathVariable, libraryPath}, {kTnsAdmin, tnsAdmin}};
    for (const auto &[name, value] : variables) {
        int status = Runner()(executable, {QStringLiteral("--set-environment"), name, value});
        // A command that exits with 0 but leaves the plist without the value is turned into status
        // -1, which is then the number the alert shows.
        if (status == 0 && !BundleHolds(name, value))
            status = -1;
        if (status != 0) {
            QString format = Localized(QStringLiteral("failtosetenv"));
            // The localized text serves as a printf format with one int argument, so a translation
            // may hold a single %d and no other conversion. Without one, the status is appended,
            // as in " (-1)".
            if (!format.contains(QLatin1String("%d")))
                format += QStringLiteral(" (%d)");
            Alert()(Localized(QStringLiteral("error")), QString::asprintf(qPrintable(format), status), false);
            return false;
        }
        // Changed only once the bundle is known to hold the value. Environment() then returns the
        // new setting, so the pane shows it when it is next loaded.
        const QByteArray key = name.toLocal8Bit();
        if (value.isEmpty())
            ::unsetenv(key.constData());
        else
            ::setenv(key.constData(), QFile::encodeName(value).constData(), 1);
    }
    // Goes through the same runner, so the bundle is touched with the same rights as the plist was
    // edited. A failure is logged without an alert, and the save as a whole still reports false.
    const int touched =
        Runner()(QStringLiteral("/usr/bin/touch"), {QStringLiteral("-f"), MainBundle::bundlePath()});
    if (touched != 0) {
        SystemLog(QStringLiteral("fail to touch the application (%1)").arg(touched));
        return false;
    }
    return true;
}

// Gives true only when a mismatch was found, the user agreed and SaveEnv wrote everything. Nothing
// stored, an incomplete record, matching values, a refusal and a failed write all give false.
bool Preferences::CheckEnvironmentWhenLaunch()
{
    QVariantMap preferences = GetPreferencesDictionary();
    if (!preferences.contains(kOci))
        return false;
    const QVariantMap oci = preferences.value(kOci).toMap();
    for (const QString &key : {kUseBundled, kOracleHome, kLibraryPathVariable, kTnsAdmin})
        if (!oci.contains(key))
            return false;
    const bool bundled = oci.value(kUseBundled).toBool();
    // With the bundled client, ORACLE_HOME is left out of the comparison: a value such as
    // /opt/oracle set in the user's shell is then no mismatch, and SaveEnv is later given an empty
    // one.
    const bool mismatch = (!bundled && Environment(kOracleHome) != oci.value(kOracleHome).toString()) ||
                          Environment(kLibraryPathVariable) != oci.value(kLibraryPathVariable).toString() ||
                          Environment(kTnsAdmin) != oci.value(kTnsAdmin).toString();
    if (!mismatch)
        return false;
    const QString message = QStringLiteral("%1\n\n%2")
                                .arg(Localized(QStringLiteral("envsettingwarning1")),
                                     Localized(QStringLiteral("envsettingwarning2")));
    // Refusing drops the whole oci record, so the next check finds nothing to compare and does not
    // ask again.
    if (!Alert()(Localized(QStringLiteral("warning")), message, true)) {
        preferences.remove(kOci);
        StorePreferencesDictionary(preferences);
        return false;
    }
    // Written again, the environment takes effect at the next launch.
    return SaveEnv(bundled ? QString() : oci.value(kOracleHome).toString(),
                   oci.value(kLibraryPathVariable).toString(), oci.value(kTnsAdmin).toString());
}

QWidget *Preferences::buildEnvironmentPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("EnvironmentView"));
    auto *layout = new QVBoxLayout(view);
    EnvironmentAuthView = new QToolButton(view);
    // The checked state is the lock itself: checked means unlocked, and setUpEnvironmentPane acts
    // on its toggled signal.
    EnvironmentAuthView->setCheckable(true);
    EnvironmentAuthView->setText(QStringLiteral("Click the lock to make changes."));
    EnvironmentAuthView->setIcon(LockIcon(false));
    EnvironmentAuthView->setIconSize(QSize(24, 24));
    EnvironmentAuthView->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chkUseBundledInstantClient =
        new QCheckBox(QStringLiteral("Use the Oracle client in the application bundle"), view);
    txtOracleHome = new QLineEdit(view);
    txtDynamicLibrary = new QLineEdit(view);
    txtTNSAdmin = new QLineEdit(view);
    btnOracleHome = new QPushButton(QStringLiteral("Choose..."), view);
    btnDynamicLibrary = new QPushButton(QStringLiteral("Choose..."), view);
    btnTNSAdmin = new QPushButton(QStringLiteral("Choose..."), view);
    txtEnvChangesAfterRestart = new QLabel(view);
    txtEnvChangesAfterRestart->setWordWrap(true);
    auto *form = new QFormLayout;
    const std::tuple<QString, QLineEdit *, QPushButton *> rows[] = {
        {kOracleHome, txtOracleHome, btnOracleHome},
        {kLibraryPathVariable, txtDynamicLibrary, btnDynamicLibrary},
        {kTnsAdmin, txtTNSAdmin, btnTNSAdmin}};
    // Counts the rows in step with the first three entries of the array in ChooseDirectoryButton;
    // a new or moved row must change both places.
    int tag = 0;
    for (const auto &[label, field, button] : rows) {
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        form->addRow(label + QLatin1Char(':'), row);
        // textEdited comes only from the user's typing, not from setText, so _loadEnvironment can
        // fill the fields without marking them changed. Code that calls setText for the user sets
        // the flag itself.
        connect(field, &QLineEdit::textEdited, this, [this] { shouldSaveEnv = true; });
        connect(button, &QPushButton::clicked, this, [this, tag] { ChooseDirectoryButton(tag); });
        ++tag;
    }
    layout->addWidget(EnvironmentAuthView);
    layout->addWidget(chkUseBundledInstantClient);
    layout->addLayout(form);
    layout->addWidget(txtEnvChangesAfterRestart);
    layout->addStretch(1);
    return view;
}

void Preferences::setUpEnvironmentPane()
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{chkUseBundledInstantClient, txtOracleHome, txtDynamicLibrary,
                                          txtTNSAdmin, btnOracleHome, btnDynamicLibrary, btnTNSAdmin})
        control->setEnabled(false);
    // clicked, unlike toggled, is not sent by setChecked, so loading the pane does not clear
    // ORACLE_HOME or mark the pane edited.
    connect(chkUseBundledInstantClient, &QCheckBox::clicked, this,
            [this] { useBundledInstantClientDidChange(); });
    txtEnvChangesAfterRestart->setText(Localized(QStringLiteral("envsettingwarning2")));
    connect(EnvironmentAuthView, &QToolButton::toggled, this, [this](bool unlocked) {
        if (unlocked) {
            authorizationViewDidAuthorize();
        } else {
            // The offer to save must come first: authorizationViewDidDeauthorize reloads the
            // fields and so drops whatever has not been saved.
            authorizationViewShouldDeauthorize();
            authorizationViewDidDeauthorize();
        }
    });
}

void Preferences::authorizationViewDidAuthorize()
{
    EnvironmentAuthView->setText(QStringLiteral("Click the lock to prevent further changes."));
    EnvironmentAuthView->setIcon(LockIcon(true));
    // Stays disabled when the bundle holds no client, even in an unlocked pane.
    chkUseBundledInstantClient->setEnabled(BundleHoldsInstantClient());
    txtTNSAdmin->setEnabled(true);
    for (QPushButton *button : {btnOracleHome, btnDynamicLibrary, btnTNSAdmin})
        button->setEnabled(true);
    txtOracleHome->setEnabled(!chkUseBundledInstantClient->isChecked());
    txtDynamicLibrary->setEnabled(!chkUseBundledInstantClient->isChecked());
}

// Relocking goes ahead whatever the answer, as the result is true on every path.
bool Preferences::authorizationViewShouldDeauthorize()
{
    if (shouldSaveEnv && Alert()(Localized(QStringLiteral("warning")),
                                 Localized(QStringLiteral("saveenvironmentsettingswarning")), true))
        _saveEnvironment();
    return true;
}

void Preferences::authorizationViewDidDeauthorize()
{
    EnvironmentAuthView->setText(QStringLiteral("Click the lock to make changes."));
    EnvironmentAuthView->setIcon(LockIcon(false));
    for (QWidget *control :
         std::initializer_list<QWidget *>{chkUseBundledInstantClient, txtOracleHome, txtDynamicLibrary,
                                          txtTNSAdmin, btnOracleHome, btnDynamicLibrary, btnTNSAdmin})
        control->setEnabled(false);
    _loadEnvironment();
}

// Ticking the box overwrites both fields. Unticking leaves the bundle path in place as a starting
// point and only makes the fields editable.
void Preferences::useBundledInstantClientDidChange()
{
    const bool bundled = chkUseBundledInstantClient->isChecked();
    txtOracleHome->setEnabled(!bundled);
    txtDynamicLibrary->setEnabled(!bundled);
    if (bundled) {
        txtOracleHome->clear();
        txtDynamicLibrary->setText(BundledInstantClientPath());
    }
    shouldSaveEnv = true;
}

void Preferences::ChooseDirectoryButton(int tag)
{
    QLineEdit *fields[] = {txtOracleHome, txtDynamicLibrary, txtTNSAdmin, txtDataModelsPath};
    // Tags 0 to 2 are the variables of this pane; 3 is the data models path, an ordinary
    // preference that must not raise shouldSaveEnv.
    if (tag < 0 || tag > 3)
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), fields[tag]->text());
    if (folder.isEmpty())
        return;
    fields[tag]->setText(folder);
    if (tag < 3)
        shouldSaveEnv = true;
}

void Preferences::_loadEnvironment()
{
    const QVariantMap oci = GetPreferencesDictionary().value(kOci).toMap();
    const bool useBundled = oci.contains(kUseBundled) ? oci.value(kUseBundled).toBool() : true;
    const QString library = Environment(kLibraryPathVariable);
    const bool held = BundleHoldsInstantClient();
    // Ticked only if the client exists, the stored choice is yes or absent, and the live library
    // path is exactly the bundle's folder. With LD_LIBRARY_PATH at /opt/client the box is clear
    // even if the stored choice is yes.
    chkUseBundledInstantClient->setChecked(held && useBundled && library == BundledInstantClientPath());
    // A build without a client of its own cannot offer one: the variables would name a missing folder.
    chkUseBundledInstantClient->setToolTip(held ? QString() : Localized(QStringLiteral("nobundledclient")));
    txtOracleHome->setText(Environment(kOracleHome));
    txtDynamicLibrary->setText(library);
    txtTNSAdmin->setText(Environment(kTnsAdmin));
    // The fields now mirror the live environment, so there is nothing to save.
    shouldSaveEnv = false;
}

bool Preferences::_saveEnvironment()
{
    if (!shouldSaveEnv)
        return true;
    // Lowered before the write and raised again if it fails. An unedited pane returns true above
    // without running any command.
    shouldSaveEnv = false;
    const bool bundled = chkUseBundledInstantClient->isChecked();
    const QString oracleHome = bundled ? QString() : txtOracleHome->text();
    const QString library = bundled ? BundledInstantClientPath() : txtDynamicLibrary->text();
    const QString tnsAdmin = txtTNSAdmin->text();
    // What was not written is not recorded; the pane stays edited so that Save can try again.
    if (!SaveEnv(oracleHome, library, tnsAdmin)) {
        shouldSaveEnv = true;
        return false;
    }

    // Read afresh, so the other preferences, including those SaveButton stored just before, are
    // kept; only the oci entry is replaced as a whole.
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert(kOci, QVariantMap{{kUseBundled, bundled},
                                         {kOracleHome, oracleHome},
                                         {kLibraryPathVariable, library},
                                         {kTnsAdmin, tnsAdmin}});
    StorePreferencesDictionary(preferences);

    // Only an existing schedule is updated; nothing here creates it.
    const QString schedulePath = KorvaneApplicationSupportFolder() + QStringLiteral("/schedule.plist");
    QVariant schedule;
    // The type is checked because a plist may have something other than a dictionary at its root.
    // A schedule that cannot be read or written does not fail the save, since the variables are
    // already in place.
    if (QFileInfo::exists(schedulePath) && ReadPlistFile(schedulePath, &schedule) &&
        schedule.typeId() == QMetaType::QVariantMap) {
        QVariantMap updated = schedule.toMap();
        updated.insert(
            kOci,
            QVariantMap{{kOracleHome, oracleHome}, {kLibraryPathVariable, library}, {kTnsAdmin, tnsAdmin}});
        if (!WritePlistFile(schedulePath, updated))
            SystemLog(QStringLiteral("cannot write %1").arg(schedulePath));
    }
    // Runs after the schedule file is updated, so whatever the hook installs can read the new
    // variables. The hook is optional.
    if (services.reinstallAllTimedSchedules)
        services.reinstallAllTimedSchedules();
    return true;
}
