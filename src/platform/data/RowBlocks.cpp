/*
 * Hands out pieces by moving a pointer through the newest block, leaving a block's tail unused
 * when the next piece does not fit.
 */
#include "platform/data/RowBlocks.h"

void *TRowBlocks::Allocate(size_t bytes)
{
    if (bytes > kLargest)
        return nullptr;
    // 13 bytes take 16, keeping the next piece aligned.
    bytes = (bytes + 7) & ~size_t(7);
    if (bytes > m_left) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
        m_next = m_blocks.back().get();
        m_left = kBlockBytes;
    }
    void *p = m_next;
    m_next += bytes;
    m_left -= bytes;
    return p;
}

void TRowBlocks::Clear()
{
    m_blocks.clear();
    m_next = nullptr;
    m_left = 0;
}
