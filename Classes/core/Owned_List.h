#pragma once

// Doubly linked list of rows that the list owns; a row type carries its own
// m_pPrev/m_pNext links. The row managers add their look-ups on top.
template <typename Row>
class Owned_List {
public:
    Owned_List() : m_pFirst(nullptr), m_pLast(nullptr), m_Count(0) {}
    ~Owned_List() { Reset(); }
    Owned_List(const Owned_List&) = delete;
    Owned_List& operator=(const Owned_List&) = delete;

    void Add(Row* row) {
        if (row == nullptr) {
            return;
        }
        row->m_pNext = nullptr;
        row->m_pPrev = m_pLast;
        if (m_pLast != nullptr) {
            m_pLast->m_pNext = row;
        } else {
            m_pFirst = row;
        }
        m_pLast = row;
        ++m_Count;
    }

    Row* Get_First() const { return m_pFirst; }

    void Reset() {
        Row* row = m_pFirst;
        while (row != nullptr) {
            Row* next = row->m_pNext;
            delete row;
            row = next;
        }
        m_pFirst = nullptr;
        m_pLast = nullptr;
        m_Count = 0;
    }

    Row* m_pFirst;
    Row* m_pLast;
    int m_Count;
};
