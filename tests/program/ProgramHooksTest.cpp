// The program's install list (program/main.cpp) run as the program runs it: every hook a library
// declares is filled, but the named test seams and the windows not built yet.

#include "program/InstallHooks.h"

#include "access/tunnel/TunnelServices.h"
#include "designers/common/DesignerRegistry.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/MainWindowUnderTest.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TableDesignOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/ModelServices.h"
#include "platform/Hook.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Hooks a test fills; the program leaves them empty and the library answers itself.
const std::set<std::string> kTestSeams = {
    "ModelConnectionFactory", // empty: the model makes the real connection
};

// Windows that nothing builds yet: their commands say the window is not available. A window that
// gets built leaves this list in the same change.
const std::set<std::string> kWindowsNotBuilt = {};

std::set<std::string> EmptyHooks()
{
    std::set<std::string> empty;
    for (const HookBase *hook : HookBase::all())
        if (!hook->has())
            empty.insert(hook->name());
    return empty;
}

std::set<std::string> AllHookNames()
{
    std::set<std::string> names;
    for (const HookBase *hook : HookBase::all())
        names.insert(hook->name());
    return names;
}

} // namespace

TEST(ProgramHooks, TheInstallListLeavesNoHookEmpty)
{
    const std::set<std::string> before = EmptyHooks();
    EXPECT_TRUE(before.count("QueryTabOpener")) << "nothing fills a hook before the install list runs";

    InstallHooks();
    // The main window lends itself to the model as it is built, as the program builds it.
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    EXPECT_EQ(ModelMainController(), main->controllerObject());

    std::set<std::string> expected = kTestSeams;
    expected.insert(kWindowsNotBuilt.begin(), kWindowsNotBuilt.end());
    EXPECT_EQ(EmptyHooks(), expected);

    // Design and New reach the designers through the registry, which also opens the table designer.
    EXPECT_EQ(OracleDesignerHostInstance(), &DesignerRegistry::shared());
    EXPECT_TRUE(HasTableDesignOpener());
    for (const char *designer :
         {"SequenceDesign", "TableDesign", "MaterializedViewDesign", "MaterializedViewLogDesign"})
        EXPECT_TRUE(DesignerRegistry::shared().holds(designer)) << designer;

    // The tunnels' table has defaults for its dialogs; what only the program knows is filled.
    EXPECT_TRUE(tunnelServices().findServer);
    EXPECT_TRUE(tunnelServices().savedSSHPassword);
}

// The openers ask the instance policy by class name; a name it does not know answers "open another"
// whatever is open, so each wizard name they ask with is a class the install list registered.
TEST(ProgramHooks, TheWizardClassesTheOpenersNameAreKnownToTheInstancePolicy)
{
    InstallHooks();
    for (const char *name : {kExportWizardClass, kImportWizardClass})
        EXPECT_TRUE(IsInstancePolicyClass(InstancePolicyClassNamed(QString::fromLatin1(name)))) << name;
}

TEST(ProgramHooks, EveryHookHasItsOwnName)
{
    // Names tell the hooks apart in the lists above: two hooks of one name would hide each other.
    EXPECT_EQ(AllHookNames().size(), HookBase::all().size());
    for (const std::string &name : kTestSeams)
        EXPECT_TRUE(AllHookNames().count(name)) << name << " is no hook of the program";
    for (const std::string &name : kWindowsNotBuilt)
        EXPECT_TRUE(AllHookNames().count(name)) << name << " is no hook of the program";
}
