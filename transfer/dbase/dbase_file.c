/* Reads and writes DBase files one record at a time through a DBaseFile, which holds the header,
   the field descriptors, a record buffer and the stream. For reading, DBF_OpenFileForReading
   checks the header against the file, DBF_NextRecord loads a record, and the DBF_Read functions
   consume its fields from a cursor. For writing, DBF_CreateFile makes the descriptors,
   DBF_OpenFileForWriting fixes the layout and writes the header, and each record is DBF_NewRecord
   followed by its fields. Fields go in descriptor order both ways, because the cursor and the file
   position simply advance. DBF_CloseFile releases everything. */
#define _POSIX_C_SOURCE 200809L

#include "transfer/dbase/dbase_file.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum {
    kDBaseHeaderSize = 32,
    kDBaseDescriptorSize = 32,
    kDBaseTerminator = 13,
    kDBaseEndOfFile = 26,
    kDBaseVersion = 3,
    /* That is 1022 fields: their header takes 32 * 1022 + 33 = 32737 bytes, while one more field
       would need 32769. */
    kDBaseMaxFields = (32767 - 33) / 32, /* what a 16-bit header length can describe */
    kFconvertMaxWidth = DBF_FCONVERT_BUFFER_SIZE - 1
};

/* Both structs are read and written as whole blocks, so any padding would shift every field in the
   file. */
_Static_assert(sizeof(DBaseHeader) == kDBaseHeaderSize, "header layout");
_Static_assert(sizeof(DBaseFieldDescriptor) == kDBaseDescriptorSize, "descriptor layout");

static void dbf_assertion(const char *what)
{
    fprintf(stderr, "** Assertion: %s\n", what);
}

static void dbf_refuse(const char *path, const char *why)
{
    fprintf(stderr, "DBase file `%s' refused: %s\n", path, why);
}

/* Reverses in place by swapping from both ends; with an odd count the middle byte stays. At most
   the first 64 bytes are touched, and a count below 2 changes nothing. */
void reverseBytes(void *bytes, int count)
{
    unsigned char *p = (unsigned char *)bytes;
    if (count > 64)
        count = 64;
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
        unsigned char t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

/* The host is little-endian, as the file is. */
static void _LittleToHostEndianCorrection(DBaseFile *dbf)
{
    (void)dbf;
}

static void _HostToLittleEndianCorrection(DBaseFile *dbf)
{
    (void)dbf;
}

DBaseFile *_AllocDBaseFile(void)
{
    /* Zeroed memory leaves the stream and descriptors NULL, so a half-built object can go to
       DBF_CloseFile at any point. */
    DBaseFile *dbf = (DBaseFile *)calloc(1, sizeof(DBaseFile));
    if (!dbf)
        return NULL;
    dbf->recordBuffer = (char *)calloc(1, DBF_RECORD_BUFFER_SIZE);
    if (!dbf->recordBuffer) {
        free(dbf);
        return NULL;
    }
    dbf->nRecordBufferSize = DBF_RECORD_BUFFER_SIZE;
    dbf->cursor = dbf->recordBuffer;
    return dbf;
}

/* Frees memory only. An open stream has to be closed first, which DBF_CloseFile does. */
void _DeallocDBaseFile(DBaseFile *dbf)
{
    if (!dbf)
        return;
    free(dbf->fields);
    free(dbf->recordBuffer);
    free(dbf);
}

void DBF_CloseFile(DBaseFile *dbf)
{
    if (!dbf)
        return;
    if (dbf->hFileHandle)
        fclose(dbf->hFileHandle);
    _DeallocDBaseFile(dbf);
}

/* Reports, releases the object along with its stream, and returns NULL so that a failed check can
   leave in one statement. */
static DBaseFile *dbf_refused(DBaseFile *dbf, const char *path, const char *why)
{
    dbf_refuse(path, why);
    DBF_CloseFile(dbf);
    return NULL;
}

DBaseFile *DBF_OpenFileForReading(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    DBaseFile *dbf = _AllocDBaseFile();
    if (!dbf) {
        /* The object does not own the stream yet, so it is closed by hand; from the next
           assignment on, dbf_refused takes care of it. */
        fclose(file);
        return NULL;
    }
    dbf->hFileHandle = file;
    if (fseek(file, 0, SEEK_END) != 0)
        return dbf_refused(dbf, path, "its size cannot be measured");
    const long size = ftell(file);
    rewind(file);
    if (size < kDBaseHeaderSize || fread(&dbf->header, kDBaseHeaderSize, 1, file) != 1)
        return dbf_refused(dbf, path, "the header is truncated");
    _LittleToHostEndianCorrection(dbf);

    const DBaseHeader *h = &dbf->header;
    if (h->nRecords < 0)
        return dbf_refused(dbf, path, "the record count is negative");
    /* The smallest record is the deletion flag plus one byte of data. */
    if (h->recordLength < 2)
        return dbf_refused(dbf, path, "the record length is too small");
    /* One field needs at least 32 + 32 + 1 = 65 bytes: header, descriptor and terminator. */
    if (h->headerLength < kDBaseHeaderSize + kDBaseDescriptorSize + 1)
        return dbf_refused(dbf, path, "the header describes no field");
    if (h->headerLength > size)
        return dbf_refused(dbf, path, "the header is longer than the file");
    /* Computed in long long so that a large record count cannot overflow. A 65-byte header with 10
       records of 11 bytes describes 175 bytes; a shorter file is refused, a longer one is only
       reported. */
    const long long described = (long long)h->headerLength + (long long)h->nRecords * h->recordLength;
    if (described > size)
        return dbf_refused(dbf, path, "the records described do not fit the file");
    if (described != size)
        fprintf(stderr, "DBase file's size (%ld bytes) mismatch with header description \n", size);

    /* An upper limit, as the terminator may come earlier. A header of 97 bytes gives (97 - 33) /
       32 = 2. */
    const int count = (h->headerLength - 33) / 32;
    dbf->fields = (DBaseFieldDescriptor *)calloc((size_t)count, sizeof(DBaseFieldDescriptor));
    if (!dbf->fields)
        return dbf_refused(dbf, path, "no memory for its field descriptors");
    int n = 0;
    while (n < count) {
        /* The first byte decides whether a descriptor follows or the list ends, so it is read
           alone and the other 31 bytes after it. */
        int first = fgetc(file);
        if (first == EOF || first == kDBaseTerminator)
            break;
        unsigned char *entry = (unsigned char *)&dbf->fields[n];
        entry[0] = (unsigned char)first;
        if (fread(entry + 1, kDBaseDescriptorSize - 1, 1, file) != 1)
            return dbf_refused(dbf, path, "a field descriptor is truncated");
        ++n;
    }
    if (n == 0)
        return dbf_refused(dbf, path, "the header describes no field");
    dbf->nFields = (int16_t)n;
    long position = ftell(file);
    /* If the loop stopped at the terminator, that byte is already consumed; if it stopped at the
       count, the terminator is still to be read. With one field and a 65-byte header the position
       is 64 here and 65 after it. Anything else between the descriptors and the records is
       reported and skipped by the seek below. */
    if (position != h->headerLength) {
        if (position < h->headerLength && fgetc(file) == kDBaseTerminator)
            ++position;
        if (position != h->headerLength)
            fprintf(stderr, "Excess bytes at the tail (after 0x0D terminator) in the DBase file's header \n");
    }
    if (fseek(file, h->headerLength, SEEK_SET) != 0)
        return dbf_refused(dbf, path, "the records cannot be reached");

    /* Starts at 1 for the deletion flag: fields of 10 and 8 bytes need a record length of 19.
       Reading relies on this, since fields are found by adding up lengths. */
    long sum = 1;
    for (int i = 0; i < n; ++i)
        sum += dbf->fields[i].length;
    if (sum != h->recordLength)
        return dbf_refused(dbf, path, "the record length differs from the sum of the field lengths");
    for (int i = 0; i < n; ++i) {
        const DBaseFieldDescriptor *f = &dbf->fields[i];
        /* A displacement of 0 was not filled in by the writer. */
        if (f->displacement != 0 && (long)f->displacement + f->length > h->recordLength)
            return dbf_refused(dbf, path, "a field lies outside the record");
    }
    dbf->nRecordsLeft = h->nRecords;
    return dbf;
}

/* Returns the record buffer, flag byte included, which the next call overwrites. NULL means the
   end of the records as well as a failed or short read. */
const char *DBF_NextRecord(DBaseFile *dbf, int skipDeleted)
{
    if (!dbf || !dbf->hFileHandle) {
        dbf_assertion("dbf->hFileHandle");
        return NULL;
    }
    FILE *file = dbf->hFileHandle;
    const size_t length = (size_t)dbf->header.recordLength;
    for (;;) {
        if (feof(file))
            return NULL;
        /* The header's count decides where the records end. One end-of-file mark may follow;
           further bytes are only warned about. */
        if (dbf->nRecordsLeft <= 0) {
            int next = fgetc(file);
            if (next == kDBaseEndOfFile)
                next = fgetc(file);
            if (next != EOF)
                fprintf(stderr, "Warning: excess file content at the end of reading (0x%2x ...)\n", next);
            return NULL;
        }
        if (fread(dbf->recordBuffer, length, 1, file) != 1)
            return NULL;
        /* Deleted records count too, since the header's number includes them. */
        --dbf->nRecordsLeft;
        if (skipDeleted && dbf->recordBuffer[0] == '*')
            continue;
        if (skipDeleted && dbf->recordBuffer[0] != ' ')
            fprintf(stderr, "Warning: invalid delete flag (%c) for record `%.*s'\n", dbf->recordBuffer[0],
                    (int)(length - 1), dbf->recordBuffer + 1);
        /* When deleted records are skipped, the cursor already stands on the first field.
           Otherwise it stands on the flag, and the caller has to take that with
           DBF_ReadDeletedFlag before reading fields. */
        dbf->cursor = dbf->recordBuffer + (skipDeleted ? 1 : 0);
        return dbf->recordBuffer;
    }
}

static const char *dbf_record_end(const DBaseFile *dbf)
{
    return dbf->recordBuffer + dbf->header.recordLength;
}

/* Gives 0 for a live record, 1 for a deleted one and -1 for any other byte or at the record's end.
   It consumes a byte, so calling it after DBF_NextRecord has skipped the flag would eat the start
   of the first field. */
int DBF_ReadDeletedFlag(DBaseFile *dbf)
{
    if (!dbf || dbf->cursor >= dbf_record_end(dbf))
        return -1;
    const char flag = *dbf->cursor++;
    return flag == ' ' ? 0 : flag == '*' ? 1 : -1;
}

/* The field's raw bytes at the cursor, and the cursor moved past them; NULL when outside the record. */
static const char *dbf_take_field(DBaseFile *dbf, int field, int *length)
{
    if (!dbf || field < 0 || field >= dbf->nFields)
        return NULL;
    *length = dbf->fields[field].length;
    /* The field number supplies only the length; the bytes come from wherever the cursor is.
       Reading field 2 before field 1 would return field 1's bytes cut to field 2's length. On NULL
       the cursor does not move. */
    if (dbf->cursor < dbf->recordBuffer || *length > dbf_record_end(dbf) - dbf->cursor)
        return NULL;
    const char *text = dbf->cursor;
    dbf->cursor += *length;
    return text;
}

/* A date is YYYYMMDD only when it is all digits; anything else is passed on as stored. */
static int dbf_all_digits(const char *text, int length)
{
    for (int i = 0; i < length; ++i)
        if (!isdigit((unsigned char)text[i]))
            return 0;
    return 1;
}

static int dbf_set(char *dest, const char *text)
{
    strcpy(dest, text);
    return (int)strlen(text);
}

/* Writes the field as text and returns its length, or -1 with an empty string when there is no
   such field. dest needs room for the field's length plus the terminator, and more for converted
   values: 11 bytes for a date, 5 for "NULL" even from a one-byte logical field. */
int DBF_ReadString(char *dest, DBaseFile *dbf, int field)
{
    int length = 0;
    const char *raw = dbf_take_field(dbf, field, &length);
    dest[0] = '\0';
    if (!raw)
        return -1;
    switch (dbf->fields[field].type) {
    case 'C': {
        /* Blanks go from both ends; an all-blank field gives an empty string and 0, distinct from
           the -1 of a failure. */
        int begin = 0, end = length;
        while (begin < end && raw[begin] == ' ')
            ++begin;
        while (end > begin && raw[end - 1] == ' ')
            --end;
        memcpy(dest, raw + begin, (size_t)(end - begin));
        dest[end - begin] = '\0';
        return end - begin;
    }
    case 'D':
        if (length == 8 && memcmp(raw, "        ", 8) == 0)
            return dbf_set(dest, "NULL");
        /* Eight digits become ten characters, with dashes at positions 4 and 7. Other contents
           leave the switch and are copied unchanged. */
        if (length == 8 && dbf_all_digits(raw, 8)) {
            memcpy(dest, raw, 4);
            dest[4] = '-';
            memcpy(dest + 5, raw + 4, 2);
            dest[7] = '-';
            memcpy(dest + 8, raw + 6, 2);
            dest[10] = '\0';
            return 10;
        }
        break;
    case 'L': {
        const char c = length > 0 ? (char)tolower((unsigned char)raw[0]) : ' ';
        if (c == '?')
            return dbf_set(dest, "NULL");
        /* Either letter case is accepted. A blank or unknown byte gives the text "-1", while '?'
           has already given "NULL". */
        return dbf_set(dest, c == 'y' || c == 't' ? "1" : c == 'n' || c == 'f' ? "0" : "-1");
    }
    default:
        break;
    }
    /* Numeric fields end up here with their padding, so a 5-byte field holding 42 gives three
       spaces and "42". */
    memcpy(dest, raw, (size_t)length);
    dest[length] = '\0';
    return length;
}

/* The raw text of the field, terminated, in a buffer of the caller's. */
static int dbf_raw_text(DBaseFile *dbf, int field, char buffer[256])
{
    int length = 0;
    const char *raw = dbf_take_field(dbf, field, &length);
    buffer[0] = '\0';
    if (!raw)
        return -1;
    memcpy(buffer, raw, (size_t)length);
    buffer[length] = '\0';
    return length;
}

/* The parse skips leading blanks and stops at the first character that does not fit: "  12.50"
   gives 12. A blank or unreadable field gives 0, the same as a stored zero. */
int64_t DBF_ReadInteger(DBaseFile *dbf, int field)
{
    char buffer[256];
    dbf_raw_text(dbf, field, buffer);
    return (int64_t)strtoll(buffer, NULL, 10);
}

/* Parses like DBF_ReadInteger but with strtod, whose decimal point depends on the current locale. */
double DBF_ReadDouble(DBaseFile *dbf, int field)
{
    char buffer[256];
    dbf_raw_text(dbf, field, buffer);
    return strtod(buffer, NULL);
}

/* Works in memory only. The caller fills in the zeroed descriptors before passing the object to
   DBF_OpenFileForWriting. */
DBaseFile *DBF_CreateFile(int fieldCount)
{
    if (fieldCount < 1 || fieldCount > kDBaseMaxFields)
        return NULL;
    DBaseFile *dbf = _AllocDBaseFile();
    if (!dbf)
        return NULL;
    dbf->fields = (DBaseFieldDescriptor *)calloc((size_t)fieldCount, sizeof(DBaseFieldDescriptor));
    if (!dbf->fields) {
        _DeallocDBaseFile(dbf);
        return NULL;
    }
    const time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    dbf->header.version = kDBaseVersion;
    /* tm_year counts from 1900 and is stored that way; tm_mon starts at 0, hence the 1 added
       below. */
    dbf->header.lastUpdate[0] = (uint8_t)local.tm_year;
    dbf->header.lastUpdate[1] = (uint8_t)(local.tm_mon + 1);
    dbf->header.lastUpdate[2] = (uint8_t)local.tm_mday;
    /* Three fields give 32 * 3 + 33 = 129. The limit checked at the top keeps this within 16 bits. */
    dbf->header.headerLength = (int16_t)(32 * fieldCount + 33);
    dbf->nFields = (int16_t)fieldCount;
    return dbf;
}

/* Sets default or fixed lengths, then places the fields one after another behind the deletion
   flag. A 'C' field of 10, a 'D' and an 'L' get displacements 1, 11 and 19 and a record length of
   20. */
void _ApplyFieldsUpdate(DBaseFile *dbf)
{
    long displacement = 1;
    for (int i = 0; i < dbf->nFields; ++i) {
        DBaseFieldDescriptor *f = &dbf->fields[i];
        switch (f->type) {
        case 'C':
            if (f->length == 0)
                f->length = 253;
            break;
        case 'D':
            f->length = 8;
            break;
        case 'N':
        case 'F':
            if (f->length == 0)
                f->length = 18;
            break;
        case 'L':
            f->length = 1;
            break;
        default:
            break;
        }
        f->displacement = (uint32_t)displacement;
        displacement += f->length;
    }
    /* A length of 0 signals an oversized record, which DBF_OpenFileForWriting refuses. */
    dbf->header.recordLength = displacement > 32767 ? 0 : (int16_t)displacement;
}

int DBF_OpenFileForWriting(DBaseFile *dbf, const char *path)
{
    if (!dbf || dbf->nFields < 1 || !dbf->fields)
        return -1;
    /* The layout is settled before the file is opened, because "wb" empties an existing file; a
       refused layout leaves it untouched. */
    _ApplyFieldsUpdate(dbf);
    if (dbf->header.recordLength < 2)
        return -1; /* longer than a 16-bit record length */
    FILE *file = fopen(path, "wb");
    if (!file)
        return -1;
    dbf->hFileHandle = file;
    _HostToLittleEndianCorrection(dbf);
    const unsigned char terminator = kDBaseTerminator;
    if (fwrite(&dbf->header, kDBaseHeaderSize, 1, file) != 1 ||
        fwrite(dbf->fields, kDBaseDescriptorSize, (size_t)dbf->nFields, file) != (size_t)dbf->nFields ||
        fwrite(&terminator, 1, 1, file) != 1)
        return -1;
    _LittleToHostEndianCorrection(dbf);
    return 0;
}

/* Starts a record by writing the flag of a live one. The header's record count is not changed
   here. */
int DBF_NewRecord(DBaseFile *dbf)
{
    if (!dbf || !dbf->hFileHandle)
        return -1;
    return fputc(' ', dbf->hFileHandle) == ' ' ? 0 : -1;
}

static int dbf_field_length(const DBaseFile *dbf, int field)
{
    if (!dbf || !dbf->hFileHandle || field < 0 || field >= dbf->nFields)
        return -1;
    return dbf->fields[field].length;
}

/* Exactly the field's length of bytes: the text aligned and padded with spaces, cut to the length. */
static int dbf_write_aligned(const char *text, DBaseFile *dbf, int field, int rightAlign)
{
    const int length = dbf_field_length(dbf, field);
    if (length < 0)
        return -1;
    /* Enough for the longest field, as lengths do not exceed 255. It is filled with blanks first,
       so only the text has to be placed: "42" in 5 bytes gets three blanks before it when
       right-aligned, or after it otherwise. NULL text leaves all blanks. */
    char bytes[256];
    memset(bytes, ' ', sizeof bytes);
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)length)
        n = (size_t)length;
    if (n > 0)
        memcpy(bytes + (rightAlign ? (size_t)length - n : 0), text, n);
    const size_t written = fwrite(bytes, 1, (size_t)length, dbf->hFileHandle);
    if (written == (size_t)length)
        return 0;
    /* Moves over the bytes that were not written, to where the next field starts. */
    fseek(dbf->hFileHandle, (long)((size_t)length - written), SEEK_CUR);
    return -1;
}

int DBF_WriteString(const char *text, DBaseFile *dbf, int field)
{
    return dbf_write_aligned(text, dbf, field, 0);
}

int DBF_WriteStringRightAlign(const char *text, DBaseFile *dbf, int field)
{
    return dbf_write_aligned(text, dbf, field, 1);
}

int DBF_WriteInteger(int64_t value, DBaseFile *dbf, int field)
{
    char text[32];
    snprintf(text, sizeof text, "%lld", (long long)value);
    return dbf_write_aligned(text, dbf, field, 1);
}

int DBF_WriteDouble(DBaseFile *dbf, int field, double value)
{
    const int length = dbf_field_length(dbf, field);
    if (length < 0)
        return -1;
    char buffer[DBF_FCONVERT_BUFFER_SIZE];
    const char *text = fconvert(length, value, buffer);
    /* A mismatch is only reported; writing goes on. */
    if ((int)strlen(text) != length)
        dbf_assertion("nRealBytes == nBytes");
    /* Right-aligned, so a text shorter than the field (a width beyond fconvert's) keeps the layout. */
    return dbf_write_aligned(text, dbf, field, 1);
}

int DBF_WriteLogical(int value, DBaseFile *dbf, int field)
{
    const int length = dbf_field_length(dbf, field);
    if (length < 0)
        return -1;
    if (length != 1)
        dbf_assertion("nBytes==1");
    /* DBF_ReadString turns these back into "1", "0" and "NULL". Any other value is refused and
       nothing is written. */
    const char *byte = value == 1 ? "y" : value == 0 ? "n" : value == -1 ? "?" : NULL;
    if (!byte)
        return -1;
    return fwrite(byte, 1, 1, dbf->hFileHandle) == 1 ? 0 : -1;
}

/* Fills the field with blanks, not with '0' characters or zero bytes. DBF_ReadInteger reads that
   as 0, and DBF_ReadString reads an 8-byte date as "NULL". */
int DBF_WriteZeros(DBaseFile *dbf, int field)
{
    return dbf_write_aligned("", dbf, field, 0);
}

int DBF_SkipField(DBaseFile *dbf, int field)
{
    const int length = dbf_field_length(dbf, field);
    if (length < 0)
        return -1;
    /* Moves on without writing, unlike DBF_WriteZeros, so bytes already in the file stay as they
       are. */
    return fseek(dbf->hFileHandle, length, SEEK_CUR) == 0 ? 0 : -1;
}

static long dbf_record_position(const DBaseFile *dbf, int32_t n)
{
    /* Records count from 0: with a 129-byte header and 20-byte records, record 2 starts at 129 + 2
       * 20 = 169. */
    return (long)dbf->header.headerLength + (long)n * dbf->header.recordLength;
}

int DBF_IsAtRecord(DBaseFile *dbf, int32_t n)
{
    if (!dbf || !dbf->hFileHandle)
        return 0;
    return ftell(dbf->hFileHandle) == dbf_record_position(dbf, n);
}

int DBF_SeekRecord(DBaseFile *dbf, int32_t n)
{
    /* Only negative numbers are refused; n is not compared with the record count. */
    if (!dbf || !dbf->hFileHandle || n < 0)
        return -1;
    return fseek(dbf->hFileHandle, dbf_record_position(dbf, n), SEEK_SET) == 0 ? 0 : -1;
}

/* The decimal exponent of value, read from its one-digit form. */
static int fconvert_exponent(double value)
{
    char text[32];
    /* One significant digit shows the exponent after rounding: 0.05 prints as "0.05", whose two
       characters after the point give -2, and 12345 prints as "1e+04", giving 4. 9.6 rounds to
       "1e+01" and counts as 1, so the room for its extra digit is reserved. */
    snprintf(text, sizeof text, "%.1g", value);
    const char *digits = text[0] == '-' ? text + 1 : text;
    if (digits[0] != '\0' && digits[1] == '.')
        return -(int)strlen(digits + 2);
    if (digits[0] != '\0' && (digits[1] == 'e' || digits[1] == 'E'))
        return atoi(digits + 2);
    return 0;
}

/* Formats value right-aligned in width characters with as many decimals as fit, then drops
   trailing zeros. The buffer must hold DBF_FCONVERT_BUFFER_SIZE bytes and is also what is
   returned. */
char *fconvert(int width, double value, char *buffer)
{
    if (width < 7 || width > 253)
        fprintf(stderr, "width value in fconvert is not within supported range \n");
    /* Field lengths reach 255: the width is clamped to what the buffer holds. */
    if (width > kFconvertMaxWidth)
        width = kFconvertMaxWidth;
    if (width < 1)
        width = 1;
    const int e = fconvert_exponent(value);
    /* The room left for digits once a minus sign is taken off. */
    const int a = width - (value < 0 ? 1 : 0);
    /* Too large or too small for plain notation, so exponent form is used. Six places are set
       aside for the point, the 'e', its sign and up to three exponent digits: width 10 leaves 4
       significant digits. */
    if (e >= a || e < -5) {
        /* Cut to the buffer at worst; the width was clamped to it. */
        if (snprintf(buffer, DBF_FCONVERT_BUFFER_SIZE, "%*.*g", width, a <= 6 ? 1 : a - 6, value) < 0)
            buffer[0] = '\0';
        return buffer;
    }
    /* Below 1, the leading "0." takes two places: 0.05 in width 10 gets 8 decimals. */
    int precision = a - 2;
    if (e >= 0) {
        /* The integer part takes e + 1 digits and the point one more place. For 12345.678 in width
           10, e is 4, so 10 - 1 - 4 = 5 drops to 4 decimals and the text is "12345.6780". */
        precision = a - 1 - e;
        if (precision > 0)
            --precision;
    }
    if (precision < 0)
        precision = 0;
    if (snprintf(buffer, DBF_FCONVERT_BUFFER_SIZE, "%*.*f", width, precision, value) < 0)
        buffer[0] = '\0';
    /* Only text with decimals is trimmed; otherwise the zeros of a whole number such as 100 would
       be lost. */
    if (precision > 0 && strchr(buffer, '.')) {
        size_t end = strlen(buffer);
        while (end > 0 && buffer[end - 1] == '0')
            --end;
        if (end > 0 && buffer[end - 1] == '.')
            --end;
        size_t begin = 0;
        while (begin < end && buffer[begin] == ' ')
            ++begin;
        const size_t n = end - begin;
        const size_t pad = n < (size_t)width ? (size_t)width - n : 0;
        /* Source and target overlap, hence memmove. Trimming 12345.6780 leaves 9 characters, which
           move right by one behind a blank, so the text keeps the width that DBF_WriteDouble
           checks. */
        memmove(buffer + pad, buffer + begin, n);
        memset(buffer, ' ', pad);
        buffer[pad + n] = '\0';
    }
    return buffer;
}
