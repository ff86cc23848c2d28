// The records the host reads at fixed offsets, written through the library's setters and read back
// byte by byte as the host reads them.

#include "cloud/sync/korvanesync.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// The value is copied out with memcpy, so the offset need not be aligned for T and no pointer of
// the wrong type is dereferenced. T must be trivially copyable, and offset plus sizeof T must stay
// inside the record, as nothing here checks it.
template <class T> T At(const void *record, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char *>(record) + offset, sizeof value);
    return value;
}

// The record holds a pointer to a string object rather than the characters, so this takes two
// steps: the pointer is loaded from the offset, then the library gives its text.
std::string TextAt(const void *record, size_t offset)
{
    return qcx_string_get(At<const struct_qcx_string *>(record, offset));
}

// Owns one library record for the length of a test. It passes its own address at creation, which
// the first test finds again at offset 8. It must not be copied, since each copy would free the
// same record.
struct Data
{
    struct_qcx_data *data = qcx_create_data(this, 3, 1);
    ~Data() { qcx_free_data(data); }
};

TEST(SyncRecords, TheClientUserAndTicketLieWhereTheHostLooks)
{
    Data d;
    EXPECT_EQ(At<void *>(d.data, 8), &d);
    EXPECT_EQ(At<void *>(d.data, 296), nullptr) << "nobody signed in";
    EXPECT_EQ(At<void *>(d.data, 304), nullptr) << "no ticket";

    // The zero at the end counts as data: the size must come back as 5, where a length found by
    // looking for a zero byte would be 4.
    const unsigned char avatar[] = {0x89, 'P', 'N', 'G', 0};
    // Value-initialised, so a field that a test does not set is null or zero.
    qcx_user_info_fields fields{};
    fields.user_uuid = "U-1";
    fields.korvane_id = "ada@example.org";
    fields.first_name = "Ada";
    fields.last_name = "Lovelace";
    fields.avatar = avatar;
    fields.avatar_size = sizeof avatar;
    // Each number differs from the others, so two swapped fields cannot pass unnoticed. The
    // negative ones show that the sign survives at 64 bits (-22) and at 32 bits (-7), and the
    // expiry date is too large for 32 bits.
    fields.used_units = 11;
    fields.total_units = -22;
    fields.connection_quota = 33;
    fields.query_quota = 44;
    fields.model_quota = 55;
    fields.vgroup_quota = 66;
    fields.plan_type = -7;
    fields.subscription_type = 8;
    fields.expiry_date = 1'900'000'000'123;
    qcx_set_data_user_info(d.data, &fields);
    qcx_set_data_ticket_granting_ticket(d.data, "TGT-9", 1);

    const void *user = At<const void *>(d.data, 296);
    ASSERT_NE(user, nullptr);
    const struct
    {
        size_t offset;
        std::string text;
    } texts[] = {{0, "U-1"}, {8, "ada@example.org"}, {16, "Ada"}, {24, "Lovelace"}};
    for (const auto &t : texts)
        EXPECT_EQ(TextAt(user, t.offset), t.text) << "offset " << t.offset;
    const struct
    {
        size_t offset;
        int64_t value;
    } numbers[] = {{64, 11}, {72, -22}, {80, 33}, {88, 44}, {96, 55}, {104, 66}, {120, 1'900'000'000'123}};
    for (const auto &n : numbers)
        EXPECT_EQ(At<int64_t>(user, n.offset), n.value) << "offset " << n.offset;
    // Offsets 112 and 116 are two 32-bit fields sharing the eight bytes before 120. Read as one
    // int64_t they would run together, so they are kept out of the table above.
    EXPECT_EQ(At<int32_t>(user, 112), -7);
    EXPECT_EQ(At<int32_t>(user, 116), 8);
    const auto *bytes = At<const unsigned char *>(user, 48);
    // Must hold before the memcmp below, which reads that many bytes from the library's copy.
    ASSERT_EQ(At<uint64_t>(user, 56), sizeof avatar);
    EXPECT_NE(bytes, avatar) << "the library keeps its own copy";
    EXPECT_EQ(std::memcmp(bytes, avatar, sizeof avatar), 0);

    const void *ticket = At<const void *>(d.data, 304);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(TextAt(ticket, 0), "TGT-9");
    EXPECT_EQ(At<int32_t>(ticket, 8), 1);

    // The host reads without a lock: what it holds stays readable after a sign-in replaces it.
    fields.first_name = "Grace";
    qcx_set_data_user_info(d.data, &fields);
    qcx_set_data_ticket_granting_ticket(d.data, "TGT-10", 0);
    // Offset 296 now leads to a new record, while user and ticket still point at the old ones.
    // Changing the old record in place would pass this line and fail the next.
    EXPECT_EQ(TextAt(At<const void *>(d.data, 296), 16), "Grace");
    EXPECT_EQ(TextAt(user, 16), "Ada");
    EXPECT_EQ(TextAt(ticket, 0), "TGT-9");

    // Null clears the slot itself: the host finds a null pointer there, not a record with empty
    // texts.
    qcx_set_data_ticket_granting_ticket(d.data, nullptr, 0);
    qcx_set_data_user_info(d.data, nullptr);
    EXPECT_EQ(At<void *>(d.data, 296), nullptr);
    EXPECT_EQ(At<void *>(d.data, 304), nullptr);
}

// A refresh of the account replaces the user record and the ticket while the main thread reads them
// without a lock (the name on the tool bar, "signed in?"): a reader never finds none in between.
TEST(SyncRecords, AReplacedUserAndTicketAreNeverMissingToAReader)
{
    Data d;
    qcx_user_info_fields fields{};
    fields.user_uuid = "U-1";
    fields.korvane_id = "ada@example.org";
    fields.first_name = "Ada";
    fields.last_name = "Lovelace";
    qcx_set_data_user_info(d.data, &fields);
    qcx_set_data_ticket_granting_ticket(d.data, "TGT-1", 0);
    constexpr int kReplacements = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kReplacements; ++i) {
            // The same values are written every time, so a name other than "Ada" can only come
            // from a record that was not whole when read. The fields stay unchanged while the
            // thread runs and need no lock.
            qcx_set_data_user_info(d.data, &fields);
            qcx_set_data_ticket_granting_ticket(d.data, "TGT-1", 0);
        }
        done = true;
    });
    // Counted in the loop and checked once after it, so that a failure gives one message instead
    // of thousands.
    int missingUsers = 0, missingTickets = 0, wrongNames = 0;
    while (!done) {
        // The writer changes this pointer at the same time, so it is loaded atomically and not
        // through At, whose memcpy would be a data race. Acquire order makes what was written
        // before a release store of the pointer visible too.
        const void *user = __atomic_load_n(
            reinterpret_cast<void *const *>(reinterpret_cast<const char *>(d.data) + 296), __ATOMIC_ACQUIRE);
        if (!user)
            ++missingUsers;
        else if (TextAt(user, 16) != "Ada")
            ++wrongNames;
        if (!__atomic_load_n(reinterpret_cast<void *const *>(reinterpret_cast<const char *>(d.data) + 304),
                             __ATOMIC_ACQUIRE))
            ++missingTickets;
    }
    // Joined before d and fields go out of scope, as the thread uses both by reference.
    writer.join();
    EXPECT_EQ(missingUsers, 0);
    EXPECT_EQ(missingTickets, 0);
    EXPECT_EQ(wrongNames, 0);
}

TEST(SyncRecords, TheDeviceIdentifierIsKeptWithTheRecord)
{
    Data d;
    qcx_set_data_device_identifier(d.data, 0, 1, "12.4.0", "x86_64", "52:54:00:12:34:56");
    EXPECT_EQ(qcx_string_get(d.data->device_os_version), std::string("12.4.0"));
    EXPECT_EQ(qcx_string_get(d.data->device_machine), std::string("x86_64"));
    EXPECT_EQ(qcx_string_get(d.data->device_address), std::string("52:54:00:12:34:56"));
    // Matches the third argument of the setter, not the 0 before it.
    EXPECT_EQ(d.data->device_flags, 1);
}

TEST(SyncRecords, AQuestionOffersItsActionsAndKeepsOnlyAnOfferedAnswer)
{
    struct_qcx_obj_record named{};
    named.name = qcx_string_new();
    qcx_string_set(named.name, "Sales");
    struct_qcx_obj obj{4, &named};
    const int32_t actions[] = {QCX_ACTION_KEEP_SERVER, QCX_ACTION_KEEP_LOCAL, QCX_ACTION_CANCEL};
    struct_qcx_ask *ask = qcx_ask_new(2, "Both changed", &obj, actions, 3);

    EXPECT_EQ(TextAt(ask, 8), "Both changed");
    EXPECT_EQ(At<const struct_qcx_obj *>(ask, 32), &obj);
    EXPECT_EQ(At<int32_t>(ask, 48), 3);
    EXPECT_EQ(At<const int32_t *>(ask, 40)[1], QCX_ACTION_KEEP_LOCAL);
    // Follows three pointers as the host does: from the question to the object (32), from there to
    // its record (8), then to the name (32).
    EXPECT_EQ(TextAt(At<const void *>(At<const void *>(ask, 32), 8), 32), "Sales");

    EXPECT_EQ(qcx_ask_get_type(ask), 2);
    EXPECT_EQ(qcx_ask_user_action_size(ask), 3);
    // Index 0 gives the first action offered and index 2 the last. Index 3, one past the end, and
    // -1 both give -1.
    const struct
    {
        int32_t index, action;
    } reads[] = {{0, 1}, {2, 4}, {3, -1}, {-1, -1}};
    for (const auto &r : reads)
        EXPECT_EQ(qcx_ask_user_action_get(ask, r.index), r.action) << r.index;
    EXPECT_EQ(qcx_ask_user_action_answer(ask), -1) << "unanswered";
    // The setter takes an index into the offer, and the same index is read back: 1 stands for
    // QCX_ACTION_KEEP_LOCAL.
    qcx_ask_user_action_set(ask, 1);
    EXPECT_EQ(qcx_ask_user_action_answer(ask), 1);
    // An index out of range also wipes the earlier answer 1; it is not merely ignored.
    qcx_ask_user_action_set(ask, 3);
    EXPECT_EQ(qcx_ask_user_action_answer(ask), -1) << "an index outside the offer is no answer";
    qcx_ask_free(ask);
    // Freed after the question, which still reaches this name through obj.
    qcx_string_free(named.name);
}

} // namespace
