/*
 * Answers whether a menu item may be used with the current selection. Each menu family has a short
 * list of rules that tie tags to a named need, and the need is then tested against a snapshot of
 * the selection passed in by the caller. The rules are constant data and the snapshot is only
 * read, so the answer depends on the arguments alone. The same table gives the order of the
 * families, so moving a row changes that order as well.
 */
#include "mainwindow/commands/MenuValidation.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/MenuFamily.h"
#include "mainwindow/kinds/OracleObjectKinds.h"

#include <initializer_list>
#include <map>

namespace menu_validation_rules {

// The conditions a rule can ask for. A new value needs a case in Holds, since a need without one
// is refused there.
enum class Need {
    Base,
    ConnectionSelected,
    ConnectionClosed,
    ConnectionOpen,
    ConnectionOpenObject,
    SchemaSelected,
    SchemaSelectedOpen,
    SchemaOpen,
    SchemaOpenObject,
    OwnSchema,
    OwnSchemaObject,
    TablespaceRename,
    QueryNew,
    QueryObject,
    JavaSourceObject,
    TypeBodyObject,
    XMLSchemaNew,
    XMLSchemaDelete,
    XMLSchemaOther,
    BinTable,
    BinTableOrIndex,
    BinPurgeAll,
};

struct Rule
{
    // Tags named here take this rule. A list left empty matches no tag by itself; it works as the
    // default because it stands last in its family.
    std::initializer_list<int> tags; // empty: every other tag
    Need need;
};

struct FamilyRules
{
    MenuFamily family;
    std::initializer_list<Rule> rules; // the last one takes every tag no rule names
};

// Static because an initializer_list only refers to its elements, and the returned reference is
// used after the call. Each family should have one row: ValidateMenuItem stops at the first, while
// MenuFamilyOrder would list a second one again.
const std::initializer_list<FamilyRules> &Families()
{
    // The default differs between families. In most, a tag no rule names needs a selected object,
    // but for sequences, packages and types it needs just an open schema, so a new command on an
    // object there must be named in a rule.
    static const std::initializer_list<FamilyRules> families = {
        {MenuFamily::Connection,
         {{{104, 105, 107, 109, 110, 133, 134, 190, 1110, 1111, 30001}, Need::ConnectionSelected},
          // Open Connection: an open one has nothing to open (choosing it waited on a ping).
          {{101}, Need::ConnectionClosed},
          {{102, 111, 113, 131, 132}, Need::ConnectionOpen},
          {{}, Need::Base}}},
        {MenuFamily::Schema,
         {{{121, 122, 123, 124, 133, 134, 135, 136, 137}, Need::SchemaSelected},
          {{125, 127, 131, 132, 138}, Need::SchemaSelectedOpen},
          {{107}, Need::ConnectionSelected},
          {{}, Need::Base}}},
        {MenuFamily::Table, {{{204, 211, 215, 217, 218}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::View,
         {{{303, 306, 309}, Need::SchemaOpen}, {{308}, Need::OwnSchemaObject}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::Routine, {{{402, 406}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::Query, {{{2203, 2207}, Need::QueryNew}, {{}, Need::QueryObject}}},
        {MenuFamily::Sequence,
         {{{1501, 1503}, Need::SchemaOpenObject}, {{1504}, Need::OwnSchemaObject}, {{}, Need::SchemaOpen}}},
        {MenuFamily::Tablespace,
         {{{602, 605}, Need::ConnectionOpen},
          {{604}, Need::TablespaceRename},
          {{}, Need::ConnectionOpenObject}}},
        {MenuFamily::Synonym,
         {{{1702, 1705}, Need::SchemaOpen}, {{1704}, Need::OwnSchemaObject}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::PublicSynonym, {{{1722, 1725}, Need::ConnectionOpen}, {{}, Need::ConnectionOpenObject}}},
        {MenuFamily::DatabaseLink,
         {{{1712}, Need::OwnSchema},
          {{1713}, Need::OwnSchemaObject},
          {{1714}, Need::SchemaOpen},
          {{}, Need::SchemaOpenObject}}},
        {MenuFamily::PublicDatabaseLink,
         {{{1716, 1718}, Need::ConnectionOpen}, {{}, Need::ConnectionOpenObject}}},
        {MenuFamily::Package, {{{1731, 1733, 1735, 1737}, Need::SchemaOpenObject}, {{}, Need::SchemaOpen}}},
        {MenuFamily::Type,
         {{{1601, 1603}, Need::SchemaOpenObject}, {{1608}, Need::TypeBodyObject}, {{}, Need::SchemaOpen}}},
        {MenuFamily::Trigger, {{{1742, 1748}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::Index, {{{1751, 1754}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::MaterializedView, {{{1763, 1765}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::MaterializedViewLog, {{{1773, 1775}, Need::SchemaOpen}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::Directory, {{{1782, 1784}, Need::ConnectionOpen}, {{}, Need::ConnectionOpenObject}}},
        {MenuFamily::Java,
         {{{1786, 1788}, Need::SchemaOpen}, {{1785}, Need::JavaSourceObject}, {{}, Need::SchemaOpenObject}}},
        {MenuFamily::XMLSchema,
         {{{1800}, Need::XMLSchemaNew},
          {{1801}, Need::XMLSchemaDelete},
          {{1803}, Need::SchemaOpen},
          {{}, Need::XMLSchemaOther}}},
        {MenuFamily::RecycleBin,
         {{{1810}, Need::BinTable},
          {{1811}, Need::BinTableOrIndex},
          {{1812}, Need::SchemaOpen},
          {{1813, 1814}, Need::BinPurgeAll},
          {{}, Need::Base}}},
        {MenuFamily::ServerUser, {{{1821, 1823}, Need::ConnectionOpen}, {{}, Need::ConnectionOpenObject}}},
        {MenuFamily::ServerRole, {{{1831, 1833}, Need::ConnectionOpen}, {{}, Need::ConnectionOpenObject}}},
    };
    return families;
}

// Tests one need against the snapshot. The tag matters for Base alone; the other needs look only
// at the selection.
bool Holds(Need need, int tag, const MenuSelectionSnapshot &s)
{
    // Open counts only together with a connection or database that is selected, so an open flag
    // without its selection enables nothing.
    const bool connectionOpen = s.connection && s.connectionOpen;
    const bool schemaOpen = s.databaseSelected && s.databaseOpen;
    const bool schemaOpenObject = schemaOpen && s.object;
    const bool ownSchema = schemaOpen && s.currentSchema;
    // A query lies in the selected schema, or without one in the connection.
    const bool queryHolderOpen = s.databaseSelected ? s.databaseOpen : connectionOpen;
    switch (need) {
    case Need::Base:
        return BaseValidateMenuItem(tag, s.listedType);
    case Need::ConnectionSelected:
        return s.connection;
    case Need::ConnectionClosed:
        return s.connection && !connectionOpen;
    case Need::ConnectionOpen:
        return connectionOpen;
    case Need::ConnectionOpenObject:
        return connectionOpen && s.object;
    case Need::SchemaSelected:
        return s.schemaSelected;
    case Need::SchemaSelectedOpen:
        // Asks for schemaSelected, a separate field from the databaseSelected that SchemaOpen
        // uses, so the two needs can differ for the same snapshot.
        return s.schemaSelected && s.databaseOpen;
    case Need::SchemaOpen:
        return schemaOpen;
    case Need::SchemaOpenObject:
        return schemaOpenObject;
    case Need::OwnSchema:
        return ownSchema;
    case Need::OwnSchemaObject:
        return ownSchema && s.object;
    case Need::TablespaceRename:
        // The limit is inclusive, 99999 fails and 100000 passes, and it is read from the
        // connection's version. The schema needs below read schemaVersion instead.
        return connectionOpen && s.object && s.connectionVersion >= 100000;
    case Need::QueryNew:
        return queryHolderOpen;
    case Need::QueryObject:
        return queryHolderOpen && s.object;
    case Need::JavaSourceObject:
        return schemaOpenObject && s.javaType == QLatin1String("JAVA SOURCE");
    case Need::TypeBodyObject:
        return schemaOpenObject && s.typeBodyPossible;
    case Need::XMLSchemaNew:
        return schemaOpen && s.schemaVersion >= 92000;
    case Need::XMLSchemaDelete:
        // A match in xmlSchemaMatch refuses the deletion outright. Otherwise a version below
        // 100000 allows it only for a schema of the current one: at 92000 with xmlSchemaOfCurrent
        // false a new XML schema is allowed but this deletion is not.
        return schemaOpenObject && !s.xmlSchemaMatch && (s.schemaVersion >= 100000 || s.xmlSchemaOfCurrent);
    case Need::XMLSchemaOther:
        return schemaOpenObject && !s.xmlSchemaMatch;
    case Need::BinTable:
        // The type is compared exactly, in upper case. An index passes the next need but not this
        // one.
        return schemaOpenObject && s.binType == QLatin1String("TABLE");
    case Need::BinTableOrIndex:
        return schemaOpenObject &&
               (s.binType == QLatin1String("TABLE") || s.binType == QLatin1String("INDEX"));
    case Need::BinPurgeAll:
        return schemaOpen && s.schemaVersion >= 100000;
    }
    // Reached only by a value without a case, which leaves the item disabled.
    return false;
}

} // namespace menu_validation_rules

using namespace menu_validation_rules;

const std::vector<MenuFamily> &MenuFamilyOrder()
{
    // Copied from the rule table once, so a family added there appears here without a second list
    // to keep in step.
    static const std::vector<MenuFamily> order = [] {
        std::vector<MenuFamily> families;
        for (const FamilyRules &rules : Families())
            families.push_back(rules.family);
        return families;
    }();
    return order;
}

int MenuFamilyTypeId(MenuFamily family)
{
    // The connection and the schema menus are no listed kind's.
    if (family == MenuFamily::Connection)
        return kTypeIdConnection;
    if (family == MenuFamily::Schema)
        return kTypeIdSchema;
    // The first row with this menu family gives the type id, so the order of the rows matters if
    // kinds share a family. A family with no row gives 0.
    for (const OracleObjectKind &kind : OracleObjectKindRows())
        if (kind.menuFamily == family)
            return kind.typeId;
    return 0;
}

bool BaseValidateMenuItem(int tag, int listedType)
{
    constexpr int kDiagramTag = 10003;
    // Refuses a single case, tag 10003 while something other than tables is listed. Any other tag
    // passes, even with nothing selected, so a rule that ends in Base leaves its unnamed tags
    // enabled.
    return int32_t(tag) != kDiagramTag || listedType == kTypeIdTable;
}

// Finds the family's row, picks one rule for the tag and tests its need. In the table family, tag
// 204 is named and needs an open schema, while 201 is not named, ends at the last rule and needs a
// selected object too.
bool ValidateMenuItem(MenuFamily family, int tag, const MenuSelectionSnapshot &selection)
{
    for (const FamilyRules &rules : Families()) {
        if (rules.family != family)
            continue;
        const Rule *chosen = nullptr;
        for (const Rule &rule : rules.rules) {
            // Set before the tags are compared, so when no rule names the tag the loop ends with
            // the last one chosen. This is why the default rule must come last.
            chosen = &rule;
            bool named = false;
            for (int t : rule.tags)
                named = named || t == tag;
            if (named)
                break;
        }
        // A family whose rule list is empty has no chosen rule and refuses its items.
        return chosen && Holds(chosen->need, tag, selection);
    }
    // A family without a row is not refused: its items pass the basic check alone.
    return BaseValidateMenuItem(tag, selection.listedType);
}
