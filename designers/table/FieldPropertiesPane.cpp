#include "designers/table/FieldPropertiesPane.h"

#include "designers/table/TableDesignRules.h"
#include "model/TAdmFieldDef.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "platform/Localized.h"
#include "ui/dialogs/ExtEditTextField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

enum PaneRow { DefaultRow, CommentRow, SizeUnitRow, IntervalRow, FractionalRow, UserTypeRow, kRowCount };
const char *const kRowNames[kRowCount] = {"default",  "comment",    "sizeunit",
                                          "interval", "fractional", "usertype"};
const QString kNullItem = QStringLiteral("(NULL)");

QLabel *label(const QString &key, QWidget *parent)
{
    return new QLabel(QStringLiteral("%1:").arg(Localized(key)), parent);
}

} // namespace

FieldPropertiesPane::FieldPropertiesPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fieldPropertiesPane"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 4, 10, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };

    QLabel *defaultLabel = named(label(QStringLiteral("default"), this), "defaultvaluelabel");
    m_defaultValue = named(new QComboBox(this), "defaultvaluebutton");
    m_defaultValue->setEditable(true);
    m_defaultValue->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(defaultLabel, DefaultRow, 0);
    grid->addWidget(m_defaultValue, DefaultRow, 1, 1, 3);
    m_rows[DefaultRow] = {defaultLabel, m_defaultValue};
    connect(m_defaultValue->lineEdit(), &QLineEdit::textEdited, this, &FieldPropertiesPane::defaultTyped);
    connect(m_defaultValue, &QComboBox::activated, this, &FieldPropertiesPane::defaultChosen);

    QLabel *commentLabel = named(label(QStringLiteral("comment"), this), "lblFieldComment");
    m_comment = named(new ExtEditTextField(this), "txtFieldComment");
    m_commentButton = named(new QToolButton(this), "btnFieldComment");
    m_commentButton->setText(QStringLiteral("…"));
    m_comment->setControlAsSlave(m_commentButton);
    grid->addWidget(commentLabel, CommentRow, 0);
    grid->addWidget(m_comment, CommentRow, 1, 1, 3);
    grid->addWidget(m_commentButton, CommentRow, 4);
    m_rows[CommentRow] = {commentLabel, m_comment, m_commentButton};
    connect(m_comment, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling)
            edited([&text](TAdmFieldDef &f) { f.setComment(text); });
    });
    // The long-text editor writes back into the field, which reports the change as typing does.
    connect(m_commentButton, &QToolButton::clicked, this, [this] { m_comment->extendedEdit(); });

    QLabel *unitLabel = named(label(QStringLiteral("sizeunit"), this), "labelSizeUnit");
    m_sizeUnit = named(new QComboBox(this), "popupSizeUnit");
    m_sizeUnit->addItems({QString(), QStringLiteral("BYTE"), QStringLiteral("CHAR")});
    grid->addWidget(unitLabel, SizeUnitRow, 0);
    grid->addWidget(m_sizeUnit, SizeUnitRow, 1);
    m_rows[SizeUnitRow] = {unitLabel, m_sizeUnit};
    connect(m_sizeUnit, &QComboBox::activated, this, [this] {
        const QString unit = m_sizeUnit->currentText();
        edited([&unit](TAdmFieldDef &f) { f.setSizeUnit(unit); });
    });

    m_intervalLabel = named(new QLabel(this), "labelIntervalPrecision");
    m_intervalPrecision = named(new QLineEdit(this), "txtIntervalPrecision");
    m_intervalPrecision->setValidator(new QIntValidator(0, 9, m_intervalPrecision));
    grid->addWidget(m_intervalLabel, IntervalRow, 0);
    grid->addWidget(m_intervalPrecision, IntervalRow, 1);
    m_rows[IntervalRow] = {m_intervalLabel, m_intervalPrecision};
    connect(m_intervalPrecision, &QLineEdit::textEdited, this, [this](const QString &text) {
        edited([&text](TAdmFieldDef &f) {
            if (f.GetOracleFieldNumber() == kFieldKindIntervalYearToMonth)
                f.setYearPrecision(text.toInt());
            else if (f.GetOracleFieldNumber() == kFieldKindIntervalDayToSecond)
                f.setDayPrecision(text.toInt());
        });
    });

    QLabel *fractionalLabel =
        named(label(QStringLiteral("fractionalseconds"), this), "labelFractionalSecond");
    m_fractionalSecond = named(new QLineEdit(this), "txtFractionalSecond");
    m_fractionalSecond->setValidator(new QIntValidator(0, 9, m_fractionalSecond));
    grid->addWidget(fractionalLabel, FractionalRow, 0);
    grid->addWidget(m_fractionalSecond, FractionalRow, 1);
    m_rows[FractionalRow] = {fractionalLabel, m_fractionalSecond};
    connect(m_fractionalSecond, &QLineEdit::textEdited, this, [this](const QString &text) {
        edited([&text](TAdmFieldDef &f) { f.setFractionalSecondPrecision(text.toInt()); });
    });

    QLabel *schemaLabel = named(label(QStringLiteral("schema"), this), "labelTypeSchema");
    m_typeSchema = named(new QComboBox(this), "comboTypeSchema");
    m_typeSchema->setEditable(true);
    QLabel *typeLabel = named(label(QStringLiteral("type"), this), "labelUserDefinedType");
    m_userDefinedType = named(new QComboBox(this), "comboUserDefinedType");
    m_userDefinedType->setEditable(true);
    grid->addWidget(schemaLabel, UserTypeRow, 0);
    grid->addWidget(m_typeSchema, UserTypeRow, 1);
    grid->addWidget(typeLabel, UserTypeRow, 2);
    grid->addWidget(m_userDefinedType, UserTypeRow, 3);
    m_rows[UserTypeRow] = {schemaLabel, m_typeSchema, typeLabel, m_userDefinedType};
    connect(m_typeSchema, &QComboBox::currentTextChanged, this, [this](const QString &schema) {
        if (m_filling)
            return;
        fillTypes(schema);
        m_userDefinedType->setEditText(QString());
        if (!schema.isEmpty())
            edited([&schema](TAdmFieldDef &f) { f.setTypeSchema(schema); });
    });
    connect(m_userDefinedType, &QComboBox::currentTextChanged, this, [this](const QString &type) {
        if (!m_filling)
            edited([&type](TAdmFieldDef &f) { f.setUserDefinedType(type); });
    });
    showField(nullptr);
}

QStringList FieldPropertiesPane::shownRows() const
{
    QStringList shown;
    for (int row = 0; row < kRowCount; ++row)
        if (!m_rows[row].first()->isHidden())
            shown << QString::fromLatin1(kRowNames[row]);
    return shown;
}

void FieldPropertiesPane::edited(const std::function<void(TAdmFieldDef &)> &write)
{
    if (m_filling || !m_field)
        return;
    const int before = m_field->getChangeStatus();
    write(*m_field);
    if (m_edited)
        m_edited(*m_field, before);
}

void FieldPropertiesPane::showField(const TAdmFieldDefPtr &field)
{
    m_field = nullptr;
    m_filling = true;
    FieldPaneRows rows;
    if (field)
        rows = PaneRowsForField(field->GetOracleFieldNumber(), m_sources.serverVersion);
    const bool shown[kRowCount] = {field != nullptr,       field != nullptr,      rows.sizeUnit,
                                   rows.intervalPrecision, rows.fractionalSecond, rows.userDefinedType};
    for (int row = 0; row < kRowCount; ++row)
        for (QWidget *widget : m_rows[row]) {
            widget->setVisible(shown[row]);
            widget->setEnabled(shown[row]);
        }
    if (field) {
        m_field = field;
        showDefaultValue();
        m_comment->setText(field->comment());
        m_sizeUnit->setCurrentIndex(std::max(0, m_sizeUnit->findText(field->sizeUnit())));
        m_intervalLabel->setText(QStringLiteral("%1:").arg(Localized(rows.intervalLabelKey)));
        m_intervalPrecision->setText(QString::number(
            field->GetOracleFieldNumber() == kFieldKindIntervalYearToMonth ? field->yearPrecision()
                                                                           : field->dayPrecision()));
        m_fractionalSecond->setText(QString::number(field->fractionalSecondPrecision()));
        if (rows.userDefinedType) {
            m_typeSchema->clear();
            m_typeSchema->addItems(m_sources.schemaNames ? m_sources.schemaNames() : QStringList());
            m_typeSchema->setEditText(field->typeSchema());
            fillTypes(field->typeSchema());
            const int listed = m_userDefinedType->findText(field->userDefinedType());
            if (listed >= 0)
                m_userDefinedType->setCurrentIndex(listed);
            // A type its schema does not list is still shown.
            m_userDefinedType->setEditText(field->userDefinedType());
        }
    }
    m_filling = false;
}

void FieldPropertiesPane::showDefaultValue()
{
    m_defaultValue->clear();
    // An identity column's values come from its clause, which the default shows and no edit changes.
    const auto *oracle = dynamic_cast<const TAdmFieldDef_oracle *>(m_field.get());
    const QString identity = oracle ? oracle->identityClause() : QString();
    m_defaultValue->setEnabled(identity.isEmpty());
    if (!identity.isEmpty()) {
        m_defaultValue->addItem(identity);
        m_defaultValue->setCurrentIndex(0);
        setDefaultEditable(false);
        return;
    }
    m_defaultValue->addItems({QString(), kNullItem});
    const QString value = m_field->getDefaultValue();
    if (value.isNull() && m_field->isDefaultNull()) {
        m_defaultValue->setCurrentIndex(1);
        setDefaultEditable(false);
    } else {
        m_defaultValue->setCurrentIndex(0);
        setDefaultEditable(true);
        m_defaultValue->setEditText(value);
    }
}

void FieldPropertiesPane::setDefaultEditable(bool editable)
{
    m_defaultValue->lineEdit()->setReadOnly(!editable);
    QPalette palette = m_defaultValue->lineEdit()->palette();
    palette.setColor(QPalette::Text, editable ? palette.color(QPalette::WindowText) : QColor(Qt::gray));
    m_defaultValue->lineEdit()->setPalette(palette);
}

void FieldPropertiesPane::defaultTyped(const QString &text)
{
    // A typed default is a literal, never an expression.
    edited([&text](TAdmFieldDef &f) {
        f.setDefaultNull(false);
        f.setDefaultValue(text, false);
    });
}

void FieldPropertiesPane::defaultChosen(int index)
{
    if (m_filling || !m_field)
        return;
    const bool wasEditable = !m_defaultValue->lineEdit()->isReadOnly();
    const bool nullDefault = index == 1 || !wasEditable;
    if (nullDefault)
        edited([](TAdmFieldDef &f) {
            f.setDefaultNull(true);
            f.setDefaultValue(QString(), false);
        });
    else
        edited([](TAdmFieldDef &) {});
    m_filling = true;
    m_defaultValue->setCurrentIndex(nullDefault ? 1 : 0);
    if (!nullDefault)
        m_defaultValue->setEditText(m_field->getDefaultValue());
    setDefaultEditable(!nullDefault);
    m_filling = false;
}

void FieldPropertiesPane::fillTypes(const QString &schema)
{
    m_userDefinedType->clear();
    if (!schema.isEmpty() && m_sources.typeNames)
        m_userDefinedType->addItems(m_sources.typeNames(schema));
}
