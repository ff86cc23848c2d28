/*
 * Builds the find and replace bar, places it above the searched view while shown, and turns
 * typing, menu options and button clicks into calls on the parent. Searches go through ParentFind,
 * whose answer sets the arrows, the marks and the text colour; the match count comes back through
 * updateFindNumber. An option setter searches again while the bar is shown and, when asked to
 * save, writes the shared options and posts a notification on which the other bars reload theirs.
 * DrawSelectControl has to run first, because the other methods use the widgets without checking
 * them.
 */
#include "grid/SearchBarController.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "grid/SearchProtocol.h"
#include "model/ModelServices.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// Posted by SavePreference after the options are written; each controller listens for it and
// answers with LoadPreference.
const QString SearchBarShouldReloadPreferenceNotification =
    QStringLiteral("SearchBarShouldReloadPreferenceNotification");

namespace {

// The option items of the bar's menu, by tag.
enum OptionTag { kHighlightAll = 0, kMatchCase = 1, kIncremental = 2, kFindData = 10, kFindColumn = 11 };

// Puts replacement where old is in its parent (a splitter, a layout, or a plain parent).
void replaceInParent(QWidget *old, QWidget *replacement)
{
    // The splitter is tested before the layout because a QSplitter places its children itself. In
    // the splitter case Qt leaves the old widget without a parent; in the other two it stays a
    // child of the same parent, so the caller must move or delete it.
    QWidget *parent = old->parentWidget();
    if (auto *split = qobject_cast<QSplitter *>(parent)) {
        split->replaceWidget(split->indexOf(old), replacement);
        return;
    }
    if (parent && parent->layout() && parent->layout()->indexOf(old) >= 0) {
        // replaceWidget hands back the layout item that held the old widget, and the caller owns
        // it. The delete frees that item, not the widget.
        delete parent->layout()->replaceWidget(old, replacement);
        return;
    }
    // No layout will place the new widget here, so it takes over the old one's rectangle by hand.
    replacement->setParent(parent);
    replacement->setGeometry(old->geometry());
}

} // namespace

void SearchBarView::paintEvent(QPaintEvent *)
{
    // In ObjectMode the coordinates run from 0 to 1 over the painted shape, so one static gradient
    // fits the bar at any height.
    static const QLinearGradient gradient = [] {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0.0, QColor::fromRgbF(232 / 255.0, 232 / 255.0, 232 / 255.0));
        g.setColorAt(1.0, QColor::fromRgbF(208 / 255.0, 208 / 255.0, 208 / 255.0));
        return g;
    }();
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

SearchBarController::SearchBarController(SearchProtocol *parent, QWidget *searchView)
    : m_parent(parent), m_sView(searchView)
{
    // Everything below touches the widgets, so they are built first. The bar is not shown yet, so
    // loading the options later in this constructor sets flags without starting a search.
    DrawSelectControl();
    m_findReplacePopupBtn->setCurrentIndex(0);
    m_staticResult->clear();
    if (isDesignerOrMonitor()) {
        // These bars search their data only: no column mode and no replacing.
        for (QAction *item : m_searchMenu->actions())
            if (item->data().toInt() == kFindData || item->data().toInt() == kFindColumn)
                m_searchMenu->removeAction(item);
        // With the two find entries gone the separator is the first action left, and it would
        // otherwise head the menu. The loop above can remove while iterating because actions()
        // returns a list of its own.
        if (!m_searchMenu->actions().isEmpty())
            m_searchMenu->removeAction(m_searchMenu->actions().first());
        m_findReplacePopupBtn->hide();
    }
    LoadPreference();
    observePreferences();
}

SearchBarController::~SearchBarController()
{
    // The observer's callback captures this, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    // While shown, the bar is a child of the container and is deleted with it. Only a bar without
    // a parent is still the controller's to delete; the QPointer is null if Qt has already
    // destroyed it.
    if (m_mainView && !m_mainView->parent())
        delete m_mainView;
}

bool SearchBarController::isDesignerOrMonitor() const
{
    // A controller without a parent counts as a grid's bar.
    return m_parent && m_parent->searchParentKind() != SearchProtocol::ParentKind::Grid;
}

void SearchBarController::observePreferences()
{
    // The call overwrites the stored token, so an earlier observer has to be removed first or it
    // could no longer be unregistered.
    m_observer =
        NotificationCenter::defaultCenter().addObserver(SearchBarShouldReloadPreferenceNotification, this,
                                                        [this](const Notification &) { LoadPreference(); });
}

void SearchBarController::DrawSelectControl()
{
    // Made without a parent: the controller owns the bar until showSearchBar puts it into a
    // container, and again after hiding.
    m_mainView = new SearchBarView;
    m_mainView->setObjectName(QStringLiteral("SearchBarView"));
    auto *rows = new QVBoxLayout(m_mainView);
    rows->setContentsMargins(4, 1, 4, 1);
    rows->setSpacing(1);
    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(4);
    rows->addLayout(findRow);

    m_findReplacePopupBtn = new QComboBox(m_mainView);
    m_findReplacePopupBtn->setObjectName(QStringLiteral("findReplacePopupBtn"));
    m_findReplacePopupBtn->addItem(Localized(QStringLiteral("find")));
    m_findReplacePopupBtn->addItem(Localized(QStringLiteral("findandreplace")));
    // activated comes only from a choice by the user. Code can therefore call setCurrentIndex to
    // match the popup to m_forReplace without running this slot again.
    connect(m_findReplacePopupBtn, &QComboBox::activated, this, &SearchBarController::findReplacePopupBtn);
    findRow->addWidget(m_findReplacePopupBtn);

    m_optionsButton = new QToolButton(m_mainView);
    m_optionsButton->setObjectName(QStringLiteral("searchOptions"));
    m_optionsButton->setText(QStringLiteral("⌕"));
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_searchMenu = new QMenu(m_optionsButton);
    m_searchMenu->setObjectName(QStringLiteral("m_searchMenu"));
    const auto option = [this](const char *key, int tag, void (SearchBarController::*action)()) {
        QAction *item = m_searchMenu->addAction(Localized(QLatin1String(key)));
        // The tag travels in the action's data, where the constructor and the aboutToShow handler
        // read it back to tell the entries apart.
        item->setData(tag);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, action);
    };
    option("finddata", kFindData, &SearchBarController::FindDataOrColumn);
    option("findcolumn", kFindColumn, &SearchBarController::FindDataOrColumn);
    m_searchMenu->addSeparator();
    option("highlightallmatches", kHighlightAll, &SearchBarController::HighlightAllCells);
    option("matchcase", kMatchCase, &SearchBarController::MatchCase);
    option("incrementalsearch", kIncremental, &SearchBarController::IncrementalSearch);
    // The check marks show the options whenever the menu opens.
    connect(m_searchMenu, &QMenu::aboutToShow, this, [this] {
        // setChecked emits toggled but not triggered, so bringing the marks in line with the flags
        // does not run the option actions.
        for (QAction *item : m_searchMenu->actions()) {
            switch (item->data().toInt()) {
            case kHighlightAll:
                item->setChecked(m_highlightmatchedcellsflag);
                break;
            case kMatchCase:
                item->setChecked(m_matchcaseflag);
                break;
            case kIncremental:
                item->setChecked(m_incrementalsearchflag);
                break;
            case kFindData:
                item->setChecked(m_finddataflag);
                break;
            case kFindColumn:
                item->setChecked(!m_finddataflag);
                break;
            default:
                break;
            }
        }
    });
    m_optionsButton->setMenu(m_searchMenu);
    findRow->addWidget(m_optionsButton);

    m_searchField = new QLineEdit(m_mainView);
    m_searchField->setObjectName(QStringLiteral("m_searchField"));
    m_searchField->setClearButtonEnabled(true);
    // The filter lets Escape in the field close the bar.
    m_searchField->installEventFilter(this);
    // textChanged also fires when code sets the text, so with incremental search on, a setText
    // from elsewhere starts a search just as typing does.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] {
        if (m_incrementalsearchflag)
            Find();
    });
    connect(m_searchField, &QLineEdit::returnPressed, this, &SearchBarController::Find);
    findRow->addWidget(m_searchField, 1);

    m_previous = new QToolButton(m_mainView);
    m_previous->setObjectName(QStringLiteral("findPrevious"));
    m_previous->setArrowType(Qt::LeftArrow);
    connect(m_previous, &QToolButton::clicked, this, [this] { FindNavi(0); });
    findRow->addWidget(m_previous);
    m_next = new QToolButton(m_mainView);
    m_next->setObjectName(QStringLiteral("findNext"));
    m_next->setArrowType(Qt::RightArrow);
    connect(m_next, &QToolButton::clicked, this, [this] { FindNavi(1); });
    findRow->addWidget(m_next);

    m_staticResult = new QLabel(m_mainView);
    m_staticResult->setObjectName(QStringLiteral("staticResult"));
    m_staticResult->setTextFormat(Qt::PlainText);
    m_staticResult->setMinimumWidth(90);
    findRow->addWidget(m_staticResult);

    m_doneControl = new QToolButton(m_mainView);
    m_doneControl->setObjectName(QStringLiteral("m_doneControl"));
    m_doneControl->setText(Localized(QStringLiteral("done")));
    connect(m_doneControl, &QToolButton::clicked, this, &SearchBarController::HideSearchBar);
    findRow->addWidget(m_doneControl);

    // The replace controls sit in a widget of their own so that the whole row can be shown or
    // hidden at once.
    m_replaceRow = new QWidget(m_mainView);
    auto *replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->setSpacing(4);
    m_replaceTextField = new QLineEdit(m_replaceRow);
    m_replaceTextField->setObjectName(QStringLiteral("replaceTextField"));
    replaceRow->addWidget(m_replaceTextField, 1);
    m_replaceBtn = new QPushButton(Localized(QStringLiteral("replace")), m_replaceRow);
    m_replaceBtn->setObjectName(QStringLiteral("replaceBtn"));
    connect(m_replaceBtn, &QPushButton::clicked, this, &SearchBarController::replaceBtn);
    replaceRow->addWidget(m_replaceBtn);
    m_replaceAllBtn = new QPushButton(Localized(QStringLiteral("replaceall")), m_replaceRow);
    m_replaceAllBtn->setObjectName(QStringLiteral("replaceAllBtn"));
    connect(m_replaceAllBtn, &QPushButton::clicked, this, &SearchBarController::replaceAllBtn);
    replaceRow->addWidget(m_replaceAllBtn);
    rows->addWidget(m_replaceRow);
    m_replaceRow->hide();
    m_mainView->setFixedHeight(kFindHeight);
    m_mainView->hide();
}

void SearchBarController::LoadPreference()
{
    // With nothing saved the map is empty and every option takes the fallback given below.
    const QVariantMap saved = GetUserDefaultValue(1, QStringLiteral("searchbar")).toMap();
    const auto flag = [&](const char *key, bool absent) {
        // An absent key yields an invalid QVariant, which is how a saved false is told from an
        // option never saved.
        const QVariant value = saved.value(QLatin1String(key));
        return value.isValid() ? value.toBool() : absent;
    };
    // Designer and monitor bars skip the data or column choice: their flag keeps its initial true,
    // and the popup stays hidden as the constructor left it.
    if (!isDesignerOrMonitor()) {
        // All loads pass save as false. Saving here would post the notification again, and the
        // bars would keep making one another reload.
        setFindDataFlag(flag("isfinddata", true), false);
        m_findReplacePopupBtn->setVisible(m_finddataflag);
    }
    setMatchCaseFlag(flag("matchcase", false), false);
    setHighlightMatchedCellsFlag(flag("highlightmatchedcells", false), false);
    setIncrementalSearchFlag(flag("incrementalsearch", true), false);
}

void SearchBarController::SavePreference()
{
    QVariantMap options;
    // A table designer's bar leaves the data or column choice out of what it writes.
    if (!m_parent || m_parent->searchParentKind() != SearchProtocol::ParentKind::TableDesign)
        options.insert(QStringLiteral("isfinddata"), m_finddataflag);
    options.insert(QStringLiteral("matchcase"), m_matchcaseflag);
    options.insert(QStringLiteral("highlightmatchedcells"), m_highlightmatchedcellsflag);
    options.insert(QStringLiteral("incrementalsearch"), m_incrementalsearchflag);
    // The options are stored before the notification is posted, so the bars that reload read the
    // new values.
    SetUserDefaultValue(QStringLiteral("searchbar"), options);
    TellUnlessPreferencesWritten(SynchronizeSettings());
    // Every other bar reloads; this one already holds the options.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_observer);
    center.postNotification(SearchBarShouldReloadPreferenceNotification,
                            QVariant::fromValue<QObject *>(this));
    // Listening resumes under a new token; without this the bar would miss later changes made in
    // other bars.
    observePreferences();
}

void SearchBarController::setFindDataFlag(bool on, bool save)
{
    // An unchanged value ends here, so a reload that brings the same options neither searches nor
    // saves. The other option setters do the same.
    if (on == m_finddataflag)
        return;
    m_finddataflag = on;
    // A new mode makes the old match meaningless, so a visible bar starts a fresh search (mode 0)
    // rather than stepping on from it.
    if (m_isShown)
        ParentFind(0);
    if (save)
        SavePreference();
}

void SearchBarController::setMatchCaseFlag(bool on, bool save)
{
    if (on == m_matchcaseflag)
        return;
    m_matchcaseflag = on;
    if (m_isShown)
        ParentFind(0);
    if (save)
        SavePreference();
}

void SearchBarController::setHighlightMatchedCellsFlag(bool on, bool save)
{
    if (on == m_highlightmatchedcellsflag)
        return;
    m_highlightmatchedcellsflag = on;
    // Mode 0 matters here: in data mode ParentFind returns before it touches the marks when it is
    // only stepping, so a step would not show the changed option.
    if (m_isShown)
        ParentFind(0);
    if (save)
        SavePreference();
}

void SearchBarController::setIncrementalSearchFlag(bool on, bool save)
{
    if (on == m_incrementalsearchflag)
        return;
    // No search follows, since the flag only decides whether later edits of the field search at
    // once.
    m_incrementalsearchflag = on;
    if (save)
        SavePreference();
}

void SearchBarController::updatePlaceholder()
{
    // Designer and monitor bars have no column mode to tell apart, so their field gets no
    // placeholder.
    if (!isDesignerOrMonitor())
        m_searchField->setPlaceholderText(
            Localized(m_finddataflag ? QStringLiteral("finddata") : QStringLiteral("findcolumn")));
}

// Runs the bar's maximum height between the two values and returns only when the animation has
// finished. The nested event loop goes on delivering input and timers, so other slots can run
// before the caller continues.
void SearchBarController::animateHeight(int from, int to)
{
    auto *animation = new QPropertyAnimation(m_mainView, "maximumHeight", m_mainView);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QEventLoop loop;
    connect(animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // The animation deletes itself on stopping; the loop is local and needs no cleanup.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    loop.exec();
}

void SearchBarController::layOutForMode()
{
    m_replaceRow->setVisible(m_forReplace);
    const int height = m_forReplace ? kReplaceHeight : kFindHeight;
    // Both limits are opened and then pinned to one value, 47 with the replace row and 25 without.
    // This also replaces the maximum that an animation left behind.
    m_mainView->setMinimumHeight(0);
    m_mainView->setMaximumHeight(QWIDGETSIZE_MAX);
    m_mainView->setFixedHeight(height);
}

void SearchBarController::showSearchBar(bool show, bool animate)
{
    // Asking for a bar that is already up only selects its text and takes the focus, so the user
    // can type a new search at once.
    if (show && m_isShown) {
        m_searchField->selectAll();
        m_searchField->setFocus();
        return;
    }
    // Nothing to do once the searched view has been destroyed, or when hiding a bar that is not
    // shown.
    if (!m_sView || show == m_isShown)
        return;
    if (show) {
        m_findReplacePopupBtn->setCurrentIndex(m_forReplace ? 1 : 0);
        updatePlaceholder();
        m_container = new QWidget;
        m_container->setObjectName(QStringLiteral("searchBarContainer"));
        // The container stands in for the view, so it copies the size policy to be given space by
        // the same rule.
        m_container->setSizePolicy(m_sView->sizePolicy());
        // This has to come before the view is added to the column: the lookup needs the view's old
        // parent, and addWidget changes it.
        replaceInParent(m_sView, m_container);
        auto *column = new QVBoxLayout(m_container);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_mainView);
        column->addWidget(m_sView, 1);
        // Qt hides a widget when its parent changes, so the view and the container are shown
        // explicitly.
        m_sView->show();
        m_container->show();
        // Fixes the height first so that the animation below has its target; the second call pins
        // both limits again once it has ended.
        layOutForMode();
        m_mainView->show();
        if (animate)
            animateHeight(0, m_mainView->height());
        layOutForMode();
        m_isShown = true;
        m_searchField->selectAll();
        m_searchField->setFocus();
        return;
    }
    // The field's editing ends before the bar goes, and its highlight-all marks with it.
    m_searchField->clearFocus();
    if (m_parent)
        m_parent->unhighlightAllCells();
    if (animate)
        animateHeight(m_mainView->height(), 0);
    m_mainView->hide();
    // The bar leaves the container before that is deleted, since Qt deletes children with their
    // parent. The controller owns it again from here and can show it later.
    m_mainView->setParent(nullptr);
    if (m_container) {
        // The view is taken out for the same reason, then put into the container's place while the
        // container still has a parent to look up. Only after that can the container go.
        m_sView->setParent(nullptr);
        replaceInParent(m_container, m_sView);
        m_sView->show();
        delete m_container.data();
    }
    m_isShown = false;
}

void SearchBarController::adjustControls()
{
    m_findReplacePopupBtn->setCurrentIndex(m_forReplace ? 1 : 0);
    // Callers set m_forReplace beforehand. A hidden bar only gets its row switched, because
    // showSearchBar works out the height when it opens.
    if (!m_isShown) {
        m_replaceRow->setVisible(m_forReplace);
        return;
    }
    // The height is read before the row changes, so the animation starts from what is on screen,
    // for example from 25 to 47 when replacing is switched on.
    const int from = m_mainView->height();
    m_replaceRow->setVisible(m_forReplace);
    animateHeight(from, m_forReplace ? kReplaceHeight : kFindHeight);
    layOutForMode();
    m_mainView->update();
}

void SearchBarController::findReplacePopupBtn(int mode)
{
    // Index 1 of the popup is find and replace, index 0 is find alone.
    const bool replace = mode == 1;
    // Choosing the current mode again changes no layout and only brings the match count up to
    // date.
    if (replace == m_forReplace) {
        refreshMatchCount();
        return;
    }
    // Focus goes back to the search field before adjustControls hides the row that holds the
    // replace field.
    if (!replace)
        m_searchField->setFocus();
    else if (m_finddataflag)
        m_replaceTextField->setFocus();
    m_forReplace = replace;
    if (replace || m_finddataflag)
        adjustControls();
}

void SearchBarController::refreshMatchCount()
{
    // The count is asked for only from a parent that says it can give one; otherwise the label
    // keeps its text.
    if (m_parent && m_parent->answersFindResultNumber())
        updateFindNumber(m_parent->FindResultNumber(m_searchField->text(), m_matchcaseflag, m_finddataflag));
}

void SearchBarController::Find()
{
    const QString text = m_searchField->text();
    // The same text again means the next match, a changed text a new search. Typing "a" and then
    // "ab" with incremental search on runs mode 0 twice; Return on "ab" then runs mode 1 and moves
    // on.
    if (text == m_previousSearchString) {
        ParentFind(1);
    } else {
        ParentFind(0);
        m_previousSearchString = text;
    }
    if (!isDesignerOrMonitor())
        refreshMatchCount();
}

void SearchBarController::setSearchTextRed(bool red)
{
    QPalette palette = m_searchField->palette();
    // The normal colour is taken from the bar's own palette, because the field's palette may still
    // hold the red.
    palette.setColor(QPalette::Text, red ? QColor(Qt::red) : m_mainView->palette().color(QPalette::Text));
    m_searchField->setPalette(palette);
    // The property records the state so that searchTextIsRed need not compare colours.
    m_searchField->setProperty("korvaneNoMatch", red);
}

bool SearchBarController::searchTextIsRed() const
{
    return m_searchField->property("korvaneNoMatch").toBool();
}

// Mode 0 starts a search, 1 goes to the next match and 2 to the previous one.
void SearchBarController::ParentFind(int mode)
{
    if (!m_parent)
        return;
    const QString text = m_searchField->text();
    // Empty text never reaches the parent. It counts as not found, which clears the marks and
    // disables the arrows, but the last line of this method keeps it from turning red.
    const bool found =
        !text.isEmpty() && (m_finddataflag ? m_parent->Find(text, mode, m_matchcaseflag)
                                           : m_parent->FindColumn(text, mode, m_matchcaseflag));
    if (found) {
        // A step in data mode leaves marks and arrows as the search set them. Column mode goes on
        // and applies the marks again at each step.
        if (m_finddataflag && mode != 0) {
            setSearchTextRed(false);
            return;
        }
        if (!m_highlightmatchedcellsflag)
            m_parent->unhighlightAllCells();
        else if (m_finddataflag)
            m_parent->highlightAllMatchedCells(text, m_matchcaseflag);
        else
            m_parent->highlightAllMatchedColumnCells(text, m_matchcaseflag);
        m_previous->setEnabled(true);
        m_next->setEnabled(true);
        setSearchTextRed(false);
        return;
    }
    // Nothing matched, so marks from an earlier search must not stay: both those on all cells and
    // the one in the last found cell are cleared.
    m_parent->unhighlightAllCells();
    m_parent->unhighlightStringInLastCell();
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    setSearchTextRed(!text.isEmpty());
}

void SearchBarController::ParentReplace(int mode)
{
    const QString text = m_searchField->text();
    const QString replacement = m_replaceTextField->text();
    // Column mode has nothing to replace, and a replacement equal to the search text would change
    // nothing. The comparison respects case, so "abc" to "ABC" goes through even when the search
    // ignores case.
    if (!m_finddataflag || !m_parent || !m_parent->answersReplace() || replacement == text)
        return;
    // Mode 1 replaces a single match and, if that succeeded, moves to the next one; mode 0
    // replaces all and does not move.
    if (m_parent->Replace(replacement, text, mode) && mode == 1)
        ParentFind(1);
}

void SearchBarController::updateFindNumber(int64_t count)
{
    // Kept for enableSearchControls, which needs the last count to decide on the arrows.
    m_findNumber = count;
    const QString text = m_searchField->text();
    // With text in the field, 3 gives the plural message, 1 the singular and 0 or less "not found"
    // in red. An empty field clears the label whatever the count is.
    setSearchTextRed(!text.isEmpty() && count < 1);
    if (text.isEmpty())
        m_staticResult->clear();
    else if (count >= 2)
        m_staticResult->setText(Localized(QStringLiteral("numofmatches")).arg(count));
    else if (count == 1)
        m_staticResult->setText(QStringLiteral("1 %1").arg(Localized(QStringLiteral("lowercasematch"))));
    else
        m_staticResult->setText(Localized(QStringLiteral("notFound")));
}

void SearchBarController::enableSearchControls(bool enable)
{
    m_replaceBtn->setEnabled(enable);
    m_replaceAllBtn->setEnabled(enable);
    // Enabling brings the arrows back only if the last reported count was above zero, so they stay
    // off before a first count and after a search without matches.
    m_previous->setEnabled(enable && m_findNumber > 0);
    m_next->setEnabled(enable && m_findNumber > 0);
    m_doneControl->setEnabled(enable);
    m_searchField->setEnabled(enable);
    m_replaceTextField->setEnabled(enable);
}

void SearchBarController::FindDataOrColumn()
{
    // The setter has already searched again and saved by the time the controls below are adjusted
    // to the new mode.
    setFindDataFlag(!m_finddataflag, true);
    if (isDesignerOrMonitor())
        return;
    updatePlaceholder();
    m_findReplacePopupBtn->setVisible(m_finddataflag);
    refreshMatchCount();
    // Column titles are only found, never replaced.
    if (m_forReplace && !m_finddataflag) {
        // setCurrentIndex does not run the popup's slot, so the flag and the layout are changed by
        // hand, the flag first because adjustControls reads it.
        m_findReplacePopupBtn->setCurrentIndex(0);
        m_forReplace = false;
        adjustControls();
    }
}

bool SearchBarController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        HideSearchBar();
        // Returning true consumes the key, so neither the field nor a surrounding dialog acts on
        // Escape as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
