#include "app/PreferenceDefaults.h"

#include <cstring>

namespace {

const PreferenceFlagDefault kFlags[] = {
    {"fShowSystemObject", false},
    {"fRefreshObjectList", false},
    // Closing a never-saved query asks, so typed text is not dropped without a word.
    {"fAskToSaveNewQueries", true},
    {"AllowMultipleInstances", false},
    {"ShowTablesInConnectionsTree", true},
    {"ShowLineNumber", true},
    {"UseSyntaxHighlight", true},
    {"DisableHighlightForLarge", true},
    {"UseCodeCompletion", true},
    {"UseCodeFolding", true},
    {"UseBraceHighlight", true},
    {"fLimitRecords", true},
    {"fLimitForeignKeyEditorRecords", true},
    {"fShowPrimaryKeyWarning", true},
    {"fDefaultShowText", true},
    {"fDefaultShowImage", false},
    {"fTriggerEditingByDoubleClick", false},
    // A connection commits each statement until the user asks for manual commit, as the query window and
    // the table window's connection always did without the key; the buttons now say so too.
    {"fAutoCommit", true},
    // Stored as integer states; start-up stores them when missing.
    {"LogQueries", true},
    {"QueryLogClearsOnLaunch", false},
    {"LogBatchJob", true},
};

const PreferenceNumberDefault kNumbers[] = {
    {"numOfFkey", 100},         {"DefaultRowHeight", 17},     {"DefaultColumnWidth", 100},
    {"AutocompleteDelay", 0.5}, {"DisableHighlightSize", 10}, {"grid-shading", 0},
};

} // namespace

std::span<const PreferenceFlagDefault> PreferenceFlagDefaults()
{
    return kFlags;
}

bool PreferenceFlag(const QVariantMap &preferences, const char *key)
{
    const auto stored = preferences.constFind(QString::fromLatin1(key));
    if (stored != preferences.constEnd())
        return stored->toBool();
    for (const PreferenceFlagDefault &flag : kFlags)
        if (std::strcmp(flag.key, key) == 0)
            return flag.absent;
    return false;
}

std::span<const PreferenceNumberDefault> PreferenceNumberDefaults()
{
    return kNumbers;
}

double PreferenceNumberAbsent(const char *key)
{
    for (const PreferenceNumberDefault &number : kNumbers)
        if (std::strcmp(number.key, key) == 0)
            return number.absent;
    return 0;
}

double PreferenceNumber(const QVariantMap &preferences, const char *key)
{
    const auto stored = preferences.constFind(QString::fromLatin1(key));
    if (stored == preferences.constEnd())
        return PreferenceNumberAbsent(key);
    return stored->typeId() == QMetaType::QString ? stored->toString().trimmed().toDouble()
                                                  : stored->toDouble();
}
