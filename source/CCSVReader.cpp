#include "source/CCSVReader.h"
#include "platform/Utf8Text.h"
#include <cstring>
#include <string>

CCSVReader::~CCSVReader()
{
    Clear();
}

void CCSVReader::Clear()
{
    columnNames.clear();
    rows.clear();
}

namespace
{
    // A delimiter or quote character as its UTF-8 bytes, found in the text by
    // comparing bytes: in valid UTF-8 a character's bytes never begin inside
    // another character, so the text is walked once without decoding it.
    struct TCsvMark
    {
        explicit TCsvMark (juce::juce_wchar c) : size ((int) juce::CharPointer_UTF8::getBytesRequiredFor (c))
        {
            juce::CharPointer_UTF8 (bytes).write (c);
        }

        bool At (const char* p, const char* end) const noexcept
        {
            return end - p >= size && std::memcmp (p, bytes, (size_t) size) == 0;
        }

        char bytes[8] = {};
        int size = 0;
    };
}

juce::StringArray CCSVReader::ParseRow (const char*& position, const char* end, juce::juce_wchar delimiter,
                                        juce::juce_wchar quote, int* lineNumber)
{
    juce::StringArray cells;
    const TCsvMark delimiterMark (delimiter), quoteMark (quote);

    auto atLineEnd = [&] { return position < end && (*position == '\r' || *position == '\n'); };

    // Counts one line end (CR LF, a lone CR or a lone LF) at position and
    // steps over it.
    auto skipLineEnd = [&]
    {
        if (*position == '\r' && position + 1 < end && position[1] == '\n')
            ++position;
        ++position;
        if (lineNumber != nullptr)
            ++*lineNumber;
    };

    // Blank lines hold no row.
    while (atLineEnd())
        skipLineEnd();

    if (position >= end)
        return cells;

    std::string cell;

    for (;;)
    {
        cell.clear();

        if (quoteMark.At (position, end))
        {
            // A quoted cell runs to the quote that is not doubled; it may hold
            // delimiters and line ends, and a doubled quote stands for one.
            position += quoteMark.size;
            while (position < end)
            {
                if (quoteMark.At (position, end))
                {
                    position += quoteMark.size;
                    if (! quoteMark.At (position, end))
                        break;
                    cell.append (quoteMark.bytes, (size_t) quoteMark.size);
                    position += quoteMark.size;
                    continue;
                }
                const char c = *position++;
                if (c == '\n' || (c == '\r' && ! (position < end && *position == '\n')))
                    if (lineNumber != nullptr)
                        ++*lineNumber;
                cell += c;
            }
        }

        // The unquoted part, or what stands after a closing quote, is taken as
        // written up to the delimiter or the line end.
        const char* plain = position;
        while (position < end && ! delimiterMark.At (position, end) && ! atLineEnd())
            ++position;
        cell.append (plain, (size_t) (position - plain));

        cells.add (Utf8Text::Replacing (cell.data(), cell.size()));

        if (position >= end)
            return cells;

        if (atLineEnd())
        {
            skipLineEnd();
            return cells;
        }

        position += delimiterMark.size; // another cell follows, even at the end of the text
    }
}

bool CCSVReader::Load (const juce::String& path, juce::juce_wchar delimiter, bool firstRowIsHeader,
                       juce::juce_wchar quote)
{
    Clear();
    file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (path.isEmpty() || file == juce::File() || ! file.existsAsFile())
        return false;

    // The text is walked as UTF-8 bytes, once: a position counted in
    // characters would be found again from the start at every step.
    const auto text = file.loadFileAsString();
    const char* const start = text.toRawUTF8();
    const char* const end = start + text.getNumBytesAsUTF8();
    const char* position = start;
    int line = 1;

    auto header = ParseRow (position, end, delimiter, quote, &line);
    if (header.isEmpty())
        return false;

    columnNames = header;

    if (! firstRowIsHeader)
    {
        position = start;
        line = 1;
    }

    while (position < end)
    {
        // Blank lines before the row are counted first, so the row's own line is known.
        while (position < end && (*position == '\r' || *position == '\n'))
        {
            if (*position == '\r' && position + 1 < end && position[1] == '\n')
                ++position;
            ++position;
            ++line;
        }

        const int rowLine = line;
        auto cells = ParseRow (position, end, delimiter, quote, &line);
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

const juce::String& CCSVReader::GetValue (int row, const juce::String& columnName) const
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
