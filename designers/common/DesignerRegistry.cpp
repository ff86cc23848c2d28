/*
 * Makes designers by class name and carries them from factory to tab. makeDesigner wraps what the
 * factory gives in a handle that owns the designer until addTab shows it; a handle released
 * earlier deletes it. The host's calls therefore work on the handle, which passes them on to the
 * designer. InstallDesigners connects the shared registry to the object model and the table design
 * opener.
 */
#include "designers/common/DesignerRegistry.h"

#include "designers/common/ObjectDesignerTab.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/TableDesignOpener.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmTable.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QMetaObject>
#include <QPointer>

namespace {

// A tab designer between its making and its tab: one that never got its tab goes at once.
class TabDesignerHandle : public OracleDesignerTab
{
public:
    explicit TabDesignerHandle(KRVViewController *designer) : m_designer(designer) {}
    ~TabDesignerHandle() override
    {
        // Once shown, the designer is no longer the handle's to delete. If it was destroyed
        // earlier, the guarded pointer is null and the delete does nothing.
        if (!m_shown)
            delete m_designer.data();
    }
    bool PrepareShow() override
    {
        if (ObjectDesignerTab *tab = objectDesigner())
            return tab->PrepareShow();
        // A designer that is no ObjectDesignerTab has no preparation step, so it is ready as long
        // as it exists.
        return m_designer != nullptr;
    }
    void performCloseTab() override
    {
        // Before it is shown there is no tab to close; the destructor deals with the designer
        // then.
        if (m_shown && m_designer)
            m_designer->performCloseTab();
    }
    KRVViewController *designer() const { return m_designer; }
    ObjectDesignerTab *objectDesigner() const { return qobject_cast<ObjectDesignerTab *>(m_designer.data()); }
    void setShown() { m_shown = true; }

private:
    QPointer<KRVViewController> m_designer;
    bool m_shown = false;
};

} // namespace

DesignerRegistry &DesignerRegistry::shared()
{
    static DesignerRegistry registry;
    return registry;
}

void DesignerRegistry::registerDesigner(const QMetaObject *cls, DesignerFactory factory)
{
    if (!cls || !factory)
        return;
    // Both registrations use the same meta object, so the class name serves as key in the factory
    // table. Registering a class again replaces its factory.
    RegisterInstancePolicyClass(cls, ShowsInstanceOf<ObjectDesignerTab>());
    m_factories.insert(QString::fromLatin1(cls->className()), std::move(factory));
}

void DesignerRegistry::registerViewDesigner(const QMetaObject *cls, ShowsInstance shows,
                                            ViewDesignerFactory factory)
{
    if (!cls || !factory)
        return;
    RegisterInstancePolicyClass(cls, shows);
    m_viewFactories.insert(QString::fromLatin1(cls->className()), std::move(factory));
}

std::shared_ptr<OracleDesignerTab> DesignerRegistry::makeDesigner(const OracleDesignerRequest &request)
{
    // A class in both tables is made by its object designer factory. An unknown class and a
    // factory that answers null both end as null.
    KRVViewController *designer = nullptr;
    if (const auto found = m_factories.constFind(request.className); found != m_factories.cend())
        designer = (*found)(request);
    else if (const auto view = m_viewFactories.constFind(request.className); view != m_viewFactories.cend())
        designer = (*view)(request);
    if (!designer)
        return nullptr;
    return std::make_shared<TabDesignerHandle>(designer);
}

bool DesignerRegistry::bringTabShowingEntityToFront(const QString &className, TAdmObject *object)
{
    return ShowExistingWindowIfAny(InstancePolicyClassNamed(className), object, true);
}

void DesignerRegistry::addTab(const std::shared_ptr<OracleDesignerTab> &designer)
{
    // Only handles from makeDesigner are accepted; another kind, or one whose designer is gone, is
    // ignored.
    auto *handle = dynamic_cast<TabDesignerHandle *>(designer.get());
    KRVViewController *tab = handle ? handle->designer() : nullptr;
    if (!tab)
        return;
    // Ownership ends here, before the tab is added, so releasing the handle afterwards leaves the
    // open tab alone.
    handle->setShown();
    if (ObjectDesignerTab *objectDesigner = handle->objectDesigner())
        objectDesigner->enterHolderWindows(true);
    TabControlViewManager::sharedInstance()->addTabByViewController(tab);
}

void InstallDesigners()
{
    SetOracleDesignerHost(&DesignerRegistry::shared());
    // Answers false for a null table without asking the host. "TableDesign" must equal the class
    // name under which the table designer was registered.
    SetTableDesignOpener([](const std::shared_ptr<TAdmTable> &table, bool) {
        return table &&
               OpenOracleDesigner({QStringLiteral("TableDesign"), table, table->sharedConnection(), {}});
    });
}
