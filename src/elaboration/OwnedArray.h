// OwnedArray -- storage for the circuit's tables: an array sized once, owned
// by the table that holds it and released with it. It reads like the plain
// pointer it converts to, so indexing costs no more than a pointer's.
#ifndef TESSAREL_ELABORATION_OWNED_ARRAY_H
#define TESSAREL_ELABORATION_OWNED_ARRAY_H

#include <cstddef>
#include <memory>

namespace tessarel {

// n elements, each value-initialised (0, null, or its default constructor).
// Null until allocated.
template <typename T> class OwnedArray {
public:
    void allocate(size_t n) { items.reset(new T[n > 0 ? n : 1]()); }
    operator T*() const { return items.get(); }

private:
    std::unique_ptr<T[]> items;
};

// n rows, each an array of its own made with new[] (or null), released with
// the table: the private copies of texts and parameters of each component
// or wire.
template <typename T> class OwnedRows {
public:
    OwnedRows() = default;
    OwnedRows(const OwnedRows&) = delete;
    OwnedRows& operator=(const OwnedRows&) = delete;
    ~OwnedRows() {
        for (size_t i = 0; i < count; i++) delete[] rows[i];
    }
    void allocate(size_t n) {
        rows.allocate(n);
        count = n;
    }
    operator T**() const { return rows; }

private:
    OwnedArray<T*> rows;
    size_t count = 0;
};

}  // namespace tessarel

#endif
