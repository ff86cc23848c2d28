#pragma once

/* Paged row table of fetched results. Plain C: driver results, result sets, the grid and the exporters
 * build and read rows by hand on this layout, so field order and sizes are fixed.
 *
 * A page holds exactly TABU_PAGE_ROWS zero-filled row records; row i is in page i >> 12, slot i & 4095.
 * A row's value is a NUL-terminated byte string of exactly lengths[i] bytes; SQL NULL is a null value
 * pointer with length all ones; an empty value is a non-null pointer (to its NUL) with length 0. A row
 * whose values pointer is null marks the end of the used slots of a page.
 *
 * Row arrays and buffers are carved from shared blocks: build rows with tabu_row_alloc and
 * tabu_row_init_columns and free them with tabu_row_free (or tabu_table_free), never with free().
 *
 * Allocation failures are reported: functions that allocate answer NULL (or -1) and leave the table or
 * row as it was, so the caller can free what it built. */

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TABU_PAGE_ROWS 4096u
#define TABU_PAGE_SHIFT 12u
#define TABU_PAGE_MASK 4095u
#define TABU_NULL_LENGTH ((uint64_t)-1)

typedef struct tabu_row
{
    char **values;     /* column count pointers into buffer, or NULL for SQL NULL */
    uint64_t *lengths; /* column count lengths without terminator; all ones for SQL NULL */
    char *buffer;      /* every non-NULL value followed by a NUL; NULL when every column is NULL */
} tabu_row;

typedef struct tabu_st_table_st
{
    tabu_row **pages; /* NULL while the table has no rows */
    uint64_t row_count;
    uint32_t column_count;
} tabu_table;

/* Read-only zero bytes: the write cursor of a row without buffer. Never written through. */
extern char *const tabu_protected_null_memory;

/* Row building: lengths first, then the buffer, then every column. */
static inline tabu_row *tabu_row_alloc(tabu_row *row, uint32_t column_count); /* NULL on failure */
static inline uint64_t *tabu_row_init_lengths(tabu_row *row, uint64_t *total);
static inline uint64_t *tabu_row_add_length(uint64_t *cursor, uint64_t length, uint64_t *total);
static inline char *tabu_row_init_columns(tabu_row *row, uint64_t total); /* NULL on failure */
static inline char *tabu_row_add_column(tabu_row *row, char *cursor, uint32_t index, const void *source);
void tabu_row_free(tabu_row row);

tabu_table *tabu_table_alloc(tabu_table *table, uint32_t column_count);
void tabu_table_init_rows(tabu_table *table, uint32_t column_count);
/* Writes an empty text for a column added with length 0. */
static inline char *tabu_row_add_empty_column(tabu_row *row, char *cursor, uint32_t index)
{
    cursor[0] = '\0';
    row->values[index] = cursor;
    return cursor + 1;
}

static inline uint64_t tabu_min_num_page(uint64_t row_count);
static inline tabu_row *tabu_table_row(const tabu_table *table, uint64_t index);
/* 0: appended, the table owns the row. -1: no memory for a new page; the table is unchanged and the
 * row still belongs to the caller. */
static inline int tabu_table_add_row(tabu_table *table, tabu_row row);
/* Puts a new zero-filled page where row row_count goes (the step of tabu_table_add_row when the last
 * page is full or none exists). 0, or -1 when there is no memory. */
int tabu_table_add_page(tabu_table *table);
/* Removes row i keeping the order of the others; the removed row's memory is not freed. A last page
 * left empty is released at once, so a later addition never allocates over it. */
void tabu_table_remove_row(tabu_table *table, uint64_t index);
void tabu_table_free(tabu_table table);

/* The per-column and per-row steps are inline: writers and readers call them for every value. */

/* Where the calling thread carves its rows (owned by tabu_table.c): a row is two pointer bumps in the
 * thread's open block, and only a full block or a large row takes a call. The thread's state is read
 * for every row: initial-exec keeps that a plain load instead of a call into the dynamic linker. */
#define TABU_BLOCK_SIZE ((size_t)64 * 1024)
#define TABU_PIECE_HEADER sizeof(void *)
typedef struct tabu_carving
{
    void *block; /* the open block, or NULL */
    char *next;  /* where its next piece goes */
    char *end;
    uint64_t carved; /* pieces handed out from it */
} tabu_carving;
extern __thread tabu_carving tabu_thread_carving __attribute__((tls_model("initial-exec")));
tabu_row *tabu_row_alloc_slow(tabu_row *row, uint32_t column_count);
char *tabu_row_init_columns_slow(tabu_row *row, uint64_t total);

static inline tabu_row *tabu_row_alloc(tabu_row *row, uint32_t column_count)
{
    /* The values and lengths arrays share one piece; the lengths follow the values. */
    tabu_carving *carving = &tabu_thread_carving;
    const size_t count = column_count ? column_count : 1;
    const size_t need = TABU_PIECE_HEADER + count * (sizeof(char *) + sizeof(uint64_t));
    /* No block yet: next and end are both NULL, so nothing fits. */
    if (need > TABU_BLOCK_SIZE / 4 || (size_t)(carving->end - carving->next) < need)
        return tabu_row_alloc_slow(row, column_count);
    char *arrays = carving->next + TABU_PIECE_HEADER;
    *(void **)carving->next = carving->block;
    carving->next += need;
    carving->carved += 1;
    row->buffer = NULL;
    row->values = (char **)arrays;
    row->lengths = (uint64_t *)(arrays + sizeof(char *) * count);
    return row;
}

static inline char *tabu_row_init_columns(tabu_row *row, uint64_t total)
{
    if (total == 0) {
        row->buffer = NULL;
        return tabu_protected_null_memory;
    }
    /* Usually the row's arrays were the last piece carved on this thread: the buffer then extends that
     * piece, so a row costs one piece and one release. */
    if (total > TABU_BLOCK_SIZE / 4 || row->values == NULL)
        return tabu_row_init_columns_slow(row, total);
    tabu_carving *carving = &tabu_thread_carving;
    const size_t need = ((size_t)total + 7) & ~(size_t)7;
    const char *arrays_end = (char *)row->lengths + ((char *)row->lengths - (char *)row->values);
    if (carving->next != arrays_end || (size_t)(carving->end - carving->next) < need)
        return tabu_row_init_columns_slow(row, total);
    row->buffer = carving->next;
    carving->next += need;
    return row->buffer;
}

static inline uint64_t *tabu_row_init_lengths(tabu_row *row, uint64_t *total)
{
    *total = 0;
    return row->lengths;
}

static inline uint64_t *tabu_row_add_length(uint64_t *cursor, uint64_t length, uint64_t *total)
{
    *cursor = length;
    *total += length + 1; /* a NULL column (all ones) adds 0 */
    return cursor + 1;
}

/* Copies length bytes. Most fetched values are short, and a call to memcpy for each of them costs
 * more than the copy: up to 32 bytes take two fixed-size moves that may overlap in the middle. */
static inline void tabu_copy_value(char *to, const void *source, uint64_t length)
{
    const char *from = (const char *)source;
    if (length > 32) {
        memcpy(to, from, (size_t)length);
    } else if (length >= 16) {
        char head[16], tail[16];
        memcpy(head, from, 16);
        memcpy(tail, from + length - 16, 16);
        memcpy(to, head, 16);
        memcpy(to + length - 16, tail, 16);
    } else if (length >= 8) {
        uint64_t head, tail;
        memcpy(&head, from, 8);
        memcpy(&tail, from + length - 8, 8);
        memcpy(to, &head, 8);
        memcpy(to + length - 8, &tail, 8);
    } else if (length >= 4) {
        uint32_t head, tail;
        memcpy(&head, from, 4);
        memcpy(&tail, from + length - 4, 4);
        memcpy(to, &head, 4);
        memcpy(to + length - 4, &tail, 4);
    } else if (length > 0) {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

static inline char *tabu_row_add_column(tabu_row *row, char *cursor, uint32_t index, const void *source)
{
    uint64_t length = row->lengths[index];
    if (source == NULL || length == TABU_NULL_LENGTH) {
        row->values[index] = NULL;
        return cursor;
    }
    tabu_copy_value(cursor, source, length);
    cursor[length] = '\0';
    row->values[index] = cursor;
    return cursor + length + 1;
}

static inline uint64_t tabu_min_num_page(uint64_t row_count)
{
    return (row_count + TABU_PAGE_MASK) >> TABU_PAGE_SHIFT;
}

static inline tabu_row *tabu_table_row(const tabu_table *table, uint64_t index)
{
    return &table->pages[index >> TABU_PAGE_SHIFT][index & TABU_PAGE_MASK];
}

static inline int tabu_table_add_row(tabu_table *table, tabu_row row)
{
    uint64_t c = table->row_count;
    if ((c & TABU_PAGE_MASK) == 0 && tabu_table_add_page(table) != 0)
        return -1;
    table->pages[c >> TABU_PAGE_SHIFT][c & TABU_PAGE_MASK] = row;
    table->row_count = c + 1;
    return 0;
}

#ifdef __cplusplus
}
#endif
