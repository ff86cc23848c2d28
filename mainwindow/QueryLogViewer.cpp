#include "mainwindow/QueryLogViewer.h"

#include "platform/Localized.h"
#include "ui/controls/FreeWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A log grows without end: the window shows its last part.
constexpr qint64 kShownBytes = 4 * 1024 * 1024;

QString LogText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LocalizedWithArguments(QStringLiteral("querylogmissing"), {path});
    if (file.size() > kShownBytes)
        file.seek(file.size() - kShownBytes);
    QString text = QString::fromUtf8(file.readAll());
    if (file.size() > kShownBytes)
        text = text.section(QLatin1Char('\n'), 1); // from the first whole line
    return text;
}

} // namespace

QWidget *ShowQueryLog(const QString &path, const QWidget *anchor)
{
    static QPointer<QWidget> window;
    if (!window) {
        window = new QWidget;
        window->setObjectName(QStringLiteral("queryLogViewer"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(800, 500);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *text = new QPlainTextEdit(window);
        text->setObjectName(QStringLiteral("queryLogText"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(text);
        // A window of its own: it closes from its own button, not only from the desktop's frame.
        auto *buttons = new QHBoxLayout;
        buttons->setContentsMargins(8, 4, 8, 8);
        buttons->addStretch(1);
        auto *close = new QPushButton(Localized(QStringLiteral("close")), window);
        close->setObjectName(QStringLiteral("queryLogClose"));
        QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
        buttons->addWidget(close);
        layout->addLayout(buttons);
    }
    // The file's name: its folder, deep in the user's data folder, would fill the title; the text's
    // tip gives the whole path.
    window->setWindowTitle(Localized(QStringLiteral("querylog")) + QStringLiteral(" \u2014 ") +
                           QFileInfo(path).fileName());
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("queryLogText"));
    text->setToolTip(path);
    text->setPlainText(LogText(path));
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    ShowFreeWindow(window, anchor);
    return window;
}
