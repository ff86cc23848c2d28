/*
 * Builds the preferences dialog and carries values between its widgets, a PreferencesForm and the
 * stored dictionary. The constructor creates the panes and toolbar; PrepareShow must follow to
 * fill the widgets and the pane order, and createPreferencesWindow then picks the pane to show.
 * Localized pane names serve as identifiers throughout. SaveButton reads the widgets back, stores
 * the result, saves the environment and announces changes. The update settings bypass the form:
 * they apply at once, and CloseButton puts the old ones back. Both ways end in the close event,
 * where postponed changes are applied once.
 */
#include "app/ApplicationFolders.h"
#include "app/CloudServiceAddress.h"
#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "app/PreferencesForm.h"
#include "app/SoftwareUpdater.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace {

// Holds the localized name of the last shown pane, so a value stored under another language may
// match no pane.
const QString kLastPaneKey = QStringLiteral("Preferences_Last_Pane_Defaults_Key");
// The order pairs each key with its view in buildPanes by index, and the first entry is the
// fallback pane. Each key is also the localization key that gives the pane its name.
const char *const kPaneKeys[] = {"general", "tabs",      "fontsandcolors", "sqleditors",
                                 "grids",   "filepaths", "environments"};
// The toolbar shows the panes in this order.
const char *const kToolbarOrder[] = {"general",   "tabs",       "grids",       "fontsandcolors",
                                     "filepaths", "sqleditors", "environments"};
// In seconds. 0 stands for no autosave and must stay first, because SelectData falls back to the
// first entry.
const double kAutosaveDelays[] = {0, 15, 30, 60, 300};
// By index as the grids read "grid-shading": 1 shades every third row, any other value every other row.
const char *const kShadingStyles[] = {"Every other row", "Every third row"};
// In seconds and ascending: an hour, a day, 7 days and 30 days. buildGeneralPane picks the labels
// by comparing against these same limits.
const double kUpdateIntervals[] = {3600, 86400, 604800, 2592000};
const char *const kExampleText =
    "/* SQL Editor fonts and colors example */\nselect 123 + 321 as result from table;\n"
    "select 'korvane' from table;";

QCheckBox *Check(const char *text, QWidget *parent)
{
    return new QCheckBox(QString::fromUtf8(text), parent);
}

void ShowColor(QPushButton *well, const QColor &color)
{
    // The property is the real store, read back by WellColor; the style sheet only paints the
    // button. HexArgb keeps the alpha part in what is painted.
    well->setProperty("color", color);
    well->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name(QColor::HexArgb)));
}

QColor WellColor(const QPushButton *well)
{
    // A well that ShowColor has not filled yet gives an invalid colour, so the wells must be
    // filled before the example text is styled.
    return well->property("color").value<QColor>();
}

void ShowFont(QLineEdit *field, const QFont &font)
{
    // The field's own font is the value that readForm and the font dialog take; the text, such as
    // "Monospace 12.0", is only for the eye.
    field->setFont(font);
    field->setText(QString::asprintf("%s %0.1f", qPrintable(font.family()), font.pointSizeF()));
}

void SelectData(QComboBox *popUp, double value)
{
    // A value that is not in the list selects the first entry: a stored autosave delay of 20 shows
    // as Never, an update interval of 7200 as Hourly.
    const int index = popUp->findData(value);
    popUp->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

Preferences::Preferences(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Preferences"));
    buildPanes();
    setUpEnvironmentPane();
    // The update settings are live while the window is open; Close puts these back.
    SoftwareUpdater &updater = SoftwareUpdater::sharedUpdater();
    // Copies of the updater's settings as they were when the window was built; CloseButton writes
    // them back.
    autoupdateState = updater.automaticallyChecksForUpdates();
    sysprofileState = updater.sendsSystemProfile();
    autoupdateInterval = updater.updateCheckInterval();
    // The widgets are set before their signals are connected, so filling them writes nothing to
    // the updater. An interval of 7200 shows as Hourly but stays 7200 until the user picks an
    // entry.
    chkAutomaticallyChecksForUpdates->setChecked(autoupdateState);
    chkSendsSystemProfile->setChecked(sysprofileState);
    SelectData(popupUpdateCheckInterval, autoupdateInterval);
    popupUpdateCheckInterval->setEnabled(autoupdateState);
    // Called by hand because the toggled handler is not connected yet; it disables the profile box
    // when automatic checks are off.
    autoupdateActionChanged(chkAutomaticallyChecksForUpdates);
    connect(chkAutomaticallyChecksForUpdates, &QCheckBox::toggled, this, [this](bool on) {
        SoftwareUpdater::sharedUpdater().setAutomaticallyChecksForUpdates(on);
        popupUpdateCheckInterval->setEnabled(on);
        autoupdateActionChanged(chkAutomaticallyChecksForUpdates);
    });
    connect(chkSendsSystemProfile, &QCheckBox::toggled, this,
            [](bool on) { SoftwareUpdater::sharedUpdater().setSendsSystemProfile(on); });
    // Connected last, so SelectData above cannot trigger it. From here on each change of the popup
    // reaches the updater at once, before any Save.
    connect(popupUpdateCheckInterval, &QComboBox::currentIndexChanged, this, [this](int) {
        SoftwareUpdater::sharedUpdater().setUpdateCheckInterval(
            popupUpdateCheckInterval->currentData().toDouble());
    });
}

Preferences::~Preferences() = default;

// Lays out toolbar, pane stack and buttons, then registers every pane under its localized name.
// Runs before setUpEnvironmentPane, which needs the controls made here.
void Preferences::buildPanes()
{
    auto *layout = new QVBoxLayout(this);
    // The window keeps the size of the shown pane, not one the user drags.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    prefsToolbar = new QToolBar(this);
    prefsToolbar->setObjectName(QStringLiteral("PreferencesToolbar"));
    prefsToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    paneStack = new QStackedWidget(this);
    layout->addWidget(prefsToolbar);
    layout->addWidget(paneStack, 1);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(Localized(QStringLiteral("cancel")), this);
    auto *save = new QPushButton(Localized(QStringLiteral("save")), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    close->setObjectName(QStringLiteral("CloseButton"));
    // Makes Return press Save; Escape is handled in keyPressEvent.
    save->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &Preferences::SaveButton);
    connect(close, &QPushButton::clicked, this, &Preferences::CloseButton);

    // Listed in the order of kPaneKeys, since the loop below joins the two by index. A new pane
    // needs an entry in both and in kToolbarOrder.
    QWidget *views[] = {buildGeneralPane(), buildTabsPane(),  buildFontsPane(),      buildEditorsPane(),
                        buildGridsPane(),   buildPathsPane(), buildEnvironmentPane()};
    for (size_t i = 0; i < std::size(kPaneKeys); ++i) {
        const QString name = Localized(QString::fromLatin1(kPaneKeys[i]));
        // The localized name is the map key, so two panes whose names translate to the same text
        // would replace one another.
        paneViews.insert(name, views[i]);
        paneStack->addWidget(views[i]);
    }
    createPrefsToolbar();
}

QStringList Preferences::toolbarDefaultItemIdentifiers() const
{
    QStringList names;
    for (const char *key : kToolbarOrder)
        names.append(Localized(QString::fromLatin1(key)));
    return names;
}

QStringList Preferences::toolbarAllowedItemIdentifiers() const
{
    return toolbarDefaultItemIdentifiers();
}

QStringList Preferences::toolbarSelectableItemIdentifiers() const
{
    // Empty until PrepareShow has called addPane.
    return panesOrder;
}

void Preferences::createPrefsToolbar()
{
    for (const QString &name : toolbarDefaultItemIdentifiers()) {
        QAction *item = prefsToolbar->addAction(ShownAsButtonText(name));
        // The object name keeps the exact pane name for lookups, because the visible text has
        // passed through ShownAsButtonText and need not equal it.
        item->setObjectName(name);
        item->setCheckable(true);
        prefsToolbarItems.insert(name, item);
        // triggered is sent for the user's clicks but not by setChecked, so loadPrefsPaneNamed can
        // tick the items without calling back here.
        connect(item, &QAction::triggered, this, [this, item] { prefsToolbarItemClicked(item); });
    }
}

void Preferences::prefsToolbarItemClicked(QAction *item)
{
    // loadPrefsPaneNamed makes the pane's name the window title, so the title tells which pane is
    // shown. A checkable action has already flipped its tick when this runs.
    if (item->objectName() != windowTitle())
        loadPrefsPaneNamed(item->objectName(), true);
    else
        item->setChecked(true); // a click on the shown pane's item must not untick it
}

QWidget *Preferences::buildGeneralPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("GeneralView"));
    auto *layout = new QVBoxLayout(view);
    buttonshowsystemobj = Check("Show system objects", view);
    buttonrefreshobjectlist = Check("Refresh the object list when clicking an object type", view);
    buttonasktosavenewqueries = Check("Ask to save new queries when closing", view);
    // One program runs at a time; the box lets one object open in several designer or viewer tabs.
    chkAllowMultipleInstances = new QCheckBox(Localized(QStringLiteral("allowseveraltabsofoneobject")), view);
    chkShowTablesInConnectionsTree = Check("Show tables in the connection tree", view);
    chkAutomaticallyChecksForUpdates = Check("Automatically check for updates", view);
    popupUpdateCheckInterval = new QComboBox(view);
    for (double seconds : kUpdateIntervals)
        popupUpdateCheckInterval->addItem(seconds < 86400     ? QStringLiteral("Hourly")
                                          : seconds < 604800  ? QStringLiteral("Daily")
                                          : seconds < 2592000 ? QStringLiteral("Weekly")
                                                              : QStringLiteral("Monthly"),
                                          seconds);
    chkSendsSystemProfile = Check("Include anonymous system profile", view);
    // This system offers no "show system objects" switch here.
    buttonshowsystemobj->hide();
    buttonshowsystemobj->setEnabled(false);
    layout->addWidget(buttonasktosavenewqueries);
    auto *update = new QHBoxLayout;
    update->addWidget(chkAutomaticallyChecksForUpdates);
    update->addWidget(popupUpdateCheckInterval);
    update->addStretch(1);
    layout->addLayout(update);
    layout->addWidget(chkSendsSystemProfile);
    layout->addWidget(buttonrefreshobjectlist);
    layout->addWidget(chkAllowMultipleInstances);
    layout->addWidget(chkShowTablesInConnectionsTree);
    auto *cloud = new QHBoxLayout;
    auto *cloudLabel = new QLabel(QStringLiteral("Cloud service address:"), view);
    txtCloudServiceAddress = new QLineEdit(view);
    txtCloudServiceAddress->setObjectName(QStringLiteral("CloudServiceAddress"));
    // A placeholder is not part of the field's text: with nothing typed, readForm still gets an
    // empty address, whatever the variable holds.
    txtCloudServiceAddress->setPlaceholderText(qEnvironmentVariable("KORVANE_SYNC_SERVICE"));
    cloudLabel->setBuddy(txtCloudServiceAddress);
    cloud->addWidget(cloudLabel);
    cloud->addWidget(txtCloudServiceAddress, 1);
    layout->addLayout(cloud);
    layout->addStretch(1);
    return view;
}

QWidget *Preferences::buildTabsPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("TabView"));
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(new QLabel(QStringLiteral("Open new objects in:"), view));
    // The group gives the three buttons their ids, which are the values the form stores. readForm
    // accepts only ids above 0 as a choice.
    tabOptions = new QButtonGroup(view);
    radTabbedWin = new QRadioButton(QStringLiteral("A tab of the tabbed window"), view);
    radNewWin = new QRadioButton(QStringLiteral("A new window"), view);
    radMainWin = new QRadioButton(QStringLiteral("A tab of the main window"), view);
    // The new-window option is the group's first row.
    tabOptions->addButton(radNewWin, PreferencesForm::NewWindow);
    tabOptions->addButton(radTabbedWin, PreferencesForm::TabbedWindow);
    tabOptions->addButton(radMainWin, PreferencesForm::MainWindow);
    for (QAbstractButton *option : tabOptions->buttons())
        layout->addWidget(option);
    // idClicked is sent only for a user's click, which is why showForm sets the enabled state of
    // the two dependent boxes itself.
    connect(tabOptions, &QButtonGroup::idClicked, this, [this](int) { OpenDefaultTabActionChanged(); });
    chkOpenTabInCurrentWin = Check("Open tabs in the current window", view);
    chkAlwaysShowTabBar = Check("Always show the tab bar", view);
    chkCloseMultiTabs = Check("Warn when closing a window with several tabs", view);
    chkSelectNewTab = Check("Select a new tab when it opens", view);
    for (QCheckBox *box : {chkOpenTabInCurrentWin, chkAlwaysShowTabBar, chkCloseMultiTabs, chkSelectNewTab})
        layout->addWidget(box);
    layout->addStretch(1);
    return view;
}

QWidget *Preferences::buildFontsPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("FontAndColorView"));
    auto *layout = new QVBoxLayout(view);
    auto *fonts = new QFormLayout;
    // Ties one font row to its members through pointers, so a single loop can build all three rows
    // and wire their buttons.
    struct Spec
    {
        const char *label;
        QLineEdit *Preferences::*field;
        QFont (*defaultFont)();
        void (Preferences::*show)(const QFont &);
        void (Preferences::*select)();
        void (Preferences::*reset)();
    };
    // The order fixes the row numbers: 0 is the SQL editor, 1 the grid, 2 the object list. The
    // select and default slots near the end of the class pass these numbers.
    const Spec specs[] = {
        {"SQL editor:", &Preferences::syntaxFontTextField, &Preferences::getDefaultSyntaxFont,
         &Preferences::_changeFontTo, &Preferences::syntaxFontSelectButton,
         &Preferences::syntaxFontDefaultButton},
        {"Grid:", &Preferences::syntaxGridFontTextField, &Preferences::getDefaultSyntaxGridFont,
         &Preferences::_changeGridFontTo, &Preferences::syntaxGridFontSelectButton,
         &Preferences::syntaxGridFontDefaultButton},
        {"Object list:", &Preferences::syntaxObjectListFontTextField,
         &Preferences::getDefaultSyntaxObjectListFont, &Preferences::_changeObjectListFontTo,
         &Preferences::syntaxObjectListFontSelectButton, &Preferences::syntaxObjectListFontDefaultButton},
    };
    for (size_t i = 0; i < std::size(specs); ++i) {
        const Spec &spec = specs[i];
        FontRow &row = fontRows[i];
        // Sets the named member and the row's copy to the same widget, so code can reach the field
        // either way.
        row.field = this->*spec.field = new QLineEdit(view);
        // The font changes only through the two buttons; typed text would have no effect on the
        // font that is read back.
        row.field->setReadOnly(true);
        row.select = new QPushButton(QStringLiteral("Select..."), view);
        row.reset = new QPushButton(QStringLiteral("Default"), view);
        row.defaultFont = spec.defaultFont;
        row.show = spec.show;
        auto *line = new QHBoxLayout;
        line->addWidget(row.field, 1);
        line->addWidget(row.select);
        line->addWidget(row.reset);
        fonts->addRow(QString::fromUtf8(spec.label), line);
        connect(row.select, &QPushButton::clicked, this, spec.select);
        connect(row.reset, &QPushButton::clicked, this, spec.reset);
    }
    layout->addLayout(fonts);

    auto *colors = new QFormLayout;
    // Takes the member by reference so that it can be assigned here. The click handler keeps its
    // own copy of the pointer, as it outlives this call.
    auto well = [&](const char *label, QPushButton *&button) {
        button = new QPushButton(view);
        button->setFixedWidth(60);
        colors->addRow(QString::fromUtf8(label), button);
        QPushButton *target = button;
        connect(button, &QPushButton::clicked, this, [this, target] { chooseColor(target); });
    };
    well("Common:", syntaxCommonColorwell);
    well("Keyword:", syntaxKeywordColorwell);
    well("Comment:", syntaxCommentColorwell);
    well("String:", syntaxStringColorwell);
    well("Number:", syntaxNumberColorwell);
    well("Background:", syntaxBackgroundColorwell);
    auto *resetColors = new QPushButton(QStringLiteral("Default Colors"), view);
    colors->addRow(QString(), resetColors);
    connect(resetColors, &QPushButton::clicked, this, &Preferences::syntaxColorDefaultButton);
    auto *columns = new QHBoxLayout;
    columns->addLayout(colors);
    editorView = new QsciScintilla(view);
    // The lexer is a child of the editor, which frees it. _resetSyntaxExampleTextView casts it
    // back to QsciLexerSQL, so a lexer of another type must not be set here.
    editorView->setLexer(new QsciLexerSQL(editorView));
    editorView->setText(QString::fromUtf8(kExampleText));
    editorView->setReadOnly(true);
    editorView->setContextMenuPolicy(Qt::NoContextMenu);
    editorView->setWrapMode(QsciScintilla::WrapNone);
    editorView->setMarginLineNumbers(0, true);
    // Makes the line number margin as wide as three digits.
    editorView->setMarginWidth(0, QStringLiteral("000"));
    columns->addWidget(editorView, 1);
    layout->addLayout(columns, 1);
    return view;
}

QWidget *Preferences::buildEditorsPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("QueryView"));
    auto *layout = new QFormLayout(view);
    showLineNumberButton = Check("Show line numbers", view);
    useSyntaxHighlightButton = Check("Use syntax highlighting", view);
    disableHighlightForLargeButton = Check("Turn highlighting off for files larger than (MB):", view);
    disableHighlightSizeField = new QLineEdit(view);
    useCodeCompletionButton = Check("Use code completion", view);
    // Left out of the layout and hidden, yet it still carries the stored setting from showForm to
    // readForm.
    useCodeCompletionButton->hide();
    useCodeFoldingButton = Check("Use code folding", view);
    useBraceHighlightButton = Check("Highlight matching braces", view);
    txtAutocompleteDelay = new QDoubleSpinBox(view);
    // The stepper's range also bounds what is typed into the field.
    txtAutocompleteDelay->setRange(0.1, 1.0);
    txtAutocompleteDelay->setSingleStep(0.1);
    txtAutocompleteDelay->setDecimals(1);
    tabWidthTextField = new QLineEdit(view);
    popupAutosaveDelay = new QComboBox(view);
    for (double delay : kAutosaveDelays)
        popupAutosaveDelay->addItem(
            delay == 0 ? QStringLiteral("Never") : QStringLiteral("%1 seconds").arg(delay), delay);
    layout->addRow(showLineNumberButton);
    layout->addRow(useSyntaxHighlightButton);
    layout->addRow(disableHighlightForLargeButton, disableHighlightSizeField);
    layout->addRow(useCodeFoldingButton);
    layout->addRow(useBraceHighlightButton);
    layout->addRow(QStringLiteral("Code completion delay (s):"), txtAutocompleteDelay);
    layout->addRow(QStringLiteral("Tab width:"), tabWidthTextField);
    layout->addRow(QStringLiteral("Autosave every:"), popupAutosaveDelay);
    // clicked is used here because the handler forces the large-file box to follow, which should
    // happen on a user's click and not while showForm fills the pane.
    connect(useSyntaxHighlightButton, &QCheckBox::clicked, this, &Preferences::SyntaxHighlightButton);
    // toggled also answers setChecked, so the size field follows when SyntaxHighlightButton
    // changes this box.
    connect(disableHighlightForLargeButton, &QCheckBox::toggled, this,
            &Preferences::DisableHighlightSizeButton);
    return view;
}

QWidget *Preferences::buildGridsPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("TableView"));
    auto *layout = new QFormLayout(view);
    chknumberofrow = Check("Limit records per page:", view);
    numberofrowtextfield = new QLineEdit(view);
    chknumberofforeignkey = Check("Limit records in the foreign key editor:", view);
    numberofforeignkeytextfield = new QLineEdit(view);
    // This pair is not added to the layout; it only holds its stored values between loading and
    // saving.
    chknumberofforeignkey->hide();
    numberofforeignkeytextfield->hide();
    chkShowPrimaryKeyWarning = Check("Warn when a table has no primary key", view);
    chkDefaultShowText = Check("Show text of large values", view);
    chkDefaultShowImage = Check("Show images", view);
    chkTriggerEditingByDoubleClick = Check("Start editing with a double click", view);
    // The label is the reverse of the member's name: ticked means that changes are committed
    // manually. The form's autoCommitBox takes the tick as it stands, without inverting it.
    chkAutoCommit = Check("Commit changes manually (no auto-commit)", view);
    popupGridShadingStyle = new QComboBox(view);
    // The index in this popup is what the form stores as the grid shading, so the entries must
    // keep their order. PrepareShow passes their count to the form's load.
    for (const char *style : kShadingStyles)
        popupGridShadingStyle->addItem(QString::fromUtf8(style));
    rowHeightTextField = new QLineEdit(view);
    columnWidthTextField = new QLineEdit(view);
    layout->addRow(chknumberofrow, numberofrowtextfield);
    for (QCheckBox *box : {chkShowPrimaryKeyWarning, chkDefaultShowText, chkDefaultShowImage,
                           chkTriggerEditingByDoubleClick, chkAutoCommit})
        layout->addRow(box);
    layout->addRow(QStringLiteral("Grid shading:"), popupGridShadingStyle);
    layout->addRow(QStringLiteral("Default row height:"), rowHeightTextField);
    layout->addRow(QStringLiteral("Default column width:"), columnWidthTextField);
    connect(chknumberofrow, &QCheckBox::toggled, this, &Preferences::chknumberofrowButton);
    connect(chknumberofforeignkey, &QCheckBox::toggled, this, &Preferences::chknumberofforeignkeyButton);
    return view;
}

QWidget *Preferences::buildPathsPane()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("FilePathView"));
    auto *layout = new QFormLayout(view);
    // The widgets hidden below belong to the view but get no row. They are still filled and read
    // back, so their stored paths and settings are not lost on Save.
    txtCmdLineLogPath = new QLineEdit(view);
    chkLogBatchJob = Check("Log batch jobs", view);
    lblBatchLog = new QLabel(QStringLiteral("Batch job log:"), view);
    btnBatchLogSaveAs = new QPushButton(QStringLiteral("Save As..."), view);
    txtSQLiteDylibPath = new QLineEdit(view);
    txtDataModelsPath = new QLineEdit(view);
    // Rows this system does not offer.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{txtCmdLineLogPath, chkLogBatchJob, lblBatchLog, btnBatchLogSaveAs,
                                          txtSQLiteDylibPath, txtDataModelsPath})
        hidden->hide();
    chkLogQueries = Check("Log queries", view);
    chkClearQueryLog = Check("Clear the query log at launch", view);
    lblQueryLog = new QLabel(QStringLiteral("Query log:"), view);
    txtExecQueryLogPath = new QLineEdit(view);
    btnQueryLogSaveAs = new QPushButton(QStringLiteral("Save As..."), view);
    txtSQLPlusPath = new QLineEdit(view);
    txtExternalEditorPath = new QLineEdit(view);
    auto pathRow = [&](QWidget *label, QLineEdit *field, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        layout->addRow(label, row);
    };
    layout->addRow(chkLogQueries);
    layout->addRow(chkClearQueryLog);
    pathRow(lblQueryLog, txtExecQueryLogPath, btnQueryLogSaveAs);
    auto *plus = new QPushButton(QStringLiteral("Choose..."), view);
    auto *editor = new QPushButton(QStringLiteral("Choose..."), view);
    pathRow(new QLabel(QStringLiteral("SQL*Plus:"), view), txtSQLPlusPath, plus);
    pathRow(new QLabel(QStringLiteral("External editor:"), view), txtExternalEditorPath, editor);
    auto *defaults = new QPushButton(QStringLiteral("Default Paths"), view);
    layout->addRow(defaults);
    connect(chkLogQueries, &QCheckBox::clicked, this, &Preferences::QueryLogClick);
    connect(chkLogBatchJob, &QCheckBox::clicked, this, &Preferences::BatchLogClick);
    // The number is an index into the array in ChooseFileButton: 0 is the batch log, 1 the query
    // log.
    connect(btnBatchLogSaveAs, &QPushButton::clicked, this, [this] { ChooseFileButton(0); });
    connect(btnQueryLogSaveAs, &QPushButton::clicked, this, [this] { ChooseFileButton(1); });
    // OpenFileButton's array also holds the hidden SQLite path at 1, so the two visible rows use 0
    // and 2.
    connect(plus, &QPushButton::clicked, this, [this] { OpenFileButton(0); });
    connect(editor, &QPushButton::clicked, this, [this] { OpenFileButton(2); });
    connect(defaults, &QPushButton::clicked, this, &Preferences::DefaultPathsButton);
    return view;
}

void Preferences::ChooseFileButton(int tag)
{
    QLineEdit *const fields[] = {txtCmdLineLogPath, txtExecQueryLogPath};
    if (tag < 0 || tag >= int(std::size(fields)))
        return;
    // Only asks for a path and creates no file; the field's current path is the starting point.
    // Cancelling gives an empty string and leaves the field alone.
    const QString path = QFileDialog::getSaveFileName(this, QString(), fields[tag]->text());
    if (!path.isEmpty())
        fields[tag]->setText(path);
}

void Preferences::OpenFileButton(int tag)
{
    QLineEdit *const fields[] = {txtSQLPlusPath, txtSQLiteDylibPath, txtExternalEditorPath};
    if (tag < 0 || tag >= int(std::size(fields)))
        return;
    const QString path = QFileDialog::getOpenFileName(this, QString(), fields[tag]->text());
    if (!path.isEmpty())
        fields[tag]->setText(path);
}

// Empties the paths of the hidden rows as well. Nothing is stored until Save.
void Preferences::DefaultPathsButton()
{
    for (QLineEdit *field : {txtCmdLineLogPath, txtExecQueryLogPath, txtSQLPlusPath, txtExternalEditorPath,
                             txtSQLiteDylibPath, txtDataModelsPath})
        field->clear();
}

void Preferences::addPane()
{
    // Cleared first, so preparing the window again does not list the panes twice.
    panesOrder.clear();
    for (const char *key : kPaneKeys)
        panesOrder.append(Localized(QString::fromLatin1(key)));
}

// Taken from the example editor, whose tab width nothing here sets. Load and save both receive it,
// so they work from the same number.
int Preferences::exampleTabWidth() const
{
    return editorView->tabWidth();
}

// Has to run before the window is used: it fills every pane, sets the pane order that
// createPreferencesWindow needs, and makes mypreferences valid for SaveButton.
void Preferences::PrepareShow()
{
    // Stands in when no MySQLPreferences was supplied. It is static because the pointer to it must
    // stay valid after this call, and all windows without their own share it.
    static MySQLPreferences fallback;
    if (!mypreferences)
        mypreferences = &fallback;
    showForm(PreferencesForm::load(GetPreferencesDictionary(), *mypreferences, popupGridShadingStyle->count(),
                                   exampleTabWidth()));
    addPane();
    // The environment pane is not part of the form; it is loaded from the live variables and the
    // oci preferences.
    _loadEnvironment();
}

// Copies a form into the widgets, the counterpart of readForm. A new setting must be added to
// both, or Save would write the form's initial value over it.
void Preferences::showForm(const PreferencesForm &form)
{
    popupGridShadingStyle->setCurrentIndex(form.gridShading);
    txtCmdLineLogPath->setText(form.cmdLineLogPath);
    txtExecQueryLogPath->setText(form.queryLogPath);
    txtSQLPlusPath->setText(form.sqlPlusPath);
    txtSQLiteDylibPath->setText(form.sqliteDylibPath);
    txtExternalEditorPath->setText(form.externalEditorPath);
    txtDataModelsPath->setText(form.dataModelsPath);
    buttonshowsystemobj->setChecked(form.showSystemObject);
    buttonrefreshobjectlist->setChecked(form.refreshObjectList);
    buttonasktosavenewqueries->setChecked(form.askToSaveNewQueries);
    chknumberofrow->setChecked(form.limitRecords);
    numberofrowtextfield->setText(form.rowsPerPage);
    // Set directly because toggled is sent only when the box changes state; a box that already had
    // the right state would leave the field as it was.
    numberofrowtextfield->setEnabled(form.limitRecords);
    chknumberofforeignkey->setChecked(form.limitForeignKeyRecords);
    numberofforeignkeytextfield->setEnabled(form.limitForeignKeyRecords);
    numberofforeignkeytextfield->setText(form.foreignKeyRows);
    chkShowPrimaryKeyWarning->setChecked(form.showPrimaryKeyWarning);
    chkDefaultShowText->setChecked(form.defaultShowText);
    chkDefaultShowImage->setChecked(form.defaultShowImage);
    chkTriggerEditingByDoubleClick->setChecked(form.triggerEditingByDoubleClick);
    chkAutoCommit->setChecked(form.autoCommitBox);
    chkLogBatchJob->setChecked(form.logBatchJob);
    chkLogQueries->setChecked(form.logQueries);
    chkClearQueryLog->setChecked(form.clearQueryLog);
    chkAllowMultipleInstances->setChecked(form.allowMultipleInstances);
    chkShowTablesInConnectionsTree->setChecked(form.showTablesInConnectionsTree);
    txtCloudServiceAddress->setText(form.cloudServiceAddress);
    rowHeightTextField->setText(form.rowHeight);
    columnWidthTextField->setText(form.columnWidth);
    _changeObjectListFontTo(form.objectListFont);
    _changeGridFontTo(form.gridFont);
    // The wells come before the editor font: _changeFontTo restyles the example text and reads all
    // six colours from them.
    ShowColor(syntaxCommonColorwell, form.commonColor);
    ShowColor(syntaxKeywordColorwell, form.keywordColor);
    ShowColor(syntaxCommentColorwell, form.commentColor);
    ShowColor(syntaxStringColorwell, form.stringColor);
    ShowColor(syntaxNumberColorwell, form.numberColor);
    ShowColor(syntaxBackgroundColorwell, form.backgroundColor);
    _changeFontTo(form.editorFont);

    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
    // while all are unticked. If no button has the stored id, none stays ticked.
    tabOptions->setExclusive(false);
    for (QAbstractButton *option : tabOptions->buttons())
        option->setChecked(false);
    tabOptions->setExclusive(true);
    if (QAbstractButton *option = tabOptions->button(form.defaultOpenInNewTab))
        option->setChecked(true);
    chkOpenTabInCurrentWin->setEnabled(form.openTabInCurrentWindowEnabled);
    chkAlwaysShowTabBar->setEnabled(form.alwaysShowTabBarEnabled);
    chkCloseMultiTabs->setChecked(form.warnCloseMultiTabs);
    chkAlwaysShowTabBar->setChecked(form.alwaysShowTabBar);
    chkSelectNewTab->setChecked(form.selectNewTab);
    chkOpenTabInCurrentWin->setChecked(form.openTabInCurrentWindow);
    // Called once the log boxes are set, to enable or disable the controls that depend on them.
    // With query logging off, QueryLogClick also clears the box for emptying the log, whatever the
    // form said.
    BatchLogClick();
    QueryLogClick();

    useCodeFoldingButton->setChecked(form.useCodeFolding);
    useBraceHighlightButton->setChecked(form.useBraceHighlight);
    useSyntaxHighlightButton->setChecked(form.useSyntaxHighlight);
    // This may fire toggled, which enables or disables the size field; the setEnabled call on that
    // field further down comes later and decides.
    disableHighlightForLargeButton->setChecked(form.disableHighlightForLarge);
    disableHighlightForLargeButton->setEnabled(form.disableHighlightForLargeEnabled);
    disableHighlightSizeField->setText(form.disableHighlightSize);
    disableHighlightSizeField->setEnabled(form.disableHighlightSizeEnabled);
    useCodeCompletionButton->setChecked(form.useCodeCompletion);
    tabWidthTextField->setText(form.tabWidth);
    showLineNumberButton->setChecked(form.showLineNumber);
    // The spin box clamps to its range: a stored 2.5 shows as 1.0, and 1.0 is what readForm then
    // returns.
    txtAutocompleteDelay->setValue(form.autocompleteDelay);
    SelectData(popupAutosaveDelay, form.autosaveDelay);
}

// Collects the widgets' state as it stands, hidden ones included. Texts are passed on unchecked;
// turning them into stored values is left to the form's save.
PreferencesForm Preferences::readForm() const
{
    PreferencesForm form;
    form.showSystemObject = buttonshowsystemobj->isChecked();
    form.refreshObjectList = buttonrefreshobjectlist->isChecked();
    form.askToSaveNewQueries = buttonasktosavenewqueries->isChecked();
    form.allowMultipleInstances = chkAllowMultipleInstances->isChecked();
    form.showTablesInConnectionsTree = chkShowTablesInConnectionsTree->isChecked();
    form.cloudServiceAddress = txtCloudServiceAddress->text();
    // checkedId is -1 when no button is ticked, which becomes NoTabOption.
    form.defaultOpenInNewTab =
        tabOptions->checkedId() > 0 ? tabOptions->checkedId() : PreferencesForm::NoTabOption;
    form.warnCloseMultiTabs = chkCloseMultiTabs->isChecked();
    form.alwaysShowTabBar = chkAlwaysShowTabBar->isChecked();
    form.selectNewTab = chkSelectNewTab->isChecked();
    form.openTabInCurrentWindow = chkOpenTabInCurrentWin->isChecked();
    // Fonts come from the fields' font property, set by ShowFont, and colours from the wells'
    // property, so neither is parsed from text.
    form.objectListFont = syntaxObjectListFontTextField->font();
    form.gridFont = syntaxGridFontTextField->font();
    form.editorFont = syntaxFontTextField->font();
    form.commonColor = WellColor(syntaxCommonColorwell);
    form.keywordColor = WellColor(syntaxKeywordColorwell);
    form.commentColor = WellColor(syntaxCommentColorwell);
    form.stringColor = WellColor(syntaxStringColorwell);
    form.numberColor = WellColor(syntaxNumberColorwell);
    form.backgroundColor = WellColor(syntaxBackgroundColorwell);
    form.showLineNumber = showLineNumberButton->isChecked();
    form.autocompleteDelay = txtAutocompleteDelay->value();
    form.useSyntaxHighlight = useSyntaxHighlightButton->isChecked();
    form.disableHighlightForLarge = disableHighlightForLargeButton->isChecked();
    form.disableHighlightSize = disableHighlightSizeField->text();
    form.useCodeCompletion = useCodeCompletionButton->isChecked();
    form.tabWidth = tabWidthTextField->text();
    form.useCodeFolding = useCodeFoldingButton->isChecked();
    form.useBraceHighlight = useBraceHighlightButton->isChecked();
    form.autosaveDelay = popupAutosaveDelay->currentData().toDouble();
    form.limitRecords = chknumberofrow->isChecked();
    form.rowsPerPage = numberofrowtextfield->text();
    form.limitForeignKeyRecords = chknumberofforeignkey->isChecked();
    form.foreignKeyRows = numberofforeignkeytextfield->text();
    form.showPrimaryKeyWarning = chkShowPrimaryKeyWarning->isChecked();
    form.defaultShowText = chkDefaultShowText->isChecked();
    form.defaultShowImage = chkDefaultShowImage->isChecked();
    form.triggerEditingByDoubleClick = chkTriggerEditingByDoubleClick->isChecked();
    form.autoCommitBox = chkAutoCommit->isChecked();
    form.gridShading = popupGridShadingStyle->currentIndex();
    form.rowHeight = rowHeightTextField->text();
    form.columnWidth = columnWidthTextField->text();
    form.cmdLineLogPath = txtCmdLineLogPath->text();
    form.logBatchJob = chkLogBatchJob->isChecked();
    form.queryLogPath = txtExecQueryLogPath->text();
    form.logQueries = chkLogQueries->isChecked();
    form.clearQueryLog = chkClearQueryLog->isChecked();
    form.sqlPlusPath = txtSQLPlusPath->text();
    form.sqliteDylibPath = txtSQLiteDylibPath->text();
    form.externalEditorPath = txtExternalEditorPath->text();
    form.dataModelsPath = txtDataModelsPath->text();
    return form;
}

void Preferences::createPreferencesWindow()
{
    // Stays only if no pane can be loaded; otherwise loadPrefsPaneNamed replaces it with the
    // pane's name.
    setWindowTitle(Localized(QStringLiteral("preferences")));
    const QString last = GetUserDefaultValue(0, kLastPaneKey).toString();
    // A remembered name that is no longer among the panes is never tried, so it causes no beep,
    // and the first pane is shown. With panesOrder still empty, nothing is loaded.
    if (!(panesOrder.contains(last) && loadPrefsPaneNamed(last, false)) && !panesOrder.isEmpty())
        loadPrefsPaneNamed(panesOrder.first(), false);
}

// Every change of pane passes through here. The second argument has no effect. An unknown name
// beeps, gives false and leaves the shown pane as it was.
bool Preferences::loadPrefsPaneNamed(const QString &name, bool)
{
    QWidget *view = paneViews.value(name);
    if (!view) {
        QApplication::beep();
        return false;
    }
    // Done before the sizes are worked out, because the height of the font fields changes the size
    // of the page.
    if (name == Localized(QStringLiteral("fontsandcolors")))
        _redrawFontAndColorPage();
    // The stack is as large as its largest page unless the hidden ones are left out of its size.
    for (QWidget *pane : std::as_const(paneViews)) {
        // An ignored policy takes the hidden pages out of the stack's size hint; all of them are
        // set anew, since the previously shown page still has Preferred.
        const QSizePolicy::Policy policy = pane == view ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pane->setSizePolicy(policy, policy);
    }
    paneStack->setCurrentWidget(view);
    paneStack->updateGeometry();
    // Recomputes the layout at once, so the fixed-size window takes the new pane's size now and
    // not at a later event.
    layout()->activate();
    // Leaves exactly the shown pane's item ticked, also when the change came from code and not
    // from the toolbar.
    for (auto it = prefsToolbarItems.cbegin(); it != prefsToolbarItems.cend(); ++it)
        it.value()->setChecked(it.key() == name);
    setWindowTitle(name);
    // Remembered at every change of pane, so it persists even if the window is then cancelled.
    SetUserDefaultValue(kLastPaneKey, name);
    return true;
}

bool Preferences::selectPrefsPaneName(const QString &name)
{
    return loadPrefsPaneNamed(name, true);
}

// Asks the stack rather than the title, so it also answers before any pane was loaded, when the
// stack shows the first page added.
QString Preferences::currentPaneName() const
{
    return paneViews.key(paneStack->currentWidget());
}

// The order matters: check the address, store the preferences, save the environment, announce the
// changes, and close only if all was written. A refused address returns before anything is stored.
void Preferences::SaveButton()
{
    // Losing the focus makes a field finish its edit, so a spin box settles half-typed text before
    // readForm reads its value.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    const QString address = txtCloudServiceAddress->text().trimmed();
    // A blank address means none and skips the check.
    if (!address.isEmpty() && !IsAcceptableCloudServiceAddress(address)) {
        // Nothing is stored: the window stays open on the address to mend.
        loadPrefsPaneNamed(Localized(QStringLiteral("general")), true);
        presentAlert(Localized(QStringLiteral("cloudserviceaddressrefused")),
                     LocalizedWithArguments(QStringLiteral("cloudserviceaddressrefusedmsg"), {address}),
                     false);
        // Only after the general pane is shown, since a field on a hidden page cannot take the
        // focus.
        txtCloudServiceAddress->setFocus();
        return;
    }
    PreferencesForm::SaveResult result =
        readForm().save(GetPreferencesDictionary(), *mypreferences, exampleTabWidth());
    // The flags add up over several attempts. If the environment fails, the window stays open and
    // a second Save finds the delay already stored and reports no change; without the "or", the
    // change from the first Save would be forgotten at closing.
    ShowSystemObjectChanged = ShowSystemObjectChanged || result.showSystemObjectChanged;
    AutosaveDelayChanged = AutosaveDelayChanged || result.autosaveDelayChanged;
    // Must come before _saveEnvironment, which reads the dictionary again and adds the oci entry.
    // Stored afterwards, this result, built from the older dictionary, would undo that entry.
    StorePreferencesDictionary(result.preferences);
    if (services.setClickToRefreshObjectList)
        services.setClickToRefreshObjectList(buttonrefreshobjectlist->isChecked());
    if (services.updateShowTabBarInAllTabControlView)
        services.updateShowTabBarInAllTabControlView(chkAlwaysShowTabBar->isChecked());
    const bool environmentWritten = _saveEnvironment();
    // The notices go out even when the environment could not be written, because the preferences
    // they concern are stored by now.
    if (result.objectListFontChanged)
        NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("PreferencesObjectListFontDidChangeNotification"));
    if (result.cloudServiceAddressChanged)
        NotificationCenter::defaultCenter().postNotification(kCloudServiceAddressDidChangeNotification);
    if (result.showTablesInConnectionsTreeChanged)
        NotificationCenter::defaultCenter().postNotification(
            kShowTablesInConnectionsTreeDidChangeNotification);
    if (!environmentWritten) {
        // The failure was told; the window stays open on the edits so that Save can try again.
        loadPrefsPaneNamed(Localized(QStringLiteral("environments")), true);
        return;
    }
    close();
}

// Undoes the update settings, which were applied while the window was open. Other edits live only
// in the widgets and are dropped by not being saved.
void Preferences::CloseButton()
{
    SoftwareUpdater &updater = SoftwareUpdater::sharedUpdater();
    updater.setAutomaticallyChecksForUpdates(autoupdateState);
    updater.setSendsSystemProfile(sysprofileState);
    updater.setUpdateCheckInterval(autoupdateInterval);
    close();
}

void Preferences::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog would answer Escape by rejecting the dialog, without putting
    // the update settings back as the cancel button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseButton();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Preferences::closeEvent(QCloseEvent *event)
{
    windowWillClose();
    QDialog::closeEvent(event);
}

void Preferences::windowWillClose()
{
    // The window can be closed more than once, but the postponed work below must run only the
    // first time.
    if (m_closed)
        return;
    m_closed = true;
    // Held back until the window closes. The flags are raised only by SaveButton, so closing
    // without a Save refreshes nothing and sets no delay.
    if (ShowSystemObjectChanged && services.refreshVisibleObject)
        services.refreshVisibleObject();
    if (AutosaveDelayChanged && services.setAutosavingDelay)
        services.setAutosavingDelay(popupAutosaveDelay->currentData().toDouble());
}

void Preferences::OpenDefaultTabActionChanged()
{
    // The tab bar box applies only to opening in a new window, the current-window box to the other
    // choices, so exactly one of them is enabled.
    const bool firstRow = radNewWin->isChecked();
    chkOpenTabInCurrentWin->setEnabled(!firstRow);
    chkAlwaysShowTabBar->setEnabled(firstRow);
}

void Preferences::SyntaxHighlightButton()
{
    const bool on = useSyntaxHighlightButton->isChecked();
    disableHighlightForLargeButton->setEnabled(on);
    // The large-file limit follows the main box both ways, so turning highlighting back on also
    // turns the limit on, even if it was off before.
    disableHighlightForLargeButton->setChecked(on);
    // Set here too, because setChecked sends no signal when the box already had that state.
    disableHighlightSizeField->setEnabled(on);
}

void Preferences::DisableHighlightSizeButton()
{
    disableHighlightSizeField->setEnabled(disableHighlightForLargeButton->isChecked());
}

void Preferences::chknumberofrowButton()
{
    numberofrowtextfield->setEnabled(chknumberofrow->isChecked());
}

void Preferences::chknumberofforeignkeyButton()
{
    numberofforeignkeytextfield->setEnabled(chknumberofforeignkey->isChecked());
}

void Preferences::autoupdateActionChanged(QObject *sender)
{
    // Any sender but the automatic-check box is ignored. The profile box is only disabled, so its
    // tick survives turning the checks off and on.
    if (sender == chkAutomaticallyChecksForUpdates)
        chkSendsSystemProfile->setEnabled(chkAutomaticallyChecksForUpdates->isChecked());
}

void Preferences::BatchLogClick()
{
    const bool on = chkLogBatchJob->isChecked();
    lblBatchLog->setEnabled(on);
    txtCmdLineLogPath->setEnabled(on);
    btnBatchLogSaveAs->setEnabled(on);
}

void Preferences::QueryLogClick()
{
    const bool on = chkLogQueries->isChecked();
    if (!on)
        chkClearQueryLog->setChecked(false);
    chkClearQueryLog->setEnabled(on);
    btnQueryLogSaveAs->setEnabled(on);
    lblQueryLog->setEnabled(on);
}

// Restyles the example from the font field and the wells, so these must be updated before each
// call. It stores nothing.
void Preferences::_resetSyntaxExampleTextView()
{
    auto *lexer = static_cast<QsciLexerSQL *>(editorView->lexer());
    QFont font = syntaxFontTextField->font();
    lexer->setDefaultFont(font);
    // Without a style number this applies to every style, so those not listed below also get the
    // chosen font.
    lexer->setFont(font);
    struct Style
    {
        QList<int> styles;
        QPushButton *well;
        bool bold;
    };
    // Maps lexer styles to wells. The three styles of the first entry share the common colour, and
    // only keywords and numbers are bold.
    const Style styles[] = {
        {{QsciLexerSQL::Default, QsciLexerSQL::Identifier, QsciLexerSQL::Operator},
         syntaxCommonColorwell,
         false},
        {{QsciLexerSQL::Keyword}, syntaxKeywordColorwell, true},
        {{QsciLexerSQL::Number}, syntaxNumberColorwell, true},
        {{QsciLexerSQL::SingleQuotedString, QsciLexerSQL::DoubleQuotedString}, syntaxStringColorwell, false},
        {{QsciLexerSQL::Comment, QsciLexerSQL::CommentLine}, syntaxCommentColorwell, false},
    };
    for (const Style &style : styles) {
        QFont styled = font;
        // Sets the weight either way: a font chosen in bold still shows plain for comments and
        // strings.
        styled.setBold(style.bold);
        for (int id : style.styles) {
            lexer->setColor(WellColor(style.well), id);
            lexer->setFont(styled, id);
        }
    }
    lexer->setPaper(WellColor(syntaxBackgroundColorwell));
    // Setting the same lexer again makes the editor take over the changed fonts and colours.
    editorView->setLexer(lexer);
}

void Preferences::chooseColor(QPushButton *well)
{
    const QColor color = QColorDialog::getColor(WellColor(well), this);
    // A cancelled dialog returns an invalid colour, and the well keeps the one it has.
    if (!color.isValid())
        return;
    ShowColor(well, color);
    changeColor();
}

void Preferences::changeColor()
{
    _resetSyntaxExampleTextView();
}

// Changes the wells and the example only; the default colours are stored when the user saves.
void Preferences::syntaxColorDefaultButton()
{
    ShowColor(syntaxCommonColorwell, getDefaultSyntaxCommonColor());
    ShowColor(syntaxKeywordColorwell, getDefaultSyntaxKeywordColor());
    ShowColor(syntaxCommentColorwell, getDefaultSyntaxCommentColor());
    ShowColor(syntaxStringColorwell, getDefaultSyntaxStringColor());
    ShowColor(syntaxNumberColorwell, getDefaultSyntaxNumberColor());
    ShowColor(syntaxBackgroundColorwell, getDefaultSyntaxBackgroundColor());
    _resetSyntaxExampleTextView();
}

void Preferences::_changeFontTo(const QFont &font)
{
    // The field first: the example text takes its font from it.
    ShowFont(syntaxFontTextField, font);
    _resetSyntaxExampleTextView();
}

void Preferences::_changeGridFontTo(const QFont &font)
{
    ShowFont(syntaxGridFontTextField, font);
}

void Preferences::_changeObjectListFontTo(const QFont &font)
{
    ShowFont(syntaxObjectListFontTextField, font);
}

// Finds the row that owns a button, select or reset alike. Null in, or a button of no row, gives
// null.
const Preferences::FontRow *Preferences::fontRowOf(const QPushButton *button) const
{
    for (const FontRow &row : fontRows)
        if (button != nullptr && (row.select == button || row.reset == button))
            return &row;
    return nullptr;
}

void Preferences::selectFontOfRow(int row)
{
    // Notes which row is being changed, because changeFont receives only the font and finds its
    // row through this button.
    currentFontSelectionButton = fontRows[row].select;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, fontRows[row].field->font(), this);
    if (ok)
        changeFont(font);
}

void Preferences::changeFont(const QFont &font)
{
    const FontRow *row = fontRowOf(currentFontSelectionButton);
    // True until a Select button has been pressed for the first time; the font then has no row to
    // go to.
    if (row == nullptr)
        return;
    (this->*row->show)(font);
    // Loading the pane again refits the field's height and the window to the new font.
    loadPrefsPaneNamed(Localized(QStringLiteral("fontsandcolors")), true);
}

// Needs no noted button, as the row is given directly, and leaves currentFontSelectionButton as it
// was.
void Preferences::defaultFontOfRow(int row)
{
    const FontRow &shown = fontRows[row];
    const QFont font = shown.defaultFont();
    (this->*shown.show)(font);
    loadPrefsPaneNamed(Localized(QStringLiteral("fontsandcolors")), true);
}

// The row numbers used by this and the following slots are positions in the table in
// buildFontsPane.
void Preferences::syntaxFontSelectButton()
{
    selectFontOfRow(0);
}

void Preferences::syntaxGridFontSelectButton()
{
    selectFontOfRow(1);
}

void Preferences::syntaxObjectListFontSelectButton()
{
    selectFontOfRow(2);
}

void Preferences::syntaxFontDefaultButton()
{
    defaultFontOfRow(0);
}

void Preferences::syntaxGridFontDefaultButton()
{
    defaultFontOfRow(1);
}

void Preferences::syntaxObjectListFontDefaultButton()
{
    defaultFontOfRow(2);
}

// Each font field is tall enough for its font; the layout centres the label and buttons on it.
void Preferences::_redrawFontAndColorPage()
{
    // Adds 4 pixels to the line height and never goes below 22: a line height of 30 gives 34,
    // while 15 gives 19 and is raised to 22.
    for (const FontRow &row : fontRows)
        row.field->setFixedHeight(std::max(22, int(DefaultLineHeightForFont(row.field->font()) + 4)));
}
