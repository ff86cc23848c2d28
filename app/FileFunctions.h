#pragma once

#include <QByteArray>
#include <QString>

// Whole-file gzip (zlib, window bits 31). 0 on success, 1 on failure; messages on standard output.
// Safe to run in several threads at once; every file is closed on every path.
int handle_gzip_file(const char *inputPath, const char *outputPath, const char *mode);
int gzip_file(const char *inputPath, const char *outputPath);
int ungzip_file(const char *inputPath, const char *outputPath);

// The minor version of the running macOS 10.x in the original; this platform answers 99, newer than
// every release the callers compare with.
int MacOSVersion();

// iconv conversion into a new NUL-terminated buffer (free with std::free), nullptr on failure.
char *EncodingConvertor(const char *bytes, size_t length, const char *fromEncoding, const char *toEncoding);
// 8-bit characters widened to UTF-16LE units, as UTF-8 (free with std::free).
char *getCompressedUnicode(const unsigned char *bytes, size_t count);
// UTF-16LE bytes as UTF-8 (free with std::free).
char *getUncompressedUnicode(const unsigned char *bytes, size_t length);
