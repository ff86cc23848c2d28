// The index designer's preparation, its reload from the server, the form filled from the working
// copy, the layout of each type and the catalog lists.
#include "designers/objects/IndexDesign.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridModel.h"
#include "model/TAdmSchema.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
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

// Both calls may change the popup's current item: on a popup that is not editable the first added
// item becomes current. Callers that need the earlier choice read it before this call and select
// it again afterwards, as the tablespace list does.
void setTexts(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
}

} // namespace

// Prepares every control for the server's version, asks for the catalog lists and only then reads
// the index. The rest happens in callbacks, so a return of true means the loading has started, not
// that an index is on screen.
bool IndexDesign::loadDesignerView()
{
    const int32_t v = version();
    // Raised while code, not the user, writes into the controls. Handlers such as
    // tableTextDidChange, compressChanged and parallelChanged return at once when they see it;
    // without it, emptying the boxes here would overwrite the working copy and mark the tab
    // edited.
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
    // indexOf gives -1 when the page is not in the tab view, so the removal is skipped then.
    // removeTab takes the page out without deleting the widget, which lets DrawTypeView add the
    // same page again later.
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
    // The lists keep what the form chose meanwhile (a new index's form is filled at once); an index
    // read from the server comes back after them, as its read waits behind them on the worker.
    const bool isNew = m_originalIndex && m_originalIndex->name().isEmpty();
    // The blank entry is put in front only for a new index, which may leave the tablespace
    // unnamed. The current choice is read before the popup is refilled and selected again after
    // it; if the new list lacks it, the first entry stays current.
    runListJob(m_tablespaceList, IndexTablespaceListStatement(), [this, isNew](QStringList tablespaces) {
        if (isNew)
            tablespaces.prepend(QString());
        const bool filling = m_filling;
        m_filling = true;
        const QString chosen = m_popTablespace->currentText();
        setTexts(m_popTablespace, tablespaces);
        selectTitle(m_popTablespace, chosen);
        m_filling = filling;
    });
    runListJob(m_schemaList, IndexSchemaListStatement(), [this](QStringList schemas) {
        m_schemaCellItems = schemas;
        for (QComboBox *combo : {m_comboTableSchema, m_comboClusterSchema, m_comboIndextypeSchema})
            fillCombo(combo, m_schemaCellItems);
    });
    // The index read ends in this callback. The four dependent lists are asked for last because
    // their statements are built from the schema and table boxes, which refreshIndexView has just
    // filled.
    refreshIndexEntity([this](bool read) {
        // An index that cannot be read or shown closes once its failure was reported.
        if (!read || !refreshIndexView()) {
            // The close is queued, so it runs from the event loop after this callback has returned
            // and does not take the tab down in the middle of its own call.
            QMetaObject::invokeMethod(
                this, [this] { performCloseTab(); }, Qt::QueuedConnection);
            return;
        }
        // From here on reportError may attach its message to the window as a sheet, since the tab
        // is going to stay open.
        m_shown = true;
        setupTableList();
        setupColumnList();
        setupClusterList();
        setupIndextypeList();
    });
    return true;
}

void IndexDesign::reportError(const QString &message)
{
    // Until the index was read and shown, a failure is an alert of its own: the tab then closes, which
    // a sheet on it would hold up.
    QWidget *window = view()->window();
    if (m_shown && window && window->isVisible() && view()->isVisible()) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            message, window);
        alert->setObjectName(QStringLiteral("indexErrorAlert"));
        // The alert deletes itself on closing, which is why the unique_ptr gives up ownership at
        // open(). Keeping it in the pointer would destroy the sheet as soon as this method
        // returned, because open() does not wait.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        MakeSheet(alert.get());
        alert.release()->open();
        return;
    }
    QMessageBox alert(QMessageBox::Warning, Localized(QStringLiteral("error")), message,
                      QMessageBox::NoButton);
    alert.setObjectName(QStringLiteral("indexErrorAlert"));
    // Plain text keeps Qt from reading a message that contains angle brackets as rich text and
    // swallowing part of it.
    alert.setTextFormat(Qt::PlainText);
    alert.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(&alert);
}

// Runs one statement in a job and hands over its rows with the error text. Unset rows mean the
// read failed, while a set but empty list means it succeeded and found nothing; callers have to
// test the rows and not the message, since a missing result can come with an empty message.
void IndexDesign::readIndexRows(const QString &statement,
                                std::function<void(const IndexRows &, const QString &)> then)
{
    struct Read
    {
        IndexRows rows;
        QString message;
    };
    runJob<Read>(
        [statement](SQLConnectionBase &connection) {
            Read read;
            std::unique_ptr<SQLResult> result = connection.queryString(statement);
            read.message = connection.getLastErrorMessage();
            if (!read.message.isEmpty() || !result)
                return read;
            // From here an empty list counts as a successful read. Every return above this line
            // leaves the rows unset.
            read.rows.emplace();
            RowReader reader(std::move(result));
            for (QVariantMap row; reader.nextDictionary(&row);)
                read.rows->append(row);
            // A read cut part-way is a failed read, never the index's rows.
            if (reader.outcome().isCut()) {
                read.rows.reset();
                read.message = reader.outcome().error();
            }
            return read;
        },
        [then = std::move(then)](const Read &read) { then(read.rows, read.message); });
}

// Fills the original index from the server and then replaces the working copy, calling back with
// whether it worked. The argument known is the definition to restore when a read fails: by default
// a copy of the original as it stands now, while a save passes the definition it has just sent.
void IndexDesign::refreshIndexEntity(std::function<void(bool read)> then,
                                     std::shared_ptr<const TAdmIndex_oracle> known)
{
    if (!m_originalIndex)
        return then(false);
    // An index without a name does not exist on the server, so there is nothing to read. It still
    // goes through finishIndexEntity, which gives it a working copy and filled grids as for an
    // index that was read.
    if (m_originalIndex->name().isEmpty())
        return finishIndexEntity(then);
    const QString design = TAdmIndex_oracle::GetDesignInfoQueryForObject(m_originalIndex.get(), false);
    // The copy has to be taken before the read's callback empties the original, or there would be
    // nothing left to restore.
    if (!known)
        known = std::static_pointer_cast<const TAdmIndex_oracle>(m_originalIndex->copy());
    // An emptied index taken for the server's would make the next Save create it again.
    const auto failed = [this, known](const QString &message) {
        m_originalIndex->takeDefinitionOf(*known);
        replaceWorkingCopy();
        refillGridBuffers();
        reportError(message.isEmpty() ? Localized(QStringLiteral("error")) : message);
    };
    readIndexRows(
        design, [this, failed, then = std::move(then)](const IndexRows &rows, const QString &message) {
            // The original is emptied before the outcome is examined, so both failure branches
            // must run the failed handler before calling back with false.
            m_originalIndex->clearContent(true);
            if (!rows) {
                failed(message);
                return then(false);
            }
            for (const QVariantMap &row : *rows)
                m_originalIndex->setDesignInfo(row);
            const int32_t v = version();
            // The join query is skipped only for an index not marked as a join on a server outside
            // 90000 to 99999. With version 110200 and no join mark the work ends here; with 90200
            // the query is sent regardless, and a returned row is what sets the join mark.
            if (!m_originalIndex->isJoin() && (v < 90000 || v > 99999))
                return finishIndexEntity(then);
            const QString join = TAdmIndex_oracle::GetJoinInfoQueryForObject(m_originalIndex.get());
            readIndexRows(join, [this, failed, then](const IndexRows &joinRows, const QString &joinMessage) {
                if (!joinRows) {
                    failed(joinMessage);
                    return then(false);
                }
                for (const QVariantMap &row : *joinRows) {
                    m_originalIndex->setIsJoin(true);
                    m_originalIndex->addJoinInfo(row);
                }
                finishIndexEntity(then);
            });
        });
}

// The order matters: the original is completed first, the working copy is made from it, and the
// grid buffers are filled from that copy. Swapping the steps would show the grids an older or
// unfinished definition.
void IndexDesign::finishIndexEntity(const std::function<void(bool)> &then)
{
    m_originalIndex->afterSetDesignInfo();
    replaceWorkingCopy();
    refillGridBuffers();
    then(true);
}

// Both grids work on the same buffers, so both models are reloaded after a refill, or one of them
// would go on showing rows that have been replaced.
void IndexDesign::refillGridBuffers()
{
    if (m_modifiedIndex)
        m_buffers.fillFrom(*m_modifiedIndex);
    m_keyModel->reload();
    m_conditionModel->reload();
}

// A title the popup does not hold leaves the selection as it was. refreshIndexView therefore puts
// the popups on their first entry beforehand, so that a value left from an earlier refresh cannot
// pass for this index's own.
void IndexDesign::selectTitle(QComboBox *popup, const QString &title)
{
    const int at = popup->findText(title);
    if (at >= 0)
        popup->setCurrentIndex(at);
}

// Copies the working copy into the form and returns false when there is none or its type cannot be
// designed. It runs at loading and again after a successful save, so each step has to bear
// repetition.
bool IndexDesign::refreshIndexView()
{
    if (!m_modifiedIndex)
        return false;
    // The dialog is given a pointer into the working copy. replaceWorkingCopy makes a new object,
    // so the pointer is set again here before the dialog shows anything.
    m_physicalAttributes->setPhyAttrsPtr(&m_modifiedIndex->phyAttrs());
    m_physicalAttributes->refreshContent();
    const TAdmIndex_oracle &index = *m_modifiedIndex;
    const int32_t v = version();
    m_filling = true;
    // An existing index shows a definite logging and visibility.
    if (!index.name().isEmpty()) {
        // The test for a blank first entry makes this repeatable. The first refresh turns blank,
        // LOGGING, NOLOGGING into LOGGING, NOLOGGING; the next one finds LOGGING in front and
        // removes nothing.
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
        // The box holds a single column, so it is filled only when the index has exactly one.
        // Otherwise it keeps its present text.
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
        // A compression of -1 means off, and a degree of 1 means not parallel. A compression of 2
        // ticks its box, as does a degree of 4, while -1 and 1 leave the boxes clear.
        m_btnCompress->setChecked(index.compress() != -1);
        m_txtCompress->setText(IndexNumberFieldText(index.compress(), -1));
    }
    m_btnParallel->setChecked(index.degree() != 1);
    m_txtParallel->setText(IndexNumberFieldText(index.degree(), 1));
    m_btnReverse->setChecked(index.reverse());
    selectTitle(m_popLogging, index.logging());
    if (v >= kIndexVersionVisibility)
        selectTitle(m_popVisibility, index.visibility());
    // The build options are not read back from the index: they belong to one creation, so each
    // refresh clears them.
    m_btnOnline->setChecked(false);
    m_btnNoSort->setChecked(false);
    m_btnComputeStatistics->setChecked(false);
    m_filling = false;

    if (TAdmIndex_oracle::IsIndexTypeSupport(index.type)) {
        // This comes after the type popup and the join box were set, because DrawTypeView reads
        // those controls and not the working copy.
        DrawTypeView();
        return true;
    }
    reportError(QStringLiteral("The type of the index (%1) is not supported!").arg(index.typeInString()));
    return false;
}

// Arranges the form for the type now selected: which boxes, grids and buttons show, and which
// options are enabled. It writes nothing to the working copy, so it can be called whenever the
// type, the join box or the version's limits have to be applied anew.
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
        // Links neighbours pairwise: six controls give five calls. The bound i + 1 keeps the last
        // call from reaching past the array.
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
        // Whether the page is present is asked of the tab view itself, so repeated calls neither
        // add it twice nor remove it when it is absent.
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
    // The compress and parallel fields depend on their boxes as well as on the type, so the boxes
    // must hold their final state before this call.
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
    // The version is tested again because the type alone may allow visibility on a server that
    // lacks it, where this popup is empty and hidden.
    m_popVisibility->setEnabled(s.visibility && v >= kIndexVersionVisibility);
    m_btnOnline->setEnabled(s.online);
    m_btnNoSort->setEnabled(s.noSort);
    if (v < kIndexVersionNoComputeStatistics)
        m_btnComputeStatistics->setEnabled(s.computeStatistics);
    m_btnPhysicalAttributes->setEnabled(s.physicalAttributes);
    m_addButton->setVisible(!cluster && !domain);
    m_removeButton->setVisible(!cluster && !domain);
}

// Catalog lists

QString IndexDesign::tableListStatement(const QString &schema) const
{
    return schema.isEmpty() ? QString() : IndexTableListStatement(schema, sqlConnection().get());
}

QString IndexDesign::columnListStatement(const QString &schema, const QString &table) const
{
    return schema.isEmpty() || table.isEmpty()
               ? QString()
               : IndexColumnListStatement(schema, table, sqlConnection().get());
}

// Each grid cell has a series of its own, keyed by column identifier and row: the Order column in
// row 3 uses "Order:3". Requests for one cell are thus kept apart from those for another.
TaskGeneration &IndexDesign::cellListSeries(const QString &identifier, int row)
{
    return m_cellLists[QStringLiteral("%1:%2").arg(identifier).arg(row)];
}

// Clearing an editable box also clears its text, so the text is saved and put back, even when it
// is not among the new items. The earlier state of m_filling is restored instead of false, since a
// caller may be filling the form itself.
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
    runListJob(m_tableList, tableListStatement(orHolder(m_comboTableSchema->currentText())),
               [this](const QStringList &tables) { fillCombo(m_comboTableName, tables); });
}

// The columns serve two places: they are kept for the key grid's cells and also fill the domain
// column box.
void IndexDesign::setupColumnList()
{
    runListJob(
        m_columnList,
        columnListStatement(orHolder(m_comboTableSchema->currentText()), m_comboTableName->currentText()),
        [this](const QStringList &columns) {
            m_columnCellItems = columns;
            fillCombo(m_comboDomainColumn, m_columnCellItems);
        });
}

void IndexDesign::setupClusterList()
{
    const QString schema = orHolder(m_comboClusterSchema->currentText());
    runListJob(m_clusterList,
               schema.isEmpty() ? QString() : IndexClusterListStatement(schema, sqlConnection().get()),
               [this](const QStringList &clusters) { fillCombo(m_comboClusterName, clusters); });
}

void IndexDesign::setupIndextypeList()
{
    const QString schema = orHolder(m_comboIndextypeSchema->currentText());
    runListJob(m_indextypeList,
               schema.isEmpty() ? QString() : IndexIndextypeListStatement(schema, sqlConnection().get()),
               [this](const QStringList &indextypes) { fillCombo(m_comboIndextypeName, indextypes); });
}

void IndexDesign::rebuildJoinCells()
{
    // Each schema's tables and each table's columns are read once for all the rows, in one job.
    const IndexGridBuffers &b = m_buffers;
    QMap<QString, QString> statements; // by "schema" and "schema.table"
    const auto ask = [&](const QString &schema, const QString &table) {
        const QString s = orHolder(schema);
        // The map's keys remove repetition. Three rows on SCOTT.EMP, SCOTT.DEPT and SCOTT.EMP
        // leave three statements, under SCOTT, SCOTT.EMP and SCOTT.DEPT, instead of six.
        statements.insert(s, tableListStatement(s));
        statements.insert(QStringLiteral("%1.%2").arg(s, table), columnListStatement(s, table));
    };
    for (qsizetype i = 0; i < b.joinFields.size(); ++i)
        ask(b.joinSchemas.value(i), b.joinTables.value(i));
    for (qsizetype i = 0; i < b.joinLeftFields.size(); ++i) {
        ask(b.joinLeftSchemas.value(i), b.joinLeftTables.value(i));
        ask(b.joinRightSchemas.value(i), b.joinRightTables.value(i));
    }
    using Lists = QMap<QString, QStringList>;
    runJobOf<Lists>(
        m_joinCells,
        [statements](SQLConnectionBase &connection) {
            Lists lists;
            if (!connection.connect())
                return lists;
            for (auto it = statements.cbegin(); it != statements.cend(); ++it) {
                QVariantList rows;
                // A statement that is empty or fails is passed over, and its key stays out of the
                // result. The cells that ask for it then get an empty list while the others are
                // still filled.
                if (it.value().isEmpty() ||
                    !OracleDictionary::fetchRows(&connection, it.value(), false, &rows))
                    continue;
                QStringList &names = lists[it.key()];
                for (const QVariant &row : rows) {
                    const QVariantMap values = row.toMap();
                    names << (values.isEmpty() ? QString() : values.first().toString());
                }
            }
            return lists;
        },
        [this](const Lists &lists) {
            IndexGridBuffers &b = m_buffers;
            // The lookup must build its keys exactly as the asking side did, with orHolder applied
            // to the schema; otherwise the lists would be read but not found.
            const auto tablesOf = [&](const QString &schema) { return lists.value(orHolder(schema)); };
            const auto columnsOf = [&](const QString &schema, const QString &table) {
                return lists.value(QStringLiteral("%1.%2").arg(orHolder(schema), table));
            };
            // The buffers are read afresh here, as rows may have changed while the job ran. Each
            // cell list gets one entry per row in row order, so that entry i belongs to row i; a
            // row whose table was not asked for gets an empty entry.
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
        });
}
