#include "access/tabu_table.h"

#include <stdlib.h>
#include <string.h>

static const char tabu_null_bytes[16] = {0};
char *const tabu_protected_null_memory = (char *)tabu_null_bytes;

tabu_row *tabu_row_alloc(tabu_row *row, uint32_t column_count)
{
    row->buffer = NULL;
    row->values = (char **)malloc(sizeof(char *) * (column_count ? column_count : 1));
    row->lengths = (uint64_t *)malloc(sizeof(uint64_t) * (column_count ? column_count : 1));
    if (row->values == NULL || row->lengths == NULL) {
        free(row->values);
        free(row->lengths);
        row->values = NULL;
        row->lengths = NULL;
        return NULL;
    }
    return row;
}

uint64_t *tabu_row_init_lengths(tabu_row *row, uint64_t *total)
{
    *total = 0;
    return row->lengths;
}

uint64_t *tabu_row_add_length(uint64_t *cursor, uint64_t length, uint64_t *total)
{
    *cursor = length;
    *total += length + 1; /* a NULL column (all ones) adds 0 */
    return cursor + 1;
}

char *tabu_row_init_columns(tabu_row *row, uint64_t total)
{
    if (total == 0) {
        row->buffer = NULL;
        return tabu_protected_null_memory;
    }
    if (total > (uint64_t)SIZE_MAX) {
        row->buffer = NULL;
        return NULL;
    }
    row->buffer = (char *)malloc((size_t)total);
    return row->buffer;
}

char *tabu_row_add_column(tabu_row *row, char *cursor, uint32_t index, const void *source)
{
    uint64_t length = row->lengths[index];
    if (source == NULL || length == TABU_NULL_LENGTH) {
        row->values[index] = NULL;
        return cursor;
    }
    memcpy(cursor, source, (size_t)length);
    cursor[length] = '\0';
    row->values[index] = cursor;
    return cursor + length + 1;
}

void tabu_row_free(tabu_row row)
{
    free(row.buffer);
    free(row.lengths);
    free(row.values);
}

tabu_table *tabu_table_alloc(tabu_table *table, uint32_t column_count)
{
    tabu_table_init_rows(table, column_count);
    return table;
}

void tabu_table_init_rows(tabu_table *table, uint32_t column_count)
{
    table->pages = NULL;
    table->row_count = 0;
    table->column_count = column_count;
}

uint64_t tabu_min_num_page(uint64_t row_count)
{
    return (row_count + TABU_PAGE_MASK) >> TABU_PAGE_SHIFT;
}

tabu_row *tabu_table_row(const tabu_table *table, uint64_t index)
{
    return &table->pages[index >> TABU_PAGE_SHIFT][index & TABU_PAGE_MASK];
}

int tabu_table_add_row(tabu_table *table, tabu_row row)
{
    uint64_t c = table->row_count;
    uint64_t page = c >> TABU_PAGE_SHIFT;
    if ((c & TABU_PAGE_MASK) == 0) {
        tabu_row **pages = (tabu_row **)realloc(table->pages, sizeof(tabu_row *) * (size_t)(page + 1));
        if (pages == NULL)
            return -1;
        table->pages = pages;
        pages[page] = (tabu_row *)calloc(TABU_PAGE_ROWS, sizeof(tabu_row));
        if (pages[page] == NULL)
            return -1; /* the array only grew; row_count still says how many pages are used */
    }
    table->pages[page][c & TABU_PAGE_MASK] = row;
    table->row_count = c + 1;
    return 0;
}

void tabu_table_remove_row(tabu_table *table, uint64_t index)
{
    uint64_t used = tabu_min_num_page(table->row_count);
    uint64_t p = index >> TABU_PAGE_SHIFT;
    uint64_t s = index & TABU_PAGE_MASK;
    tabu_row *page = table->pages[p];
    memmove(&page[s], &page[s + 1], sizeof(tabu_row) * (TABU_PAGE_MASK - s));
    for (uint64_t q = p + 1; q < used; ++q) {
        tabu_row *next = table->pages[q];
        page[TABU_PAGE_MASK] = next[0];
        memmove(&next[0], &next[1], sizeof(tabu_row) * TABU_PAGE_MASK);
        page = next;
    }
    memset(&page[TABU_PAGE_MASK], 0, sizeof(tabu_row));
    table->row_count -= 1;
    /* Release a last page the removal emptied: the next addition at that position allocates a fresh
     * page, which would otherwise leak this one. */
    if (used > tabu_min_num_page(table->row_count)) {
        free(table->pages[used - 1]);
        table->pages[used - 1] = NULL;
        if (table->row_count == 0) {
            free(table->pages);
            table->pages = NULL;
        }
    }
}

void tabu_table_free(tabu_table table)
{
    if (table.pages == NULL)
        return;
    uint64_t used = tabu_min_num_page(table.row_count);
    for (uint64_t p = used; p-- > 0;) {
        tabu_row *page = table.pages[p];
        if (page == NULL)
            continue;
        for (uint32_t s = 0; s < TABU_PAGE_ROWS && page[s].values != NULL; ++s)
            tabu_row_free(page[s]);
        free(page);
    }
    free(table.pages);
}
