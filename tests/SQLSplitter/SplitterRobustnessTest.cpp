// Recognition errors are never printed; splitting time grows linearly with the text.
#include "tests/SQLSplitter/ScriptGenerator.h"
#include "tests/SQLSplitter/SplitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Runs f with the standard error stream going to a file; answers what was written there.
template <class F> std::string capturedStderr(F f)
{
    std::fflush(stderr);
    FILE *tmp = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(tmp), 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string out;
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;)
        out += static_cast<char>(c);
    std::fclose(tmp);
    return out;
}

TEST(SplitterRobustness, RecognitionErrorsPrintNothing)
{
    // Every text makes some cutter rule fail part-way or at the end of the text.
    const std::string texts[] = {
        "SELECT 'unterminated",
        "SELECT \"unterminated",
        "SELECT `unterminated",
        "/* unterminated",
        "SELECT [unterminated",
        "<<label without end",
        "<<>> x",
        "SELECT $tag$ body",
        "SELECT $1;",
        "SELECT $ab",
        "x -- c\rx;y",
        "DELIMITER\nx",
        "CREATE PROCEDURE p() BEGIN SELECT 1 FROM t WHERE en; CALL x; END;",
        std::string("\0\xff\x80;\r\r\n", 7),
    };
    const std::string out = capturedStderr([&] {
        for (int dialect = 1; dialect <= 5; ++dialect)
            for (const std::string &t : texts) {
                splittest::SplitterPtr s = splittest::make(dialect);
                ksplitter_split_statements(s.get(), t.data(), t.size());
                EXPECT_GE(ksplitter_number_of_statements(s.get()), 1u) << dialect << ": " << t;
            }
    });
    EXPECT_EQ(out, "");
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Times
{
    double once = 1e9;
    double twice = 1e9;
};

double secondsToSplit(int dialect, const std::string &text)
{
    splittest::SplitterPtr s = splittest::make(dialect);
    const double t0 = cpuSeconds();
    ksplitter_split_statements(s.get(), text.data(), text.size());
    return cpuSeconds() - t0;
}

// Processor time (other load on the machine does not count), best of five. The two texts take
// turns so that a slow spell of a shared machine falls on both.
Times timesToSplit(int dialect, const std::string &once, const std::string &twice)
{
    Times best;
    for (int round = 0; round < 5; ++round) {
        best.once = std::min(best.once, secondsToSplit(dialect, once));
        best.twice = std::min(best.twice, secondsToSplit(dialect, twice));
    }
    return best;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_SLOW_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_SLOW_BUILD 1
#endif

TEST(SplitterRobustness, DoublingTheScriptAboutDoublesTheTime)
{
#ifdef KORVANE_SLOW_BUILD
    const size_t size = 1u << 20;
#else
    const size_t size = 16u << 20;
#endif
    for (int dialect = 1; dialect <= 5; ++dialect) {
        const std::string once = splittest::generateScript(dialect, size);
        const std::string twice = once + once;
        // A quadratic splitter fails every attempt; a noisy machine seldom spoils three.
        constexpr double kLeast = 1.2, kMost = 3.0;
        double ratio = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Times t = timesToSplit(dialect, once, twice);
            ratio = t.twice / t.once;
            std::printf("dialect %d: %.1f MB in %.3f s, %.1f MB in %.3f s (ratio %.2f)\n", dialect,
                        once.size() / 1e6, t.once, twice.size() / 1e6, t.twice, ratio);
            if (ratio > kLeast && ratio < kMost)
                break;
        }
        EXPECT_LT(ratio, kMost) << "dialect " << dialect;
        EXPECT_GT(ratio, kLeast) << "dialect " << dialect;
    }
}

} // namespace
