// The add-to menu: the local connection list, the cloud projects and a command that makes a new
// project on the spot.

#include "connection/Connection.h"

#include "mainwindow/objectlist/ListComparators.h"

#include "mainwindow/MainWindowServices.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The grey owner id of another owner's project: the end of the item's text.
constexpr int kOwnerSuffixRole = Qt::UserRole + 1;
// The new-project command.
constexpr int kNewProjectRole = Qt::UserRole + 2;

// Draws the owner id of another owner's project in light grey after the name.
class AddToItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static bool isSeparator(const QModelIndex &index)
    {
        return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return isSeparator(index) ? QSize(1, 7) : QStyledItemDelegate::sizeHint(option, index);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (isSeparator(index)) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            const int y = option.rect.center().y();
            painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 4, y);
            painter->restore();
            return;
        }
        const QString suffix = index.data(kOwnerSuffixRole).toString();
        if (suffix.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the name only; the owner id follows in grey.
        opt.text = text.left(text.size() - suffix.size());
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const int nameWidth = opt.fontMetrics.horizontalAdvance(opt.text);
        const QRect rest = textRect.adjusted(nameWidth, 0, 0, 0);
        painter->save();
        painter->setPen(QColor(0xa0, 0xa0, 0xa0));
        painter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, suffix);
        painter->restore();
    }
};

} // namespace

void SortProjects(QList<TAdmProjectPtr> &projects)
{
    std::stable_sort(projects.begin(), projects.end(), [](const TAdmProjectPtr &a, const TAdmProjectPtr &b) {
        return a && b && SortProject(a.get(), b.get(), 0) < 0;
    });
}

void Connection::_refreshAddToMenu()
{
    if (!addToPopupbutton)
        return;
    if (!addToPopupbutton->itemDelegate() ||
        !dynamic_cast<AddToItemDelegate *>(addToPopupbutton->itemDelegate()))
        addToPopupbutton->setItemDelegate(new AddToItemDelegate(addToPopupbutton));
    while (addToPopupbutton->count() > 1)
        addToPopupbutton->removeItem(addToPopupbutton->count() - 1);
    QCXCenter *center = QCXCenter::defaultCenter();
    QList<TAdmProjectPtr> &projects = TAdmProject::projects();
    if (!projects.isEmpty()) {
        addToPopupbutton->insertSeparator(addToPopupbutton->count());
        SortProjects(projects);
        for (const TAdmProjectPtr &project : std::as_const(projects)) {
            if (!project)
                continue;
            const bool foreign = project->qcxOwnerUserUUID() != center->uuid();
            const QString suffix =
                foreign ? QStringLiteral(" (%1)").arg(project->qcxOwnerKorvaneID()) : QString();
            addToPopupbutton->addItem(project->name() + suffix, project->qcxProjectUUID());
            addToPopupbutton->setItemData(addToPopupbutton->count() - 1, suffix, kOwnerSuffixRole);
        }
    }
    if (center->isLogin()) {
        addToPopupbutton->insertSeparator(addToPopupbutton->count());
        addToPopupbutton->addItem(QStringLiteral("%1…").arg(Localized("newproject")));
        addToPopupbutton->setItemData(addToPopupbutton->count() - 1, true, kNewProjectRole);
    }
}

void Connection::addToPopupBtnAction(int index)
{
    if (addToPopupbutton && addToPopupbutton->itemData(index, kNewProjectRole).toBool())
        NewProject();
}

void Connection::selectAddToItem()
{
    if (!addToPopupbutton)
        return;
    if (addToInitialSelection.isEmpty()) {
        addToPopupbutton->setCurrentIndex(
            server && server->qcxSyncTmp() && addToPopupbutton->count() > 2 ? 2 : 0);
        return;
    }
    for (int i = 1; i < addToPopupbutton->count(); ++i)
        if (addToPopupbutton->itemData(i).toString() == addToInitialSelection) {
            addToPopupbutton->setCurrentIndex(i);
            return;
        }
}

bool Connection::isAddToOrFromCloud() const
{
    const bool shown = addToPopupbutton && !addToPopupbutton->isHidden();
    if (server && server->name().isEmpty())
        return shown && addToPopupbutton->currentIndex() > 0;
    if (!shown)
        return server && server->qcxSync();
    return addToPopupbutton->currentIndex() > 0;
}

void Connection::_newProject()
{
    const std::optional<QString> name = TAdmProject::obtainNewProjectName();
    if (!name) {
        addToPopupbutton->setCurrentIndex(0);
        return;
    }
    QCXCenter *center = QCXCenter::defaultCenter();
    TAdmProjectPtr project = center->draftOwnedProject(*name);
    if (!center->isLogin())
        return;
    QPointer<Connection> dialog(this);
    const QString title = *name;
    center->asyncAddToSyncWithAdmProject(project, [dialog, project, title](bool success) {
        if (!success)
            return;
        // The project list and the menu belong to the main thread.
        runOnMainQueue([dialog, project, title] {
            if (MainWindowServices *main = MainWindowServices::shared())
                main->addCloudProject(project);
            else
                TAdmProject::projects().append(project);
            if (!dialog)
                return;
            dialog->_refreshAddToMenu();
            QComboBox *menu = dialog->addToPopupbutton;
            int index = -1;
            if (title != Localized("myconnections")) {
                index = menu->findText(title, Qt::MatchExactly);
            } else {
                for (int i = menu->count() - 1; i >= 2 && index < 0; --i)
                    if (menu->itemText(i) == title)
                        index = i;
            }
            if (index >= 0)
                menu->setCurrentIndex(index);
        });
    });
}
