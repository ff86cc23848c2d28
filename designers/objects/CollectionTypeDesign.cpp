#include "designers/objects/CollectionTypeDesign.h"

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "designers/common/SheetAnswer.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

CollectionTypeDesign::CollectionTypeDesign(QObject *parent) : ObjectDesignerTab(parent) {}

bool CollectionTypeDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_type.get();
}

std::shared_ptr<TAdmObjectSpace> CollectionTypeDesign::holder() const
{
    return m_type ? m_type->holder() : nullptr;
}

TAdmNamedObject *CollectionTypeDesign::designedObject() const
{
    return m_type.get();
}

void CollectionTypeDesign::reloadHolderList(TAdmObjectSpace &schema)
{
    schema.GetTypes(false);
}

int CollectionTypeDesign::serverVersion() const
{
    return sqlConnection() ? sqlConnection()->serverVersion() : 0;
}

void CollectionTypeDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    const auto combo = [page](const char *name, bool editable) {
        auto *box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        if (editable) {
            box->setInsertPolicy(QComboBox::NoInsert);
            box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        }
        box->setMinimumWidth(220);
        box->setMaximumWidth(320);
        return box;
    };
    const auto line = [page](const char *name) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(220);
        return edit;
    };
    auto *kinds = new QWidget(page);
    auto *kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    m_radTable = new QRadioButton(Localized(QStringLiteral("nestedtable")), kinds);
    m_radTable->setObjectName(QStringLiteral("radCollectionTypeTable"));
    m_radVArray = new QRadioButton(Localized(QStringLiteral("varray")), kinds);
    m_radVArray->setObjectName(QStringLiteral("radCollectionTypeVArray"));
    auto *group = new QButtonGroup(kinds);
    group->addButton(m_radTable, 0);
    group->addButton(m_radVArray, 1);
    kindRow->addWidget(m_radTable);
    kindRow->addWidget(m_radVArray);
    kindRow->addStretch(1);
    form->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("collectiontype"))), kinds);
    m_txtVArrayLimit = line("txtVArrayLimit");
    form->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("sizelimit"))), m_txtVArrayLimit);
    m_comboDataType = combo("comboDataType", true);
    form->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("elementtype"))), m_comboDataType);

    m_boxDataTypeParameters = new QGroupBox(page);
    m_boxDataTypeParameters->setObjectName(QStringLiteral("boxDataTypeParameters"));
    auto *grid = new QGridLayout(m_boxDataTypeParameters);
    m_txtLabel1 = new QLabel(m_boxDataTypeParameters);
    m_txtLabel2 = new QLabel(m_boxDataTypeParameters);
    m_txtField1 = line("txtField1");
    m_txtField2 = line("txtField2");
    m_comboUDTSchema = combo("comboUDTSchema", true);
    m_comboUDTName = combo("comboUDTName", true);
    m_popCharUnit = combo("popCharUnit", false);
    m_popCharUnit->addItems({QStringLiteral(""), QStringLiteral("BYTE"), QStringLiteral("CHAR")});
    grid->addWidget(m_txtLabel1, 0, 0);
    grid->addWidget(m_txtField1, 0, 1);
    grid->addWidget(m_comboUDTSchema, 0, 1);
    grid->addWidget(m_txtLabel2, 1, 0);
    grid->addWidget(m_txtField2, 1, 1);
    grid->addWidget(m_popCharUnit, 1, 1);
    grid->addWidget(m_comboUDTName, 1, 1);
    grid->setColumnStretch(2, 1);
    form->addRow(m_boxDataTypeParameters);

    connect(m_radVArray, &QRadioButton::toggled, this, [this] { collectionTypeChanged(); });
    connect(m_comboDataType, &QComboBox::editTextChanged, this,
            [this](const QString &text) { dataTypeTyped(text); });
    for (QLineEdit *edit : {m_txtVArrayLimit, m_txtField1, m_txtField2})
        connect(edit, &QLineEdit::textChanged, this, [this] { markEdited(); });
    for (QComboBox *box : {m_comboUDTSchema, m_comboUDTName})
        connect(box, &QComboBox::editTextChanged, this, [this] { markEdited(); });
    connect(m_comboUDTSchema->lineEdit(), &QLineEdit::editingFinished, this, [this] { _setupUDTNameList(); });
    connect(m_popCharUnit, &QComboBox::activated, this, [this] { markEdited(); });
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

void CollectionTypeDesign::markEdited()
{
    if (!m_filling)
        setModifiedFlag(true);
}

void CollectionTypeDesign::collectionTypeChanged()
{
    m_txtVArrayLimit->setEnabled(m_radVArray->isChecked());
    markEdited();
}

void CollectionTypeDesign::dataTypeTyped(const QString &text)
{
    if (m_filling)
        return;
    DrawDataTypeParameters(text, QString(), QString(), QString(), QString(), QString(), QString());
    markEdited();
}

void CollectionTypeDesign::refreshDesignerView()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    m_filling = true;
    m_radTable->setChecked(true);
    m_txtVArrayLimit->clear();
    m_txtVArrayLimit->setEnabled(false);
    QStringList types = schema ? schema->getAvailableFieldTypes() : QStringList();
    types << kUserDefinedElementType;
    m_comboDataType->addItems(types);
    m_comboDataType->setMaxVisibleItems(int(types.size()));
    m_comboDataType->setEditText(QStringLiteral(""));
    m_boxDataTypeParameters->hide();
    QStringList schemas;
    if (const std::shared_ptr<TAdmServer> server = schema ? schema->sharedServer() : nullptr)
        for (const TAdmObjectSpacePtr &each : server->schemas())
            schemas << each->name();
    std::sort(schemas.begin(), schemas.end());
    m_comboUDTSchema->addItems(schemas);
    m_comboUDTSchema->setEditText(QStringLiteral(""));
    m_comboUDTName->setEditText(QStringLiteral(""));
    m_filling = false;
    _setupUDTNameList();
    refreshCollectionTypeView();
}

void CollectionTypeDesign::_setupUDTNameList()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    const QString owner = !m_comboUDTSchema->currentText().isEmpty() ? m_comboUDTSchema->currentText()
                                                                     : (schema ? schema->name() : QString());
    SQLConnectionBase *connection = sqlConnection().get();
    const QString statement = connection ? CollectionUDTNameQuery(owner, connection) : QString();
    fillListBox(m_comboUDTName, m_udtNames, statement, &m_filling);
}

void CollectionTypeDesign::refreshCollectionTypeView()
{
    if (!m_type || m_type->name().isEmpty())
        return;
    struct Definition
    {
        bool read = false;
        QVariantMap row;
        QString element, shownType, unit;
    };
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    SQLConnectionBase *connection = sqlConnection().get();
    const QString owner = schema ? schema->name() : QString();
    const QString statement = connection ? CollectionTypeQuery(owner, m_type->name(), connection) : QString();
    const QString sourceStatement =
        connection ? CollectionSourceQuery(owner, m_type->name(), connection) : QString();
    const QStringList available = schema ? schema->getAvailableFieldTypes() : QStringList();
    const bool readsUnit = serverVersion() >= 90000;
    runJob<Definition>(
        [statement, sourceStatement, available, readsUnit](SQLConnectionBase &connection) {
            using OracleDictionary::rowText;
            Definition definition;
            QVariantList rows;
            if (!connection.connect() || !OracleDictionary::fetchRows(&connection, statement, false, &rows) ||
                rows.isEmpty())
                return definition;
            definition.read = true;
            definition.row = rows.first().toMap();
            definition.element = CollectionElementTypeName(rowText(definition.row, "ELEM_TYPE_NAME"),
                                                           rowText(definition.row, "CHARACTER_SET_NAME"));
            definition.shownType = available.contains(definition.element) ? definition.element
                                                                          : QString(kUserDefinedElementType);
            const int fieldNumber = CollectionElementFieldNumber(definition.shownType);
            if (readsUnit && (fieldNumber == 4 || fieldNumber == 23)) {
                QVariantList lines;
                OracleDictionary::fetchRows(&connection, sourceStatement, false, &lines);
                QString source;
                for (const QVariant &each : lines)
                    source = QStringLiteral("%1\n%2").arg(source, rowText(each.toMap(), "TEXT"));
                if (auto *tokenizing = dynamic_cast<SQLConnection *>(&connection))
                    definition.unit = CollectionCharUnitOfSource(source, tokenizing);
            }
            return definition;
        },
        [this](Definition definition) {
            // A type whose definition cannot be read closes at once.
            if (!definition.read) {
                QMetaObject::invokeMethod(
                    this, [this] { performCloseTab(); }, Qt::QueuedConnection);
                return;
            }
            using OracleDictionary::rowText;
            const QVariantMap &row = definition.row;
            const bool filling = m_filling;
            m_filling = true;
            const bool table = rowText(row, "COLL_TYPE") == QLatin1String("TABLE");
            (table ? m_radTable : m_radVArray)->setChecked(true);
            m_txtVArrayLimit->setEnabled(!table);
            m_txtVArrayLimit->setText(rowText(row, "UPPER_BOUND"));
            m_comboDataType->setEditText(definition.shownType);
            m_filling = filling;
            DrawDataTypeParameters(m_comboDataType->currentText(), rowText(row, "LENGTH"),
                                   rowText(row, "PRECISION"), rowText(row, "SCALE"),
                                   rowText(row, "ELEM_TYPE_OWNER"), definition.element, definition.unit);
        });
}

void CollectionTypeDesign::DrawDataTypeParameters(const QString &typeName, const QString &length,
                                                  const QString &precision, const QString &scale,
                                                  const QString &typeSchema, const QString &typeNameOfUDT,
                                                  const QString &charUnit)
{
    const int fieldNumber = CollectionElementFieldNumber(typeName);
    const CollectionParameterLayout layout = CollectionParameters(fieldNumber, serverVersion());
    const bool filling = m_filling;
    m_filling = true;
    m_boxDataTypeParameters->setVisible(layout.shown);
    const auto label = [](QLabel *caption, const QString &key) {
        caption->setVisible(!key.isEmpty());
        caption->setText(key.isEmpty() ? QString() : QStringLiteral("%1:").arg(Localized(key)));
        caption->setMinimumWidth(caption->sizeHint().width());
    };
    label(m_txtLabel1, layout.label1Key);
    label(m_txtLabel2, layout.label2Key);
    m_txtField1->setVisible(layout.shown && !layout.userDefined);
    m_txtField2->setVisible(layout.field2);
    m_popCharUnit->setVisible(layout.charUnit);
    m_comboUDTSchema->setVisible(layout.userDefined);
    m_comboUDTName->setVisible(layout.userDefined);
    switch (fieldNumber) {
    case 7:
    case 22:
    case 10:
    case 11:
    case 16:
        m_txtField1->setText(precision);
        m_txtField2->setText(scale);
        break;
    case 20:
    case 21:
        m_txtField1->setText(scale);
        m_txtField2->clear();
        break;
    case 24:
        m_comboUDTSchema->setEditText(typeSchema);
        m_comboUDTName->setEditText(typeNameOfUDT);
        break;
    default:
        m_txtField1->setText(length);
        m_txtField2->clear();
        break;
    }
    const int unit = m_popCharUnit->findText(charUnit);
    m_popCharUnit->setCurrentIndex(unit < 0 ? 0 : unit);
    m_filling = filling;
}

CollectionTypeForm CollectionTypeDesign::form() const
{
    CollectionTypeForm f;
    if (!m_comboDataType)
        return f;
    f.varray = m_radVArray->isChecked();
    f.limit = m_txtVArrayLimit->text();
    f.dataType = m_comboDataType->currentText();
    // Only the controls the element type shows take part.
    f.field1 = m_txtField1->isHidden() ? QString() : m_txtField1->text();
    f.field2 = m_txtField2->isHidden() ? QString() : m_txtField2->text();
    f.udtSchema = m_comboUDTSchema->currentText();
    f.udtName = m_comboUDTName->currentText();
    f.charUnit = m_popCharUnit->isHidden() ? QString() : m_popCharUnit->currentText();
    return f;
}

QStringList CollectionTypeDesign::getCreateSQLs(const QString &name, QString *error) const
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    QString refused;
    const QString statement = CollectionCreateStatement(form(), schema ? schema->name() : QString(), name,
                                                        sqlConnection().get(), &refused);
    if (error)
        *error = refused;
    return statement.isEmpty() ? QStringList() : QStringList{statement};
}

std::optional<QStringList> CollectionTypeDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_type)
        return std::nullopt;
    if (!isModified() && !m_type->name().isEmpty())
        return QStringList();
    return getCreateSQLs(m_type->name().isEmpty() ? kTypePlaceholderName : m_type->name());
}

std::optional<QStringList> CollectionTypeDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    return getCreateSQLs(kTypePlaceholderName);
}

void CollectionTypeDesign::Save()
{
    if (!m_type)
        return;
    if (m_type->name().isEmpty())
        SaveAs();
    else
        SaveCollectionType(false, m_type->name());
}

void CollectionTypeDesign::SaveAs()
{
    if (m_type)
        SaveCollectionType(true, m_type->name());
}

void CollectionTypeDesign::showAlert(const char *name, const QString &text)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), text, QString(),
                           QMessageBox::NoButton, view()->window());
    alert->setObjectName(QString::fromLatin1(name));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->open();
}

void CollectionTypeDesign::offerObjectTypeDesigner(const QString &warning)
{
    auto *alert =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 QStringLiteral("%1%2").arg(
                     warning.isEmpty() ? QString() : warning + QStringLiteral("\n"),
                     QStringLiteral("The object has now been changed to object type. Do you want to "
                                    "open it in Object Type window now?")),
                 QMessageBox::NoButton, view()->window());
    alert->setObjectName(QStringLiteral("openAsObjectTypeAlert"));
    QPushButton *ok = alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    const std::shared_ptr<TAdmType_oracle> type = m_type;
    connect(alert, &QMessageBox::finished, this, [this, alert, ok, type](int) {
        if (alert->clickedButton() != ok)
            return;
        RunAfterSheet(this, [this, type] {
            setModifiedFlag(false);
            performCloseTab();
            type->performDesignAction(SharedMainWindowController());
        });
    });
    alert->open();
}

void CollectionTypeDesign::SaveCollectionType(bool askForName, const QString &proposedName)
{
    if (!m_type)
        return;
    if (QWidget *focused = view()->focusWidget())
        focused->clearFocus();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    QString name = proposedName;
    if (askForName) {
        const std::optional<QString> typed =
            InputBox(Localized(QStringLiteral("saveas")),
                     QStringLiteral("%1:").arg(Localized(QStringLiteral("typename"))), proposedName);
        if (!typed)
            return;
        name = *typed;
        if (name.isEmpty() || (schema && schema->FindType(name))) {
            showInvalidNameSheet(QStringLiteral("typeNameInvalidAlert"), QStringLiteral("typenameinvalid"),
                                 [this, name] { SaveCollectionType(true, name); });
            return;
        }
    }
    QString refused;
    const QStringList statements = askForName || isModified() ? getCreateSQLs(name, &refused) : QStringList();
    if (!refused.isEmpty()) {
        // A number that is not one never reaches the server.
        showAlert("typeNumberAlert", Localized(refused));
        return;
    }
    if (statements.isEmpty()) {
        sqlPreview()->setType(m_type->name().isEmpty() ? 0 : 1);
        return;
    }
    if (!connectForSave())
        return;
    runSave(
        statements, name, QStringLiteral("RefreshType:"),
        [this, schema](const QString &saved) {
            auto found =
                schema ? std::dynamic_pointer_cast<TAdmType_oracle>(schema->FindType(saved)) : nullptr;
            if (!found)
                return false;
            m_type = found;
            return true;
        },
        [this, name](const DesignerSaveOutcome &outcome, const QString &warning) {
            if (outcome.result == DesignerSaveResult::NotFoundAgain)
                reportNotFoundAndClose(QStringLiteral("fail to find type `%1'").arg(name));
            if (outcome.result != DesignerSaveResult::Saved)
                return;
            if (m_type->isObjectType()) {
                offerObjectTypeDesigner(warning);
            } else {
                if (!warning.isEmpty())
                    showAlert("typeWarningAlert", warning);
                refreshCollectionTypeView();
                setModifiedFlag(false);
            }
            sqlPreview()->setType(m_type->name().isEmpty() ? 0 : 1);
        });
}

void CollectionTypeDesign::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema)
        return;
    const std::shared_ptr<TAdmType_oracle> fresh =
        TAdmType_oracle::GetInstanceByContext(schema->sharedConnection());
    fresh->setHolder(schema);
    fresh->setServer(schema->sharedServer());
    fresh->setConnection(schema->sharedConnection());
    fresh->setIsObjectType(false);
    fresh->performNewAction(SharedMainWindowController());
}
