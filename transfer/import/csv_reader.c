/*
 * Splits a byte stream into records with one state machine, csv_read, which appends field text to
 * a single growing buffer in the handle and points each field into it. Bytes come from readbuf,
 * either one token at a time through next_token or as whole runs that plain_run measures and
 * add_run copies. Text is appended first and trimmed afterwards: the counter n says how many bytes
 * at a field's end submit_column takes back. The handle keeps the read position and the previous
 * byte between calls, so one record continues where the last one ended.
 */
#include "transfer/import/csv_reader.h"

#include <stdlib.h>
#include <string.h>

enum { RECORD_START, FIELD_START, UNQUOTED, QUOTED, AFTER_QUALIFIER, COMPLETE };
enum { DATA_STEP = 65535, FIELD_STEP = 10 };

/* The bytes an unquoted run stops at: the delimiter and line ends. Blanks run on; the trailing ones of a
   run are counted afterwards, for the trim at the field's end. */
static void set_plain_stops(csv_handle *h)
{
    /* Of a longer delimiter just the first byte is marked. With "||" as delimiter, the text "a|b"
       stops at '|', next_token finds no whole delimiter there, and the '|' is appended as text. */
    memset(h->plainStop, 0, sizeof h->plainStop);
    const unsigned char stops[] = {(unsigned char)h->delimiterBytes[0], '\r', '\n'};
    for (size_t i = 0; i < sizeof stops; ++i)
        h->plainStop[stops[i]] = 1;
}

csv_handle *csv_init(void)
{
    csv_handle *h = calloc(1, sizeof *h);
    if (!h)
        return NULL;
    h->qualifier = '"';
    csv_set_delimiter(h, ',');
    h->prev = -1;
    h->data = malloc(DATA_STEP);
    h->capacity = DATA_STEP;
    h->fieldCapacity = FIELD_STEP;
    h->record.fields = calloc(FIELD_STEP, sizeof *h->record.fields);
    h->offsets = calloc(FIELD_STEP, sizeof *h->offsets);
    /* The handle was zeroed, so csv_free can take it half built: what was not allocated is null,
       which free ignores. */
    if (!h->data || !h->record.fields || !h->offsets) {
        csv_free(h);
        return NULL;
    }
    return h;
}

void csv_free(csv_handle *h)
{
    if (!h)
        return;
    /* The handle owns its stream, including one handed over by csv_attach. */
    if (h->file)
        fclose(h->file);
    free(h->data);
    free(h->record.fields);
    free(h->offsets);
    free(h);
}

void csv_set_qualifier(csv_handle *h, char qualifier)
{
    if (h)
        h->qualifier = qualifier;
}

void csv_set_delimiter(csv_handle *h, char delimiter)
{
    csv_set_delimiter_bytes(h, &delimiter, 1);
}

void csv_set_delimiter_bytes(csv_handle *h, const char *bytes, uint32_t length)
{
    if (!h || !bytes || length == 0 || length > CSV_DELIMITER_MAX)
        return;
    memcpy(h->delimiterBytes, bytes, length);
    h->delimiterLength = length;
    /* Zero equals neither blank, so with a delimiter of several bytes both space and tab count as
       blanks in is_space. */
    h->delimiter = length == 1 ? bytes[0] : 0;
    h->delimiterToken = length == 1 ? (unsigned char)bytes[0] : CSV_DELIMITER_TOKEN;
    /* The stop table is derived from the delimiter and has to change with it; a stale one would
       let runs copy delimiters as text. */
    set_plain_stops(h);
}

void csv_set_separator(csv_handle *h, int32_t separator)
{
    if (h)
        h->separator = separator;
}

static void reset(csv_handle *h)
{
    csv_clear_record(h);
    /* Buffered bytes belong to the old stream or place; with fill and pos at zero the next read
       has to fetch new ones. */
    h->fill = 0;
    h->pos = 0;
    h->position = 0;
    h->prev = -1;
}

int csv_open(csv_handle *h, const char *path)
{
    csv_close(h);
    h->file = fopen(path, "rb");
    return h->file != NULL;
}

void csv_attach(csv_handle *h, FILE *file)
{
    csv_close(h);
    h->file = file;
    /* ftell answers -1 for a stream without offsets, such as a pipe; counting then begins at 0. */
    const long start = file ? ftell(file) : 0;
    h->position = start > 0 ? (uint64_t)start : 0;
}

void csv_close(csv_handle *h)
{
    reset(h);
    if (h->file)
        fclose(h->file);
    h->file = NULL;
}

void csv_rewind(csv_handle *h)
{
    reset(h);
    /* Goes to the stream's very start, even if csv_attach took it over further in. */
    if (h->file)
        rewind(h->file);
}

uint64_t csv_stream_position(const csv_handle *h)
{
    /* This runs ahead of the records, since whole buffers are counted: a file of 100 bytes answers
       100 once its first record is read. */
    return h->position;
}

void csv_clear_record(csv_handle *h)
{
    h->record.count = 0;
    h->used = 0;
}

static inline int is_space(int c, char delimiter)
{
    /* A blank that is itself the delimiter is no blank, so the empty middle field of a
       tab-delimited "a\t\tb" is kept. */
    return (c == ' ' && delimiter != ' ') || (c == '\t' && delimiter != '\t');
}

static inline int is_qualifier(int c, char qualifier)
{
    /* c holds a byte as 0 to 255 while char may be signed; without the cast a qualifier above 127
       could never match. */
    return qualifier != 0 && c == (unsigned char)qualifier;
}

static inline int is_delimiter(int c, char delimiter)
{
    return c == (unsigned char)delimiter;
}

static inline int is_separator(int c, int prev, int32_t code, uint32_t *counter)
{
    if (code == 1)
        return c == '\r';
    if (code == 2) {
        /* A '\r' or '\n' on its own is text here. By the time the pair is complete its '\r' has
           been appended, and csv_read takes it back. */
        if (c == '\n' && prev == '\r') {
            if (counter)
                ++*counter;
            return 1;
        }
        return 0;
    }
    return c == '\n';
}

static inline int add_column(csv_handle *h)
{
    if (h->record.count == h->fieldCapacity) {
        const uint32_t capacity = h->fieldCapacity + FIELD_STEP;
        csv_field *fields = realloc(h->record.fields, capacity * sizeof *fields);
        if (!fields)
            return 0;
        /* Each array is stored as soon as it has moved, but the capacity is raised after both: if
           the second realloc fails, the handle holds no freed pointer and claims no room that
           offsets lacks. */
        h->record.fields = fields;
        uint64_t *offsets = realloc(h->offsets, capacity * sizeof *offsets);
        if (!offsets)
            return 0;
        h->offsets = offsets;
        h->fieldCapacity = capacity;
    }
    h->offsets[h->record.count] = h->used;
    h->record.fields[h->record.count].length = 0;
    h->record.fields[h->record.count].pointer = h->data + h->used;
    h->record.count++;
    return 1;
}

/* Room for extra more bytes of record data; the fields follow the data when it moves. */
static int reserve(csv_handle *h, uint64_t extra)
{
    if (h->used + extra <= h->capacity)
        return 1;
    /* Growth is at least one step: with 65535 bytes of room, 65000 used and 1000 wanted, 465 are
       missing and the room becomes 131070. With 200000 wanted, 199465 are missing and it becomes
       exactly 265000. */
    const uint64_t grow = h->used + extra - h->capacity;
    const uint64_t capacity = h->capacity + (grow > DATA_STEP ? grow : DATA_STEP);
    char *data = realloc(h->data, capacity);
    if (!data)
        return 0;
    h->data = data;
    h->capacity = capacity;
    for (uint32_t i = 0; i < h->record.count; ++i)
        h->record.fields[i].pointer = h->data + h->offsets[i];
    return 1;
}

static inline int add_character(csv_handle *h, char c)
{
    /* A column must be open already, because the byte is counted in the record's last field. */
    if (!reserve(h, 1))
        return 0;
    h->data[h->used++] = c;
    h->record.fields[h->record.count - 1].length++;
    return 1;
}

/* Bytes that change nothing in the state but are appended: a run of them is copied at once. */
static uint64_t plain_run(const csv_handle *h, int state)
{
    const char *p = h->readbuf + h->pos;
    const char *end = h->readbuf + h->fill;
    const char *start = p;
    /* Between qualifiers, delimiters and line ends are text and go along with the run. A qualifier
       of 0 never leads to this state, so the search has a real byte to look for. */
    if (state == QUOTED) {
        const char *qualifier = memchr(p, h->qualifier, (size_t)(end - p));
        return (uint64_t)((qualifier ? qualifier : end) - start);
    }
    while (p < end && !h->plainStop[(unsigned char)*p])
        ++p;
    return (uint64_t)(p - start);
}

/* The trailing blanks after a run of `run` bytes just taken, `before` of them counted before it. */
static uint32_t trailing_blanks(const csv_handle *h, uint64_t run, uint32_t before)
{
    const char *end = h->readbuf + h->pos;
    uint64_t blanks = 0;
    /* Looks back from the read position, so it must follow add_run directly, before a refill
       replaces those bytes. */
    while (blanks < run && is_space((unsigned char)end[-1 - (int64_t)blanks], h->delimiter))
        ++blanks;
    /* Blanks can span two runs: "x  " leaves 2, a following run of one blank makes it 3, while a
       following "y " starts over at 1. */
    return blanks == run ? before + (uint32_t)run : (uint32_t)blanks;
}

static int add_run(csv_handle *h, uint64_t n)
{
    csv_field *last = &h->record.fields[h->record.count - 1];
    /* A field's length has 32 bits; a run that would overflow it fails as a lack of memory does. */
    if (n > UINT32_MAX - last->length || !reserve(h, n))
        return 0;
    memcpy(h->data + h->used, h->readbuf + h->pos, n);
    h->used += n;
    last = &h->record.fields[h->record.count - 1];
    last->length += (uint32_t)n;
    h->pos += n;
    /* Without this, in "\rx\n" the byte before '\n' would still seem to be '\r', and the pair
       would end the record. */
    h->prev = (unsigned char)h->readbuf[h->pos - 1];
    return 1;
}

static inline void submit_column(csv_handle *h, uint32_t n)
{
    if (h->record.count == 0)
        return;
    csv_field *last = &h->record.fields[h->record.count - 1];
    /* Used bytes shrink with the length, so the next field starts right after the kept text. For
       ab" and two blanks, length 5 and n 3 leave "ab". */
    if (last->length >= n) {
        last->length -= n;
        h->used -= n;
    }
}

/* The next byte, or -1 at the end of the file. */
static int next_byte(csv_handle *h)
{
    if (h->pos >= h->fill) {
        if (!h->file)
            return -1;
        h->fill = fread(h->readbuf, 1, CSV_READ_BUFFER_SIZE, h->file);
        h->position += h->fill;
        h->pos = 0;
        if (h->fill == 0)
            return -1;
    }
    return (unsigned char)h->readbuf[h->pos++];
}

/* At least `count` bytes from the read position in the buffer, unless the file ends first: the bytes
   not read yet move to the buffer's start and the rest is filled. */
static void look_ahead(csv_handle *h, uint64_t count)
{
    if (h->fill - h->pos >= count || !h->file)
        return;
    const uint64_t kept = h->fill - h->pos;
    /* The byte next_byte just returned is overwritten here; the caller still holds it. */
    memmove(h->readbuf, h->readbuf + h->pos, (size_t)kept);
    const size_t read = fread(h->readbuf + kept, 1, (size_t)(CSV_READ_BUFFER_SIZE - kept), h->file);
    h->position += read;
    h->pos = 0;
    h->fill = kept + read;
}

/* The next byte, or CSV_DELIMITER_TOKEN for the whole of a delimiter of several bytes; -1 at the end. */
static int next_token(csv_handle *h)
{
    const int c = next_byte(h);
    if (h->delimiterLength < 2 || c != (unsigned char)h->delimiterBytes[0])
        return c;
    const uint32_t rest = h->delimiterLength - 1;
    look_ahead(h, rest);
    /* On a mismatch just the first byte is consumed, and the others are read again as ordinary
       input. */
    if (h->fill - h->pos < rest || memcmp(h->readbuf + h->pos, h->delimiterBytes + 1, rest) != 0)
        return c;
    h->pos += rest;
    return CSV_DELIMITER_TOKEN;
}

const csv_record *csv_read(csv_handle *h)
{
    csv_clear_record(h);
    int state = RECORD_START;
    uint32_t n = 0;
    uint32_t pairs = 0;
    const int crlf = h->separator == 2;
    while (state != COMPLETE) {
        if (state == UNQUOTED || state == QUOTED) {
            /* A run of zero means that the buffer is used up or a stop byte comes next; next_token
               then refills or takes that byte. */
            const uint64_t run = plain_run(h, state);
            if (run > 0) {
                if (!add_run(h, run))
                    return NULL;
                if (state == UNQUOTED)
                    n = trailing_blanks(h, run, n);
                continue;
            }
        }
        const int c = next_token(h);
        if (c < 0)
            break;
        const int prev = h->prev;
        h->prev = c;
        const int lineEnd = is_separator(c, prev, h->separator, &pairs);
        const char byte = (char)c;
        switch (state) {
        case RECORD_START:
        case FIELD_START:
            /* Skipped blanks open no column, so a stream with nothing but blanks left yields no
               record. */
            if (is_space(c, h->delimiter))
                break;
            if (lineEnd || c == h->delimiterToken) {
                if (!add_column(h))
                    return NULL;
                state = lineEnd ? COMPLETE : FIELD_START;
            } else if (is_qualifier(c, h->qualifier)) {
                if (!add_column(h))
                    return NULL;
                n = 0;
                state = QUOTED;
            } else {
                if (!add_column(h) || !add_character(h, byte))
                    return NULL;
                n = 0;
                state = UNQUOTED;
            }
            break;
        case UNQUOTED:
            if (lineEnd) {
                /* With "\r\n" the '\r' is already in the field, hence one more byte: "ab\r\n" has
                   length 3 here and ends as "ab". */
                submit_column(h, crlf ? n + 1 : n);
                state = COMPLETE;
            } else if (c == h->delimiterToken) {
                submit_column(h, n);
                n = 0;
                state = FIELD_START;
            } else {
                if (!add_character(h, byte))
                    return NULL;
                n = is_space(c, h->delimiter) ? n + 1 : 0;
            }
            break;
        case QUOTED:
            /* Runs copy whole delimiters too; a token can still arrive here when the buffer ran
               out just before it. */
            if (c == CSV_DELIMITER_TOKEN) {
                /* A delimiter inside the quotes is text: all of its bytes. */
                for (uint32_t i = 0; i < h->delimiterLength; ++i)
                    if (!add_character(h, h->delimiterBytes[i]))
                        return NULL;
                break;
            }
            if (!add_character(h, byte))
                return NULL;
            if (is_qualifier(c, h->qualifier)) {
                /* The qualifier is appended before its role is known. Counted in n, it is dropped
                   if it proves to be the closing one. */
                n++;
                state = AFTER_QUALIFIER;
            }
            break;
        case AFTER_QUALIFIER:
            if (lineEnd) {
                submit_column(h, crlf ? n + 1 : n);
                state = COMPLETE;
            } else if (crlf && c == '\r') {
                /* Not counted in n, because the line end that may follow takes off this byte with
                   its own n + 1. */
                if (!add_character(h, byte))
                    return NULL;
            } else if (c == h->delimiterToken) {
                submit_column(h, n);
                n = 0;
                state = FIELD_START;
            } else if (is_space(c, h->delimiter)) {
                if (!add_character(h, byte))
                    return NULL;
                n++;
            } else if (is_qualifier(c, h->qualifier) && n == 1 && is_qualifier(prev, h->qualifier)) {
                /* The pair stands for one qualifier, already kept. */
                n = 0;
                /* For a""b the first qualifier was appended and the second is not, which gives
                   a"b. */
                state = QUOTED;
            } else {
                /* The qualifier before it stays in the value; the rest of the field reads unquoted. */
                if (!add_character(h, byte))
                    return NULL;
                /* With n at zero nothing is taken back: "ab"c reads as ab"c. */
                n = 0;
                state = UNQUOTED;
            }
            break;
        }
    }
    if (h->record.count == 0)
        return NULL;
    /* The stream ended inside a field. An unclosed quoted field keeps all its text as n is 0,
       while a closing qualifier and the blanks after it are still dropped. In FIELD_START the last
       field was trimmed at its delimiter. */
    if (state != COMPLETE && state != FIELD_START)
        submit_column(h, n);
    return &h->record;
}

/* The public forms of the helpers csv_read inlines. */
int csv_add_column(csv_handle *h)
{
    return add_column(h);
}

int csv_add_character(csv_handle *h, char c)
{
    return add_character(h, c);
}

void csv_submit_column(csv_handle *h, uint32_t n)
{
    submit_column(h, n);
}

int csv_isspace(int c, char delimiter)
{
    return is_space(c, delimiter);
}

int csv_isqualifier(int c, char qualifier)
{
    return is_qualifier(c, qualifier);
}

int csv_isdelimiter(int c, char delimiter)
{
    return is_delimiter(c, delimiter);
}

int csv_isseparator(int c, int prev, int32_t code, uint32_t *counter)
{
    return is_separator(c, prev, code, counter);
}
