#pragma once

// The views of one grid as its controller builds them: the table view, the edit and
// reload bars with their segment indices, the paging and record-limit bars, the progress bar and
// the status texts. The controller owns them through its content view; the column list it owns here.

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <memory>

class CustomTableView;
class Editor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QToolButton;
class QWidget;
class RowSelectionAuxController;
class SQLDatasetTableModel;
class ShowHideColumnsController;

struct GridViewOutlets
{
    QPointer<QWidget> contentView;
    QWidget *toolsView = nullptr;
    QSplitter *toolsSplitView = nullptr;
    QSplitter *splitview = nullptr;
    CustomTableView *dbgrid = nullptr;
    SQLDatasetTableModel *model = nullptr;
    QList<QToolButton *> editSegments;
    QList<QToolButton *> reloadSegments;
    QWidget *editBar = nullptr;
    QWidget *reloadBar = nullptr;
    // Segment indices; -1 while the segment does not exist.
    int addSegment = -1, deleteSegment = -1, postSegment = -1, cancelSegment = -1;
    int reloadSegment = -1, stopSegment = -1;
    QLabel *sqltextfield = nullptr;
    QLabel *querytimetextfield = nullptr;     // a query result's run time
    QToolButton *limitrecordbutton = nullptr; // shows or hides the limit editor
    QWidget *vwLimit = nullptr;
    QCheckBox *chkLimitRecords = nullptr;
    QLineEdit *txtRecordsPerPage = nullptr;
    QWidget *vwPage = nullptr;
    QLineEdit *pagesettingfield = nullptr;
    QToolButton *firstpagebutton = nullptr, *previouspagebutton = nullptr, *nextpagebutton = nullptr,
                *lastpagebutton = nullptr;
    QWidget *vwProgress = nullptr;
    QProgressBar *progressindicator = nullptr;
    QLabel *progresstextfield = nullptr;
    QLabel *pagetextfield = nullptr;
    QList<QMetaObject::Connection> statusBindings;
    RowSelectionAuxController *rowSelectionAux = nullptr;
    Editor *editor = nullptr;
    std::unique_ptr<ShowHideColumnsController> showHideColumnsController;
    // The switch between the grid and the form view (view/GridForm.h).
    QToolButton *gridViewButton = nullptr;
    QToolButton *formViewButton = nullptr;
};
