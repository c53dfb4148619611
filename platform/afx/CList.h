/*
 * A doubly linked list that owns its nodes and names them to callers by untyped POSITION values.
 * Walks start at GetHeadPosition or GetTailPosition and continue until the position becomes null.
 * A position stays valid while other nodes are added or removed, and dies with its own node. Head
 * and tail are both null exactly when the list is empty, which the add and remove calls rely on.
 */
#pragma once
#include <cstddef>
#include <list>

using POSITION = void*;

// Doubly linked list of the class library; POSITION names a node.
template <class T> class CList {
    struct node_s {
        node_s* prev;
        node_s* next;
        T data;
    };

public:
    // The block size is accepted for the interface's sake and ignored, since each node is
    // allocated singly.
    explicit CList(int blockSize = 10) { (void)blockSize; }
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    POSITION AddTail(const T& v) {
        auto* n = new node_s{m_tail, nullptr, v};
        if (m_tail) m_tail->next = n;
        else m_head = n;
        m_tail = n;
        ++m_count;
        return n;
    }
    POSITION AddHead(const T& v) {
        auto* n = new node_s{nullptr, m_head, v};
        if (m_head) m_head->prev = n;
        else m_tail = n;
        m_head = n;
        ++m_count;
        return n;
    }
    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    // The list must not be empty here, nor for GetTail, RemoveHead or RemoveTail: the end pointer
    // is used unchecked.
    T& GetHead() { return m_head->data; }
    T& GetTail() { return m_tail->data; }
    // Moves pos on before returning the element of the old node, so a loop may remove the node it
    // has just read if it saved that position first. pos must not be null.
    T& GetNext(POSITION& pos) {
        auto* n = static_cast<node_s*>(pos);
        pos = n->next;
        return n->data;
    }
    T& GetPrev(POSITION& pos) {
        auto* n = static_cast<node_s*>(pos);
        pos = n->prev;
        return n->data;
    }
    T& GetAt(POSITION pos) { return static_cast<node_s*>(pos)->data; }
    // The search begins behind the given node, so passing the last hit finds the next equal
    // element.
    POSITION Find(const T& v, POSITION after = nullptr) const {
        node_s* n = after ? static_cast<node_s*>(after)->next : m_head;
        for (; n; n = n->next)
            if (n->data == v) return n;
        return nullptr;
    }
    // A missing neighbour means the node was an end, so head or tail moves instead; for a single
    // node both become null. The position must belong to this list.
    void RemoveAt(POSITION pos) {
        auto* n = static_cast<node_s*>(pos);
        if (n->prev) n->prev->next = n->next;
        else m_head = n->next;
        if (n->next) n->next->prev = n->prev;
        else m_tail = n->prev;
        delete n;
        --m_count;
    }
    T RemoveHead() {
        // The value is copied out first because RemoveAt frees the node holding it.
        T v = m_head->data;
        RemoveAt(m_head);
        return v;
    }
    T RemoveTail() {
        T v = m_tail->data;
        RemoveAt(m_tail);
        return v;
    }
    void RemoveAll() {
        while (m_head) {
            node_s* n = m_head->next;
            delete m_head;
            m_head = n;
        }
        m_tail = nullptr;
        m_count = 0;
    }

private:
    node_s* m_head = nullptr;
    node_s* m_tail = nullptr;
    int m_count = 0;
};
