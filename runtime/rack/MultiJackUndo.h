#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class OmbrixMultiJack;
class OmbrixJack;

// The undo step of a multi-jack: a sub-jack added or removed, or its bus
// changed. It finds the multi-jack again by its module's id text and its
// name, so it outlives the objects themselves. A re-made sub-jack takes its
// old component ID and index, so that cable records find it again. The
// first perform does nothing: the change was made before it was recorded.
class MultiJackUndo : public juce::UndoableAction
{
public:
    enum Kind { jackAdded = 0, jackRemoved = 1, busChanged = 2 };

    MultiJackUndo (OmbrixObjects* record, OmbrixMultiJack& multiJack, int oldChannel, int newChannel);
    MultiJackUndo (OmbrixObjects* record, int kind, OmbrixJack* subJack);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 32; }

    OmbrixObjects* record;
    int kind;
    juce::String moduleID, multiJackName;
    int subJackIndex = -1;
    juce::uint32 subJackID = 0;
    bool firstPerform = true;
    int oldChannel = 0, newChannel = 0;

private:
    OmbrixMultiJack* FindMultiJack() const;
    bool AddBack (OmbrixMultiJack& multiJack);
};
