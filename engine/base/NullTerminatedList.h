#pragma once

#include <cstdarg>
#include <vector>

namespace engine {

/// Gathers `first` and the pointers that follow it in `rest` up to the terminating null,
/// for the factories that take a C-style null-terminated argument list. The caller still
/// owns `rest` and calls va_end on it afterwards.
template <typename T>
std::vector<T*> collectUntilNull(T* first, va_list rest) {
    std::vector<T*> items;
    for (T* next = first; next != nullptr; next = va_arg(rest, T*)) {
        items.push_back(next);
    }
    return items;
}

}  // namespace engine
