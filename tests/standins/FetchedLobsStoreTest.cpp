// The server's store of large LOB values: its answers to length and piece requests, byte for byte, and
// which values it keeps when cursors follow each other.

#include "standins/server/FetchedLobs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A request body as the store reads it: the id alone, without the operation byte that starts a
// framed request.
standin::Writer lengthRequest(uint64_t id)
{
    standin::Writer w;
    w.u64(id);
    return w;
}

// The three numbers must be written in this order, since the reader takes them by position.
// Offsets count from 1, and an amount of 0 asks for all that is left.
standin::Writer readRequest(uint64_t id, uint64_t offset, uint64_t amount)
{
    standin::Writer w;
    w.u64(id).u64(offset).u64(amount);
    return w;
}

// A read's answer as "length/units/bytes", or "ORA-n".
std::string answer(const standin::FetchedLobs &lobs, const standin::Writer &request, bool read)
{
    standin::Reader in(request.bytes());
    standin::Writer out;
    if (read)
        lobs.answerRead(in, out);
    else
        lobs.answerLength(in, out);
    standin::Reader r(out.bytes());
    // The status byte comes first. After an error the code follows it, and any text behind the
    // code is left unread.
    if (r.u8() != static_cast<uint8_t>(standin::Reply::Ok))
        return "ORA-" + std::to_string(r.u32());
    const uint64_t length = r.u64();
    if (!read)
        return std::to_string(length);
    const uint64_t units = r.u64();
    return std::to_string(length) + "/" + std::to_string(units) + "/" + r.str();
}

} // namespace

TEST(FetchedLobs, AnswersLengthsAndPiecesInCharactersOrBytes)
{
    standin::FetchedLobs lobs;
    // The literal is split because a hex escape takes every hex digit after it: with b directly
    // behind \xa9, the b would become part of the escape.
    const std::string text = "a\xc3\xa9"
                             "b\xe2\x82\xac"
                             "c"; // a é b € c: five characters, eight bytes
    const uint64_t clob = lobs.keep(true, text.data(), text.size());
    const uint64_t blob = lobs.keep(false, text.data(), text.size());
    EXPECT_EQ(answer(lobs, lengthRequest(clob), false), "5");
    EXPECT_EQ(answer(lobs, lengthRequest(blob), false), "8");
    EXPECT_EQ(answer(lobs, lengthRequest(99), false), "ORA-22922");
    // The same offset means different places: character 2 of the CLOB is é, byte 2 of the BLOB is
    // only its first half. An offset beyond the end answers no units, while offset 0 is an error.
    const struct
    {
        uint64_t id, offset, amount;
        std::string expected;
    } reads[] = {
        {clob, 1, 0, "5/5/" + text},
        {clob, 2, 2,
         "5/2/\xc3\xa9"
         "b"},
        {clob, 4, 0,
         "5/2/\xe2\x82\xac"
         "c"},                 // on from where the last read ended
        {clob, 1, 1, "5/1/a"}, // and back to the start
        {clob, 5, 10, "5/1/c"},
        {clob, 6, 1, "5/0/"},
        {clob, 99, 0, "5/0/"},
        {blob, 2, 2, "8/2/\xc3\xa9"},
        {blob, 8, 0, "8/1/c"},
        {clob, 0, 1, "ORA-24801"},
        {42, 1, 1, "ORA-22922"},
    };
    for (const auto &r : reads)
        EXPECT_EQ(answer(lobs, readRequest(r.id, r.offset, r.amount), true), r.expected)
            << r.id << " at " << r.offset << " for " << r.amount;
}

TEST(FetchedLobs, EarlierCursorsKeepTheirValuesWhileTheyFit)
{
    // The limit is 10 bytes over all kept values, and it is applied when a cursor starts, not when
    // a value is added.
    standin::FetchedLobs lobs(10);
    const uint64_t first = lobs.keep(true, "abcdef", 6);
    lobs.startCursor();
    const uint64_t second = lobs.keep(true, "ghij", 4);
    lobs.startCursor(); // 10 bytes kept: both stay
    EXPECT_EQ(answer(lobs, lengthRequest(first), false), "6");
    const uint64_t third = lobs.keep(false, "kl", 2);
    EXPECT_EQ(answer(lobs, lengthRequest(third), false), "2") << "the open cursor's values always stay";
    // 6 + 4 + 2 = 12 is over 10; dropping the first value leaves 6, so the other two stay.
    lobs.startCursor(); // 12 bytes: the oldest goes
    EXPECT_EQ(answer(lobs, lengthRequest(first), false), "ORA-22922");
    EXPECT_EQ(answer(lobs, lengthRequest(second), false), "4");
    EXPECT_EQ(lobs.count(), 2u);
    // Resolving replaces the reference in place with the value itself, as Text because it was kept
    // as characters.
    standin::Value bound = standin::Value::lobRef(second);
    ASSERT_TRUE(lobs.resolve(bound));
    EXPECT_EQ(bound.kind, standin::Value::Text);
    EXPECT_EQ(bound.s, "ghij");
    standin::Value gone = standin::Value::lobRef(first);
    EXPECT_FALSE(lobs.resolve(gone));
}
