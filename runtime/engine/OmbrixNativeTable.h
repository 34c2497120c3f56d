#pragma once
#include <cstddef>

// One registration of an SDK native, as the natives table lists it.
struct OmbrixNativeRow
{
    enum Kind { body, stub, engine, engineStatic };

    const char* classPath;
    const char* javaName;
    const char* signature;
    const char* symbol;
    int slot;    // callback operation, 0 for the library's own symbols
    Kind kind;
};

// The rows in registration order (classes in the engine's order).
const OmbrixNativeRow* GetOmbrixNativeRows() noexcept;
size_t GetOmbrixNativeRowCount() noexcept;
