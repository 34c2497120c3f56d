#pragma once

#include "platform/JuceIncludes.h"

// A table of strings read from a delimited text file: the first row names the
// columns, every further row holds cells. Lookups never fail: a missing row,
// column or cell gives the reader's own empty string.
class CCSVReader
{
public:
    CCSVReader() = default;
    virtual ~CCSVReader();

    // Discards the contents and reads the file as standard CSV: a quoted cell
    // may hold delimiters and line ends, a doubled quote inside it is one
    // quote, blank lines hold no row. False when the path is empty, names
    // nothing or a folder, or the text yields no first row. With the header
    // flag set, a row whose cell count differs from the header's is dropped
    // and logged with its line number; without it the first row is also read
    // as data.
    virtual bool Load (const juce::String& path, juce::juce_wchar delimiter, bool firstRowIsHeader,
                       juce::juce_wchar quote);

    // The cell under the first column of that exact (case-sensitive) name;
    // the empty string for a row out of range, an empty or unknown name, or a
    // row too short. The reference lives as long as the reader.
    virtual const juce::String& GetValue (int row, const juce::String& columnName) const;

    // Replaces one cell; false when the row or the column has no such cell.
    virtual bool SetCell (int row, int column, const juce::String& text);

    // Appends a row of empty cells, one per column; returns its index.
    virtual int AddRow();

    // Called after a row was appended by Load or AddRow.
    virtual void OnRowAdded (int row) {}

    virtual bool RemoveRow (int row);

    void Clear();

    int GetNumRows() const noexcept { return rows.size(); }
    const juce::StringArray& GetColumnNames() const noexcept { return columnNames; }
    // The cells of a row, or null for a row out of range.
    const juce::StringArray* GetRow (int row) const { return rows[row]; }
    const juce::File& GetFile() const noexcept { return file; }

    // Splits the row that starts at position (after any blank lines) in the
    // UTF-8 text that ends at end, and moves position past its line end; empty
    // when nothing is left. A trailing delimiter gives an empty last cell.
    // When lineNumber is given, it is advanced by every line end passed.
    // Linear in the row's length.
    static juce::StringArray ParseRow (const char*& position, const char* end, juce::juce_wchar delimiter,
                                       juce::juce_wchar quote, int* lineNumber = nullptr);

private:
    juce::File file;
    juce::StringArray columnNames;
    juce::OwnedArray<juce::StringArray> rows;
    juce::String empty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CCSVReader)
};
