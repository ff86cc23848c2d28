/*
 * Carries a user or role tab through loading, editing and saving, joining the model's SQL with
 * that of the embedded privilege editor. Save compares the password fields, sees that the session
 * is up and hands over to the subclass's saveChange; runSecuritySave sends both sets of statements
 * as one run, then has the server read again and the saved object bound. After that,
 * rebindPrivilegeEditor decides whether the editor's pages are loaded anew or keep what is still
 * to send. The editor exists only from embedPrivilegeEditor until tabWillClose, so the methods
 * around it test the pointer first.
 */
#include "designers/security/SecurityDesignTab.h"

#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "designers/privileges/PrivilegeDesignModels.h"
#include "designers/security/SecurityDesignRules.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>

namespace {
// The pages the privilege editor's two pages come before.
constexpr int kPrivilegePagesIndex = 3;
} // namespace

QList<std::shared_ptr<TAdmNamedObject>> SortedByName(QList<std::shared_ptr<TAdmNamedObject>> objects)
{
    // Names that finderCompare holds equal keep the order they came in. The list is a by-value
    // copy, so the caller's own list is not reordered.
    std::stable_sort(objects.begin(), objects.end(), [](const auto &left, const auto &right) {
        return finderCompare(left->name(), right->name()) < 0;
    });
    return objects;
}

SecurityDesignTab::SecurityDesignTab(QObject *parent) : ObjectDesignerTab(parent) {}

SecurityDesignTab::~SecurityDesignTab() = default;

QWidget *SecurityDesignTab::sheetWindow() const
{
    return const_cast<SecurityDesignTab *>(this)->view()->window();
}

QString SecurityDesignTab::tabTitle() const
{
    TAdmNamedObject *object = designedObject();
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    const QString name =
        object && !object->name().isEmpty() ? object->name() : Localized(QStringLiteral("untitled"));
    // SCOTT on a connection named prod gives "SCOTT @(prod)", and without a server "SCOTT @()".
    // Both texts go into one arg call, which fills the places in a single pass: a name that itself
    // contains "%2" stays as it is.
    return QStringLiteral("%1 @(%2)").arg(name, server ? server->name() : QString());
}

QString SecurityDesignTab::selectedPageIdentifier() const
{
    KRVTabView *pages = pageTabView();
    // Without a tab view or a current page the identifier is empty, which matches neither "S" nor
    // "O" where the callers compare it.
    QWidget *page = pages ? pages->currentWidget() : nullptr;
    return page ? page->objectName() : QString();
}

QString SecurityDesignTab::getDocumentURL() const
{
    const bool grant = grantHelpPages().contains(selectedPageIdentifier());
    return OnlineDocument::urlOfDocument(sqlConnection().get(), documentForm(),
                                         grant ? QStringLiteral("GRANT") : QStringLiteral("GENERAL"));
}

void SecurityDesignTab::showErrorSheet(const char *objectName, const QString &informativeKey)
{
    auto *alert =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 Localized(informativeKey), QMessageBox::NoButton, view()->window());
    alert->setObjectName(QString::fromLatin1(objectName));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // open() returns at once and does not wait for the button, so a caller such as CheckPassword
    // gives its answer while the sheet is still showing.
    alert->open();
}

bool SecurityDesignTab::CheckPassword()
{
    // Before makePasswordFields has run there are no fields to compare, and the check passes. The
    // comparison is exact, including case and spaces.
    if (!m_txtPassword || m_txtPassword->text() == m_txtConfirmPassword->text())
        return true;
    showErrorSheet("confirmPasswordAlert", QStringLiteral("confirmpasswordwarning"));
    return false;
}

void SecurityDesignTab::Save()
{
    if (!CheckPassword())
        return;
    // A server that cannot be reached is told once before anything runs, and the edits stay for the
    // next Save, which opens the session again. A save still on its way holds the session: proving
    // it would wait for that save and show its late answer beside this one's.
    if (!ObjectDesignerTab::isProcessing() && !connectForSave())
        return;
    // The result comes through the callback, not as a return value. On false the controls are not
    // refilled, so what the user typed is still there for another try.
    saveChange([this](bool saved) {
        if (saved)
            refreshDesignerView();
    });
}

void SecurityDesignTab::markModified()
{
    // m_filling keeps changes made by code that fills the controls from counting as edits.
    if (!m_filling && !isModified())
        setModifiedFlag(true);
}

void SecurityDesignTab::embedPrivilegeEditor(const std::shared_ptr<TAdmNamedObject> &workingCopy)
{
    m_privilegeDesign = PrivilegeDesign::GetInstanceByContext();
    m_privilegeDesign->setDelegate(this);
    // isProcessing also covers the editor's loading, so a change there has to be announced as a
    // change of this tab's own state.
    connect(m_privilegeDesign.get(), &PrivilegeDesign::loadingChanged, this,
            &SecurityDesignTab::isProcessingChanged);
    // A page's list arrives after the statements were asked for (after a save cut part-way, what is
    // still to send): the preview shows it once it is in.
    connect(m_privilegeDesign.get(), &PrivilegeDesign::loadingChanged, this, [this] {
        if (m_privilegeDesign && !m_privilegeDesign->isLoading() && sqlPreview())
            sqlPreview()->refresh();
    });
    m_privilegeDesign->setSQLConnection(sqlConnection());
    m_privilegeDesign->setUserObject(workingCopy);
    if (!m_duplicateUserObjectName.isEmpty()) {
        m_privilegeDesign->setDuplicateUserObjectName(m_duplicateUserObjectName);
        // The source's name is handed over once. Left in place, it would make an editor embedded
        // later take over the source's privileges again.
        m_duplicateUserObjectName.clear();
    }
    m_privilegeDesign->PrepareShow();
    m_privilegeDesign->insertIntoTabView(pageTabView(), kPrivilegePagesIndex);
    m_privilegeDesign->refresh();
}

void SecurityDesignTab::rebindPrivilegeEditor(const std::shared_ptr<TAdmNamedObject> &workingCopy,
                                              bool privilegesRan, bool savedWhole)
{
    if (!m_privilegeDesign)
        return;
    // The new working copy is bound on every path, even when no privilege statement ran; otherwise
    // the editor would go on editing the object from before the save.
    m_privilegeDesign->setUserObject(workingCopy);
    // None of its statements ran: what the pages hold is still the difference to the server.
    if (!privilegesRan)
        return;
    // Once the statements have run, the copying from the source is under way or done, so the
    // source's name is dropped before any list is read again.
    if (!m_privilegeDesign->duplicateUserObjectName().isEmpty())
        m_privilegeDesign->setDuplicateUserObjectName(QString());
    if (!savedWhole) {
        m_privilegeDesign->PrivilegeListsRanPartly();
        return;
    }
    // Both lists are marked as outdated, but only the one on the selected page is read now. The
    // other is asked for when tabViewDidSelectTabViewItem sees its page selected.
    m_privilegeDesign->PrivilegeListsNeedUpdate();
    const QString page = selectedPageIdentifier();
    if (page == QStringLiteral("S"))
        m_privilegeDesign->GetSystemPrivilegeList();
    else if (page == QStringLiteral("O"))
        m_privilegeDesign->GetObjectPrivilegeList();
}

void SecurityDesignTab::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    ObjectDesignerTab::tabViewDidSelectTabViewItem(tabView, index);
    QWidget *page = tabView->widget(index);
    if (!m_privilegeDesign || !page)
        return;
    if (page->objectName() == QStringLiteral("S"))
        m_privilegeDesign->GetSystemPrivilegeList();
    else if (page->objectName() == QStringLiteral("O"))
        m_privilegeDesign->GetObjectPrivilegeList();
}

bool SecurityDesignTab::isProcessing() const
{
    // Save asks the base class's version instead of this one: a privilege page that is merely
    // loading must not make it skip the connection check.
    return ObjectDesignerTab::isProcessing() || (m_privilegeDesign && m_privilegeDesign->isLoading());
}

void SecurityDesignTab::tabWillClose()
{
    ObjectDesignerTab::tabWillClose();
    // Released only after the base class has closed the tab. From here on isProcessing and the
    // page handlers find no editor and leave it out.
    m_privilegeDesign.reset();
}

void SecurityDesignTab::runSecuritySave(const QStringList &modelStatements, const QString &savedName,
                                        const QString &refreshAction,
                                        std::function<bool(const QString &)> findAndBind,
                                        std::function<void(const SecuritySaveOutcome &)> then)
{
    // The grants are built for the name the object has after the save, which for a new account or
    // role is the name just typed.
    const QStringList editorStatements =
        m_privilegeDesign ? m_privilegeDesign->GetAddChangeSQLArray(savedName) : QStringList();
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    // The model's statements go first because a GRANT to a new account needs its CREATE to have
    // run. With 2 model statements and 3 from the editor the run has 5, and modelCount 2 tells
    // FinishSecuritySave where the editor's begin. The callback holds copies and the server
    // pointer, not the tab.
    runStatements(
        modelStatements + editorStatements,
        [modelCount = modelStatements.size(), savedName, refreshAction, server,
         findAndBind = std::move(findAndBind), then = std::move(then)](const StatementRunOutcome &run) {
            SecuritySaveSteps steps;
            steps.reload = [server, refreshAction] {
                // The main window refreshes the connection it shows; the designer's own server
                // is read again in any case, so that a save on another connection finds what
                // it made.
                MainWindowServices *main = MainWindowServices::shared();
                MainWindowRefreshServices *refresh = MainWindowRefreshServices::shared();
                if (main && refresh && main->GetSelectedServer() == server)
                    refresh->RefreshKind(refreshAction);
                ForCommandOnWorker(server->sharedConnection(), [&server] { server->GetRoles(false); });
            };
            steps.findAndBind = findAndBind;
            then(FinishSecuritySave(run, modelCount, savedName, steps));
        });
}

QStringList SecurityDesignTab::previewStatements(const QStringList &modelStatements,
                                                 const QString &name) const
{
    QStringList statements = modelStatements;
    if (m_privilegeDesign)
        statements << m_privilegeDesign->GetAddChangeSQLArray(name);
    // Masking comes after the lists are joined, so the editor's statements pass through it too.
    // The result is for display only; runSecuritySave sends the unmasked ones.
    return PreviewWithoutPasswords(statements);
}

QTableView *SecurityDesignTab::makeGrid(QWidget *page, const char *objectName, const QString &autosaveName,
                                        SecurityGridModel *model)
{
    auto *grid = new QTableView(page);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Has to come before the column loop: without a model the header has no sections to size.
    grid->setModel(model);
    // A view does not take ownership of its model, so the grid is made the parent and the model is
    // deleted with it.
    model->setParent(grid);
    QFont font = grid->font();
    // Scales with the application's font: 13 points give 11 here, and 26 give 22.
    font.setPointSizeF(QApplication::font().pointSizeF() * 11 / 13);
    grid->setFont(font);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    for (int c = 0; c < model->columnCount(); ++c) {
        const SecurityGridColumn &column = model->columns().at(c);
        SetColumnWidthShowingTitle(grid->horizontalHeader(), c, column.width);
        // The delegate is not owned by the view either, hence the grid as its parent. Columns of
        // the other kinds keep the default delegate.
        if (column.kind == SecurityGridColumn::Popup)
            grid->setItemDelegateForColumn(c, new SecurityPopupDelegate(column.items, grid));
    }
    // Comes after the loop, so that the default widths are in place before the saved layout is
    // handled.
    AutosaveTableColumns(grid->horizontalHeader(), autosaveName);
    return grid;
}

QLabel *SecurityDesignTab::makeLabel(QWidget *page, const char *objectName, const QString &key)
{
    QString text = Localized(key);
    // A translation that already ends in a colon is not given a second one.
    if (!text.endsWith(u':'))
        text += u':';
    auto *label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->resize(150, 17);
    return label;
}

QLineEdit *SecurityDesignTab::makeField(QWidget *page, const char *objectName, bool secret)
{
    auto *field = new QLineEdit(page);
    field->setObjectName(QString::fromLatin1(objectName));
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    field->resize(260, 22);
    return field;
}

void SecurityDesignTab::makePasswordFields(QWidget *page)
{
    m_labelPassword = makeLabel(page, "labelPassword", QStringLiteral("password"));
    m_txtPassword = makeField(page, "txtPassword", true);
    m_labelConfirmPassword = makeLabel(page, "labelConfirmPassword", QStringLiteral("confirmpassword"));
    m_txtConfirmPassword = makeField(page, "txtConfirmPassword", true);
    // textEdited is emitted for typing but not for setText, so filling the field from code does
    // not mark the tab.
    connect(m_txtConfirmPassword, &QLineEdit::textEdited, this, [this] { markModified(); });
}
