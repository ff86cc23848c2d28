#pragma once

// The tablespace designer: a general page of the tablespace's properties, a data files page of its
// working file list and the SQL preview. It edits no working copy: the statements come from the
// controls and the file list compared with the tablespace as loaded (TablespaceRules). It belongs
// to the server, not to a schema.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/TablespaceRules.h"
#include "model/oracle/TAdmPhysicalAttributes.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class PhysicalAttributes;
class TAdmServer;
class TAdmTablespace_oracle;

class TablespaceDesign_oracle : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit TablespaceDesign_oracle(QObject *parent = nullptr);

    void setTablespace(const std::shared_ptr<TAdmTablespace_oracle> &tablespace);
    std::shared_ptr<TAdmTablespace_oracle> tablespace() const { return m_tablespace; }
    std::shared_ptr<TAdmServer> correspondingServer() const;

    bool isEntityEqualTo(const TAdmObject *object) const override;
    // A tablespace has no schema: the designer is among its server's windows.
    std::shared_ptr<TAdmObjectSpace> holder() const override { return nullptr; }
    QString tabTitle() const override;
    QColor labelColor() const override;
    void tabWillClose() override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // NO when nothing was saved (refused, cancelled or asked again).
    // after gets whether the tablespace was saved.
    void saveChange(bool saveAs, std::function<void(bool)> after);
    void afterSave(bool saved);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

    TablespaceForm form() const;
    const DataFileList &fileList() const { return m_fileList; }
    QString filePath() const { return m_filePath; }
    int32_t serverVersion() const;

    // Runs the default storage sheet application-modal; OK with a change marks the designer edited.
    void StorageOptionButton();
    QPushButton *btnStorageOption() const { return m_btnStorageOption; }
    PhysicalAttributes *physicalAttributesSheet() const { return m_pa; }

    // The data files page.
    void AddFile();
    void DeleteFile();
    // YES when every file but the one at skip has a name; else the alert and its name edited.
    bool FileChecking(int skip);

    QComboBox *typePopupButton() const { return m_type; }
    QComboBox *fileTypePopupButton() const { return m_fileType; }
    QComboBox *extentManagementPopupButton() const { return m_extent; }
    QComboBox *allocationPopupButton() const { return m_allocation; }
    QComboBox *blockSizeComboBox() const { return m_blockSize; }
    QComboBox *loggingPopupButton() const { return m_logging; }
    QComboBox *tableCompressionPopupButton() const { return m_compression; }
    QComboBox *flashbackPopupButton() const { return m_flashback; }
    QComboBox *tablespaceGroupComboBox() const { return m_group; }
    QComboBox *uniformSizeComboBox() const { return m_uniformUnit; }
    QLineEdit *uniformSizeTextField() const { return m_uniformSize; }
    QLineEdit *minExtentSizeTextField() const { return m_minExtent; }
    QCheckBox *offlineButton() const { return m_offline; }
    QCheckBox *forceLoggingButton() const { return m_forceLogging; }
    QCheckBox *retentionGuanteeButton() const { return m_retention; }
    QCheckBox *useEncryptionButton() const { return m_encryption; }
    QWidget *encryptionBox() const { return m_encryptionBox; }
    QTableWidget *fileTableView() const { return m_fileTable; }
    QLineEdit *pathTextField() const { return m_path; }
    QComboBox *autoextendPopupButton() const { return m_autoextend; }
    QLineEdit *nextSizeTextField() const { return m_nextSize; }
    QComboBox *nextSizeComboBox() const { return m_nextUnit; }
    QLineEdit *maxSizeTextField() const { return m_maxSize; }
    QComboBox *maxSizeComboBox() const { return m_maxUnit; }
    QCheckBox *unlimitedMaxButton() const { return m_unlimited; }
    QPushButton *addFileButton() const { return m_addFile; }
    QPushButton *deleteFileButton() const { return m_deleteFile; }

protected:
    TAdmNamedObject *designedObject() const override;
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    int designIconTypeId() const override { return kTypeIdTablespace; }
    QString documentForm() const override { return QStringLiteral("TABLESPACEDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    bool loadDesignerView() override;
    void refreshDesignerView() override;
    void reloadHolderList(TAdmObjectSpace &) override {}

private:
    // A number field followed by its editable unit combo box, in one form row.
    static QWidget *sizeRow(QWidget *parent, const char *field, const char *unit, const QStringList &units,
                            QLineEdit **edit, QComboBox **unitBox);
    void buildGeneralPage(KRVTabView *pages);
    void buildFilesPage(KRVTabView *pages);
    void applyEnablingRules();
    void edited();
    void showForm(const TablespaceForm &form);
    void showMessage(const QString &name, const QString &text, std::function<void()> dismissed = {});
    // Asks the saved name; the empty text when cancelled or asked again.
    std::optional<QString> askNewName();
    QStringList saveStatements(const QString &name, bool create) const;
    bool bindTo(const QString &name);

    // Commits a cell being edited in the file grid, as leaving the cell does.
    void endEditing();
    void SetupFilePath();
    void SetupFilePage();
    void reloadFileTable();
    void fileCellChanged(int row, int column);
    void fileDetailChanged();
    void autoextendChanged();
    int selectedFileRow() const;

    std::shared_ptr<TAdmTablespace_oracle> m_tablespace;
    DataFileList m_fileList;
    QString m_filePath;
    bool m_filling = false;

    QFormLayout *m_generalForm = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_fileType = nullptr;
    QComboBox *m_extent = nullptr;
    QComboBox *m_allocation = nullptr;
    QLineEdit *m_uniformSize = nullptr;
    QComboBox *m_uniformUnit = nullptr;
    QLineEdit *m_minExtent = nullptr;
    QComboBox *m_minExtentUnit = nullptr;
    QComboBox *m_blockSize = nullptr;
    QComboBox *m_logging = nullptr;
    QCheckBox *m_forceLogging = nullptr;
    QCheckBox *m_offline = nullptr;
    QCheckBox *m_segmentManual = nullptr;
    QCheckBox *m_useStorage = nullptr;
    QPushButton *m_btnStorageOption = nullptr;
    // The DEFAULT STORAGE values; never loaded from the tablespace, which shows none.
    TAdmPhysicalAttributes m_modifiedPhyAttrs;
    PhysicalAttributes *m_pa = nullptr;
    QComboBox *m_compression = nullptr;
    QComboBox *m_flashback = nullptr;
    QCheckBox *m_retention = nullptr;
    QComboBox *m_group = nullptr;
    QWidget *m_encryptionBox = nullptr;
    QCheckBox *m_encryption = nullptr;
    QComboBox *m_algorithm = nullptr;

    QTableWidget *m_fileTable = nullptr;
    QLineEdit *m_path = nullptr;
    QComboBox *m_autoextend = nullptr;
    QLineEdit *m_nextSize = nullptr;
    QComboBox *m_nextUnit = nullptr;
    QLineEdit *m_maxSize = nullptr;
    QComboBox *m_maxUnit = nullptr;
    QCheckBox *m_unlimited = nullptr;
    QPushButton *m_addFile = nullptr;
    QPushButton *m_deleteFile = nullptr;
};
