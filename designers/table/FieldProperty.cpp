/*
 * Runs the editing of one table column from loaded definition to executed SQL. The window holds
 * two copies of the column: ReflectFieldDef writes the working copy into the widgets,
 * UpdateFieldDef reads them back into it, and SaveFieldDef turns the difference from the untouched
 * copy into statements for the connection's worker. Two markers steer this path:
 * fDefStatusSyncWithGUI says whether widgets and working copy agree, and the copy's change status
 * says whether there is anything to save. Which controls are visible follows the category of the
 * type picked in the pop-up. setFieldDef has to come before PrepareShow, which fills the widgets
 * from the copy.
 */
#include "designers/table/FieldProperty.h"

#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "app/TextFunctions.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/table/FieldPropertyRules.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmObjectSpace.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The check boxes of the modifier word: the box, its bit in the word.
struct ModifierBox
{
    // A pointer to member, so one static table serves every window; it is resolved with
    // this->*m.box.
    QCheckBox *FieldProperty::*box;
    uint16_t bit;
};
// Read in both directions: ReflectFieldDef ticks the boxes from these bits and UpdateFieldDef
// writes them back, so a flag listed here needs no further load or store code. Allow-null is kept
// out because the column has a separate accessor for it.
const ModifierBox kModifierBoxes[] = {
    {&FieldProperty::chkBinary, FieldModBinary},          {&FieldProperty::chkUnsigned, FieldModUnsigned},
    {&FieldProperty::chkZerofill, FieldModZeroFill},      {&FieldProperty::chkAutoInc, FieldModAutoIncrement},
    {&FieldProperty::chkPrimaryKey, kFieldModPrimaryKey},
};

// A group of a label and a text field, hidden and shown as one.
QWidget *textGroup(QWidget *parent, const char *groupName, const char *labelKey, QLineEdit **field,
                   const char *fieldName)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QLatin1String(groupName));
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(Localized(QLatin1String(labelKey)), group);
    // The shared minimum width lines up the text fields of the stacked groups.
    label->setMinimumWidth(90);
    *field = new QLineEdit(group);
    (*field)->setObjectName(QLatin1String(fieldName));
    label->setBuddy(*field);
    row->addWidget(label);
    row->addWidget(*field, 1);
    return group;
}

// An empty field leaves a missing value missing, so an unedited default or list is no change.
QString typedOrMissing(const QString &typed, const QString &current)
{
    // With a null current value, an empty field returns null again. With a current value of "abc",
    // an empty field returns "", so clearing a real value still counts as an edit.
    return typed.isEmpty() && current.isNull() ? current : typed;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const char *labelKey)
{
    auto *box = new QCheckBox(Localized(QLatin1String(labelKey)), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

FieldProperty::FieldProperty(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FieldProperty"));
    auto *box = new QVBoxLayout(this);
    auto *nameRow = new QFormLayout;
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    popType = new QComboBox(this);
    popType->setObjectName(QStringLiteral("popType"));
    nameRow->addRow(Localized(QStringLiteral("name")), txtName);
    nameRow->addRow(Localized(QStringLiteral("type")), popType);
    box->addLayout(nameRow);

    // textGroup returns the whole row and hands its field back through the pointer, so the row can
    // be hidden while the field itself is disabled.
    grpLength = textGroup(this, "grpLength", "length", &txtLength, "txtLength");
    grpDecimals = textGroup(this, "grpDecimals", "scale", &txtDecimals, "txtDecimals");
    grpKeyLength = textGroup(this, "grpKeyLength", "keyLength", &txtKeyLength, "txtKeyLength");
    grpEnumOrSet = textGroup(this, "grpEnumOrSet", "enumlist", &txtEnumOrSet, "txtEnumOrSet");
    for (QWidget *group : {grpLength, grpDecimals, grpKeyLength, grpEnumOrSet})
        box->addWidget(group);

    auto *flags = new QHBoxLayout;
    chkBinary = checkBox(this, "chkBinary", "binary");
    chkUnsigned = checkBox(this, "chkUnsigned", "unsigned");
    chkZerofill = checkBox(this, "chkZerofill", "zerofill");
    chkAutoInc = checkBox(this, "chkAutoInc", "autoincrement");
    for (QCheckBox *flag : {chkBinary, chkUnsigned, chkZerofill, chkAutoInc})
        flags->addWidget(flag);
    flags->addStretch(1);
    box->addLayout(flags);
    auto *keys = new QHBoxLayout;
    chkPrimaryKey = checkBox(this, "chkPrimaryKey", "primarykey");
    chkAllowNull = checkBox(this, "chkAllowNull", "allownull");
    keys->addWidget(chkPrimaryKey);
    keys->addWidget(chkAllowNull);
    keys->addStretch(1);
    box->addLayout(keys);

    QWidget *grpDefault = textGroup(this, "grpDefault", "default", &txtDefault, "txtDefault");
    box->addWidget(grpDefault);
    grpComment = textGroup(this, "grpComment", "comment", &txtComment, "txtComment");
    box->addWidget(grpComment);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = new QPushButton(Localized(QStringLiteral("cancel")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnApply = new QPushButton(Localized(QStringLiteral("apply")), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    // As the dialog's default button, Apply also answers the Enter key.
    btnApply->setDefault(true);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    box->addLayout(buttons);

    connect(btnApply, &QPushButton::clicked, this, &FieldProperty::ApplyButton);
    connect(btnCancel, &QPushButton::clicked, this, &FieldProperty::CancelButton);
    // Only a choice the user makes changes the type; showing a column sets the title silently.
    connect(popType, &QComboBox::activated, this, [this] { popupButtonStateDidChange(popType); });
    // clicked and textEdited, unlike toggled and textChanged, are not emitted by setChecked or
    // setText, so filling the widgets from code does not mark them as edited.
    for (QCheckBox *flag : {chkBinary, chkUnsigned, chkZerofill, chkAutoInc, chkPrimaryKey, chkAllowNull})
        connect(flag, &QCheckBox::clicked, this, [this, flag] { checkboxStateDidChange(flag); });
    for (QLineEdit *field :
         {txtName, txtLength, txtDecimals, txtKeyLength, txtDefault, txtComment, txtEnumOrSet})
        connect(field, &QLineEdit::textEdited, this, &FieldProperty::controlTextDidChange);

    // RefreshControlsForFieldType has no entry for the key length, so the row stays hidden. Its
    // text is still filled and read back, which carries the column's value through an edit.
    grpKeyLength->hide();
    txtKeyLength->setEnabled(false);
    // The key is the table's business, not this window's.
    chkPrimaryKey->setEnabled(false);
}

void FieldProperty::setFieldDef(const TAdmFieldDef &field)
{
    // The copies must be separate objects: edits go into one, and SaveFieldDef compares it with
    // the other.
    m_originalFielddef = field.copy();
    m_fielddef = field.copy();
    for (const std::shared_ptr<TAdmFieldDef> &copy : {m_originalFielddef, m_fielddef})
        if (copy)
            copy->setChangeStatus(ChangeStatusUnchanged);
}

void FieldProperty::setAllAvailableFieldTypes(const QStringList &types)
{
    // Belongs before PrepareShow, which falls back to the standard types when the list is empty;
    // clearing the list later would lose the selected type.
    popType->clear();
    popType->addItems(types);
}

void FieldProperty::PrepareShow()
{
    // The order of the steps counts: the pop-up gets its types before ReflectFieldDef selects one,
    // and the controls are refreshed last because they depend on that selection.
    if (popType->count() == 0)
        popType->addItems(TAdmObjectSpace::getStandardFieldTypes());
    setWindowTitle(QString());
    // The connection has to be set by now. Without one the comment row is hidden, and nothing in
    // this class shows it again.
    if (!FieldPropertyShowsComment(mySQLConnection.get())) {
        grpComment->hide();
        txtComment->setEnabled(false);
    }
    ReflectFieldDef();
    RefreshControlsForFieldType();
}

void FieldProperty::ReflectFieldDef()
{
    // Without a column the widgets keep what they show; with one, any typing not yet taken over by
    // UpdateFieldDef is overwritten.
    if (!m_fielddef)
        return;
    const TAdmFieldDef &f = *m_fielddef;
    txtName->setText(f.name());
    // A type the list lacks is added, so the column's own type is never replaced unseen.
    if (popType->findText(f.type()) < 0)
        popType->addItem(f.type());
    popType->setCurrentIndex(popType->findText(f.type()));
    for (const ModifierBox &m : kModifierBoxes)
        (this->*m.box)->setChecked(f.testModifiers(m.bit));
    chkAllowNull->setChecked(f.isAllowNull());
    txtLength->setText(QString::number(f.getLength()));
    txtDecimals->setText(QString::number(f.getDecimals()));
    txtKeyLength->setText(QString::number(f.getKeyLength()));
    txtComment->setText(f.comment());
    txtEnumOrSet->setText(f.getEnumValueList());
    txtDefault->setText(f.getDefaultValue());
    fDefStatusSyncWithGUI = true;
}

int FieldProperty::selectedCategory() const
{
    // Follows the text in the pop-up, not the working copy, so the controls react to a new type
    // before it is stored.
    return GetFTC(popType->currentText());
}

void FieldProperty::RefreshControlsForFieldType()
{
    // An integer type, for example, gives 2 + 4 + 8 + 16 = 30: the unsigned, zerofill,
    // auto-increment and length controls show, while binary (1), decimals (32) and the value list
    // (64) are hidden.
    const int bits = FieldPropertyControlBits(selectedCategory());
    // A check box is hidden and disabled itself; for a text field the surrounding row is hidden
    // and the field disabled. Controls not listed here, such as the name and the default, do not
    // depend on the type.
    const struct
    {
        QWidget *shown;
        QWidget *enabled;
        int bit;
    } controls[] = {
        {chkBinary, chkBinary, kFieldPropertyBinary},
        {chkUnsigned, chkUnsigned, kFieldPropertyUnsigned},
        {chkZerofill, chkZerofill, kFieldPropertyZerofill},
        {chkAutoInc, chkAutoInc, kFieldPropertyAutoInc},
        {grpLength, txtLength, kFieldPropertyLength},
        {grpDecimals, txtDecimals, kFieldPropertyDecimals},
        {grpEnumOrSet, txtEnumOrSet, kFieldPropertyEnumOrSet},
    };
    for (const auto &c : controls) {
        c.shown->setVisible(bits & c.bit);
        c.enabled->setEnabled(bits & c.bit);
    }
    update();
}

void FieldProperty::popupButtonStateDidChange(QObject *sender)
{
    if (sender != popType)
        return;
    RefreshControlsForFieldType();
    // Values the new type cannot use are emptied before they can reach a statement. Going from a
    // decimal with 10 and 2 to an integer keeps the length 10 and empties the scale, which
    // UpdateFieldDef then reads as 0.
    const FieldPropertySizes sizes = FieldPropertySizesForCategory(
        {txtLength->text(), txtDecimals->text(), txtEnumOrSet->text()}, selectedCategory());
    txtLength->setText(sizes.length);
    txtDecimals->setText(sizes.decimals);
    txtEnumOrSet->setText(sizes.enumOrSet);
    fDefStatusSyncWithGUI = false;
}

void FieldProperty::checkboxStateDidChange(QObject *sender)
{
    if (sender == chkPrimaryKey)
        RefreshControlsForFieldType();
    fDefStatusSyncWithGUI = false;
}

void FieldProperty::controlTextDidChange()
{
    // Nothing is copied per keystroke; UpdateFieldDef takes all the fields together when the user
    // applies.
    fDefStatusSyncWithGUI = false;
}

void FieldProperty::UpdateFieldDef()
{
    // An untouched window returns here and leaves the change status alone, so SaveFieldDef then
    // has no work.
    if (fDefStatusSyncWithGUI || !m_fielddef)
        return;
    TAdmFieldDef &f = *m_fielddef;
    f.setName(txtName->text());
    f.setType(popType->currentText());
    for (const ModifierBox &m : kModifierBoxes)
        f.setModifiers(m.bit, (this->*m.box)->isChecked());
    f.setAllowNull(chkAllowNull->isChecked());
    // toInt gives 0 for empty or non-numeric text, so an emptied size is stored as 0.
    f.setLength(txtLength->text().toInt(), false);
    f.setDecimals(int16_t(txtDecimals->text().toInt()), false);
    f.setKeyLength(txtKeyLength->text().toInt());
    // On a server without column comments the stored comment is left as it was loaded.
    if (mySQLConnection && mySQLConnection->version > kFieldPropertyCommentAfter)
        f.setComment(typedOrMissing(txtComment->text(), f.comment()));
    f.setEnumValueList(typedOrMissing(txtEnumOrSet->text(), f.getEnumValueList()));
    f.setDefaultValue(typedOrMissing(txtDefault->text(), f.getDefaultValue()),
                      TAdmFieldDef::shouldTreatUserInputtedFieldDefaultValueAsRawSQLExpressionInConnection(
                          mySQLConnection.get()));
    // Only an unchanged column is raised to changed; another status is kept.
    if (f.getChangeStatus() == ChangeStatusUnchanged)
        f.setChangeStatus(ChangeStatusChanged);
    fDefStatusSyncWithGUI = true;
}

void FieldProperty::SaveFieldDef(std::function<void(bool saved)> then)
{
    // Nothing to save counts as success, so Apply closes the window without using the connection.
    if (!m_fielddef || !m_originalFielddef || m_fielddef->getChangeStatus() == ChangeStatusUnchanged)
        return then(true);
    // Built before the job starts, so the job carries plain strings and does not touch the two
    // copies.
    const FieldPropertyScript script =
        FieldPropertyStatements(*m_originalFielddef, *m_fielddef, schema, table, mySQLConnection);
    // Kept apart because the script is gone when the job reports back, and the count tells which
    // part failed.
    const qsizetype renames = script.renames.size();
    showApplying(true);
    RunOnConnection<StatementRunOutcome>(
        mySQLConnection, this, m_applies,
        [connection = mySQLConnection.get(), statements = script.statements()](const TaskTicket &) {
            return RunStatementsInOrder(statements, [connection](const QString &statement) {
                // Cleared before each statement, so the message read afterwards belongs to that
                // statement alone.
                connection->_clearErrorBuffer();
                connection->queryString(statement);
                return connection->getLastErrorMessage();
            });
        },
        [this, renames, then = std::move(then)](const StatementRunOutcome &run) {
            showApplying(false);
            if (run.succeeded()) {
                // Saving again without a new edit now runs nothing.
                m_fielddef->setChangeStatus(ChangeStatusUnchanged);
                return then(true);
            }
            // A rename that went through is not run again when the user applies once more.
            if (run.failedAt >= renames && renames > 0) {
                // Renames are first in the list, so with one rename a failure at 0 is the rename
                // itself, and at 1 or later the rename has gone through. Both copies then take the
                // new name as the loaded one, and the next comparison finds no rename.
                m_originalFielddef->setName(m_fielddef->name());
                m_originalFielddef->setOriginalKey(m_fielddef->name());
                m_fielddef->setOriginalKey(m_fielddef->name());
            }
            auto alert = KRVScrollableAlert::alertWithMessageText(Localized(QStringLiteral("error")),
                                                                  Localized(QStringLiteral("ok")), QString(),
                                                                  QString(), run.message, this);
            alert->setObjectName(QStringLiteral("fieldPropertyError"));
            MakeSheet(alert.get());
            // From here Qt deletes the alert when it closes, so the smart pointer must release it.
            // open() returns at once, and the caller hears of the refusal while the alert is still
            // up.
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert.release()->open();
            then(false);
        });
}

void FieldProperty::showApplying(bool applying)
{
    // Cancel is switched off too, because it ends the dialog through done and so does not pass the
    // check in reject.
    btnApply->setEnabled(!applying);
    btnCancel->setEnabled(!applying);
}

void FieldProperty::reject()
{
    // Escape and the window's close button arrive here and are ignored until the job has reported
    // back.
    if (!isApplying())
        QDialog::reject();
}

void FieldProperty::ApplyButton()
{
    if (isApplying())
        return;
    UpdateFieldDef();
    SaveFieldDef([this](bool saved) {
        // After a refusal the window stays open with the edits in place. The working copy is still
        // marked as changed, so applying again retries even without further typing.
        if (saved)
            done(1);
    });
}

void FieldProperty::CancelButton()
{
    done(0);
}
