#pragma once

// The table designer's options page: tablespace, logging, compression, cache, parallel degree and
// row movement and, for an index-organized table, key compression, PCTTHRESHOLD, mapping table
// and the overflow segment, with the physical attributes sheets of the two segments. Every control
// writes one property of the working copy at once.

#include "designers/table/TableDesignRules.h"

#include <QWidget>
#include <functional>
#include <memory>

class PhysicalAttributes;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdmTable_oracle;

class TableOptionsPage : public QWidget
{
    Q_OBJECT
public:
    // The rows follow the server version and whether the table as loaded is index-organized.
    TableOptionsPage(int serverVersion, bool indexOrganized, QWidget *parent = nullptr);

    void setEditedHandler(std::function<void()> edited) { m_edited = std::move(edited); }
    // Binds to a (new) working copy: the tablespace lists refilled, the last index column list
    // refilled and, for an existing table, the controls showing its values.
    void showTable(const std::shared_ptr<TAdmTable_oracle> &table, const QStringList &tablespaces,
                   bool existing);
    void setupLastIndexColumnComboBox();
    // After a save: the sheets show the new working copy and the saved segment's limits.
    void updateViewForSavedObject();

    void tablespaceChanged();
    void LoggingChanged();
    void TableCompressionChanged();
    void CacheChanged();
    void TableParallelChanged();
    void RowMovementChanged();
    void KeyCompressChanged();
    void MappingTableChanged();
    void OverflowChanged();
    void OverflowTablespaceChanged();
    void OverflowLoggingChanged();
    void NormalPhysicalAttributesButton();
    void IOTPhysicalAttributesButton();
    void refreshNormalPAContent();
    void refreshOverflowPAContent();
    PhysicalAttributes *normalPA() const { return m_normalPA; }
    PhysicalAttributes *overflowPA() const { return m_overflowPA; }

    QComboBox *popupTablespace, *popupLogging, *popupTableCompression, *popupCache;
    QCheckBox *tableParallelButton, *rowMovementButton;
    QLineEdit *txtTableDegree;
    QPushButton *btnNormalPhysicalAttributes;
    QCheckBox *keyCompressButton = nullptr, *mappingTableButton = nullptr, *overflowButton = nullptr;
    QLineEdit *txtKeyCompress = nullptr, *txtPctThreshold = nullptr;
    QGroupBox *IOTOverflowBox = nullptr;
    QComboBox *lastIndexColumnComboBox = nullptr, *popupIOTTablespace = nullptr, *popupIOTLogging = nullptr;
    QPushButton *btnIOTPhysicalAttributes = nullptr;

private:
    void edited();
    void buildIndexOrganizedRows(QFormLayout *form, const OptionsPageLayout &layout);
    void enableOverflowControls();
    void openSheet(PhysicalAttributes *sheet);
    void degreeEdited();

    std::shared_ptr<TAdmTable_oracle> m_table;
    std::function<void()> m_edited;
    PhysicalAttributes *m_normalPA = nullptr;
    PhysicalAttributes *m_overflowPA = nullptr;
    bool m_indexOrganized;
    bool m_refillingLastIndexColumn = false;
    bool m_showing = false;
};

// The comment page: the table comment as plain text.
class TableCommentPage : public QWidget
{
    Q_OBJECT
public:
    explicit TableCommentPage(QWidget *parent = nullptr);
    void setEditedHandler(std::function<void()> edited) { m_edited = std::move(edited); }
    void showTable(const std::shared_ptr<TAdmTable_oracle> &table);
    class QPlainTextEdit *txtComment;

private:
    std::shared_ptr<TAdmTable_oracle> m_table;
    std::function<void()> m_edited;
    bool m_showing = false;
};
