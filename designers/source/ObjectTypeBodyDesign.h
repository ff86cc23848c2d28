#pragma once

// The source designer of an Oracle object type body: a new body generated from the server's
// method dictionary, the check that a saved body keeps its type's name, the body found again after
// a save and the type's designer from the bottom bar.

#include "designers/source/SourceUnitDesign.h"

class TAdmObjectTypeBody;
class TAdmType_oracle;

class ObjectTypeBodyDesign : public SourceUnitDesign
{
    Q_OBJECT
public:
    explicit ObjectTypeBodyDesign(const std::shared_ptr<TAdmObjectTypeBody> &body, QObject *parent = nullptr);

    std::shared_ptr<TAdmObjectTypeBody> typebody() const;
    // The bar's item that opens the type.
    QToolButton *typeBtn() const { return packageBtn(); }

    void NewButton() override {}
    void DesignType();

    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

protected:
    void extraActionWhenPrepareShow() override;
    int checkDefinition() const override;
    QString savedNameOfText() const override;
    bool bindToStoredUnit(const QString &name) override;
    void reloadSource() override;
    void reloadHolderList(TAdmObjectSpace &holder) override;
    QString refreshAction() const override { return QStringLiteral("RefreshType:"); }
    void packageButtonClicked() override { DesignType(); }
    void runCompileDebug() override {}
    void sourceWasEmpty() override { DrawBodyTemplate(); }
    QString interfaceName() const override;

private:
    void DrawBodyTemplate();
    std::shared_ptr<TAdmType_oracle> objectType() const;
};
