#include "mainwindow/LicenseWindow.h"

#include "platform/Localized.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

bool ShowLicenseWindow(const QString &path, QWidget *parent)
{
    static QPointer<QDialog> shown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (!shown) {
        auto *window = new QDialog(parent);
        window->setObjectName(QStringLiteral("licenseWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(Localized(QStringLiteral("licenseagreement")));
        auto *view = new QPlainTextEdit(window);
        view->setObjectName(QStringLiteral("licenseText"));
        view->setReadOnly(true);
        // The text is laid out in fixed columns.
        view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        auto *buttons = new QDialogButtonBox(window);
        QPushButton *close =
            buttons->addButton(Localized(QStringLiteral("close")), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("licenseClose"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(view, 1);
        layout->addWidget(buttons);
        // The text keeps its own line breaks: the window is as wide as its longest line, within reason.
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, view->fontMetrics().horizontalAdvance(line));
        window->resize(std::clamp(widest + 60, 480, 1000), 560);
        shown = window;
    }
    // Read again at every opening: the window shows the file as it is.
    shown->findChild<QPlainTextEdit *>(QStringLiteral("licenseText"))->setPlainText(text);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return true;
}
