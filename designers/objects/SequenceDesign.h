#pragma once

// The sequence designer: a tab over a working copy of a sequence model. The form writes every
// change into the working copy and the model builds the CREATE SEQUENCE or ALTER SEQUENCE
// statement. SequenceDesign holds what every server shares; the Oracle class is the one created.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/SequenceForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class TAdmSequence;

class SequenceDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    // The designer of the connection's server type; null for a server without one.
    static SequenceDesign *GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection);

    // The sequence as loaded; the working copy is made from it.
    void setSequenceModel(const std::shared_ptr<TAdmSequence> &sequence);
    std::shared_ptr<TAdmSequence> originalSequence() const { return m_originalSequence; }
    std::shared_ptr<TAdmSequence> modifiedSequence() const { return m_modifiedSequence; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    // The form as it stands, and a form shown without marking the designer edited.
    SequenceForm form() const;
    void showForm(const SequenceForm &form);

    QLineEdit *txtIncrement() const { return m_txtIncrement; }
    QLineEdit *txtMinValue() const { return m_txtMinValue; }
    QLineEdit *txtMaxValue() const { return m_txtMaxValue; }
    QLineEdit *txtStartingValue() const { return m_txtStartingValue; }
    QLabel *lblStartingValue() const { return m_lblStartingValue; }
    QLineEdit *txtCacheSize() const { return m_txtCacheSize; }
    QCheckBox *btnIsCyclic() const { return m_btnIsCyclic; }

protected:
    explicit SequenceDesign(QObject *parent = nullptr);
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdSequence; }
    QString documentForm() const override { return QStringLiteral("SEQUENCEDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override { refreshSequenceView(); }
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

    // Hooks of the server's class.
    virtual void refreshSequenceView() {}
    virtual void ClearOriginal() {}
    virtual void buttonDidExtraChange(QCheckBox *button) { (void)button; }
    // Extra rows of the server's form, below the shared ones.
    virtual void addExtraControls(class QFormLayout *form, QWidget *page) { (void)form, (void)page; }

    void controlTextDidChange();
    void buttonDidChange(QCheckBox *button);
    void replaceWorkingCopy();

    std::shared_ptr<TAdmSequence> m_originalSequence;
    std::shared_ptr<TAdmSequence> m_modifiedSequence;
    bool m_filling = false;

    QLineEdit *m_txtIncrement = nullptr;
    QLineEdit *m_txtMinValue = nullptr;
    QLineEdit *m_txtMaxValue = nullptr;
    QLineEdit *m_txtStartingValue = nullptr;
    QLabel *m_lblStartingValue = nullptr;
    QLineEdit *m_txtCacheSize = nullptr;
    QCheckBox *m_btnIsCyclic = nullptr;
    QCheckBox *m_btnIsOrder = nullptr;
    QCheckBox *m_chkNoCache = nullptr;
};

class SequenceDesign_oracle : public SequenceDesign
{
    Q_OBJECT
public:
    explicit SequenceDesign_oracle(QObject *parent = nullptr) : SequenceDesign(parent) {}

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // Runs the statements of Save (asking for a name when told to, or for a new sequence) and binds
    // to the sequence saved; NO when nothing was saved. asNew: Save As, which first resets the
    // sequence as loaded once the name is given.
    // Ends in afterSave, at once or once the statements ran.
    void SaveSequence(bool promptForName, bool asNew);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

    QCheckBox *btnIsOrder() const { return m_btnIsOrder; }
    QCheckBox *chkNoCache() const { return m_chkNoCache; }

protected:
    void refreshSequenceView() override;
    void ClearOriginal() override;
    void buttonDidExtraChange(QCheckBox *button) override;
    void addExtraControls(QFormLayout *form, QWidget *page) override;

private:
    void noCacheChanged();
    void afterSave(bool saved);
};
