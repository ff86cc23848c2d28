#pragma once

// The source designer of an Oracle package body: a new body generated from the package interface's
// procedures and functions, the check that a saved body keeps its package's name, the body found
// again after a save, the interface's designer from the bottom bar, and runs of the
// package's units through the interface's input window.

#include "designers/source/SourceUnitDesign.h"

class TAdmPackage;
class TAdmPackageBody;

class PackageBodyDesign : public SourceUnitDesign
{
    Q_OBJECT
public:
    explicit PackageBodyDesign(const std::shared_ptr<TAdmPackageBody> &body, QObject *parent = nullptr);

    std::shared_ptr<TAdmPackageBody> originalPackageBody() const;

    void NewButton() override {}
    void DesignPackage();
    void Execute(bool fromMainWindow) override;

    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

protected:
    int checkDefinition() const override;
    QString savedNameOfText() const override;
    bool bindToStoredUnit(const QString &name) override;
    void reloadSource() override;
    void extraActionWhenPrepareShow() override;
    void packageButtonClicked() override { DesignPackage(); }
    void runCompileDebug() override;
    void sourceWasEmpty() override { DrawBodyTemplate(); }
    QString interfaceName() const override;

private:
    void DrawBodyTemplate();
    std::shared_ptr<TAdmPackage> package() const;
};
