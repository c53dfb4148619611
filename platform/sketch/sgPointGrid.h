#pragma once
// The sketch's point grid: cell key -> the indexes of the points in that cell,
// in the order they came. One flat table, probed linearly from a key's home
// slot, each slot holding its key and, for the usual one to four points of a
// cell, the points themselves. A look-up at a cell then reads one slot (half a
// cache line) instead of a bucket, a node and a separate list, which matters
// once a large sketch's grid no longer sits in the caches.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

class sgPointGrid_c {
public:
    // A key's home slot is the high bits of key * kMix: keys made of cell
    // coordinates differ mostly in their high bits after the multiply.
    static constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

    sgPointGrid_c() = default;
    sgPointGrid_c(const sgPointGrid_c& o) { copyFrom(o); }
    sgPointGrid_c(sgPointGrid_c&& o) noexcept { take(o); }
    sgPointGrid_c& operator=(const sgPointGrid_c& o) {
        if (this != &o) {
            release();
            copyFrom(o);
        }
        return *this;
    }
    sgPointGrid_c& operator=(sgPointGrid_c&& o) noexcept {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    ~sgPointGrid_c() { release(); }

    // Cells holding at least one point.
    size_t size() const { return m_count; }

    // The points of a cell, in the order they were added; empty when none.
    // Valid until the next add or remove.
    std::span<const int> find(uint64_t key) const {
        if (m_count == 0) return {};
        for (size_t s = home(key);; s = (s + 1) & m_mask) {
            const slot_s& slot = m_slots[s];
            if (slot.size == 0) return {};
            if (slot.key == key) return {slot.data(), slot.size};
        }
    }

    void add(uint64_t key, int point) {
        if (!m_slots) grow();
        size_t s = home(key);
        for (; m_slots[s].size != 0; s = (s + 1) & m_mask) {
            if (m_slots[s].key == key) {
                m_slots[s].push(point);
                return;
            }
        }
        // A new cell; at most half the slots are taken, so runs stay short.
        if (2 * (m_count + 1) > m_capacity) {
            grow();
            for (s = home(key); m_slots[s].size != 0; s = (s + 1) & m_mask) {}
        }
        m_slots[s].key = key;
        m_slots[s].push(point);
        ++m_count;
    }

    // Takes the first `point` out of its cell; a cell left empty goes.
    void remove(uint64_t key, int point) {
        if (m_count == 0) return;
        size_t s = home(key);
        for (;; s = (s + 1) & m_mask) {
            if (m_slots[s].size == 0) return;
            if (m_slots[s].key == key) break;
        }
        if (!m_slots[s].erase(point) || m_slots[s].size != 0) return;
        --m_count;
        // Close the gap: a later key of the same run whose home is not past
        // the gap moves into it, so every key stays reachable from its home
        // without marking freed slots.
        size_t gap = s;
        for (size_t j = (gap + 1) & m_mask; m_slots[j].size != 0; j = (j + 1) & m_mask) {
            const size_t h = home(m_slots[j].key);
            if (((j - h) & m_mask) >= ((j - gap) & m_mask)) {
                m_slots[gap] = m_slots[j];
                m_slots[j] = slot_s{};
                gap = j;
            }
        }
    }

private:
    static constexpr uint32_t kInline = 4;
    // 32 bytes on a 32-byte boundary: a slot never straddles a cache line.
    // Its points sit in the slot up to kInline, in a heap block beyond.
    struct alignas(32) slot_s {
        uint64_t key = 0;
        uint32_t size = 0;  // 0: a free slot (a cell with no point goes)
        uint32_t cap = 0;   // of the heap block, while size > kInline
        union {
            int inl[kInline];
            int* heap;
        };
        slot_s() : inl{} {}

        int* data() { return size > kInline ? heap : inl; }
        const int* data() const { return size > kInline ? heap : inl; }
        void push(int v) {
            if (size == kInline) {
                int* block = new int[2 * kInline];
                std::memcpy(block, inl, sizeof inl);
                heap = block;
                cap = 2 * kInline;
            } else if (size > kInline && size == cap) {
                int* block = new int[2 * cap];
                std::memcpy(block, heap, size * sizeof(int));
                delete[] heap;
                heap = block;
                cap *= 2;
            }
            ++size;  // first: the slot's points may have just moved to the heap
            data()[size - 1] = v;
        }
        bool erase(int v) {
            int* d = data();
            uint32_t at = 0;
            while (at < size && d[at] != v) ++at;
            if (at == size) return false;
            std::memmove(d + at, d + at + 1, (size - at - 1) * sizeof(int));
            if (--size == kInline) {
                int* block = heap;
                std::memcpy(inl, block, sizeof inl);
                delete[] block;
                cap = 0;
            }
            return true;
        }
    };
    static_assert(sizeof(slot_s) == 32);

    size_t home(uint64_t key) const { return static_cast<size_t>((key * kMix) >> m_shift); }

    void grow() {
        const size_t capacity = m_capacity ? 2 * m_capacity : 16;
        std::unique_ptr<slot_s[]> old = std::move(m_slots);
        const size_t oldCapacity = m_capacity;
        m_slots.reset(new slot_s[capacity]);
        m_capacity = capacity;
        m_mask = capacity - 1;
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
        // Slots move as they are: a heap block goes with its slot.
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].size == 0) continue;
            size_t s = home(old[i].key);
            while (m_slots[s].size != 0) s = (s + 1) & m_mask;
            m_slots[s] = old[i];
        }
    }
    void copyFrom(const sgPointGrid_c& o) {
        if (!o.m_slots) return;
        m_slots.reset(new slot_s[o.m_capacity]);
        m_capacity = o.m_capacity;
        m_mask = o.m_mask;
        m_shift = o.m_shift;
        m_count = o.m_count;
        for (size_t i = 0; i < m_capacity; ++i) {
            m_slots[i] = o.m_slots[i];
            if (m_slots[i].size > kInline) {
                m_slots[i].heap = new int[m_slots[i].cap];
                std::memcpy(m_slots[i].heap, o.m_slots[i].heap, m_slots[i].size * sizeof(int));
            }
        }
    }
    void take(sgPointGrid_c& o) {
        m_slots = std::move(o.m_slots);
        m_capacity = std::exchange(o.m_capacity, 0);
        m_mask = std::exchange(o.m_mask, 0);
        m_shift = std::exchange(o.m_shift, 64);
        m_count = std::exchange(o.m_count, 0);
    }
    void release() {
        for (size_t i = 0; i < m_capacity; ++i)
            if (m_slots[i].size > kInline) delete[] m_slots[i].heap;
        m_slots.reset();
        m_capacity = 0;
        m_mask = 0;
        m_shift = 64;
        m_count = 0;
    }

    std::unique_ptr<slot_s[]> m_slots;
    size_t m_capacity = 0;  // a power of two, at least twice m_count
    size_t m_mask = 0;
    unsigned m_shift = 64;  // 64 - log2(m_capacity)
    size_t m_count = 0;
};
