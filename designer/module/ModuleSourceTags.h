#pragma once

#include "editor/CCodeEditor.h"

// Tags of the generated lines of the module source, and the two small
// operations every part of the generator uses on them.
namespace ModuleSourceTags
{
    inline const juce::Identifier id ("ID");

    // The line-properties tree of a module line: the tag as type and as "ID".
    inline juce::ValueTree Make (const juce::String& tag)
    {
        juce::ValueTree tree { juce::Identifier (tag) };
        tree.setProperty (id, tag, nullptr);
        return tree;
    }

    // The first line tagged so (before `endLine`, when one is given), -1
    // when none.
    inline int Find (const CCodeEditor& editor, const juce::String& tag, int endLine = -1)
    {
        return editor.FindLineWithProperty (id, tag, endLine);
    }

    inline constexpr const char* ctor = "ctor";
    inline constexpr const char* ctorDecl = "ctorDecl";
    inline constexpr const char* super = "super";
    inline constexpr const char* ctorInitStart = "ctor variable init start";
    inline constexpr const char* ctorInitEnd = "ctor variable init end";
    inline constexpr const char* ctorEnd = "ctor.end";
    inline constexpr const char* bypassStatement = "bypass.statement";
    inline constexpr const char* moduleSetSkin = "module.SetSkin";
    inline constexpr const char* initStart = "control:init:start";
    inline constexpr const char* initEnd = "control:init:end";
    inline constexpr const char* initBracket = "control.init.bracket";
    inline constexpr const char* declaration = "control.declaration";
    inline constexpr const char* variablesStart = "auto-generated variables";
    inline constexpr const char* variablesEnd = "auto-generated variables end";
}
