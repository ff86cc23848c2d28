/*
 * Joins the bar's widgets, the shared options and one searched view behind the GridSearchBar
 * interface. The find controls end in ParentFind and the replace buttons in ParentReplace, and
 * both read the flags that the option setters change. showSearchBar moves the view into a
 * container with the bar above it and back out again, so m_isShown, m_container and the view's
 * parent have to change together.
 */
#pragma once

// The find and replace bar that slides in above a searched view (a data grid, a table designer's
// field list, a server monitor's list). The bar keeps the text and the options and drives its parent,
// which does the searching; every bar shares the options through the user default "searchbar".
// Main thread only.

#include "grid/GridFind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SearchProtocol;

extern const QString SearchBarShouldReloadPreferenceNotification;

// The bar's background: a grey gradient from top to bottom.
class SearchBarView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SearchBarController : public QObject, public GridSearchBar
{
    Q_OBJECT
public:
    // Bar heights in pixels, without and with the replace row.
    static constexpr int kFindHeight = 25;
    static constexpr int kReplaceHeight = 47;

    SearchBarController(SearchProtocol *parent, QWidget *searchView);
    ~SearchBarController() override;

    void ShowSearchBar() { showSearchBar(true, true); }
    void HideSearchBar() { showSearchBar(false, true); }
    // With animate set, the call returns only after the animation has ended, having processed
    // events meanwhile.
    void showSearchBar(bool show, bool animate);
    bool isShown() const { return m_isShown; }
    // Sets the flag alone: no widget is shown, hidden or moved.
    void setisShown(bool shown) { m_isShown = shown; }
    bool forReplace() const { return m_forReplace; }
    // Only stores the mode. It takes effect with the next adjustControls or showSearchBar, so set
    // it before calling them.
    void setForReplace(bool replace) { m_forReplace = replace; }
    bool FindDataFlag() const { return m_finddataflag; }
    bool matchCaseFlag() const { return m_matchcaseflag; }
    bool highlightMatchedCellsFlag() const { return m_highlightmatchedcellsflag; }
    bool incrementalSearchFlag() const { return m_incrementalsearchflag; }
    void adjustControls();

    // In each setter, save tells a choice by the user, which is stored and passed on to the other
    // bars, from a value just loaded.
    void setFindDataFlag(bool on, bool save);
    void setMatchCaseFlag(bool on, bool save);
    void setHighlightMatchedCellsFlag(bool on, bool save);
    void setIncrementalSearchFlag(bool on, bool save);
    void LoadPreference();
    void SavePreference();

    void ParentFind(int mode) override;
    void ParentReplace(int mode);
    // Shows the count in the label and colours the search text; a count below 1 turns a non-empty
    // text red.
    void updateFindNumber(int64_t count) override;
    // Switches the editing controls as a group, while the options menu and the mode popup stay as
    // they are.
    void enableSearchControls(bool enable);

    // Actions of the bar's controls.
    void Find();
    void FindNext() { ParentFind(1); }
    void FindPrevious() { ParentFind(2); }
    // Segment 1 is the right arrow and means next; any other value means previous.
    void FindNavi(int segment) { ParentFind(segment == 1 ? 1 : 2); }
    void FindDataOrColumn();
    void HighlightAllCells() { setHighlightMatchedCellsFlag(!m_highlightmatchedcellsflag, true); }
    void MatchCase() { setMatchCaseFlag(!m_matchcaseflag, true); }
    void IncrementalSearch() { setIncrementalSearchFlag(!m_incrementalsearchflag, true); }
    // The modes differ from those of ParentFind: here 1 is a single replacement and 0 is all of
    // them.
    void replaceBtn() { ParentReplace(1); }
    void replaceAllBtn() { ParentReplace(0); }
    void findReplacePopupBtn(int mode);

    SearchBarView *mainView() const { return m_mainView; }
    QLineEdit *searchField() const { return m_searchField; }
    QLineEdit *replaceTextField() const { return m_replaceTextField; }
    QComboBox *findReplacePopup() const { return m_findReplacePopupBtn; }
    QLabel *staticResult() const { return m_staticResult; }
    QMenu *searchMenu() const { return m_searchMenu; }
    QToolButton *navigationSegment(int segment) const { return segment == 0 ? m_previous : m_next; }
    QPushButton *replaceButton() const { return m_replaceBtn; }
    QPushButton *replaceAllButton() const { return m_replaceAllBtn; }
    QToolButton *doneControl() const { return m_doneControl; }
    // Whether the search text is drawn red (no match).
    bool searchTextIsRed() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isDesignerOrMonitor() const;
    void DrawSelectControl();
    void setSearchTextRed(bool red);
    void refreshMatchCount();
    void updatePlaceholder();
    void layOutForMode();
    void animateHeight(int from, int to);
    void observePreferences();

    // Not owned, and may be null; the methods check it before each use.
    SearchProtocol *m_parent;
    // Guarded pointers, because Qt can destroy these widgets together with their window while the
    // controller lives on.
    QPointer<QWidget> m_sView;
    QPointer<QWidget> m_container;
    QPointer<SearchBarView> m_mainView; // inside the searched view's window while shown
    // This and the widget pointers below belong to m_mainView's tree and are deleted with it.
    QComboBox *m_findReplacePopupBtn = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_optionsButton = nullptr;
    QMenu *m_searchMenu = nullptr;
    QToolButton *m_doneControl = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_staticResult = nullptr;
    QPushButton *m_replaceAllBtn = nullptr;
    QPushButton *m_replaceBtn = nullptr;
    QLineEdit *m_replaceTextField = nullptr;
    QWidget *m_replaceRow = nullptr;
    // Token of the current preference observer, renewed each time SavePreference registers again.
    quint64 m_observer = 0;
    bool m_isShown = false;
    bool m_forReplace = false;
    bool m_finddataflag = true;
    bool m_matchcaseflag = false;
    // This starting value lasts only until the constructor loads the options, where a missing
    // entry turns highlighting off.
    bool m_highlightmatchedcellsflag = true;
    bool m_incrementalsearchflag = true;
    // Text of the last search made through Find, which compares against it to choose between a new
    // search and the next match.
    QString m_previousSearchString;
    int64_t m_findNumber = 0;
};
