/*
 * Turns a library tree row dropped on the editor into source text at the drop point. The drag's
 * description decides whether the drop is accepted, but the text comes from the tree's first
 * selected row. The target line must exist and be editable. A constructor row becomes a
 * declaration whose placeholder is left selected, so the insertion has to come before the
 * selection.
 */
#include "services/CAutoCriticalSection.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "ui/trees/CValueTreeItem.h"

namespace
{
const char* const placeholder = "<name>";
}

bool COmbrixCodeEditorComponent::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return description == "library function" || description == "enum";
}

void COmbrixCodeEditorComponent::itemDropped (const SourceDetails& details)
{
    // The source component is held by a weak reference, so a tree deleted during the drag also
    // ends here as null.
    auto* tree = dynamic_cast<ZATreeView*> (details.sourceComponent.get());
    if (tree == nullptr)
        return;
    auto* item = dynamic_cast<CValueTreeItem*> (tree->getSelectedItem (0));
    if (item == nullptr)
        return;

    const bool isEnumValue = item->tree.hasProperty ("itemType") && item->GetPropertyText ("itemType") == "enum";
    juce::String text;
    if (isEnumValue)
    {
        text = item->GetPropertyText ("code");
    }
    else
    {
        const auto prefix = item->GetPropertyText ("prefix");
        text = prefix.isEmpty() ? item->GetSignature() : prefix + "." + item->GetSignature();
    }
    if (text.isEmpty())
        return;

    // The document position clamps to the last line; a drop below it must
    // not land there.
    if (lineHeight <= 0 || details.localPosition.y < 0)
        return;
    const int line = details.localPosition.y / lineHeight + firstLineOnScreen;
    if (! juce::isPositiveAndBelow (line, document.getNumLines()) || document.IsLineReadOnly (line))
        return;
    const auto dropPosition = getPositionAt (details.localPosition.x, details.localPosition.y);

    int selectAt = -1;
    if (! isEnumValue)
    {
        // The library tree gives a class's constructor row the class's own
        // name and an empty return type.
        const auto parent = item->GetPropertyText ("parent");
        const bool constructorRow = parent.isNotEmpty() && item->GetPropertyText ("name") == parent
                                    && item->tree.hasProperty ("return type")
                                    && item->GetPropertyText ("return type").isEmpty();
        if (constructorRow)
        {
            if (parent.isNotEmpty())
                text = parent + " " + placeholder + " = new " + text + ";";
            // For parent "Ball" and signature "Ball(int r)" the text is "Ball <name> = new
            // Ball(int r);" and selectAt is 5.
            selectAt = text.indexOf (placeholder);
        }

        // Only a drop at column 0 is indented; further in, the line's own leading characters
        // already stand before it. The placeholder's offset moves along with the indent.
        if (dropPosition.getIndexInLine() == 0)
        {
            const auto indent = GetIndentForLine (line);
            text = indent + text;
            if (selectAt >= 0)
                selectAt += indent.length();
        }
    }

    const int insertAt = dropPosition.getPosition();
    {
        // The inner block releases the lock before focus and selection are touched.
        CAutoCriticalSection hold (&lock, {}, 60000);
        document.insert (text, insertAt, true, false, {});
    }

    if (selectAt >= 0)
    {
        // Only an editor on the screen can take the focus. The drag's image
        // holds the focus until the drag has ended, after this call: the
        // editor takes it again once the drag is over.
        if (isShowing())
        {
            grabKeyboardFocus();
            // The editor may be deleted before the message is delivered, hence the safe pointer.
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<COmbrixCodeEditorComponent> (this)]
            {
                if (safe != nullptr && safe->isShowing())
                    safe->grabKeyboardFocus();
            });
        }
        // With insertAt 100, a four-space indent and selectAt 9, the selection runs from 109 to
        // 115.
        const int start = insertAt + selectAt;
        const int end = start + juce::String (placeholder).length();
        selectRegion (COmbrixCodeDocument::Position (document, start), COmbrixCodeDocument::Position (document, end));
    }
}

juce::String COmbrixCodeEditorComponent::GetIndentForLine (int line) const
{
    // The search starts at the line above, so a line equal to the line count is still valid.
    if (line <= 0 || line > document.getNumLines())
        return {};

    const auto unit = useSpacesForTabs ? juce::String::repeatedString (" ", juce::jmax (1, document.GetTabSize()))
                                       : juce::String ("\t");

    for (int i = line - 1; i >= 0; --i)
    {
        const auto text = document.getLine (i);
        if (text.isEmpty() || text.startsWithChar ('\n') || text.startsWithChar ('\r'))
            continue;

        const auto lead = text.initialSectionContainingOnly (" \t");
        const auto rest = text.substring (lead.length());
        // A line opening with a brace indents what follows by one unit more: four spaces and a
        // brace give eight spaces at tab size 4.
        return rest.startsWithChar ('{') ? unit + lead : lead;
    }
    return {};
}
