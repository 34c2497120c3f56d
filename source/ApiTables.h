#pragma once

#include "platform/JuceIncludes.h"

// One function row of an SDK class's programming-interface table, as the
// library tree merges and sorts them.
struct TApiFunction
{
    int ID = 0;
    juce::String returnType;
    juce::String functionName;
    juce::String helpKey;
    juce::String numParms;
    juce::String fullSignature;
    juce::String signaturePrefix;
    bool native = false;

    // From a loaded row ("temp" tree); an ID without leading digits is 0.
    static TApiFunction FromRow (const juce::ValueTree& row);
};

// Sorts by ID, ascending; rows of equal ID keep no defined order.
void SortApiFunctions (juce::Array<TApiFunction>& functions);

// Reads one table file (comma-separated, header row, double quotes) and
// appends one "temp" child per data row to parent. A table that cannot be
// read leaves parent unchanged.
void LoadApiTable (const juce::String& path, juce::ValueTree& parent);
