#include "access/tabu_table.h"

#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

static const char tabu_null_bytes[16] = {0};
char *const tabu_protected_null_memory = (char *)tabu_null_bytes;

/* Row memory comes from large blocks instead of one malloc per array: each thread carves the rows it
 * builds from its current block. Every carved piece is preceded by a pointer to its block, and a block
 * counts the pieces not yet freed, so freeing a row needs no table and a block is released as soon as
 * its last piece is (rows may be freed on another thread than the one that built them). While a
 * thread still carves from a block, the count holds TABU_BLOCK_OPEN extra. Pieces too large to share
 * a block get a block of their own. */
#define TABU_BLOCK_OPEN ((uint64_t)1 << 62)

typedef struct tabu_block
{
    _Atomic uint64_t live; /* pieces not yet freed (+ TABU_BLOCK_OPEN while open) */
    /* The header keeps its 16 bytes. With 8, the blocks of the fetch benchmark's million rows fell so
     * that the heap's top was free once the table was: malloc gave the memory back to the kernel, and
     * the next fetch faulted it in again (1.6 instead of 1.27 times the sqlite3 shell's CPU time).
     * Which chunk ends up on top depends on the heap's layout: this keeps that layout, not a cure. */
    uint64_t unused;
} tabu_block;

__thread tabu_carving tabu_thread_carving __attribute__((tls_model("initial-exec")));
static pthread_key_t tabu_thread_key;
static pthread_once_t tabu_thread_once = PTHREAD_ONCE_INIT;

/* Drops count from the block's live pieces, releasing the block when nothing is left. */
static void tabu_block_release(tabu_block *block, uint64_t count)
{
    if (atomic_fetch_sub_explicit(&block->live, count, memory_order_acq_rel) == count)
        free(block);
}

/* The thread no longer carves from its open block: what it did not hand out is released. */
static void tabu_carving_close(tabu_carving *carving)
{
    tabu_block *block = (tabu_block *)carving->block;
    const uint64_t carved = carving->carved;
    carving->block = NULL;
    carving->next = NULL;
    carving->end = NULL;
    carving->carved = 0;
    tabu_block_release(block, TABU_BLOCK_OPEN - carved);
}

static void tabu_thread_exit(void *block)
{
    (void)block;
    if (tabu_thread_carving.block != NULL)
        tabu_carving_close(&tabu_thread_carving);
}

static void tabu_thread_key_create(void)
{
    pthread_key_create(&tabu_thread_key, tabu_thread_exit);
}

static char *tabu_piece_in(tabu_block *block, char *at)
{
    *(tabu_block **)at = block;
    return at + TABU_PIECE_HEADER;
}

static char *tabu_piece_alloc(uint64_t size)
{
    if (size > TABU_BLOCK_SIZE / 4) {
        if (size > (uint64_t)SIZE_MAX - sizeof(tabu_block) - TABU_PIECE_HEADER)
            return NULL;
        tabu_block *own = (tabu_block *)malloc(sizeof(tabu_block) + TABU_PIECE_HEADER + (size_t)size);
        if (own == NULL)
            return NULL;
        atomic_init(&own->live, 1);
        return tabu_piece_in(own, (char *)(own + 1));
    }
    tabu_carving *carving = &tabu_thread_carving;
    const size_t need = TABU_PIECE_HEADER + (((size_t)size + 7) & ~(size_t)7);
    if ((size_t)(carving->end - carving->next) < need) {
        tabu_block *fresh = (tabu_block *)malloc(TABU_BLOCK_SIZE);
        if (fresh == NULL)
            return NULL;
        atomic_init(&fresh->live, TABU_BLOCK_OPEN);
        pthread_once(&tabu_thread_once, tabu_thread_key_create);
        if (carving->block != NULL)
            tabu_carving_close(carving);
        pthread_setspecific(tabu_thread_key, fresh);
        carving->block = fresh;
        carving->next = (char *)(fresh + 1);
        carving->end = (char *)fresh + TABU_BLOCK_SIZE;
    }
    char *piece = tabu_piece_in((tabu_block *)carving->block, carving->next);
    carving->next += need;
    carving->carved += 1;
    return piece;
}

static tabu_block *tabu_piece_block(const void *piece)
{
    return ((tabu_block *const *)piece)[-1];
}

static void tabu_piece_free(void *piece)
{
    tabu_block_release(tabu_piece_block(piece), 1);
}

tabu_row *tabu_row_alloc_slow(tabu_row *row, uint32_t column_count)
{
    const uint32_t slots = column_count ? column_count : 1;
    char *arrays = tabu_piece_alloc((uint64_t)slots * (sizeof(char *) + sizeof(uint64_t)));
    row->buffer = NULL;
    row->values = (char **)arrays;
    row->lengths = arrays ? (uint64_t *)(arrays + sizeof(char *) * slots) : NULL;
    return arrays ? row : NULL;
}

/* The values and lengths arrays end where a buffer carved right behind them in the same piece starts. */
static char *tabu_row_arrays_end(const tabu_row *row)
{
    return (char *)row->lengths + ((char *)row->lengths - (char *)row->values);
}

char *tabu_row_init_columns_slow(tabu_row *row, uint64_t total)
{
    const size_t need = ((size_t)total + 7) & ~(size_t)7;
    tabu_carving *carving = &tabu_thread_carving;
    if (total <= TABU_BLOCK_SIZE / 4 && row->values != NULL && carving->next == tabu_row_arrays_end(row) &&
        (size_t)(carving->end - carving->next) >= need) {
        row->buffer = carving->next;
        carving->next += need;
        return row->buffer;
    }
    row->buffer = tabu_piece_alloc(total);
    return row->buffer;
}

/* A buffer of its own is a piece to release; one carved behind the arrays goes with them. */
static int tabu_row_buffer_is_piece(const tabu_row *row)
{
    return row->buffer != NULL && row->buffer != tabu_row_arrays_end(row);
}

void tabu_row_free(tabu_row row)
{
    if (tabu_row_buffer_is_piece(&row))
        tabu_piece_free(row.buffer);
    if (row.values != NULL)
        tabu_piece_free(row.values); /* the lengths live in the same piece */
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

int tabu_table_add_page(tabu_table *table)
{
    uint64_t page = table->row_count >> TABU_PAGE_SHIFT;
    tabu_row **pages = (tabu_row **)realloc(table->pages, sizeof(tabu_row *) * (size_t)(page + 1));
    if (pages == NULL)
        return -1;
    table->pages = pages;
    pages[page] = (tabu_row *)calloc(TABU_PAGE_ROWS, sizeof(tabu_row));
    if (pages[page] == NULL)
        return -1; /* the array only grew; row_count still says how many pages are used */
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
    tabu_block *pending = NULL;
    uint64_t pending_count = 0;
    for (uint64_t p = used; p-- > 0;) {
        tabu_row *page = table.pages[p];
        if (page == NULL)
            continue;
        for (uint32_t s = 0; s < TABU_PAGE_ROWS && page[s].values != NULL; ++s) {
            /* Neighbouring rows mostly share a block: release its pieces in one step. */
            const void *pieces[2] = {page[s].values,
                                     tabu_row_buffer_is_piece(&page[s]) ? page[s].buffer : NULL};
            for (int i = 0; i < 2; ++i) {
                if (pieces[i] == NULL)
                    continue;
                tabu_block *block = tabu_piece_block(pieces[i]);
                if (block != pending) {
                    if (pending != NULL)
                        tabu_block_release(pending, pending_count);
                    pending = block;
                    pending_count = 0;
                }
                pending_count += 1;
            }
        }
        free(page);
    }
    if (pending != NULL)
        tabu_block_release(pending, pending_count);
    free(table.pages);
}
