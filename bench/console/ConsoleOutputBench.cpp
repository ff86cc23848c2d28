// 10 MB of console output, the way a run prints it: a worker hands chunks of result lines to the
// screen through the console's output proxy, the main thread appending them and keeping the line
// table. Prints the seconds the whole output took and the lines the table holds.
// Usage: QT_QPA_PLATFORM=offscreen bench_console_output [MEGABYTES]

#include "query/NSLineIndexedTextViewProxy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 10;
    QPlainTextEdit screen;
    screen.resize(800, 600);
    screen.show();
    NSLineIndexedTextViewProxy output(&screen);
    // As the console runs a statement: the screen's updates off, a redisplay every 0.75 s.
    screen.setUpdatesEnabled(false);
    ConsoleOutputProxy proxy([&] { return &output; });

    // A chunk as the table printer flushes it: 100 rows of 80 characters.
    QString row = "| " + QString(74, u'x') + " |\n";
    QString chunk;
    for (int i = 0; i < 100; ++i)
        chunk += row;
    const long chunks = megabytes * 1024 * 1024 / chunk.size();

    std::atomic<bool> done{false};
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] {
        QElapsedTimer sinceRedisplay;
        sinceRedisplay.start();
        for (long i = 0; i < chunks; ++i) {
            proxy.addText(chunk);
            if (sinceRedisplay.elapsed() > 750) {
                proxy.displayIfNeeded();
                sinceRedisplay.restart();
            }
        }
        proxy.displayIfNeeded();
        done = true;
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done)
            app.quit();
    });
    poll.start(1);
    app.exec();
    worker.join();
    std::printf("console output: %ld MB in %.2f s, %llu lines\n", megabytes, clock.elapsed() / 1000.0,
                static_cast<unsigned long long>(output.numberOfLines()));
    return 0;
}
