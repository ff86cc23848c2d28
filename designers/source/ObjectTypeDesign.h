#pragma once

// The source designer of an Oracle object type's declaration (CREATE TYPE): the template of a new
// type, the check before each save, the type found again under the name its text stores, a new type
// of the schema, and the type body opened or made from the bottom bar.

#include "designers/source/SourceUnitDesign.h"

class TAdmType_oracle;

extern const SourceUnitDesignKind kObjectTypeDesignKind;
extern const SourceUnitDesignKind kObjectTypeBodyDesignKind;

class ObjectTypeDesign : public SourceUnitDesign
{
    Q_OBJECT
public:
    explicit ObjectTypeDesign(const std::shared_ptr<TAdmType_oracle> &type, QObject *parent = nullptr);

    std::shared_ptr<TAdmType_oracle> type() const;
    // The bar's body item: "edittypebody" or "newtypebody".
    QToolButton *newTypeBodyBtn() const { return packageBtn(); }

    void Save() override;
    void NewButton() override;
    // Opens the body's designer, making the body first when the type has none.
    void ShowTypeBody();
    // A body saved in its own tab since: the body item reads "edittypebody" again.
    void tabDidSelect() override { updateButtomBarViewItems(); }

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
    void packageButtonClicked() override { ShowTypeBody(); }
    void runCompileDebug() override {}

private:
    void DrawBodyTemplate();
    void updateButtomBarViewItems();
};

// Registers both object type designers with the registry and the window-instance policy, and their
// recoveries with the autosave controller.
void InstallObjectTypeDesigners();
