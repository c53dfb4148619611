#pragma once
// A short list kept inside its owner while it holds up to N elements, on the
// heap beyond. A sketch point's uses are one to three segments nearly always,
// an entity has a relation or two, a spline a handful of defining points, an
// external entity one reference: kept in the record itself, reading them
// costs no second fetch from memory and changing them no allocation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

template <class T, size_t N> class sgInlineList_c {
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied as bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    sgInlineList_c() = default;
    sgInlineList_c(std::initializer_list<T> l) { assign(l.begin(), l.end()); }
    sgInlineList_c(const sgInlineList_c& o) { assign(o.begin(), o.end()); }
    sgInlineList_c(sgInlineList_c&& o) noexcept { take(o); }
    sgInlineList_c& operator=(const sgInlineList_c& o) {
        if (this != &o) {
            m_size = 0;
            assign(o.begin(), o.end());
        }
        return *this;
    }
    sgInlineList_c& operator=(sgInlineList_c&& o) noexcept {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    sgInlineList_c& operator=(const std::vector<T>& v) {
        m_size = 0;
        assign(v.data(), v.data() + v.size());
        return *this;
    }
    ~sgInlineList_c() { release(); }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T* data() { return m_heap ? m_heap.get() : m_inline; }
    const T* data() const { return m_heap ? m_heap.get() : m_inline; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    void clear() { m_size = 0; }
    void push_back(const T& v) { insert(end(), v); }
    T* insert(const T* at, const T& v) {
        const size_t pos = static_cast<size_t>(at - data());
        const T copy = v;  // v may live in this list
        reserve(m_size + 1);
        T* d = data();
        std::memmove(static_cast<void*>(d + pos + 1), d + pos, (m_size - pos) * sizeof(T));
        d[pos] = copy;
        ++m_size;
        return d + pos;
    }
    // Inserts [first, last), which must not lie in this list.
    T* insert(const T* at, const T* first, const T* last) {
        const size_t pos = static_cast<size_t>(at - data()), n = static_cast<size_t>(last - first);
        reserve(m_size + n);
        T* d = data();
        std::memmove(static_cast<void*>(d + pos + n), d + pos, (m_size - pos) * sizeof(T));
        if (n) std::memcpy(static_cast<void*>(d + pos), first, n * sizeof(T));
        m_size += static_cast<uint32_t>(n);
        return d + pos;
    }
    T* erase(const T* at) {
        const size_t pos = static_cast<size_t>(at - data());
        T* d = data();
        std::memmove(static_cast<void*>(d + pos), d + pos + 1, (m_size - pos - 1) * sizeof(T));
        --m_size;
        return d + pos;
    }

    bool operator==(const sgInlineList_c& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    void reserve(size_t n) {
        if (n <= capacity()) return;
        const size_t cap = std::max(n, 2 * capacity());
        std::unique_ptr<T[]> grown(new T[cap]);
        std::memcpy(static_cast<void*>(grown.get()), data(), m_size * sizeof(T));
        m_heap = std::move(grown);
        m_capacity = static_cast<uint32_t>(cap);
    }
    size_t capacity() const { return m_heap ? m_capacity : N; }
    void assign(const T* first, const T* last) {
        const size_t n = static_cast<size_t>(last - first);
        reserve(n);
        if (n) std::memcpy(static_cast<void*>(data()), first, n * sizeof(T));
        m_size = static_cast<uint32_t>(n);
    }
    void take(sgInlineList_c& o) {
        m_size = o.m_size;
        m_capacity = o.m_capacity;
        if (o.m_heap) {
            m_heap = std::move(o.m_heap);
        } else {
            std::memcpy(static_cast<void*>(m_inline), o.m_inline, o.m_size * sizeof(T));
        }
        o.m_size = 0;
        o.m_capacity = 0;
    }
    void release() {
        m_heap.reset();
        m_size = 0;
        m_capacity = 0;
    }

    std::unique_ptr<T[]> m_heap;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;  // of the heap block, when there is one
    T m_inline[N]{};
};
