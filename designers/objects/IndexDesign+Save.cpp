// The index designer's Save, Save As and New, and the statements its preview shows.
#include "designers/objects/IndexDesign.h"

#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/common/SQLPreview.h"
#include "designers/common/SheetAnswer.h"
#include "designers/objects/IndexDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Shown in place of a name in previewed statements. Only the two preview methods use it: a save
// sends either the index's own name or a typed one that is not empty.
const QString kIndexPlaceholderName = QStringLiteral("<index_name>");

} // namespace

// An index without a name has never been created, so saving it has to ask for a name first, which
// is the Save As path.
void IndexDesign::Save()
{
    if (!m_modifiedIndex)
        return;
    if (m_modifiedIndex->name().isEmpty())
        SaveAs();
    else
        SaveIndex(false, m_modifiedIndex->name());
}

void IndexDesign::SaveAs()
{
    if (m_modifiedIndex)
        SaveIndex(true, m_modifiedIndex->name());
}

// With a callback the sheet offers ok and cancel and reports whether ok was pressed; without one
// it only informs and has a single button.
void IndexDesign::showWarning(const QString &informativeKey, std::function<void(bool ok)> done)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                           Localized(QStringLiteral("warning")), Localized(informativeKey),
                           QMessageBox::NoButton, view()->window());
    alert->setObjectName(informativeKey);
    QPushButton *ok = alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    if (done)
        alert->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    connect(alert, &QMessageBox::finished, this, [this, alert, ok, done](int) {
        // The callback is held back until the sheet is gone, because it may open another dialog:
        // SaveIndex answers ok by asking for the name again.
        if (done)
            RunAfterSheet(this, [done, pressedOk = alert->clickedButton() == ok] { done(pressedOk); });
    });
    alert->open();
}

// Saves in stages: settle the name, compare with the loaded index, build the statements, run them
// in a job, then bind and reread the result. A cell still being edited is committed first, so that
// its value takes part in the comparison.
void IndexDesign::SaveIndex(bool saveAs, const QString &initialName)
{
    endEditing();
    if (!m_modifiedIndex || !m_originalIndex)
        return;
    const std::shared_ptr<TAdmSchema> schema = m_originalIndex->holder();
    QString name = initialName;
    if (saveAs) {
        const std::optional<QString> typed =
            InputBox(Localized(QStringLiteral("saveas")),
                     QStringLiteral("%1:").arg(Localized(QStringLiteral("indexname"))), initialName);
        if (!typed)
            return;
        name = *typed;
        // A blank name or one the schema already has is refused. Pressing ok starts again with the
        // refused name filled in for correction, and cancel ends the save with the form unchanged.
        if (name.isEmpty() || (schema && schema->FindIndex(name))) {
            showWarning(QStringLiteral("indexnameinvalid"), [this, name](bool ok) {
                if (ok)
                    SaveIndex(true, name);
            });
            return;
        }
    }
    // An index dropped by a save whose CREATE failed is gone: it is created, not dropped again.
    const TAdmIndex_oracle *loaded = saveAs || m_indexDropped ? nullptr : m_originalIndex.get();
    const int answer = m_modifiedIndex->compare(loaded);
    // Neither kind of change was found, so nothing is sent and the edited mark is taken off.
    if (answer != TAdmCompareChanged && answer != TAdmCompareChangedLightly) {
        setModifiedFlag(false);
        sqlPreview()->setType(m_modifiedIndex->name().isEmpty() ? 0 : 1);
        return;
    }
    if (!connectForSave())
        return;
    const QStringList statements = m_modifiedIndex->getAddChangeSQL(loaded, name);
    // A cluster index takes its key from the cluster: it has no key columns to ask for.
    if (m_modifiedIndex->type != kIndexTypeCluster && m_modifiedIndex->getListFromColumns().isEmpty()) {
        showWarning(QStringLiteral("specifyindex"), nullptr);
        return;
    }

    // What the job carries back from the worker. Created and dropped are recorded separately
    // because a recreation can stop between the two, and the user's next step depends on how far
    // it came.
    struct Ran
    {
        QString failure;
        bool refreshLists = false, created = false, lastSucceeded = false, dropped = false;
    };
    const bool recreate = answer == TAdmCompareChanged;
    runJob<Ran>(
        [statements, recreate](SQLConnectionBase &connection) {
            Ran ran;
            // With no statements the loop does not run, and that counts as success. Otherwise each
            // statement sets the value anew.
            ran.lastSucceeded = statements.isEmpty();
            for (qsizetype i = 0; i < statements.size(); ++i) {
                const QString &statement = statements[i];
                connection.queryString(statement);
                ran.failure = connection.getLastErrorMessage();
                ran.lastSucceeded = ran.failure.isEmpty();
                // The first failure ends the run. For a DROP that works followed by a CREATE that
                // fails, the result is dropped true, created false and the CREATE's error;
                // statements after it are not sent.
                if (!ran.lastSucceeded)
                    break;
                if (recreate && i == 0)
                    ran.refreshLists = true;
                // The steps are recognised by the first word of the statement. The comparison is
                // case-sensitive, so getAddChangeSQL has to write CREATE and DROP in capitals at
                // the very start.
                if (recreate && statement.startsWith(QLatin1String("CREATE")))
                    ran.created = true;
                if (recreate && statement.startsWith(QLatin1String("DROP")))
                    ran.dropped = true;
            }
            return ran;
        },
        [this, schema, name, answer](const Ran &ran) {
            // The names are bound by position, not by name, and four of the five are bool.
            // Reordering the fields of Ran without changing this line would still compile and mix
            // up the outcomes.
            const auto &[failure, refreshLists, created, lastSucceeded, dropped] = ran;
            if (dropped)
                m_originalIndex->clearContent();
            if (dropped)
                m_indexDropped = true;
            if (!failure.isEmpty()) {
                // The form is kept; the user is told when the old index is already gone.
                showSaveError(dropped && !created
                                  ? QStringLiteral("%1\n\n%2")
                                        .arg(failure, Localized(QStringLiteral("indexdroppednotcreated")))
                                  : failure);
            }

            if (refreshLists) {
                MainWindowServices *main = MainWindowServices::shared();
                if (MainWindowRefreshServices *refresh = MainWindowRefreshServices::shared())
                    refresh->RefreshKind(QStringLiteral("RefreshIndex:"));
                // When the main window is on another schema, or there is no main window, this
                // schema's own index list is reloaded here. FindIndex looks in the schema further
                // down and needs the created index to be there.
                if (schema && (!main || main->GetSelectedDatabase(false, false) != schema))
                    schema->GetIndexes(false);
            }
            // A refused alter keeps the form as edited; a created index is bound even when a later step
            // failed.
            const bool createdOrAltered =
                created || (answer == TAdmCompareChangedLightly && failure.isEmpty());
            // Finishes the save, either at once or after the index has been reread. Only a run
            // whose last statement succeeded refills the form and clears the edited mark; after a
            // failure the mark stays.
            const auto shown = [this, createdOrAltered, lastSucceeded = lastSucceeded] {
                if (lastSucceeded) {
                    refreshIndexView();
                    if (createdOrAltered)
                        physicalAttributesSheet()->updateViewForSavedObject();
                    setModifiedFlag(false);
                    refreshTitleWithDocumentEdited(false);
                }
                sqlPreview()->setType(m_modifiedIndex->name().isEmpty() ? 0 : 1);
            };
            if (!createdOrAltered)
                return shown();
            auto found =
                schema ? std::dynamic_pointer_cast<TAdmIndex_oracle>(schema->FindIndex(name)) : nullptr;
            if (!found) {
                reportNotFoundAndClose(QStringLiteral("fail to find index `%1'").arg(name));
                return;
            }
            // The index found in the schema's list may be another object than the one edited so
            // far, so it becomes the new original. From then on a save compares with it again,
            // which is why the dropped mark is cleared together with it.
            m_originalIndex = found;
            m_indexDropped = false;
            // The index as the server now holds it is read in a job of its own before it is shown; when
            // that read fails, what the Save sent stands for it.
            refreshIndexEntity([shown](bool) { shown(); },
                               std::static_pointer_cast<const TAdmIndex_oracle>(m_modifiedIndex->copy()));
        });
}

// Follows the same rule as SaveIndex: an index that is unnamed, or already dropped by a failed
// save, is previewed as a creation, and any other as a change from the original. No value is
// returned when no index is set.
std::optional<QStringList> IndexDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    endEditing();
    if (!m_modifiedIndex || !m_originalIndex)
        return std::nullopt;
    if (m_modifiedIndex->name().isEmpty() || m_indexDropped)
        return m_modifiedIndex->getAddChangeSQL(
            nullptr, m_modifiedIndex->name().isEmpty() ? kIndexPlaceholderName : m_modifiedIndex->name());
    return m_modifiedIndex->getAddChangeSQL(m_originalIndex.get(), m_modifiedIndex->name());
}

std::optional<QStringList> IndexDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    endEditing();
    if (!m_modifiedIndex)
        return std::nullopt;
    // Comparing with nothing yields the full creation, since Save As makes a new index whatever
    // the original holds.
    return m_modifiedIndex->getAddChangeSQL(nullptr, kIndexPlaceholderName);
}

void IndexDesign::NewButton()
{
    const std::shared_ptr<TAdmSchema> schema = m_originalIndex ? m_originalIndex->holder() : nullptr;
    if (!schema)
        return;
    // The new object takes over the surroundings of the present index, its schema, connection and
    // owner, but none of its definition.
    const std::shared_ptr<TAdmIndex> fresh = TAdmIndex::GetInstanceByContext(schema->sharedConnection());
    fresh->setHolder(schema);
    fresh->setConnection(m_modifiedIndex ? m_modifiedIndex->connection() : sqlConnection());
    if (auto oracle = std::dynamic_pointer_cast<TAdmIndex_oracle>(fresh); oracle && m_modifiedIndex)
        oracle->setOwner(m_modifiedIndex->owner());
    fresh->performNewAction(SharedMainWindowController());
}
