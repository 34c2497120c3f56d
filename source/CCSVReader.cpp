#include "source/CCSVReader.h"

CCSVReader::~CCSVReader()
{
    Clear();
}

void CCSVReader::Clear()
{
    columnNames.clear();
    rows.clear();
}

juce::StringArray CCSVReader::ParseRow (const juce::String& text, int& position, juce::juce_wchar delimiter,
                                        int length, juce::juce_wchar quote)
{
    juce::StringArray cells;

    if (position >= length)
        return cells;

    auto take = [&cells, quote] (juce::String cell)
    {
        if (cell.isNotEmpty() && cell[0] == quote)
            cell = cell.substring (1);
        if (cell.isNotEmpty() && cell.getLastCharacter() == quote)
            cell = cell.dropLastCharacters (1);
        cells.add (cell);
    };

    juce::String cell;
    bool quoted = false;

    while (position < length)
    {
        const auto c = text[position];

        if (c == '\r' || c == '\n')
        {
            take (cell);

            while (position < length && (text[position] == '\r' || text[position] == '\n'))
                ++position;

            return cells;
        }

        ++position;

        if (c == quote)
        {
            quoted = ! quoted;
            cell += c;
        }
        else if (c == delimiter && ! quoted)
        {
            take (cell);
            cell.clear();
        }
        else
        {
            cell += c;
        }
    }

    // End of text without a line end: a last cell counts only when it holds
    // something.
    if (cell.isNotEmpty())
        take (cell);

    return cells;
}

bool CCSVReader::Load (const juce::String& path, juce::juce_wchar delimiter, bool firstRowIsHeader,
                       juce::juce_wchar quote)
{
    Clear();
    file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (path.isEmpty() || file == juce::File() || ! file.existsAsFile())
        return false;

    const auto text = file.loadFileAsString();
    const int length = text.length();
    int position = 0;

    auto header = ParseRow (text, position, delimiter, length, quote);
    if (header.isEmpty())
        return false;

    columnNames = header;

    if (! firstRowIsHeader)
        position = 0;

    while (position < length)
    {
        auto cells = ParseRow (text, position, delimiter, length, quote);
        if (cells.isEmpty())
            break;

        if (firstRowIsHeader && cells.size() != columnNames.size())
            continue;

        rows.add (new juce::StringArray (std::move (cells)));
        OnRowAdded (rows.size() - 1);
    }

    return true;
}

const juce::String& CCSVReader::GetCell (int row, const juce::String& columnName) const
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || columnName.isEmpty())
        return empty;

    const int column = columnNames.indexOf (columnName, false);
    if (column < 0)
        return empty;

    const auto* cells = rows.getUnchecked (row);
    if (cells->size() < column + 1)
        return empty;

    return cells->getReference (column);
}

bool CCSVReader::SetCell (int row, int column, const juce::String& text)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || column < 0)
        return false;

    auto* cells = rows.getUnchecked (row);
    if (column >= cells->size())
        return false;

    cells->set (column, text);
    return true;
}

int CCSVReader::AddRow()
{
    auto* cells = new juce::StringArray();
    for (int i = 0; i < columnNames.size(); ++i)
        cells->add ({});

    rows.add (cells);
    const int index = rows.size() - 1;
    OnRowAdded (index);
    return index;
}

bool CCSVReader::RemoveRow (int row)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return false;

    rows.remove (row);
    return true;
}
