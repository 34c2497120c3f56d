/*
 * Writes and maintains the tagged Java lines that create and set up one control in the module's
 * source. Small builders make the text, the Insert methods place a line that is not there yet, and
 * the Update methods replace a line or fall back on its insert. UpdateBaseCode runs them from top
 * to bottom, because most inserts look for a line written before theirs, and init code goes below
 * the last base line. Indexes are looked up anew for each step, since an insert or a removal
 * shifts the lines below.
 */
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/JavaCodeTemplate.h"

#include <unordered_map>

using namespace ControlKeys;

// The control's base lines in the module's main source. Each line carries a
// line-properties tree whose type and "ID" are the line's tag and whose
// "Control ID" is the control's UUID text; lines are found again by these,
// never by their text.
namespace Tags
{
    // These texts are search keys as well as labels. If one is changed, lines already tagged with
    // the old text are no longer found, and an update can insert a second line beside them.
    const char* const declaration = "control.declaration";
    const char* const blankLine = "blank line";
    const char* const newLine = "control.new";
    const char* const addComponent = "AddComponent";
    const char* const mouse = "wants mouse notifications";
    const char* const highDensity = "control.high resolution";
    const char* const position = "control.SetPosition";
    const char* const size = "control.SetSize";
    const char* const skin = "control.SetSkin";
}

namespace ControlLineTags
{
    const TLineTag declaration (Tags::declaration);
    const TLineTag blankLine (Tags::blankLine);
    const TLineTag newLine (Tags::newLine);
    const TLineTag addComponent (Tags::addComponent);
    const TLineTag mouse (Tags::mouse);
    const TLineTag highDensity (Tags::highDensity);
    const TLineTag position (Tags::position);
    const TLineTag size (Tags::size);
    const TLineTag skin (Tags::skin);
}

namespace
{
// The tag's identifier, from a table of the few tags there are: making it
// from the text would search the process's whole string pool for every
// line of every control the generator writes.
juce::Identifier LineTagIdentifier (const juce::String& tag)
{
    thread_local std::unordered_map<juce::String, juce::Identifier> known;
    if (const auto found = known.find (tag); found != known.end())
        return found->second;
    // Held outside the table, so clearing it cannot harm the result. Once 513 tags are stored, the
    // next new one empties the table and becomes its only entry.
    const juce::Identifier made (tag);
    // Tags come from a fixed list; a table that grows past it is cleared
    // rather than kept without bound.
    if (known.size() > 512)
        known.clear();
    known.emplace (tag, made);
    return made;
}

// Made with its two properties at once: a tree no one listens to yet need
// not announce each, and its list of properties is sized once.
juce::ValueTree MakeTaggedProperties (const juce::Identifier& type, const juce::var& tag, const juce::var& storedId)
{
    // The id is written as text whatever the tree holds it as.
    return juce::ValueTree { type, { { lineId, tag },
                                     { lineControlId, storedId.isString() ? storedId : juce::var (storedId.toString()) } } };
}

const char* TrueOrFalse (bool b) noexcept { return b ? "true" : "false"; }
}

// Ties the line to the control's uuid and not to its variable name, so a renamed control still
// finds its lines.
juce::ValueTree CEditableControl::MakeLineProperties (const juce::String& tag) const
{
    return MakeTaggedProperties (LineTagIdentifier (tag), tag, controlTree[uuid]);
}

juce::ValueTree CEditableControl::MakeLineProperties (const TLineTag& tag) const
{
    return MakeTaggedProperties (tag.type, tag.text, controlTree[uuid]);
}

//==============================================================================
juce::String CEditableControl::GetVariableDeclarationLine (const juce::String& indent) const
{
    auto javaClass = GetJavaClassName();
    // A class "Dial" and a variable "gain" give "private Dial gain;". An empty result means that
    // the control has no field in the module.
    if (javaClass.isEmpty() || IsBackgroundObject())
        return {};
    return FillJavaLine (indent, "private %CLASS_NAME% %NAME%;", { { "%CLASS_NAME%", javaClass }, { "%NAME%", GetVariableName() } });
}

juce::String CEditableControl::GetAddComponentLine (const juce::String& indent) const
{
    return FillJavaLine (indent, "AddComponent( %NAME% );", { { "%NAME%", GetVariableName() } });
}

juce::String CEditableControl::GetWantsMouseNotificationsLine (const juce::String& indent) const
{
    return FillJavaLine (indent, "%VARIABLE_NAME%.SetWantsMouseNotifications( %WANT% );",
                         { { "%VARIABLE_NAME%", GetVariableName() },
                           { "%WANT%", TrueOrFalse (WantsMouseNotifications()) } });
}

juce::String CEditableControl::GetHighDensityLine (const juce::String& indent) const
{
    return FillJavaLine (indent, "%VARIABLE_NAME%.SetHighDensity( %HIRES% );",
                         { { "%VARIABLE_NAME%", GetVariableName() },
                           { "%HIRES%", TrueOrFalse (IsHighResolution()) } });
}

// The values pass through int, so Java gets whole numbers: a stored left of 12.7 is written as 12,
// a missing one as 0.
juce::String CEditableControl::GetSetPositionLine (const juce::String& indent) const
{
    return FillJavaLine (indent, "%NAME%.SetPosition( %X%, %Y% );",
                         { { "%NAME%", GetVariableName() },
                           { "%X%", juce::String ((int) controlTree[left]) },
                           { "%Y%", juce::String ((int) controlTree[top]) } });
}

juce::String CEditableControl::GetSetSizeLine (const juce::String& indent) const
{
    return FillJavaLine (indent, "%NAME%.SetSize( %WIDTH%, %HEIGHT% );",
                         { { "%NAME%", GetVariableName() },
                           { "%WIDTH%", juce::String ((int) controlTree[width]) },
                           { "%HEIGHT%", juce::String ((int) controlTree[height]) } });
}

juce::String CEditableControl::GetSetSkinLine (const juce::String& indent) const
{
    const auto skinId = GetSkinIdText();
    const auto variable = GetVariableName();
    // Empty text does not take the line away: UpdateSetSkinCode still writes it under its tag, so
    // a control set back to the default skin keeps a blank line there, and GetInitCodeInsertIndex
    // can still find it.
    if (skinId.isEmpty() || skinId == "DEFAULT" || variable.isEmpty())
        return {};

    auto* server = GetGlobalsServer();
    auto skinName = server != nullptr ? server->GetSkinNameForUUID (juce::Uuid (skinId)) : juce::String();
    return FillJavaLine (indent, "%NAME%.SetSkin( \"%SKIN_ID%\" );",
                         { { "%NAME%", variable }, { "%SKIN_ID%", skinName } });
}

//==============================================================================
juce::String CEditableControl::Indented (const juce::String& text)
{
    return GetSourceSync().GetIndentForLevel (1) + text;
}

int CEditableControl::FindOwnLine (const juce::String& tag)
{
    return GetSourceSync().GetControlSourceLine (this, tag);
}

void CEditableControl::InsertAfterOwnLine (CControlCodeLines* code, const juce::String& anchorTag,
                                           const juce::String& tag, const juce::String& text)
{
    if (code == nullptr)
        return;
    // Without its anchor the line is left out rather than put in a wrong place. An anchor at 40
    // puts the new line at 41, directly below.
    auto anchor = FindOwnLine (anchorTag);
    if (anchor >= 0)
        code->InsertLine (Indented (text), anchor + 1, true, MakeLineProperties (tag));
}

void CEditableControl::InsertNewCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    // The init bracket is preferred and the end of the variable initialisation is the fallback.
    // With neither, nothing is written, and inserts that anchor on this line find no place either.
    auto anchor = code->FindLineWithProperty (lineId, "control.init.bracket");
    if (anchor < 0)
        anchor = code->FindLineWithProperty (lineId, "ctor variable init end");
    if (anchor < 0)
        return;

    // With the marker at 30 the blank line goes in at 30 and the control.new line at 31. That
    // line's text comes from GetDeclarationTemplate; the field declaration is built by
    // GetVariableDeclarationLine.
    code->InsertBlankLine (anchor, true, MakeLineProperties (Tags::blankLine));
    code->InsertLine (Indented (GetDeclarationTemplate()), anchor + 1, true, MakeLineProperties (Tags::newLine));
}

void CEditableControl::InsertAddComponentCode (CControlCodeLines* code)
{
    InsertAfterOwnLine (code, Tags::newLine, Tags::addComponent, GetAddComponentLine());
}

void CEditableControl::InsertMouseNotificationsCode (CControlCodeLines* code)
{
    InsertAfterOwnLine (code, Tags::addComponent, Tags::mouse, GetWantsMouseNotificationsLine());
}

void CEditableControl::InsertHighResolutionCode (CControlCodeLines* code)
{
    InsertAfterOwnLine (code, Tags::mouse, Tags::highDensity, GetHighDensityLine());
}

void CEditableControl::InsertSetPositionCode (CControlCodeLines* code)
{
    // The high-density line stays directly after the mouse line, where the
    // whole-module generator writes it too.
    auto anchorTag = FindOwnLine (Tags::highDensity) >= 0 ? Tags::highDensity : Tags::mouse;
    InsertAfterOwnLine (code, anchorTag, Tags::position, GetSetPositionLine());
}

void CEditableControl::InsertSetSizeCode (CControlCodeLines* code)
{
    InsertAfterOwnLine (code, Tags::position, Tags::size, GetSetSizeLine());
}

void CEditableControl::InsertSetSkinCode (CControlCodeLines* code)
{
    InsertAfterOwnLine (code, Tags::size, Tags::skin, GetSetSkinLine());
}

void CEditableControl::InsertDeclarationCode (CControlCodeLines* code)
{
    auto* server = GetGlobalsServer();
    if (code == nullptr || server == nullptr)
        return;
    // The marker closes the section of generated variables. Inserting at its index, not one below,
    // keeps the declaration inside that section.
    auto anchor = server->FindSourceLineWithId ("auto-generated variables end");
    if (anchor >= 0)
        code->InsertLine (GetVariableDeclarationLine(), anchor, true, MakeLineProperties (Tags::declaration));
}

//==============================================================================
void CEditableControl::ReplaceOrInsert (CControlCodeLines* code, const juce::String& tag, const juce::String& text,
                                        void (CEditableControl::*insert) (CControlCodeLines*))
{
    if (code == nullptr)
        return;
    // The text serves the replacement only; the insert method builds its own and finds its own
    // anchor. A replaced line stays where it is, so the order of the lines is settled when they
    // are first inserted.
    auto line = FindOwnLine (tag);
    if (line < 0)
        (this->*insert) (code);
    else
        code->ReplaceLine (line, Indented (text));
}

void CEditableControl::UpdateNewCode (CControlCodeLines* code)
{
    ReplaceOrInsert (code, Tags::newLine, GetDeclarationTemplate(), &CEditableControl::InsertNewCode);
}

void CEditableControl::UpdateAddComponentCode (CControlCodeLines* code)
{
    ReplaceOrInsert (code, Tags::addComponent, GetAddComponentLine(), &CEditableControl::InsertAddComponentCode);
}

void CEditableControl::UpdateMouseNotificationsCode (CControlCodeLines* code)
{
    ReplaceOrInsert (code, Tags::mouse, GetWantsMouseNotificationsLine(), &CEditableControl::InsertMouseNotificationsCode);
}

void CEditableControl::UpdateHighResolutionCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    // The mouse line is written with true or false, but this one exists only while the setting is
    // on. The insert of the position line therefore has to cope with its absence.
    if (IsHighResolution())
    {
        ReplaceOrInsert (code, Tags::highDensity, GetHighDensityLine(), &CEditableControl::InsertHighResolutionCode);
        return;
    }
    auto line = FindOwnLine (Tags::highDensity);
    if (line >= 0)
        code->RemoveLine (line);
}

void CEditableControl::UpdateSetPositionCode (CControlCodeLines* code)
{
    ReplaceOrInsert (code, Tags::position, GetSetPositionLine(), &CEditableControl::InsertSetPositionCode);
}

void CEditableControl::UpdateSetSizeCode (CControlCodeLines* code)
{
    ReplaceOrInsert (code, Tags::size, GetSetSizeLine(), &CEditableControl::InsertSetSizeCode);
}

void CEditableControl::UpdateSetSkinCode (CControlCodeLines* code)
{
    if (HasSkins())
        ReplaceOrInsert (code, Tags::skin, GetSetSkinLine(), &CEditableControl::InsertSetSkinCode);
}

void CEditableControl::UpdateBaseCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    // A control with no Java class has no field to set up: any line naming
    // it would stop the module's source compiling.
    if (IsBackgroundObject() || GetJavaClassName().isEmpty())
    {
        RemoveBaseCode (code);
        // RemoveBaseCode does not cover the blank line's tag, so the blank line is taken out here,
        // and only for a control with no Java class.
        if (GetJavaClassName().isEmpty())
        {
            auto blank = FindOwnLine (Tags::blankLine);
            if (blank >= 0)
                code->RemoveLine (blank);
        }
        return;
    }

    // The order matters on a first run: if the mouse line came before AddComponent, its insert
    // would find no anchor and the line would be left out.
    UpdateNewCode (code);
    UpdateAddComponentCode (code);
    UpdateMouseNotificationsCode (code);
    UpdateHighResolutionCode (code);
    if (HasSetPositionCode())
        UpdateSetPositionCode (code);
    if (HasSetSizeCode())
        UpdateSetSizeCode (code);
    UpdateSetSkinCode (code);
    UpdateInitCode (code, true);

    // Kept apart from ReplaceOrInsert, which would put the level-one indent in front of the
    // declaration.
    auto line = FindOwnLine (Tags::declaration);
    if (line < 0)
        InsertDeclarationCode (code);
    else
        code->ReplaceLine (line, GetVariableDeclarationLine());
}

void CEditableControl::RemoveBaseCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    for (auto* tag : { Tags::declaration, Tags::newLine, Tags::position, Tags::addComponent, Tags::mouse,
                       Tags::highDensity, Tags::size, Tags::skin })
    {
        auto line = FindOwnLine (tag);
        if (line >= 0)
            code->RemoveLine (line);
    }
    RemoveInitCode (code);
}

// Gives the index just below the control's last base line, or -1 if there is no place. The tags
// are tried from the bottom of the block upwards: with no skin line and the size line at 52, the
// result is 53. The control.new line is not tried, so that line alone gives -1.
int CEditableControl::GetInitCodeInsertIndex()
{
    if (GetGlobalsServer() == nullptr)
        return -1;
    // The high-density line counts as well: it stays directly after the mouse line.
    for (auto* tag : { Tags::skin, Tags::size, Tags::position, Tags::highDensity, Tags::mouse, Tags::addComponent })
    {
        auto line = FindOwnLine (tag);
        if (line >= 0)
            return line + 1;
    }
    return -1;
}

void CEditableControl::RewriteInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    // The old init lines go first and the index is worked out afterwards, so that it fits the
    // source as it then stands.
    RemoveInitCode (code);
    const auto at = GetInitCodeInsertIndex();
    if (at >= 0)
        InsertInitCode (code, at);
}
