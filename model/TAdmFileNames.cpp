/*
 * Chooses names for duplicated objects and for their files, finds the folder a holder saves in,
 * and reports file problems in alerts. Names pass between a stored and a shown form by swapping
 * "/" and ":". Alerts may be asked for from any thread: they run on the main thread while the
 * caller waits.
 */
#include "model/TAdmFileNames.h"

#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"

#include <QFileInfo>

QString ChooseDuplicateName(const QString &name, const std::function<bool(const QString &)> &isTaken)
{
    if (!isTaken(name))
        return name;
    // The suffix is added to the original name each time, so "t" gives "t_copy", then "t_copy2".
    // The loop ends only when isTaken answers false.
    QString candidate = name + QStringLiteral("_copy");
    for (int counter = 2; isTaken(candidate); ++counter)
        candidate = name + QStringLiteral("_copy%1").arg(counter);
    return candidate;
}

QString StoredFileObjectName(const QString &name)
{
    QString stored = name;
    return stored.replace(QLatin1Char('/'), QLatin1Char(':'));
}

QString DisplayFileObjectName(const QString &stored)
{
    QString shown = stored;
    return shown.replace(QLatin1Char(':'), QLatin1Char('/'));
}

namespace {

// What follows a name's last dot is an extension when it is a word of letters and digits with a letter:
// "v1.2" and "v1.2 nightly" end in a number and a phrase, not in one.
bool IsExtension(const QString &suffix)
{
    bool letter = false;
    for (const QChar c : suffix) {
        if (!c.isLetterOrNumber())
            return false;
        letter = letter || c.isLetter();
    }
    // An empty suffix or one of digits only has no letter and is refused.
    return letter;
}

} // namespace

QString NameWithReplacedExtension(const QString &name, const QString &extension)
{
    const QString suffix = QFileInfo(name).suffix();
    // Case matters here: "KOPE" differs from "kope" and is replaced.
    if (suffix == extension)
        return name;
    // The extra 1 removes the dot: "daily.xml" keeps 9 - 3 - 1 = 5 characters.
    const QString base = IsExtension(suffix) ? name.left(name.size() - suffix.size() - 1) : name;
    return base + QLatin1Char('.') + extension;
}

QString SaveFolderOfHolder(const TAdmObject *holder)
{
    if (auto server = dynamic_cast<const TAdmServer *>(holder))
        return server->savepath();
    if (auto space = dynamic_cast<const TAdmObjectSpace *>(holder)) {
        const QString base = space->savepath();
        // Without this test the child path would be built on an empty base.
        return base.isEmpty() ? QString() : SafeChildPath(base, space->name());
    }
    return QString();
}

QString LocalizedFormat(const QString &key, const QString &value)
{
    QString format = Localized(key);
    const qsizetype at = format.indexOf(QStringLiteral("%@"));
    if (at < 0)
        return format;
    // Only the first "%@" is filled, and a "%" inside value stays as it is.
    return format.replace(at, 2, value);
}

bool ModelWarningAlert(const QString &text, bool withCancel)
{
    bool accepted = false;
    auto show = [&] {
        const QString warning = Localized(QStringLiteral("warning"));
        QList<AlertButton> buttons{{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}};
        if (withCancel)
            buttons.append({Localized(QStringLiteral("cancel")), QMessageBox::RejectRole});
        // Index 0 is the "ok" button, which must stay first in the list.
        accepted = RunAlert(QMessageBox::Warning, warning, warning, text, buttons) == 0;
    };
    if (IsMainThread())
        show();
    else
        RunOnMainThreadAndWait(show);
    // Read only after show has run, since the lambda writes to this local by reference.
    return accepted;
}

bool RenameObjectFile(const QString &from, const QString &to, const QString &nameTakenKey,
                      const QString &newName)
{
    QString error;
    bool taken = false;
    if (!from.isEmpty() && !to.isEmpty() && RenamePathWithoutOverwriting(from, to, &error, &taken))
        return true;
    if (from.isEmpty() || to.isEmpty())
        error = QStringLiteral("There is no file to rename.");
    // With an empty path no rename was tried, so taken is still false and the plain reason is
    // shown. The user has been told by the time false is returned.
    ModelAlertError(taken ? LocalizedFormat(nameTakenKey, newName) : error);
    return false;
}
