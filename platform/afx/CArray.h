/*
 * Puts the class library's int-indexed array interface on a std::vector, which owns the elements.
 * Indexed access goes through at(), so a bad index throws std::out_of_range; a negative one does
 * too, because it becomes a huge size_t. Growing the array can move its elements, so references,
 * iterators and the GetData pointer must be fetched again afterwards.
 */
#pragma once
#include <cstddef>
#include <vector>

// Growable array of the class library.
template <class T> class CArray {
public:
    int GetSize() const { return static_cast<int>(m_v.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_v.empty(); }
    int Add(const T& v) {
        m_v.push_back(v);
        return GetSize() - 1;
    }
    void SetSize(int n) { m_v.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    T& GetAt(int i) { return m_v.at(static_cast<size_t>(i)); }
    const T& GetAt(int i) const { return m_v.at(static_cast<size_t>(i)); }
    void SetAt(int i, const T& v) { m_v.at(static_cast<size_t>(i)) = v; }
    T& operator[](int i) { return m_v.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return m_v.at(static_cast<size_t>(i)); }
    // A start outside the array or a count below 1 changes nothing, and a count past the end is
    // cut: with 5 elements, RemoveAt(3, 10) removes elements 3 and 4.
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || static_cast<size_t>(i) >= m_v.size()) return;
        auto last = static_cast<size_t>(i) + static_cast<size_t>(count);
        if (last > m_v.size()) last = m_v.size();
        m_v.erase(m_v.begin() + i, m_v.begin() + static_cast<long>(last));
    }
    void InsertAt(int i, const T& v) { m_v.insert(m_v.begin() + i, v); }
    void RemoveAll() { m_v.clear(); }
    T* GetData() { return m_v.data(); }
    auto begin() { return m_v.begin(); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }

private:
    std::vector<T> m_v;
};
