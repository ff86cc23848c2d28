// The index designer's preparation, its reload from the server, the form filled from the working
// copy, the layout of each type and the catalog lists.
#include "designers/objects/IndexDesign.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridModel.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

void setTexts(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
}

} // namespace

bool IndexDesign::loadDesignerView()
{
    const int32_t v = version();
    m_filling = true;
    for (QComboBox *combo : {m_comboTableSchema, m_comboTableName, m_comboClusterSchema, m_comboClusterName,
                             m_comboDomainColumn, m_comboIndextypeSchema, m_comboIndextypeName}) {
        combo->clear();
        combo->setCurrentText(QString());
    }
    m_comboClusterSchema->hide();
    m_comboClusterName->hide();
    setTexts(m_popType, IndexTypeTitlesForVersion(v));
    m_popType->setCurrentIndex(0);
    m_btnBitmapJoin->setChecked(false);
    m_btnBitmapJoin->setVisible(v >= kIndexVersionBitmapJoin);
    m_btnBitmapJoin->setEnabled(v >= kIndexVersionBitmapJoin);
    m_domainView->hide();
    m_normalView->show();
    if (const int page = m_innerTabView->indexOf(m_tabViewItemBitmapJoin); page >= 0)
        m_innerTabView->removeTab(page);
    if (v >= kIndexVersionBitmapJoin)
        m_conditionModel->setColumns(IndexConditionGridColumns(), false);
    m_txtIndextypeParameters->clear();

    m_popTablespace->clear();
    m_btnCompress->setChecked(false);
    m_btnCompress->setVisible(v >= kIndexVersionCompress);
    m_txtCompress->setVisible(v >= kIndexVersionCompress);
    m_txtCompress->clear();
    m_txtParallel->clear();
    m_txtParallel->setEnabled(false);
    setTexts(m_popLogging, {QString(), QStringLiteral("LOGGING"), QStringLiteral("NOLOGGING")});
    const bool visibility = v >= kIndexVersionVisibility;
    m_lblVisibility->setVisible(visibility);
    m_popVisibility->setVisible(visibility);
    m_popVisibility->clear();
    if (visibility)
        m_popVisibility->addItems({QString(), QStringLiteral("VISIBLE"), QStringLiteral("INVISIBLE")});
    m_popVisibility->setEnabled(false);
    m_btnOnline->setChecked(false);
    m_btnNoSort->setChecked(false);
    m_btnComputeStatistics->setChecked(false);
    m_btnComputeStatistics->setVisible(v < kIndexVersionNoComputeStatistics);
    m_btnComputeStatistics->setEnabled(v < kIndexVersionNoComputeStatistics);
    m_filling = false;

    DrawTypeView();
    m_filling = true;
    QStringList tablespaces = _getTablespaceList();
    if (m_originalIndex && m_originalIndex->name().isEmpty())
        tablespaces.prepend(QString());
    setTexts(m_popTablespace, tablespaces);
    m_schemaCellItems = _getSchemaList();
    for (QComboBox *combo : {m_comboTableSchema, m_comboClusterSchema, m_comboIndextypeSchema}) {
        setTexts(combo, m_schemaCellItems);
        combo->setCurrentText(QString());
    }
    m_filling = false;

    if (!refreshIndexEntity() || !refreshIndexView())
        return false;
    setupTableList();
    setupColumnList();
    setupClusterList();
    setupIndextypeList();
    return true;
}

void IndexDesign::reportError(const QString &message)
{
    QWidget *window = view()->window();
    if (window && window->isVisible() && view()->isVisible()) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            message, window);
        alert->setObjectName(QStringLiteral("indexErrorAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert.release()->open();
        return;
    }
    QMessageBox alert(QMessageBox::Warning, Localized(QStringLiteral("error")), message,
                      QMessageBox::NoButton);
    alert.setObjectName(QStringLiteral("indexErrorAlert"));
    alert.setTextFormat(Qt::PlainText);
    alert.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert.exec();
}

bool IndexDesign::refreshIndexEntity()
{
    if (!m_originalIndex)
        return false;
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    if (!m_originalIndex->name().isEmpty()) {
        const QString design = TAdmIndex_oracle::GetDesignInfoQueryForObject(m_originalIndex.get(), false);
        m_originalIndex->clearContent(true);
        const auto readRows = [&](const QString &statement,
                                  const std::function<void(const QVariantMap &)> &row) {
            std::unique_ptr<SQLResult> result = connection->queryString(statement);
            const QString message = connection->getLastErrorMessage();
            if (!message.isEmpty() || !result) {
                reportError(message.isEmpty() ? Localized(QStringLiteral("error")) : message);
                return false;
            }
            for (QVariant r = result->fetchRowAsDictionary(); r.isValid() && !r.isNull();
                 r = result->fetchRowAsDictionary())
                row(r.toMap());
            return true;
        };
        if (!readRows(design, [this](const QVariantMap &row) { m_originalIndex->setDesignInfo(row); }))
            return false;
        const int32_t v = version();
        if (m_originalIndex->isJoin() || (v >= 90000 && v <= 99999)) {
            const QString join = TAdmIndex_oracle::GetJoinInfoQueryForObject(m_originalIndex.get());
            if (!readRows(join, [this](const QVariantMap &row) {
                    m_originalIndex->setIsJoin(true);
                    m_originalIndex->addJoinInfo(row);
                }))
                return false;
        }
    }
    m_originalIndex->afterSetDesignInfo();
    replaceWorkingCopy();
    refillGridBuffers();
    return true;
}

void IndexDesign::refillGridBuffers()
{
    if (m_modifiedIndex)
        m_buffers.fillFrom(*m_modifiedIndex);
    m_keyModel->reload();
    m_conditionModel->reload();
}

void IndexDesign::selectTitle(QComboBox *popup, const QString &title)
{
    const int at = popup->findText(title);
    if (at >= 0)
        popup->setCurrentIndex(at);
}

bool IndexDesign::refreshIndexView()
{
    if (!m_modifiedIndex)
        return false;
    m_physicalAttributes->setPhyAttrsPtr(&m_modifiedIndex->phyAttrs());
    m_physicalAttributes->refreshContent();
    const TAdmIndex_oracle &index = *m_modifiedIndex;
    const int32_t v = version();
    m_filling = true;
    // An existing index shows a definite logging and visibility.
    if (!index.name().isEmpty()) {
        if (m_popLogging->count() > 0 && m_popLogging->itemText(0).isEmpty())
            m_popLogging->removeItem(0);
        if (v >= kIndexVersionVisibility && m_popVisibility->count() > 0 &&
            m_popVisibility->itemText(0).isEmpty())
            m_popVisibility->removeItem(0);
    }
    m_popTablespace->setCurrentIndex(0);
    m_popLogging->setCurrentIndex(0);
    if (v >= kIndexVersionVisibility)
        m_popVisibility->setCurrentIndex(0);
    selectTitle(m_popType, OracleIndexTypeTitleFromTAdmIndexType(index.type));
    if (v >= kIndexVersionBitmapJoin)
        m_btnBitmapJoin->setChecked(index.isJoin());
    switch (index.type) {
    case kIndexTypeCluster:
        m_comboClusterSchema->setCurrentText(index.tableSchema());
        m_comboClusterName->setCurrentText(index.tableName());
        break;
    case kIndexTypeDomain:
        m_comboTableSchema->setCurrentText(index.tableSchema());
        m_comboTableName->setCurrentText(index.tableName());
        if (index.columns.size() == 1)
            m_comboDomainColumn->setCurrentText(
                index.columns[0].toMap().value(QStringLiteral("column")).toString());
        m_comboIndextypeSchema->setCurrentText(index.indextypeSchema());
        m_comboIndextypeName->setCurrentText(index.indextypeName());
        m_txtIndextypeParameters->setText(index.indextypeParameters());
        break;
    default:
        m_comboTableSchema->setCurrentText(index.tableSchema());
        m_comboTableName->setCurrentText(index.tableName());
        if (index.isJoin())
            rebuildJoinCells();
        break;
    }
    m_btnUnusable->setChecked(index.unusable());
    selectTitle(m_popTablespace, index.tablespace());
    if (v >= kIndexVersionCompress) {
        m_btnCompress->setChecked(index.compress() != -1);
        m_txtCompress->setText(IndexNumberFieldText(index.compress(), -1));
    }
    m_btnParallel->setChecked(index.degree() != 1);
    m_txtParallel->setText(IndexNumberFieldText(index.degree(), 1));
    m_btnReverse->setChecked(index.reverse());
    selectTitle(m_popLogging, index.logging());
    if (v >= kIndexVersionVisibility)
        selectTitle(m_popVisibility, index.visibility());
    m_btnOnline->setChecked(false);
    m_btnNoSort->setChecked(false);
    m_btnComputeStatistics->setChecked(false);
    m_filling = false;

    if (TAdmIndex_oracle::IsIndexTypeSupport(index.type)) {
        DrawTypeView();
        return true;
    }
    reportError(QStringLiteral("The type of the index (%1) is not supported!").arg(index.typeInString()));
    return false;
}

void IndexDesign::DrawTypeView()
{
    const int32_t type = shownType();
    const int32_t v = version();
    const bool cluster = type == kIndexTypeCluster;
    const bool domain = type == kIndexTypeDomain;
    m_lblTableSchema->setText(QStringLiteral("%1:").arg(
        Localized(cluster ? QStringLiteral("clusterschema") : QStringLiteral("tableschema"))));
    m_lblTableName->setText(QStringLiteral("%1:").arg(
        Localized(cluster ? QStringLiteral("clustername") : QStringLiteral("tablename"))));
    m_comboTableSchema->setVisible(!cluster);
    m_comboTableName->setVisible(!cluster);
    m_comboClusterSchema->setVisible(cluster);
    m_comboClusterName->setVisible(cluster);
    m_normalView->setVisible(!cluster && !domain);
    m_domainView->setVisible(domain);
    if (cluster) {
        QWidget::setTabOrder(m_comboClusterSchema, m_comboClusterName);
    } else if (domain) {
        QWidget *const order[] = {m_comboTableSchema,     m_comboTableName,     m_comboDomainColumn,
                                  m_comboIndextypeSchema, m_comboIndextypeName, m_txtIndextypeParameters};
        for (size_t i = 0; i + 1 < std::size(order); ++i)
            QWidget::setTabOrder(order[i], order[i + 1]);
    } else {
        QWidget::setTabOrder(m_comboTableSchema, m_comboTableName);
        const bool join = isBitmapJoin();
        m_keyModel->setColumns(IndexKeyGridColumns(type, join, v), join);
        for (int c = 0; c < m_keyModel->columnCount(); ++c)
            SetColumnWidthShowingTitle(m_tblNormalColumns->horizontalHeader(), c,
                                       c == 0                                   ? 30
                                       : m_keyModel->identifierAt(c) == "Order" ? 75
                                                                                : 100);
    }
    if (v >= kIndexVersionBitmapJoin) {
        m_btnBitmapJoin->setVisible(type == kIndexTypeBitmap);
        const int page = m_innerTabView->indexOf(m_tabViewItemBitmapJoin);
        if (isBitmapJoin() && page < 0)
            m_innerTabView->addTab(m_tabViewItemBitmapJoin,
                                   Localized(QStringLiteral("bitmapjoinconditions")));
        else if (!isBitmapJoin() && page >= 0)
            m_innerTabView->removeTab(page);
        m_conditionModel->reload();
        for (int c = 0; c < m_conditionModel->columnCount(); ++c)
            SetColumnWidthShowingTitle(m_tblBitmapJoin->horizontalHeader(), c, 100);
    }
    const IndexControlStates s =
        IndexControlStatesFor(type, m_btnCompress->isChecked(), m_btnParallel->isChecked());
    m_popTablespace->setEnabled(s.tablespace);
    if (v >= kIndexVersionCompress) {
        m_btnCompress->setEnabled(s.compressBox);
        m_txtCompress->setEnabled(s.compressField);
    }
    m_txtParallel->setEnabled(s.parallelField);
    m_btnReverse->setEnabled(s.reverse);
    m_popLogging->setEnabled(s.logging);
    m_popVisibility->setEnabled(s.visibility && v >= kIndexVersionVisibility);
    m_btnOnline->setEnabled(s.online);
    m_btnNoSort->setEnabled(s.noSort);
    if (v < kIndexVersionNoComputeStatistics)
        m_btnComputeStatistics->setEnabled(s.computeStatistics);
    m_addButton->setVisible(!cluster && !domain);
    m_removeButton->setVisible(!cluster && !domain);
}

// Catalog lists

QStringList IndexDesign::queryNames(const QString &statement, const char *column)
{
    QStringList names;
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    if (!connection || !connection->connect())
        return names;
    std::unique_ptr<SQLResult> result = connection->queryString(statement);
    if (!result || !connection->getLastErrorMessage().isEmpty())
        return names;
    for (QVariant row = result->fetchRowAsDictionary(); row.isValid() && !row.isNull();
         row = result->fetchRowAsDictionary())
        names << row.toMap().value(QLatin1String(column)).toString();
    return names;
}

QStringList IndexDesign::_getTablespaceList()
{
    return queryNames(IndexTablespaceListStatement(), "TABLESPACE_NAME");
}

QStringList IndexDesign::_getSchemaList()
{
    return queryNames(IndexSchemaListStatement(), "USERNAME");
}

QStringList IndexDesign::_getTableListForSchema(const QString &schema)
{
    if (schema.isEmpty())
        return {};
    return queryNames(IndexTableListStatement(schema, sqlConnection().get()), "TABLE_NAME");
}

QStringList IndexDesign::_getColumnListForSchema(const QString &schema, const QString &table)
{
    if (schema.isEmpty() || table.isEmpty())
        return {};
    return queryNames(IndexColumnListStatement(schema, table, sqlConnection().get()), "COLUMN_NAME");
}

QStringList IndexDesign::_getClusterListForSchema(const QString &schema)
{
    if (schema.isEmpty())
        return {};
    return queryNames(IndexClusterListStatement(schema, sqlConnection().get()), "CLUSTER_NAME");
}

QStringList IndexDesign::_getIndextypeListForSchema(const QString &schema)
{
    if (schema.isEmpty())
        return {};
    return queryNames(IndexIndextypeListStatement(schema, sqlConnection().get()), "INDEXTYPE_NAME");
}

void IndexDesign::fillCombo(QComboBox *combo, const QStringList &items)
{
    const bool filling = m_filling;
    m_filling = true;
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(text);
    m_filling = filling;
}

void IndexDesign::setupTableList()
{
    fillCombo(m_comboTableName, _getTableListForSchema(orHolder(m_comboTableSchema->currentText())));
}

void IndexDesign::setupColumnList()
{
    m_columnCellItems =
        _getColumnListForSchema(orHolder(m_comboTableSchema->currentText()), m_comboTableName->currentText());
    fillCombo(m_comboDomainColumn, m_columnCellItems);
}

void IndexDesign::setupClusterList()
{
    fillCombo(m_comboClusterName, _getClusterListForSchema(orHolder(m_comboClusterSchema->currentText())));
}

void IndexDesign::setupIndextypeList()
{
    fillCombo(m_comboIndextypeName,
              _getIndextypeListForSchema(orHolder(m_comboIndextypeSchema->currentText())));
}

void IndexDesign::rebuildJoinCells()
{
    // Each schema's tables and each table's columns are read once for all the rows.
    QHash<QString, QStringList> tables, columns;
    const auto tablesOf = [&](const QString &schema) {
        const QString s = orHolder(schema);
        if (!tables.contains(s))
            tables.insert(s, _getTableListForSchema(s));
        return tables.value(s);
    };
    const auto columnsOf = [&](const QString &schema, const QString &table) {
        const QString s = orHolder(schema);
        const QString key = QStringLiteral("%1.%2").arg(s, table);
        if (!columns.contains(key))
            columns.insert(key, _getColumnListForSchema(s, table));
        return columns.value(key);
    };
    IndexGridBuffers &b = m_buffers;
    b.joinTableCells.clear();
    b.joinColumnCells.clear();
    for (qsizetype i = 0; i < b.joinFields.size(); ++i) {
        b.joinTableCells << tablesOf(b.joinSchemas.value(i));
        b.joinColumnCells << columnsOf(b.joinSchemas.value(i), b.joinTables.value(i));
    }
    b.leftTableCells.clear();
    b.leftColumnCells.clear();
    b.rightTableCells.clear();
    b.rightColumnCells.clear();
    for (qsizetype i = 0; i < b.joinLeftFields.size(); ++i) {
        b.leftTableCells << tablesOf(b.joinLeftSchemas.value(i));
        b.leftColumnCells << columnsOf(b.joinLeftSchemas.value(i), b.joinLeftTables.value(i));
        b.rightTableCells << tablesOf(b.joinRightSchemas.value(i));
        b.rightColumnCells << columnsOf(b.joinRightSchemas.value(i), b.joinRightTables.value(i));
    }
}
