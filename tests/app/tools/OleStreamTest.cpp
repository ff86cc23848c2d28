#include "app/tools/OleStream.h"
#include "support/TestHome.h"

#include <fstream>
// glib names a member "signals", which the precompiled Qt headers define as a macro.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteChild(GsfOutfile *parent, const char *name, const std::string &bytes)
{
    GsfOutput *child = gsf_outfile_new_child(parent, name, FALSE);
    ASSERT_NE(child, nullptr);
    gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8 *>(bytes.data()));
    gsf_output_close(child);
    g_object_unref(child);
}

// A compound file with "empty" (0 bytes) and "dir/data" (1,024 bytes) streams.
std::string MakeCompoundFile(std::string *data)
{
    const std::string path = korvane::test::TestHomePath() + "/fixture.cfb";
    GError *error = nullptr;
    GsfOutput *output = gsf_output_stdio_new(path.c_str(), &error);
    EXPECT_NE(output, nullptr);
    GsfOutfile *root = gsf_outfile_msole_new(output);
    WriteChild(root, "empty", std::string());
    GsfOutput *dir = gsf_outfile_new_child(root, "dir", TRUE);
    data->clear();
    for (int i = 0; i < 1024; ++i)
        data->push_back(char(i * 7));
    WriteChild(GSF_OUTFILE(dir), "data", *data);
    gsf_output_close(dir);
    g_object_unref(dir);
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    gsf_output_close(output);
    g_object_unref(output);
    return path;
}

TEST(OleStream, RecognisesTheSignature)
{
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_TRUE(isOleStream(signature, 8));
    EXPECT_FALSE(isOleStream(signature, 7));
    const unsigned char other[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE0};
    EXPECT_FALSE(isOleStream(other, 8));
    EXPECT_FALSE(isOleStream(nullptr, 8));
}

TEST(OleStream, ExtractsStreamsByPath)
{
    std::string data;
    const std::string file = MakeCompoundFile(&data);
    EXPECT_TRUE(isOleStream(ReadFile(file).data(), ReadFile(file).size()));
    const std::string out = korvane::test::TestHomePath() + "/out.bin";

    EXPECT_EQ(extractOleStream(file.c_str(), "dir/data", out.c_str()), 0);
    EXPECT_EQ(ReadFile(out), data);

    EXPECT_EQ(extractOleStream(file.c_str(), "empty", out.c_str()), 0);
    EXPECT_EQ(ReadFile(out), std::string());

    EXPECT_EQ(extractOleStream(file.c_str(), "dir/missing", out.c_str()), 2);
    EXPECT_EQ(extractOleStream(file.c_str(), "dir", out.c_str()), 2);
    EXPECT_EQ(extractOleStream((file + ".none").c_str(), "empty", out.c_str()), 1);
    // A file that is not a compound file cannot be opened as one.
    EXPECT_EQ(extractOleStream(out.c_str(), "empty", out.c_str()), 1);
}

// An output that cannot be created or written is a failure, never a copy.
TEST(OleStream, AnOutputThatCannotBeWrittenIsNoCopy)
{
    std::string data;
    const std::string file = MakeCompoundFile(&data);
    const std::string home = korvane::test::TestHomePath();
    const struct
    {
        const char *stream;
        std::string output;
    } cases[] = {
        {"dir/data", home + "/no such folder/out.bin"},
        {"empty", home + "/no such folder/out.bin"},
        {"dir/data", home},        // a folder
        {"dir/data", "/dev/full"}, // every write fails
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractOleStream(file.c_str(), c.stream, c.output.c_str()), 3)
            << c.stream << " " << c.output;
    EXPECT_EQ(extractOleStream(file.c_str(), "dir/data", nullptr), 3);
}

} // namespace
