/*
 * Splits qualified names into component lists, joins them back to text, and compares, hashes and
 * serialises them. Joining under a quote syntax quotes each component, and splitting reads quoted
 * ones through ScanQuoteDelimitedValue, which also serves UnwrapPascalString. Encoding and
 * decoding fix the separator to a dot and take the syntax from one global pointer, so both
 * directions must run under the same setting. The batch functions at the end append to or edit the
 * caller's lists.
 */
#include "model/format/NonFlattenPath.h"

#include "model/format/FormatIdent.h"

#include <QHash>

NonFlattenPath NonFlattenPath::initWithComponents(std::initializer_list<QString> components)
{
    return NonFlattenPath(QStringList(components));
}

namespace {
// A negative index counts from the end; -1 when outside.
qsizetype resolve(int64_t index, qsizetype count)
{
    // With 3 components, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and is outside.
    const int64_t i = index < 0 ? count + index : index;
    return (i < 0 || i >= count) ? -1 : static_cast<qsizetype>(i);
}
} // namespace

QString NonFlattenPath::pathComponentAtIndex(int64_t index) const
{
    const qsizetype i = resolve(index, aComponents.size());
    return i < 0 ? QString() : aComponents[i];
}

void NonFlattenPath::setComponentAtIndex(int64_t index, const QString &component)
{
    const qsizetype i = resolve(index, aComponents.size());
    if (i >= 0)
        aComponents[i] = component;
}

void NonFlattenPath::deleteLastPathComponent()
{
    if (!aComponents.isEmpty())
        aComponents.removeLast();
}

void NonFlattenPath::reversePathComponents()
{
    std::reverse(aComponents.begin(), aComponents.end());
}

QString NonFlattenPath::fullPathUnderSeparator(const QString &separator, const QuoteSyntax *qs) const
{
    if (qs == nullptr)
        return aComponents.join(separator);
    QStringList quoted;
    quoted.reserve(aComponents.size());
    for (QString c : aComponents) {
        // An empty search text would match between characters and insert the escape there, so a
        // syntax without quoteText leaves the component as it is.
        if (!qs->quoteText.isEmpty())
            c.replace(qs->quoteText, qs->escapedQuoteText);
        quoted << qs->openingQuote + c + qs->closingQuote;
    }
    return quoted.join(separator);
}

bool NonFlattenPath::splitPath(const QString &text, const QString &separator, const QuoteSyntax *qs,
                               NonFlattenPath *out)
{
    QStringList components;
    // Empty text gives no components at all; the loop below relies on there being a first
    // character.
    if (text.isEmpty()) {
        // no components
    } else if (separator.isEmpty()) {
        components << text;
    } else if (qs == nullptr) {
        components = text.split(separator);
    } else {
        // Doubling is recognised by a two-character escape text that starts with the closing
        // quote, such as ]] for ]. Otherwise the first closing quote ends the component.
        const bool doubled = qs->escapedQuoteText.size() == 2 && qs->escapedQuoteText[0] == qs->closingQuote;
        const qsizetype n = text.size();
        qsizetype pos = 0;
        for (;;) {
            // A quote counts only at a component's start: with double quotes and a dot, "a.b".c
            // gives a.b and c, but x"y.z gives x"y and z.
            if (text[pos] == qs->openingQuote) {
                if (pos == n - 1)
                    return false;
                qsizetype p = pos + 1;
                QString value;
                if (!ScanQuoteDelimitedValue(text, &p, &value, qs->closingQuote, doubled, false, QChar(),
                                             nullptr, 0))
                    return false;
                components << value;
                ++p; // past the closing quote
                if (p == n)
                    break;
                // Only a separator may follow the closing quote, so "a"b is malformed and *out
                // stays untouched.
                if (QStringView(text).mid(p, separator.size()) != separator)
                    return false;
                pos = p + separator.size();
            } else {
                const qsizetype at = text.indexOf(separator, pos);
                if (at < 0) {
                    components << text.mid(pos);
                    break;
                }
                components << text.mid(pos, at - pos);
                pos = at + separator.size();
            }
            // The text ended with a separator: a. gives a and an empty component. Leaving here
            // also keeps text[pos] in range.
            if (pos == n) {
                components << QString("");
                break;
            }
        }
    }
    if (out)
        *out = NonFlattenPath(components);
    return true;
}

int NonFlattenPath::compare(const NonFlattenPath &other) const
{
    const qsizetype common = std::min(aComponents.size(), other.aComponents.size());
    // Runs from the last shared index down, so later components weigh more: {a, z} sorts after {b,
    // c} because z > c. Length decides only when all shared components are equal.
    for (qsizetype i = common; i-- > 0;) {
        const int c = aComponents[i].compare(other.aComponents[i]);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    if (aComponents.size() == other.aComponents.size())
        return 0;
    return aComponents.size() < other.aComponents.size() ? -1 : 1;
}

bool NonFlattenPath::isEqual(const NonFlattenPath &other) const
{
    return this == &other || aComponents == other.aComponents;
}

bool NonFlattenPath::isEqualToString(const QString &text) const
{
    if (!text.isEmpty())
        return false;
    return aComponents.isEmpty() || (aComponents.size() == 1 && aComponents[0].isEmpty());
}

uint64_t NonFlattenPath::hash() const
{
    const qsizetype count = aComponents.size();
    // At most five components are sampled: 2 to 4 give 2, 5 to 8 give 3, 13 or more give 5. Five
    // components read indexes 4, 0 and 3. Paths differing only in an unsampled one share a hash,
    // and isEqual tells them apart.
    qsizetype hashCount = 0;
    if (count == 1)
        hashCount = 1;
    else if (count >= 2)
        hashCount = std::min<qsizetype>(5, (count + 3) / 4 + 1);
    uint64_t hashes[5] = {0, 0, 0, 0, 0};
    // Alternately from the end and from the start: last, first, second to last, second, ...
    for (qsizetype k = 0; k < hashCount; ++k) {
        const qsizetype index = (k % 2 == 0) ? count - 1 - k / 2 : k / 2;
        hashes[k] = static_cast<uint64_t>(qHash(aComponents[index], 0));
    }
    // Bytes are read as signed, so 0xFF subtracts 1 modulo 2^64; their order in memory makes the
    // hash depend on the machine's byte order.
    const auto *bytes = reinterpret_cast<const signed char *>(hashes);
    const size_t size = static_cast<size_t>(hashCount) * sizeof(uint64_t);
    uint64_t h = size;
    for (size_t i = 0; i < size; ++i) {
        h += static_cast<uint64_t>(static_cast<int64_t>(bytes[i]));
        h *= 1025;
        h ^= h >> 6;
    }
    h *= 9;
    h ^= h >> 11;
    h *= 32769;
    return h + static_cast<uint64_t>(count);
}

// Writes at most count strings, fewer when the path ends first; the remaining buffer entries keep
// their old content.
void NonFlattenPath::getComponents(QString *buffer, int64_t minIndex, uint64_t count) const
{
    const qsizetype start = resolve(minIndex, aComponents.size());
    if (start < 0)
        return;
    for (uint64_t i = 0; i < count && start + static_cast<qsizetype>(i) < aComponents.size(); ++i)
        buffer[i] = aComponents[start + static_cast<qsizetype>(i)];
}

void NonFlattenPath::encodeWithCoder(QDataStream &out) const
{
    out << static_cast<quint64>(aComponents.size());
    for (const QString &c : aComponents)
        out << c;
}

NonFlattenPath NonFlattenPath::initWithCoder(QDataStream &in)
{
    quint64 count = 0;
    in >> count;
    QStringList components;
    // The stream checks bound the loop by the data, so an overstated count does not keep it
    // running.
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        QString c;
        in >> c;
        components << c;
    }
    return NonFlattenPath(components);
}

HashedTuple::HashedTuple(const QVariantList &list) : values(list)
{
    if (values.isEmpty())
        return;
    const QVariant &first = values.first();
    if (first.metaType() == QMetaType::fromType<NonFlattenPath>())
        hashValue = first.value<NonFlattenPath>().hash();
    else
        hashValue = static_cast<uint64_t>(qHash(first.toString(), 0));
}

QString HashedTuple::description() const
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << (v.metaType() == QMetaType::fromType<NonFlattenPath>()
                      ? v.value<NonFlattenPath>().description()
                      : v.toString());
    return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(", ")));
}

bool ScanQuoteDelimitedValue(const QString &text, qsizetype *position, QString *value, QChar closingQuote,
                             bool doubledQuoteIsQuote, bool usesEscape, QChar escapeCharacter,
                             const unsigned char *translationTable, qsizetype tableLength)
{
    QString read;
    qsizetype p = *position;
    const qsizetype n = text.size();
    bool found = false;
    while (p < n) {
        const QChar c = text[p];
        // Tested before the escape character, so the closing rule wins if both are the same. With
        // doubling, a""b" reads a"b and stops at the last quote, while a"" finds no closing quote.
        if (c == closingQuote) {
            if (doubledQuoteIsQuote && p + 1 < n && text[p + 1] == closingQuote) {
                read += closingQuote;
                p += 2;
                continue;
            }
            found = true;
            break;
        }
        if (usesEscape && c == escapeCharacter) {
            if (p + 1 >= n) {
                p = n;
                break;
            }
            QChar next = text[p + 1];
            // An entry of 255, or a character beyond the table, means no translation: the escaped
            // character stands for itself.
            if (translationTable != nullptr && next.unicode() < tableLength &&
                translationTable[next.unicode()] != 255)
                next = QChar(translationTable[next.unicode()]);
            read += next;
            p += 2;
            continue;
        }
        read += c;
        ++p;
    }
    *position = found ? p : n;
    if (value)
        *value = read;
    return found;
}

QString WrapPascalString(const QString &text, QChar quote)
{
    return quote + QString(text).replace(QString(quote), QString(2, quote)) + quote;
}

QString UnwrapPascalString(const QString &text, QChar quote)
{
    if (text.size() <= 1 || text.front() != quote || text.back() != quote)
        return QString();
    qsizetype p = 1;
    QString value;
    // The closing quote found must be the last character: 'a'b' stops at index 2 of 0 to 4 and
    // gives null.
    if (!ScanQuoteDelimitedValue(text, &p, &value, quote, true, false, QChar(), nullptr, 0) ||
        p != text.size() - 1)
        return QString();
    // The scan leaves a null string for an empty quoted value; it is made non-null because null
    // means failure here.
    return value.isNull() ? QString("") : value;
}

QString EncodedStringFromPath(const NonFlattenPath &path)
{
    return path.fullPathUnderSeparator(QStringLiteral("."), g_UserDefaultsQuoteSyntax);
}

bool DecodedPathFromString(const QString &text, NonFlattenPath *out)
{
    return NonFlattenPath::splitPath(text, QStringLiteral("."), g_UserDefaultsQuoteSyntax, out);
}

void ComputeStringsFromPaths(QStringList &output, const QList<NonFlattenPath> &paths, bool lastComponentOnly)
{
    for (const NonFlattenPath &p : paths)
        output << (lastComponentOnly ? p.lastPathComponent() : EncodedStringFromPath(p));
}

void ComputePathsFromStrings(QList<NonFlattenPath> &output, const QStringList &strings, bool singleComponent)
{
    // Skipped strings add nothing, so indexes in output need not match those in strings.
    for (const QString &s : strings) {
        NonFlattenPath p;
        if (singleComponent)
            p = NonFlattenPath(QStringList{s});
        else if (!DecodedPathFromString(s, &p))
            continue; // malformed text gives no path
        output << p;
    }
}

int64_t ConstrainedPathsCompletion(QList<NonFlattenPath> &paths, int64_t targetLengthSpec,
                                   uint64_t numAvailable, const QStringList &leading1,
                                   const QStringList &leading2, int64_t *position)
{
    // The available leading components, outermost first: the first array, continued by the second.
    const QStringList available = (leading1 + leading2).mid(0, static_cast<qsizetype>(numAvailable));
    // A negative spec is the full length wanted; otherwise it counts components beyond the
    // available ones. With 2 available, -2 gives 2 and 1 gives 3.
    const int64_t target =
        targetLengthSpec < 0 ? -targetLengthSpec : targetLengthSpec + static_cast<int64_t>(numAvailable);
    int64_t failed = 0;
    for (qsizetype i = position && *position > 0 ? static_cast<qsizetype>(*position) : 0; i < paths.size();
         ++i) {
        const int64_t have = static_cast<int64_t>(paths[i].numComponents());
        if (have >= target)
            continue;
        const int64_t missing = target - have;
        if (missing > available.size()) {
            ++failed;
            // With position given, the first path that cannot be completed ends the run, and a
            // later call can resume at its index; earlier paths stay changed. Without it, failures
            // are only counted.
            if (position) {
                *position = i;
                return failed;
            }
            continue;
        }
        // Takes the innermost available components: with db and schema available and target 2, {t}
        // becomes {schema, t}.
        paths[i].setComponentsWithArray(available.mid(available.size() - missing) +
                                        paths[i].pathComponents());
    }
    if (position)
        *position = -1;
    return failed;
}
