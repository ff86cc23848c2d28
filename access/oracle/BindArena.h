#pragma once

// The bytes a statement's bind values point at, taken from blocks the socket keeps between statements:
// an import binds eight values a row, and each one had its own allocation. What a block hands out
// stays where it is until reset(), so the bound pointers hold while the statement runs.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

class BindArena
{
public:
    // n bytes at the given alignment (a power of two).
    char *take(size_t n, size_t alignment = 1)
    {
        for (; m_block < m_blocks.size(); ++m_block, m_used = 0) {
            Block &b = m_blocks[m_block];
            const size_t at = (m_used + alignment - 1) & ~(alignment - 1);
            if (at + n <= b.size) {
                m_used = at + n;
                return b.bytes.get() + at;
            }
        }
        // A new block, large enough for a long value on its own; the first one used by the next run.
        const size_t size = std::max(kBlockSize, n + alignment);
        m_blocks.push_back({std::make_unique<char[]>(size), size});
        m_used = 0;
        return take(n, alignment);
    }
    // Everything taken is given back; a block far larger than the usual ones goes.
    void reset()
    {
        m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                      [](const Block &b) { return b.size > kKeptBlockSize; }),
                       m_blocks.end());
        m_block = 0;
        m_used = 0;
    }

private:
    static constexpr size_t kBlockSize = 4096;
    static constexpr size_t kKeptBlockSize = 64 * 1024;
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    std::vector<Block> m_blocks;
    size_t m_block = 0, m_used = 0;
};
