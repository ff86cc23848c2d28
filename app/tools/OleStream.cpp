#include "app/tools/OleStream.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
// glib names a member "signals", which the precompiled Qt headers define as a macro.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")
#include <memory>
#include <string>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kPiece = 512;

struct GObjectUnref
{
    void operator()(void *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GsfPtr = std::unique_ptr<T, GObjectUnref>;

struct FileClose
{
    void operator()(FILE *file) const { std::fclose(file); }
};

// Storages are infiles with children; a stream of the reader is an infile that answers -1.
bool IsStorage(GsfInput *input)
{
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

// Walks the storages of path ("a/b/stream"); null when a part is missing.
GsfPtr<GsfInput> OpenStream(GsfInfile *root, const std::string &path)
{
    GsfPtr<GsfInput> current;
    GsfInfile *storage = root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (name.empty())
            continue;
        if (storage == nullptr)
            return nullptr;
        GsfPtr<GsfInput> child(gsf_infile_child_by_name(storage, name.c_str()));
        if (!child)
            return nullptr;
        current = std::move(child);
        storage = IsStorage(current.get()) ? GSF_INFILE(current.get()) : nullptr;
    }
    return current;
}

} // namespace

bool isOleStream(const void *bytes, size_t length)
{
    return bytes != nullptr && length >= sizeof kSignature &&
           std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

int extractOleStream(const char *filePath, const char *streamPath, const char *outputPath)
{
    if (filePath == nullptr || streamPath == nullptr)
        return 1;
    GError *error = nullptr;
    GsfPtr<GsfInput> input(gsf_input_stdio_new(filePath, &error));
    if (error)
        g_error_free(error), error = nullptr;
    if (!input)
        return 1;
    GsfPtr<GsfInfile> storage(gsf_infile_msole_new(input.get(), &error));
    if (error)
        g_error_free(error);
    if (!storage)
        return 1;
    GsfPtr<GsfInput> stream = OpenStream(storage.get(), streamPath);
    if (!stream || IsStorage(stream.get()))
        return 2;

    // A copy that goes nowhere, or only part of the way, is no copy: the caller hears it.
    std::unique_ptr<FILE, FileClose> output(outputPath ? std::fopen(outputPath, "wb") : nullptr);
    if (!output)
        return 3;
    const gsf_off_t size = gsf_input_size(stream.get());
    guint8 buffer[kPiece];
    bool whole = true;
    for (gsf_off_t position = 0; position < size;) {
        const size_t want = size - position < gsf_off_t(kPiece) ? size_t(size - position) : kPiece;
        if (gsf_input_seek(stream.get(), position, G_SEEK_SET) ||
            !gsf_input_read(stream.get(), want, buffer)) {
            whole = false;
            break;
        }
        if (std::fwrite(buffer, 1, want, output.get()) != want) {
            whole = false;
            break;
        }
        position += gsf_off_t(want);
        if (want < kPiece)
            break;
    }
    // Buffered bytes reach the disk only at the close, which may fail too (a full disk).
    if (std::fclose(output.release()) != 0)
        whole = false;
    return whole ? 0 : 3;
}
