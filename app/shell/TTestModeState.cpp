/*
 * Turns a test set-up into one child of a caller's ValueTree and back again. Saving drops the
 * earlier child first, then builds a new one from copies and attaches it when complete; loading
 * resets the state before reading, so anything absent from the tree falls back to what the reset
 * left. The identifiers below are the format that saving, loading and logging share. Logging a
 * live state runs it through the save path, so the log shows what would be written.
 */
#include "app/shell/TTestModeState.h"
#include "services/TimeStampLogger.h"

namespace
{
    // These strings are stored in the saved data, so changing one makes existing settings
    // unreadable. The four module and cable types must also match the member initialisers in the
    // header, since a state that was never reset is saved under those names.
    const juce::Identifier parentType ("test mode parent");
    const juce::Identifier cablesType ("test mode cables");
    const juce::Identifier signalsType ("test signals module");
    const juce::Identifier signalsExtraType ("test signals module additional stuff");
    const juce::Identifier moduleType ("test module");
    const juce::Identifier cabinetsType ("cabinets tree");
    const juce::Identifier moduleXKey ("test module x");
    const juce::Identifier signalsXKey ("test signals module x");
    const juce::Identifier polyphonyKey ("polyphony");
    const juce::Identifier tempoKey ("test.tempo");
    const juce::Identifier tempoPositionKey ("tempoDlgPosition");
    const juce::Identifier tempoVisibleKey ("tempoDlgVisible");

    bool HasAnything (const juce::ValueTree& tree)
    {
        // An invalid tree reports zero for both counts, so it passes as empty without a separate
        // check.
        return tree.getNumChildren() > 0 || tree.getNumProperties() > 0;
    }

    juce::String CountsText (const juce::ValueTree& tree)
    {
        return juce::String (tree.getNumChildren()) + " children, "
             + juce::String (tree.getNumProperties()) + " properties";
    }
}

TTestModeState::TTestModeState (CGlobalsServer* globalsServer)
    : CGlobalsClient (globalsServer)
{
    // Replaces the member's initial 8 with the server's value, so a new state does not count as
    // changed just because the server uses another polyphony.
    polyphony = GetCurrentPolyphony();
}

int TTestModeState::GetCurrentPolyphony() const
{
    auto* services = GetGlobalsServer();
    return services != nullptr ? services->GetPolyphony() : defaultPolyphony;
}

void TTestModeState::ResetTestModeState()
{
    // Assigning a new tree rebinds the member instead of emptying the old node, so other holders
    // of that node keep its contents.
    testModeCables = juce::ValueTree (cablesType);
    testSignalsModule = juce::ValueTree (signalsType);
    testSignalsModuleAdditionalStuff = juce::ValueTree (signalsExtraType);
    testModule = juce::ValueTree (moduleType);
    cabinets.clear();
    // -1 stands for no position, because 0 is a position that can be saved.
    testModuleX = -1;
    testSignalsModuleX = -1;
    polyphony = GetCurrentPolyphony();
}

bool TTestModeState::HasContent() const
{
    // A position of 0 is not content here, though IsWorthSaving accepts it: with testModuleX at 0
    // and all else empty, this is false but the state is still written.
    return testModuleX >= 1 || testSignalsModuleX >= 1
        || HasAnything (testModeCables) || HasAnything (testSignalsModule)
        || HasAnything (testSignalsModuleAdditionalStuff) || HasAnything (testModule)
        || ! cabinets.isEmpty();
}

bool TTestModeState::IsWorthSaving() const
{
    return HasContent() || testModuleX >= 0 || testSignalsModuleX >= 0
        || polyphony != (GetCurrentPolyphony())
        || tempo != defaultTempo
        || tempoDialogPosition.isNotEmpty() || tempoDialogVisible;
}

void TTestModeState::SaveToValueTree (juce::ValueTree& tree) const
{
    // Removed before the check below, so a state that has gone back to its defaults leaves no
    // stale settings behind. The null undo manager keeps the change out of any undo history.
    auto existing = tree.getChildWithName (parentType);
    if (existing.isValid())
        tree.removeChild (existing, nullptr);

    if (! IsWorthSaving())
    {
        LogLine ("TTestModeState::SaveToValueTree: no settings to save, returning");
        return;
    }

    juce::ValueTree parent (parentType);

    // Empty cables are left out, and loading then keeps the empty tree made by the reset, so the
    // result is the same.
    if (! HasAnything (testModeCables))
    {
        LogLine ("TTestModeState::SaveToValueTree: no cables to save");
    }
    else
    {
        // A ValueTree node can have only one parent, so a copy goes into the saved tree and the
        // member stays independent of it.
        auto copy = testModeCables.createCopy();
        parent.appendChild (copy, nullptr);
        LogLine ("TTestModeState::SaveToValueTree: pre-save has " + CountsText (testModeCables)
                 + "; post-save has " + CountsText (copy));
    }

    for (auto* source : { &testSignalsModule, &testSignalsModuleAdditionalStuff, &testModule })
        if (source->isValid())
            parent.appendChild (source->createCopy(), nullptr);

    if (! cabinets.isEmpty())
    {
        juce::ValueTree cabinetsTree (cabinetsType);
        // Copies are needed here too: cabinets taken in by LoadTestModeSettings may still belong
        // to the tree they were read from.
        for (const auto& cabinet : cabinets)
            cabinetsTree.appendChild (cabinet.createCopy(), nullptr);
        parent.appendChild (cabinetsTree, nullptr);
    }

    // Once the parent is written, the plain values all go in, defaults included; an unset position
    // is stored as -1 and reads back as unset.
    parent.setProperty (moduleXKey, testModuleX, nullptr);
    parent.setProperty (signalsXKey, testSignalsModuleX, nullptr);
    parent.setProperty (polyphonyKey, polyphony, nullptr);
    parent.setProperty (tempoKey, tempo, nullptr);
    parent.setProperty (tempoPositionKey, tempoDialogPosition, nullptr);
    parent.setProperty (tempoVisibleKey, tempoDialogVisible, nullptr);

    // Attached last, so listeners on the caller's tree see one added child instead of every step
    // of filling it.
    tree.appendChild (parent, nullptr);
}

void TTestModeState::LoadTestModeSettings (const juce::ValueTree& tree)
{
    // Must come before the early return, so a tree without settings still clears the previous
    // cables, modules and positions. Tempo and the tempo dialog are not reset, and in that case
    // keep their values.
    ResetTestModeState();

    auto parent = tree.getChildWithName (parentType);
    if (! parent.isValid())
    {
        LogLine ("LoadTestModeSettings: no settings available");
        return;
    }

    auto cables = parent.getChildWithName (cablesType);
    if (cables.isValid())
    {
        // Copied so that later edits to the state do not reach the caller's tree.
        testModeCables = cables.createCopy();
        LogLine ("LoadTestModeSettings: cable settings found, " + juce::String (cables.getNumChildren()) + " children");
    }
    else
    {
        LogLine ("LoadTestModeSettings: no cable settings");
    }

    auto signals = parent.getChildWithName (signalsType);
    if (signals.isValid())
    {
        testSignalsModule = signals.createCopy();
        LogLine ("LoadTestModeSettings: test signals module settings found");
    }
    else
    {
        LogLine ("LoadTestModeSettings: no test signals module settings found");
    }

    auto extra = parent.getChildWithName (signalsExtraType);
    if (extra.isValid())
    {
        testSignalsModuleAdditionalStuff = extra.createCopy();
        LogLine ("LoadTestModeSettings: test signals extra settings found");
    }

    auto module = parent.getChildWithName (moduleType);
    if (module.isValid())
    {
        testModule = module.createCopy();
        LogLine ("LoadTestModeSettings: module settings found");
    }
    else
    {
        LogLine ("LoadTestModeSettings: no module settings found");
    }

    // Without the check a missing property would convert to 0, a real position, instead of leaving
    // the reset's -1.
    if (parent.hasProperty (moduleXKey))
        testModuleX = (int) parent.getProperty (moduleXKey);
    if (parent.hasProperty (signalsXKey))
        testSignalsModuleX = (int) parent.getProperty (signalsXKey);

    if (parent.hasProperty (polyphonyKey))
    {
        polyphony = (int) parent.getProperty (polyphonyKey);
        // A stored 17 becomes 8, not the server's value; only a missing property keeps the current
        // polyphony that the reset took.
        if (polyphony < 1 || polyphony > 16)
            polyphony = defaultPolyphony;
    }

    if (parent.hasProperty (tempoKey))
    {
        tempo = (double) parent.getProperty (tempoKey);
        // Both limits are accepted: 240 stays, 240.5 becomes 120. Without the property, the tempo
        // held before the load remains.
        if (tempo < 40.0 || tempo > 240.0)
            tempo = defaultTempo;
    }

    // Unlike the tempo, missing dialog values are overwritten, with an empty position and a hidden
    // dialog.
    tempoDialogPosition = parent.getProperty (tempoPositionKey, juce::String()).toString();
    tempoDialogVisible = (bool) parent.getProperty (tempoVisibleKey, false);

    cabinets.clear();
    // Without a cabinets child the lookup gives an invalid tree, which has nothing to iterate, so
    // the array stays empty.
    for (const auto& cabinet : parent.getChildWithName (cabinetsType))
        cabinets.add (cabinet);
}

// Expects the enclosing tree that was given to SaveToValueTree, not the settings child itself.
void LogTestModeSettings (const juce::ValueTree& tree)
{
    LogLine ("****************** Log Test Mode Settings ****************");
    auto parent = tree.getChildWithName (parentType);
    if (! parent.isValid())
    {
        LogLine ("No settings tree found!");
        return;
    }

    LogLine (parent.hasProperty (moduleXKey) ? "testModuleXPosition = " + parent.getProperty (moduleXKey).toString()
                                             : juce::String ("no testModuleXPosition"));
    LogLine (parent.hasProperty (signalsXKey) ? "testSignalsModuleXPosition = " + parent.getProperty (signalsXKey).toString()
                                              : juce::String ("no testSignalsModuleXPosition"));
    LogLine (parent.hasProperty (polyphonyKey) ? "test mode polyphony = " + parent.getProperty (polyphonyKey).toString()
                                               : juce::String ("no test mode polyphony data"));

    const std::pair<const char*, juce::Identifier> trees[] = {
        { "cablesTree has ", cablesType },
        { "testSignalsState has ", signalsType },
        { "testSignalsExtraInfo has ", signalsExtraType },
        { "testModuleState has ", moduleType } };

    // A missing child and an empty one log the same text, "0 children, 0 properties".
    for (const auto& entry : trees)
        LogLine (juce::String (entry.first) + CountsText (parent.getChildWithName (entry.second)));

    auto cabinetsTree = parent.getChildWithName (cabinetsType);
    LogLine (juce::String (cabinetsTree.getNumChildren()) + " cabinet trees");
    for (int i = 0; i < cabinetsTree.getNumChildren(); ++i)
        LogLine ("cabinetsChild " + juce::String (i) + " has " + CountsText (cabinetsTree.getChild (i)));
}

void LogTestModeState (const TTestModeState& state)
{
    // The scratch tree's own type is irrelevant, as only its child is looked up. A state not worth
    // saving adds no child and logs "No settings tree found!".
    juce::ValueTree scratch ("test");
    state.SaveToValueTree (scratch);
    LogTestModeSettings (scratch);
}
