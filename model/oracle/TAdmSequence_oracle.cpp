/*
 * Carries a sequence between the Oracle dictionary, its designer and SQL. GetSequenceInfo fills
 * the fields from ALL_SEQUENCES; a copy made by copySequence can then be set against the loaded
 * object by compare, and GetAddChangeSQL writes the differences as one statement, returned as text
 * and not run here. The order and cache switches are private fields of this class, the other
 * values belong to the base. Schema and connection are looked up anew at each use, and either may
 * be absent.
 */
#include "model/oracle/TAdmSequence_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmObjectSpace.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kSequenceDesigner("SequenceDesign");
// The cache size the server gives a sequence created without one.
constexpr const char *kOracleDefaultSequenceCache = "20";
} // namespace

namespace {
// The placeholders stand without quotes, so FormatValue has to supply each complete literal. The
// selected column names are also the keys GetSequenceInfo reads from the row, so the two change
// together.
const QString kSequenceInfoQuery = QStringLiteral(
    "SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER FROM "
    "SYS.ALL_SEQUENCES WHERE SEQUENCE_OWNER = %1 AND SEQUENCE_NAME = %2");

QString cycleWord(bool cycle)
{
    return cycle ? QStringLiteral(" CYCLE") : QStringLiteral(" NOCYCLE");
}
QString orderWord(bool order)
{
    return order ? QStringLiteral(" ORDER") : QStringLiteral(" NOORDER");
}
} // namespace

std::shared_ptr<TAdmSequence> TAdmSequence_oracle::copySequence() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    // The cast is unchecked: it relies on the factory giving an Oracle sequence for this object's
    // context. The connection is preferred as that context, with getSQLContext as the fallback.
    auto copy = std::static_pointer_cast<TAdmSequence_oracle>(
        TAdmSequence::GetInstanceByContext(connection ? connection : getSQLContext()));
    copySequenceFieldsTo(*copy);
    // These two values are declared in this class, so they are set here beside the base's field
    // copy.
    copy->m_order = m_order;
    copy->m_hasCache = m_hasCache;
    return copy;
}

QString TAdmSequence_oracle::sequenceInfoStatement(const QString &owner, const QString &name,
                                                   const FormatContext *context)
{
    // Both values go into one arg call, which replaces the placeholders in a single pass: an owner
    // named A%2 stays as it is instead of receiving the sequence name.
    return kSequenceInfoQuery.arg(FormatValue(owner, context), FormatValue(name, context));
}

DefinitionRead TAdmSequence_oracle::GetSequenceInfo()
{
    // An unnamed sequence, such as one still being created, has nothing to read and counts as
    // completely read.
    if (name().isEmpty())
        return DefinitionRead::whole();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!schema || !connection)
        return DefinitionRead::failed(QString());
    QVariantList rows;
    if (const RowsOutcome outcome = OracleDictionary::readRows(
            connection.get(), sequenceInfoStatement(schema->name(), name(), connection.get()), false, &rows);
        !outcome.isComplete())
        return DefinitionRead::of(outcome);
    // No row is not a failure: the fields keep their values and the read is still reported as
    // whole.
    if (!rows.isEmpty()) {
        const QVariantMap row = rows.first().toMap();
        setMinValue(OracleDictionary::rowText(row, "MIN_VALUE"));
        setMaxValue(OracleDictionary::rowText(row, "MAX_VALUE"));
        setIncrementBy(OracleDictionary::rowText(row, "INCREMENT_BY"));
        setCache(OracleDictionary::rowText(row, "CACHE_SIZE"));
        setLastNumber(OracleDictionary::rowText(row, "LAST_NUMBER"));
        setCycle(OracleDictionary::rowFlag(row, "CYCLE_FLAG", "Y"));
        m_order = OracleDictionary::rowFlag(row, "ORDER_FLAG", "Y");
        // Must follow setCache, since it tests the size just stored: "0" means NOCACHE, while "20"
        // switches caching on.
        m_hasCache = cache() != QLatin1String("0");
    }
    return DefinitionRead::whole();
}

// Leaves lastNumber out, because that number moves whenever the sequence is used and would show a
// change nobody made.
int TAdmSequence_oracle::compare(const TAdmSequence &loaded) const
{
    const bool differs = !compareString(incrementBy(), loaded.incrementBy()) ||
                         !compareString(maxValue(), loaded.maxValue()) ||
                         !compareString(minValue(), loaded.minValue()) ||
                         !compareString(cache(), loaded.cache()) || cycle() != loaded.cycle() ||
                         order() != loaded.order() || hasCache() != loaded.hasCache();
    return differs ? TAdmCompareChanged : TAdmCompareUnchanged;
}

// With loaded null every setting is written out; otherwise only those that differ from loaded. An
// increment of 5 changed to 10, all else equal, gives the ALTER head followed by " INCREMENT BY
// 10".
QString TAdmSequence_oracle::GetAddChangeSQL(const TAdmSequence *loaded, const QString &givenName,
                                             bool includeSchemaName) const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const FormatContext *context = connection ? connection.get() : getSQLContext().get();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // Only a null givenName falls back to the object's own name; an empty but non-null one is used
    // as given.
    const QString sequenceName = givenName.isNull() ? name() : givenName;
    const QString keyword = loaded ? QStringLiteral("ALTER") : QStringLiteral("CREATE");
    const QString head =
        includeSchemaName
            ? QStringLiteral("%1 SEQUENCE %2.%3")
                  .arg(keyword, FormatIdent(schema ? schema->name() : QStringLiteral(""), context),
                       FormatIdent(sequenceName, context))
            : QStringLiteral("%1 SEQUENCE %2").arg(keyword, FormatIdent(sequenceName, context));

    QString clauses;
    if (!loaded) {
        if (!incrementBy().isEmpty())
            clauses += QStringLiteral(" INCREMENT BY ") + incrementBy();
        // START WITH belongs to CREATE alone, so a changed lastNumber yields nothing in the ALTER
        // part below.
        if (!lastNumber().isEmpty())
            clauses += QStringLiteral(" START WITH ") + lastNumber();
        // An empty limit is written as NOMAXVALUE, so clearing the field has a statement of its
        // own; the minimum works alike.
        clauses +=
            maxValue().isEmpty() ? QStringLiteral(" NOMAXVALUE") : QStringLiteral(" MAXVALUE ") + maxValue();
        clauses +=
            minValue().isEmpty() ? QStringLiteral(" NOMINVALUE") : QStringLiteral(" MINVALUE ") + minValue();
        clauses += cycleWord(cycle());
        if (!hasCache())
            clauses += QStringLiteral(" NOCACHE");
        else if (!cache().isEmpty())
            clauses += QStringLiteral(" CACHE ") + cache();
        clauses += orderWord(order());
        return head + clauses;
    }

    // A cleared increment is passed over, as INCREMENT BY has no form without a number.
    if (incrementBy() != loaded->incrementBy() && !incrementBy().isEmpty())
        clauses += QStringLiteral(" INCREMENT BY ") + incrementBy();
    if (maxValue() != loaded->maxValue())
        clauses +=
            maxValue().isEmpty() ? QStringLiteral(" NOMAXVALUE") : QStringLiteral(" MAXVALUE ") + maxValue();
    if (minValue() != loaded->minValue())
        clauses +=
            minValue().isEmpty() ? QStringLiteral(" NOMINVALUE") : QStringLiteral(" MINVALUE ") + minValue();
    if (cycle() != loaded->cycle())
        clauses += cycleWord(cycle());
    if (hasCache() && !loaded->hasCache() && cache().isEmpty()) {
        // No Cache cleared with no size given: the server's default size, not a choice silently dropped.
        clauses += QStringLiteral(" CACHE ") + QLatin1String(kOracleDefaultSequenceCache);
    } else if (hasCache() == loaded->hasCache() || hasCache()) {
        // A changed size is written only when there is one; CACHE without a number is not valid
        // SQL.
        if (cache() != loaded->cache() && !cache().isEmpty())
            clauses += QStringLiteral(" CACHE ") + cache();
    } else if (loaded->hasCache()) {
        clauses += QStringLiteral(" NOCACHE");
    }
    if (order() != loaded->order())
        clauses += orderWord(order());
    // The head alone would be an ALTER that changes nothing, so no clauses means an empty string.
    return clauses.isEmpty() ? QStringLiteral("") : head + clauses;
}

bool TAdmSequence_oracle::rename(const QString &newName)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // An unchanged name or a missing schema returns false before any statement is attempted.
    if (newName == name() || !schema)
        return false;
    return schema->RenameEntity(FormatIdent(name(), sharedConnection().get()), QStringLiteral("SEQUENCE"),
                                newName, QStringLiteral(""));
}

bool TAdmSequence_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kSequenceDesigner, this);
}

bool TAdmSequence_oracle::openDesignView(QObject *)
{
    // shared_from_this requires that a shared_ptr already owns this sequence.
    return OpenOracleDesigner({kSequenceDesigner, shared_from_this(), sharedConnection(), {}});
}

namespace {
// Same order as the values of getObjectValues, which are paired with these labels by position: a
// new entry needs its counterpart at the same place there.
const char *const kSequenceLabelKeys[] = {"sequencename", "min_value",  "max_value",  "increment_by",
                                          "cycle_flag",   "order_flag", "cache_size", "last_number"};
} // namespace

QStringList TAdmSequence_oracle::getObjectLabels()
{
    QStringList labels;
    for (const char *key : kSequenceLabelKeys)
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmSequence_oracle::getObjectValues()
{
    return {name(),
            minValue(),
            maxValue(),
            incrementBy(),
            OracleDictionary::yesNoText(cycle()),
            OracleDictionary::yesNoText(order()),
            cache(),
            lastNumber()};
}

QString TAdmSequence_oracle::getObjectDDL()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    return OracleObjectDDL(sharedConnection().get(), QStringLiteral("SEQUENCE"), name(),
                           schema ? schema->name() : QStringLiteral(""));
}
