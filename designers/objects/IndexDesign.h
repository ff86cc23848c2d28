#pragma once

// The index designer: a tab over a working copy of an Oracle index. Every control writes into the
// working copy; the index model compares it with the index as loaded and answers the CREATE, DROP
// and ALTER INDEX statements. The general page holds the type, the table (or cluster), the key
// columns (or the domain index's column and indextype) and the options; a bitmap join index adds
// its join-conditions page. The grids edit buffers that mirror the working copy's lists.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/IndexGridBuffers.h"

#include <QHash>
#include <QTableView>
#include <map>
#include <memory>

class IndexGridCellDelegate;
class IndexGridModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAdmIndex_oracle;
class TAdmSchema;

// A grid whose open cell edit can be ended, keeping what was typed.
class IndexGrid : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void endEditing();
};

class IndexDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    // The designer of the connection's server; null for a server without index designs.
    static IndexDesign *GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection);
    explicit IndexDesign(QObject *parent = nullptr);
    ~IndexDesign() override;

    void setIndex(const std::shared_ptr<TAdmIndex_oracle> &index);
    std::shared_ptr<TAdmIndex_oracle> originalIndex() const { return m_originalIndex; }
    std::shared_ptr<TAdmIndex_oracle> modifiedIndex() const { return m_modifiedIndex; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // Runs the statements of a save (saveAs: under a name asked for, starting from name).
    void SaveIndex(bool saveAs, const QString &name);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

    // Reloads the index from the server as a job and makes the working copy; then gets NO after a
    // reported failure. A read that fails leaves the loaded index with the definition of known (what it
    // held before the read when none is given), never emptied.
    void refreshIndexEntity(std::function<void(bool read)> then,
                            std::shared_ptr<const TAdmIndex_oracle> known = nullptr);
    // Fills the controls from the working copy; NO (reported) for a type that cannot be designed.
    bool refreshIndexView();
    // Lays the form out for the type shown in the type pop-up.
    void DrawTypeView();

    // Commands of the columns page, acting on the grid of the selected inner page.
    void AddColumn();
    void RemoveColumn();
    bool reorderColumnAtIndex(int from, int to);

    QComboBox *popType() const { return m_popType; }
    QCheckBox *btnBitmapJoin() const { return m_btnBitmapJoin; }
    QLabel *lblTableSchema() const { return m_lblTableSchema; }
    QLabel *lblTableName() const { return m_lblTableName; }
    QComboBox *comboTableSchema() const { return m_comboTableSchema; }
    QComboBox *comboTableName() const { return m_comboTableName; }
    QComboBox *comboClusterSchema() const { return m_comboClusterSchema; }
    QComboBox *comboClusterName() const { return m_comboClusterName; }
    QComboBox *comboDomainColumn() const { return m_comboDomainColumn; }
    QComboBox *comboIndextypeSchema() const { return m_comboIndextypeSchema; }
    QComboBox *comboIndextypeName() const { return m_comboIndextypeName; }
    QLineEdit *txtIndextypeParameters() const { return m_txtIndextypeParameters; }
    QWidget *normalView() const { return m_normalView; }
    QWidget *domainView() const { return m_domainView; }
    QTabWidget *innerTabView() const { return m_innerTabView; }
    QWidget *tabViewItemBitmapJoin() const { return m_tabViewItemBitmapJoin; }
    IndexGrid *tblNormalColumns() const { return m_tblNormalColumns; }
    IndexGrid *tblBitmapJoin() const { return m_tblBitmapJoin; }
    IndexGridModel *keyGridModel() const { return m_keyModel; }
    IndexGridModel *conditionGridModel() const { return m_conditionModel; }
    QCheckBox *btnUnusable() const { return m_btnUnusable; }
    QComboBox *popTablespace() const { return m_popTablespace; }
    QCheckBox *btnCompress() const { return m_btnCompress; }
    QLineEdit *txtCompress() const { return m_txtCompress; }
    QCheckBox *btnParallel() const { return m_btnParallel; }
    QLineEdit *txtParallel() const { return m_txtParallel; }
    QCheckBox *btnReverse() const { return m_btnReverse; }
    QComboBox *popLogging() const { return m_popLogging; }
    QLabel *lblVisibility() const { return m_lblVisibility; }
    QComboBox *popVisibility() const { return m_popVisibility; }
    QGroupBox *boxCreateBuildOptions() const { return m_boxCreateBuildOptions; }
    QCheckBox *btnOnline() const { return m_btnOnline; }
    QCheckBox *btnNoSort() const { return m_btnNoSort; }
    QCheckBox *btnComputeStatistics() const { return m_btnComputeStatistics; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    const IndexGridBuffers &buffers() const { return m_buffers; }
    // The item lists of the shared cells: the table's columns and the schemas.
    QStringList columnCellItems() const { return m_columnCellItems; }
    QStringList schemaCellItems() const { return m_schemaCellItems; }
    // The items a grid cell offers.
    QStringList gridCellItems(const QString &identifier, int row) const;
    // Whether the index as loaded was dropped by a save whose CREATE then failed.
    bool indexDropped() const { return m_indexDropped; }

protected:
    TAdmNamedObject *designedObject() const override;
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    int designIconTypeId() const override { return kTypeIdIndex; }
    QString documentForm() const override { return QStringLiteral("INDEXDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override {}
    bool loadDesignerView() override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

public:
    // The storage sheet over the working copy's physical attributes, opened by its button.
    void PhysicalAttributesButton();
    class PhysicalAttributes *physicalAttributesSheet() const { return m_physicalAttributes; }
    QPushButton *physicalAttributesButton() const { return m_btnPhysicalAttributes; }

private:
    void buildTypeRows(class QGridLayout *grid, QWidget *page);
    void buildColumnsPages(QWidget *page);
    void buildOptions(class QGridLayout *grid, QWidget *page);
    QComboBox *makeCombo(QWidget *parent, const char *name);

    void typeChanged();
    void controlChanged();
    void compressChanged();
    void parallelChanged();
    void buildOptionsChanged();
    void tableTextDidChange();
    void domainTextDidChange();
    void connectEndEditing(QComboBox *combo, void (TAdmIndex_oracle::*write)(const QString &),
                           void (IndexDesign::*reload)());
    // The working copy's list a grid edits, written from the buffers with its grid reloaded.
    enum class GridList { Columns, JoinColumns, Conditions };
    GridList selectedGridList() const;
    void writeGridList(GridList list);
    void setObjectValue(IndexGridModel *model, const QString &identifier, int row, const QVariant &value);
    void endEditing();

    bool isBitmapJoin() const;
    int32_t shownType() const;
    int32_t version() const;
    QString holderName() const;
    QString orHolder(const QString &schema) const { return schema.isEmpty() ? holderName() : schema; }
    // The catalog lists' statements, none without a schema (or table); each list is read as a
    // picker's job.
    QString tableListStatement(const QString &schema) const;
    QString columnListStatement(const QString &schema, const QString &table) const;
    // The rows of the statement as a job of the index's reads; then gets none, with the server's
    // message, when it failed.
    using IndexRows = std::optional<QList<QVariantMap>>;
    void readIndexRows(const QString &statement,
                       std::function<void(const IndexRows &, const QString &)> then);
    void finishIndexEntity(const std::function<void(bool)> &then);
    // A series of its own for the list of one grid cell, so that lists of other cells stay wanted.
    TaskGeneration &cellListSeries(const QString &identifier, int row);
    // The statement's list put in the row's cell items of the column once read.
    void fillCellList(QList<QStringList> IndexGridBuffers::*cells, const char *identifier, int row,
                      const QString &statement);
    void fillCombo(QComboBox *combo, const QStringList &items);
    void selectTitle(QComboBox *popup, const QString &title);
    void setupTableList();
    void setupColumnList();
    void setupClusterList();
    void setupIndextypeList();
    void rebuildJoinCells();
    void refillGridBuffers();
    void replaceWorkingCopy();
    void reportError(const QString &message);
    void showWarning(const QString &informativeKey, std::function<void(bool ok)> done);

    std::shared_ptr<TAdmIndex_oracle> m_originalIndex;
    std::shared_ptr<TAdmIndex_oracle> m_modifiedIndex;
    IndexGridBuffers m_buffers;
    QStringList m_columnCellItems, m_schemaCellItems;
    TaskGeneration m_tablespaceList, m_schemaList, m_tableList, m_columnList, m_clusterList, m_indextypeList,
        m_joinCells;
    std::map<QString, TaskGeneration> m_cellLists;
    bool m_filling = false;
    bool m_indexDropped = false;
    bool m_shown = false; // the index was read and shown once

    QComboBox *m_popType = nullptr;
    QCheckBox *m_btnBitmapJoin = nullptr;
    QLabel *m_lblTableSchema = nullptr;
    QLabel *m_lblTableName = nullptr;
    QComboBox *m_comboTableSchema = nullptr;
    QComboBox *m_comboTableName = nullptr;
    QComboBox *m_comboClusterSchema = nullptr;
    QComboBox *m_comboClusterName = nullptr;
    QWidget *m_normalView = nullptr;
    QWidget *m_domainView = nullptr;
    QComboBox *m_comboDomainColumn = nullptr;
    QComboBox *m_comboIndextypeSchema = nullptr;
    QComboBox *m_comboIndextypeName = nullptr;
    QLineEdit *m_txtIndextypeParameters = nullptr;
    QTabWidget *m_innerTabView = nullptr;
    QWidget *m_columnsPage = nullptr;
    QWidget *m_tabViewItemBitmapJoin = nullptr;
    IndexGrid *m_tblNormalColumns = nullptr;
    IndexGrid *m_tblBitmapJoin = nullptr;
    IndexGridModel *m_keyModel = nullptr;
    IndexGridModel *m_conditionModel = nullptr;
    IndexGridCellDelegate *m_cellDelegate = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_btnPhysicalAttributes = nullptr;
    class PhysicalAttributes *m_physicalAttributes = nullptr;
    QCheckBox *m_btnUnusable = nullptr;
    QComboBox *m_popTablespace = nullptr;
    QCheckBox *m_btnCompress = nullptr;
    QLineEdit *m_txtCompress = nullptr;
    QCheckBox *m_btnParallel = nullptr;
    QLineEdit *m_txtParallel = nullptr;
    QCheckBox *m_btnReverse = nullptr;
    QComboBox *m_popLogging = nullptr;
    QLabel *m_lblVisibility = nullptr;
    QComboBox *m_popVisibility = nullptr;
    QGroupBox *m_boxCreateBuildOptions = nullptr;
    QCheckBox *m_btnOnline = nullptr;
    QCheckBox *m_btnNoSort = nullptr;
    QCheckBox *m_btnComputeStatistics = nullptr;
};
