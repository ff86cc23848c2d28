// The Oracle source objects' Design answers: YES only when a designer was made, so a caller can
// tell the user instead of showing nothing.
#include "ModelFixtures.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmType_oracle.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Makes a designer or refuses to, and records the classes asked for.
class DesignerHostThatMayRefuse : public OracleDesignerHost
{
public:
    struct Tab : OracleDesignerTab
    {
        bool PrepareShow() override { return true; }
        void performCloseTab() override {}
    };
    std::shared_ptr<OracleDesignerTab> makeDesigner(const OracleDesignerRequest &request) override
    {
        asked << request.className + QLatin1Char(' ') + request.kind;
        return makes ? std::make_shared<Tab>() : nullptr;
    }
    bool bringTabShowingEntityToFront(const QString &, TAdmObject *) override { return false; }
    void addTab(const std::shared_ptr<OracleDesignerTab> &) override { ++added; }
    bool makes = true;
    int added = 0;
    QStringList asked;
};

struct HostInstalled
{
    explicit HostInstalled(OracleDesignerHost *host) { SetOracleDesignerHost(host); }
    ~HostInstalled() { SetOracleDesignerHost(nullptr); }
};

} // namespace

TEST(OracleSourceDesign, AnswersYesOnlyWhenADesignerWasMade)
{
    const auto connection = PlainConnection(kServerTypeOracle);
    struct Kind
    {
        const char *asked;
        std::function<TAdmObjectPtr()> make;
    } kinds[] = {
        {"PackageDesign PACKAGE", [&] { return TAdmPackage::GetInstanceByContext(connection); }},
        {"PackageBodyDesign PACKAGE BODY", [&] { return TAdmPackageBody::GetInstanceByContext(connection); }},
        // An object type and a collection ask for their own designers.
        {"ObjectTypeDesign TYPE",
         [&] {
             auto type = TAdmType_oracle::GetInstanceByContext(connection);
             type->setIsObjectType(true);
             return type;
         }},
        {"CollectionTypeDesign TYPE", [&] { return TAdmType_oracle::GetInstanceByContext(connection); }},
        {"ObjectTypeBodyDesign TYPE BODY",
         [&] { return TAdmObjectTypeBody::GetInstanceByContext(connection); }},
    };
    struct Host
    {
        const char *name;
        bool installed;
        bool makes;
    } hosts[] = {
        {"no designers installed", false, false},
        {"the host makes no designer", true, false},
        {"the host makes one", true, true},
    };
    for (const Kind &kind : kinds) {
        for (const Host &h : hosts) {
            SCOPED_TRACE(std::string(kind.asked) + ", " + h.name);
            DesignerHostThatMayRefuse host;
            host.makes = h.makes;
            HostInstalled installed(h.installed ? &host : nullptr);
            const TAdmObjectPtr object = kind.make();
            ASSERT_TRUE(object);
            EXPECT_EQ(object->performDesignAction(nullptr), h.makes);
            EXPECT_EQ(host.asked, h.installed ? QStringList{kind.asked} : QStringList());
            EXPECT_EQ(host.added, h.makes ? 1 : 0);
        }
    }
}

// The dictionary's counts of a type: blank text gives 0, a leading integer is taken, and a text without
// one leaves the count as it was; a fresh type claims no kind and no flag until the loader sets them.
TEST(OracleTypes, CatalogCountsAndAFreshTypesFlags)
{
    const auto connection = PlainConnection(kServerTypeOracle);
    auto type = TAdmType_oracle::GetInstanceByContext(connection);
    EXPECT_FALSE(type->isObjectType());
    EXPECT_FALSE(type->isFinal());
    EXPECT_FALSE(type->instantiable());
    using Setter = void (TAdmType_oracle::*)(const QString &);
    using Getter = int (TAdmType_oracle::*)() const;
    const struct
    {
        const char *name;
        Setter set;
        Getter get;
    } counts[] = {
        {"attributes", &TAdmType_oracle::setAttributesWithString, &TAdmType_oracle::attributes},
        {"methods", &TAdmType_oracle::setMethodsWithString, &TAdmType_oracle::methods},
        {"local attributes", &TAdmType_oracle::setLocalAttributesWithString,
         &TAdmType_oracle::localAttributes},
        {"local methods", &TAdmType_oracle::setLocalMethodsWithString, &TAdmType_oracle::localMethods},
    };
    const struct
    {
        const char *text;
        int expected; // from 7
    } texts[] = {{"3abc", 3}, {"  12", 12}, {"none", 7}, {"", 0}, {"   ", 0}};
    for (const auto &count : counts)
        for (const auto &text : texts) {
            ((*type).*count.set)("7");
            ((*type).*count.set)(text.text);
            EXPECT_EQ(((*type).*count.get)(), text.expected) << count.name << " '" << text.text << "'";
        }
}
