// Opening listed objects: the rows of tables and views in table data tabs, any object by its type
// id, and the design of views. Windows that other parts of the program register come through
// their openers; without one the user is told so.

#include "mainwindow/KorvaneMain.h"

#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/TableDataOpener.h"
#include "model/EntityKinds.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QMessageBox>

void KorvaneMain::showWindowNotBuilt()
{
    auto *box = new QMessageBox(QMessageBox::Information, Localized(QStringLiteral("error")),
                                Localized(QStringLiteral("windownotavailable")), QMessageBox::Ok, mainsheet);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setObjectName(QStringLiteral("windowNotAvailable"));
    box->open();
}

void KorvaneMain::openTableData(const QList<TAdmObjectPtr> &objects, const bool *blobTable)
{
    // With nothing to open the selected import or export profile opens, whose wizards are not in
    // this version yet.
    if (objects.isEmpty()) {
        if (GetSelectedProfile())
            showWindowNotBuilt();
        return;
    }
    if (!HasTableDataOpener()) {
        showWindowNotBuilt();
        return;
    }
    // Each window reports its own connection error; the others still open.
    for (const TAdmObjectPtr &object : objects)
        OpenTableData(object, blobTable);
}

namespace {

// The passed object alone, else the selected ones.
template <typename T>
QList<TAdmObjectPtr> passedOrSelected(const std::shared_ptr<T> &passed,
                                      const QList<std::shared_ptr<T>> &selected)
{
    if (passed)
        return {passed};
    return {selected.cbegin(), selected.cend()};
}

} // namespace

void KorvaneMain::OpenTable(QObject *sender, const std::shared_ptr<TAdmTable> &table)
{
    const std::optional<bool> blobTable = BlobTableChoiceOfSender(sender);
    openTableData(passedOrSelected(table, table ? QList<std::shared_ptr<TAdmTable>>() : GetSelectedTables()),
                  blobTable ? &*blobTable : nullptr);
}

void KorvaneMain::OpenView(QObject *, const std::shared_ptr<TAdmView> &view)
{
    // Views keep the executor's large-object default whatever the sender.
    openTableData(passedOrSelected(view, view ? QList<std::shared_ptr<TAdmView>>() : GetSelectedViews()),
                  nullptr);
}

void KorvaneMain::openObject(const TAdmObjectPtr &object)
{
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(object))
        OpenTable(this, table);
    else if (auto view = std::dynamic_pointer_cast<TAdmView>(object))
        OpenView(this, view);
    else if (object)
        OpenAdmObject(object, GetSelectedDatabase());
}

void KorvaneMain::OpenAdmObject(const TAdmObjectPtr &object, const TAdmObjectSpacePtr &)
{
    if (object)
        OpenAdmObjectOfType(object, GetTypeIdForEntity(object.get()));
}

void KorvaneMain::OpenAdmObjectOfType(const TAdmObjectPtr &object, int typeId)
{
    switch (OpenRouteForTypeId(typeId)) {
    case OpenRoute::TableData:
        if (!HasTableDataOpener())
            showWindowNotBuilt();
        else
            OpenTableData(object, nullptr, false);
        return;
    case OpenRoute::Nothing:
        return;
    case OpenRoute::ImportWizard:
    case OpenRoute::ExportWizard:
    case OpenRoute::SavedQuery:
    case OpenRoute::TablespaceProperties:
        // The wizards, query tabs and tablespace properties are not part of this program yet.
        showWindowNotBuilt();
        return;
    case OpenRoute::RoutineEditor:
    case OpenRoute::OpenAction:
        if (!object->performOpenAction(this))
            QApplication::beep();
        return;
    case OpenRoute::OpenActionIfDesignable:
        if (!dynamic_cast<TAdmDesignableItem *>(object.get()) || !object->performOpenAction(this))
            QApplication::beep();
        return;
    }
}

void KorvaneMain::DesignView(QObject *sender, const std::shared_ptr<TAdmView> &passed)
{
    const std::shared_ptr<TAdmView> view = passed ? passed : GetSelectedView();
    // A new view needs the view designer, which is not part of this program yet.
    if (!view || !view->performDesignAction(sender))
        showWindowNotBuilt();
}
