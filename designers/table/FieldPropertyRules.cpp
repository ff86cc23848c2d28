/*
 * Decides, without widgets, what the column window shows, keeps and sends. One table maps a type
 * category to control bits, and the size rule reads the same bits, so a control that is shown and
 * a value that is kept go together. The statement builder puts the old and the edited column into
 * two one-column table models and lets the model compare them.
 */
#include "designers/table/FieldPropertyRules.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"

namespace {

constexpr int kCategoryInteger = 1;
constexpr int kCategoryDecimal = 2;
constexpr int kCategoryText = 3;
constexpr int kCategoryEnum = 6;

struct CategoryControls
{
    int category;
    int bits;
};
// A category without a row here, 4 or 5 for instance, gets 0 bits, which hides all the
// type-dependent controls.
const CategoryControls kCategoryControls[] = {
    {kCategoryInteger,
     kFieldPropertyUnsigned | kFieldPropertyZerofill | kFieldPropertyAutoInc | kFieldPropertyLength},
    {kCategoryDecimal,
     kFieldPropertyUnsigned | kFieldPropertyZerofill | kFieldPropertyLength | kFieldPropertyDecimals},
    {kCategoryText, kFieldPropertyBinary | kFieldPropertyLength},
    {kCategoryEnum, kFieldPropertyEnumOrSet},
};

// A copy that knows the column by its name as loaded, so the model compares instead of adding it.
std::shared_ptr<TAdmFieldDef> loadedCopy(const TAdmFieldDef &field, const QString &loadedName)
{
    // The caller's column is left alone; only the copy gets the key, and a key already present is
    // kept.
    std::shared_ptr<TAdmFieldDef> copy = field.copy();
    if (copy && copy->oldname().isEmpty())
        copy->setOriginalKey(loadedName);
    return copy;
}

} // namespace

int FieldPropertyControlBits(int category)
{
    for (const CategoryControls &entry : kCategoryControls)
        if (entry.category == category)
            return entry.bits;
    return 0;
}

FieldPropertySizes FieldPropertySizesForCategory(const FieldPropertySizes &sizes, int category)
{
    if (sizes.length.isEmpty() && sizes.decimals.isEmpty() && sizes.enumOrSet.isEmpty())
        return sizes;
    FieldPropertySizes out = sizes;
    // For text the bits are 1 + 16 = 17, so the texts "10", "2" and "" become "10", "" and "".
    const int bits = FieldPropertyControlBits(category);
    // Integers, decimals and text keep a length; only decimals keep a scale; only enum and set a list.
    if (!(bits & kFieldPropertyLength))
        out.length.clear();
    if (!(bits & kFieldPropertyDecimals))
        out.decimals.clear();
    if (!(bits & kFieldPropertyEnumOrSet))
        out.enumOrSet.clear();
    return out;
}

bool FieldPropertyShowsComment(const SQLConnectionBase *connection)
{
    // The limit itself is excluded: 40099 gives no comment, 40100 does.
    return connection && connection->isConnected() && connection->version > kFieldPropertyCommentAfter;
}

QString FieldPropertyTableName(const QString &schema, const QString &table,
                               const SQLConnectionBase *connection)
{
    if (schema.isEmpty())
        return FormatIdent(table, connection);
    // Each part is formatted on its own, so the dot stays a separator and does not become part of
    // a name.
    return QStringLiteral("%1.%2").arg(FormatIdent(schema, connection), FormatIdent(table, connection));
}

QStringList FieldPropertyScript::statements() const
{
    // Renames have to stay at the front: SaveFieldDef compares the failing index with their count.
    // An empty alter is left out so that no blank statement is run.
    QStringList all = renames;
    if (!alter.isEmpty())
        all << alter;
    return all + comments;
}

FieldPropertyScript FieldPropertyStatements(const TAdmFieldDef &original, const TAdmFieldDef &edited,
                                            const QString &schema, const QString &table,
                                            const std::shared_ptr<SQLConnectionBase> &connection)
{
    // This name ties the two copies together. If "a" was edited to "b", the edited copy is called
    // "b" but keeps "a" as its original key, which marks the change as a rename.
    const QString loadedName = original.oldname().isEmpty() ? original.name() : original.oldname();
    std::shared_ptr<TAdmFieldDef> was = loadedCopy(original, loadedName);
    std::shared_ptr<TAdmFieldDef> now = loadedCopy(edited, loadedName);
    if (!connection || !was || !now)
        return {};
    std::shared_ptr<TAdmTable> model = TAdmTable::GetInstanceByContext(connection);
    model->setupTmpTable(table, schema, connection);
    // Cloned after the table and schema are set, so both models describe the same table; each then
    // gets its single column, the edited one in model and the old one in base.
    std::shared_ptr<TAdmTable> base = model->cloneTableWithConnection(connection);
    model->clearDefinitionItems();
    model->addField(now);
    base->clearDefinitionItems();
    base->addField(was);
    // The model's own statements name the table as this window does.
    TableSQLGenerateOptions options;
    options.includeSchemaName = !schema.isEmpty();
    model->SetGenerateTableSQLOptions(options);

    FieldPropertyScript script;
    // Trimmed first, so that a trailing comma is really the last character when it is tested for.
    QString clauses = model->GetAddChangeFieldSQLWithPrimaryKey(false, false, base.get()).trimmed();
    if (clauses.endsWith(QLatin1Char(',')))
        clauses.chop(1);
    // Renames first: the column clauses name the column by its new name.
    script.renames = model->GetRenameFieldArray();
    if (!clauses.isEmpty())
        script.alter = QStringLiteral("ALTER TABLE %1 %2")
                           .arg(FieldPropertyTableName(schema, table, connection.get()), clauses.trimmed());
    script.comments = model->GetCommentSQL(base.get());
    return script;
}
