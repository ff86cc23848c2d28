// Frames read from a socket as the stand-in's two ends read them: several in one arrival, one in
// pieces, one larger than a read, and the end of the peer.

#include "standins/wire/Wire.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string framed(const std::string &payload)
{
    std::string bytes(4, '\0');
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(n >> (8 * i));
    return bytes + payload;
}

TEST(FrameReader, TakesEachFrameWholeHoweverTheBytesArrive)
{
    const std::string large(300 * 1024, 'x');
    const std::vector<std::string> payloads = {"first", "", "third", large, "after the large one"};
    std::string stream;
    for (const std::string &p : payloads)
        stream += framed(p);
    // The bytes go in pieces that cut heads and payloads: 1, 2, 3 ... bytes, then the rest at once.
    const struct
    {
        const char *name;
        std::vector<size_t> pieces;
    } cases[] = {
        {"all at once", {stream.size()}},
        {"a head cut in two, then the rest", {2, stream.size() - 2}},
        {"small pieces, then the rest", {1, 2, 3, 4, 5, 6, 7, stream.size() - 28}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        std::thread writer([&] {
            size_t at = 0;
            for (const size_t piece : c.pieces) {
                for (size_t sent = 0; sent < piece;) {
                    const ssize_t w = ::send(ends[1], stream.data() + at + sent, piece - sent, 0);
                    if (w <= 0)
                        return;
                    sent += static_cast<size_t>(w);
                }
                at += piece;
            }
            ::close(ends[1]);
        });
        standin::FrameReader reader(ends[0]);
        std::string payload;
        for (const std::string &expected : payloads) {
            ASSERT_TRUE(reader.next(payload));
            EXPECT_EQ(payload.size(), expected.size());
            EXPECT_TRUE(payload == expected);
        }
        EXPECT_FALSE(reader.holdsBytes());
        EXPECT_FALSE(reader.next(payload)) << "the peer closed";
        writer.join();
        ::close(ends[0]);
    }
}

} // namespace
