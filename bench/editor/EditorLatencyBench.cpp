// What the user waits for when completing in a long Oracle package body, in a real editor widget: the
// engine's request exactly as the editor makes it (the statement split out of the whole text, the
// closers of the blocks it leaves open, the parse for the caret, the candidates), p99 over carets spread
// through the body; the names job the editor runs after each edit; and a letter typed to the list
// open (the autocompletion delay included), the worst of a few keys; the peak memory over letters typed
// after the body's END against the text's own. At 1,000, 10,000 and 30,000 lines
// (200 in the smoke run; other sizes in lines as arguments, --stretch for the stretch steps alone), with the
// peak resident memory after each size. Then, per size, the longest stretch the GUI thread did not turn its
// event loop (aim: under 50 ms) while the body is pasted into an empty editor with Ctrl+V, while a file of it
// is opened into a fresh editor, and at the first Ctrl+End after that open, each step until the whole text is
// coloured with the names the engine read in it (the restyle their arrival brings included).

#include "query/editor/EngineCandidateRuns.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/support/BenchSize.h"
#include "support/EngineNamesSource.h"
#include "support/EventLoopProbe.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

using SB = QsciScintillaBase;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop until the condition holds, waking at least every millisecond so the moment it
// comes true is seen; answers the condition.
template <class Condition> bool waitFor(Condition &&condition, qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!condition() && clock.elapsed() < milliseconds) {
        wake.start(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return condition();
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The status line's value in MB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double statusMegabytes(const char *key)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, key, length) == 0 && line[length] == ':')
            kilobytes = std::atof(line + length + 1);
    std::fclose(status);
    return kilobytes / 1024.0;
}

// From here the peak resident size ("VmHWM") counts anew; false where the system does not allow it.
bool restartPeak()
{
    std::FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

// A package body of about `lines` lines: a cursor and a global, then procedures of 25 lines each, with
// declarations, a query with aliases, nested IF, LOOP and CASE, and assignments.
QString packageBody(int lines)
{
    QString text =
        "CREATE OR REPLACE PACKAGE BODY big_pkg AS\n  g_rate NUMBER := 1.5;\n"
        "  CURSOR c_emp(p_dept NUMBER) IS SELECT e.empno, e.sal FROM emp e WHERE e.deptno = p_dept;\n";
    for (int m = 0; m * 25 < lines; ++m)
        text += QString("  PROCEDURE proc_%1(p_limit IN NUMBER, p_name IN VARCHAR2) IS\n"
                        "    v_total NUMBER := 0;\n"
                        "    v_name VARCHAR2(100);\n"
                        "  BEGIN\n"
                        "    SELECT COUNT(*) INTO v_total FROM emp e JOIN dept d ON e.deptno = d.deptno\n"
                        "      WHERE e.sal > p_limit AND d.dname = p_name;\n"
                        "    FOR r IN c_emp(10) LOOP\n"
                        "      IF r.sal > p_limit THEN\n"
                        "        v_total := v_total + r.sal;\n"
                        "      ELSIF r.sal > 100 THEN\n"
                        "        v_total := v_total - 1;\n"
                        "      ELSE\n"
                        "        v_name := 'low';\n"
                        "      END IF;\n"
                        "      CASE WHEN v_total > 1000 THEN\n"
                        "        v_name := 'high';\n"
                        "      ELSE\n"
                        "        v_name := p_name;\n"
                        "      END CASE;\n"
                        "    END LOOP;\n"
                        "    UPDATE emp x SET x.sal = x.sal * g_rate WHERE x.empno = %1;\n"
                        "    v_total := v_total * 2;\n"
                        "  EXCEPTION\n"
                        "    WHEN OTHERS THEN v_total := 0;\n"
                        "  END proc_%1;\n")
                    .arg(m);
    return text + "END big_pkg;\n";
}

// Just after every ":= " of the text, `count` of them evenly spread.
std::vector<int> caretsOf(const QString &text, size_t count)
{
    std::vector<int> all;
    for (qsizetype at = text.indexOf(":= "); at >= 0; at = text.indexOf(":= ", at + 3))
        all.push_back(static_cast<int>(at + 3));
    std::vector<int> carets;
    for (size_t i = 0; i < count && !all.empty(); ++i)
        carets.push_back(all[i * all.size() / count]);
    return carets;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void runSize(int lines)
{
    const QString text = packageBody(lines);
    const int textLines = static_cast<int>(text.count('\n'));
    const bool smoke = korvane::bench::SmokeRun();

    // The names job as the editor's worker runs it, on an engine of its own.
    {
        KParser *parser = kparser_create(kServerTypeOracle);
        kparser_set_version(parser, 112040);
        KSplitter *splitter = ksplitter_create(kServerTypeOracle);
        const QByteArray bytes = text.toUtf8();
        const Clock::time_point start = Clock::now();
        const QStringList names = EngineNamesIn(parser, splitter, kServerTypeOracle, bytes);
        std::printf("names job %d lines: %.1f ms (%lld names)\n", textLines, millisecondsSince(start),
                    static_cast<long long>(names.size()));
        kparser_free(parser);
        ksplitter_free(splitter);
    }

    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    EngineNamesSource source(true); // the language keywords too, as a query tab lists
    editor.setSuggestionListSource(&source);
    editor.setString(text);
    editor.resize(800, 500);
    editor.show();
    editor.scintillaView()->setFocus();
    QTest::qWait(300);

    // The request as the editor makes it, on the calling thread: every step the worker runs.
    std::vector<double> requests;
    size_t answered = 0;
    for (const int caret : caretsOf(text, smoke ? 10 : 60)) {
        editor.setSelectedRange(KorvaneRange{caret, 0});
        const Clock::time_point start = Clock::now();
        const auto candidates = editor.objectPossibleIdents("");
        requests.push_back(millisecondsSince(start));
        answered += candidates && !candidates->isEmpty() ? 1 : 0;
    }
    std::printf("editor request p99 %d lines: %.1f ms (p50 %.1f ms, %zu carets, %zu answered)\n", textLines,
                percentile(requests, 0.99), percentile(requests, 0.5), requests.size(), answered);

    // A letter typed as the user types it: the edit starts the names job's timer and the completion
    // timer; the list opens from the worker's answer. The editor rests between keys, as after a pause;
    // the letter is taken back after each.
    const int delay = static_cast<int>(editor.autocompleteDelay() * 1000);
    std::vector<double> keys;
    for (const int caret : caretsOf(text, smoke ? 2 : 5)) {
        editor.setSelectedRange(KorvaneRange{caret, 0});
        QTest::qWait(smoke ? 500 : 3000);
        const Clock::time_point start = Clock::now();
        QTest::keyClick(editor.scintillaView(), 'v');
        const bool open = waitFor(
            [&] { return editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0; }, 30000);
        keys.push_back(open ? millisecondsSince(start) : -1);
        QTest::keyClick(editor.scintillaView(), Qt::Key_Escape);
        QTest::keyClick(editor.scintillaView(), Qt::Key_Backspace);
    }
    // Letters typed after the body's END, where the word and the body make one statement: the peak over
    // the requests (the names job an edit starts included) against what the editor holds with the text.
    const int requestsAfterEnd = smoke ? 3 : 20;
    int afterEndOpened = 0;
    QTest::qWait(smoke ? 500 : 2000);
    const double textAlone = statusMegabytes("VmRSS");
    const bool peakRestarted = restartPeak();
    for (int i = 0; i < requestsAfterEnd; ++i) {
        editor.setSelectedRange(
            KorvaneRange{static_cast<intptr_t>(editor.scintillaView()->textBytes().size()), 0});
        QTest::keyClick(editor.scintillaView(), 'v');
        afterEndOpened += waitFor(
            [&] { return editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0; }, 30000);
        QTest::keyClick(editor.scintillaView(), Qt::Key_Escape);
        QTest::keyClick(editor.scintillaView(), Qt::Key_Backspace);
        QTest::qWait(400);
    }
    std::printf(
        "after the end %d lines: peak resident %.0f MB over %d requests (%d lists), %.0f MB with the text "
        "alone%s\n",
        textLines, statusMegabytes("VmHWM"), requestsAfterEnd, afterEndOpened, textAlone,
        peakRestarted ? "" : " (the peak could not be restarted: the whole run's)");
    const bool allOpened = std::find(keys.begin(), keys.end(), -1.0) == keys.end();
    std::printf(
        "key to list %d lines: %.0f ms (autocompletion delay %d ms, worst of %zu keys%s); peak resident "
        "%.0f MB\n",
        textLines, percentile(keys, 1.0), delay, keys.size(), allOpened ? "" : ", a list never opened",
        peakResidentMegabytes());
    std::fflush(stdout);
    if (!allOpened)
        std::printf("ERROR OCCURRED: the completion list did not open\n");
}

// Every line styled, with the names the engine read in the text: the end of styling reached the text's end
// and nothing waits to be styled again.
bool wholeTextStyled(KRVQueryEditor &editor)
{
    KorvaneScintillaView *view = editor.scintillaView();
    return !view->sqlLexer()->keywordSet(7).empty() &&
           view->getGeneralProperty(SB::SCI_GETENDSTYLED) >= view->getGeneralProperty(SB::SCI_GETLENGTH) &&
           !view->sqlLexer()->hasPendingStyling();
}

// Acts, turns the event loop until done holds (bounded), then prints the step's longest stretch. The rests
// before and after turn the loop every millisecond: QTest::qWait sleeps 10 ms between its turns, which the
// watch would take for the program's.
void stretchStep(const char *step, int textLines, const std::function<void()> &act,
                 const std::function<bool()> &done)
{
    EventLoopProbe watch;
    const auto rest = [] { waitFor([] { return false; }, 50); };
    rest();
    watch.take();
    const Clock::time_point start = Clock::now();
    act();
    const bool ended = waitFor(done, 120000);
    const double took = millisecondsSince(start);
    rest();
    std::printf("%s %d lines: took %.0f ms, longest_stretch_ms: %lld%s\n", step, textLines, took,
                static_cast<long long>(watch.take()), ended ? "" : " (did not end)");
    std::fflush(stdout);
    if (!ended)
        std::printf("ERROR OCCURRED: %s did not end\n", step);
}

void showEditor(KRVQueryEditor &editor)
{
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    editor.resize(800, 500);
    editor.show();
    editor.scintillaView()->setFocus();
}

void stretchSteps(int lines)
{
    const QString text = packageBody(lines);
    const int textLines = static_cast<int>(text.count('\n'));
    {
        KRVQueryEditor editor;
        showEditor(editor);
        QTest::qWait(100);
        QApplication::clipboard()->setText(text);
        stretchStep(
            "paste", textLines,
            [&] { QTest::keyClick(editor.scintillaView(), Qt::Key_V, Qt::ControlModifier); },
            [&] { return editor.scintillaView()->lines() > textLines && wholeTextStyled(editor); });
    }
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/body.sql";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            std::printf("ERROR OCCURRED: cannot write %s\n", qPrintable(path));
            return;
        }
    }
    // The file opened into a query tab's editor, shown with its language: Ctrl+End as the next event after
    // the open, and after an open the editor was left to style.
    const auto readFile = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    {
        KRVQueryEditor editor;
        showEditor(editor);
        QTest::qWait(100);
        stretchStep(
            "open, ctrl+end next", textLines,
            [&] {
                editor.setString(readFile());
                // The key as the next event, before the editor painted the text.
                QTimer::singleShot(0, &editor, [&editor] {
                    QTest::keyClick(editor.scintillaView(), Qt::Key_End, Qt::ControlModifier);
                });
            },
            [&] { return editor.scintillaView()->lines() > textLines && wholeTextStyled(editor); });
    }
    KRVQueryEditor editor;
    showEditor(editor);
    QTest::qWait(100);
    stretchStep(
        "open", textLines, [&] { editor.setString(readFile()); },
        [&] { return editor.scintillaView()->lines() > textLines && wholeTextStyled(editor); });
    stretchStep(
        "ctrl+end", textLines,
        [&] { QTest::keyClick(editor.scintillaView(), Qt::Key_End, Qt::ControlModifier); },
        [&] { return wholeTextStyled(editor); });
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    QApplication app(argc, argv);
    // Sizes given as arguments replace the usual ones; --stretch runs the stretch steps alone.
    std::vector<int> sizes;
    bool stretchOnly = false;
    for (int i = 1; i < argc; ++i)
        if (const int lines = std::atoi(argv[i]); lines > 0)
            sizes.push_back(lines);
        else
            stretchOnly = stretchOnly || std::strcmp(argv[i], "--stretch") == 0;
    if (sizes.empty())
        sizes = korvane::bench::SmokeRun() ? std::vector<int>{200} : std::vector<int>{1000, 10000, 30000};
    for (const int lines : sizes)
        if (!stretchOnly)
            runSize(lines);
    for (const int lines : sizes)
        stretchSteps(lines);
    return 0;
}
