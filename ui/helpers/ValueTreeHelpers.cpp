#include "ui/helpers/ValueTreeHelpers.h"
#include "platform/ValueTreeReader.h"

juce::String GetDoublePropertyAsText (const juce::ValueTree& tree, const juce::Identifier& name)
{
    double value = tree.hasProperty (name) ? (double) tree[name] : 0.0;
    return juce::String (value, 2);
}

void SaveValueTreeToMemory (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    block.reset();
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
}

void LoadValueTreeFromMemory (juce::ValueTree& target, const juce::MemoryBlock& block)
{
    target = ValueTreeReader::Read (block);
}

bool IsRectangleOnScreen (juce::Rectangle<int> rectangle, const juce::Array<juce::Rectangle<int>>& userAreas)
{
    for (auto& u : userAreas)
        if (u.contains (rectangle))
            return true;
    return false;
}

bool IsRectangleOnScreen (juce::Rectangle<int> rectangle)
{
    juce::Array<juce::Rectangle<int>> areas;
    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.userArea);
    return IsRectangleOnScreen (rectangle, areas);
}

juce::Rectangle<int> GetChildrenBounds (const juce::Component& container)
{
    auto width = container.getWidth();
    auto height = container.getHeight();
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;

    for (auto* child : container.getChildren())
    {
        auto b = child->getBounds();
        if (! child->isVisible() || b.getWidth() <= 0 || b.getHeight() <= 0)
            continue;
        if (! (b.getX() < width && b.getRight() >= 0 && b.getY() < height && b.getBottom() >= 0))
            continue;

        if (! any)
        {
            left = b.getX(); top = b.getY(); right = b.getRight(); bottom = b.getBottom();
            any = true;
        }
        else
        {
            left = juce::jmin (left, b.getX());
            top = juce::jmin (top, b.getY());
            right = juce::jmax (right, b.getRight());
            bottom = juce::jmax (bottom, b.getBottom());
        }
    }

    if (! any)
        return { -1, -1, 1, 1 };

    left = juce::jmax (0, left);
    top = juce::jmax (0, top);
    right = juce::jmin (width, right);
    bottom = juce::jmin (height, bottom);
    return { left, top, right - left, bottom - top };
}

bool IsFixedWidthFont (const juce::Font& font)
{
    juce::String samples;
    for (char c = 'B'; c <= 'Z'; ++c) samples << juce::String::charToString (c);
    for (char c = 'a'; c <= 'z'; ++c) samples << juce::String::charToString (c);
    for (char c = '0'; c <= '9'; ++c) samples << juce::String::charToString (c);
    samples << "=.,/\\:;&!<>?'{}[]*%|\"";

    auto reference = font.getStringWidthFloat ("A");
    for (auto p = samples.getCharPointer(); ! p.isEmpty();)
        if (font.getStringWidthFloat (juce::String::charToString (p.getAndAdvance())) != reference)
            return false;
    return true;
}

bool SkinNameLessThan (const juce::String* nameA, const juce::String* nameB)
{
    if (nameB == nullptr)
        return false;
    if (nameA == nullptr)
        return true;
    return nameA->compare (*nameB) < 0;
}

namespace
{
    // Opening an input needs a callback; this one ignores every message.
    struct CTempMIDICallback : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };
}

bool CanMIDIDeviceBeEnabled (const juce::String& deviceName)
{
    for (auto& device : juce::MidiInput::getAvailableDevices())
    {
        if (device.name != deviceName)
            continue;
        CTempMIDICallback callback;
        auto input = juce::MidiInput::openDevice (device.identifier, &callback);
        return input != nullptr;
    }
    return false;
}

void CopyListBoxColours (juce::LookAndFeel& lookAndFeel, juce::Component* component)
{
    if (component == nullptr)
        return;
    const int ids[] = { 0x1002800, 0x1002810, 0x1002820,
                        0x1032800, 0x1032801, 0x1032802, 0x1032803, 0x1032804, 0x1032805 };
    // Only what the look and feel sets: another one knows no row colours.
    for (auto id : ids)
        if (lookAndFeel.isColourSpecified (id))
            component->setColour (id, lookAndFeel.findColour (id));
}

bool IsNavigationKeyPress (const juce::KeyPress& key)
{
    auto mods = key.getModifiers();
    if (mods.isCtrlDown())
        return false;

    const int navigationKeys[] = { juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey,
                                   juce::KeyPress::endKey, juce::KeyPress::homeKey,
                                   juce::KeyPress::leftKey, juce::KeyPress::upKey,
                                   juce::KeyPress::downKey, juce::KeyPress::insertKey };
    for (auto code : navigationKeys)
        if (key.getKeyCode() == code)
            return true;

    if (mods.isAltDown())
    {
        auto c = key.getTextCharacter();
        auto code = key.getKeyCode();
        return (c >= 'a' && c <= 'z') || (c == 0 && code >= 'a' && code <= 'z');
    }
    return false;
}
