#pragma once

// A command-line console on one connection: prompts, typed statements collected over lines until a
// terminator (the delimiter, "\G" for vertical records, "\E" for the explain operation), run one at a
// time on a detached worker thread over the console's own connection, and printed as text tables.
// The worker writes to the screen only through ConsoleOutputProxy (each call on the main thread).

#include "platform/Task.h"
#include "query/NSLineIndexedTextViewProxy.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <deque>
#include <memory>

class SQLConnection;
class ServerConsole;
struct ServerConsoleSession;

// The statement history: oldest first; the newest entry is not repeated; at most limit - 1 entries.
class ConsoleHistory
{
public:
    explicit ConsoleHistory(uint64_t limit) : m_limit(limit) {}
    void record(const QString &statement);
    const std::deque<QString> &entries() const { return m_entries; }

private:
    std::deque<QString> m_entries;
    uint64_t m_limit;
};

// The console's screen: Courier 12, wrapping at any character, plain text; its key commands, pastes,
// drops and input methods go through the console's rules.
class ConsoleScreen : public QPlainTextEdit
{
public:
    explicit ConsoleScreen(ServerConsole *console);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    ServerConsole *m_console;
};

// Whether a line typed alone ("exit", "quit" or "\q", with or without the delimiter) closes the console.
bool IsConsoleExitCommand(const QString &line, const QString &delimiter);

class ServerConsole : public QWidget
{
    Q_OBJECT
public:
    explicit ServerConsole(QWidget *parent = nullptr);
    ~ServerConsole() override;

    // The console's own connection (server type 0 until settings are copied into it).
    SQLConnection *connection() const;
    void setConnectionSettingsFrom(SQLConnection *source);
    void setServerName(const QString &name) { m_serverName = name; }
    // Shows the window's title and logs on off the main thread; the first prompt comes once the
    // log-on ended, after the server's message when it failed.
    void PrepareShow();

    // Key commands of the screen; true when handled.
    enum class Command { InsertNewline, MoveUp, MoveDown, MoveLeft, DeleteBackward, MoveToBeginningOfLine };
    bool doCommandBySelector(Command command);
    void moveToEndOfInput();
    void AfterSendCommand();
    void TrimBigHistory();

    // State the tests and the window read.
    uint64_t inputStart() const { return m_lngInputPosIndex; }
    QString delimiter() const { return m_sDelimiter; }
    const std::deque<QString> &history() const { return m_deqCommandHistory.entries(); }
    bool isRunning() const;
    NSLineIndexedTextViewProxy *lineIndexedOutput() const { return linesOfText.get(); }

    ConsoleScreen *screen = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // windowDidBecomeKey: the console has no menus of its own, so the main menus are the defaults.
    void changeEvent(QEvent *event) override;

private:
    friend class ConsoleScreen;
    void loggedOn(const QString &error);
    void submitLine();
    QString inputText() const;
    void showInput(const QString &text);
    void printPrompt(const QString &prompt);
    void beforeChange(bool inserting);
    void guardCaret(int oldPosition);

    std::unique_ptr<NSLineIndexedTextViewProxy> linesOfText;
    uint64_t m_lngInputPosIndex = 0;
    QString m_bufferedQuery;
    QString m_bufferedLine;
    uint64_t m_numBufferedQuery = 0;
    ConsoleHistory m_deqCommandHistory{200};
    uint64_t m_idxCurHistory = 0;
    uint64_t m_idxBufferedHistory;
    bool m_fDirtyFlag = false;
    QString m_sPS1;
    QString m_sPS2;
    QString m_sDelimiter = QStringLiteral(";");
    QString m_serverName;
    std::shared_ptr<ServerConsoleSession> m_session;
    TaskGeneration m_commands; // a statement's run on a thread of its own
    int m_lastCaret = 0;
    bool m_guarding = false;
    bool m_isMenuSource = false;
};
