// A feed page of many activities, as the side panel gets it: the JSON parsed into entries, each
// entry's line made with its member and object links and its time text against one clock. Prints the
// time of each step and the peak memory, and checks every line has its links and a time.
//   bench_cloud_activity_feed [entries]

#include "cloud/QCXActivity.h"
#include "cloud/QCXActivityTime.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDateTime>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Entries a minute apart, newest first, each naming its member and a connection or query.
std::string FeedPage(int entries, int64_t newestMs)
{
    nlohmann::json activities = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        const bool query = i % 2 == 0;
        const std::string name = (query ? "report " : "connection ") + std::to_string(i);
        nlohmann::json param{{"action", query ? "query" : "connection"},
                             {"conn_id", "c-" + std::to_string(i % 17)}};
        if (query)
            param["query_id"] = "q-" + std::to_string(i);
        activities.push_back({{"timestamp", newestMs - int64_t(i) * 60000},
                              {"avatar_local_path", "QCX_ACTIVITY_GROUP_USER"},
                              {"template", "[user] modified the [kind] [object]."},
                              {"user",
                               {{"format", "b"},
                                {"tag_details",
                                 {{{"value", "Member " + std::to_string(i % 9)},
                                   {"email", "member" + std::to_string(i % 9) + "@example.com"},
                                   {"action_param", {{"action", "user"}}}}}}}},
                              {"kind", {{"tag_details", {{{"value", query ? "query" : "connection"}}}}}},
                              {"object", {{"tag_details", {{{"value", name}, {"action_param", param}}}}}}});
    }
    return nlohmann::json{{"activities", activities},
                          {"newest_timestamp", newestMs},
                          {"oldest_timestamp", newestMs - int64_t(entries - 1) * 60000}}
        .dump();
}

// The linked runs of a line: a member and an object.
int LinkedRuns(const QTextDocumentFragment &line)
{
    QTextDocument document;
    QTextCursor(&document).insertFragment(line);
    int links = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            links += it.fragment().charFormat().hasProperty(QCXActionParamProperty) ? 1 : 0;
    return links;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 2000;
    const QDateTime now(QDate(2026, 3, 10), QTime(14, 0));
    const QString page = QString::fromStdString(FeedPage(entries, now.toMSecsSinceEpoch() - 30000));

    auto start = std::chrono::steady_clock::now();
    const QCXActivity feed(page);
    std::printf("%d entries parsed and split: %.3f s\n", entries, SecondsSince(start));

    start = std::chrono::steady_clock::now();
    int withLinks = 0, withTimes = 0;
    for (const auto &item : feed.items()) {
        const QTextDocumentFragment line = QCXActivityTime::lineForItem(*item, now);
        withLinks += LinkedRuns(line) == 2 ? 1 : 0;
        withTimes += line.toPlainText().section(QLatin1Char('\n'), 1).isEmpty() ? 0 : 1;
    }
    std::printf("%d lines with links and times: %.3f s\n", entries, SecondsSince(start));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return feed.items().size() == entries && withLinks == entries && withTimes == entries ? 0 : 1;
}
