/*
 * Lets the user edit a primary key's options in place on a structure the opener supplies. The
 * constructor builds the fields and ends with windowDidLoad, which fills them and hides those the
 * server version does not offer. Edits stay in the widgets until action_ok copies them into the
 * structure, tells the delegate if it has the matching slot, and closes; action_cancel only
 * closes.
 */
#include "designers/common/PrimaryKeyPropertiesWindowController.h"

#include "platform/Localized.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Looked up by text at run time, so the compiler does not notice when a delegate's slot is renamed
// or its parameter type changes. The name must also match the one passed to invokeMethod in
// action_ok.
const char kSaveSlot[] = "savePrimaryKeyProperties(PrimaryKeyProperties)";
} // namespace

// Keeps the pointer, not a copy. It must not be null, since windowDidLoad reads through it at
// once, and it must stay valid until the window is done, since action_ok writes through it.
PrimaryKeyPropertiesWindowController::PrimaryKeyPropertiesWindowController(PrimaryKeyProperties *properties,
                                                                           int64_t serverVersion,
                                                                           QWidget *parent)
    : KRVModalWindowController(parent), _theProperty(properties), _serverVersion(serverVersion)
{
    setObjectName(QStringLiteral("PrimaryKeyPropertiesWindowController"));
    setWindowTitle(Localized(QStringLiteral("primarykeyproperties")));
    auto *form = new QFormLayout;
    _nameTextField = new QLineEdit(this);
    _nameTextField->setObjectName(QStringLiteral("_nameTextField"));
    form->addRow(Localized(QStringLiteral("name")), _nameTextField);
    // The label is kept as a member so that it can be hidden together with its field; the check
    // boxes carry their own text and need none.
    _tablespaceLabel = new QLabel(Localized(QStringLiteral("tablespace")), this);
    _tablespaceTextField = new QLineEdit(this);
    _tablespaceTextField->setObjectName(QStringLiteral("_tablespaceTextField"));
    form->addRow(_tablespaceLabel, _tablespaceTextField);
    _fillFactorLabel = new QLabel(Localized(QStringLiteral("fillfactor")), this);
    _fillFactorTextField = new QLineEdit(this);
    _fillFactorTextField->setObjectName(QStringLiteral("_fillFactorTextField"));
    // Only digits get in, so the delegate never receives text for a statement.
    _fillFactorTextField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _fillFactorTextField));
    form->addRow(_fillFactorLabel, _fillFactorTextField);
    _deferrableButton = new QCheckBox(Localized(QStringLiteral("deferrable")), this);
    _deferrableButton->setObjectName(QStringLiteral("_deferrableButton"));
    form->addRow(QString(), _deferrableButton);
    _deferredButton = new QCheckBox(Localized(QStringLiteral("initiallydeferred")), this);
    _deferredButton->setObjectName(QStringLiteral("_deferredButton"));
    form->addRow(QString(), _deferredButton);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(ok, &QPushButton::clicked, this, &PrimaryKeyPropertiesWindowController::action_ok);
    connect(cancel, &QPushButton::clicked, this, &PrimaryKeyPropertiesWindowController::action_cancel);

    auto *box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(buttons);
    // Must come after all fields are created, as it uses each of them.
    windowDidLoad();
}

bool PrimaryKeyPropertiesWindowController::respondsToSavePrimaryKeyProperties(const QObject *object)
{
    // indexOfMethod compares normalized signatures and returns -1 when nothing matches. A missing
    // delegate counts as not responding.
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(kSaveSlot)) >= 0;
}

void PrimaryKeyPropertiesWindowController::windowDidLoad()
{
    // Hidden fields are filled too, so action_ok writes their values back unchanged instead of
    // clearing them.
    _nameTextField->setText(_theProperty->name);
    _tablespaceTextField->setText(_theProperty->tablespace);
    _fillFactorTextField->setText(_theProperty->fillFactor);
    _deferrableButton->setChecked(_theProperty->deferrable);
    _deferredButton->setChecked(_theProperty->deferred);
    // For version 80100 the tablespace shows, while the fill factor and both check boxes are
    // hidden; from 90000 on, and for 0, everything shows.
    const PrimaryKeyPropertiesFields shown = PrimaryKeyPropertiesFieldsFor(_serverVersion);
    _deferrableButton->setVisible(shown.deferrableBoxes);
    _deferredButton->setVisible(shown.deferrableBoxes);
    _fillFactorLabel->setVisible(shown.fillFactor);
    _fillFactorTextField->setVisible(shown.fillFactor);
    _tablespaceLabel->setVisible(shown.tablespace);
    _tablespaceTextField->setVisible(shown.tablespace);
}

void PrimaryKeyPropertiesWindowController::action_ok()
{
    _theProperty->name = _nameTextField->text();
    _theProperty->tablespace = _tablespaceTextField->text();
    _theProperty->fillFactor = _fillFactorTextField->text();
    _theProperty->deferrable = _deferrableButton->isChecked();
    _theProperty->deferred = _deferredButton->isChecked();
    // The structure is already updated at this point, so an opener without such a delegate can
    // still read the result there. The direct connection runs the slot before close() is reached.
    if (respondsToSavePrimaryKeyProperties(m_delegate))
        QMetaObject::invokeMethod(m_delegate, "savePrimaryKeyProperties", Qt::DirectConnection,
                                  Q_ARG(PrimaryKeyProperties, *_theProperty));
    close();
}

void PrimaryKeyPropertiesWindowController::action_cancel()
{
    close();
}
