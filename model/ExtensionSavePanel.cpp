/*
 * Runs a save dialog that settles the final file name before it closes. accept() derives the path
 * with pathFor and either closes at once or opens a question whose Yes closes the panel later; the
 * dialog's fileSelected signal is then passed on as pathChosen, with the path derived the same
 * way.
 */
#include "model/ExtensionSavePanel.h"

#include "model/TAdmFileNames.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QFileInfo>
#include <QPushButton>

QMessageBox *NewReplaceFileQuestion(QWidget *window, const QString &path)
{
    QMessageBox *box = NewSheet(QMessageBox::Warning, window ? window->windowTitle() : QString(),
                                Localized(QStringLiteral("exportfileexists")).arg(QFileInfo(path).fileName()),
                                QString(), QMessageBox::Yes | QMessageBox::No, window);
    box->setObjectName(QStringLiteral("replacefile"));
    box->setDefaultButton(QMessageBox::No);
    return box;
}

bool MayReplaceFile(QWidget *window, const QString &path)
{
    QMessageBox *box = NewReplaceFileQuestion(window, path);
    return box->exec() == QMessageBox::Yes;
}

ExtensionSavePanel::ExtensionSavePanel(QWidget *parent, const QString &extension)
    : QFileDialog(parent), m_extension(extension)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("*.%1").arg(extension));
    setDefaultSuffix(extension);
    setOption(QFileDialog::DontConfirmOverwrite);
    connect(this, &QFileDialog::fileSelected, this,
            [this](const QString &chosen) { emit pathChosen(pathFor(chosen)); });
}

QString ExtensionSavePanel::pathFor(const QString &chosen) const
{
    return NameWithReplacedExtension(chosen, m_extension);
}

void ExtensionSavePanel::accept()
{
    const QStringList typed = selectedFiles();
    // A folder typed is entered by the panel itself; only a file's name can replace anything.
    if (typed.isEmpty() || QFileInfo(typed.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The check is on the renamed file: with the extension sql, typing a.txt asks only if a.sql
    // exists.
    const QString path = pathFor(typed.first());
    if (!QFileInfo::exists(path)) {
        QFileDialog::accept();
        return;
    }
    QMessageBox *box = NewReplaceFileQuestion(this, path);
    // open() returns at once, so accept() ends while the panel is still showing. The base accept
    // runs from this handler and only on Yes; any other way of closing the question leaves the
    // panel open.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            QFileDialog::accept();
    });
    box->open();
}
