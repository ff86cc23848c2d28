#pragma once

// The shell the package and object type designers share: one row of values per designer (class,
// kind, help form, icon, body or not), the unit as the tab's object, the title, the preview of the
// editor text, the window lists, autosave while edited and the recovery record of the unit.

#include "designers/source/OracleSourceDesign.h"
#include "query/window/AutosaveController.h"

class TAdmOracleSource;

// What one designer of the shell differs in.
struct SourceUnitDesignKind
{
    const char *className;
    const char *kind;     // given to the base: the error query's TYPE
    const char *helpForm; // the help form key
    int iconTypeId;
    const char *invalidKey; // the refusal of a text of another kind
    bool isBody;            // its record names the unit it belongs to as "interface"
};
extern const SourceUnitDesignKind kPackageDesignKind;
extern const SourceUnitDesignKind kPackageBodyDesignKind;

class SourceUnitDesign : public OracleSourceDesign, public AutosaveObjectProtocol
{
    Q_OBJECT
public:
    SourceUnitDesign(const SourceUnitDesignKind &kind, const std::shared_ptr<TAdmOracleSource> &unit,
                     QObject *parent = nullptr);
    ~SourceUnitDesign() override;

    const SourceUnitDesignKind &designKind() const { return m_kind; }
    QToolButton *saveAsDebugBtn() const { return m_saveAsDebugBtn; }
    // The bar's last item: the body of a unit, or the unit of a body.
    QToolButton *packageBtn() const { return m_packageBtn; }
    std::shared_ptr<TAdmOracleSource> unit() const { return m_unit; }
    // Save, then the stored unit compiled again with the debugger's information.
    void SaveAsDebug();
    bool isEntityEqualTo(const TAdmObject *object) const override;
    // A saved body says so, "EMP_PKG (Body) @DEMO (prod)": beside its unit's tab it would read the same.
    QString tabTitle() const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    QVariantMap autosaveInfo() const override;
    QString autosaveDirectory() const override;
    bool autosaveWithPath(const QString &path) override;
    void tabWillClose() override;

protected:
    // The unit shown: its name gives the title; after a save, the unit stored.
    void setUnit(const std::shared_ptr<TAdmOracleSource> &unit) { m_unit = unit; }
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return m_kind.iconTypeId; }
    QString documentForm() const override { return QString::fromLatin1(m_kind.helpForm); }
    void reloadHolderList(TAdmObjectSpace &holder) override;
    void extraActionWhenPrepareShow() override;
    // The editor reads the text in the dialect of the server's version (type declarations differ).
    void useServerDialect();
    void refreshDesignView() override;
    void keepSentUnit(const QString &name) override;
    bool isNewUnit() const override;
    QString getSqlToRun() override;
    QString refreshAction() const override { return QStringLiteral("RefreshPackage:"); }
    QString storedUnitKind() const override { return QString::fromLatin1(m_kind.kind); }
    QString invalidDefinitionText() const override;
    void markModified(bool modified) override;
    // The unit's stored source, loaded again.
    virtual void reloadSource() = 0;
    // The source loaded is empty: the designer may write a template.
    virtual void sourceWasEmpty() {}
    // The name of the unit the body belongs to; empty for a unit that is no body.
    virtual QString interfaceName() const { return QString(); }
    // The last item of the bar was pressed.
    virtual void packageButtonClicked() = 0;
    // Compiles the saved unit for debugging; the server's refusal is shown by the unit.
    virtual void runCompileDebug() = 0;

private:
    QToolButton *m_saveAsDebugBtn = nullptr;
    QToolButton *m_packageBtn = nullptr;
    const SourceUnitDesignKind &m_kind;
    std::shared_ptr<TAdmOracleSource> m_unit;
};

// Makes, prepares and shows the designer of the registered class for the unit; null when none opened.
SourceUnitDesign *OpenSourceUnitDesign(const QMetaObject *cls, const SourceUnitDesignKind &kind,
                                       const std::shared_ptr<TAdmOracleSource> &unit);
// A unit of the schema not stored yet, bound to it as the schema's loaded units are.
void BindNewUnitToSchema(TAdmOracleSource &unit, const std::shared_ptr<TAdmObjectSpace> &schema);
