#include "transfer/export/ExportRules.h"

#include <QFileInfo>

#include <ctime>

namespace {

const char *const kExportTypeExtensions[7] = {"csv", "txt", "xml", "json", "dbf", "xls", "xlsx"};

struct StampPattern
{
    const char *title;
    const char *format;
};
const StampPattern kStampPatterns[] = {
    {"YYYYMMDDHHNNSS", "%Y%m%d%H%M%S"},
    {"YYYY-MM-DD", "%Y-%m-%d"},
    {"DD-MM-YYYY", "%d-%m-%Y"},
    {"MM-DD-YYYY", "%m-%d-%Y"},
    {"YYYY-MM-DD-HHNNSS", "%Y-%m-%d-%H%M%S"},
    {"YYYY-MM-DD-HHNNSSAM/PM", "%Y-%m-%d-%I%M%S%p"},
    {"YYYY-MM-DD-HH-NN-SS", "%Y-%m-%d-%H-%M-%S"},
    {"YYYY-MM-DD HHNNSS", "%Y-%m-%d %H%M%S"},
};

QChar DatePartLetter(QChar c)
{
    switch (c.unicode()) {
    case 'D':
    case 'F':
    case 'd':
    case 'g':
        return QChar('D');
    case 'Y':
    case 'u':
    case 'y':
        return QChar('Y');
    case 'L':
    case 'M':
        return QChar('M');
    default:
        return QChar();
    }
}

} // namespace

QString ExportFileExtensionOfType(int type)
{
    return QString::fromLatin1(type >= 0 && type < 7 ? kExportTypeExtensions[type]
                                                     : kExportTypeExtensions[0]);
}

QString ExportNameWithoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString ExportNameWithExtension(const QString &name, const QString &extension)
{
    const QString base = ExportNameWithoutExtension(name);
    if (name.isEmpty() || base.isEmpty())
        return name;
    return base + '.' + extension;
}

QStringList ExportTimestampPatterns()
{
    QStringList titles;
    for (const StampPattern &pattern : kStampPatterns)
        titles.append(QString::fromLatin1(pattern.title));
    return titles;
}

QString ExportTimestampFormat(const QString &title)
{
    for (const StampPattern &pattern : kStampPatterns)
        if (title == QLatin1String(pattern.title))
            return QString::fromLatin1(pattern.format);
    return QStringLiteral("%Y%m%d");
}

QString ExportFormatTime(const QString &title, const QDateTime &when)
{
    const time_t seconds = static_cast<time_t>(when.toSecsSinceEpoch());
    struct tm local;
    localtime_r(&seconds, &local);
    char text[64];
    const size_t n = strftime(text, sizeof text, ExportTimestampFormat(title).toLatin1().constData(), &local);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

QString ExportStampedName(const QString &name, const QString &stamp)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return name + '_' + stamp;
    return name.left(dot) + '_' + stamp + name.mid(dot);
}

QString ExportSafeFileName(const QString &name)
{
    QString last = name;
    last.replace('\\', '/');
    last = last.section('/', -1);
    while (last.startsWith('.'))
        last.remove(0, 1);
    return last;
}

ExportDateScan ExportScanDateFormat(const QString &format)
{
    static const QString partCharacters = QStringLiteral("yYuMLdDFg");
    ExportDateScan scan{QString(), QChar('/')};
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n && !partCharacters.contains(format[i]))
        ++i;
    QString letters;
    bool delimiterFound = false;
    for (int part = 0; part < 3 && i < n; ++part) {
        const QChar first = format[i];
        while (i < n && partCharacters.contains(format[i]))
            ++i;
        const QChar letter = DatePartLetter(first);
        if (!letter.isNull())
            letters += letter;
        const qsizetype separatorStart = i;
        while (i < n && !partCharacters.contains(format[i]))
            ++i;
        if (!delimiterFound && i > separatorStart && format[separatorStart] != '\'') {
            scan.dateDelimiter = format[separatorStart];
            delimiterFound = true;
        }
    }
    if (letters.size() == 3)
        scan.order = letters;
    return scan;
}

QChar ExportScanTimeFormat(const QString &format)
{
    static const QString timeCharacters = QStringLiteral("hHKkmsSA");
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n && !timeCharacters.contains(format[i]))
        ++i;
    while (i < n && timeCharacters.contains(format[i]))
        ++i;
    if (i < n && i > 0)
        return format[i];
    return QChar(':');
}

QString ExportLogLine(const char *pattern, const QString &a, const QString &b)
{
    // The pattern decides how many values it takes: an unnamed object still fills its "%2" (with nothing).
    QString line = QString::fromLatin1(pattern);
    if (line.contains(QLatin1String("%2")))
        return line.arg(a, b);
    if (line.contains(QLatin1String("%1")))
        return line.arg(a);
    return line;
}
