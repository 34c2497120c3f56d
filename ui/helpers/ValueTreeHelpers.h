#pragma once

#include "platform/JuceIncludes.h"

// Value-tree, geometry, font and device helpers of the designer toolkit.
// Message thread.

namespace ValueTreeHelpersDetail
{
    // What a tree property holds for an object: a weak reference, so a reader
    // finds out when the object has gone instead of using a dangling pointer.
    template <class ObjectType>
    struct WeakObjectHolder : public juce::ReferenceCountedObject
    {
        explicit WeakObjectHolder (ObjectType* o) : object (o) {}
        juce::WeakReference<ObjectType> object;
    };
}

// Stores a reference to the object in the tree's property, without undo. The
// object's class must be weak-referenceable (JUCE_DECLARE_WEAK_REFERENCEABLE);
// a null object stores an empty reference. The property lives only in memory.
template <class ObjectType>
void SetPointerProperty (ObjectType* object, juce::ValueTree tree, const juce::Identifier& name)
{
    tree.setProperty (name, juce::var (new ValueTreeHelpersDetail::WeakObjectHolder<ObjectType> (object)), nullptr);
}

// The same, but does nothing for a null object.
template <class ObjectType>
void SetPointerPropertyIfNotNull (ObjectType* object, juce::ValueTree tree, const juce::Identifier& name)
{
    if (object != nullptr)
        SetPointerProperty (object, tree, name);
}

// True and the object when the property holds a reference to a live object of
// this class; false (out untouched) when the property is missing or holds
// anything else; false with out set to null when the object has been deleted.
template <class ObjectType>
bool GetPointerProperty (const juce::ValueTree& tree, const juce::Identifier& name, ObjectType*& out)
{
    auto* value = tree.getPropertyPointer (name);
    if (value == nullptr)
        return false;
    auto* holder = dynamic_cast<ValueTreeHelpersDetail::WeakObjectHolder<ObjectType>*> (value->getObject());
    if (holder == nullptr)
        return false;
    out = holder->object.get();
    return out != nullptr;
}

// The live object the property refers to, or null.
template <class ObjectType>
ObjectType* FindPropertyPointer (const juce::ValueTree& tree, const juce::Identifier& name)
{
    ObjectType* object = nullptr;
    GetPointerProperty (tree, name, object);
    return object;
}

// The property as a real number (0 when missing) with exactly two decimals.
juce::String GetDoublePropertyAsText (const juce::ValueTree& tree, const juce::Identifier& name);

// Replaces the block's content with the tree in the binary ValueTree stream format.
void SaveValueTreeToMemory (const juce::ValueTree& tree, juce::MemoryBlock& block);

// Reads a tree from the block in that format and makes the target refer to
// it; damaged data makes the target an invalid tree.
void LoadValueTreeFromMemory (juce::ValueTree& target, const juce::MemoryBlock& block);

// True when the rectangle lies wholly inside the user area of one display.
bool IsRectangleOnScreen (juce::Rectangle<int> rectangle);
bool IsRectangleOnScreen (juce::Rectangle<int> rectangle, const juce::Array<juce::Rectangle<int>>& userAreas);

// The smallest rectangle around the visible children's pixels inside the
// container; (-1, -1, 1, 1) when no child counts.
juce::Rectangle<int> GetChildrenBounds (const juce::Component& container);

// True when the font draws letters, digits and common punctuation all with
// the same width.
bool IsFixedWidthFont (const juce::Font& font);

// Sort order of skin lists by name, in plain code-point order; an empty entry
// (null) sorts first.
bool SkinNameLessThan (const juce::String* nameA, const juce::String* nameB);

// True when a MIDI input of exactly that name exists and can be opened; the
// device is opened and closed again at once, never started.
bool CanMIDIDeviceBeEnabled (const juce::String& deviceName);

// Copies those of the nine list-box colours that the look and feel sets onto
// the component.
void CopyListBoxColours (juce::LookAndFeel& lookAndFeel, juce::Component* component);

// True for Page Up/Down, End, Home, Left, Up, Down and Insert without Ctrl,
// and for Alt with a lower-case letter.
bool IsNavigationKeyPress (const juce::KeyPress& key);
