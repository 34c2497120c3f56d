#include "source/ApiTables.h"
#include "source/CCSVReader.h"

TApiFunction TApiFunction::FromRow (const juce::ValueTree& row)
{
    TApiFunction f;
    f.ID = row["ID"].toString().getIntValue();
    f.returnType = row["return type"].toString();
    f.functionName = row["function name"].toString();
    f.helpKey = row["help key"].toString();
    f.numParms = row["num parms"].toString();
    f.fullSignature = row["full signature"].toString();
    f.signaturePrefix = row["signature prefix"].toString();
    f.native = static_cast<bool> (row["native"]);
    return f;
}

void SortApiFunctions (juce::Array<TApiFunction>& functions)
{
    std::sort (functions.begin(), functions.end(),
               [] (const TApiFunction& a, const TApiFunction& b) { return a.ID < b.ID; });
}

void LoadApiTable (const juce::String& path, juce::ValueTree& parent)
{
    CCSVReader reader;
    if (! reader.Load (path, ',', true, '"'))
        return;

    for (int i = 0; i < reader.GetNumRows(); ++i)
    {
        const auto& cells = *reader.GetRow (i);
        auto cell = [&cells] (int column) { return column < cells.size() ? cells[column] : juce::String(); };

        juce::ValueTree row ("temp");
        row.setProperty ("ID", cell (0), nullptr);
        row.setProperty ("return type", cell (2), nullptr);
        row.setProperty ("function name", cell (1), nullptr);
        row.setProperty ("help key", cell (5), nullptr);
        row.setProperty ("num parms", cell (3), nullptr);
        row.setProperty ("full signature", cell (4), nullptr);
        row.setProperty ("signature prefix", cell (6), nullptr);
        row.setProperty ("native", cell (7) == "1", nullptr);
        parent.appendChild (row, nullptr);
    }
}
