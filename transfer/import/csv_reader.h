#pragma once

// A delimited-text reader over a file stream: a byte-driven state machine splits the stream into
// records and fields. Plain C, so that it is fuzzed without the rest of the program.
//
// Grammar: fields are separated by the delimiter and records by the chosen line end; blanks before a
// field are skipped and blanks at the end of an unquoted field are dropped; a field that begins with
// the qualifier runs to the closing qualifier, may hold delimiters and line ends, and writes a
// qualifier as two; blanks after the closing qualifier are dropped; a blank line is a record of one
// empty field. No byte sequence is an error, and no field or record has a length limit.

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CSV_READ_BUFFER_SIZE = 65535 };
/* A delimiter is one character in the file's encoding: up to four bytes in UTF-8. */
enum { CSV_DELIMITER_MAX = 4, CSV_DELIMITER_TOKEN = 256 };

typedef struct csv_field
{
    uint32_t length;
    char *pointer; /* into the record data; not terminated, may hold NUL bytes */
} csv_field;

typedef struct csv_record
{
    uint32_t count;
    csv_field *fields;
} csv_record;

typedef struct csv_handle
{
    FILE *file;
    char qualifier; /* 0: none */
    char delimiter; /* 0 while the delimiter is of more than one byte */
    char delimiterBytes[CSV_DELIMITER_MAX];
    uint32_t delimiterLength;
    int delimiterToken; /* what next_token answers for a whole delimiter: its byte, or CSV_DELIMITER_TOKEN */
    int32_t separator;  /* 0 line feed, 1 carriage return, 2 carriage return then line feed */
    char readbuf[CSV_READ_BUFFER_SIZE];
    uint64_t fill;
    uint64_t pos;
    uint64_t position; /* the stream's offset after the bytes read into readbuf, without asking it */
    int prev;          /* the byte before the current one; -1 at the start */
    char *data;
    uint64_t capacity;
    uint64_t used;
    uint64_t *offsets; /* each field's start in data; the pointers follow it after growth */
    csv_record record;
    uint32_t fieldCapacity;
    unsigned char plainStop[256]; /* nonzero: a byte that ends a run of an unquoted field */
} csv_handle;

csv_handle *csv_init(void);
void csv_free(csv_handle *h);
void csv_set_qualifier(csv_handle *h, char qualifier);
void csv_set_delimiter(csv_handle *h, char delimiter);
/* A delimiter of one to CSV_DELIMITER_MAX bytes (a character outside ASCII in UTF-8, say); others are
   ignored. */
void csv_set_delimiter_bytes(csv_handle *h, const char *bytes, uint32_t length);
void csv_set_separator(csv_handle *h, int32_t separator);
/* Nonzero on success. */
int csv_open(csv_handle *h, const char *path);
/* Reads from an open stream, which the handle then owns (an in-memory stream, for instance). */
void csv_attach(csv_handle *h, FILE *file);
void csv_close(csv_handle *h);
void csv_rewind(csv_handle *h);
/* The stream's offset, as ftell answers it, without a call into the system. */
uint64_t csv_stream_position(const csv_handle *h);
/* The next record, valid until the next call; none at the end of the file or when memory runs out. */
const csv_record *csv_read(csv_handle *h);

/* Building blocks of csv_read. Nonzero on success. */
void csv_clear_record(csv_handle *h);
int csv_add_column(csv_handle *h);
int csv_add_character(csv_handle *h, char c);
void csv_submit_column(csv_handle *h, uint32_t n);
int csv_isspace(int c, char delimiter);
int csv_isqualifier(int c, char qualifier);
int csv_isdelimiter(int c, char delimiter);
int csv_isseparator(int c, int prev, int32_t code, uint32_t *counter);

#ifdef __cplusplus
}
#endif
