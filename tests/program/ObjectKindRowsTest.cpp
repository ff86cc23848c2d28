// Every row of the kind table is whole: the windows that read a row find its pictures, its column
// set, its commands, its View-menu tag and its texts, Design finds the designer the row names once
// the program's install list has run, and a kind's model object asks for that same designer.

#include "mainwindow/kinds/BottomBarRule.h"
#include "mainwindow/kinds/MenuFamily.h"
#include "program/InstallHooks.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "mainwindow/BottomBarEnabling.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/commands/MajorActions.h"
#include "mainwindow/commands/MenuValidation.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ColumnSets.h"
#include "mainwindow/objectlist/ObjectKindButtons.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "model/TAdmIndex.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmUser.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Kinds that lack a command on purpose, with the reason.
const std::map<int, const char *> kWithoutDesign = {
    {kTypeIdRecycleBin, "its objects are brought back or purged, never designed"},
};

// Kinds whose Refresh has no command tag: their menu's Refresh item runs the selector itself.
const std::map<int, const char *> kRefreshUntagged = {
    {kTypeIdTable, "the table menu's Refresh item bears no tag"},
    {kTypeIdView, "the view menu's Refresh tag is not a command of the tag table"},
    {kTypeIdProcedure, "the routine menu's Refresh tag is not a command of the tag table"},
    {kTypeIdQuery, "the query menu's Refresh tag is not a command of the tag table"},
};

bool Named(const char *text)
{
    return text && *text;
}

// The model object of a kind, as the main window makes one for New: on an Oracle connection that
// never reaches a server, in a schema of it where the kind lives in one.
using ModelObjectMaker = std::function<TAdmObjectPtr(const std::shared_ptr<SQLConnectionBase> &,
                                                     const std::shared_ptr<TAdmSchema> &)>;
template <typename Kind> ModelObjectMaker MadeByContext()
{
    return [](const auto &connection, const auto &) { return Kind::GetInstanceByContext(connection); };
}
const std::map<int, ModelObjectMaker> kModelObjects = {
    {kTypeIdDirectory, MadeByContext<TAdmDirectory>()},
    {kTypeIdPublicDatabaseLink,
     [](const auto &connection, const auto &) {
         auto link = TAdmDatabaseLink::GetInstanceByContext(connection);
         link->setIsPublic(true);
         return link;
     }},
    {kTypeIdTablespace, MadeByContext<TAdmTablespace>()},
    {kTypeIdDatabaseLink, MadeByContext<TAdmDatabaseLink>()},
    {kTypeIdIndex, MadeByContext<TAdmIndex>()},
    {kTypeIdJava, MadeByContext<TAdmJava>()},
    {kTypeIdMaterializedView,
     [](const auto &, const auto &schema) {
         auto view = std::make_shared<TAdmMaterializedView_oracle>();
         view->initWithHolder(schema);
         return view;
     }},
    {kTypeIdMaterializedViewLog, MadeByContext<TAdmMaterializedViewLog>()},
    {kTypeIdPackage, MadeByContext<TAdmPackage>()},
    {kTypeIdSequence, MadeByContext<TAdmSequence>()},
    {kTypeIdTrigger, MadeByContext<TAdmTrigger>()},
    {kTypeIdType,
     [](const auto &connection, const auto &) {
         // New Object Type chooses the kind; a type claims none of its own.
         auto type = TAdmType_oracle::GetInstanceByContext(connection);
         type->setIsObjectType(true);
         return type;
     }},
    {kTypeIdXMLSchema, MadeByContext<TAdmXMLSchema>()},
    {kTypeIdServerUser,
     [](const auto &connection, const auto &) { return TAdmUser::GetInstanceByContext(connection, true); }},
    {kTypeIdServerRole,
     [](const auto &connection, const auto &) { return TAdmGroup::GetInstanceByContext(connection, true); }},
};

// Kinds whose designer the main window or a designer opens by the row's name, with no model object
// asking for it.
const std::map<int, const char *> kDesignedWithoutTheModel = {
    {kTypeIdTable, "the main window opens the table designer itself"},
    {kTypeIdProcedure, "routines open through the routine designer's opener"},
    {kTypeIdSynonym, "the main window opens a synonym's designer by the row's name"},
    {kTypeIdPublicSynonym, "the main window opens a synonym's designer by the row's name"},
    {kTypeIdQuery, "the main window opens a saved query's tab by the row's name"},
};

// Kinds whose row names a tab the designer registry does not make, with the reason.
const std::map<int, const char *> kOpenedOutsideTheRegistry = {
    {kTypeIdQuery, "a saved query opens in a query tab, which the main window's openers make"},
};

// Records the designer classes the instance policy and the designer host were asked for; the host
// makes no designer, so nothing opens.
class DesignerRequestSpy : public OracleDesignerHost
{
public:
    DesignerRequestSpy()
    {
        SetOracleDesignerHost(this);
        SetInstancePolicy([this](const QString &className, TAdmObject *) {
            askedPolicy << className;
            return true;
        });
    }
    ~DesignerRequestSpy() override
    {
        SetInstancePolicy({});
        SetOracleDesignerHost(nullptr);
    }
    std::shared_ptr<OracleDesignerTab> makeDesigner(const OracleDesignerRequest &request) override
    {
        askedHost << request.className;
        return nullptr;
    }
    bool bringTabShowingEntityToFront(const QString &, TAdmObject *) override { return false; }
    void addTab(const std::shared_ptr<OracleDesignerTab> &) override {}
    QStringList askedPolicy, askedHost;
};

} // namespace

TEST(ObjectKindRows, EveryRowHasItsPicturesColumnsCommandsTagsAndTexts)
{
    ASSERT_FALSE(OracleObjectKindRows().empty());
    QSet<QString> listKeys, preferenceKeys;
    QSet<int> typeIds, viewTags;
    ObjectListingState listings;
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        SCOPED_TRACE(kind.typeId);
        EXPECT_FALSE(typeIds.contains(kind.typeId)) << "one row per kind";
        typeIds.insert(kind.typeId);
        EXPECT_EQ(OracleObjectKindRowOf(kind.typeId), &kind);

        // The list and its sort words.
        ASSERT_TRUE(Named(kind.list.key) && Named(kind.list.word) && Named(kind.list.button));
        EXPECT_FALSE(listKeys.contains(kind.list.key)) << "two kinds of one listing name";
        listKeys.insert(kind.list.key);
        // Where the kind's objects come from is written beside the listing.
        EXPECT_TRUE(listings.hasOwnListing(kind.typeId)) << "no holder of the kind's objects";
        EXPECT_EQ(listings.listing(kind.typeId).listName, kind.list.key);

        // The pictures exist among our own.
        EXPECT_FALSE(OwnIcon(ToolbarIconName(kind.typeId)).isNull()) << "toolbar picture";
        EXPECT_FALSE(OwnIcon(EntityIconNameWithType(kind.typeId, QStringLiteral("JAVA SOURCE"))).isNull())
            << "list picture";
        EXPECT_TRUE(Named(kind.icons.entity) || kind.typeId == kTypeIdJava)
            << "only a Java object's picture goes by its Java kind";
        // A designer tab's picture, where the kind's designers show one, exists too.
        EXPECT_EQ(DesignIconName(kind.typeId).toStdString(),
                  Named(kind.icons.design) ? kind.icons.design : "");
        if (Named(kind.icons.design)) {
            EXPECT_FALSE(OwnIcon(QString::fromLatin1(kind.icons.design)).isNull()) << "designer tab picture";
        }

        // A column set, its Customize Columns page with a title text, and a default count it has.
        const QList<QVariantMap> columns = DefaultDetailColumnsForType(kind.typeId);
        EXPECT_FALSE(columns.isEmpty()) << "column set";
        ASSERT_TRUE(Named(kind.columns.titleKey) && Named(kind.columns.preferenceKey));
        const QString title = QString::fromLatin1(kind.columns.titleKey);
        EXPECT_NE(Localized(title).toStdString(), title.toStdString()) << "no text for the page title";
        EXPECT_EQ(ObjectListDetailColumns::detailViewKeyOfType(kind.typeId), kind.columns.preferenceKey);
        EXPECT_FALSE(preferenceKeys.contains(kind.columns.preferenceKey));
        preferenceKeys.insert(kind.columns.preferenceKey);
        EXPECT_TRUE(kind.columns.defaultCount == -1 ||
                    (kind.columns.defaultCount > 0 && kind.columns.defaultCount <= columns.size()))
            << "shows " << kind.columns.defaultCount << " of " << columns.size() << " columns";

        // The bottom bar's commands.
        EXPECT_TRUE(Named(kind.selectors.add)) << "New";
        EXPECT_TRUE(Named(kind.selectors.remove)) << "Drop";
        EXPECT_TRUE(Named(kind.selectors.refresh)) << "Refresh";
        EXPECT_EQ(Named(kind.selectors.edit), !kWithoutDesign.count(kind.typeId)) << "Design";

        // The View menu: an item of its own, tagged once, but for users and roles.
        if (kind.viewMenuClass == ViewMenuClass::Security) {
            EXPECT_EQ(kind.viewMenuTag, 0);
        } else {
            EXPECT_NE(kind.viewMenuTag, 0) << "View-menu tag";
            EXPECT_FALSE(viewTags.contains(kind.viewMenuTag)) << "two kinds on one View-menu item";
            viewTags.insert(kind.viewMenuTag);
        }

        // A kind the one New and Design routine serves has a designer to open.
        EXPECT_TRUE(Named(kind.designer) || !OracleObjectKindOfType(kind.typeId))
            << "the routine's Design opens the row's designer";
    }
}

TEST(ObjectKindRows, EveryRowsTagsMenuFamilyAndToolbarItemLeadBackToTheRow)
{
    QSet<int> toolbarIds;
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        SCOPED_TRACE(kind.typeId);

        // Each command tag runs the row's command.
        const auto runs = [&kind](int tag, const char *selector, const char *what) {
            if (!tag)
                return;
            EXPECT_EQ(MajorActionOfTag(tag, kind.typeId).toStdString(), selector) << what << " tag " << tag;
        };
        EXPECT_NE(kind.tags.add, 0) << "New tag";
        EXPECT_NE(kind.tags.remove, 0) << "Drop tag";
        EXPECT_EQ(kind.tags.edit != 0, Named(kind.selectors.edit)) << "Design tag";
        EXPECT_EQ(kind.tags.refresh != 0, !kRefreshUntagged.count(kind.typeId)) << "Refresh tag";
        runs(kind.tags.edit, kind.selectors.edit, "Design");
        runs(kind.tags.add, kind.selectors.add, "New");
        runs(kind.tags.remove, kind.selectors.remove, "Drop");
        runs(kind.tags.refresh, kind.selectors.refresh, "Refresh");

        // The Edit menu's Delete and Duplicate know the kind by its tag.
        EXPECT_NE(kind.tags.kind, 0) << "kind tag";
        EXPECT_EQ(KindTagForTypeId(kind.typeId), kind.tags.kind);
        EXPECT_TRUE(IsTypeAllowToPreformActionForGivenTag(quint32(kind.typeId), kind.tags.kind));
        EXPECT_EQ(KindTagForDeleteAction(QString::fromLatin1(kind.selectors.remove)), kind.tags.kind);

        // Set Privilege reaches the kind's objects.
        if (kind.tags.setPrivilege) {
            const PrivilegeTarget target = PrivilegeTargetOfTag(kind.tags.setPrivilege);
            EXPECT_NE(target.accessor, PrivilegeTarget::None) << "Set Privilege tag";
            EXPECT_TRUE(target.accessor != PrivilegeTarget::OfType || target.typeId == kind.typeId);
        }

        // A menu family of its own, whose rules the menus match.
        EXPECT_NE(kind.menuFamily, MenuFamily::None) << "menu family";
        EXPECT_EQ(MenuFamilyTypeId(kind.menuFamily), kind.typeId) << "two kinds of one menu family";
        const std::vector<MenuFamily> &order = MenuFamilyOrder();
        EXPECT_NE(std::find(order.begin(), order.end(), kind.menuFamily), order.end())
            << "family without rules";

        // The status bar counts the kind's list with nouns that have texts.
        const std::optional<StatusListKind> status = StatusListForType(kind.typeId);
        ASSERT_TRUE(status.has_value()) << "status bar list";
        ASSERT_TRUE(Named(kind.status.list) && Named(kind.status.one) && Named(kind.status.many));
        EXPECT_EQ(status->list.toStdString(), kind.status.list);
        EXPECT_EQ(status->holder, kind.status.holder);
        for (const char *noun : {kind.status.one, kind.status.many})
            EXPECT_NE(Localized(QString::fromLatin1(noun)).toStdString(), noun) << "no text for a noun";

        // The bottom bar has a rule while the kind is listed.
        EXPECT_NE(kind.bottomBar, BottomBarRule::None) << "bottom bar rule";
        BottomBarFacts listed;
        listed.listedType = kind.typeId;
        listed.connected = true;
        EXPECT_FALSE(BottomBarEnabling(listed).isEmpty());

        // The kind's command is the one its row names.
        const ObjectKindButton *button = ObjectKindButtonForType(kind.typeId);
        ASSERT_NE(button, nullptr) << "kind command";
        EXPECT_EQ(button->action.toStdString(), kind.list.button);

        // A toolbar item and a group row in the tree for every kind but users and roles.
        EXPECT_EQ(Named(kind.toolbar.item), kind.viewMenuClass != ViewMenuClass::Security) << "toolbar item";
        if (!Named(kind.toolbar.item))
            continue;
        EXPECT_FALSE(toolbarIds.contains(kind.toolbar.typeId)) << "two kinds on one toolbar item";
        toolbarIds.insert(kind.toolbar.typeId);
        const std::optional<ToolbarKindItem> item =
            ToolbarKindItemForIdentifier(QString::fromLatin1(kind.toolbar.item));
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->typeId, kind.toolbar.typeId);
        EXPECT_EQ(item->action.toStdString(), kind.list.button);
        const ObjectKindButton *layout = TreeSelectionLayoutKind(kind.toolbar.typeId);
        ASSERT_NE(layout, nullptr) << "group row";
        EXPECT_EQ(layout->typeId, kind.typeId);
    }
}

TEST(ObjectKindRows, EveryDesignerARowNamesIsRegistered)
{
    InstallHooks();
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        if (!kind.designer)
            continue;
        const QString designer = QString::fromLatin1(kind.designer);
        // The registry makes the designer, but for the named exceptions, which it must not hold.
        EXPECT_EQ(DesignerRegistry::shared().holds(designer), !kOpenedOutsideTheRegistry.count(kind.typeId))
            << kind.typeId << " names " << kind.designer;
        // One object opens in one tab of the class: the instance policy knows every class a row names.
        EXPECT_TRUE(IsInstancePolicyClass(InstancePolicyClassNamed(designer)))
            << kind.typeId << " names " << kind.designer;
    }
}

TEST(ObjectKindRows, EveryKindsModelObjectAsksForTheDesignerItsRowNames)
{
    auto connection = std::make_shared<SQLConnectionBase>();
    connection->setServerType(kServerTypeOracle);
    const std::shared_ptr<TAdmSchema> schema = TAdmSchema::GetInstanceByContext(connection);
    schema->setName(QStringLiteral("SCOTT"));
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        SCOPED_TRACE(kind.typeId);
        const auto maker = kModelObjects.find(kind.typeId);
        if (!kind.designer) {
            EXPECT_EQ(maker, kModelObjects.end()) << "a model object of a kind without a designer";
            continue;
        }
        const bool made = maker != kModelObjects.end();
        EXPECT_NE(made, kDesignedWithoutTheModel.count(kind.typeId) != 0)
            << "a kind with a designer is either made here or opened without the model";
        if (!made)
            continue;
        const TAdmObjectPtr object = maker->second(connection, schema);
        ASSERT_TRUE(object);
        DesignerRequestSpy spy;
        // Design as the main window runs it: the instance policy first, then the designer host.
        EXPECT_FALSE(object->performDesignAction(nullptr)) << "the spy makes no designer";
        // A designer may ask the policy again before it opens; every ask names the row's designer.
        spy.askedPolicy.removeDuplicates();
        EXPECT_EQ(spy.askedPolicy.join(u", ").toStdString(), kind.designer) << "the instance policy's";
        EXPECT_EQ(spy.askedHost.join(u", ").toStdString(), kind.designer) << "the designer host's";
    }
}
