// The debugger's breakpoint list of a connection: no duplicates, the debugger's order, replacing an
// object's breakpoints from its editor, and the markers, read-only state and identifiers of the open
// source designers (fakes that record what they were told).
#include "ModelFixtures.h"

#include "model/KRVBreakPoint.h"
#include "model/ModelTabManager.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"

#include <QMap>

#include <gtest/gtest.h>

#include <set>

using namespace korvane::test;

namespace {

class FakeDesigner : public ModelSourceDesigner
{
public:
    FakeDesigner(TAdmObject *object, bool routine) : m_object(object), m_routine(routine) {}
    TAdmObject *designedObject() const override { return m_object; }
    bool isRoutineDesigner() const override { return m_routine; }
    void addBreakPointMarker(int64_t line, int status) override
    {
        EXPECT_EQ(status, 1);
        markers.insert(line);
    }
    void removeBreakPointMarker(int64_t line) override { markers.erase(line); }
    void setEditable(bool v) override { editable = v; }
    void findBarAllowReplace(bool v) override { allowReplace = v; }
    QStringList getIdentifiers() const override { return {"WHOLE", "TEXT"}; }
    QStringList getIdentifiersAtLine(int64_t line) const override { return lines.value(line); }

    std::set<int64_t> markers;
    bool editable = true, allowReplace = true;
    QMap<int64_t, QStringList> lines;

private:
    TAdmObject *m_object;
    bool m_routine;
};

class FakeTabs : public ModelTabManager
{
public:
    bool closeObjectSpace(TAdmObject *) override { return true; }
    bool runInOpenTabShowingEntity(TAdmObject *, bool, QObject *) override { return false; }
    QList<ModelSourceDesigner *> openSourceDesigners() const override { return designers; }
    QList<ModelSourceDesigner *> designers;
};

class BreakPoints : public ::testing::Test, protected PlainOracleSchema
{
protected:
    BreakPoints() : PlainOracleSchema("SCOTT", 112040) {}
    void SetUp() override
    {
        server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        package = source<TAdmPackage>("PKG");
        body = source<TAdmPackageBody>("PKG");
        routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(
            TAdmStoredProc::GetInstanceByContext(connection));
        routine->setHolder(schema);
        routine->setName("RAISE_SAL");
        SetModelTabManager(&tabs);
    }
    void TearDown() override { SetModelTabManager(nullptr); }
    template <class T> std::shared_ptr<T> source(const QString &name)
    {
        auto object = NewModelObject<T>(connection);
        object->setHolder(schema);
        object->setName(name);
        return object;
    }
    KRVBreakPointPtr at(const QString &schemaName, const QString &object, const QString &type, int64_t line)
    {
        return std::make_shared<KRVBreakPoint>(KRVBreakPoint{schemaName, object, type, line});
    }
    QStringList listed() const
    {
        QStringList out;
        for (const KRVBreakPointPtr &b : *server->breakPointList())
            out << QStringLiteral("%1.%2:%3:%4")
                       .arg(b->schemaName, b->objectName, b->objectType)
                       .arg(b->lineNumber);
        return out;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmPackage> package;
    std::shared_ptr<TAdmPackageBody> body;
    std::shared_ptr<TAdmStoredProc_oracle> routine;
    FakeTabs tabs;
};

TEST_F(BreakPoints, ListHasEachOnceInTheDebuggersOrder)
{
    EXPECT_EQ(OracleBreakPointObjectType(package.get()), "TAdmPackage");
    EXPECT_EQ(OracleBreakPointObjectType(body.get()), "TAdmPackageBody");
    EXPECT_EQ(OracleBreakPointObjectType(routine.get()), "TAdmStoredProc_oracle");
    EXPECT_EQ(OracleBreakPointObjectType(schema.get()), "");

    server->addBreakPoint(at("SCOTT", "PKG", "TAdmPackageBody", 12));
    server->addBreakPoint(at("HR", "Z", "TAdmPackage", 1));
    server->addBreakPoint(at("SCOTT", "PKG", "TAdmPackage", 3));
    server->addBreakPoint(at("SCOTT", "PKG", "TAdmPackageBody", 2));
    server->addBreakPoint(at("SCOTT", "PKG", "TAdmPackageBody", 12));
    server->addBreakPoint(at("SCOTT", "A", "TAdmStoredProc_oracle", 100));
    // A package and its body interleave by line: the type takes no part in the order.
    EXPECT_EQ(listed(), (QStringList{"HR.Z:TAdmPackage:1", "SCOTT.A:TAdmStoredProc_oracle:100",
                                     "SCOTT.PKG:TAdmPackageBody:2", "SCOTT.PKG:TAdmPackage:3",
                                     "SCOTT.PKG:TAdmPackageBody:12"}));
    EXPECT_TRUE(server->FindBreakPoint(12, "SCOTT", "PKG", "TAdmPackageBody"));
    EXPECT_FALSE(server->FindBreakPoint(12, "SCOTT", "PKG", "TAdmPackage"));
    server->removeBreakPoint(server->FindBreakPoint(3, "SCOTT", "PKG", "TAdmPackage"));
    server->removeBreakPoint(at("SCOTT", "PKG", "TAdmPackage", 99));
    EXPECT_EQ(server->breakPointList()->size(), 4);
    server->Close();
    EXPECT_EQ(server->breakPointList()->size(), 4) << "kept across Close";

    // Schema names in composed and decomposed form are one schema: the lines decide.
    const QString composed = QStringLiteral("R") + QChar(0x00C9);
    const QString decomposed = QStringLiteral("RE") + QChar(0x0301);
    server->addBreakPoint(at(decomposed, "P", "TAdmStoredProc_oracle", 100));
    server->addBreakPoint(at(composed, "P", "TAdmStoredProc_oracle", 20));
    EXPECT_EQ(listed().mid(1, 2), (QStringList{composed + ".P:TAdmStoredProc_oracle:20",
                                               decomposed + ".P:TAdmStoredProc_oracle:100"}));

    server->setWatchList({"V_SAL", "V_NAME"});
    EXPECT_EQ(server->getWatchList(), (QVariantList{"V_SAL", "V_NAME"}));
}

TEST_F(BreakPoints, RefreshReplacesTheObjectsBreakPointsAndMarkers)
{
    FakeDesigner routineTab(routine.get(), true), packageTab(package.get(), false),
        bodyTab(body.get(), false);
    tabs.designers = {&routineTab, &packageTab, &bodyTab};
    routineTab.markers = {4, 9};
    bodyTab.markers = {4};
    server->addBreakPoint(at("SCOTT", "RAISE_SAL", "TAdmStoredProc_oracle", 4));
    server->addBreakPoint(at("SCOTT", "RAISE_SAL", "TAdmStoredProc_oracle", 9));
    server->addBreakPoint(at("SCOTT", "PKG", "TAdmPackageBody", 4));

    server->RefreshBreakPointList({7, 2}, routine.get());
    EXPECT_EQ(listed(), (QStringList{"SCOTT.PKG:TAdmPackageBody:4", "SCOTT.RAISE_SAL:TAdmStoredProc_oracle:7",
                                     "SCOTT.RAISE_SAL:TAdmStoredProc_oracle:2"}))
        << "appended in the editor's order";
    EXPECT_EQ(routineTab.markers, (std::set<int64_t>{2, 7}));
    EXPECT_EQ(bodyTab.markers, (std::set<int64_t>{4})) << "another object's designer is left alone";

    server->RefreshBreakPointList({}, routine.get());
    EXPECT_EQ(listed(), QStringList{"SCOTT.PKG:TAdmPackageBody:4"});
    EXPECT_TRUE(routineTab.markers.empty());

    server->setBreakPoint(at("SCOTT", "PKG", "TAdmPackage", 6), false);
    EXPECT_EQ(packageTab.markers, std::set<int64_t>{6});
    EXPECT_TRUE(bodyTab.markers.count(4)) << "a package's marker is not its body's";
    server->setBreakPoint(at("SCOTT", "PKG", "TAdmPackage", 6), true);
    EXPECT_TRUE(packageTab.markers.empty());
    EXPECT_EQ(server->breakPointList()->size(), 1) << "markers only";

    server->SetEditableForDebugEditors(false);
    for (const FakeDesigner *tab : {&routineTab, &packageTab, &bodyTab}) {
        EXPECT_FALSE(tab->editable);
        EXPECT_FALSE(tab->allowReplace);
    }
    server->SetEditableForDebugEditors(true);
    EXPECT_TRUE(bodyTab.editable && bodyTab.allowReplace);

    SetModelTabManager(nullptr);
    server->RefreshBreakPointList({1}, body.get());
    EXPECT_EQ(listed(), QStringList{"SCOTT.PKG:TAdmPackageBody:1"}) << "the list without a tab system";
}

TEST_F(BreakPoints, IdentifiersOfARoutineDesigner)
{
    FakeDesigner packageTab(package.get(), false), routineTab(routine.get(), true);
    tabs.designers = {&packageTab, &routineTab};
    routineTab.lines = {{0, {"v_sal", "P_ID"}}, {1, {"emp", "v_sal"}}, {2, {"Z"}}};
    struct Case
    {
        int64_t line;
        QStringList identifiers;
    } cases[] = {
        {-1, {"WHOLE", "TEXT"}},
        {0, {"v_sal", "P_ID"}},
        {1, {"emp", "P_ID", "v_sal"}},
        {2, {"emp", "v_sal", "Z"}},
        {3, {"Z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(server->getIdentifiersWithSchema("SCOTT", "RAISE_SAL", c.line), c.identifiers);
    }
    EXPECT_EQ(server->getIdentifiersWithSchema("SCOTT", "PKG", -1), QStringList())
        << "routine designers only";
}

} // namespace
