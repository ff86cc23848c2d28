/*
 * Edits a sequence through two models: the one as loaded and a working copy that receives what the
 * controls hold. Each edit updates the copy and marks the designer edited; CREATE statements are
 * built from the copy alone, ALTER statements from the copy and the loaded sequence together.
 * After a successful save the designer binds to the sequence found again in the schema, refills
 * the form and makes a new copy. While code fills the controls, m_filling keeps their signals from
 * counting as edits.
 */
#include "designers/objects/SequenceDesign.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSequence.h"
#include "platform/Localized.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SequenceDesign::SequenceDesign(QObject *parent) : ObjectDesignerTab(parent) {}

// A null result is the normal answer for an unsupported connection, and the caller has to test for
// it. The base constructor is protected, so the server's class is the one created.
SequenceDesign *SequenceDesign::GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection)
{
    if (!connection || connection->serverType() != kServerTypeOracle)
        return nullptr;
    return new SequenceDesign_oracle;
}

void SequenceDesign::setSequenceModel(const std::shared_ptr<TAdmSequence> &sequence)
{
    // The loaded sequence has to be replaced first, because the working copy is made from it.
    m_originalSequence = sequence;
    replaceWorkingCopy();
}

void SequenceDesign::replaceWorkingCopy()
{
    m_modifiedSequence = m_originalSequence ? m_originalSequence->copySequence() : nullptr;
}

bool SequenceDesign::isEntityEqualTo(const TAdmObject *object) const
{
    // Compares identity, not names, and only with the loaded sequence. Null matches nothing, even
    // while no sequence is bound.
    return object && object == m_originalSequence.get();
}

std::shared_ptr<TAdmObjectSpace> SequenceDesign::holder() const
{
    return m_originalSequence ? m_originalSequence->holder() : nullptr;
}

bool SequenceDesign::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                     const QString &newName)
{
    // The working copy is passed along with the loaded sequence because SaveSequence takes the
    // name to alter from the copy.
    return TakeRenamedName(m_originalSequence.get(), {m_modifiedSequence.get()}, renamed, oldName, newName);
}

TAdmNamedObject *SequenceDesign::designedObject() const
{
    return m_originalSequence.get();
}

void SequenceDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetSequences(false);
}

void SequenceDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    // Builds one captioned row and returns its edit field. The pattern allows an optional minus
    // and digits, so "-10" and empty text pass but "1.5" does not. The label is handed out only
    // where the caption changes later, as for the starting value.
    const auto field = [this, page, form](const char *name, const char *labelKey, QLabel **label = nullptr) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(260);
        // The field takes only what the statement takes: a letter among the digits would stay on
        // screen while the number behind it is dropped from the statement.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
        auto *caption = new QLabel(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(labelKey))), page);
        if (label)
            *label = caption;
        form->addRow(caption, edit);
        // textChanged also fires when code sets the text, which is why controlTextDidChange tests
        // m_filling.
        connect(edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
        return edit;
    };
    m_txtIncrement = field("txtIncrement", "increment_by");
    m_txtMinValue = field("txtMinValue", "min_value");
    m_txtMaxValue = field("txtMaxValue", "max_value");
    m_txtStartingValue = field("txtStartingValue", "startvalue", &m_lblStartingValue);
    m_txtCacheSize = field("txtCacheSize", "cache_size");
    m_btnIsCyclic = new QCheckBox(Localized(QStringLiteral("cycle_flag")), page);
    m_btnIsCyclic->setObjectName(QStringLiteral("btnIsCyclic"));
    form->addRow(QString(), m_btnIsCyclic);
    connect(m_btnIsCyclic, &QCheckBox::toggled, this, [this] { buttonDidChange(m_btnIsCyclic); });
    // The server's class adds its rows below the shared ones. Without that override the order and
    // no-cache boxes stay null, so form and showForm test them.
    addExtraControls(form, page);
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

SequenceForm SequenceDesign::form() const
{
    SequenceForm f;
    // The shared controls are created together in buildPages, so this one pointer tells whether
    // the page exists. Before that, the result is a default form.
    if (!m_txtIncrement)
        return f;
    f.increment = m_txtIncrement->text();
    f.minValue = m_txtMinValue->text();
    f.maxValue = m_txtMaxValue->text();
    f.startingValue = m_txtStartingValue->text();
    f.cacheSize = m_txtCacheSize->text();
    f.cycle = m_btnIsCyclic->isChecked();
    f.order = m_btnIsOrder && m_btnIsOrder->isChecked();
    f.noCache = m_chkNoCache && m_chkNoCache->isChecked();
    return f;
}

void SequenceDesign::showForm(const SequenceForm &f)
{
    if (!m_txtIncrement)
        return;
    // Without the flag, the first setText would write a half-filled form into the working copy,
    // such as the new increment beside the old minimum, and mark the designer edited.
    m_filling = true;
    m_txtIncrement->setText(f.increment);
    m_txtMinValue->setText(f.minValue);
    m_txtMaxValue->setText(f.maxValue);
    m_txtStartingValue->setText(f.startingValue);
    m_txtCacheSize->setText(f.cacheSize);
    m_btnIsCyclic->setChecked(f.cycle);
    if (m_btnIsOrder)
        m_btnIsOrder->setChecked(f.order);
    if (m_chkNoCache)
        m_chkNoCache->setChecked(f.noCache);
    // Set here directly because buttonDidChange returns early during filling, so noCacheChanged
    // does not run for the tick above.
    m_txtCacheSize->setEnabled(!f.noCache);
    m_filling = false;
}

void SequenceDesign::controlTextDidChange()
{
    if (m_filling || !m_modifiedSequence)
        return;
    // The whole form is applied, not just the field that changed, so the copy follows all the
    // controls at each keystroke.
    ApplySequenceForm(form(), *m_modifiedSequence);
    setModifiedFlag(true);
}

void SequenceDesign::buttonDidChange(QCheckBox *button)
{
    if (m_filling || !m_modifiedSequence)
        return;
    // The cycle box is common to all servers; any other box goes to the hook of the server's
    // class.
    if (button == m_btnIsCyclic)
        m_modifiedSequence->setCycle(button->isChecked());
    else
        buttonDidExtraChange(button);
    setModifiedFlag(true);
}

// The Oracle class

void SequenceDesign_oracle::addExtraControls(QFormLayout *form, QWidget *page)
{
    m_btnIsOrder = new QCheckBox(Localized(QStringLiteral("order_flag")), page);
    m_btnIsOrder->setObjectName(QStringLiteral("btnIsOrder"));
    form->addRow(QString(), m_btnIsOrder);
    m_chkNoCache = new QCheckBox(Localized(QStringLiteral("nocache")), page);
    m_chkNoCache->setObjectName(QStringLiteral("chkNoCache"));
    form->addRow(QString(), m_chkNoCache);
    connect(m_btnIsOrder, &QCheckBox::toggled, this, [this] { buttonDidChange(m_btnIsOrder); });
    connect(m_chkNoCache, &QCheckBox::toggled, this, [this] { buttonDidChange(m_chkNoCache); });
}

void SequenceDesign_oracle::buttonDidExtraChange(QCheckBox *button)
{
    if (button == m_chkNoCache)
        noCacheChanged();
    else if (button == m_btnIsOrder)
        m_modifiedSequence->setOrder(button->isChecked());
}

void SequenceDesign_oracle::noCacheChanged()
{
    const bool noCache = m_chkNoCache->isChecked();
    m_txtCacheSize->setEnabled(!noCache);
    if (noCache) {
        // Clearing the field emits textChanged, which would apply the form in the middle of this
        // change. The earlier flag value is put back instead of false, so a filling already under
        // way stays marked.
        const bool filling = m_filling;
        m_filling = true;
        m_txtCacheSize->clear();
        m_filling = filling;
        m_modifiedSequence->setCache(QStringLiteral(""));
    }
    // Runs for both states. Unticking enables the field again and sets this flag, but leaves the
    // cache size as it is until something is typed.
    m_modifiedSequence->setHasCache(!noCache);
}

void SequenceDesign_oracle::refreshSequenceView()
{
    // A new sequence has no name yet, so its starting value stays editable and its form and
    // working copy are left alone.
    if (!m_originalSequence || m_originalSequence->name().isEmpty())
        return;
    // For an existing sequence this field shows the current value instead of a start value, so the
    // caption changes and editing is turned off.
    m_lblStartingValue->setText(QStringLiteral("%1: ").arg(Localized(QStringLiteral("currentvalue"))));
    m_txtStartingValue->setEnabled(false);
    showForm(SequenceFormOfModel(*m_originalSequence));
    // The copy is renewed after the form is filled, then takes the form's values, so that it
    // starts out holding what the controls show. The edited flag is cleared last.
    replaceWorkingCopy();
    if (m_modifiedSequence)
        ApplySequenceForm(form(), *m_modifiedSequence);
    setModifiedFlag(false);
}

void SequenceDesign_oracle::ClearOriginal()
{
    if (m_originalSequence)
        ClearOriginalSequence(*m_originalSequence);
}

std::optional<QStringList> SequenceDesign_oracle::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_modifiedSequence || !m_originalSequence)
        return std::nullopt;
    return SequenceSaveStatements(*m_modifiedSequence, *m_originalSequence);
}

std::optional<QStringList> SequenceDesign_oracle::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    if (!m_modifiedSequence)
        return std::nullopt;
    // Save As has not asked for a name at this point, so the preview shows a placeholder in its
    // place.
    return SequenceCreateStatements(*m_modifiedSequence, kSequencePlaceholderName);
}

void SequenceDesign_oracle::SaveSequence(bool promptForName, bool asNew)
{
    if (!m_modifiedSequence || !m_originalSequence)
        return afterSave(false);
    QString name;
    QStringList statements;
    // Asking for a name leads to CREATE, a known name to ALTER. Save on an unnamed sequence
    // therefore creates, Save on a named one alters, and Save As creates whatever the name.
    if (promptForName || m_modifiedSequence->name().isEmpty()) {
        const std::optional<QString> typed = askName(QStringLiteral("sequencename"));
        if (!typed)
            return afterSave(false);
        name = *typed;
        // Reset only once a name is given: a cancelled prompt leaves the sequence as loaded intact.
        if (asNew)
            ClearOriginal();
        statements = SequenceCreateStatements(*m_modifiedSequence, name);
    } else {
        name = m_modifiedSequence->name();
        statements = SequenceAlterStatements(*m_modifiedSequence, *m_originalSequence);
    }
    // Held by the callback as a shared pointer, so the schema is still there when the lookup runs
    // after the statements.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // The first callback looks up the saved name and binds to what it finds; returning false
    // leaves the loaded sequence unchanged. The second receives the outcome and finishes the save.
    runSave(
        statements, name, QStringLiteral("RefreshSequence:"),
        [this, schema](const QString &saved) {
            auto found =
                schema ? std::dynamic_pointer_cast<TAdmSequence>(schema->FindSequence(saved)) : nullptr;
            if (!found)
                return false;
            m_originalSequence = found;
            return true;
        },
        [this, name](const DesignerSaveOutcome &outcome, const QString &) {
            // The working copy and the edited flag are left as they are, so the user's changes
            // survive a failed statement.
            if (outcome.result == DesignerSaveResult::StatementFailed)
                return afterSave(false);
            if (outcome.listUnread()) {
                // The list read again failed: the sequence as the Save sent it stands for the server's,
                // so that the next Save sends the next change alone.
                m_originalSequence = m_modifiedSequence->copySequence();
                // A sequence just created may have an unnamed working copy. Left unnamed here, it
                // would make the next Save ask for a name and send CREATE again.
                m_originalSequence->setName(name);
                m_originalSequence->setOldName(name);
            } else if (outcome.result == DesignerSaveResult::NotFoundAgain) {
                reportNotFoundAndClose(QStringLiteral("fail to find sequence `%1'").arg(name));
                return afterSave(false);
            }
            setModifiedFlag(false);
            sqlPreview()->setType(m_originalSequence->name().isEmpty() ? 0 : 1);
            afterSave(true);
        });
}

void SequenceDesign_oracle::afterSave(bool saved)
{
    // The form and working copy are renewed before the preview is refreshed, so the preview is
    // built from the new pair. After a failed or cancelled save only the preview is refreshed.
    if (saved) {
        refreshSequenceView();
        refreshTitleWithDocumentEdited(false);
    }
    if (sqlPreview())
        sqlPreview()->refresh();
}

void SequenceDesign_oracle::Save()
{
    // Only a sequence loaded without a name prompts for one.
    SaveSequence(m_originalSequence && m_originalSequence->name().isEmpty(), false);
}

void SequenceDesign_oracle::SaveAs()
{
    SaveSequence(true, true);
}

void SequenceDesign_oracle::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // Without a schema there is no holder or connection to give a new sequence.
    if (!schema)
        return;
    const std::shared_ptr<TAdmSequence> fresh =
        TAdmSequence::GetInstanceByContext(schema->sharedConnection());
    // The new sequence gets its schema and the current owner before its action starts; this
    // designer stays bound to its own sequence.
    fresh->setHolder(schema);
    fresh->setOwner(m_originalSequence ? m_originalSequence->owner() : QString());
    fresh->performNewAction(SharedMainWindowController());
}
