#include "platform/UserDefaults.h"

#include "platform/AtomicFile.h"
#include "platform/MainBundle.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/StandardPaths.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString DefaultsFile(const QString &applicationId)
{
    return UserConfigFolder() + u'/' + applicationId + QStringLiteral(".plist");
}

// Reads a defaults file; a file that exists but cannot be parsed is kept aside, never overwritten.
QVariantMap ReadDefaultsFile(const QString &path, bool keepAsideWhenCorrupt)
{
    if (!QFileInfo::exists(path))
        return {};
    QVariant value;
    if (ReadPlistFile(path, &value) && value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (keepAsideWhenCorrupt) {
        const QString aside = MoveUnreadableFileAside(path);
        const bool moved = !aside.isEmpty();
        SystemLog(
            QStringLiteral("user defaults %1 cannot be read; %2")
                .arg(path, moved ? QStringLiteral("kept as ") + aside : QStringLiteral("left in place")));
    }
    return {};
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults(MainBundle::identifier());
    return defaults;
}

UserDefaults::UserDefaults(const QString &applicationId) : m_applicationId(applicationId) {}

QString UserDefaults::filePath() const
{
    return DefaultsFile(m_applicationId);
}

void UserDefaults::loadLocked() const
{
    if (m_loaded)
        return;
    RemoveStaleTemporaryFiles(filePath());
    m_values = ReadDefaultsFile(filePath(), true);
    m_loaded = true;
}

QVariant UserDefaults::value(const QString &key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    loadLocked();
    return m_values.value(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        loadLocked();
        if (value.isNull())
            m_values.remove(key);
        else
            m_values.insert(key, value);
        m_dirty = true;
    }
    // Observers may read the defaults again: told after the lock is released.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("UserDefaultsDidChange"),
                                                         m_applicationId, {{QStringLiteral("key"), key}});
}

void UserDefaults::removeValue(const QString &key)
{
    setValue(key, QVariant());
}

QVariantMap UserDefaults::dictionary() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    loadLocked();
    return m_values;
}

bool UserDefaults::synchronize()
{
    std::lock_guard<std::mutex> guard(m_lock);
    loadLocked();
    if (!m_dirty)
        return true;
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WritePlistFile(path, m_values))
        return false;
    m_dirty = false;
    return true;
}

QVariantMap UserDefaults::persistentDomain(const QString &applicationId)
{
    return ReadDefaultsFile(DefaultsFile(applicationId), false);
}
