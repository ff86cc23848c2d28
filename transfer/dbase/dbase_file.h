#pragma once

// dBASE III table files (.dbf): one handle per open file. A read handle walks the records forward,
// its field readers walk a cursor through the current record in descriptor order; a write handle is
// created, its descriptors filled by the caller, then opened, and records are written field by
// field after DBF_NewRecord. Plain C, so that it is fuzzed without the rest of the program.
//
// Layout (little-endian): a 32-byte header (version, last update year-1900/month/day, record count,
// header length, record length), 32-byte field descriptors ending with the byte 13, then the records:
// a deleted flag (' ' or '*') and every field's text, each exactly its length wide. A file may end
// with the mark 26.
//
// The header is outside input: a file whose header, descriptors or records do not fit its size or
// each other is refused with a message on the standard error stream. No function keeps static
// buffers, so separate handles may be used on separate threads.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DBF_RECORD_BUFFER_SIZE = 65536,
    DBF_FCONVERT_BUFFER_SIZE = 254, /* fconvert's buffer: widths are clamped to 253 */
    DBF_STRING_BUFFER_SIZE = 259    /* enough for DBF_ReadString of any field (255 + 3 + 1) */
};

typedef struct DBaseHeader
{
    uint8_t version;
    uint8_t lastUpdate[3]; /* year - 1900, month, day */
    int32_t nRecords;
    int16_t headerLength;
    int16_t recordLength;
    uint8_t reserved[20];
} DBaseHeader;

typedef struct DBaseFieldDescriptor
{
    char name[11]; /* NUL-padded */
    char type;     /* 'C', 'D', 'N', 'F', 'L'; others are passed through */
    uint32_t displacement;
    uint8_t length;
    uint8_t decimals;
    uint8_t reserved[14];
} DBaseFieldDescriptor;

typedef struct DBaseFile
{
    DBaseHeader header; /* byte for byte as in the file (little-endian host) */
    int16_t nFields;
    DBaseFieldDescriptor *fields;
    FILE *hFileHandle;
    int32_t nRecordsLeft;
    char *recordBuffer;
    char *cursor;
    uint32_t nRecordBufferSize;
} DBaseFile;

/* Reading */
DBaseFile *DBF_OpenFileForReading(const char *path);
/* The next record (the record buffer) or NULL at the end. With skipDeleted, records flagged '*' are
 * passed over and the cursor starts after the flag; otherwise it starts at the flag. */
const char *DBF_NextRecord(DBaseFile *dbf, int skipDeleted);
/* 0 for ' ', 1 for '*', -1 for anything else (or no record); moves the cursor past the flag. */
int DBF_ReadDeletedFlag(DBaseFile *dbf);
/* The field's text converted by its type into dest (at least the field length + 3 and at least 5
 * bytes; DBF_STRING_BUFFER_SIZE always suffices); its length, or -1 for a field index or cursor
 * outside the record (dest is then empty). Moves the cursor past the field. */
int DBF_ReadString(char *dest, DBaseFile *dbf, int field);
int64_t DBF_ReadInteger(DBaseFile *dbf, int field);
double DBF_ReadDouble(DBaseFile *dbf, int field);
void DBF_CloseFile(DBaseFile *dbf);

/* Writing */
/* A handle with version 3, today's date, the header length for fieldCount fields and that many
 * zeroed descriptors for the caller to fill; NULL for a count outside 1 to 1022. */
DBaseFile *DBF_CreateFile(int fieldCount);
/* 0, or -1 when the file cannot be created, the handle has no fields or the record is too long. */
int DBF_OpenFileForWriting(DBaseFile *dbf, const char *path);
int DBF_NewRecord(DBaseFile *dbf);
/* Left- or right-aligned in the field, padded with spaces and cut to its length; 0 or -1. */
int DBF_WriteString(const char *text, DBaseFile *dbf, int field);
int DBF_WriteStringRightAlign(const char *text, DBaseFile *dbf, int field);
int DBF_WriteInteger(int64_t value, DBaseFile *dbf, int field);
int DBF_WriteDouble(DBaseFile *dbf, int field, double value);
/* 'y' for 1, 'n' for 0, '?' for -1; any other value writes nothing and answers -1. */
int DBF_WriteLogical(int value, DBaseFile *dbf, int field);
int DBF_WriteZeros(DBaseFile *dbf, int field);
int DBF_SkipField(DBaseFile *dbf, int field);
int DBF_IsAtRecord(DBaseFile *dbf, int32_t n);
int DBF_SeekRecord(DBaseFile *dbf, int32_t n);

/* value formatted for a numeric field of the given width into buffer (DBF_FCONVERT_BUFFER_SIZE
 * bytes); answers buffer. */
char *fconvert(int width, double value, char *buffer);

void reverseBytes(void *bytes, int count);
DBaseFile *_AllocDBaseFile(void);
void _DeallocDBaseFile(DBaseFile *dbf);
void _ApplyFieldsUpdate(DBaseFile *dbf);

#ifdef __cplusplus
}
#endif
