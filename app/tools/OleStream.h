#pragma once

#include <cstddef>

// Compound files (OLE2 structured storage): recognise one by its signature, copy one stream out.
bool isOleStream(const void *bytes, size_t length);

// 0 after copying, 1 when the compound file cannot be opened, 2 when the stream is not in it, 3 when
// the output file cannot be created or the stream not copied into it whole.
// streamPath names the stream inside the file, storages separated by "/".
int extractOleStream(const char *filePath, const char *streamPath, const char *outputPath);
