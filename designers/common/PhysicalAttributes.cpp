/*
 * Edits one segment's storage settings as plain text: the model is copied into a form, the form
 * into the controls, and on OK the controls are read back into a form, checked and written to the
 * model in one go. User edits set m_changed, while showForm leaves it as it was. Bad input is
 * caught at two moments, when a number field loses the focus and when OK is pressed, and both go
 * through refuse(), which shows at most one alert.
 */
#include "designers/common/PhysicalAttributes.h"

#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kUnits = {QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("G")};

QLineEdit *numberField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

QComboBox *unitCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Editable so that showForm can display a stored unit outside the list, or none at all,
    // through setEditText. An editable combo also owns a line edit, which a search for QLineEdit
    // children finds.
    combo->setEditable(true);
    combo->addItems(kUnits);
    return combo;
}

} // namespace

PhysicalAttributes::PhysicalAttributes(TAdmPhysicalAttributes *attributes, QWidget *parent)
    : QDialog(parent), m_phyAttrs(attributes)
{
    setObjectName(QStringLiteral("PhysicalAttributes"));
    setWindowTitle(Localized(QStringLiteral("physicalattributes")));
    txtPctFree = numberField("txtPctFree", this);
    txtPctUsed = numberField("txtPctUsed", this);
    txtIniTrans = numberField("txtIniTrans", this);
    txtMaxTrans = numberField("txtMaxTrans", this);
    txtInitial = numberField("txtInitial", this);
    comboInitialUnit = unitCombo("comboInitialUnit", this);
    txtNext = numberField("txtNext", this);
    comboNextUnit = unitCombo("comboNextUnit", this);
    txtMin = numberField("txtMin", this);
    txtMax = numberField("txtMax", this);
    chkboxMaxUnlimited = new QCheckBox(Localized(QStringLiteral("unlimited")), this);
    chkboxMaxUnlimited->setObjectName(QStringLiteral("chkboxMaxUnlimited"));
    txtPctIncrease = numberField("txtPctIncrease", this);
    popupBufferPool = new QComboBox(this);
    popupBufferPool->setObjectName(QStringLiteral("popupBufferPool"));
    // The first item is the default pool, which the model holds as no value; it says so.
    popupBufferPool->addItems({QStringLiteral("DEFAULT"), QStringLiteral("KEEP"), QStringLiteral("RECYCLE")});
    txtFreeLists = numberField("txtFreeLists", this);
    txtFreeListGroups = numberField("txtFreeListGroups", this);

    const auto sized = [this](QLineEdit *field, QComboBox *unit) {
        auto *row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(field, 1);
        if (unit)
            layout->addWidget(unit);
        return row;
    };
    auto *block = new QGroupBox(this);
    auto *blockForm = new QFormLayout(block);
    blockForm->addRow(QStringLiteral("PCTFREE:"), txtPctFree);
    blockForm->addRow(QStringLiteral("PCTUSED:"), txtPctUsed);
    blockForm->addRow(QStringLiteral("INITRANS:"), txtIniTrans);
    blockForm->addRow(QStringLiteral("MAXTRANS:"), txtMaxTrans);
    auto *storage = new QGroupBox(QStringLiteral("STORAGE"), this);
    auto *storageForm = new QFormLayout(storage);
    storageForm->addRow(QStringLiteral("INITIAL:"), sized(txtInitial, comboInitialUnit));
    storageForm->addRow(QStringLiteral("NEXT:"), sized(txtNext, comboNextUnit));
    storageForm->addRow(QStringLiteral("MINEXTENTS:"), txtMin);
    auto *maximum = sized(txtMax, nullptr);
    maximum->layout()->addWidget(chkboxMaxUnlimited);
    storageForm->addRow(QStringLiteral("MAXEXTENTS:"), maximum);
    storageForm->addRow(QStringLiteral("PCTINCREASE:"), txtPctIncrease);
    storageForm->addRow(QStringLiteral("FREELISTS:"), txtFreeLists);
    storageForm->addRow(QStringLiteral("FREELIST GROUPS:"), txtFreeListGroups);
    storageForm->addRow(QStringLiteral("BUFFER_POOL:"), popupBufferPool);

    auto *buttons = m_buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CloseButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(block);
    layout->addWidget(storage);
    layout->addWidget(buttons);

    // The buttons decide how the sheet ends; Escape is Cancel.
    connect(ok, &QPushButton::clicked, this, &PhysicalAttributes::OKButton);
    connect(cancel, &QPushButton::clicked, this, &PhysicalAttributes::CloseButton);
    // toggled also fires when showForm sets the box from code, which is why showForm puts
    // m_changed back afterwards.
    connect(chkboxMaxUnlimited, &QCheckBox::toggled, this, &PhysicalAttributes::MaxUnlimitedChkbox);
    // The search covers the whole subtree, so it reaches the number fields inside their rows and
    // also the inner editors of the two unit combos: a typed unit counts as a change. textEdited
    // fires for user input only, so setText in showForm does not mark the sheet.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textEdited, this, &PhysicalAttributes::markChanged);
    // Named one by one rather than searched for, because the unit combos' inner editors hold
    // letters and have no place in the digits check on leaving.
    for (QLineEdit *field : {txtPctFree, txtPctUsed, txtIniTrans, txtMaxTrans, txtInitial, txtNext, txtMin,
                             txtMax, txtPctIncrease, txtFreeLists, txtFreeListGroups})
        field->installEventFilter(this);
    for (QComboBox *combo : {comboInitialUnit, comboNextUnit, popupBufferPool})
        connect(combo, &QComboBox::activated, this, &PhysicalAttributes::markChanged);
    // Comes last because it fills controls that must all exist by now, and it clears any change
    // mark the filling sets.
    refreshContent();
}

// The array is indexed by the enum value, so its order must follow PhysicalAttributesControl
// exactly: kPAInitialUnit is 5 and picks the sixth entry, comboInitialUnit. The unlimited box has
// no enum value and cannot be reached from here.
QWidget *PhysicalAttributes::control(PhysicalAttributesControl which) const
{
    QWidget *const controls[] = {txtPctFree,   txtPctUsed,       txtIniTrans,    txtMaxTrans,
                                 txtInitial,   comboInitialUnit, txtNext,        comboNextUnit,
                                 txtMin,       txtMax,           txtPctIncrease, popupBufferPool,
                                 txtFreeLists, txtFreeListGroups};
    return controls[which];
}

PhysicalAttributesForm PhysicalAttributes::form() const
{
    PhysicalAttributesForm f;
    f.pctFree = txtPctFree->text();
    f.pctUsed = txtPctUsed->text();
    f.iniTrans = txtIniTrans->text();
    f.maxTrans = txtMaxTrans->text();
    f.initial = txtInitial->text();
    f.initialUnit = comboInitialUnit->currentText();
    f.next = txtNext->text();
    f.nextUnit = comboNextUnit->currentText();
    f.minExtents = txtMin->text();
    f.maxExtents = txtMax->text();
    f.maxUnlimited = chkboxMaxUnlimited->isChecked();
    f.pctIncrease = txtPctIncrease->text();
    f.bufferPool = popupBufferPool->currentIndex() > 0 ? popupBufferPool->currentText() : QString();
    f.freelists = txtFreeLists->text();
    f.freelistGroups = txtFreeListGroups->text();
    return f;
}

void PhysicalAttributes::showForm(const PhysicalAttributesForm &f)
{
    // setChecked below can fire toggled, whose handler sets m_changed. The value is saved here and
    // restored at the end, so that showing a form never counts as an edit.
    const bool wasChanged = m_changed;
    txtPctFree->setText(f.pctFree);
    txtPctUsed->setText(f.pctUsed);
    txtIniTrans->setText(f.iniTrans);
    txtMaxTrans->setText(f.maxTrans);
    txtInitial->setText(f.initial);
    comboInitialUnit->setEditText(f.initialUnit);
    txtNext->setText(f.next);
    comboNextUnit->setEditText(f.nextUnit);
    txtMin->setText(f.minExtents);
    txtMax->setText(f.maxExtents);
    chkboxMaxUnlimited->setChecked(f.maxUnlimited);
    // toggled fires only when the state really changes, so the field is enabled or disabled here
    // directly to match the box in either case.
    txtMax->setEnabled(!f.maxUnlimited);
    txtPctIncrease->setText(f.pctIncrease);
    // The empty text matches no item, so findText returns -1 and max lifts it to 0, the DEFAULT
    // item; KEEP gives 1.
    popupBufferPool->setCurrentIndex(std::max(0, popupBufferPool->findText(f.bufferPool)));
    txtFreeLists->setText(f.freelists);
    txtFreeListGroups->setText(f.freelistGroups);
    m_changed = wasChanged;
}

void PhysicalAttributes::refreshContent()
{
    // The units and the unlimited box show what the model holds, so OK over an untouched sheet
    // stores the model's own values.
    showForm(FormOfPhysicalAttributes(m_phyAttrs));
    m_changed = false;
}

// showForm touches only the enabled state of txtMax, which no mask names, so a later refresh does
// not undo what is disabled here.
void PhysicalAttributes::setUIOptions(int mask)
{
    for (PhysicalAttributesControl which : ControlsDisabledByOptions(mask))
        control(which)->setEnabled(false);
}

void PhysicalAttributes::updateViewForSavedObject()
{
    txtFreeListGroups->setEnabled(false);
}

// The text in txtMax stays when the box is ticked: form() still carries it, but the checks skip it
// and the write stores UNLIMITED. Unticking makes it editable again.
void PhysicalAttributes::MaxUnlimitedChkbox()
{
    txtMax->setEnabled(!chkboxMaxUnlimited->isChecked());
    m_changed = true;
}

void PhysicalAttributes::refuse(const PhysicalAttributesRefusal &refusal)
{
    // One alert at a time: leaving a field and pressing OK may both find the same fault.
    if (const auto *shown = findChild<QMessageBox *>(QStringLiteral("physicalAttributesAlert"));
        shown && shown->isVisible())
        return;
    auto *alert =
        NewSheet(QMessageBox::Critical, Localized(QStringLiteral("error")),
                 Localized(QStringLiteral("error")), Localized(refusal.key), QMessageBox::NoButton, this);
    alert->setObjectName(QStringLiteral("physicalAttributesAlert"));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->open();
    // The sum of the two percentages concerns no single field, so that refusal carries no control
    // and the focus is left alone. Otherwise the text is selected so that typing replaces it.
    if (refusal.control)
        if (auto *field = qobject_cast<QLineEdit *>(control(*refusal.control))) {
            field->setFocus();
            field->selectAll();
        }
}

// The loop relies on the first and last entries of the enum, and the cast drops the combos that
// lie between them.
std::optional<PhysicalAttributesControl> PhysicalAttributes::numberFieldOf(const QObject *watched) const
{
    for (int which = kPAPctFree; which <= kPAFreelistGroups; ++which)
        if (watched == control(PhysicalAttributesControl(which)) && qobject_cast<const QLineEdit *>(watched))
            return PhysicalAttributesControl(which);
    return std::nullopt;
}

bool PhysicalAttributes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    const std::optional<PhysicalAttributesControl> which = numberFieldOf(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Only the user moving on to another control ends editing: the alert or another window taking
    // the focus does not, and a click on OK or Cancel runs their own checks (or none).
    QWidget *next = QApplication::focusWidget();
    // Exempts only a mouse click on a button; tabbing from a field to OK still counts as moving on
    // and is checked.
    const bool clickedAButton = reason == Qt::MouseFocusReason && next && m_buttons->isAncestorOf(next);
    const bool movingOn = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::MouseFocusReason) &&
                          !clickedAButton;
    auto *field = static_cast<QLineEdit *>(watched);
    // Typing 12a and pressing Tab is refused here, while an empty field passes. So does 150 in
    // PCTFREE, because the range is left to OK.
    if (which && movingOn && !DigitsOnly(field->text())) {
        // The focus change under way ends first; then the field takes the focus back.
        QMetaObject::invokeMethod(
            this,
            [this, which] {
                refuse({QStringLiteral("inputnotnumerical"), which});
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// One snapshot of the controls serves both the check and the write, so what is stored is exactly
// what was checked. A refusal returns before the write and leaves the model as it was.
void PhysicalAttributes::OKButton()
{
    const PhysicalAttributesForm f = form();
    if (const std::optional<PhysicalAttributesRefusal> refusal = CheckPhysicalAttributesForm(f)) {
        refuse(*refusal);
        return;
    }
    WritePhysicalAttributesForm(f, m_phyAttrs);
    done(1);
}

// The sheet writes to the model only in OKButton, so showing the model again drops the unsaved
// text, which would otherwise still be there at the next opening.
void PhysicalAttributes::CloseButton()
{
    showForm(FormOfPhysicalAttributes(m_phyAttrs));
    // done() is called rather than reject(), because reject() is overridden to call this method
    // and would recurse without end.
    done(0);
}
