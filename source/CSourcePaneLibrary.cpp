/*
 * Builds the library pane and the module outline, and keeps the outline and the caret in step both
 * ways. The outline mixes fixed rows, found through tags on the generated lines, with rows for the
 * user's own definitions, taken from the parser's result. UpdateUserFunctionsList swaps the user
 * rows and records what is listed; that record is locked because the parser thread reads it for
 * comparison. A caret move looks up the row holding its line and selects it, while a chosen row
 * moves the caret. The flag bFollowingCaret keeps the first from setting off the second.
 */
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"

#include "debugger/CDebugComm.h"

#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/trees/TreeItemNode.h"

#include <optional>
#include <unordered_map>

namespace OutlineRows
{
    // A fixed outline row. Its rowNumber is the index into moduleFunctionIds and the key for
    // SectionTagOfRow, not its place in the table: Notify() is listed fourth but has number 5.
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

    // Gives an empty string for a number not in the table.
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
    // A plain pointer to the pane that functionsPane owns; it is valid only as long as that pane
    // is.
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

    // Comes last because it returns without doing anything until functionsPane exists.
    BuildModuleFunctionsList();
}

// Like the category lookups that follow, gives null until BuildLibraryAndOutline has made the
// pane.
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
    // The followed module decides; without one the server is asked, and without either the module
    // counts as not bypassable.
    const bool bypassable = followed != nullptr ? followed->IsBypassable()
                                                : services != nullptr && services->IsModuleBypassable();
    auto& tree = functionsPane->GetModuleFunctionsTree();
    // This takes out the user's rows as well, but listedDefinitions still names them. Whoever
    // calls this on a filled outline must then call UpdateUserFunctionsList with force, as
    // RelistOutline does, or equal definitions would be skipped and their rows stay missing.
    tree.ClearItems();

    for (auto& row : OutlineRows::rows)
    {
        if (row.rowNumber == 4 && ! bypassable)
            continue;
        const juce::String label = row.translateLabel ? Translate (row.label) : juce::String (row.label);
        tree.AddItem (moduleFunctionIds[row.rowNumber], label, Translate (row.tooltipKey), tree.GetRootId());
    }
    HighlightOutlineAtCaret();
}

// Returns a copy, so that the caller can walk it without holding the lock while the other thread
// replaces the list.
TBrowseInfo CSourcePane::GetListedDefinitions() const
{
    const juce::ScopedLock lock (listedDefinitionsLock);
    return listedDefinitions;
}

// Replaces the user's rows by the children of the first item in browseInfo, provided that item is
// a class. Unless forced, it returns early when the definitions equal those already listed, which
// keeps the rows and their selection.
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

    // The old rows are found by the item ids of the previous list, which the local copy still
    // holds.
    if (! listed.items.empty() && listed.items.front().bIsClass)
        for (auto& child : listed.items.front().children)
            tree.RemoveItem (child.itemID);

    int firstLine = 0;
    // In the module source only definitions from the user section's tag onwards get rows, as the
    // generated functions above it have fixed ones. For other editors firstLine stays 0 and the
    // whole class is listed.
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
    HighlightOutlineAtCaret();
}

// Calls itself for nested items, so a parent's row is added before its children name it as
// parentId.
void CSourcePane::AddBrowseItems (CJIxoTreeView& tree, const std::vector<TBrowseItem>& items, const juce::Uuid& parentId,
                                  int firstLine)
{
    auto* lookAndFeel = GetDesignerLookAndFeel();

    for (auto& item : items)
    {
        if (item.lineNumber < firstLine)
            continue;

        const auto name = item.bIsClass ? item.name : item.name.replace ("()", "");
        const auto tooltip = item.bIsClass ? item.name : item.GetSignatureText();

        auto node = CreateTreeItemNode (name);
        // GoToModuleFunction reads these two properties back to place the caret; a row without
        // them cannot be jumped to that way.
        node.setProperty ("opening bracket line", item.startBracketLineNumber, nullptr);
        node.setProperty ("closing bracket line", item.endBracketLineNumber, nullptr);
        // The colour is set only for the module source, where firstLine is above 0 and the user's
        // rows stand beside the fixed ones.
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
    // HighlightOutlineAtCaret selects rows itself; without this test such a selection would move
    // the caret away from where the user put it.
    if (bFollowingCaret)
        return;
    GoToModuleFunction (itemId);
}

//==============================================================================
namespace
{
    // From the declaration (or the opening brace) to the closing brace.
    bool HoldsLine (const TBrowseItem& item, int line)
    {
        const int from = item.lineNumber >= 0 ? item.lineNumber : item.startBracketLineNumber;
        return from >= 0 && item.endBracketLineNumber >= from && line >= from && line <= item.endBracketLineNumber;
    }

    // The first line of each tag the outline goes by, found in one walk over
    // the document: a module of many controls makes its constructor long,
    // and the outline asks for some thirty tags at each move of the caret.
    class TOutlineTagLines
    {
    public:
        explicit TOutlineTagLines (CCodeEditor& editor)
        {
            // Collects the start tag of each fixed row and, for functions, the matching end tag,
            // before the document is walked.
            for (int row = 0; row <= 13; ++row)
            {
                const juce::String tag (OutlineRows::SectionTagOfRow (row));
                Want (tag);
                if (tag.endsWith (".pre-user"))
                    Want (tag.replace (".pre-user", ".post-user"));
            }
            Want ("class declaration");
            Want ("class closing bracket");

            auto& document = editor.GetDocument();
            // Counts the distinct tags still to be found, so the walk ends at the last one needed
            // instead of at the end of the document.
            int missing = (int) lines.size();
            for (int i = 0; i < document.getNumLines() && missing > 0; ++i)
            {
                const auto* record = document.GetLineRecord (i);
                const auto* id = record != nullptr && record->IsTagged() ? record->lineProperties.getPropertyPointer ("ID")
                                                                           : nullptr;
                if (id == nullptr || ! id->isString())
                    continue;
                // The test for a negative line keeps the first occurrence; a repeated tag neither
                // moves the line nor lowers the count again.
                if (auto found = lines.find (id->toString()); found != lines.end() && found->second < 0)
                {
                    found->second = i;
                    --missing;
                }
            }
        }

        // Gives -1 both for a tag that was not collected and for one the document does not hold.
        int Line (const juce::String& tag) const
        {
            const auto found = lines.find (tag);
            return found != lines.end() ? found->second : -1;
        }

    private:
        struct THash
        {
            size_t operator() (const juce::String& text) const noexcept { return (size_t) text.hashCode64(); }
        };

        void Want (const juce::String& tag)
        {
            if (tag.isNotEmpty())
                lines.emplace (tag, -1);
        }

        // Line numbers as they were at construction. An edit makes them stale, so
        // FindOutlineItemsAtLine builds a new object on each call.
        std::unordered_map<juce::String, int, THash> lines;
    };

    // The lines of a fixed function: from its signature (the tagged line
    // above its user section whose tag ends in "signature") to its closing
    // brace, tagged as the end of its user section.
    bool FindFixedFunctionLines (CCodeEditor& editor, const TOutlineTagLines& tags, const juce::String& sectionTag,
                                 int& from, int& to)
    {
        const int section = tags.Line (sectionTag);
        if (section < 0 || ! sectionTag.endsWith (".pre-user"))
            return false;
        to = tags.Line (sectionTag.replace (".pre-user", ".post-user"));
        if (to < section)
            return false;
        // Without a signature line nearby, the range starts at the section tag itself.
        from = section;
        auto& document = editor.GetDocument();
        for (int i = section - 1; i >= juce::jmax (0, section - 8); --i)
        {
            const auto* record = document.GetLineRecord (i);
            const auto id = record != nullptr && record->IsTagged() ? record->lineProperties["ID"].toString() : juce::String();
            if (id.endsWith ("post-user"))
                break;
            if (id.endsWithIgnoreCase (".signature"))
            {
                from = i;
                break;
            }
        }
        return true;
    }

    // The ids of the items, outermost first, whose lines hold the line.
    void CollectItemsHolding (const std::vector<TBrowseItem>& items, int line, int firstLine, juce::Array<juce::Uuid>& chain)
    {
        // The first sibling holding the line wins and the search goes on only inside it, so a
        // method of a nested class gives the class's id, then the method's.
        for (auto& item : items)
            if (item.lineNumber >= firstLine && HoldsLine (item, line))
            {
                chain.add (item.itemID);
                CollectItemsHolding (item.children, line, firstLine, chain);
                return;
            }
    }
}

// Gives the ids of the rows for a line, outermost first, or an empty array. In the module source
// the imports and fixed functions are tried by tag before the parsed definitions, and the user
// area row is the last resort.
juce::Array<juce::Uuid> CSourcePane::FindOutlineItemsAtLine (CCodeEditor* editor, int line) const
{
    juce::Array<juce::Uuid> chain;
    if (editor == nullptr || line < 0)
        return chain;

    const auto listed = GetListedDefinitions();
    // Points into the local copy, which therefore has to live until the function returns.
    const TBrowseItem* mainClass = ! listed.items.empty() && listed.items.front().bIsClass ? &listed.items.front() : nullptr;
    const bool moduleSource = editor == GetModuleSourceEditor();
    int firstLine = 0;

    // Filled only for the module source; the later uses are all behind the same condition.
    std::optional<TOutlineTagLines> tags;
    if (moduleSource)
    {
        tags.emplace (*editor);
        const int imports = tags->Line (OutlineRows::SectionTagOfRow (0));
        const int classLine = tags->Line ("class declaration");
        // The imports run up to the class declaration, or to the end of the document if that has
        // no tag.
        if (imports >= 0 && line >= imports && (classLine < 0 || line < classLine))
            return { moduleFunctionIds[0] };

        // The generated lines' tags give the fixed functions, parsed or not.
        for (int row = 1; row <= 12; ++row)
        {
            int from = 0, to = 0;
            if (FindFixedFunctionLines (*editor, *tags, OutlineRows::SectionTagOfRow (row), from, to) && line >= from
                && line <= to)
                return { moduleFunctionIds[row] };
        }

        firstLine = tags->Line (OutlineRows::SectionTagOfRow (13));
        if (firstLine < 0)
            return chain;
    }

    if (mainClass != nullptr)
        CollectItemsHolding (mainClass->children, line, firstLine, chain);
    if (chain.isEmpty() && moduleSource && line >= firstLine)
    {
        int classEnd = tags->Line ("class closing bracket");
        if (classEnd < 0 && mainClass != nullptr)
            classEnd = mainClass->endBracketLineNumber;
        if (line < classEnd)
            chain.add (moduleFunctionIds[13]);
    }
    return chain;
}

// Moves in other editors are ignored, and several moves before the asynchronous callback lead to a
// single update.
void CSourcePane::CaretLineChanged (CCodeEditor* editor)
{
    if (editor == activeEditor)
        caretOutlineFollower.triggerAsyncUpdate();
}

void CSourcePane::HighlightOutlineAtCaret()
{
    auto* component = activeEditor != nullptr ? activeEditor->GetEditorComponent() : nullptr;
    if (functionsPane == nullptr || component == nullptr)
        return;

    auto& tree = functionsPane->GetModuleFunctionsTree();
    auto* root = tree.ownedRootItem.get();
    if (root == nullptr)
        return;

    // The innermost entry that has a row: a method of a collapsed nested
    // class shows as its class.
    CIxoTreeViewItem* item = nullptr;
    for (auto& id : FindOutlineItemsAtLine (activeEditor, component->getCaretPos().getLineNumber()))
        if (auto* found = tree.FindItemById (id.toString(), root))
            item = found;

    // Has to be set before the selection changes below, as FunctionChosen ignores choices while it
    // is true. The setter restores the old value on every way out.
    const juce::ScopedValueSetter<bool> following (bFollowingCaret, true);
    if (item == nullptr)
    {
        root->deselectAllRecursively (nullptr);
        return;
    }
    // A row that is already selected is not selected again, only scrolled into view.
    if (! item->isSelected())
        item->setSelected (true, true);
    tree.scrollToKeepItemVisible (item);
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

    // Fixed rows are looked up by tag at the time of the click, so edits since the last parse do
    // not matter. User rows use the bracket lines stored when they were listed.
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
        // The caret goes to the line after target. For brackets on 40 and 52, target is 40 and the
        // caret lands on 41, inside the body; for both on 40, target is 39 and the caret lands on
        // 40.
        const int opening = node["opening bracket line"];
        const int closing = node["closing bracket line"];
        // A body on one line puts the caret on that line.
        target = opening < closing ? opening : opening - 1;
    }

    auto* component = editor->GetEditorComponent();
    // Also catches a section tag that was not found, and a target whose following line lies beyond
    // the end of the document.
    if (component == nullptr || target < 0 || target + 1 >= editor->GetDocument().getNumLines())
        return;

    editor->toFront (false);
    component->ScrollToShowLine (target + 1);
    component->GoToLine (target + 1);
}
