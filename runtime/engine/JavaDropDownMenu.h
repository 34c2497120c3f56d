#pragma once
#include "platform/JuceIncludes.h"
#include <jni.h>
#include <memory>
#include <optional>
#include <vector>

// One node of the drop-down menu tree that a Java module asks for.
struct TSubMenuStuff
{
    juce::String text;
    std::unique_ptr<juce::PopupMenu> menu;
    bool subMenuTicked = false;
    bool enabled = true;
    bool ticked = false;
    bool isSubMenu = false;
    bool isSeparator = false;
    int itemID = 0;
    std::vector<std::shared_ptr<TSubMenuStuff>> children;
};

// Shows a menu of the strings of a Java array (markers "{sep}", "{ticked}",
// "{disabled}" and "{{Sub}}" give separators, ticks, disabled entries and
// nested sub-menus) under the control's centre or at the mouse, and returns
// the index of the chosen string, -1 when none. Only in a test client and on
// the message thread; elsewhere -1 at once. Blocks until the menu closes.
int ShowJavaDropDownMenu (JNIEnv* env, jobjectArray items, int selectedIndex, jobject control);

// The menu tree of the texts (an empty optional stands for a null element).
std::shared_ptr<TSubMenuStuff> BuildDropDownTree (const std::vector<std::optional<juce::String>>& texts, int selectedIndex);
// The node below which the entry of the text goes; leaves the entry's own
// text in itemText.
std::shared_ptr<TSubMenuStuff> ResolveDropDownSubMenu (const juce::String& text, std::shared_ptr<TSubMenuStuff> node,
                                                       juce::String& itemText, bool ticked);
// Builds the framework menus of a node and its descendants.
void FillDropDownMenu (TSubMenuStuff& node);
