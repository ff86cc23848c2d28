#include "app/Preferences.h"

#include "app/ApplicationFolders.h"
#include "platform/FinderCompare.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <algorithm>

namespace {

QString StoredText(const QVariantMap &preferences, const char *key)
{
    const QVariant value = preferences.value(QLatin1String(key));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return {};
}

QColor StoredColor(const QVariantMap &preferences, const char *key, const QColor &fallback)
{
    const QString text = StoredText(preferences, key).trimmed();
    // Only the stored form "#..." decodes; colour words or garbage fall back to the default.
    if (!text.startsWith(u'#'))
        return fallback;
    const QColor color(text);
    return color.isValid() ? color : fallback;
}

QFont StoredFont(const QVariantMap &preferences, const char *key, const QFont &fallback)
{
    const QString text = StoredText(preferences, key);
    // Our stored form is QFont::toString(): family and at least nine more fields. A bare word would
    // otherwise pass as a family name.
    QFont font;
    if (text.count(u',') < 9 || !font.fromString(text))
        return fallback;
    return font;
}

} // namespace

QColor Preferences::getDefaultSyntaxCommonColor()
{
    return QColor(66, 66, 66);
}
QColor Preferences::getDefaultSyntaxKeywordColor()
{
    return QColor(41, 121, 255);
}
QColor Preferences::getDefaultSyntaxCommentColor()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}
QColor Preferences::getDefaultSyntaxStringColor()
{
    return QColor(255, 23, 68);
}
QColor Preferences::getDefaultSyntaxNumberColor()
{
    return QColor(0, 200, 83);
}
QColor Preferences::getDefaultSyntaxBackgroundColor()
{
    return QColor(Qt::white);
}

QFont Preferences::getDefaultSyntaxObjectListFont()
{
    return QApplication::font();
}

QFont Preferences::getDefaultSyntaxGridFont()
{
    QFont font = QApplication::font();
    font.setPointSize(11);
    return font;
}

QFont Preferences::getDefaultSyntaxFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QColor Preferences::getSyntaxCommonColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxCommon", getDefaultSyntaxCommonColor());
}
QColor Preferences::getSyntaxKeywordColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxKeyword", getDefaultSyntaxKeywordColor());
}
QColor Preferences::getSyntaxCommentColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxComment", getDefaultSyntaxCommentColor());
}
QColor Preferences::getSyntaxStringColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxString", getDefaultSyntaxStringColor());
}
QColor Preferences::getSyntaxNumberColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxNumber", getDefaultSyntaxNumberColor());
}
QColor Preferences::getSyntaxBackgroundColor(const QVariantMap &p)
{
    return StoredColor(p, "colorSyntaxBackground", getDefaultSyntaxBackgroundColor());
}
QFont Preferences::getSyntaxObjectListFont(const QVariantMap &p)
{
    return StoredFont(p, "ObjectListFontSyntax", getDefaultSyntaxObjectListFont());
}
QFont Preferences::getSyntaxGridFont(const QVariantMap &p)
{
    return StoredFont(p, "gridFontSyntax", getDefaultSyntaxGridFont());
}
void Preferences::applyGridFont(QWidget *grid)
{
    grid->setFont(getSyntaxGridFont(GetPreferencesDictionary()));
}
QFont Preferences::getSyntaxFont(const QVariantMap &p)
{
    return StoredFont(p, "fontSyntax", getDefaultSyntaxFont());
}

int SortEncoding(const MySQLEncoding &a, const MySQLEncoding &b)
{
    return finderCompare(a.name, b.name);
}

QList<MySQLEncoding> Preferences::encodingListFrom(const QList<StringEncodingInfo> &available)
{
    QList<MySQLEncoding> list;
    for (const StringEncodingInfo &info : available) {
        MySQLEncoding entry;
        entry.name = QString::fromLatin1(info.ianaName && *info.ianaName ? info.ianaName
                                         : info.localizedName            ? info.localizedName
                                                                         : "");
        entry.encoding = info.encoding;
        const bool seen = std::any_of(list.cbegin(), list.cend(),
                                      [&entry](const MySQLEncoding &e) { return e.name == entry.name; });
        if (!seen)
            list.append(entry);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const MySQLEncoding &a, const MySQLEncoding &b) { return SortEncoding(a, b) < 0; });
    return list;
}

const QList<MySQLEncoding> &Preferences::getAllEncodings(QComboBox *popUp, const QString &selection)
{
    static const QList<MySQLEncoding> list = encodingListFrom(AvailableStringEncodings());
    if (popUp) {
        popUp->clear();
        int selected = -1;
        for (int i = 0; i < list.size(); ++i) {
            popUp->addItem(list[i].name);
            if (QString::number(list[i].encoding) == selection)
                selected = i;
        }
        popUp->setCurrentIndex(selected);
    }
    return list;
}

double Preferences::getAutosaveDelay(const QVariantMap &preferences)
{
    const QVariant stored = preferences.value(QStringLiteral("AutosaveDelay"));
    if (!stored.isValid())
        return 30;
    const double v = stored.toDouble();
    if (v < 0)
        return 0;
    if (v == 0 || v == 15 || v == 30 || v == 60 || v == 300)
        return v;
    if (v < 30)
        return 15;
    if (v < 60)
        return 30;
    if (v < 300)
        return 60;
    return 300;
}
