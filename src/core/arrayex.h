// CArrayEx: the program's growable array, a std::vector with two additions its users share —
// an emptiness test and appending the tail of another array. Point arrays, tool-path runs and
// index lists derive from it or use it directly. It adds no data, so a CArrayEx is a vector in
// every other respect (never delete one through a pointer to std::vector).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

template <class T>
class CArrayEx : public std::vector<T>
{
  public:
    using std::vector<T>::vector;

    [[nodiscard]] bool IsEmpty() const { return this->empty(); }

    // Appends source's elements from index `start` to its end, in order, and returns this
    // array's size before the call (the index of the first appended element). A start at or
    // past the source's end appends nothing. Appending an array to itself, or a negative start,
    // is a caller's mistake: it throws std::invalid_argument and changes nothing.
    int Append(const std::vector<T>& source, int start = 0);
};

template <class T>
int CArrayEx<T>::Append(const std::vector<T>& source, int start)
{
    if (&source == static_cast<const std::vector<T>*>(this))
        throw std::invalid_argument("CArrayEx::Append: an array cannot be appended to itself");
    if (start < 0) throw std::invalid_argument("CArrayEx::Append: negative start index");

    const int oldSize = static_cast<int>(this->size());
    const auto first = static_cast<std::size_t>(start);
    if (first < source.size())
        this->insert(this->end(), source.begin() + static_cast<std::ptrdiff_t>(first),
                     source.end());
    return oldSize;
}
