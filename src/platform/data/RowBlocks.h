#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Room for a data set's rows, handed out in order from large blocks, so that rows appended
// one after the other lie one after the other in memory. A piece is never given
// back on its own: every block goes at once with Clear (on close, or when the rows are
// emptied).
class TRowBlocks
{
public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Pieces larger than this come from the heap instead.
    static constexpr size_t kLargest = kBlockBytes / 8;

    // `bytes` of room aligned to 8, or null when the piece is too large for a block.
    void *Allocate(size_t bytes);
    void Clear();

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_next = nullptr;
    size_t m_left = 0;
};
