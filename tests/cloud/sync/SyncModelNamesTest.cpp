// The library's names of model files: the type names the host lists map to the extensions, and the
// names from the service that may become a file of a project's model folder.

#include "cloud/sync/SyncModelFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(SyncModelNames, TypeNamesSelectTheExtensionsAndBack)
{
    const struct
    {
        const char *base, *type, *fileName;
        int32_t subtype;
    } rows[] = {
        {"m", "physical", "m.kdm", 0},
        {"m", "logical", "m.kdml", 1},
        {"m", "conceptual", "m.kdmc", 2},
        {"m", "Physical", "", -1},
        {"m", "", "", -1},
        {"", "physical", "", 0},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(korvanesync::ModelSubtypeOfTypeName(row.type), row.subtype) << row.type;
        EXPECT_EQ(korvanesync::ModelFileName(row.base, row.type), row.fileName) << row.type;
        if (*row.fileName) {
            EXPECT_EQ(korvanesync::ModelTypeOfFileName(row.fileName), row.type);
        }
    }
    EXPECT_EQ(korvanesync::ModelTypeOfFileName("m.sql"), "");
    EXPECT_EQ(korvanesync::ModelTypeOfFileName(".kdm"), "") << "no base";
}

TEST(SyncModelNames, ANameFromTheServiceMustBeAFileOfTheProjectFolder)
{
    const struct
    {
        const char *name;
        bool acceptable;
    } rows[] = {
        {"plan.kdm", true},   {"plan v2.kdmc", true}, {"../m.kdm", false},
        {"sub/m.kdm", false}, {"a\\b.kdm", false},    {".hidden.kdm", false},
        {"m.txt", false},     {"m\n.kdm", false},     {"", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(korvanesync::AcceptableModelFileName(row.name), row.acceptable) << row.name;
}

} // namespace
