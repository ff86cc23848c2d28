/*
 * Orders text by ICU's collation rules for the system's locale or one set by
 * setFinderCompareLocale. Each thread has its own collator and its own key cache; a shared
 * generation counter tells them when the locale changed. finderCompare compares cached sort keys
 * while a FinderSortKeyScope is open on the thread, and otherwise asks the collator directly.
 * PlainTextCompare stands apart and uses neither locale nor collator.
 */
#include "platform/FinderCompare.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <memory>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>

namespace {

QMutex localeMutex;
QString pinnedLocale;
std::atomic<int> localeGeneration{0};

// The mutex guards pinnedLocale against a change from another thread while it is copied. An empty
// one means the system's locale.
QByteArray CollationLocale()
{
    QMutexLocker lock(&localeMutex);
    return (pinnedLocale.isEmpty() ? QLocale::system().name() : pinnedLocale).toLatin1();
}

struct CollatorCloser
{
    void operator()(UCollator *collator) const { ucol_close(collator); }
};

// One collator per thread (a collator must not be shared), reopened when the locale changes.
UCollator *ThreadCollator()
{
    thread_local std::unique_ptr<UCollator, CollatorCloser> collator;
    thread_local int generation = -1;
    // Read before the locale is: if a change slips in between, the collator carries the older
    // number and is reopened at the next call. Read afterwards, it could mark an old collator as
    // current.
    const int current = localeGeneration.load();
    if (!collator || generation != current) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open(CollationLocale().constData(), &status));
        if (U_FAILURE(status) || !collator) {
            // ICU functions do nothing when handed a failure status, so it is reset before the
            // second try.
            status = U_ZERO_ERROR;
            collator.reset(ucol_open("", &status));
        }
        generation = current;
        if (!collator)
            return nullptr;
        UErrorCode ignored = U_ZERO_ERROR;
        // Digit runs compare by value, so "file2" comes before "file10". Normalization makes
        // composed and decomposed accents equal, spaces and punctuation count, and the tertiary
        // level keeps upper and lower case apart.
        ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &ignored);
        ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &ignored);
        ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &ignored);
        ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_TERTIARY, &ignored);
    }
    return collator.get();
}

// Full-width and half-width forms become their ordinary forms; the collator alone would tell them
// apart at the tertiary level, which also keeps case.
QString WidthFolded(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status))
        return text;
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        // A surrogate pair is looked up as one code point; a lone surrogate is copied unchanged.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const int type = u_getIntPropertyValue(UChar32(c), UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString mapping;
        // Only wide and narrow mappings are applied: U+FF21 becomes "A", while a circled digit
        // stays as it is, which full NFKC would not allow.
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkc->getRawDecomposition(UChar32(c), mapping))
            folded += QString(reinterpret_cast<const QChar *>(mapping.getBuffer()), mapping.length());
        else
            folded += text.mid(i, units);
        i += units;
    }
    return folded;
}

// A cheap test that spares most Latin text the folding. The lowest wide form is U+3000, the
// ideographic space; a true answer for text with nothing to fold costs only time.
bool NeedsWidthFold(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000 || c.isSurrogate())
            return true;
    }
    return false;
}

// The keys of an open FinderSortKeyScope, made under one locale.
struct ScopedSortKeys
{
    int depth = 0;
    int generation = -1;
    QHash<QString, QByteArray> keys;
};

// Being thread-local, the cache needs no lock, but a scope must end on the thread that began it.
ScopedSortKeys &ThreadSortKeys()
{
    thread_local ScopedSortKeys keys;
    return keys;
}

// Comparing two of these keys byte by byte gives the collator's order. Without a collator the key
// is the folded text in UTF-8.
QByteArray MadeSortKey(const QString &text)
{
    UCollator *collator = ThreadCollator();
    const QString folded = NeedsWidthFold(text) ? WidthFolded(text) : text;
    if (!collator)
        return folded.toUtf8();
    const auto *units = reinterpret_cast<const UChar *>(folded.utf16());
    QByteArray key(64, Qt::Uninitialized);
    int32_t length = ucol_getSortKey(collator, units, int32_t(folded.size()),
                                     reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    // ICU returns the length it needs, terminator included. If that is 90, the 64-byte buffer
    // grows to 90, the key is made again, and 89 bytes remain after the trim.
    if (length > key.size()) {
        key.resize(length);
        length = ucol_getSortKey(collator, units, int32_t(folded.size()),
                                 reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    }
    // The key ends with its terminating zero byte, which is no part of the order.
    key.resize(std::max(0, length - 1));
    return key;
}

// The key of text from the open scope, made on first use; false without a scope or a collator.
bool ScopedSortKey(const QString &text, QByteArray &key)
{
    ScopedSortKeys &scope = ThreadSortKeys();
    if (scope.depth == 0 || !ThreadCollator())
        return false;
    // Keys made under different locales cannot be compared with each other, so a change empties
    // the cache.
    if (scope.generation != localeGeneration.load()) {
        scope.keys.clear();
        scope.generation = localeGeneration.load();
    }
    auto it = scope.keys.find(text);
    if (it == scope.keys.end())
        it = scope.keys.insert(text, MadeSortKey(text));
    key = *it;
    return true;
}

} // namespace

FinderSortKeyScope::FinderSortKeyScope()
{
    ++ThreadSortKeys().depth;
}

FinderSortKeyScope::~FinderSortKeyScope()
{
    ScopedSortKeys &scope = ThreadSortKeys();
    // Scopes may nest: only the outermost one frees the keys.
    if (--scope.depth == 0)
        scope.keys.clear();
}

void setFinderCompareLocale(const QString &locale)
{
    {
        QMutexLocker lock(&localeMutex);
        pinnedLocale = locale;
    }
    // Raised after the locale is stored, so a thread that sees the new number also finds the new
    // locale.
    ++localeGeneration;
}

int finderCompare(const QString &left, const QString &right)
{
    QByteArray leftKey, rightKey;
    // Fails without a scope or a collator; the code below then compares the texts themselves.
    if (ScopedSortKey(left, leftKey) && ScopedSortKey(right, rightKey)) {
        const int order = leftKey.compare(rightKey);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    UCollator *collator = ThreadCollator();
    const QString a = NeedsWidthFold(left) ? WidthFolded(left) : left;
    const QString b = NeedsWidthFold(right) ? WidthFolded(right) : right;
    if (!collator) {
        const int order = a.compare(b);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    const UCollationResult order =
        ucol_strcoll(collator, reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                     reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return order == UCOL_EQUAL ? 0 : (order == UCOL_LESS ? -1 : 1);
}

// Works with or without a scope. Keys a caller stores are comparable only while the locale stays
// the same.
QByteArray finderSortKey(const QString &text)
{
    QByteArray key;
    return ScopedSortKey(text, key) ? key : MadeSortKey(text);
}

int finderCompare(const QString *left, const QString *right)
{
    // A null pointer sorts before any string, and two nulls are equal.
    if (!left || !right)
        return !left && !right ? 0 : (!left ? -1 : 1);
    return finderCompare(*left, *right);
}

int PlainTextCompare(const QString &a, const QString &b)
{
    // Code points are compared, not UTF-16 units: U+1F600 comes after U+FF21, although its first
    // unit, D83D, is lower. Form C makes both spellings of an accented letter equal.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    const auto [l, r] = std::mismatch(left.cbegin(), left.cend(), right.cbegin(), right.cend());
    if (l != left.cend() && r != right.cend())
        return *l < *r ? -1 : 1;
    // One text is a prefix of the other here, and the shorter comes first: "ab" before "abc".
    return l != left.cend() ? 1 : r != right.cend() ? -1 : 0;
}
