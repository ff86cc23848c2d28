#include "query/ServerConsole.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLDatasetField.h"
#include "access/SQLResult.h"
#include "mainwindow/MainWindowServices+Menus.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <atomic>

namespace {

constexpr uint64_t kNoSavedInput = static_cast<uint64_t>(INT64_MAX);
constexpr uint64_t kKeptLines = 1000;
constexpr uint64_t kFetchBlock = 1000;

QString ServerKindName(int serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
        return QStringLiteral("MySQL");
    case kServerTypeMariaDB:
        return QStringLiteral("MariaDB");
    case kServerTypePostgreSQL:
        return QStringLiteral("PostgreSQL");
    case kServerTypeOracle:
        return QStringLiteral("Oracle");
    case kServerTypeSQLite:
        return QStringLiteral("Sqlite");
    case kServerTypeSQLServer:
        return QStringLiteral("SQL Server");
    default:
        return QString("");
    }
}

QString TimingText(double seconds)
{
    return Localized(QStringLiteral("fmtConsoleTiming"))
        .replace(QStringLiteral("%.2f"), QString::number(seconds, 'f', 2));
}

// The last occurrence of the terminator counts when only white space follows it in the line.
qsizetype TerminatorAt(const QString &line, const QString &terminator)
{
    if (terminator.isEmpty())
        return -1;
    const qsizetype at = line.lastIndexOf(terminator);
    if (at < 0)
        return -1;
    for (qsizetype i = at + terminator.size(); i < line.size(); ++i)
        if (!line.at(i).isSpace())
            return -1;
    return at;
}

// What a failed log-on prints: the server's message, or the generic one when the driver gave none.
QString LogOnError(SQLConnection &c)
{
    const QString error = c.getLastErrorMessage();
    return (error.isEmpty() ? Localized(QStringLiteral("connectionfail")) : error) + u'\n';
}

} // namespace

void ConsoleHistory::record(const QString &statement)
{
    if (!m_entries.empty() && m_entries.back() == statement)
        return;
    if (m_entries.size() + 1 == m_limit)
        m_entries.pop_front();
    m_entries.push_back(statement);
}

// What the worker shares with the window; the worker keeps it alive until it ends.
struct ServerConsoleSession
{
    QPointer<ServerConsole> window;
    std::unique_ptr<SQLConnection> mySQLConnection = std::make_unique<SQLConnection>(0);
    std::atomic<bool> m_fRunning{false};
    std::atomic<bool> m_fTermSignal{false};
    std::atomic<bool> m_fStopSignal{false};

    ConsoleOutputProxy proxy{
        [this]() -> NSLineIndexedTextViewProxy * { return window ? window->lineIndexedOutput() : nullptr; }};

    void SendCommand(const QString &statement, bool verticalOutput, int counter);
    void ProcessMySQLQuery(const QString &statement, bool columnMajorOutput);
    void ExplainMySQLQuery(const QString &) {}
};

namespace {

class ProxySink : public ConsoleSink
{
public:
    explicit ProxySink(ServerConsoleSession *session) : m_session(session) {}
    void print(const QString &text) override { m_session->proxy.addText(text); }
    bool shouldAbandon() override
    {
        return m_session->m_fStopSignal.load() || m_session->m_fTermSignal.load();
    }
    void redisplay() override { m_session->proxy.displayIfNeeded(); }
    double widthInCells(const QString &text) override { return m_session->proxy.widthInCells(text); }

private:
    ServerConsoleSession *m_session;
};

} // namespace

void ServerConsoleSession::SendCommand(const QString &statement, bool verticalOutput, int counter)
{
    for (int i = 0; i < counter; ++i)
        ProcessMySQLQuery(statement, verticalOutput);
}

void ServerConsoleSession::ProcessMySQLQuery(const QString &statement, bool columnMajorOutput)
{
    if (m_fTermSignal.load())
        return;
    m_fStopSignal = false;
    QElapsedTimer started;
    started.start();
    SQLConnection *c = mySQLConnection.get();
    // A session the server ended, or a log-on that failed, is opened again first: the server may be
    // back since.
    if (!c->connect()) {
        proxy.addText(LogOnError(*c));
        return;
    }
    std::unique_ptr<SQLResult> result = c->queryString(statement);
    ProxySink sink(this);
    ConsoleResultPrinter printer(
        &sink, [c](const char *bytes, uint64_t length) { return c->stringWithCString(bytes, length); });
    // The message printed with the last result, so that the closing message does not repeat it: the
    // error state need not change when the connection is asked for the next result.
    QString lastPrinted;
    bool stopped = false;
    const auto warningLine = [](const QString &warning) {
        return Localized(QStringLiteral("warning")) + QStringLiteral(": ") + warning + u'\n';
    };
    for (;;) {
        lastPrinted.clear();
        ConsoleResultColumns columns;
        tabu_table rows{nullptr, 0, 0};
        QString cut;
        if (result) {
            for (const SQLDatasetField &field : result->fetchFields()) {
                columns.names << field.getComposedName();
                columns.nullable << field.allownull;
            }
            tabu_table_init_rows(&rows, static_cast<uint32_t>(columns.names.size()));
            RowReader reader(std::move(result));
            while (reader.nextBlock(&rows, kFetchBlock) > 0 && !m_fTermSignal.load()) {
            }
            // Rows cut part-way are no table: the cut is told as the statement's error.
            if (reader.outcome().isCut())
                cut = reader.outcome().error();
        }
        auto freeRows = [&rows] { tabu_table_free(rows); };
        if (m_fTermSignal.load()) {
            freeRows();
            stopped = true;
            break;
        }
        QString error = c->getLastErrorMessage();
        if (error.isEmpty())
            error = cut;
        const QString warning = c->getLastWarningMessage();
        const double seconds = started.nsecsElapsed() / 1e9;
        bool goOn = true;
        if (!error.isEmpty()) {
            proxy.addText(error + u'\n');
            goOn = false;
        } else if (!warning.isEmpty()) {
            lastPrinted = warningLine(warning);
            proxy.addText(lastPrinted);
        } else if (columns.names.isEmpty()) {
            proxy.addText(QStringLiteral("Query OK, %1 rows affected").arg(c->getLastAffectedRows()) +
                          QStringLiteral(" %1\n").arg(TimingText(seconds)) + u'\n');
        } else if (m_fStopSignal.load()) {
            goOn = false;
        } else {
            const bool shown = columnMajorOutput ? printer.displayVertical(columns, rows)
                                                 : printer.displayTable(columns, rows);
            if (shown)
                proxy.addText(QStringLiteral(" %1\n\n").arg(TimingText(seconds)));
            goOn = shown && !m_fStopSignal.load() && !m_fTermSignal.load();
        }
        freeRows();
        if (!goOn) {
            stopped = true;
            break;
        }
        if (!c->readNextResult())
            break;
        result = c->grabPendingResult();
        started.restart();
    }
    if (!stopped) {
        // What the server said after the last result, unless it was said with that result.
        const QString error = c->getLastErrorMessage();
        const QString warning = c->getLastWarningMessage();
        const QString closing = !error.isEmpty()     ? error + u'\n'
                                : !warning.isEmpty() ? warningLine(warning)
                                                     : QString();
        if (!closing.isEmpty() && closing != lastPrinted)
            proxy.addText(closing);
    }
    if (m_fTermSignal.load())
        c->disconnect();
}

ConsoleScreen::ConsoleScreen(ServerConsole *console) : m_console(console)
{
    QFont courier(QStringLiteral("Courier"), 12);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setKerning(false);
    setFont(courier);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setUndoRedoEnabled(false);
}

void ConsoleScreen::keyPressEvent(QKeyEvent *event)
{
    using Command = ServerConsole::Command;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    auto command = [&]() -> std::optional<Command> {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Command::InsertNewline;
        case Qt::Key_Up:
            return Command::MoveUp;
        case Qt::Key_Down:
            return Command::MoveDown;
        case Qt::Key_Left:
            return plain ? std::optional(Command::MoveLeft) : std::nullopt;
        case Qt::Key_Backspace:
            return Command::DeleteBackward;
        case Qt::Key_Home:
            return Command::MoveToBeginningOfLine;
        default:
            return std::nullopt;
        }
    }();
    if (command && m_console->doCommandBySelector(*command))
        return;
    // A run or the log-on holds the screen: the view copies and moves, nothing typed goes into it.
    if (!isReadOnly() &&
        (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete || !event->text().isEmpty()))
        m_console->beforeChange(!event->text().isEmpty() && event->key() != Qt::Key_Delete);
    QPlainTextEdit::keyPressEvent(event);
}

void ConsoleScreen::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    m_console->beforeChange(true);
    if (source && source->hasText())
        insertPlainText(source->text());
}

void ConsoleScreen::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly())
        return;
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty())
        m_console->beforeChange(true);
    QPlainTextEdit::inputMethodEvent(event);
}

ServerConsole::ServerConsole(QWidget *parent)
    : QWidget(parent, Qt::Window), m_idxBufferedHistory(kNoSavedInput),
      m_session(std::make_shared<ServerConsoleSession>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_session->window = this;
    screen = new ConsoleScreen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    resize(720, 480);
    connect(screen, &QPlainTextEdit::cursorPositionChanged, this, [this] { guardCaret(m_lastCaret); });
}

ServerConsole::~ServerConsole()
{
    m_session->m_fTermSignal = true;
    m_session->window = nullptr;
    // The main controller must not keep a menu source that is gone.
    if (m_isMenuSource)
        if (MainWindowMenuServices *main = MainWindowMenuServices::shared())
            main->setMainMenuSource(nullptr);
}

SQLConnection *ServerConsole::connection() const
{
    return m_session->mySQLConnection.get();
}

void ServerConsole::setConnectionSettingsFrom(SQLConnection *source)
{
    CopyConnectionConfig(m_session->mySQLConnection.get(), source);
}

bool ServerConsole::isRunning() const
{
    return m_session->m_fRunning.load();
}

void ServerConsole::PrepareShow()
{
    SQLConnection *c = connection();
    const QString address = c->address() ? c->address()->connectionName() : QString();
    setWindowTitle(QStringLiteral("%1 - %2 (%3)")
                       .arg(Localized(QStringLiteral("console")), ServerKindName(c->serverType()), address));
    linesOfText = std::make_unique<NSLineIndexedTextViewProxy>(screen);
    screen->clear();
    // Every server type gets the Oracle prompts.
    m_sPS1 = QStringLiteral("sql> ");
    m_sPS2 = QStringLiteral("  -> ");
    if (c->serverType() == kServerTypeSQLServer)
        m_sDelimiter = QStringLiteral("go");
    // The log-on runs as a command does: nothing is typed or sent until it ended, and its failure is
    // the first thing the screen says.
    m_session->m_fRunning = true;
    screen->setReadOnly(true);
    RunDetached<QString>(
        this, m_commands,
        [session = m_session](const TaskTicket &) {
            SQLConnection *connection = session->mySQLConnection.get();
            const QString error = connection->connect() ? QString() : LogOnError(*connection);
            if (session->m_fTermSignal.load())
                connection->disconnect();
            return error;
        },
        [this](const QString &error) { loggedOn(error); });
}

void ServerConsole::loggedOn(const QString &error)
{
    screen->setReadOnly(false);
    if (!error.isEmpty())
        linesOfText->addText(error);
    printPrompt(m_sPS1);
    m_session->m_fRunning = false;
    m_session->m_fStopSignal = false;
}

void ServerConsole::printPrompt(const QString &prompt)
{
    linesOfText->addText(prompt);
    m_lngInputPosIndex = linesOfText->length();
    moveToEndOfInput();
}

QString ServerConsole::inputText() const
{
    const QString text = screen->document()->toPlainText();
    return text.mid(static_cast<qsizetype>(m_lngInputPosIndex));
}

void ServerConsole::moveToEndOfInput()
{
    QTextCursor cursor = screen->textCursor();
    if (cursor.position() == static_cast<int>(linesOfText->length()) && !cursor.hasSelection())
        return;
    cursor.movePosition(QTextCursor::End);
    screen->setTextCursor(cursor);
}

void ServerConsole::showInput(const QString &text)
{
    QTextCursor cursor(screen->document());
    cursor.setPosition(static_cast<int>(m_lngInputPosIndex));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    moveToEndOfInput();
    screen->verticalScrollBar()->setValue(screen->verticalScrollBar()->maximum());
    m_fDirtyFlag = false;
}

void ServerConsole::beforeChange(bool inserting)
{
    // A change that starts in the output goes to the end of the input instead.
    const QTextCursor cursor = screen->textCursor();
    if (static_cast<uint64_t>(cursor.selectionStart()) < m_lngInputPosIndex) {
        QTextCursor end = cursor;
        end.movePosition(QTextCursor::End);
        screen->setTextCursor(end);
    }
    if (inserting)
        m_fDirtyFlag = true;
}

void ServerConsole::guardCaret(int oldPosition)
{
    if (m_guarding)
        return;
    QTextCursor cursor = screen->textCursor();
    if (!cursor.hasSelection() && static_cast<uint64_t>(cursor.position()) < m_lngInputPosIndex) {
        m_guarding = true;
        if (static_cast<uint64_t>(oldPosition) >= m_lngInputPosIndex &&
            oldPosition <= screen->document()->characterCount() - 1)
            cursor.setPosition(oldPosition);
        else
            cursor.movePosition(QTextCursor::End);
        screen->setTextCursor(cursor);
        m_guarding = false;
    }
    m_lastCaret = screen->textCursor().position();
}

bool ServerConsole::doCommandBySelector(Command command)
{
    const uint64_t entries = m_deqCommandHistory.entries().size();
    const uint64_t caret = static_cast<uint64_t>(screen->textCursor().position());
    auto saveEdited = [&] {
        if (!m_fDirtyFlag)
            return;
        m_bufferedLine = inputText();
        m_idxBufferedHistory = m_idxCurHistory;
    };
    auto entryAt = [&](uint64_t i) {
        if (i == m_idxBufferedHistory)
            return m_bufferedLine;
        if (i == entries)
            return QString("");
        return m_deqCommandHistory.entries().at(i);
    };
    // While a command runs (or the log-on) the screen is its output's: Return asks it to stop, and the
    // history and Backspace change nothing.
    if (m_session->m_fRunning.load() && command != Command::MoveLeft &&
        command != Command::MoveToBeginningOfLine) {
        if (command == Command::InsertNewline)
            submitLine();
        return true;
    }
    switch (command) {
    case Command::InsertNewline:
        submitLine();
        return true;
    case Command::MoveUp:
        if (m_idxCurHistory == 0) {
            QApplication::beep();
            return true;
        }
        saveEdited();
        --m_idxCurHistory;
        showInput(entryAt(m_idxCurHistory));
        return true;
    case Command::MoveDown:
        if (m_idxCurHistory >= entries) {
            QApplication::beep();
            return true;
        }
        saveEdited();
        ++m_idxCurHistory;
        showInput(entryAt(m_idxCurHistory));
        return true;
    case Command::MoveLeft:
        if (caret == m_lngInputPosIndex) {
            QApplication::beep();
            return true;
        }
        return false;
    case Command::DeleteBackward:
        if (caret > m_lngInputPosIndex && !screen->textCursor().hasSelection())
            return false;
        if (screen->textCursor().hasSelection() &&
            static_cast<uint64_t>(screen->textCursor().selectionStart()) >= m_lngInputPosIndex)
            return false;
        moveToEndOfInput();
        if (linesOfText->length() > m_lngInputPosIndex) {
            QTextCursor cursor = screen->textCursor();
            cursor.deletePreviousChar();
            m_fDirtyFlag = true;
        }
        return true;
    case Command::MoveToBeginningOfLine: {
        QTextCursor cursor = screen->textCursor();
        cursor.setPosition(static_cast<int>(m_lngInputPosIndex));
        screen->setTextCursor(cursor);
        return true;
    }
    }
    return false;
}

// The ways out of a command line, typed alone on the first line of a statement.
bool IsConsoleExitCommand(const QString &line, const QString &delimiter)
{
    QString word = line.trimmed();
    if (!delimiter.isEmpty() && word.endsWith(delimiter))
        word = word.left(word.size() - delimiter.size()).trimmed();
    static const QStringList ways{QStringLiteral("exit"), QStringLiteral("quit"), QStringLiteral("\\q")};
    return ways.contains(word, Qt::CaseInsensitive);
}

void ServerConsole::submitLine()
{
    if (m_session->m_fRunning.load()) {
        m_session->m_fStopSignal = true;
        return;
    }
    m_bufferedLine = inputText();
    m_bufferedQuery += m_bufferedLine;
    ++m_numBufferedQuery;
    moveToEndOfInput();
    linesOfText->addText(QStringLiteral("\n"));
    auto idle = [this](const QString &prompt) {
        printPrompt(prompt);
        m_fDirtyFlag = false;
        m_idxBufferedHistory = kNoSavedInput;
    };
    if (m_bufferedQuery.trimmed().isEmpty()) {
        m_bufferedQuery.clear();
        m_numBufferedQuery = 0;
        idle(m_sPS1);
        return;
    }
    if (m_numBufferedQuery == 1 && IsConsoleExitCommand(m_bufferedQuery, m_sDelimiter)) {
        m_bufferedQuery.clear();
        m_numBufferedQuery = 0;
        close();
        return;
    }
    const QStringList words =
        m_bufferedQuery.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.first().compare(QStringLiteral("delimiter"), Qt::CaseInsensitive) == 0 &&
        !m_bufferedQuery.contains(u'\n') && !m_bufferedQuery.contains(u'\r')) {
        if (words.size() > 1)
            m_sDelimiter = words.at(1); // without a second word the delimiter stays
        m_deqCommandHistory.record(m_bufferedQuery);
        m_idxCurHistory = m_deqCommandHistory.entries().size();
        m_bufferedQuery.clear();
        m_numBufferedQuery = 0;
        idle(m_sPS1);
        return;
    }
    enum class Kind { Explain, Vertical, Table };
    const std::pair<QString, Kind> terminators[] = {{QStringLiteral("\\E"), Kind::Explain},
                                                    {QStringLiteral("\\G"), Kind::Vertical},
                                                    {m_sDelimiter, Kind::Table}};
    qsizetype at = -1;
    Kind kind = Kind::Table;
    for (const auto &[terminator, k] : terminators) {
        at = TerminatorAt(m_bufferedLine, terminator);
        if (at >= 0) {
            kind = k;
            break;
        }
    }
    if (at < 0) {
        m_bufferedQuery += u'\n';
        idle(m_sPS2);
        return;
    }
    m_deqCommandHistory.record(m_bufferedQuery);
    m_idxCurHistory = m_deqCommandHistory.entries().size();
    const QString statement = m_bufferedQuery.left(m_bufferedQuery.size() - m_bufferedLine.size() + at);
    m_session->m_fRunning = true;
    // As during the log-on, nothing is typed while the command runs: text typed now would land in its
    // output and be lost as input.
    screen->setReadOnly(true);
    screen->setUpdatesEnabled(false);
    // The run holds the session; its end comes back only while the console lives.
    RunDetached<bool>(
        this, m_commands,
        [session = m_session, statement, kind](const TaskTicket &) {
            if (kind == Kind::Explain)
                session->ExplainMySQLQuery(statement);
            else
                session->SendCommand(statement, kind == Kind::Vertical, 1);
            return true;
        },
        [this](bool) { AfterSendCommand(); });
}

void ServerConsole::AfterSendCommand()
{
    // Updates come back before the prompt is printed, so that printing it scrolls to it.
    screen->setUpdatesEnabled(true);
    screen->setReadOnly(false);
    if (!m_session->m_fTermSignal.load()) {
        if (m_session->m_fStopSignal.load())
            linesOfText->addText(QStringLiteral("^C\n"));
        TrimBigHistory();
        m_bufferedQuery.clear();
        m_numBufferedQuery = 0;
        printPrompt(m_sPS1);
    }
    m_session->m_fRunning = false;
    m_fDirtyFlag = false;
    m_idxBufferedHistory = kNoSavedInput;
}

void ServerConsole::TrimBigHistory()
{
    if (m_lngInputPosIndex == 0)
        return;
    linesOfText->addText(QString(""));
    const uint64_t lines = linesOfText->numberOfLines();
    if (lines > kKeptLines + 1) {
        m_lngInputPosIndex = 0;
        linesOfText->deleteCharactersInRange(0, linesOfText->startIndexForLine(lines - kKeptLines));
    }
    m_lngInputPosIndex = linesOfText->length();
}

void ServerConsole::closeEvent(QCloseEvent *event)
{
    // A running worker stops printing at its next check and disconnects; it holds the session.
    m_session->m_fTermSignal = true;
    event->accept();
}

void ServerConsole::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (MainWindowMenuServices *main = MainWindowMenuServices::shared()) {
            main->setMainMenuSource(this);
            m_isMenuSource = true;
            main->refreshMainMenu();
        }
    }
    QWidget::changeEvent(event);
}
