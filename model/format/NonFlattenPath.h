#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

struct QuoteSyntax;

// A qualified name (database, schema, table, column) as an ordered list of components, split from and
// joined to text under a quote syntax so that a component may hold the separator.
class NonFlattenPath
{
public:
    NonFlattenPath() = default;
    explicit NonFlattenPath(const QStringList &components) : aComponents(components) {}
    static NonFlattenPath initWithArray(const QStringList &components) { return NonFlattenPath(components); }
    static NonFlattenPath initWithComponents(std::initializer_list<QString> components);

    QStringList pathComponents() const { return aComponents; }
    uint64_t numComponents() const { return static_cast<uint64_t>(aComponents.size()); }
    QString lastPathComponent() const { return aComponents.isEmpty() ? QString() : aComponents.last(); }
    // A negative index counts from the end; outside the path: a null text.
    QString pathComponentAtIndex(int64_t index) const;
    void setComponentAtIndex(int64_t index, const QString &component);
    void appendPathComponent(const QString &component) { aComponents.append(component); }
    void deleteLastPathComponent();
    void reversePathComponents();
    QString fullPathUnderSeparator(const QString &separator, const QuoteSyntax *quoteSyntax) const;
    QString fullPathUnderSeparator(const QString &separator) const
    {
        return fullPathUnderSeparator(separator, nullptr);
    }
    QString description() const { return aComponents.join(QLatin1Char('%')); }
    // Null (ok == false) when the text is malformed.
    static bool splitPath(const QString &text, const QString &separator, const QuoteSyntax *quoteSyntax,
                          NonFlattenPath *out);
    int compare(const NonFlattenPath &other) const;
    bool isEqual(const NonFlattenPath &other) const;
    bool isEqualToString(const QString &text) const;
    uint64_t hash() const;
    bool operator==(const NonFlattenPath &other) const { return isEqual(other); }

    // ExtendedPathAccess
    void setComponentsWithArray(const QStringList &components) { aComponents = components; }
    void getComponents(QString *buffer, int64_t minIndex, uint64_t count) const;

    void encodeWithCoder(QDataStream &out) const;
    static NonFlattenPath initWithCoder(QDataStream &in);

private:
    QStringList aComponents;
};

Q_DECLARE_METATYPE(NonFlattenPath)

inline size_t qHash(const NonFlattenPath &path, size_t seed = 0)
{
    return static_cast<size_t>(path.hash()) ^ seed;
}

// An immutable list used as a key; the hash is that of the first value.
class HashedTuple
{
public:
    HashedTuple() = default;
    explicit HashedTuple(const QVariantList &values);
    QVariantList allValues() const { return values; }
    uint64_t hash() const { return hashValue; }
    bool isEqual(const HashedTuple &other) const
    {
        return hashValue == other.hashValue && values == other.values;
    }
    bool operator==(const HashedTuple &other) const { return isEqual(other); }
    QString description() const;

private:
    QVariantList values;
    uint64_t hashValue = 0;
};

inline size_t qHash(const HashedTuple &tuple, size_t seed = 0)
{
    return static_cast<size_t>(tuple.hash()) ^ seed;
}

// Reads a quoted value from *position up to the closing quote. YES when it was found (position then at
// the closing quote); otherwise position at the end. The value read is handed out either way.
bool ScanQuoteDelimitedValue(const QString &text, qsizetype *position, QString *value, QChar closingQuote,
                             bool doubledQuoteIsQuote, bool usesEscape, QChar escapeCharacter,
                             const unsigned char *translationTable, qsizetype tableLength);
QString WrapPascalString(const QString &text, QChar quote);
// Null when the text is not exactly one quoted value.
QString UnwrapPascalString(const QString &text, QChar quote);
QString EncodedStringFromPath(const NonFlattenPath &path);
bool DecodedPathFromString(const QString &text, NonFlattenPath *out);
void ComputeStringsFromPaths(QStringList &output, const QList<NonFlattenPath> &paths, bool lastComponentOnly);
void ComputePathsFromStrings(QList<NonFlattenPath> &output, const QStringList &strings, bool singleComponent);
int64_t ConstrainedPathsCompletion(QList<NonFlattenPath> &paths, int64_t targetLengthSpec,
                                   uint64_t numAvailable, const QStringList &leading1,
                                   const QStringList &leading2, int64_t *position);
