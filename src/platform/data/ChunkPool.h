#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// Objects of one small type kept together: they are carved from chunks of `ChunkSize` in
// the order they are made, so that walking them in that order reads memory in sequence.
// An object never moves while it lives; a freed one's place is reused by the next Make.
// Clear frees every chunk at once, so T must need no destructor.
template <class T, size_t ChunkSize = 256> class TChunkPool
{
    static_assert(std::is_trivially_destructible_v<T>);

public:
    TChunkPool() = default;
    TChunkPool(const TChunkPool &) = delete;
    TChunkPool &operator=(const TChunkPool &) = delete;

    T *Make()
    {
        void *place;
        if (!m_free.empty()) {
            place = m_free.back();
            m_free.pop_back();
        } else {
            if (m_chunks.empty() || m_used == ChunkSize) {
                m_chunks.push_back(std::make_unique_for_overwrite<Slot[]>(ChunkSize));
                m_used = 0;
            }
            place = &m_chunks.back()[m_used++];
        }
        return ::new (place) T();
    }
    void Free(T *object)
    {
        if (object)
            m_free.push_back(object);
    }
    // Every object goes at once.
    void Clear()
    {
        m_chunks.clear();
        m_free.clear();
        m_used = 0;
    }

private:
    struct Slot
    {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::vector<void *> m_free;
    size_t m_used = 0;
};
