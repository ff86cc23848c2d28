#include "query/window/ViewDesignBase.h"

#include "access/SQLConnection.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>
#include <stdexcept>

const QString ViewDesignPreviewTabViewIdentifier = QStringLiteral("preview");

namespace {

std::shared_ptr<TAdmView> checkedView(const std::shared_ptr<TAdmView> &view)
{
    if (!view)
        throw std::invalid_argument("ViewDesignBase: the view must not be nil");
    return view;
}

} // namespace

ViewDesignBase::ViewDesignBase(const std::shared_ptr<TAdmView> &view, QObject *parent)
    : QueryBuildViewBase(checkedView(view)->text(), view->holder(), parent)
{
    view->loadInfo();
    if (!view->name().isEmpty())
        _savedViewEntity = view;
    _dirtyViewEntity = view->copyView();
    NotificationCenter::defaultCenter().addObserver(QueryBuildViewDidRunQueryNotification, this,
                                                    [this](const Notification &n) {
                                                        if (n.object.value<QObject *>() == this)
                                                            didRunQuery(n.userInfo);
                                                    });
}

ViewDesignBase::~ViewDesignBase()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

QString ViewDesignBase::entityName() const
{
    return _dirtyViewEntity ? _dirtyViewEntity->name() : QString();
}

QIcon ViewDesignBase::icon() const
{
    auto *main = qobject_cast<KorvaneMain *>(ModelMainController());
    return main && main->resources() && _dirtyViewEntity
               ? main->resources()->entityIconByContext(_dirtyViewEntity->connection(), 4)
               : QIcon();
}

QString ViewDesignBase::preferenceTableName() const
{
    return QStringLiteral("_view_%1").arg(entityName());
}

QString ViewDesignBase::queryBuilderTabTitle() const
{
    return Localized("viewBuilder");
}
QString ViewDesignBase::queryEditorTabTitle() const
{
    return Localized("viewEditor");
}
QString ViewDesignBase::queryResultTabTitle() const
{
    return Localized("preview");
}

QWidget *ViewDesignBase::bottomBarView()
{
    view();
    return _bottomBarView;
}

void ViewDesignBase::viewDidLoad()
{
    QueryBuildViewBase::viewDidLoad();
    _previewView = new KRVSQLPreviewView;
    _previewView->setDataSource(this);
    if (!entityName().isEmpty())
        _previewView->setPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSave |
                                            KRVSQLPreviewView::kChoiceSaveAs);
    if (SQLConnection *connection = sqlConnection())
        _previewView->setSQLLanguageType(connection->serverType(), connection->version);
    _previewView->setProperty("tabIdentifier", ViewDesignPreviewTabViewIdentifier);
    majorTabView()->addTab(_previewView, Localized("sqlpreview"));
    connect(majorTabView(), &QTabWidget::currentChanged, this, [this](int index) {
        if (majorTabView()->widget(index) == _previewView)
            _previewView->reloadData();
    });
    setUpFileMenu();
    setUpBottomBar();
    setUpEditorContextMenu();
}

void ViewDesignBase::setUpBottomBar()
{
    _bottomBarView = makeBottomBar(view());
    const auto button = [this](const QString &name, const QString &title) {
        return addBottomBarButton(_bottomBarView, name, title);
    };
    _bottomBarPreviewButton = button("preview", Localized("preview"));
    auto *menu = new QMenu(_bottomBarPreviewButton);
    addTaggedAction(menu, Localized("preview"), 2000);
    addTaggedAction(menu, Localized("explain"), 2010);
    addTaggedAction(menu, Localized("previewandexplain"), 2020);
    menu->addSeparator();
    addTaggedAction(menu, Localized("previewselectedsql"), 2001);
    connect(menu, &QMenu::triggered, this, [this](QAction *item) { action_preview(item->data().toInt()); });
    _bottomBarPreviewButton->setMenu(menu);
    _bottomBarPreviewButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(_bottomBarPreviewButton, &QToolButton::clicked, this, [this] { action_preview(2000); });
    addDocumentButtons(_bottomBarView, &_bottomBarNewButton, &_bottomBarSaveButton, &_bottomBarSaveAsButton);
    static_cast<QHBoxLayout *>(_bottomBarView->layout())->addStretch(1);
}

void ViewDesignBase::setUpEditorContextMenu()
{
    QMenu *menu = editorContextMenu();
    if (!menu)
        return;
    QAction *first = menu->actions().value(0);
    for (const auto &[key, tag] :
         {std::pair<const char *, int>{"preview", 2000}, {"previewselectedsql", 2001}}) {
        auto *item = new QAction(Localized(key), menu);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag = tag] { action_preview(tag); });
        menu->insertAction(first, item);
    }
    menu->insertSeparator(first);
}

void ViewDesignBase::action_preview(int tag)
{
    static const int known[] = {2000, 2001, 2002, 2010, 2020};
    if (std::find(std::begin(known), std::end(known), tag) == std::end(known))
        return;
    if (!isSQLMatchQueryType(kQueryTypeSelect)) {
        showScrollableSheet("previewRefusedAlert", Localized("error"), Localized("selectqueryisexpected"));
        return;
    }
    switch (tag) {
    case 2000:
        runSQLWithRunMask(kRunMaskRun);
        break;
    case 2010:
        runSQLWithRunMask(kRunMaskExplain);
        break;
    case 2020:
        runSQLWithRunMask(kRunMaskRun | kRunMaskExplain);
        break;
    case 2002:
        runSQLFromCurrentCursorPosition();
        break;
    case 2001:
        runSelectedSQL();
        break;
    }
}

void ViewDesignBase::action_save(int tag)
{
    if (tag == 1001 || tag == 1002)
        saveAsNew(tag == 1002);
}

void ViewDesignBase::action_showView()
{
    applyChangesToViewEntity();
    TAdmView::openViewerViewWithEntity(_dirtyViewEntity);
}

void ViewDesignBase::didRunQuery(const QVariantMap &info)
{
    if (info.value("sql").toString() != sqlString())
        return;
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
            tabs->setTabText(i, queryResultTabTitle());
}

void ViewDesignBase::showScrollableSheet(const QString &name, const QString &title, const QString &text)
{
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        title, Localized("ok"), QString(), QString(), text, view()->window());
    alert->setObjectName(name);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert.release()->open();
}
