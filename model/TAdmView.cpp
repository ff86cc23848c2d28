/*
 * Binds a view to its schema and connection, passes drops and renames on to that schema and cuts
 * the SELECT out of a CREATE VIEW text. Setup takes the connection from the holder, lets init()
 * clear old state and only then stores both. Methods that need a particular database log their
 * selector and answer an empty or failed result until a subclass overrides them. Designer and
 * viewer are reached through two hooks shared by all views, which have to be filled before a
 * window can open. The text extraction is static and works on its arguments alone, so it needs no
 * view object.
 */
#include "model/TAdmView.h"
#include "model/oracle/TAdmView_oracle.h"

#include "Common/ServerType.h"
#include "DParser/src/common/dparser.h"
#include "DParser/src/mssql/dparser_mssql.h"
#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "platform/Hook.h"

#include <algorithm>

namespace {
// Two separate hooks, so a designer can be registered without a viewer and the other way round.
// The unnamed namespace leaves the static functions of TAdmView as the only way to them.
Hook<TAdmView::ViewOpener> g_designOpener("ViewDesignOpener");
Hook<TAdmView::ViewOpener> g_viewerOpener("ViewViewerOpener");
} // namespace

bool TAdmViewBase::init()
{
    if (!TAdmNamedObject::init())
        return false;
    // Holder and connection are cleared here, so init() has to run before they are assigned;
    // calling it on a bound view unbinds it.
    m_holder.reset();
    m_connection.reset();
    setName(QStringLiteral(""));
    m_text = QStringLiteral("");
    return true;
}

bool TAdmViewBase::initWithHolder(const std::shared_ptr<TAdmSchema> &holder)
{
    // A null holder is accepted: the connection is then null too, and the view is initialised
    // without either.
    const auto connection = holder ? holder->sharedConnection() : nullptr;
    bindWithContext(connection);
    if (!init())
        return false;
    // Stored only after init(), which resets both members; in the other order the view would end
    // up without schema and connection.
    m_holder = holder;
    m_connection = connection;
    return true;
}

TAdmObject *TAdmViewBase::parentNode() const
{
    // The result is a borrowed pointer, null once the schema is gone.
    return m_holder.lock().get();
}

std::shared_ptr<SQLContext> TAdmViewBase::contextForEntity() const
{
    // Written here and not in the header because turning the connection into a SQLContext pointer
    // needs the full SQLConnectionBase class.
    return m_connection;
}

std::shared_ptr<TAdmView> TAdmView::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    // Builds the Oracle view for whatever context is passed, without asking for its server type.
    // copyView() gets its new object from here too.
    return NewModelObject<TAdmView_oracle>(context);
}

bool TAdmView::initWithHolder(const std::shared_ptr<TAdmSchema> &holder)
{
    if (!TAdmViewBase::initWithHolder(holder))
        return false;
    // The connection was taken from the holder, so once it exists the holder is known to be
    // non-null and its name can be read. For the two types below the schema name serves as the
    // view's owner.
    const int32_t type = connection() ? connection()->serverType() : 0;
    if (type == kServerTypePostgreSQL || type == kServerTypeOracle)
        setOwner(holder->name());
    return true;
}

std::shared_ptr<TAdmView>
TAdmView::setupViewBaseWithName(const QString &name, const std::shared_ptr<TAdmSchema> &holder,
                                const std::shared_ptr<SQLConnectionBase> &connection)
{
    // Comes first because it wipes name, holder, connection and text; run later it would undo the
    // three calls below. The text stays empty and has to be set or loaded afterwards.
    init();
    setName(name);
    setHolder(holder);
    setConnection(connection);
    // Answers this same view, not a new one. shared_from_this() requires that a shared_ptr already
    // owns the object, as it does after GetInstanceByContext().
    return std::static_pointer_cast<TAdmView>(shared_from_this());
}

// Carries over name, holder, connection and text and nothing more, so a subclass with further
// properties has to override it to keep them. The copy shares schema and connection with the
// original, while later changes to its name or text stay its own.
std::shared_ptr<TAdmView> TAdmView::copyView() const
{
    auto copy = GetInstanceByContext(connection());
    copy->setName(name());
    copy->setHolder(holder());
    copy->setConnection(connection());
    copy->setText(text());
    return copy;
}

void TAdmView::LogViewSelector(const char *selector)
{
    LogImplementedInSubclasses(selector);
}

DefinitionRead TAdmView::GetViewInfo()
{
    LogViewSelector("GetViewInfo");
    // Reported as failed and not as whole, so that a caller does not take the missing override for
    // a definition that was read.
    return DefinitionRead::failed(QString());
}

void TAdmView::GetFieldsInfo()
{
    LogViewSelector("GetFieldsInfo");
}

std::shared_ptr<TAdmFieldDef> TAdmView::FindField(const QString &)
{
    LogViewSelector("FindField:");
    return nullptr;
}

QList<std::shared_ptr<TAdmFieldDef>> TAdmView::GetFieldDefs()
{
    LogViewSelector("GetFieldDefs");
    return {};
}

QStringList TAdmView::getObjectLabels()
{
    LogViewSelector("getObjectLabels");
    return {};
}

QVariantList TAdmView::getObjectValues()
{
    LogViewSelector("getObjectValues");
    return {};
}

QString TAdmView::getObjectDDL()
{
    LogViewSelector("getObjectDDL");
    return QStringLiteral("");
}

bool TAdmView::duplicateTo(TAdmObject *)
{
    LogViewSelector("duplicateTo:");
    return false;
}

QStringList TAdmView::GetAddChangeSQL(const TAdmView *, const QString &, bool, bool)
{
    LogViewSelector("GetAddChangeSQL:name:includeSchemaName:includeVersionComment:");
    return {};
}

QString TAdmView::holderName() const
{
    // Locked into a local first, so the schema cannot be destroyed between the check and the
    // reading of its name.
    auto h = holder();
    return h ? h->name() : QString();
}

int32_t TAdmView::databaseType() const
{
    auto c = sharedConnection();
    // 0 stands for "no connection" and ends in the default branch of rename().
    return c ? c->serverType() : 0;
}

bool TAdmView::drop()
{
    // The local shared_ptr keeps the schema alive during DropEntity(). A view whose schema is gone
    // answers false.
    auto schema = holder();
    if (!schema)
        return false;
    return schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("view"),
                              QStringLiteral(""));
}

bool TAdmView::rename(const QString &newName)
{
    auto schema = holder();
    // The comparison is case-sensitive: v to V counts as a rename, v to v answers false without
    // calling the schema.
    if (!schema || newName == name())
        return false;
    const SQLConnectionBase *c = connection().get();
    // Types other than 3 and 2 answer false. The two differ in the identity they pass: the first
    // formats the bare name, the second uses ObjectIdentityInSchema() as drop() does.
    switch (databaseType()) {
    case 3:
        return schema->RenameEntity(FormatIdent(name(), c), QStringLiteral("view"), newName,
                                    QStringLiteral(""));
    case 2: {
        // Version numbers below 80300 rename the view as a table: 80214 chooses "table", 80300
        // chooses "view".
        const QString kind = c && c->version < 80300 ? QStringLiteral("table") : QStringLiteral("view");
        return schema->RenameEntity(ObjectIdentityInSchema(name(), schema.get()), kind, newName,
                                    QStringLiteral(""));
    }
    default:
        return false;
    }
}

bool TAdmView::duplicate()
{
    auto schema = holder();
    // The target is the view's own schema. The generic duplicateTo() answers false, so a real copy
    // depends on an override.
    return schema ? duplicateTo(schema.get()) : false;
}

TextRange TAdmView::rangeOfCheckOptionFromSchema(const QString &text, TextRange range)
{
    static const QString checkOption = QStringLiteral(" CHECK OPTION");
    // 27 is the length of the longest form, " WITH CASCADED CHECK OPTION" (5 + 9 + 13), so no more
    // than that has to be upper-cased and searched.
    const qsizetype tailLength = std::min<qsizetype>(27, range.length);
    const qsizetype tailStart = range.location + range.length - tailLength;
    const QString tail = text.mid(tailStart, tailLength).toUpper();
    // The clause has to end exactly where the range ends; a semicolon or line break after it gives
    // "not found".
    if (!tail.endsWith(checkOption))
        return {};
    // p marks where the part recognised so far begins within the tail. For "SELECT 1 WITH LOCAL
    // CHECK OPTION" (32 characters) the tail starts at 5, p moves from 14 to 8 past " LOCAL", and
    // " WITH" ends there, so the answer is location 8, length 24.
    qsizetype p = tail.size() - checkOption.size();
    auto endsAt = [&](const QString &word, qsizetype end) {
        return end >= word.size() && QStringView(tail).mid(end - word.size(), word.size()) == word;
    };
    if (endsAt(QStringLiteral(" LOCAL"), p))
        p -= 6;
    else if (endsAt(QStringLiteral(" CASCADED"), p))
        p -= 9;
    if (p < 5 || !endsAt(QStringLiteral(" WITH"), p))
        return {};
    // Adding tailStart turns the tail position back into a position in text, also when range does
    // not begin at 0.
    const qsizetype location = tailStart + p - 5;
    return {location, range.location + range.length - location};
}

namespace {

bool isWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// A cursor over the CREATE text with case-insensitive keywords and white space between tokens.
struct Scanner
{
    // A reference and not a copy, so the text has to outlive the scanner.
    const QString &text;
    qsizetype pos = 0;

    void skipWhite()
    {
        while (pos < text.size() && isWhite(text[pos]))
            ++pos;
    }
    // Matches without asking for a word end, which lets "ALGORITHM=MERGE" be read as keyword, "="
    // and token. A mismatch passes white space only, so the caller can try another word at the
    // same place.
    bool keyword(const QString &word)
    {
        skipWhite();
        if (QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos += word.size();
        return true;
    }
    QString tokenUpToWhite()
    {
        skipWhite();
        const qsizetype start = pos;
        while (pos < text.size() && !isWhite(text[pos]))
            ++pos;
        return text.mid(start, pos - start);
    }
    // A quoted part runs to its closing quote (a doubled quote continues it); another part runs up to
    // white space or the quote.
    void skipName(QChar quote)
    {
        skipWhite();
        // Each round takes one quoted or one unquoted part. `db`.`my view` is passed in three
        // rounds, and the space inside the quotes does not end the name.
        while (pos < text.size() && !isWhite(text[pos])) {
            if (!quote.isNull() && text[pos] == quote) {
                ++pos;
                // Without a closing quote this runs to the end of the text, and the search for AS
                // then fails.
                while (pos < text.size()) {
                    if (text[pos] == quote) {
                        // In `a``b` the two middle quotes are stepped over together, and the name
                        // goes on to the last one.
                        if (pos + 1 < text.size() && text[pos + 1] == quote) {
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    ++pos;
                }
            } else {
                while (pos < text.size() && !isWhite(text[pos]) && (quote.isNull() || text[pos] != quote))
                    ++pos;
            }
        }
    }
};

QString selectOfMSSQLView(const QString &text)
{
    // The body is cut from these bytes and not from the QString because offset and length count
    // UTF-8 bytes: é is one QChar but two bytes. The array stays alive until the parser is freed.
    const QByteArray utf8 = text.toUtf8();
    DParser *parser = dparser_create(5, utf8.constData(), 0);
    DParserMSSQLView *view = dparser_mssql_view_at(parser, 0);
    QString answer;
    if (view) {
        const int offset = dparser_mssql_view_body_offset(view), length = dparser_mssql_view_body_len(view);
        // Widening to qsizetype before the addition keeps the sum from overflowing int. A range
        // outside the text leaves the answer null.
        if (offset >= 0 && length >= 0 && qsizetype(offset) + length <= utf8.size())
            answer = QString::fromUtf8(utf8.constData() + offset, length);
    }
    // Freed only now, because view is read through the parser; the answer already holds its own
    // copy.
    if (parser)
        dparser_free(parser);
    return answer;
}

} // namespace

QString TAdmView::extractSelectQueryFromSchema(const QString &text, QString *createAlgo, QString *definer,
                                               QString *securityDefiner, const SQLContext *connection)
{
    const int32_t type = connection ? connection->serverType() : 0;
    if (type == kServerTypeSQLServer)
        return selectOfMSSQLView(text);
    if (type == kServerTypeOracle) {
        // For Oracle the text is taken as the query itself: no CREATE is looked for, and the
        // out-texts are left untouched. Blanks at the end go first, so that the suffix test sees
        // the last word.
        QString body = trimSet(text, QStringLiteral(" \r\n"));
        const QString upper = body.toUpper();
        for (const QString &suffix :
             {QStringLiteral("WITH CHECK OPTION"), QStringLiteral("WITH READ ONLY")}) {
            // At most one suffix is removed. Of "select 1 from dual with read only" (33
            // characters) 14 are cut, and the blank that then ends the text is trimmed.
            if (upper.endsWith(suffix)) {
                body = trimSet(body.left(body.size() - suffix.size()), QStringLiteral(" \t"));
                break;
            }
        }
        return body;
    }
    Scanner s{text};
    if (!s.keyword(QStringLiteral("CREATE")))
        return QString();
    // Without ALGORITHM the caller's createAlgo is reset to null. definer and securityDefiner are
    // written only when their clause is found, so otherwise they keep what the caller put in.
    if (s.keyword(QStringLiteral("ALGORITHM"))) {
        if (!s.keyword(QStringLiteral("=")))
            return QString();
        const QString algorithm = s.tokenUpToWhite();
        if (algorithm.isEmpty())
            return QString();
        if (createAlgo)
            *createAlgo = algorithm;
    } else if (createAlgo) {
        *createAlgo = QString();
    }
    // For lower versions these clauses are not looked for, so a DEFINER in the text makes the VIEW
    // test below fail.
    if (IsMySQLFamily(type) && connection->version >= 50013) {
        if (s.keyword(QStringLiteral("DEFINER"))) {
            if (!s.keyword(QStringLiteral("=")))
                return QString();
            const QString who = s.tokenUpToWhite();
            if (who.isEmpty())
                return QString();
            if (definer)
                *definer = who;
        }
        // The blank inside and the one at the end are part of the match, so the two words need
        // exactly one space between them.
        if (s.keyword(QStringLiteral("SQL SECURITY "))) {
            const QString security = s.tokenUpToWhite();
            if (security.isEmpty())
                return QString();
            if (securityDefiner)
                *securityDefiner = security;
        }
    }
    // Whatever stands between CREATE and VIEW must have been consumed above; any other word there
    // gives a null result.
    if (!s.keyword(QStringLiteral("VIEW")))
        return QString();
    // With a null quote the name simply ends at the first white space.
    const QChar quote = IsMySQLFamily(type)             ? QLatin1Char('`')
                        : type == kServerTypePostgreSQL ? QLatin1Char('"')
                                                        : QChar();
    s.skipName(quote);
    if (!s.keyword(QStringLiteral("AS")))
        return QString();
    s.skipWhite();
    const QString rest = text.mid(s.pos);
    // rest is searched from its own start, so clause.location is directly the number of characters
    // to keep.
    const TextRange clause = rangeOfCheckOptionFromSchema(rest, {0, rest.size()});
    return clause.found() ? rest.left(clause.location) : rest;
}

void TAdmView::setDesignViewOpener(ViewOpener opener)
{
    g_designOpener.set(std::move(opener));
}

void TAdmView::setViewerViewOpener(ViewOpener opener)
{
    g_viewerOpener.set(std::move(opener));
}

bool TAdmView::openDesignViewWithEntity(const std::shared_ptr<TAdmView> &view)
{
    // A null view answers false before the hook is asked.
    return view && g_designOpener.call(view);
}

bool TAdmView::hasDesignViewOpener()
{
    return g_designOpener.has();
}

bool TAdmView::openViewerViewWithEntity(const std::shared_ptr<TAdmView> &view)
{
    return view && g_viewerOpener.call(view);
}

std::shared_ptr<TAdmSchema> OtherSchemasGroup::schemaAtIndex(qsizetype index) const
{
    // With three schemas, 0 to 2 are answered from the list, while -1 and 3 give null.
    if (index < 0 || index >= m_schemas.size())
        return nullptr;
    return m_schemas.at(index);
}

void OtherSchemasGroup::sortUsingFunction(int (*compare)(const std::shared_ptr<TAdmSchema> &,
                                                         const std::shared_ptr<TAdmSchema> &, void *),
                                          void *context)
{
    // Stable, so schemas for which compare() answers 0 keep their order. compare() has to be
    // consistent: if it is negative for (a, b), it must not be negative for (b, a). The context
    // pointer is passed through untouched.
    std::stable_sort(m_schemas.begin(), m_schemas.end(),
                     [&](const auto &a, const auto &b) { return compare(a, b, context) < 0; });
}
