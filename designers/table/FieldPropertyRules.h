#pragma once

// The field property window's rules that need no widget: the controls each type category shows, the
// values a new category cannot use, whether the comment shows, and the statements that apply one
// column's change to its table.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class SQLConnectionBase;
class TAdmFieldDef;

// The window's control groups, one bit each.
enum FieldPropertyControl : int {
    kFieldPropertyBinary = 1,
    kFieldPropertyUnsigned = 2,
    kFieldPropertyZerofill = 4,
    kFieldPropertyAutoInc = 8,
    kFieldPropertyLength = 16,
    kFieldPropertyDecimals = 32,
    kFieldPropertyEnumOrSet = 64,
};

// The modifier word's primary key bit, which the window shows but never lets the user change.
inline constexpr uint16_t kFieldModPrimaryKey = 0x2000;

// The control bits of a type category (GetFTC).
int FieldPropertyControlBits(int category);

// The three texts a type change may empty.
struct FieldPropertySizes
{
    QString length;
    QString decimals;
    QString enumOrSet;
    bool operator==(const FieldPropertySizes &) const = default;
};
// The texts after switching to the category: nothing changes while all three are empty; otherwise
// those the category cannot use are emptied.
FieldPropertySizes FieldPropertySizesForCategory(const FieldPropertySizes &sizes, int category);

// Servers up to 4.0.99 take no column comment; nor does a closed connection.
inline constexpr int32_t kFieldPropertyCommentAfter = 40099;
bool FieldPropertyShowsComment(const SQLConnectionBase *connection);

// The table as statements name it: schema and table through FormatIdent, or the table alone.
QString FieldPropertyTableName(const QString &schema, const QString &table,
                               const SQLConnectionBase *connection);

// The statements that turn the column as it was into the edited one: the table model's renames,
// then "ALTER TABLE <table> <clauses>" with the model's column clauses (trailing comma dropped),
// then its column comments. Empty when nothing differs.
struct FieldPropertyScript
{
    QStringList renames;
    QString alter;
    QStringList comments;
    QStringList statements() const;
};
FieldPropertyScript FieldPropertyStatements(const TAdmFieldDef &original, const TAdmFieldDef &edited,
                                            const QString &schema, const QString &table,
                                            const std::shared_ptr<SQLConnectionBase> &connection);
