#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"

#include "debugger/CDebugComm.h"

#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/trees/TreeItemNode.h"

namespace OutlineRows
{
    struct TFixedRow
    {
        const char* label;      // translated when it is a key in brackets' place
        bool translateLabel;
        const char* tooltipKey;
        int rowNumber;
        const char* sectionTag; // the user section a click goes to
    };

    // In the order the outline shows them; row 4 only for a module that can
    // be bypassed.
    const TFixedRow rows[] = {
        { "User Imports", true, "module.UserImports", 0, "user imports" },
        { "Initialize()", false, "module.Initialize", 1, "Initialize.pre-user" },
        { "Destroy()", false, "module.Destroy", 2, "Shutdown.pre-user" },
        { "Notify()", false, "module.Notify", 5, "Notify.pre-user" },
        { "ProcessSample()", false, "module.ProcessSample", 3, "ProcessSample.pre-user" },
        { "ProcessBypassedSample()", false, "module.ProcessBypassedSample", 4, "ProcessBypassedSample.pre-user" },
        { "GetTooltipText()", false, "module.GetTooltipText", 6, "GetTooltipText.pre-user" },
        { "EditComponentValue()", false, "module.EditComponentValue", 12, "EditComponentValue.pre-user" },
        { "OnUndoRedo()", false, "module.OnUndoRedo", 11, "OnUndoRedo.pre-user" },
        { "GetStateInformation()", false, "module.GetStateInformation", 7, "GetStateInformation.pre-user" },
        { "SetStateInformation()", false, "module.SetStateInformation", 8, "SetStateInformation.pre-user" },
        { "GetStateInformationForVariations()", false, "module.GetStateInformationForVariations", 9,
          "GetStateInformationForVariations.pre-user" },
        { "SetStateInformationForVariations()", false, "module.SetStateInformationForVariations", 10,
          "SetStateInformationForVariations.pre-user" },
        { "User Funcs", true, "module.UserArea", 13, "user code and variables" },
    };

    const char* SectionTagOfRow (int rowNumber)
    {
        for (auto& r : rows)
            if (r.rowNumber == rowNumber)
                return r.sectionTag;
        return "";
    }
}

void CSourcePane::BuildLibraryAndOutline()
{
    functionsPane = std::make_unique<CFunctionsAndVariablesPane> (GetGlobalsServer());
    functionsPane->AddListener (this);
    GetBody().addAndMakeVisible (*functionsPane);
    functionsArea = functionsPane.get();

    auto* services = GetGlobalsServer();
    const juce::File helpFolder (GetHelpFolder());
    apiTables.Build (*functionsPane, helpFolder.getFullPathName().isNotEmpty() ? helpFolder : juce::File(),
                     [services] (const juce::String& signature, const juce::ValueTree& table, const juce::ValueTree* base)
                     {
                         // The debugger keeps the tables of the SDK classes for its
                         // class information.
                         if (services != nullptr)
                             if (auto* debugger = services->GetDebugComm())
                                 debugger->AddLibraryClassInfo (signature, table, base);
                     });

    BuildModuleFunctionsList();
}

CValueTreeItem* CSourcePane::GetLibraryRootItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetRootItem() : nullptr;
}

CValueTreeItem* CSourcePane::GetControlsCategoryItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetControlsCategoryItem() : nullptr;
}

CValueTreeItem* CSourcePane::GetGuiHelpersCategoryItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetGuiHelpersCategoryItem() : nullptr;
}

CValueTreeItem* CSourcePane::GetAudioProcCategoryItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetAudioProcCategoryItem() : nullptr;
}

CValueTreeItem* CSourcePane::GetEnumsCategoryItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetEnumsCategoryItem() : nullptr;
}

CValueTreeItem* CSourcePane::GetValuesCategoryItem() const
{
    return functionsPane != nullptr ? functionsPane->GetLibraryPane().GetValuesCategoryItem() : nullptr;
}

//==============================================================================
void CSourcePane::BuildModuleFunctionsList()
{
    if (functionsPane == nullptr)
        return;

    auto* services = GetGlobalsServer();
    auto* followed = sourceSync.GetModule();
    const bool bypassable = followed != nullptr ? followed->IsBypassable()
                                                : services != nullptr && services->IsModuleBypassable();
    auto& tree = functionsPane->GetModuleFunctionsTree();
    tree.ClearItems();

    for (auto& row : OutlineRows::rows)
    {
        if (row.rowNumber == 4 && ! bypassable)
            continue;
        const juce::String label = row.translateLabel ? Translate (row.label) : juce::String (row.label);
        tree.AddItem (moduleFunctionIds[row.rowNumber], label, Translate (row.tooltipKey), tree.GetRootId());
    }
}

TBrowseInfo CSourcePane::GetListedDefinitions() const
{
    const juce::ScopedLock lock (listedDefinitionsLock);
    return listedDefinitions;
}

void CSourcePane::UpdateUserFunctionsList (CCodeEditor* editor, const TBrowseInfo& browseInfo, bool force)
{
    if (functionsPane == nullptr)
    {
        juce::Logger::writeToLog ("UpdateUserFunctionsList: returning, no functions tree view");
        return;
    }

    auto& tree = functionsPane->GetModuleFunctionsTree();
    const auto listed = GetListedDefinitions();

    if (! force && TBrowseInfo::HasSameDefinitions (browseInfo, listed))
        return;

    if (! listed.items.empty() && listed.items.front().bIsClass)
        for (auto& child : listed.items.front().children)
            tree.RemoveItem (child.itemID);

    int firstLine = 0;
    if (editor != nullptr && editor == GetModuleSourceEditor())
    {
        firstLine = editor->FindLineWithProperty ("ID", "user code and variables");
        if (firstLine < 0)
            return;
    }

    {
        const juce::ScopedLock lock (listedDefinitionsLock);
        listedDefinitions = browseInfo;
    }

    if (! browseInfo.items.empty() && browseInfo.items.front().bIsClass)
    {
        AddBrowseItems (tree, browseInfo.items.front().children, tree.GetRootId(), firstLine);
        functionsPane->resized();
    }
}

void CSourcePane::AddBrowseItems (CJIxoTreeView& tree, const std::vector<TBrowseItem>& items, const juce::Uuid& parentId,
                                  int firstLine)
{
    auto* lookAndFeel = GetDesignerLookAndFeel();

    for (auto& item : items)
    {
        if (item.lineNumber < firstLine)
            continue;

        const auto name = item.bIsClass ? item.name : item.name.replace ("()", "");
        const auto tooltip = item.bIsClass ? item.name : item.GetDeclarationText();

        auto node = CreateTreeItemNode (name);
        node.setProperty ("opening bracket line", item.startBracketLineNumber, nullptr);
        node.setProperty ("closing bracket line", item.endBracketLineNumber, nullptr);
        if (firstLine > 0 && lookAndFeel != nullptr)
            SetItemTextColour (node, lookAndFeel->findColour (0x103e808));

        tree.AddItem (item.itemID, name, tooltip, parentId, node);
        AddBrowseItems (tree, item.children, item.itemID, firstLine);
    }

    // Nested classes show collapsed.
    if (parentId != tree.GetRootId())
        tree.CloseItem (parentId);
}

void CSourcePane::FunctionChosen (const juce::Uuid& itemId, bool)
{
    GoToModuleFunction (itemId);
}

void CSourcePane::GoToModuleFunction (const juce::Uuid& itemId)
{
    auto* editor = activeEditor;
    if (editor == nullptr)
        return;

    int target = -1;
    int fixedRow = -1;
    for (int i = 0; i < 14; ++i)
        if (moduleFunctionIds[i] == itemId)
            fixedRow = i;

    if (fixedRow >= 0 && editor == GetModuleSourceEditor())
    {
        target = editor->FindLineWithProperty ("ID", OutlineRows::SectionTagOfRow (fixedRow));
    }
    else
    {
        if (functionsPane == nullptr)
            return;
        const auto node = functionsPane->GetModuleFunctionsTree().GetItemTree (itemId);
        if (! node.isValid() || ! node.hasProperty ("opening bracket line") || ! node.hasProperty ("closing bracket line"))
            return;
        const int opening = node["opening bracket line"];
        const int closing = node["closing bracket line"];
        // A body on one line puts the caret on that line.
        target = opening < closing ? opening : opening - 1;
    }

    auto* component = editor->GetEditorComponent();
    if (component == nullptr || target < 0 || target + 1 >= editor->GetDocument().getNumLines())
        return;

    editor->toFront (false);
    component->ScrollToShowLine (target + 1);
    component->GoToLine (target + 1);
}
