#pragma once

// The physical attributes sheet: PCTFREE … BUFFER_POOL of one segment, edited as text over a
// TAdmPhysicalAttributes the designer's working copy owns. OK checks the fields and writes them
// back as a whole (result 1); Cancel shows the model again (result 0). The designer opens it
// window-modal on its own window, or application-modal (the tablespace designer).

#include "designers/common/PhysicalAttributesForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

class PhysicalAttributes : public QDialog
{
    Q_OBJECT
public:
    explicit PhysicalAttributes(TAdmPhysicalAttributes *attributes, QWidget *parent = nullptr);

    // The edited model; the designer sets it again whenever it replaces its working copy.
    void setPhyAttrsPtr(TAdmPhysicalAttributes *attributes) { m_phyAttrs = attributes; }
    TAdmPhysicalAttributes *phyAttrsPtr() const { return m_phyAttrs; }
    // Shows the model and clears changed.
    void refreshContent();
    // Disables the controls the mask names; never enables one again.
    void setUIOptions(int mask);
    // After the object was saved: FREELIST GROUPS cannot change any more.
    void updateViewForSavedObject();
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    // The controls' texts as a form.
    PhysicalAttributesForm form() const;
    QWidget *control(PhysicalAttributesControl which) const;
    // Checks and writes back, then ends with 1; a refusal keeps the sheet open over its alert.
    void OKButton();
    // Shows the model again and ends with 0.
    void CloseButton();
    void MaxUnlimitedChkbox();
    // Escape is Cancel.
    void reject() override { CloseButton(); }

protected:
    // Leaving a number field that holds more than digits is refused there and then.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showForm(const PhysicalAttributesForm &form);
    void markChanged() { m_changed = true; }
    void refuse(const PhysicalAttributesRefusal &refusal);
    std::optional<PhysicalAttributesControl> numberFieldOf(const QObject *watched) const;

    TAdmPhysicalAttributes *m_phyAttrs = nullptr;
    bool m_changed = false;
    QLineEdit *txtPctFree, *txtPctUsed, *txtIniTrans, *txtMaxTrans, *txtInitial, *txtNext, *txtMin, *txtMax,
        *txtPctIncrease, *txtFreeLists, *txtFreeListGroups;
    QComboBox *comboInitialUnit, *comboNextUnit, *popupBufferPool;
    QCheckBox *chkboxMaxUnlimited;
    QDialogButtonBox *m_buttons;
};
