#include "access/tunnel/TunnelServices.h"

#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <chrono>
#include <thread>

namespace {

bool appHasGUI()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

TunnelServices makeDefaults()
{
    TunnelServices s;
    s.localized = [](const QString &key) { return Localized(key); };
    s.hasGUI = appHasGUI;
    s.inputPassword = [](const QString &title, const QString &message) -> std::optional<QString> {
        std::optional<QString> answer;
        if (!appHasGUI())
            return answer;
        RunOnTunnelMainThreadAndWait([&] {
            bool ok = false;
            QString text =
                QInputDialog::getText(nullptr, title, message, QLineEdit::Password, QString(), &ok);
            if (ok)
                answer = text;
        });
        return answer;
    };
    s.confirm = [](const QString &title, const QString &message) {
        bool yes = false;
        if (!appHasGUI())
            return false;
        RunOnTunnelMainThreadAndWait([&] {
            yes = RunAlert(QMessageBox::Warning, title, message, QString(),
                           {{TunnelLocalized("yes"), QMessageBox::YesRole},
                            {TunnelLocalized("no"), QMessageBox::NoRole}}) == 0;
        });
        return yes;
    };
    s.alert = [](const QString &title, const QString &message) {
        if (!appHasGUI()) {
            qWarning("%s: %s", qPrintable(title), qPrintable(message));
            return;
        }
        RunOnTunnelMainThreadAndWait([&] {
            RunAlert(QMessageBox::Critical, title, message, QString(),
                     {{TunnelLocalized("ok"), QMessageBox::AcceptRole}});
        });
    };
    s.findServer = [](const QString &, int, const QString &) -> TunnelServerLink * { return nullptr; };
    s.savedSSHPassword = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    s.showSSHDebugMessage = [] {
        UserDefaults &defaults = UserDefaults::standard();
        const QVariant v = defaults.value(QStringLiteral("showsshdebugmessage"));
        if (v.isNull()) {
            defaults.setValue(QStringLiteral("showsshdebugmessage"), false);
            defaults.synchronize();
            return false;
        }
        return v.toBool();
    };
    s.beginProgress = [](const QString &title, std::function<void()> onStop) -> std::function<void()> {
        if (!appHasGUI())
            return {};
        auto *dlg = new QProgressDialog(title, TunnelLocalized("stop"), 0, 0);
        dlg->setWindowTitle(title);
        dlg->setMinimumDuration(0);
        dlg->setWindowModality(Qt::ApplicationModal);
        QObject::connect(dlg, &QProgressDialog::canceled, dlg, [onStop] { onStop(); });
        dlg->show();
        return [dlg] {
            dlg->hide();
            dlg->deleteLater();
        };
    };
    return s;
}

} // namespace

TunnelServices &tunnelServices()
{
    static TunnelServices services = makeDefaults();
    return services;
}

void resetTunnelServices()
{
    tunnelServices() = makeDefaults();
}

QString TunnelLocalized(const QString &key)
{
    return tunnelServices().localized ? tunnelServices().localized(key) : key;
}

QString TunnelErrorText(const QString &reasonKey)
{
    return QStringLiteral("%1: %2").arg(TunnelLocalized("sshtunnel"), TunnelLocalized(reasonKey));
}

void RunOnTunnelMainThreadAndWait(const std::function<void()> &f)
{
    RunOnMainThreadAndWait(f);
}

void ServeTunnelEventsFor(int ms)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QString TunnelFormat(QString format, const QStringList &args)
{
    qsizetype from = 0;
    for (const QString &a : args) {
        const qsizetype at = format.indexOf(QLatin1String("%@"), from);
        if (at < 0) {
            format += QLatin1Char('\n') + a;
            continue;
        }
        format.replace(at, 2, a);
        from = at + a.size();
    }
    return format;
}
