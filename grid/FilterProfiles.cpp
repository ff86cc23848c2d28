/*
 * Keeps filter profiles as one dictionary, from name to list of entries, under a single user
 * default. Each change reads the whole dictionary, alters one name and writes it all back, so the
 * other profiles survive.
 */
#include "grid/FilterProfiles.h"

#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QVariantMap>

const char *const kFilterProfilesKey = "filterwizardprofiles";

namespace {

// A missing value, or one that is no dictionary, gives an empty map.
QVariantMap storedProfiles()
{
    return GetUserDefaultValue(0, QString::fromLatin1(kFilterProfilesKey)).toMap();
}

bool storeProfiles(const QVariantMap &profiles)
{
    SetUserDefaultValue(QString::fromLatin1(kFilterProfilesKey), profiles);
    return UserDefaults::standard().synchronize();
}

} // namespace

QStringList FilterProfileNames()
{
    // The map's keys come ordered by case; sorting again puts "apple" before "Zoo".
    QStringList names = storedProfiles().keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::optional<QVariantList> LoadFilterProfile(const QString &name)
{
    const QVariantMap profiles = storedProfiles();
    const auto it = profiles.constFind(name);
    // A stored value that is not a list is treated like a missing name.
    if (it == profiles.constEnd() || it->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return it->toList();
}

bool SaveFilterProfile(const QString &name, const QVariantList &entries)
{
    QVariantMap profiles = storedProfiles();
    profiles.insert(name, entries);
    return storeProfiles(profiles);
}

bool DeleteFilterProfile(const QString &name)
{
    const QVariant stored = GetUserDefaultValue(0, QString::fromLatin1(kFilterProfilesKey));
    QVariantMap profiles = stored.toMap();
    // With nothing to remove, the call succeeds without writing.
    if (name.isEmpty() || !stored.isValid() || !profiles.contains(name))
        return true;
    profiles.remove(name);
    return storeProfiles(profiles);
}

std::optional<QString> SaveFilterProfileAs(const QVariantList &entries, const FilterProfileNameAsker &ask,
                                           const std::function<void()> &beep)
{
    // The names are read once, before the first question. The comparison is case-sensitive, so
    // "daily" is accepted beside "Daily".
    const QStringList names = storedProfiles().keys();
    QString answer;
    for (;;) {
        const std::optional<QString> typed = ask(answer);
        if (!typed)
            return std::nullopt;
        answer = *typed;
        if (!answer.isEmpty() && !names.contains(answer))
            break;
        beep();
    }
    // A failed write beeps, but the name is still returned.
    if (!SaveFilterProfile(answer, entries))
        beep();
    return answer;
}

std::optional<QString> AskFilterProfileName(const QString &initial)
{
    return InputBox(Localized(QStringLiteral("newProfile")),
                    QStringLiteral("%1 :").arg(Localized(QStringLiteral("profilename"))), initial);
}
