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
                                        int length, juce::juce_wchar quote, int* lineNumber)
{
    juce::StringArray cells;

    auto isLineEnd = [] (juce::juce_wchar c) { return c == '\r' || c == '\n'; };

    // Counts one line end (CR LF, a lone CR or a lone LF) at position and
    // steps over it.
    auto skipLineEnd = [&]
    {
        if (text[position] == '\r' && position + 1 < length && text[position + 1] == '\n')
            ++position;
        ++position;
        if (lineNumber != nullptr)
            ++*lineNumber;
    };

    // Blank lines hold no row.
    while (position < length && isLineEnd (text[position]))
        skipLineEnd();

    if (position >= length)
        return cells;

    juce::String cell;

    for (;;)
    {
        cell.clear();

        if (position < length && text[position] == quote)
        {
            // A quoted cell runs to the quote that is not doubled; it may hold
            // delimiters and line ends, and a doubled quote stands for one.
            ++position;
            while (position < length)
            {
                const auto c = text[position];
                if (c == quote)
                {
                    if (position + 1 < length && text[position + 1] == quote)
                    {
                        cell += c;
                        position += 2;
                        continue;
                    }
                    ++position;
                    break;
                }
                if (c == '\n' || (c == '\r' && ! (position + 1 < length && text[position + 1] == '\n')))
                    if (lineNumber != nullptr)
                        ++*lineNumber;
                cell += c;
                ++position;
            }
        }

        // The unquoted part, or what stands after a closing quote, is taken as
        // written up to the delimiter or the line end.
        while (position < length && text[position] != delimiter && ! isLineEnd (text[position]))
            cell += text[position++];

        cells.add (cell);

        if (position >= length)
            return cells;

        if (isLineEnd (text[position]))
        {
            skipLineEnd();
            return cells;
        }

        ++position; // the delimiter: another cell follows, even at the end of the text
    }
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
    int line = 1;

    auto header = ParseRow (text, position, delimiter, length, quote, &line);
    if (header.isEmpty())
        return false;

    columnNames = header;

    if (! firstRowIsHeader)
    {
        position = 0;
        line = 1;
    }

    while (position < length)
    {
        // Blank lines before the row are counted first, so the row's own line is known.
        while (position < length && (text[position] == '\r' || text[position] == '\n'))
        {
            if (text[position] == '\r' && position + 1 < length && text[position + 1] == '\n')
                ++position;
            ++position;
            ++line;
        }

        const int rowLine = line;
        auto cells = ParseRow (text, position, delimiter, length, quote, &line);
        if (cells.isEmpty())
            break;

        if (firstRowIsHeader && cells.size() != columnNames.size())
        {
            juce::Logger::writeToLog ("CCSVReader: " + file.getFileName() + " line " + juce::String (rowLine)
                                      + " skipped: " + juce::String (cells.size()) + " cells where the header has "
                                      + juce::String (columnNames.size()));
            continue;
        }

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
