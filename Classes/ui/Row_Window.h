#pragma once
// The rows of a scrolled list that lie on screen, and a visit of the rows
// that are on screen now or were at the last visit: what a move of the list
// places and what a band judges, so that the rows off screen cost nothing.
// The first visit (and the first after Reset) covers every row, unless Seen
// said which rows stand where they were put.
class Row_Window {
public:
    // Rows of count whose centre lies on a screen of height h, or within two
    // rows of it, for rows pitch apart with row 0's centre at top and row k's
    // at top - k pitch (first > last: none).
    static void Rows_At(float top, float pitch, float h, int count, int& first, int& last);

    void Reset() { m_bAll = true; }
    // The rows [first, last] count as visited, the others as standing where they are.
    void Seen(int first, int last) {
        m_bAll = false;
        m_First = first;
        m_Last = last;
    }

    // f(k) for every row of [first, last], then for those of the last visit outside it.
    template <class F>
    void Visit(int first, int last, int count, F f) {
        if (m_bAll) {
            m_bAll = false;
            for (int k = 0; k < count; ++k) f(k);
        } else {
            for (int k = first; k <= last; ++k) f(k);
            for (int k = m_First; k <= m_Last && k < count; ++k)
                if (k < first || k > last) f(k);
        }
        m_First = first;
        m_Last = last;
    }

private:
    bool m_bAll = true;
    int m_First = 0;
    int m_Last = -1;
};
