#pragma once

#include "source/CLibraryPane.h"

class CFunctionsAndVariablesPane;

// The program's vocabulary of the SDK: its classes with their API tables,
// its enumerations and built-in values, in the order the library tree shows
// them.
namespace ApiCatalogue
{
    enum class Category { controls, guiHelpers, audioProcessing };

    struct TApiClassRow
    {
        const char* className;
        const char* jniSignature;
        const char* tooltipKey;
        const char* csvFile;
        Category category;
        bool hasComponentBase;
        const juce::StringArray* excluded; // null for none
    };

    struct TApiEnumGroup
    {
        juce::String name;
        juce::String tooltipKey;
        juce::Array<TApiEnumItem> items;
    };

    struct TApiValueItem
    {
        const char* name;
        const char* declaration;
        const char* tooltipKey;
        const char* code;
    };

    // The 49 class rows in catalogue order.
    const std::vector<TApiClassRow>& GetClassRows();
    // The 18 enumeration groups with their values.
    const juce::Array<TApiEnumGroup>& GetEnumGroups();
    const std::vector<TApiValueItem>& GetValueItems();
    struct TApiTableFile
    {
        juce::String type;      // the table's tree type
        juce::String fileName;
    };

    // Every table the catalogue loads (53), in the order Build loads them.
    std::vector<TApiTableFile> GetTableFiles();
    // Their file names.
    juce::StringArray GetTableFileNames();
}

// The API tables of one source pane, built once from the catalogue: each
// loaded from its file in the help folder, added to the library tree, and
// handed to the debugger registration under its class's JNI signature.
class CApiTables
{
public:
    using DebuggerRegistration = std::function<void (const juce::String& jniSignature, const juce::ValueTree& table,
                                                     const juce::ValueTree* baseTable)>;

    // Builds the tables and fills the pane's library tree; the registration
    // may be empty.
    void Build (CFunctionsAndVariablesPane& pane, const juce::File& helpFolder, const DebuggerRegistration& registration);

    // Reads every table of the help folder on a thread of its own while the
    // program starts, so that the first Build for that folder finds them
    // read; a Build for another folder, or with no reading begun, reads its
    // own. Once per process, before the first Build. Message thread.
    static void StartPreload (const juce::File& helpFolder);
    // Waits for the reading and drops the tables that no Build took (a
    // program that ended before its source pane was made). Message thread.
    static void DropPreload();

    // A table by its type (the class name, or "module API", "OmbrixSystem
    // API", "component API", "Values"); an invalid tree when unknown.
    juce::ValueTree GetTable (const juce::String& type) const;
    int GetNumTables() const noexcept { return tables.size(); }

private:
    juce::ValueTree& Load (const juce::String& type, const juce::File& helpFolder, const juce::String& fileName);

    std::vector<juce::ValueTree> tables;
};
