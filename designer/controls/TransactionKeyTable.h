#pragma once

#include "platform/JuceIncludes.h"

// A control class's table of the keys it commits itself and the translation
// key that names each one's undo step.
struct TTransactionKey
{
    const juce::Identifier* key;
    const char* transactionKey;
};

// The row's transaction key for the key; null when the table lacks it.
template <size_t numRows>
const char* FindTransactionKey (const TTransactionKey (&rows)[numRows], const juce::Identifier& key)
{
    for (auto& row : rows)
        if (*row.key == key)
            return row.transactionKey;
    return nullptr;
}
