// The window's menus, the error alert and SQL files.

#include "query/window/QueryBuildViewBase.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "app/PreferenceDefaults.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "grid/view/GridCommands.h"
#include "model/TAdmObjectSpace.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/ScriptEncoding.h"
#include "query/window/SQLFileEncodingPanel.h"
#include "ui/controls/bottombar/KRVBottomBarButton.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The Edit menu's find items. Their keys are shown here and answered by the editor itself (a result
// grid's own bar takes them from the menu).
struct FindItem
{
    // Passed to Localized for the visible title, so it is a lookup key and not the text the user
    // reads.
    const char *key;
    int tag;
    QKeyCombination shortcut;
};
// The tag values have to keep their order: the menu's opening handler takes every tag from
// kFindTag to kFindPreviousTag (4001 to 4012) for a find item. A new find tag belongs inside that
// range and other tags outside it, as the zoom tags from 4900 are. Entries without a tag read as 0
// and fall outside too.
constexpr int kFindTag = 4001;
// Has no entry in kFindItems, so the menu does not list it; action_findAction still accepts it and
// routes it to the editor.
constexpr int kFindSelectionTag = 4002;
constexpr int kFindAndReplaceTag = 4003;
constexpr int kFindNextTag = 4011;
constexpr int kFindPreviousTag = 4012;
const FindItem kFindItems[] = {
    {"findmenu", kFindTag, Qt::CTRL | Qt::Key_F},
    {"findandreplace", kFindAndReplaceTag, Qt::CTRL | Qt::Key_H},
    {"findnext", kFindNextTag, QKeyCombination(Qt::Key_F3)},
    {"findprevious", kFindPreviousTag, Qt::SHIFT | Qt::Key_F3},
};

} // namespace

void QueryBuildViewBase::addFindMenuItems()
{
    // The tag goes three ways: into the action's data for the enabling test, into its object name,
    // and into the handler that passes it on to action_findAction.
    for (const FindItem &item : kFindItems) {
        QAction *entry = addTaggedAction(_editMenu, Localized(item.key), item.tag);
        entry->setObjectName(QStringLiteral("action_findAction:%1").arg(item.tag));
        entry->setShortcut(QKeySequence(item.shortcut));
        // Keeps the key from acting across the whole window. When two shortcuts with the same key
        // match in one context, Qt reports them as ambiguous and runs neither, which would get in
        // the way of the editor's own handling of these keys.
        entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(entry, &QAction::triggered, this, [this, tag = item.tag] { action_findAction(tag); });
    }
    _editMenu->addSeparator();
    // The enabled state is worked out when the menu opens and stays as it was until the next
    // opening, so it may lag behind a change of tab in between.
    connect(_editMenu, &QMenu::aboutToShow, this, [this] {
        const bool enabled = validateFindAction();
        for (QAction *entry : _editMenu->actions())
            if (entry->data().toInt() >= kFindTag && entry->data().toInt() <= kFindPreviousTag)
                entry->setEnabled(enabled);
    });
}

void QueryBuildViewBase::addEditorAndCellMenuItems()
{
    // Zoom (tags 4900-4902), the editor's selection and the result cell; each with the test that
    // enables it as the menu opens.
    struct Item
    {
        const char *name;
        const char *key;
        int tag;
        // Member pointers keep the table static and free of a particular window; the object is
        // supplied when the signal is connected or the test is called.
        void (QueryBuildViewBase::*act)();
        // Null means the entry has no test and stays enabled, as the three zoom entries do.
        bool (QueryBuildViewBase::*enabled)() const;
    };
    static const Item kItems[] = {
        {"action_zoomAction:4900", "actualsize", 4900, &QueryBuildViewBase::zoomReset, nullptr},
        {"action_zoomAction:4901", "zoomin", 4901, &QueryBuildViewBase::zoomIn, nullptr},
        {"action_zoomAction:4902", "zoomout", 4902, &QueryBuildViewBase::zoomOut, nullptr},
        {"action_jumpToSelectionInEditor", "jumptoselection", 0, &QueryBuildViewBase::jumpToSelectionInEditor,
         &QueryBuildViewBase::validateJumpToSelection},
        {"action_setNullToResultCell", "settonull", 0, &QueryBuildViewBase::setNullToResultCell,
         &QueryBuildViewBase::validateResultCellAction},
    };
    // Pairs of action and test for the entries that have one. The list is local, so the handler
    // below captures it by value; a reference would dangle by the time the menu opens.
    QList<QPair<QAction *, bool (QueryBuildViewBase::*)() const>> validated;
    for (const Item &item : kItems) {
        QAction *entry = addTaggedAction(_editMenu, Localized(item.key), item.tag);
        entry->setObjectName(item.name);
        connect(entry, &QAction::triggered, this, item.act);
        if (item.enabled)
            validated.append({entry, item.enabled});
    }
    _editMenu->addSeparator();
    connect(_editMenu, &QMenu::aboutToShow, this, [this, validated] {
        for (const auto &[entry, enabled] : validated)
            entry->setEnabled((this->*enabled)());
        // Runs at opening, not while the menu is built, because entries merged in from outside may
        // be added after this method has returned.
        validateDefaultEditItems();
    });
}

void QueryBuildViewBase::validateDefaultEditItems()
{
    // The main window merges its Edit commands into this menu, each named by the slot it calls; they
    // follow the editor as its own context menu does.
    static const struct
    {
        const char *name;
        KRVEditorAction action;
    } kDefaults[] = {{"undo", KRVEditorAction::Undo},
                     {"redo", KRVEditorAction::Redo},
                     {"cut", KRVEditorAction::Cut},
                     {"copy", KRVEditorAction::Copy},
                     {"paste", KRVEditorAction::Paste}};
    // Searches the whole menu by object name, since the merged entries were not created here and
    // there is no pointer to them. A name that is not in the table leaves its entry untouched, and
    // an absent command is no error.
    for (QAction *entry : _editMenu->actions())
        for (const auto &item : kDefaults)
            if (entry->objectName() == QLatin1String(item.name))
                entry->setEnabled(_editorEditorView->canPerform(item.action));
}

void QueryBuildViewBase::zoomReset()
{
    _editorEditorView->performResetZoomLevel();
}

void QueryBuildViewBase::zoomIn()
{
    _editorEditorView->performZoomIn();
}

void QueryBuildViewBase::zoomOut()
{
    _editorEditorView->performZoomOut();
}

void QueryBuildViewBase::jumpToSelectionInEditor()
{
    _editorEditorView->scrollToSelectedString();
}

void QueryBuildViewBase::setNullToResultCell()
{
    // Both the container and the dataset view inside it can be missing; in either case the command
    // does nothing.
    if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject())
        GridCommands::SetNULL(*_currentResultDatasetView->datasetViewObject());
}

bool QueryBuildViewBase::validateJumpToSelection() const
{
    // Needs the editor tab in front as well as a selection that is not empty, because scrolling an
    // editor hidden behind another tab would show the user nothing.
    return _majorTabView->currentWidget() == _editorTabItem && !_editorEditorView->selectedString().isEmpty();
}

bool QueryBuildViewBase::validateResultCellAction() const
{
    // Looks at the tab view that holds results, which tabViewForSQLResult picks, and not straight
    // at _majorTabView. A plan's tab counts as well as a result's.
    const QString front = tabIdentifier(tabViewForSQLResult()->currentWidget());
    return front == QueryBuildViewResultTabViewIdentifier || front == QueryBuildViewExplainTabViewIdentifier;
}

bool QueryBuildViewBase::validateFindAction() const
{
    // Accepts the same two front tabs that action_findAction serves, so the two must change
    // together: a tab added here alone would get enabled entries that do nothing.
    const QString front = tabIdentifier(_majorTabView->currentWidget());
    return front == QueryBuildViewEditorTabViewIdentifier || front == QueryBuildViewResultTabViewIdentifier;
}

void QueryBuildViewBase::action_findAction(int tag)
{
    // Each tag's command on the editor and on a result grid (none: the grid has no such command).
    struct FindRoute
    {
        int tag;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // editor is handed in at the call.
        void (*editor)(KRVQueryEditor &);
        void (SQLDatasetView::*grid)();
    };
    static const FindRoute kRoutes[] = {
        {kFindTag, [](KRVQueryEditor &e) { e.setShowFindBar(true); }, &SQLDatasetView::SearchBarFind},
        {kFindSelectionTag, [](KRVQueryEditor &e) { e.showFindBarWithSelection(); }, nullptr},
        {kFindAndReplaceTag, [](KRVQueryEditor &e) { e.showFindAndReplace(); },
         &SQLDatasetView::SearchBarFindAndReplace},
        {kFindNextTag, [](KRVQueryEditor &e) { e.performFindNext(); }, &SQLDatasetView::SearchBarFindNext},
        {kFindPreviousTag, [](KRVQueryEditor &e) { e.performFindPrev(); },
         &SQLDatasetView::SearchBarFindPrevious},
    };
    const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                    [tag](const FindRoute &r) { return r.tag == tag; });
    // An unknown tag is ignored before a tab is looked at, so route can be dereferenced freely
    // below.
    if (route == std::end(kRoutes))
        return;
    const QString front = tabIdentifier(_majorTabView->currentWidget());
    if (front == QueryBuildViewEditorTabViewIdentifier) {
        // Each route has an editor command, so no null test is needed here, unlike the grid
        // command further down.
        route->editor(*_editorEditorView);
        return;
    }
    SQLDatasetView *grid =
        _currentResultDatasetView ? _currentResultDatasetView->datasetViewObject() : nullptr;
    // Three things must hold: the result tab is in front, it has a dataset view, and the route has
    // a grid command. With kFindSelectionTag the last one fails, so nothing happens on a grid. In
    // the call, -> binds tighter than ->*, so route->grid is read first and then invoked on grid.
    if (front == QueryBuildViewResultTabViewIdentifier && grid && route->grid)
        (grid->*route->grid)();
}

QMenu *QueryBuildViewBase::editMenu(bool *appendDefaultItems)
{
    // The flag is written only to turn it off, so the caller must set it beforehand. If it comes
    // in as true, the first call leaves it true and later calls make it false, which lets the
    // default items be appended once. A first call with a null pointer uses up that one chance as
    // well.
    if (appendDefaultItems && _appendedEditMenuDefaultItems)
        *appendDefaultItems = false;
    _appendedEditMenuDefaultItems = true;
    return _editMenu;
}

QList<QMenu *> QueryBuildViewBase::otherMenus()
{
    // Builds a new menu at each call, owned by the view; a caller that asks twice gets two
    // separate menus.
    auto *format = new QMenu(Localized("format"), view());
    QAction *upper = format->addAction(Localized("uppercasekeywords"));
    connect(upper, &QAction::triggered, this, [this] { _editorEditorView->performUppercaseKeywords(); });
    QAction *comment = format->addAction(Localized("togglecomment"));
    comment->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    connect(comment, &QAction::triggered, this, [this] { _editorEditorView->performToggleComment(); });
    format->addSeparator();
    // Gives the three entries that rewrite the SQL a correct state from the start, before the menu
    // has been opened once. The other two entries have no such test.
    const bool hasText = !sqlString().isEmpty();
    QAction *beautify = format->addAction(Localized("beautifysql"));
    beautify->setEnabled(hasText);
    connect(beautify, &QAction::triggered, this, [this] { _editorEditorView->performBeautifySQL(); });
    QAction *with = format->addAction(Localized("beautifysqlwith") + "...");
    with->setEnabled(hasText);
    connect(with, &QAction::triggered, this,
            [this] { (new SQLFormatOption(_editorEditorView, view()->window()))->show(); });
    QAction *minify = format->addAction(Localized("minifysql"));
    minify->setEnabled(hasText);
    connect(minify, &QAction::triggered, this, [this] { _editorEditorView->performMinifySQL(); });
    // Validated as the menu opens: the text typed since the menu was built counts.
    connect(format, &QMenu::aboutToShow, this, [this, beautify, with, minify] {
        const bool hasText = !sqlString().isEmpty();
        for (QAction *item : {beautify, with, minify})
            item->setEnabled(hasText);
    });
    return {format};
}

void QueryBuildViewBase::formatSQL()
{
    _editorEditorView->performBeautifySQL();
}

void QueryBuildViewBase::showErrorMessage(const QString &text)
{
    // The status line is cleared first, so a message from the failed action does not stay beside
    // the alert.
    setStatusString(QString(""));
    auto *alert = NewSheet(QMessageBox::Warning, Localized("error"), Localized("error"), text,
                           QMessageBox::Ok, view()->window());
    alert->setObjectName("errorAlert");
    alert->button(QMessageBox::Ok)->setText(Localized("ok"));
    // open() returns at once: the alert is modal to its window, but the calling code carries on
    // before the user has answered.
    alert->open();
}

void QueryBuildViewBase::datasetViewDidEncounterQueryError(KRVSQLDatasetView *, const QString &message)
{
    // Errors reported by a result view end in the same alert as the window's own; which view sent
    // the message makes no difference.
    showErrorMessage(message);
}

bool QueryBuildViewBase::shouldDisableSyntaxHighlightByPreferencesForFile(const QString &path) const
{
    // Without stored preferences, or with the flag off, highlighting stays on whatever the file's
    // size.
    const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    if (p.isEmpty() || !PreferenceFlag(p, "DisableHighlightForLarge"))
        return false;
    const double limit = PreferenceNumber(p, "DisableHighlightSize");
    // Integer division drops the part of a megabyte. With a limit of 10, a file of 10.9 MB counts
    // as 10, and 10 < 10 is false, so it keeps its highlighting; from 11 MB on it is turned off.
    const qint64 megabytes = QFileInfo(path).size() / 1048576;
    return limit < static_cast<double>(megabytes);
}

// A file of UTF-8 text loads as it is; for any other the encoding panel asks until the bytes decode
// (Cancel loads nothing, an empty text).
bool QueryBuildViewBase::loadSQLFile(const QString &path, FileLoad load)
{
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    QString text;
    bool decoded = read && DecodeTextStrict(bytes.constData(), bytes.size(), kStringEncodingUTF8, &text);
    // Not entered when the strict UTF-8 decoding succeeded. Otherwise it goes round until a chosen
    // encoding decodes the same bytes or the choice is cancelled; the file is not read again.
    for (bool first = true; !decoded; first = false) {
        if (!first)
            QThread::msleep(5);
        std::optional<StringEncoding> chosen;
        // When encodingPanelAnswer is set, it answers in place of the modal panel. Either way an
        // empty optional means cancel.
        if (encodingPanelAnswer) {
            chosen = encodingPanelAnswer();
        } else {
            SQLFileEncodingPanel panel(view()->window());
            chosen = panel.runModal();
        }
        if (!chosen) {
            // Cancel leaves the loop but not the method: the steps below still run, with an empty
            // text.
            text = QString("");
            break;
        }
        decoded = DecodeTextStrict(bytes.constData(), bytes.size(), *chosen, &text);
    }
    // Set before the text goes in, so that a large file does not arrive in an editor that is still
    // highlighting.
    _editorEditorView->setSyntaxHighlight(!shouldDisableSyntaxHighlightByPreferencesForFile(path));
    updateEditorWithFileContent(text, load);
    // Whatever the load kind, the text counts as unsaved after this method;
    // loadSQLFileWithEncoding instead decides by the kind.
    setSqlEdited(true);
    return true;
}

void QueryBuildViewBase::updateEditorWithFileContent(const QString &text, FileLoad load)
{
    // Open goes through setSQLEditorString, the other kind through the editor's own replacement.
    if (load == FileLoad::Open) {
        setSQLEditorString(text);
    } else {
        // One undo step brings the replaced text back.
        m_settingText = true;
        // m_settingText is true just for this call, so code that runs during the replacement can
        // tell it from typing. It has to be reset straight afterwards, or later typing would look
        // like a replacement too.
        _editorEditorView->replaceString(text);
        m_settingText = false;
    }
    _majorTabView->setCurrentWidget(_editorTabItem);
    // The text now differs from what was last run, however it was loaded.
    _sqlEditedAfterLastRun = true;
}

// Importing SQL text from a file

bool QueryBuildViewBase::loadSQLFileWithEncoding(const QString &path, StringEncoding encoding, FileLoad load)
{
    QFile file(path);
    QString text;
    const bool read = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    // A file that cannot be read and one that does not decode end alike: a warning, false, and an
    // editor left as it was. There is no second try here; importSQLByOpenPanel asks again.
    if (!read || !DecodeTextStrict(bytes.constData(), bytes.size(), encoding, &text)) {
        QMessageBox::warning(view()->window(), "Open Failed", "Wrong file encoding");
        return false;
    }
    editor()->setSyntaxHighlight(!shouldDisableSyntaxHighlightByPreferencesForFile(path));
    // Read before the update, because putting text into the editor may change the flag. With Open,
    // a clean tab stays clean and an edited one stays edited; with Replace the tab counts as
    // edited.
    const bool edited = isSqlEdited();
    updateEditorWithFileContent(text, load);
    // The tab's own file just read holds what the editor shows: nothing more to save or recover.
    setSqlEdited(load == FileLoad::Replace || edited);
    return true;
}

void QueryBuildViewBase::importSQLByOpenPanel()
{
    // The file's text takes the place of the editor's: unsaved text goes only when the user says so.
    if (isSqlEdited() && !sqlString().isEmpty()) {
        const QList<AlertButton> buttons{{Localized("replace"), QMessageBox::AcceptRole},
                                         {Localized("cancel"), QMessageBox::RejectRole}};
        // Replace is the first button, index 0; a different answer leaves the editor alone.
        if (RunAlert(QMessageBox::Warning, Localized("importsql"), Localized("importsqlreplacestext"),
                     Localized("importsqlreplacestextinfo"), buttons) != 0)
            return;
    }
    // Ends when the user cancels or a file has loaded. After a failed load the panel comes up
    // again, so another file or encoding can be picked.
    for (;;) {
        std::optional<std::pair<QString, StringEncoding>> chosen;
        if (openPanelAnswer) {
            chosen = openPanelAnswer();
        } else {
            QFileDialog panel(view()->window());
            panel.setFileMode(QFileDialog::ExistingFile);
            // Qt's own dialog is needed because a native one cannot take the extra encoding
            // pop-up.
            panel.setOption(QFileDialog::DontUseNativeDialog);
            auto *shared = sqlConnection();
            // Preselects the connection's encoding; with no connection, or an encoding of zero, it
            // falls back to UTF-8. The pop-up is read inside this block, while the panel it was
            // installed in still exists.
            QComboBox *encodings = installStringEncodingPopUpMenuForOpenPanel(
                &panel, shared && shared->encoding() ? shared->encoding() : kStringEncodingUTF8);
            if (RunModal(&panel) == QDialog::Accepted && !panel.selectedFiles().isEmpty())
                chosen =
                    std::make_pair(panel.selectedFiles().first(), getStringEncodingForPopUpMenu(encodings));
        }
        if (!chosen)
            return;
        if (loadSQLFileWithEncoding(chosen->first, chosen->second))
            return;
    }
}

// What the documents share

QAction *QueryBuildViewBase::addTaggedAction(QMenu *menu, const QString &title, int tag)
{
    QAction *item = menu->addAction(title);
    // The tag travels in the action's data, where the menu handlers read it back with toInt(); an
    // action without one gives 0.
    item->setData(tag);
    return item;
}

QToolButton *QueryBuildViewBase::addChoicesButton(QWidget *bar, const QString &name,
                                                  std::initializer_list<TaggedChoice> choices,
                                                  const std::function<void(int)> &run)
{
    // The first choice supplies both the title and what a plain click runs, so the list must not
    // be empty and must not start with a separator (a choice with a null key).
    KRVBottomBarPullDownButton *button =
        addPullDownBottomBarButton(bar, name, Localized(choices.begin()->key));
    QMenu *menu = button->pullDownMenu();
    for (const TaggedChoice &choice : choices) {
        if (choice.key)
            addTaggedAction(menu, Localized(choice.key), choice.tag);
        else
            menu->addSeparator();
    }
    connect(menu, &QMenu::triggered, this, [run](QAction *item) { run(item->data().toInt()); });
    // The tag is copied into the handler, since the initializer list is gone once this call
    // returns.
    connect(button, &QToolButton::clicked, this, [run, tag = choices.begin()->tag] { run(tag); });
    return button;
}

void QueryBuildViewBase::prependEditorChoices(std::initializer_list<TaggedChoice> choices,
                                              const std::function<void(int)> &run)
{
    QMenu *menu = editorContextMenu();
    if (!menu)
        return;
    // value(0) gives null for an empty menu, and inserting before null appends, so that case needs
    // no branch of its own.
    QAction *first = menu->actions().value(0);
    // Inserting before the same fixed action keeps the given order: choices A and B put before X
    // and Y read A, B, separator, X, Y. Unlike in addChoicesButton, a null key is not turned into
    // a separator here.
    for (const TaggedChoice &choice : choices) {
        auto *item = new QAction(Localized(choice.key), menu);
        item->setData(choice.tag);
        connect(item, &QAction::triggered, this, [run, tag = choice.tag] { run(tag); });
        menu->insertAction(first, item);
    }
    menu->insertSeparator(first);
}

void QueryBuildViewBase::runTaggedChoice(int tag)
{
    // These numbers must match the tags in the choice lists passed to the button and context menu
    // builders; a tag not listed here is silently ignored.
    switch (tag) {
    case 2000:
        runSQLWithRunMask(kRunMaskRun);
        break;
    case 2010:
        runSQLWithRunMask(kRunMaskExplain);
        break;
    case 2020:
        // The masks are bits, so one call asks for both the run and the plan.
        runSQLWithRunMask(kRunMaskRun | kRunMaskExplain);
        break;
    case 2001:
        runSelectedSQL();
        break;
    case 2002:
        runSQLFromCurrentCursorPosition();
        break;
    default:
        break;
    }
}

void QueryBuildViewBase::setUpFileMenu()
{
    auto *menu = new QMenu(Localized("file"), view());
    menu->addSeparator();
    struct Item
    {
        QString title;
        QKeySequence key;
        int tag;
    };
    // Built anew at each call rather than static, because the titles are translated text, some
    // with an ellipsis added.
    const Item items[] = {
        {Localized("new"), QKeySequence(Qt::CTRL | Qt::Key_N), 1000},
        {Localized("save"), QKeySequence(Qt::CTRL | Qt::Key_S), 1001},
        {Localized("saveas") + QStringLiteral("…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 1002},
        {Localized("importsql") + QStringLiteral("…"), QKeySequence(Qt::CTRL | Qt::Key_O), 1003}};
    for (const Item &item : items) {
        QAction *entry = addTaggedAction(menu, item.title, item.tag);
        entry->setShortcut(item.key);
        // The keys work wherever the keyboard is in the window while the tab is in front, whichever
        // menu bar is shown: the tab's bottom bar and the main window's panes lie outside its view.
        entry->setShortcutContext(Qt::WindowShortcut);
        // Registers the action with the view as well as the menu, so its key works without the
        // menu being shown. Qt does not fire shortcuts through a hidden widget, which keeps tabs
        // in the background from answering.
        view()->addAction(entry);
        // New and import have handlers of their own. Save (1001) and Save As (1002) share
        // action_save, which tells them apart by the tag.
        connect(entry, &QAction::triggered, this, [this, tag = item.tag] {
            if (tag == 1000)
                action_new();
            else if (tag == 1003)
                action_importSQL();
            else
                action_save(tag);
        });
    }
    _fileMenu = menu;
}

void QueryBuildViewBase::addDocumentButtons(QWidget *bar, QToolButton **newButton, QToolButton **saveButton,
                                            QToolButton **saveAsButton)
{
    *newButton = addBottomBarButton(bar, "new", Localized("new"));
    connect(*newButton, &QToolButton::clicked, this, [this] { action_new(); });
    *saveButton = addBottomBarButton(bar, "save", Localized("save"));
    // Passes the same tag as the Save entry of the File menu, so button and menu take one path.
    connect(*saveButton, &QToolButton::clicked, this, [this] { action_save(1001); });
    *saveAsButton = addBottomBarButton(bar, "saveas", Localized("saveas"));
    connect(*saveAsButton, &QToolButton::clicked, this, [this] { action_save(1002); });
}

QWidget *QueryBuildViewBase::makeBottomBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    // placedOnBottomBar adds to bar->layout() without a test, so a bar must have its layout before
    // the first button is added; bars made here do.
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    return bar;
}

namespace {

// Every button of the bar looks alike: its title alone, in the bar's font.
template <class Button>
Button *placedOnBottomBar(Button *button, QWidget *bar, const QString &name, const QString &title)
{
    button->setObjectName(name);
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->layout()->addWidget(button);
    return button;
}

} // namespace

QToolButton *QueryBuildViewBase::addBottomBarButton(QWidget *bar, const QString &name, const QString &title)
{
    return placedOnBottomBar(new QToolButton(bar), bar, name, title);
}

KRVBottomBarPullDownButton *QueryBuildViewBase::addPullDownBottomBarButton(QWidget *bar, const QString &name,
                                                                           const QString &title)
{
    auto *button = placedOnBottomBar(new KRVBottomBarPullDownButton(bar), bar, name, title);
    button->setAutoRaise(false);
    button->setFont(bar->font());
    // Also the button's own menu, so the style marks the button as one that has a menu.
    auto *menu = new QMenu(button);
    // The menu starts empty and belongs to the button; callers such as addChoicesButton fill it
    // through pullDownMenu().
    button->setPullDownMenu(menu);
    button->setMenu(menu);
    return button;
}

bool QueryBuildViewBase::asksToSaveNewText()
{
    return PreferenceFlag(GetUserDefaultValue(0, "preferences").toMap(), "fAskToSaveNewQueries");
}

bool QueryBuildViewBase::closeOrAskToSave(const std::function<void()> &save)
{
    // Adapts a save that is finished when it returns: the close decision follows it directly. A
    // save that ends later, for instance after a dialog of its own, needs closeOrAskToSaveThen.
    return closeOrAskToSaveThen([save](const std::function<void()> &ended) {
        save();
        ended();
    });
}

bool QueryBuildViewBase::closeOrAskToSaveThen(const std::function<void(std::function<void()> ended)> &save)
{
    // The question names the unsaved text, not a record: the result grids ask their own.
    const QString name = entityName().isEmpty() ? untitledName() : entityName();
    // The answer arrives after this method has returned, so the result is false in each case: the
    // caller must not close the tab itself. The finished handler closes it, or calls off the
    // pending closes.
    auto *alert =
        NewSheet(QMessageBox::Warning, Localized("warning"), Localized("warning"),
                 LocalizedWithArguments("wanttosavetext", {name}), QMessageBox::NoButton, view()->window());
    alert->setObjectName("closeAlert");
    QPushButton *saveButton = alert->addButton(Localized("save"), QMessageBox::AcceptRole);
    alert->addButton(Localized("donotsave"), QMessageBox::DestructiveRole);
    QPushButton *cancel = alert->addButton(Localized("cancel"), QMessageBox::RejectRole);
    // Enter saves and Escape cancels, so neither key can throw the text away.
    alert->setDefaultButton(saveButton);
    alert->setEscapeButton(cancel);
    connect(alert, &QMessageBox::finished, this, [this, alert, saveButton, cancel, save](int) {
        QAbstractButton *pressed = alert->clickedButton();
        TabControlViewManager *tabs = TabControlViewManager::sharedInstance();
        // Captured by value because a save may keep this function and call it long after the
        // handler has ended. It judges by isSqlEdited and not by a result passed in, so a save
        // must clear that flag when it succeeds.
        const auto closeUnlessEdited = [this, tabs] {
            // A save that did not happen (cancelled, refused, failed) keeps the tab open.
            if (isSqlEdited()) {
                tabs->cancelClosingPendingTabs();
                return;
            }
            performCloseTab();
            // Once the closed tab has left its schema's windows, or the resumed close meets it again.
            QTimer::singleShot(0, tabs, [tabs] { tabs->continueClosingPendingTabs(); });
        };
        // The save must call the function it receives when it ends, also after a failure;
        // otherwise the closing of the other pending tabs is neither continued nor cancelled.
        if (pressed == saveButton)
            return save(closeUnlessEdited);
        // No button at all counts as Cancel, and the remaining tabs waiting to close stay open
        // too.
        if (!pressed || pressed == cancel) {
            tabs->cancelClosingPendingTabs();
            return;
        }
        // Do not save is what remains here. Clearing the flag first makes closeUnlessEdited take
        // its closing branch; with the flag still set it would keep the tab open.
        setSqlEdited(false);
        closeUnlessEdited();
    });
    alert->open();
    return false;
}
