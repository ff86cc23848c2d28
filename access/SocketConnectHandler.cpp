/*
 * Connects a database socket without freezing the interface. The connect runs on a detached thread
 * while the calling thread keeps processing events, and a small window with a stop button appears
 * if it takes long. The two threads report to each other through three shared atomic flags, and
 * the outcome is success, failure or cancelled.
 */
#include "access/SQLConnectionBase.h"

#include "Common/ServerType.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <chrono>
#include <thread>

namespace {

QString connectingKey(int32_t serverType)
{
    static const char *const keys[] = {"connectingtomysqlserver",  "connectingtopostgresqlserver",
                                       "connectingtooracleserver", "connectingtosqliteserver",
                                       "connectingtomssqlserver",  "connectingtomariadbserver"};
    // Server types index the table from 1, so a new type needs its key at the place its number
    // gives. Other values return a null key, which leaves the window title empty.
    if (serverType < kServerTypeMySQL || serverType > kServerTypeMariaDB)
        return QString();
    return QString::fromLatin1(keys[serverType - 1]);
}

// The window is laid out in points from its bottom-left corner; Qt counts from the top.
QRect fromBottom(int x, int y, int w, int h, int windowHeight)
{
    // The progress bar, at y 48 with height 22 in a window 84 high, gets the top 84 - 48 - 22 =
    // 14.
    return QRect(x, windowHeight - y - h, w, h);
}

} // namespace

int PrepareConnectionExecWindow(QDialog **window, const QString &title, SocketConnectHandler *stopTarget,
                                QProgressBar **progressIndicator)
{
    constexpr int kWidth = 240, kHeight = 84;
    auto *dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog->setObjectName(QStringLiteral("ConnectionExecWindow"));
    dialog->setWindowTitle(title);
    dialog->setFixedSize(kWidth, kHeight);
    auto *progress = new QProgressBar(dialog);
    progress->setGeometry(fromBottom(20, 48, 200, 22, kHeight));
    progress->setTextVisible(false);
    if (stopTarget != nullptr) {
        auto *stop = new QPushButton(Localized(QStringLiteral("stop")), dialog);
        stop->setObjectName(QStringLiteral("stop"));
        stop->setGeometry(fromBottom(80, 15, 80, 25, kHeight));
        // The button holds a bare pointer, so stopTarget must outlive the dialog. The dialog has
        // no parent; the caller owns it and must delete it.
        QObject::connect(stop, &QPushButton::clicked, [stopTarget] { stopTarget->CancelConnection(); });
    }
    if (QScreen *screen = dialog->screen())
        dialog->move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
    *window = dialog;
    if (progressIndicator)
        *progressIndicator = progress;
    return 1;
}

// The flags live on the heap because after a cancel the detached thread can still be using them
// when the handler is already gone.
SocketConnectHandler::SocketConnectHandler(const std::shared_ptr<DBSocketBase> &socket,
                                           SQLConnectionBase *context)
    : _socket(socket), _success(std::make_shared<std::atomic<bool>>(false)),
      _connecting(std::make_shared<std::atomic<bool>>(false)),
      _cancel(std::make_shared<std::atomic<bool>>(false)), _context(context)
{
}

int SocketConnectHandler::ConnectWithSocketAndContext(const std::shared_ptr<DBSocketBase> &socket,
                                                      SQLConnectionBase *context)
{
    SocketConnectHandler handler(socket, context);
    return handler.handleConnect();
}

int SocketConnectHandler::handleConnect()
{
    DBSocket *socket = _socket ? _socket->asDBSocket() : nullptr;
    if (socket == nullptr)
        return kConnectFailed;
    // Without a QApplication no window can be shown, so the connect simply blocks the caller.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return socket->connect() ? kConnectSucceeded : kConnectFailed;

    // This flag is raised before the thread starts; otherwise the wait loops could see false and
    // report a failure at once.
    _connecting->store(true);
    _success->store(false);
    _cancel->store(false);
    // connectThread: holds its own reference to the socket and closes it itself after a cancel.
    std::thread([socket = _socket, success = _success, connecting = _connecting, cancel = _cancel] {
        DBSocket *s = socket->asDBSocket();
        const bool ok = s->connect();
        if (cancel->load())
            s->close();
        // The outcome is stored before connecting drops, since the waiting side reads success as
        // soon as it sees connecting false.
        success->store(ok);
        connecting->store(false);
    }).detach();

    // The window appears only after 0.5 s.
    QElapsedTimer waited;
    waited.start();
    while (_connecting->load() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (_cancel->load())
            return kConnectCancelled;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    if (_connecting->load()) {
        const QString key = connectingKey(_context ? _context->serverType() : 0);
        const QString title = key.isNull() ? QString() : QStringLiteral("%1...").arg(Localized(key));
        QDialog *window = nullptr;
        QProgressBar *progress = nullptr;
        PrepareConnectionExecWindow(&window, title, this, &progress);
        // Events are still processed below, so modality is what keeps the user from working in the
        // other windows meanwhile.
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        window->raise();
        progress->setRange(0, 0); // indeterminate, animated
        while (_connecting->load() && !_cancel->load()) {
            for (int i = 0; i < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        progress->setRange(0, 1);
        window->hide();
        delete window;
    }
    // A cancel wins even if the connect succeeded at the same moment.
    if (_cancel->load())
        return kConnectCancelled;
    return _success->load() ? kConnectSucceeded : kConnectFailed;
}
