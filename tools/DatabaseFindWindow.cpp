#include "tools/DatabaseFindWindow.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/StoredWindowFrame.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "query/PrivateConnection.h"
#include "query/window/QueryView.h"
#include "tools/DatabaseFindSearch.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>
#include <atomic>

using namespace DatabaseFind;

namespace {

// The label's text, whole in its tooltip too: a long word is cut where the window ends.
void ShowMessage(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setToolTip(text);
}

} // namespace

// What the window and its worker share.
struct DatabaseFindWindow::Shared
{
    std::unique_ptr<SQLConnection> connection;
    std::atomic<bool> stop{false};
};

DatabaseFindWindow::DatabaseFindWindow(const std::shared_ptr<TAdmSchema> &schema)
    : QWidget(nullptr, Qt::Window), m_schema(schema), m_shared(std::make_shared<Shared>()),
      m_worker(std::make_unique<SerialWorker>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("databasefind"));
    auto *source = dynamic_cast<SQLConnection *>(schema->sqlConnection().get());
    m_shared->connection = NewConnectionLike(source);
    if (!source)
        qWarning("DF: cloned connection is not set probably!");
    m_shared->connection->setDefaultSchema(schema->name());
    SQLConnection *connection = m_shared->connection.get();
    setWindowTitle(Localized(QStringLiteral("databasefind")) + QStringLiteral(" @") +
                   GetDbIdentifierForTitle(schema.get()));
    m_tableImage = ObjectImage(EntityIconName(kTypeIdTable));
    m_viewImage = ObjectImage(EntityIconName(kTypeIdView));

    txtSearchField = new QLineEdit(this);
    txtSearchField->setObjectName(QStringLiteral("txtSearchField"));
    popSearchOption = new QComboBox(this);
    popSearchOption->setObjectName(QStringLiteral("popSearchOption"));
    for (const char *key : {"findcontains", "findstartswith", "findwholevalue", "findregularexpression"})
        popSearchOption->addItem(Localized(QString::fromLatin1(key)));
    if (!OffersRegularExpression(connection))
        popSearchOption->removeItem(kRegularExpression);
    btnCaseInsensitive = new QCheckBox(Localized(QStringLiteral("findignorecase")), this);
    btnCaseInsensitive->setObjectName(QStringLiteral("btnCaseInsensitive"));
    btnCaseInsensitive->setVisible(ShowsCaseBox(connection));
    btnCaseInsensitive->setChecked(ChecksCaseBoxAtStart(connection));
    btnSearch = new QPushButton(Localized(QStringLiteral("find")), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setEnabled(false);
    txtEscapeChar = new QLabel(Localized(QStringLiteral("findescapenote")), this);
    txtEscapeChar->setObjectName(QStringLiteral("txtEscapeChar"));
    txtEscapeChar->setWordWrap(true); // a note, never what sets the width of the window
    txtEscapeChar->setVisible(ShowsEscapeNote(connection, kContains));
    lblFindResult = new QLabel(this);
    lblFindResult->setObjectName(QStringLiteral("lblFindResult"));
    lblFindResult->hide();
    resultgrid = new QListWidget(this);
    resultgrid->setObjectName(QStringLiteral("resultgrid"));
    resultgrid->setEnabled(false);
    lblNumOfMatches = new QLabel(this);
    lblNumOfMatches->setObjectName(QStringLiteral("lblNumOfMatches"));
    lblNumOfMatches->setTextFormat(Qt::PlainText); // it shows the server's errors
    lblNumOfMatches->hide();
    // The labels show the text searched for and the server's messages: never as markup.
    for (QLabel *label : {txtEscapeChar, lblFindResult, lblNumOfMatches})
        label->setTextFormat(Qt::PlainText);
    // The searched text and the server's messages can be any length: they wrap, and the window's
    // width never follows them (a word too long for a line is cut; its tooltip holds it whole).
    for (QLabel *label : {lblFindResult, lblNumOfMatches}) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    progressindicator = new QProgressBar(this);
    progressindicator->setObjectName(QStringLiteral("progressindicator"));
    progressindicator->setRange(0, 1);
    progressindicator->setTextVisible(false);
    progressindicator->setMaximumWidth(120);
    progressindicator->hide();
    btnClose = new QPushButton(Localized(QStringLiteral("close")), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // at the right, whatever is shown

    auto *top = new QGridLayout;
    top->addWidget(txtSearchField, 0, 0, 1, 2);
    top->addWidget(btnSearch, 0, 2);
    top->addWidget(popSearchOption, 1, 0);
    top->addWidget(btnCaseInsensitive, 1, 1);
    top->addWidget(txtEscapeChar, 2, 0, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblNumOfMatches, 1);
    bottom->addWidget(progressindicator);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblFindResult);
    layout->addWidget(resultgrid, 1);
    layout->addLayout(bottom);
    resize(460, 420);

    connect(txtSearchField, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnSearch->setEnabled(!text.isEmpty()); });
    connect(txtSearchField, &QLineEdit::returnPressed, this, [this] {
        if (btnSearch->isEnabled() && !m_finding)
            FindButton();
    });
    connect(popSearchOption, &QComboBox::currentIndexChanged, this, [this](int mode) {
        txtEscapeChar->setVisible(ShowsEscapeNote(m_shared->connection.get(), mode));
    });
    connect(btnSearch, &QPushButton::clicked, this, &DatabaseFindWindow::FindButton);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(resultgrid, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openMatch(resultgrid->row(item)); });
    m_classes = CompatibleDataTypes(connection->serverType());
    txtSearchField->setFocus();
}

DatabaseFindWindow::~DatabaseFindWindow()
{
    m_generation.dropAll();
    // The search ends with its running statement, before the connection goes with the window.
    m_shared->stop.store(true);
    m_shared->connection->stopQuery();
    m_worker.reset();
}

Search DatabaseFindWindow::currentSearch() const
{
    Search search;
    search.schema = m_schema->name();
    search.text = txtSearchField->text();
    search.mode = popSearchOption->currentIndex();
    search.ignoreCase = !btnCaseInsensitive->isHidden() && btnCaseInsensitive->isChecked();
    return search;
}

void DatabaseFindWindow::setIdle(bool idle)
{
    txtSearchField->setEnabled(idle);
    popSearchOption->setEnabled(idle);
    btnCaseInsensitive->setEnabled(idle);
    btnSearch->setText(Localized(idle ? QStringLiteral("find") : QStringLiteral("stopfind")));
    progressindicator->setVisible(!idle);
    progressindicator->setRange(0, idle ? 1 : 0); // busy while searching
}

void DatabaseFindWindow::FindButton()
{
    if (m_finding) {
        m_shared->stop.store(true);
        return;
    }
    m_finding = true;
    m_shared->stop.store(false);
    m_matches.clear();
    m_failedObjects = 0;
    m_objectSearched = false;
    resultgrid->clear();
    resultgrid->setEnabled(true);
    setIdle(false);
    const Search search = currentSearch();
    ShowMessage(lblFindResult, LocalizedWithArguments(QStringLiteral("findresultforstring"), {search.text}));
    lblFindResult->show();
    ShowMessage(lblNumOfMatches,
                LocalizedWithArguments(QStringLiteral("numofmatches"), {QStringLiteral("0")}));
    lblNumOfMatches->show();

    RunTask<QString>(
        *m_worker, this, m_generation,
        [shared = m_shared, search, classes = m_classes, window = this](const TaskTicket &ticket) {
            SQLConnection &connection = *shared->connection;
            if (!connection.isConnected() && !connection.connect()) {
                qWarning("DF: cloned connection is not connected!");
                const QString error = connection.getLastErrorMessage();
                return error.isEmpty() ? Localized(QStringLiteral("findnotconnected")) : error;
            }
            return SearchSchema(
                connection, search, classes, shared->stop, [&](const ObjectCount &found, qint64 total) {
                    Match match{found.object, found.count, found.error};
                    const bool listed = match.count > 0 || !match.error.isEmpty();
                    ticket.toOwner([window, match, listed, total, pattern = found.patternError] {
                        window->m_objectSearched = true;
                        if (pattern)
                            return window->showPatternError(match.error);
                        if (listed)
                            window->addMatch(match);
                        window->showTotal(total);
                    });
                });
        },
        [this](const QString &error) { finished(error); });
}

void DatabaseFindWindow::addMatch(const Match &match)
{
    m_matches << match;
    if (!match.error.isEmpty())
        ++m_failedObjects;
    const QString value = match.error.isEmpty() ? QString::number(match.count) : match.error;
    auto *item = new QListWidgetItem(match.object.view ? m_viewImage : m_tableImage,
                                     match.object.name + QStringLiteral(" (") + value + QLatin1Char(')'));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    resultgrid->addItem(item);
}

void DatabaseFindWindow::showTotal(qint64 total)
{
    // An object that could not be counted is no zero: the total says that part of the schema is missing.
    if (m_failedObjects > 0)
        ShowMessage(lblNumOfMatches,
                    LocalizedWithArguments(QStringLiteral("findpartial"),
                                           {QString::number(total), QString::number(m_failedObjects)}));
    else if (total >= 2)
        ShowMessage(lblNumOfMatches,
                    LocalizedWithArguments(QStringLiteral("numofmatches"), {QString::number(total)}));
    else if (total == 1)
        ShowMessage(lblNumOfMatches, QStringLiteral("1 ") + Localized(QStringLiteral("lowercasematch")));
    else
        ShowMessage(lblNumOfMatches, Localized(QStringLiteral("notFound")));
}

// One line for the expression every object would refuse, in place of an error per object.
void DatabaseFindWindow::showPatternError(const QString &serverError)
{
    ShowMessage(lblNumOfMatches, LocalizedWithArguments(QStringLiteral("findbadpattern"), {serverError}));
}

// A search that could not go on is told once, in place of the count: never "0 matches" for a schema
// that was not searched.
void DatabaseFindWindow::finished(const QString &error)
{
    m_finding = false;
    setIdle(true);
    // A schema without objects ends as a search that found nothing does.
    if (error.isEmpty() && !m_objectSearched && !m_shared->stop.load())
        ShowMessage(lblNumOfMatches, Localized(QStringLiteral("notFound")));
    if (!error.isEmpty())
        ShowMessage(lblNumOfMatches, LocalizedWithArguments(QStringLiteral("findfailed"), {error}));
}

void DatabaseFindWindow::openMatch(int row)
{
    if (row < 0 || row >= m_matches.size())
        return;
    // The query tab's session has none of the search's letter-case rule: the statement carries it.
    Search search = currentSearch();
    search.foldCase =
        search.ignoreCase && !SessionStatements(m_shared->connection.get(), search.ignoreCase).isEmpty();
    const QString statement =
        ObjectStatement(m_matches[row].object, true, search, m_classes, m_shared->connection.get());
    if (statement.isEmpty())
        return;
    QueryView *tab = QueryView::initWithSQLHolder(statement, m_schema);
    tab->view(); // the editor formats once it exists
    tab->formatSQL();
    TabControlViewManager::sharedInstance()->addTabByViewController(tab);
    tab->runSQL();
}

void DatabaseFindWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape stops a running search, as Return starts one; with none running it closes the window,
    // as a dialog's Escape does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_finding)
            FindButton();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DatabaseFindWindow::closeEvent(QCloseEvent *event)
{
    // The worker ends after the running statement and touches nothing of the closed window; the
    // window's destruction waits for it.
    m_generation.dropAll();
    m_shared->stop.store(true);
    m_shared->connection->stopQuery();
    QWidget::closeEvent(event);
}

namespace {

// Centred on the screen, then placed by the frame the user defaults keep under the window's name; the
// window never writes that frame itself.
void PlaceByFrameOrCentre(QWidget *window)
{
    if (PlaceWindowByStoredFrame(window, window->objectName()))
        return;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace

void InstallDatabaseFind()
{
    SetDatabaseFindOpener([](const std::shared_ptr<TAdmSchema> &schema) {
        auto *window = new DatabaseFindWindow(schema);
        PlaceByFrameOrCentre(window);
        window->show();
        window->raise();
        return true;
    });
}
