/*
 * Turns plain values from the wizard's pages into answers: which source field feeds a target,
 * which modes and types are offered, what a locale format implies, and where a profile is saved.
 * The functions keep no state between calls; the matching and check functions write straight into
 * the field objects they are given, and the others return a result. Unusable input gives an empty
 * string, -1 or a default, so callers must test for these.
 */
#include "transfer/wizard/ImportWizardRules.h"

#include "Common/ServerType.h"
#include "model/TAdmFileNames.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportFieldMapping.h"

#include <QDir>
#include <QFileInfo>

void SmartMatchAll(ImportFieldMapping &mapping)
{
    for (const auto &target : mapping.getTargetFields()) {
        // Cleared first, so a target with no equal name ends unmatched instead of keeping an
        // earlier choice.
        target->setSourceField(nullptr);
        const QString name = target->getName().toUpper();
        // There is no early exit, which is what lets the last equal name win.
        for (const auto &source : mapping.getSourceFields())
            if (source->getName().toUpper() == name)
                target->setSourceField(source.get());
    }
}

void DirectMatchAll(ImportFieldMapping &mapping)
{
    const auto &targets = mapping.getTargetFields();
    const auto &sources = mapping.getSourceFields();
    // Pairs only up to the shorter list: with 5 targets and 3 sources, targets 3 and 4 are not
    // touched and keep what they had.
    for (qsizetype i = 0; i < targets.size() && i < sources.size(); ++i)
        targets[i]->setSourceField(sources[i].get());
}

void UnmatchAll(ImportFieldMapping &mapping)
{
    for (const auto &target : mapping.getTargetFields())
        target->setSourceField(nullptr);
}

// New tables count towards the key test too. An existing keyed table beside a new one without a
// key gives {true, false, false, false, true}, and an empty list leaves only the first mode.
std::array<bool, 5> EnabledImportModes(const QList<ImportTargetState> &targets)
{
    bool anyExisting = false;
    bool allKeyed = true;
    for (const ImportTargetState &target : targets) {
        anyExisting = anyExisting || !target.newTable;
        allKeyed = allKeyed && target.hasKey;
    }
    const bool keyed = anyExisting && allKeyed;
    return {true, keyed, keyed, keyed, anyExisting};
}

void ApplyImportCheckOption(int tag, const QList<ImportSourceField *> &all, const QList<int> &selectedRows)
{
    QList<ImportSourceField *> fields;
    if (tag & kCheckOptionSelectedOnly) {
        // Rows outside the list are skipped. A row listed twice is handled twice, so inverting
        // would cancel itself.
        for (int row : selectedRows)
            if (row >= 0 && row < all.size())
                fields << all[row];
    } else {
        fields = all;
    }
    for (ImportSourceField *field : fields) {
        // Tag 6 is 4 + 2, so it inverts the selected rows only.
        switch (tag & 3) {
        case 0:
            field->setUsed(true);
            break;
        case 1:
            field->setUsed(false);
            break;
        case 2:
            field->setUsed(!field->getUsed());
            break;
        default:
            break;
        }
    }
}

QStringList ImportFieldTypeList(QStringList types, int32_t serverType)
{
    if (serverType == kServerTypeOracle)
        types.removeAll(QStringLiteral("BFILE"));
    return types;
}

namespace {

// Case matters here. Each letter in the date scan's fieldChars needs a case, or its run drops out
// of the order.
QChar OrderLetterOf(QChar field)
{
    switch (field.unicode()) {
    case 'D':
    case 'F':
    case 'd':
    case 'g':
        return QLatin1Char('D');
    case 'Y':
    case 'u':
    case 'y':
        return QLatin1Char('Y');
    case 'L':
    case 'M':
        return QLatin1Char('M');
    default:
        return QChar();
    }
}

} // namespace

// "dd.MM.yyyy" gives the runs dd, MM and yyyy, hence order "DMY" and delimiter '.'.
ImportDateFormatScan ScanShortDateFormat(const QString &format)
{
    static const QString fieldChars = QStringLiteral("yYuMLdDFg");
    ImportDateFormatScan scan{QString(), QLatin1Char('/')};
    qsizetype at = 0;
    const auto skipOther = [&] {
        const qsizetype from = at;
        while (at < format.size() && !fieldChars.contains(format[at]))
            ++at;
        return format.mid(from, at - from);
    };
    const auto run = [&] {
        const qsizetype from = at;
        while (at < format.size() && fieldChars.contains(format[at]))
            ++at;
        return format.mid(from, at - from);
    };
    skipOther();
    QStringList runs;
    QStringList between;
    for (int i = 0; i < 3; ++i) {
        runs << run();
        if (i < 2)
            between << skipOther();
    }
    // A blank would sit unseen in the field and be taken in front of whatever the user types.
    const QString shown = between.first().trimmed();
    // Only the first character counts, so ". " between fields gives '.'.
    if (!shown.isEmpty())
        scan.delimiter = shown.front();
    QString order;
    // Fields with nothing between them form one run: "yyyyMMdd" leaves the second run empty, and
    // the order stays empty with '/' as delimiter.
    for (const QString &text : runs) {
        if (text.isEmpty())
            return scan;
        const QChar letter = OrderLetterOf(text.front());
        if (!letter.isNull())
            order += letter;
    }
    scan.order = order;
    return scan;
}

ImportRowDefaults ImportRowDefaultsOfType(int32_t type)
{
    if (type == kImportCSV || type == kImportText)
        return {QStringLiteral("1"), QStringLiteral("2")};
    return {};
}

QChar ScanShortTimeFormat(const QString &format)
{
    static const QString fieldChars = QStringLiteral("hHKkmsSA");
    qsizetype at = 0;
    while (at < format.size() && !fieldChars.contains(format[at]))
        ++at;
    while (at < format.size() && fieldChars.contains(format[at]))
        ++at;
    // "HH.mm" gives '.', while "HHmm" runs to its end and gives ':'.
    return at < format.size() ? format[at] : QLatin1Char(':');
}

const QStringList &ImportDateOrderKeys()
{
    static const QStringList keys = {"mdy", "dmy", "ymd", "ydm", "dym", "myd"};
    return keys;
}

int NearestChooserItem(const QStringList &items, const QString &text, bool *exact)
{
    *exact = false;
    if (items.isEmpty())
        return -1;
    if (const qsizetype equal = items.indexOf(text); equal >= 0) {
        *exact = true;
        return static_cast<int>(equal);
    }
    // Case-sensitive, and the first hit wins: "UTF-1" in {"UTF-8", "UTF-16"} gives 1. Empty text
    // is a prefix of everything, so it gives 0.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].startsWith(text) || text.startsWith(items[i]))
            return static_cast<int>(i);
    return 0;
}

QString ImportProfileSavePath(const QString &folder, const QString &name, const QString &ext)
{
    if (name.trimmed().isEmpty() || name.contains(QChar(0)) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')))
        return QString();
    const QString file = NameWithReplacedExtension(name, ext);
    const QString path = QDir(folder).filePath(file);
    // Tested on the finished path, after the extension is replaced. Both sides are made absolute
    // and cleaned, so a trailing slash or ".." in folder makes no difference. Names starting with
    // a dot are refused as well.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) !=
            QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ||
        file.startsWith(QLatin1Char('.')))
        return QString();
    return path;
}
