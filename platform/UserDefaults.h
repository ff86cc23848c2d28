#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <mutex>

// User defaults: one property-list file per application identifier,
// $XDG_CONFIG_HOME/<identifier>.plist. Loaded once, on first use; written whole by synchronize()
// through a temporary file and a rename. A file that cannot be parsed is renamed aside
// ("<file>.corrupt-<time>") and logged, and the defaults start empty. Safe from any thread.
// Each change posts "UserDefaultsDidChange" (object: the identifier, userInfo "key") on the
// changing thread.
class UserDefaults
{
public:
    // The defaults of the running program (identifier of the main bundle).
    static UserDefaults &standard();

    explicit UserDefaults(const QString &applicationId);

    QString applicationId() const { return m_applicationId; }
    QString filePath() const;

    QVariant value(const QString &key) const;                 // a null QVariant when missing
    void setValue(const QString &key, const QVariant &value); // a null QVariant removes the key
    void removeValue(const QString &key);
    QVariantMap dictionary() const;

    // Writes the file when something changed since the last write. False when the write failed.
    bool synchronize();

    // The stored defaults of another application identifier, read from its file now.
    static QVariantMap persistentDomain(const QString &applicationId);

private:
    void loadLocked() const;

    QString m_applicationId;
    mutable std::mutex m_lock;
    mutable bool m_loaded = false;
    mutable QVariantMap m_values;
    bool m_dirty = false;
};
