#pragma once

// The collection type designer: a VARRAY with its size limit or a nested TABLE, of one element
// type with its parameters. It reads the type's definition from the dictionary into its controls,
// saves one CREATE OR REPLACE TYPE built from them and rebinds to the type as reloaded; a saved type
// the server reports as an object type is offered to the object type designer.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/CollectionTypeForm.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAdmType_oracle;

class CollectionTypeDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit CollectionTypeDesign(QObject *parent = nullptr);

    void setTypeModel(const std::shared_ptr<TAdmType_oracle> &type) { m_type = type; }
    std::shared_ptr<TAdmType_oracle> type() const { return m_type; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // NO when nothing was saved (cancelled, refused, a number that is not one, nothing to save).
    void SaveCollectionType(bool askForName, const QString &name);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;
    // The create statement under the name; none while a number field holds anything but digits.
    QStringList getCreateSQLs(const QString &name, QString *error = nullptr) const;

    CollectionTypeForm form() const;
    // Reads the type's definition as a job; a type whose definition cannot be read closes.
    void refreshCollectionTypeView();
    void DrawDataTypeParameters(const QString &typeName, const QString &length, const QString &precision,
                                const QString &scale, const QString &typeSchema, const QString &typeNameOfUDT,
                                const QString &charUnit);

    QRadioButton *radTable() const { return m_radTable; }
    QRadioButton *radVArray() const { return m_radVArray; }
    QLineEdit *txtVArrayLimit() const { return m_txtVArrayLimit; }
    QComboBox *comboDataType() const { return m_comboDataType; }
    QGroupBox *boxDataTypeParameters() const { return m_boxDataTypeParameters; }
    QLabel *txtLabel1() const { return m_txtLabel1; }
    QLabel *txtLabel2() const { return m_txtLabel2; }
    QLineEdit *txtField1() const { return m_txtField1; }
    QLineEdit *txtField2() const { return m_txtField2; }
    QComboBox *comboUDTSchema() const { return m_comboUDTSchema; }
    QComboBox *comboUDTName() const { return m_comboUDTName; }
    QComboBox *popCharUnit() const { return m_popCharUnit; }

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdType; }
    QString documentForm() const override { return QStringLiteral("TYPEDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

private:
    void collectionTypeChanged();
    void dataTypeTyped(const QString &text);
    void _setupUDTNameList();
    void markEdited();
    void offerObjectTypeDesigner(const QString &warning);
    void showAlert(const char *name, const QString &text);
    int serverVersion() const;

    std::shared_ptr<TAdmType_oracle> m_type;
    bool m_filling = false;
    QRadioButton *m_radTable = nullptr;
    QRadioButton *m_radVArray = nullptr;
    QLineEdit *m_txtVArrayLimit = nullptr;
    QComboBox *m_comboDataType = nullptr;
    QGroupBox *m_boxDataTypeParameters = nullptr;
    QLabel *m_txtLabel1 = nullptr;
    QLabel *m_txtLabel2 = nullptr;
    QLineEdit *m_txtField1 = nullptr;
    QLineEdit *m_txtField2 = nullptr;
    QComboBox *m_comboUDTSchema = nullptr;
    QComboBox *m_comboUDTName = nullptr;
    TaskGeneration m_udtNames;
    QComboBox *m_popCharUnit = nullptr;
};
