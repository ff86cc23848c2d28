/*
 * Adapts the common Oracle source designer to a single unit, a package or a package body, with the
 * differences held in a SourceUnitDesignKind. Source text is read into the unit, shown in the
 * editor and sent from the editor again when it is run. The modified flag and the autosave
 * registration change together in markModified. Showing the tab registers it with the server
 * object, and closing it undoes that.
 */
#include "designers/source/SourceUnitDesign.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/common/SQLPreview.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmOracleSource.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>

// Both kinds share the package type id; the final flag marks the body, which gets its own tab
// title and an extra autosave entry.
const SourceUnitDesignKind kPackageDesignKind = {"PackageDesign", "PACKAGE",           "PACKAGEDESIGN",
                                                 kTypeIdPackage,  "invalidpackagesql", false};
const SourceUnitDesignKind kPackageBodyDesignKind = {
    "PackageBodyDesign", "PACKAGE BODY", "PACKAGEBODYDESIGN", kTypeIdPackage, "invalidpackagebodysql", true};

SourceUnitDesign::SourceUnitDesign(const SourceUnitDesignKind &kind,
                                   const std::shared_ptr<TAdmOracleSource> &unit, QObject *parent)
    : OracleSourceDesign(QString::fromLatin1(kind.kind), parent), m_kind(kind), m_unit(unit)
{
    // holder() reads m_unit, which the initializer list has already set. The schema's connection
    // comes first, then the unit's own, and without a unit there is none.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    setSQLConnection(schema && schema->sharedConnection() ? schema->sharedConnection()
                     : unit                               ? unit->sharedConnection()
                                                          : nullptr);
    executeBtn()->show();
    auto *bar = qobject_cast<QHBoxLayout *>(bottomBarView()->layout());
    m_saveAsDebugBtn = new QToolButton(bottomBarView());
    m_saveAsDebugBtn->setObjectName(QStringLiteral("saveAsDebugBtn"));
    m_saveAsDebugBtn->setText(Localized(QStringLiteral("saveasdebug")));
    m_packageBtn = new QToolButton(bottomBarView());
    m_packageBtn->setObjectName(QStringLiteral("packageBtn"));
    if (bar) {
        // Places the button directly after Save; the package button goes to the end of the bar.
        bar->insertWidget(bar->indexOf(saveBtn()) + 1, m_saveAsDebugBtn);
        bar->addWidget(m_packageBtn);
    }
    connect(m_saveAsDebugBtn, &QToolButton::clicked, this, [this] { SaveAsDebug(); });
    connect(m_packageBtn, &QToolButton::clicked, this, [this] { packageButtonClicked(); });
}

SourceUnitDesign::~SourceUnitDesign()
{
    // The controller was given this object's pointer, so it must be taken out even if the tab goes
    // without tabWillClose.
    AutosaveController::defaultController()->removeObject(this);
}

// The outcome of Save is known only when its jobs have ended, so the checks wait for that before
// the debug compile goes to the connection worker.
void SourceUnitDesign::SaveAsDebug()
{
    Save();
    whenJobsEnded([this] {
        // A refused save keeps the tab edited, and a unit stored with errors has nothing to debug.
        if (isModified() || isNewUnit() || !errorList().isEmpty())
            return;
        onConnectionWorker([this] { runCompileDebug(); });
    });
}

bool SourceUnitDesign::isEntityEqualTo(const TAdmObject *object) const
{
    // Compares identity, not names, so another object for the same package does not match. Null
    // matches nothing, even in a tab without a unit.
    return object && object == m_unit.get();
}

std::shared_ptr<TAdmObjectSpace> SourceUnitDesign::holder() const
{
    return m_unit ? m_unit->holder() : nullptr;
}

QString SourceUnitDesign::tabTitle() const
{
    // A new or unnamed body keeps the general title, since the body title is built from the stored
    // name.
    if (!m_kind.isBody || !m_unit || m_unit->name().isEmpty() || isNewUnit())
        return OracleSourceDesign::tabTitle();
    return QStringLiteral("%1 @%2").arg(LocalizedWithArguments(QStringLiteral("bodytitle"), {m_unit->name()}),
                                        titlePlace());
}

TAdmNamedObject *SourceUnitDesign::designedObject() const
{
    return m_unit.get();
}

void SourceUnitDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetPackages(false);
}

void SourceUnitDesign::extraActionWhenPrepareShow()
{
    editorView()->setEnableBreakPoint(true);
    // Paired with unregisterWindow in tabWillClose; both do nothing when the unit has no server
    // object.
    if (TAdmServer *server = m_unit ? m_unit->serverObject() : nullptr)
        server->registerWindow(this);
}

void SourceUnitDesign::useServerDialect()
{
    if (const std::shared_ptr<SQLConnectionBase> connection = sqlConnection())
        editorView()->setSQLLanguage(connection->serverType(), connection->version);
}

// A unit without a name cannot be looked up, so it skips the read and, if its definition is empty,
// goes to sourceWasEmpty.
void SourceUnitDesign::refreshDesignView()
{
    if (m_unit && !m_unit->name().isEmpty()) {
        onConnectionWorker([this] { reloadSource(); });
        showReloadedSource(m_unit->definition());
    }
    if (m_unit && m_unit->definition().isEmpty())
        sourceWasEmpty();
    // Comes after the text is filled in, so the tab ends unmodified and out of autosave whatever
    // the loading did to the flag.
    markModified(false);
    if (sqlPreview() && pageTabView()->currentWidget() == sqlPreview()->tabViewItem())
        sqlPreview()->refresh();
}

void SourceUnitDesign::keepSentUnit(const QString &name)
{
    // The source itself is read again by name with the view.
    if (m_unit)
        m_unit->setName(name);
}

bool SourceUnitDesign::isNewUnit() const
{
    return m_unit && m_unit->isNewDesignItem();
}

QString SourceUnitDesign::getSqlToRun()
{
    return editorView()->string();
}

QString SourceUnitDesign::invalidDefinitionText() const
{
    return Localized(QString::fromLatin1(m_kind.invalidKey));
}

// Keeps autosave in step with the flag: an edited tab is registered, an unmodified one removed.
// Changing the flag elsewhere would part the two.
void SourceUnitDesign::markModified(bool modified)
{
    setModifiedFlag(modified);
    if (modified)
        AutosaveController::defaultController()->addObject(this);
    else
        AutosaveController::defaultController()->removeObject(this);
}

void SourceUnitDesign::tabWillClose()
{
    AutosaveController::defaultController()->removeObject(this);
    OracleSourceDesign::tabWillClose();
    if (TAdmServer *server = m_unit ? m_unit->serverObject() : nullptr)
        server->unregisterWindow(this);
}

QVariantMap SourceUnitDesign::autosaveInfo() const
{
    QVariantMap info = AutosaveInfoForHolder(holder().get(), m_unit ? m_unit->name() : QString(),
                                             QString::fromLatin1(m_kind.className));
    if (m_kind.isBody)
        info.insert(QStringLiteral("interface"), interfaceName());
    return info;
}

QString SourceUnitDesign::autosaveDirectory() const
{
    return SaveFolderOfHolder(holder().get());
}

bool SourceUnitDesign::autosaveWithPath(const QString &path)
{
    // The folder may not exist yet, and the write needs it. Mode 0600 lets only the file's owner
    // read or write the saved source.
    CreateDirectories(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, editorView()->string().toUtf8(), 0600);
}

SourceUnitDesign *OpenSourceUnitDesign(const QMetaObject *cls, const SourceUnitDesignKind &kind,
                                       const std::shared_ptr<TAdmOracleSource> &unit)
{
    const std::shared_ptr<TAdmObjectSpace> schema = unit ? unit->holder() : nullptr;
    if (!OpenOracleDesigner({QString::fromLatin1(kind.className), unit,
                             schema ? schema->sharedConnection() : unit->sharedConnection(),
                             QString::fromLatin1(kind.kind)}))
        return nullptr;
    // The opener's answer is used only as a sign of success, so the view is then found by the
    // unit's pointer. The result is also null if that view is no SourceUnitDesign.
    return qobject_cast<SourceUnitDesign *>(findDesignViewOfEntity(cls, unit.get()));
}

// Needs a non-null schema. Call it before opening the designer, whose constructor takes its
// connection through the unit's holder.
void BindNewUnitToSchema(TAdmOracleSource &unit, const std::shared_ptr<TAdmObjectSpace> &schema)
{
    unit.setHolder(schema);
    unit.setServer(schema->sharedServer());
    unit.setConnection(schema->sharedConnection());
    unit.setOwner(schema->name());
}
