/*
 * An event filter on the application watches for a QFileDialog being shown and fits it the first
 * time. Fit enlarges the window, widens the sidebar and sizes the detail columns, then keeps those
 * columns fitted as folders load. A property on the dialog records that it was done, so a size the
 * user chose survives a later show.
 */
#include "platform/FileChooserLook.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace {

constexpr const char *kFitted = "korvaneFileChooserFitted";
// Room for the name beside a size, a kind and a date shown whole.
constexpr QSize kLeastSize(860, 480);

void FitDetailColumns(QTreeView *details)
{
    // Column 0, the name, is left out and keeps its width.
    for (int column = 1; column < details->header()->count(); ++column)
        details->resizeColumnToContents(column);
}

void Fit(QFileDialog *chooser)
{
    chooser->setProperty(kFitted, true);
    QSize size = chooser->size().expandedTo(kLeastSize);
    // The screen's limit comes last and wins: 640x400 grows to 860x480, but on an 800x600 area it
    // ends at 800x480.
    if (const QScreen *screen = chooser->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    chooser->resize(size);
    // The places at the left show their names whole.
    auto *places = chooser->findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = chooser->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8;
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        // The sidebar only grows, and stays under a third: of 860 in total, 180 is granted and 300
        // is not.
        if (wanted > splitter->sizes().value(0) && wanted < total / 3)
            splitter->setSizes({wanted, total - wanted});
    }
    auto *details = chooser->findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = chooser->findChild<QFileSystemModel *>();
    if (!details || !model)
        return;
    // Each folder is read in the background: the columns fit once its entries are in.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, details,
                     [details] { FitDetailColumns(details); });
    // Fits what is already listed, without waiting for the next load.
    FitDetailColumns(details);
}

class FileChooserLook : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *chooser = qobject_cast<QFileDialog *>(watched);
                chooser && !chooser->property(kFitted).toBool())
                Fit(chooser);
        }
        // False lets the event go on to the dialog.
        return false;
    }
};

} // namespace

void InstallFileChooserLook(QApplication &application)
{
    application.installEventFilter(new FileChooserLook(&application));
}
