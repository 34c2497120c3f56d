/*
 * Turns comma-separated function tables into value trees and those rows back into plain structs.
 * Loading appends one child per data row; the struct conversion reads the same properties by the
 * same pooled identifiers, so a property name has to match on both sides.
 */
#include "source/ApiTables.h"
#include "source/CCSVReader.h"

namespace ApiTableNames
{
    // Pooled once: making an identifier from text looks it up in the
    // framework's string pool, and the tables hold thousands of cells.
    const juce::Identifier& Row()             { static const juce::Identifier n ("temp"); return n; }
    const juce::Identifier& Id()              { static const juce::Identifier n ("ID"); return n; }
    const juce::Identifier& ReturnType()      { static const juce::Identifier n ("return type"); return n; }
    const juce::Identifier& FunctionName()    { static const juce::Identifier n ("function name"); return n; }
    const juce::Identifier& HelpKey()         { static const juce::Identifier n ("help key"); return n; }
    const juce::Identifier& NumParms()        { static const juce::Identifier n ("num parms"); return n; }
    const juce::Identifier& FullSignature()   { static const juce::Identifier n ("full signature"); return n; }
    const juce::Identifier& SignaturePrefix() { static const juce::Identifier n ("signature prefix"); return n; }
    const juce::Identifier& Native()          { static const juce::Identifier n ("native"); return n; }
}

TApiFunction TApiFunction::FromRow (const juce::ValueTree& row)
{
    using namespace ApiTableNames;
    TApiFunction f;
    // Cells are stored as text, so the number is parsed here: "12" gives 12, and a missing or
    // empty ID gives 0.
    f.ID = row[Id()].toString().getIntValue();
    f.returnType = row[ReturnType()].toString();
    f.functionName = row[FunctionName()].toString();
    f.helpKey = row[HelpKey()].toString();
    f.numParms = row[NumParms()].toString();
    f.fullSignature = row[FullSignature()].toString();
    f.signaturePrefix = row[SignaturePrefix()].toString();
    f.native = static_cast<bool> (row[Native()]);
    return f;
}

void SortApiFunctions (juce::Array<TApiFunction>& functions)
{
    // The comparison must stay strict (less than, not less or equal), as std::sort requires.
    std::sort (functions.begin(), functions.end(),
               [] (const TApiFunction& a, const TApiFunction& b) { return a.ID < b.ID; });
}

void LoadApiTable (const juce::String& path, juce::ValueTree& parent)
{
    CCSVReader reader;
    if (! reader.Load (path, ',', true, '"'))
        return;

    using namespace ApiTableNames;
    for (int i = 0; i < reader.GetNumRows(); ++i)
    {
        const auto& cells = *reader.GetRow (i);
        // A row may be shorter than eight cells: a missing column reads as empty text, so its
        // native flag becomes false.
        auto cell = [&cells] (int column) { return column < cells.size() ? cells[column] : juce::String(); };

        juce::ValueTree row (Row());
        // The properties are not set in column order: column 1 is the function name, column 2 the
        // return type, and the help key comes from column 5, after the signature in column 4.
        row.setProperty (Id(), cell (0), nullptr);
        row.setProperty (ReturnType(), cell (2), nullptr);
        row.setProperty (FunctionName(), cell (1), nullptr);
        row.setProperty (HelpKey(), cell (5), nullptr);
        row.setProperty (NumParms(), cell (3), nullptr);
        row.setProperty (FullSignature(), cell (4), nullptr);
        row.setProperty (SignaturePrefix(), cell (6), nullptr);
        row.setProperty (Native(), cell (7) == "1", nullptr);
        parent.appendChild (row, nullptr);
    }
}
