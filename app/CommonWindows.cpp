/*
 * Runs the program's shared small windows: text and password prompts, progress windows and an
 * error window, and adds an encoding chooser and help pages. A prompt builds its GetInfo on the
 * stack, runs the window modally and reads the field once the run has ended. Progress windows live
 * on the heap: a Begin function hands out the pointer and the matching End function destroys the
 * controller, so the pointer is dead to the caller from then on. The modal kind starts
 * asynchronously on the main thread, so its end may have to wait for the start.
 */
#include "app/CommonWindows.h"

#include "app/GetInfo.h"
#include "app/Preferences.h"
#include "app/ShowError.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QUrl>
#include <mutex>

namespace {

std::optional<QString> RunInputBox(const QString &title, const QString &label, const QString &initial,
                                   const QString &remark, bool openFileButton, QWidget *over = nullptr)
{
    GetInfo info(openFileButton);
    info.window->setWindowTitle(title);
    info.getinfolabel->setText(label);
    info.getinforemark->setText(remark);
    info.getinforemark->setVisible(!remark.isEmpty());
    info.getpasswordfield->setVisible(false);
    info.getinfofield->setText(initial);
    // OK stops the run with 1 and Cancel with 0, so an empty field confirmed with OK gives an
    // empty string and not nullopt.
    const int code = RunModal(info.window, over);
    info.window->hide();
    const QString text = info.getinfofield->text();
    info.close();
    if (code == 0)
        return std::nullopt;
    return text;
}

// The application's monitor of the modal progress: a stop and a close never cross.
std::mutex &ModalProgressLock()
{
    static std::mutex lock;
    return lock;
}

// Fills a new controller without showing its window. The caller owns it until one of the two End
// functions deletes it.
GetInfo *PrepareProgress(const QString &title, const QString &message, int maximum)
{
    auto *progress = new GetInfo;
    progress->waitAwakeFromNib();
    progress->wndProgress->setWindowTitle(title);
    progress->lblProgress->setText(message);
    progress->barProgress->setMaximum(maximum);
    return progress;
}

} // namespace

std::optional<QString> InputBox(const QString &title, const QString &label, const QString &initial,
                                QWidget *over)
{
    return RunInputBox(title, label, initial, QString(), false, over);
}

std::optional<QString> InputBoxWithRemark(const QString &title, const QString &label, const QString &initial,
                                          const QString &remark)
{
    return RunInputBox(title, label, initial, remark, false);
}

std::optional<QString> InputBoxWithOpenFileButton(const QString &title, const QString &label,
                                                  const QString &initial)
{
    return RunInputBox(title, label, initial, QString(), true);
}

std::optional<QString> InputPasswordBox(const QString &title, const QString &label)
{
    std::optional<QString> result;
    // The block writes to the local result by reference, which holds only because this call waits
    // for the block to finish.
    RunOnMainThreadAndWait([&] {
        GetInfo info;
        info.window->setWindowTitle(title);
        info.getinfolabel->setText(label);
        info.getinfofield->setVisible(false);
        info.getinforemark->setVisible(false);
        info.getpasswordfield->clear();
        info.getpasswordfield->setFocus();
        RunModal(info.window);
        info.window->hide();
        // okclicked starts out false and OK sets it, so a run ended by Cancel or Escape leaves the
        // result at nullopt.
        if (info.okclicked)
            result = info.getpasswordfield->text();
        info.close();
    });
    return result;
}

GetInfo *BeginProgressShowing(const QString &title, const QString &message, int maximum)
{
    GetInfo *progress = PrepareProgress(title, message, maximum);
    progress->showProgressWindow();
    return progress;
}

void EndProgressShowing(GetInfo *progress)
{
    if (!progress)
        return;
    // Widgets must be destroyed on the main thread. The controller may therefore outlive this call
    // for a moment when it comes from another thread.
    RunOnMainThread([progress] {
        progress->close();
        delete progress;
    });
}

GetInfo *BeginModalProgressShowing(const QString &title, const QString &message, int maximum)
{
    GetInfo *progress = PrepareProgress(title, message, maximum);
    // Turns null if the controller is destroyed before the queued block runs; the block then shows
    // nothing.
    QPointer<GetInfo> guard(progress);
    RunOnMainThread([guard] {
        if (guard)
            guard->showModalProgressWindow();
    });
    return progress;
}

void EndModalProgressShowing(GetInfo *progress)
{
    if (!progress)
        return;
    {
        std::lock_guard<std::mutex> lock(ModalProgressLock());
        StopModal(progress->wndProgress, 0);
    }
    QPointer<GetInfo> guard(progress);
    // Done once the controller is gone or its window has appeared; a window whose modal run was
    // already stopped is hidden again, so visibility alone would never be seen.
    const auto closeWhenShown = [guard]() -> bool {
        std::lock_guard<std::mutex> lock(ModalProgressLock());
        if (!guard)
            return true;
        // Neither visible nor started means the block queued by BeginModalProgressShowing may
        // still be pending, so the caller has to try again.
        if (!guard->wndProgress->isVisible() && !guard->modalRunStarted())
            return false;
        guard->close();
        // Deletion is deferred because this may run inside the event loop of the modal run itself,
        // with the controller still in use further up the stack.
        guard->deleteLater();
        return true;
    };
    RunOnMainThread([closeWhenShown] {
        if (closeWhenShown())
            return;
        // The modal run has not appeared yet: check once a second until it has, then close it.
        krv_dispatch_async([closeWhenShown] {
            for (;;) {
                QThread::sleep(1);
                bool closed = false;
                // Each check goes back to the main thread because it touches widgets. The loop
                // also ends when the controller is already gone, since closeWhenShown reports that
                // as true.
                RunOnMainThreadAndWait([&] { closed = closeWhenShown(); });
                if (closed)
                    return;
            }
        });
    });
}

void showErrorWindow(const QString &text)
{
    ShowError error;
    error.window->setWindowTitle(Localized(QStringLiteral("error")));
    error.errorTextView->appendPlainText(text);
    QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    error.errorTextView->setFont(small);
    error.errorTextView->setReadOnly(true);
    // With no headline the details are the whole message: shown open, never behind a button.
    error.ErrorDetailsButton();
    RunModal(error.window);
    error.window->hide();
}

QComboBox *installStringEncodingPopUpMenuForOpenPanel(QFileDialog *panel, StringEncoding selected)
{
    // Only Qt's own dialog has a layout that takes extra widgets; the native one would not show
    // the chooser.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    auto *box = new QGroupBox(Localized(QStringLiteral("fileEncoding")), panel);
    box->setFixedSize(240, 60);
    // Belongs to the panel through the group box, so the choice has to be read before the panel is
    // destroyed.
    auto *popUp = new QComboBox(box);
    popUp->setGeometry(5, 20, 215, 30);
    Preferences::getAllEncodings(popUp, QString::number(selected));
    if (auto *grid = qobject_cast<QGridLayout *>(panel->layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    return popUp;
}

// Matches popup row to list entry by position, so the popup must keep the order of
// getAllEncodings. No popup or no selection gives index -1 and thus 0.
StringEncoding getStringEncodingForPopUpMenu(QComboBox *popUp)
{
    const QList<MySQLEncoding> &list = Preferences::getAllEncodings(nullptr, QString());
    const int index = popUp ? popUp->currentIndex() : -1;
    return index >= 0 && index < list.size() ? list[index].encoding : 0;
}

int GotoHelpPage(const QString &page, const QString &anchor)
{
    const QVariantMap info = MainBundle::infoDictionary();
    const QVariant book = info.value(QStringLiteral("CFBundleHelpBookName"));
    if (!book.isValid())
        return -43;
    if (book.typeId() != QMetaType::QString)
        return -50;
    const QString path = MainBundle::resourcePath() + u'/' + book.toString() + u'/' + page;
    if (!QFileInfo::exists(path))
        return -43;
    // The anchor is set as a fragment afterwards; a "#" inside the local path would be encoded as
    // part of the file name.
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return QDesktopServices::openUrl(url) ? 0 : -1;
}

float DefaultLineHeightForFont(const QFont &font)
{
    return float(QFontMetricsF(font).lineSpacing());
}
