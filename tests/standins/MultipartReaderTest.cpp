// The sync service's multipart reader, fed the same body in pieces of every size: parts come out whole
// whatever the pieces, a boundary split across pieces is still found, and malformed bodies are refused.

#include "standins/sync/MultipartReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using syncservice::FormPart;
using syncservice::MultipartReader;

struct Collected : syncservice::FormPartSink
{
    std::vector<std::pair<FormPart, std::string>> parts;
    bool begin(const FormPart &part) override
    {
        parts.push_back({part, {}});
        return true;
    }
    bool data(const char *bytes, size_t length) override
    {
        parts.back().second.append(bytes, length);
        return true;
    }
    bool end() override { return true; }
};

// The body as the program sends it: a file part first (after a leading CRLF), then text parts.
std::string Body(const std::string &file)
{
    return "\r\n--B-1\r\nContent-Disposition: form-data; name=\"file\"; filename=\"caf=C3=A9.sql\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n" +
           file +
           "\r\n--B-1\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nline one\r\nline two\r\n"
           "--B-1--\r\n\r\n";
}

TEST(MultipartReader, PartsComeOutWholeHoweverTheBodyIsCut)
{
    // The file holds near-boundaries: a CRLF, "--B-" and "--B-2" that are not the delimiter.
    const std::string file = std::string("a\r\n--B-2 b\r\n--B") + std::string(3000, 'x') + "\r\n-";
    const std::string body = Body(file);
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(1000), body.size()}) {
        Collected sink;
        MultipartReader reader("B-1", sink);
        bool ok = true;
        for (size_t at = 0; at < body.size() && ok; at += piece)
            ok = reader.feed(body.data() + at, std::min(piece, body.size() - at));
        ASSERT_TRUE(ok) << piece;
        EXPECT_TRUE(reader.finished()) << piece;
        ASSERT_EQ(sink.parts.size(), 2u) << piece;
        EXPECT_EQ(sink.parts[0].first.name, "file");
        EXPECT_TRUE(sink.parts[0].first.isFile);
        EXPECT_EQ(sink.parts[0].first.filename, "caf\xc3\xa9.sql");
        EXPECT_EQ(sink.parts[0].second, file) << piece;
        EXPECT_EQ(sink.parts[1].first.name, "note");
        EXPECT_FALSE(sink.parts[1].first.isFile);
        EXPECT_EQ(sink.parts[1].second, "line one\r\nline two") << piece;
    }
}

TEST(MultipartReader, MalformedBodiesAreRefusedOrLeftUnfinished)
{
    const struct
    {
        const char *what;
        std::string body;
        bool feeds;
    } cases[] = {
        {"no closing boundary", "--B-1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue", true},
        {"a part without a name", "--B-1\r\nContent-Disposition: form-data\r\n\r\nvalue\r\n--B-1--", false},
        {"garbage after the delimiter", "--B-1xx\r\n", false},
        {"headers that never end", "--B-1\r\n" + std::string(20000, 'h'), false},
    };
    for (const auto &c : cases) {
        Collected sink;
        MultipartReader reader("B-1", sink);
        EXPECT_EQ(reader.feed(c.body.data(), c.body.size()), c.feeds) << c.what;
        EXPECT_FALSE(reader.finished()) << c.what;
    }
}

} // namespace
