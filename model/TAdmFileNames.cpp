#include "model/TAdmFileNames.h"

#include "model/SafePath.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"

#include <QMessageBox>
#include <QPushButton>

QString ChooseDuplicateName(const QString &name, const std::function<bool(const QString &)> &isTaken)
{
    if (!isTaken(name))
        return name;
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

QString SaveFolderOfHolder(const TAdmObject *holder)
{
    if (auto server = dynamic_cast<const TAdmServer *>(holder))
        return server->savepath();
    if (auto space = dynamic_cast<const TAdmObjectSpace *>(holder)) {
        const QString base = space->savepath();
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
    return format.replace(at, 2, value);
}

bool ModelWarningAlert(const QString &text, bool withCancel)
{
    bool accepted = false;
    auto show = [&] {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(Localized(QStringLiteral("warning")));
        box.setText(Localized(QStringLiteral("warning")));
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(text);
        QAbstractButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        if (withCancel)
            box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
        RunModal(&box);
        accepted = box.clickedButton() == ok;
    };
    if (IsMainThread())
        show();
    else
        RunOnMainThreadAndWait(show);
    return accepted;
}
