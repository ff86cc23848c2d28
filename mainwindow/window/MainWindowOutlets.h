#pragma once

// The views of the main window that its controller builds and reaches afterwards ("nib" outlets,
// under their outlet names). The window owns them through Qt's parent chain; these only point at
// them.

#include <QPointer>

class AdditionalRectOfDividerSplitView;
class BorderView;
class ConnectionInformationView;
class ConnectionOutlineView;
class InformationView;
class K11SegmentedControl;
class KRVColorView;
class KorvaneMainColorOutlineView;
class KorvaneMainWindow;
class MySplitView;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QToolButton;
class QWidget;
class TabControlMainTabButton;
class TabControlView;

struct MainWindowOutlets
{
    QPointer<KorvaneMainWindow> mainsheet;
    AdditionalRectOfDividerSplitView *splitview = nullptr;
    BorderView *mainLeftView = nullptr;
    QSplitter *leftsplitview = nullptr;
    BorderView *leftsplitbottomview = nullptr;
    QFrame *leftSplitViewDivider = nullptr;
    ConnectionOutlineView *connectiontree = nullptr;
    QLineEdit *connectionTreeSearchField = nullptr;
    K11SegmentedControl *connectionSegmentedControl = nullptr;
    QToolButton *toggleConnectionButton = nullptr;
    QToolButton *useActiveConnectionButton = nullptr;
    QLabel *leftStatusBar = nullptr;
    QLabel *tabStatusBar = nullptr;
    QWidget *maincustomview = nullptr;
    QWidget *bottombarview = nullptr;
    TabControlView *_mainTabControlView = nullptr;
    TabControlMainTabButton *_homeButton = nullptr;
    MySplitView *rightsplitview = nullptr;
    KorvaneMainColorOutlineView *m_majoroutlineview = nullptr;
    KRVColorView *activitylogview = nullptr;
    QProgressBar *statusBarIndicator = nullptr;
    QProgressBar *progressIndicator = nullptr;
    QLabel *m_maintenanceImageView = nullptr;
    QLineEdit *searchField = nullptr;
    InformationView *informationView = nullptr;
    ConnectionInformationView *connectionInformationView = nullptr;
};
