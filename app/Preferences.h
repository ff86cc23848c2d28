#pragma once

#include "app/MySQLEncoding.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QVariantMap>

class QComboBox;

// Preference value accessors: each decodes its key of the preferences dictionary and falls back to
// the built-in value. Colours are stored as colour names ("#rrggbb" or "#aarrggbb"), fonts as
// QFont::toString() text, either as text or as data; anything that does not decode gives the default.
class Preferences
{
public:
    static QColor getSyntaxCommonColor(const QVariantMap &preferences);
    static QColor getSyntaxKeywordColor(const QVariantMap &preferences);
    static QColor getSyntaxCommentColor(const QVariantMap &preferences);
    static QColor getSyntaxStringColor(const QVariantMap &preferences);
    static QColor getSyntaxNumberColor(const QVariantMap &preferences);
    static QColor getSyntaxBackgroundColor(const QVariantMap &preferences);
    static QFont getSyntaxObjectListFont(const QVariantMap &preferences);
    static QFont getSyntaxGridFont(const QVariantMap &preferences);
    static QFont getSyntaxFont(const QVariantMap &preferences);

    static QColor getDefaultSyntaxCommonColor();
    static QColor getDefaultSyntaxKeywordColor();
    static QColor getDefaultSyntaxCommentColor();
    static QColor getDefaultSyntaxStringColor();
    static QColor getDefaultSyntaxNumberColor();
    static QColor getDefaultSyntaxBackgroundColor();
    static QFont getDefaultSyntaxObjectListFont();
    static QFont getDefaultSyntaxGridFont();
    static QFont getDefaultSyntaxFont();

    // The process-wide encoding list (built once). With a pop-up, refills it and selects the last
    // entry whose number in decimal equals selection (none selected when nothing matches).
    static const QList<MySQLEncoding> &getAllEncodings(QComboBox *popUp, const QString &selection);
    // The list rule on any platform list: IANA name (else the localised name), first of a name kept,
    // sorted by the Finder-like comparison.
    static QList<MySQLEncoding> encodingListFrom(const QList<StringEncodingInfo> &available);

    static double getAutosaveDelay(const QVariantMap &preferences);
};
