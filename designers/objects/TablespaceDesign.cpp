#include "designers/objects/TablespaceDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/common/SQLPreview.h"
#include "designers/common/SheetAnswer.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString label(const char *key)
{
    return QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key)));
}

QComboBox *popup(const char *name, const QStringList &items, bool editable, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    box->setMinimumWidth(editable ? 90 : 200);
    return box;
}

QString selectedTitle(const QComboBox *box)
{
    return box ? box->currentText() : QString();
}

// A pop-up shows the item of the title; none, its empty item, when the title is not offered.
void selectTitleOrEmpty(QComboBox *box, const QString &title)
{
    const int at = box->findText(title);
    box->setCurrentIndex(at >= 0 ? at : box->findText(QString()));
}

void removeEmptyItem(QComboBox *box)
{
    const int at = box->findText(QString());
    if (at >= 0)
        box->removeItem(at);
}

} // namespace

TablespaceDesign_oracle::TablespaceDesign_oracle(QObject *parent) : ObjectDesignerTab(parent) {}

void TablespaceDesign_oracle::setTablespace(const std::shared_ptr<TAdmTablespace_oracle> &tablespace)
{
    if (const std::shared_ptr<TAdmServer> server = correspondingServer())
        server->unregisterWindow(this);
    m_tablespace = tablespace;
    if (const std::shared_ptr<TAdmServer> server = correspondingServer())
        server->registerWindow(this);
}

std::shared_ptr<TAdmServer> TablespaceDesign_oracle::correspondingServer() const
{
    TAdmServer *server = m_tablespace ? m_tablespace->serverObject() : nullptr;
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

bool TablespaceDesign_oracle::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_tablespace.get();
}

TAdmNamedObject *TablespaceDesign_oracle::designedObject() const
{
    return m_tablespace.get();
}

bool TablespaceDesign_oracle::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                              const QString &newName)
{
    return TakeRenamedName(m_tablespace.get(), {}, renamed, oldName, newName);
}

QString TablespaceDesign_oracle::tabTitle() const
{
    const QString name = m_tablespace && !m_tablespace->name().isEmpty()
                             ? m_tablespace->name()
                             : Localized(QStringLiteral("untitled"));
    return QStringLiteral("%1 @%2").arg(name, GetDbIdentifierForTitle(correspondingServer().get()));
}

QColor TablespaceDesign_oracle::labelColor() const
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    return server ? server->color() : QColor();
}

void TablespaceDesign_oracle::tabWillClose()
{
    ObjectDesignerTab::tabWillClose();
    if (const std::shared_ptr<TAdmServer> server = correspondingServer())
        server->unregisterWindow(this);
}

int32_t TablespaceDesign_oracle::serverVersion() const
{
    return sqlConnection() ? static_cast<int32_t>(sqlConnection()->version) : 0;
}

// The pages

QWidget *TablespaceDesign_oracle::sizeRow(QWidget *parent, const char *field, const char *unit,
                                          const QStringList &units, QLineEdit **edit, QComboBox **unitBox)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    *edit = new QLineEdit(row);
    (*edit)->setObjectName(QString::fromLatin1(field));
    (*edit)->setMaximumWidth(160);
    *unitBox = popup(unit, units, true, row);
    line->addWidget(*edit);
    line->addWidget(*unitBox);
    line->addStretch(1);
    return row;
}

void TablespaceDesign_oracle::buildPages(KRVTabView *pages)
{
    buildGeneralPage(pages);
    buildFilesPage(pages);
}

void TablespaceDesign_oracle::buildGeneralPage(KRVTabView *pages)
{
    const int32_t version = serverVersion();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("generalPage"));
    auto *outer = new QVBoxLayout(page);
    m_generalForm = new QFormLayout;
    m_generalForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    outer->addLayout(m_generalForm);
    const QStringList units = TablespaceSizeUnits(version);
    const auto addSizeRow = [&](const char *key, const char *field, const char *unit, QLineEdit **edit,
                                QComboBox **unitBox) {
        m_generalForm->addRow(label(key),
                              sizeRow(page, field, unit, QStringList{QString()} + units, edit, unitBox));
    };
    const auto check = [&](const char *name, const char *key) {
        auto *box = new QCheckBox(Localized(QString::fromLatin1(key)), page);
        box->setObjectName(QString::fromLatin1(name));
        m_generalForm->addRow(QString(), box);
        return box;
    };
    m_type = popup("typePopupButton", TablespaceTypeTitles(version), false, page);
    m_generalForm->addRow(label("type"), m_type);
    m_fileType = popup("fileTypePopupButton", {QString(), "BIGFILE", "SMALLFILE"}, false, page);
    m_generalForm->addRow(label("filetype"), m_fileType);
    m_extent = popup("extentManagementPopupButton", {QString(), "DICTIONARY", "LOCAL"}, false, page);
    m_generalForm->addRow(label("extentmanagement"), m_extent);
    m_allocation = popup("allocationPopupButton", {QString(), "AUTOALLOCATE", "UNIFORM"}, false, page);
    m_generalForm->addRow(label("allocation"), m_allocation);
    addSizeRow("uniformsize", "uniformSizeTextField", "uniformSizeComboBox", &m_uniformSize, &m_uniformUnit);
    addSizeRow("minimumextent", "minExtentSizeTextField", "minExtentSizeComboBox", &m_minExtent,
               &m_minExtentUnit);
    m_blockSize = popup("blockSizeComboBox", {QString(), "2048", "4096", "8192", "16384"}, true, page);
    m_generalForm->addRow(label("blocksize"), m_blockSize);
    m_logging = popup("loggingPopupButton", {QString(), "LOGGING", "NOLOGGING"}, false, page);
    m_generalForm->addRow(label("logging"), m_logging);
    m_forceLogging = check("forceLoggingButton", "forcelogging");
    m_offline = check("offlineButton", "offline");
    m_segmentManual = check("segmentManagementButton", "segmentspacemanual");
    m_useStorage = check("useStorageOptionButton", "usedefaultstorage");
    m_btnStorageOption = new QPushButton(Localized(QStringLiteral("storage")), page);
    m_btnStorageOption->setObjectName(QStringLiteral("btnStorageOption"));
    m_generalForm->addRow(QString(), m_btnStorageOption);
    connect(m_btnStorageOption, &QPushButton::clicked, this, &TablespaceDesign_oracle::StorageOptionButton);
    m_pa = new PhysicalAttributes(&m_modifiedPhyAttrs, page);
    m_pa->setObjectName(QStringLiteral("PhysicalAttributes"));
    // A tablespace's default storage: the extent sizes only.
    m_pa->setUIOptions(7);
    connect(m_pa, &QDialog::finished, this, [this](int result) {
        if (result != 0 && m_pa->changed())
            edited();
    });
    m_compression = popup("tableCompressionPopupButton", TablespaceCompressionTitles(version), false, page);
    m_generalForm->addRow(label("compression"), m_compression);
    m_flashback = popup("flashbackPopupButton", {QString(), "ON", "OFF"}, false, page);
    m_generalForm->addRow(label("flashback"), m_flashback);
    m_retention = check("retentionGuanteeButton", "retentionguarantee");
    m_group = popup("tablespaceGroupComboBox", {QString()}, true, page);
    m_group->setMinimumWidth(200);
    m_generalForm->addRow(label("tablespacegroup"), m_group);
    m_encryptionBox = new QWidget(page);
    m_encryptionBox->setObjectName(QStringLiteral("encryptionBox"));
    auto *encryption = new QHBoxLayout(m_encryptionBox);
    encryption->setContentsMargins(0, 0, 0, 0);
    m_encryption = new QCheckBox(Localized(QStringLiteral("encryption")), m_encryptionBox);
    m_encryption->setObjectName(QStringLiteral("useEncryptionButton"));
    m_algorithm = popup("algorithmPopupButton", {QString(), "3DES168", "AES128", "AES192", "AES256"}, false,
                        m_encryptionBox);
    encryption->addWidget(m_encryption);
    encryption->addWidget(m_algorithm);
    encryption->addStretch(1);
    m_generalForm->addRow(QString(), m_encryptionBox);
    outer->addStretch(1);

    // What a release does not know is not shown.
    m_generalForm->setRowVisible(m_encryptionBox, version >= kTablespaceVersionEncryption);
    for (QWidget *w : std::initializer_list<QWidget *>{m_fileType, m_flashback, m_retention, m_group})
        m_generalForm->setRowVisible(w, version >= kTablespaceVersionBigFile);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_forceLogging, m_blockSize, m_compression, m_segmentManual})
        m_generalForm->setRowVisible(w, version >= kTablespaceVersionUndo);
    if (version >= kTablespaceVersionBigFile) {
        if (const std::shared_ptr<TAdmServer> server = correspondingServer()) {
            server->GetTablespaceGroups(true);
            m_group->addItems(server->tablespaceGroups());
        }
    }

    for (QComboBox *box : {m_type, m_extent, m_allocation, m_logging, m_compression, m_flashback, m_fileType,
                           m_algorithm, m_blockSize, m_group, m_uniformUnit, m_minExtentUnit})
        connect(box, &QComboBox::currentTextChanged, this, [this] { edited(); });
    for (QLineEdit *edit : {m_uniformSize, m_minExtent})
        connect(edit, &QLineEdit::textChanged, this, [this] { edited(); });
    for (QCheckBox *box :
         {m_forceLogging, m_offline, m_segmentManual, m_useStorage, m_retention, m_encryption})
        connect(box, &QCheckBox::toggled, this, [this] { edited(); });
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

void TablespaceDesign_oracle::edited()
{
    if (m_filling)
        return;
    applyEnablingRules();
    setModifiedFlag(true);
}

void TablespaceDesign_oracle::applyEnablingRules()
{
    const TablespaceControlStates s = TablespaceControlStatesFor(form(), serverVersion());
    const std::pair<QWidget *, bool> rows[] = {
        {m_retention, s.retention},
        {m_group, s.group},
        {m_fileType, s.fileType},
        {m_minExtent, s.minExtent},
        {m_minExtentUnit, s.minExtent},
        {m_blockSize, s.blockSize},
        {m_useStorage, s.useStorage},
        {m_btnStorageOption, s.storageButton},
        {m_compression, s.compression && m_useStorage->isChecked()},
        {m_segmentManual, s.segmentManagement},
        {m_logging, s.logging},
        {m_offline, s.offline},
        {m_forceLogging, s.forceLogging},
        {m_flashback, s.flashback},
        {m_allocation, s.allocation},
        {m_uniformSize, s.uniformSize},
        {m_uniformUnit, s.uniformSize},
        {m_algorithm, s.algorithm},
    };
    for (const auto &[widget, enabled] : rows)
        widget->setEnabled(enabled);
}

TablespaceForm TablespaceDesign_oracle::form() const
{
    TablespaceForm f;
    if (!m_type)
        return f;
    f.type = selectedTitle(m_type);
    f.fileType = selectedTitle(m_fileType);
    f.extentManagement = selectedTitle(m_extent);
    f.allocation = selectedTitle(m_allocation);
    f.uniformSize = m_uniformSize->text();
    f.uniformUnit = m_uniformUnit->currentText();
    f.minExtent = m_minExtent->text();
    f.minExtentUnit = m_minExtentUnit->currentText();
    f.blockSize = m_blockSize->currentText();
    f.logging = selectedTitle(m_logging);
    f.forceLogging = m_forceLogging->isChecked();
    f.offline = m_offline->isChecked();
    f.segmentManual = m_segmentManual->isChecked();
    f.useStorage = m_useStorage->isChecked();
    f.storage = m_modifiedPhyAttrs.sqlWithOriginalPhyAttrs(nullptr);
    f.compression = selectedTitle(m_compression);
    f.flashback = selectedTitle(m_flashback);
    f.retentionGuarantee = m_retention->isChecked();
    f.group = m_group->currentText();
    f.encryption = m_encryption->isChecked();
    f.algorithm = selectedTitle(m_algorithm);
    return f;
}

void TablespaceDesign_oracle::showForm(const TablespaceForm &f)
{
    const int32_t version = serverVersion();
    m_filling = true;
    selectTitleOrEmpty(m_type, f.type);
    m_minExtent->setText(f.minExtent);
    m_minExtentUnit->setCurrentText(QString());
    m_blockSize->setCurrentText(f.blockSize);
    selectTitleOrEmpty(m_compression, f.compression);
    m_segmentManual->setChecked(f.segmentManual);
    selectTitleOrEmpty(m_extent, f.extentManagement);
    // A loaded tablespace has an allocation and a logging mode: the empty items go for good.
    removeEmptyItem(m_allocation);
    selectTitleOrEmpty(m_allocation, f.allocation);
    m_uniformSize->setText(f.uniformSize);
    m_uniformUnit->setCurrentText(QString());
    removeEmptyItem(m_logging);
    selectTitleOrEmpty(m_logging, f.logging);
    m_forceLogging->setChecked(f.forceLogging);
    m_offline->setChecked(f.offline);
    if (version >= kTablespaceVersionBigFile) {
        removeEmptyItem(m_fileType);
        selectTitleOrEmpty(m_fileType, f.fileType);
        if (!f.flashback.isEmpty())
            selectTitleOrEmpty(m_flashback, f.flashback);
        m_retention->setChecked(f.retentionGuarantee);
        m_group->setCurrentText(f.group);
    }
    if (version >= kTablespaceVersionEncryption) {
        m_encryption->setChecked(f.encryption);
        selectTitleOrEmpty(m_algorithm, f.algorithm);
    }
    m_filling = false;
    applyEnablingRules();
}

void TablespaceDesign_oracle::StorageOptionButton()
{
    // Application-modal, not a sheet; open() would make it window-modal.
    OpenApplicationModal(m_pa);
}

bool TablespaceDesign_oracle::loadDesignerView()
{
    SetupFilePath();
    // No file is selected yet: the details stay off until one is.
    SetupFilePage();
    applyEnablingRules();
    refreshDesignerView();
    return true;
}

void TablespaceDesign_oracle::refreshDesignerView()
{
    if (m_tablespace && !m_tablespace->name().isEmpty()) {
        onConnectionWorker([this] { m_tablespace->GetDataFiles(); });
        m_fileList.clear();
        for (const auto &file : m_tablespace->dataFiles())
            m_fileList << file->copyDataFile();
        reloadFileTable();
        SetupFilePage();
        showForm(TablespaceFormOfModel(*m_tablespace, serverVersion()));
    }
    setModifiedFlag(false);
}

// Statements and save

QStringList TablespaceDesign_oracle::saveStatements(const QString &name, bool create) const
{
    const SQLConnectionBase *connection = sqlConnection().get();
    if (create) {
        const QString statement = TablespaceCreateSQL(form(), m_fileList, name, serverVersion(), connection);
        return statement.isEmpty() ? QStringList() : QStringList{statement};
    }
    return TablespaceAlterSQL(form(), m_fileList, *m_tablespace, serverVersion(), connection);
}

std::optional<QStringList> TablespaceDesign_oracle::SQLsForSaveInSQLPreview(SQLPreview *)
{
    endEditing();
    if (!m_tablespace)
        return std::nullopt;
    if (m_tablespace->name().isEmpty())
        return saveStatements(kTablespacePlaceholderName, true);
    if (!isModified())
        return QStringList();
    // Edits no statement expresses show nothing here; Save tells the user after it ran.
    return saveStatements(m_tablespace->name(), false);
}

std::optional<QStringList> TablespaceDesign_oracle::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    endEditing();
    return saveStatements(kTablespacePlaceholderName, true);
}

void TablespaceDesign_oracle::showMessage(const QString &name, const QString &text,
                                          std::function<void()> dismissed)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                           Localized(QStringLiteral("error")), text, QMessageBox::NoButton, view()->window());
    alert->setObjectName(name);
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    if (dismissed)
        connect(alert, &QMessageBox::finished, this,
                [this, dismissed](int) { RunAfterSheet(this, dismissed); });
    alert->open();
}

std::optional<QString> TablespaceDesign_oracle::askNewName()
{
    const std::optional<QString> typed = askName(QStringLiteral("tablespacename"));
    if (!typed)
        return std::nullopt;
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (typed->isEmpty() || (server && server->FindTablespace(*typed))) {
        showMessage(QStringLiteral("tablespacenameinvalid"),
                    Localized(QStringLiteral("tablespacenameinvalid")), [this] {
                        saveChange(true, [this](bool saved) {
                            if (saved)
                                refreshDesignerView();
                        });
                    });
        return std::nullopt;
    }
    return typed;
}

bool TablespaceDesign_oracle::bindTo(const QString &name)
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!server)
        return false;
    MainWindowServices *main = MainWindowServices::shared();
    // The main window refreshed another connection's list: this server's is read here.
    if (!main || main->GetSelectedServer() != server)
        server->GetTablespaces(false);
    auto found = std::dynamic_pointer_cast<TAdmTablespace_oracle>(server->FindTablespace(name));
    if (!found)
        return false;
    setTablespace(found);
    return true;
}

void TablespaceDesign_oracle::saveChange(bool saveAs, std::function<void(bool)> after)
{
    if (!m_tablespace)
        return after(false);
    endEditing();
    if (const std::optional<QString> problem = TablespaceSizeProblem(form(), m_fileList)) {
        showMessage(QStringLiteral("tablespacesizeinvalid"), *problem);
        return after(false);
    }
    const bool create = saveAs || m_tablespace->name().isEmpty();
    QString name = m_tablespace->name();
    if (create) {
        const std::optional<QString> typed = askNewName();
        if (!typed)
            return after(false);
        name = *typed;
    }
    QStringList statements, unsaved;
    if (create || isModified()) {
        statements = saveStatements(name, create);
        if (!create)
            unsaved = TablespaceUnsavedEdits(form(), m_fileList, *m_tablespace, serverVersion(),
                                             sqlConnection().get());
    }
    runSave(
        statements, name, QStringLiteral("RefreshTablespace:"),
        [this](const QString &saved) { return bindTo(saved); },
        [this, name, unsaved, after = std::move(after)](const DesignerSaveOutcome &outcome, const QString &) {
            if (outcome.result == DesignerSaveResult::StatementFailed) {
                sqlPreview()->setType(m_tablespace->name().isEmpty() ? 0 : 1);
                return after(false);
            }
            if (outcome.result == DesignerSaveResult::NotFoundAgain) {
                reportNotFoundAndClose(QStringLiteral("fail to find tablespace `%1'").arg(name));
                return after(false);
            }
            if (!unsaved.isEmpty())
                showMessage(QStringLiteral("tablespaceeditsnotsaved"),
                            Localized(QStringLiteral("tablespaceeditsnotsaved"))
                                .arg(unsaved.join(QStringLiteral(", "))));
            setModifiedFlag(false);
            sqlPreview()->setType(m_tablespace->name().isEmpty() ? 0 : 1);
            after(true);
        });
}

void TablespaceDesign_oracle::Save()
{
    saveChange(false, [this](bool saved) { afterSave(saved); });
}

void TablespaceDesign_oracle::SaveAs()
{
    saveChange(true, [this](bool saved) { afterSave(saved); });
}

void TablespaceDesign_oracle::afterSave(bool saved)
{
    if (saved)
        refreshDesignerView();
    if (sqlPreview())
        sqlPreview()->refresh();
}

void TablespaceDesign_oracle::NewButton()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!server)
        return;
    auto fresh = std::dynamic_pointer_cast<TAdmTablespace_oracle>(
        TAdmTablespace::GetInstanceByContext(server->getSQLContext()));
    if (!fresh)
        return;
    fresh->setServer(server);
    fresh->performNewAction(SharedMainWindowController());
}
