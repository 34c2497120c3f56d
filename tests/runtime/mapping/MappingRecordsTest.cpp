// Mapping records: which incoming MIDI a learnt message matches, the texts a
// mapping shows, and the tree a rack preset keeps it in, damaged trees too.

#include "runtime/mapping/MappingTestSupport.h"
#include <gtest/gtest.h>

namespace
{
using juce::MidiMessage;

// Registers the environment while globals are set up, before any test runs. Google Test takes
// ownership and applies it to the whole test program; the variable exists only so that its
// initialiser runs.
[[maybe_unused]] auto* const mappingShutdown = ::testing::AddGlobalTestEnvironment (new MappingTestsShutdown());

// Builds a six-byte message in which only the device id and the command vary. The casts are needed
// because braces refuse to narrow an int to a byte, and callers keep both values below 0x80, as
// data bytes must be.
MidiMessage Mmc (int deviceId, int command)
{
    const juce::uint8 bytes[] = { 0xf0, 0x7f, (juce::uint8) deviceId, 0x06, (juce::uint8) command, 0xf7 };
    return MidiMessage (bytes, 6);
}

// Notes match by number whatever the channel and whether on or off, controllers by number on any
// channel, and machine control by command whatever the device id. The kinds are told apart first:
// note 20 and controller 20 share a number but do not match.
TEST (MappingRecords, WhichIncomingMessagesALearntMessageMatches)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    struct Row { const char* what; MidiMessage learnt, incoming; bool matches; };
    const Row rows[] = {
        { "note-off on 10 for a note-on on 1", MidiMessage::noteOn (1, 60, (juce::uint8) 100), MidiMessage::noteOff (10, 60), true },
        { "another note", MidiMessage::noteOn (1, 60, (juce::uint8) 100), MidiMessage::noteOn (1, 61, (juce::uint8) 100), false },
        { "controller by number, any channel", MidiMessage::controllerEvent (1, 20, 0), MidiMessage::controllerEvent (16, 20, 99), true },
        { "another controller", MidiMessage::controllerEvent (1, 20, 0), MidiMessage::controllerEvent (1, 21, 0), false },
        { "stop from any device id", Mmc (0x7f, 1), Mmc (0x10, 1), true },
        { "stop is not play", Mmc (0x7f, 1), Mmc (0x7f, 2), false },
        { "start never matches", MidiMessage::midiStart(), MidiMessage::midiStart(), false },
        { "stop never matches", MidiMessage::midiStop(), MidiMessage::midiStop(), false },
        { "continue never matches", MidiMessage::midiContinue(), MidiMessage::midiContinue(), false },
        { "a note is no controller", MidiMessage::noteOn (1, 20, (juce::uint8) 1), MidiMessage::controllerEvent (1, 20, 1), false },
    };
    for (const auto& row : rows)
    {
        // The mapping stands alone and is not added to the manager, so each row tests the record's
        // own matching, without learn mode or the list.
        OmbrixMapping mapping (&rack.objects, row.learnt, ControlTarget::Of (knob));
        EXPECT_EQ (mapping.MatchesMidiMessage (row.incoming), row.matches) << row.what;
    }

    // A mapping whose stored bytes were missing never matches.
    MappingData empty;
    empty.kind = MappingData::midi;
    empty.target = ControlTarget::Of (knob);
    OmbrixMapping noBytes (&rack.objects, empty);
    EXPECT_FALSE (noBytes.MatchesMidiMessage (MidiMessage::controllerEvent (1, 20, 0)));
}

// The long text suits places with room, the short one narrow labels, but they differ only for a
// controller that has a name. A note's octave is its number divided by 12, less 1: 60 gives C4 and
// 0 gives C-1.
TEST (MappingRecords, SourceAndValueTextsOfEachKind)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    const auto target = ControlTarget::Of (knob);
    struct Row { OmbrixMapping mapping; const char* source; juce::String longText, shortText; };
    // The expected name comes from JUCE, so the row checks the form "1 (name)". Controller 3 has
    // no name there and shows its bare number in both texts.
    const juce::String modulation = juce::String ("1 (") + MidiMessage::getControllerName (1) + ")";
    Row rows[] = {
        { OmbrixMapping (&rack.objects, MidiMessage::controllerEvent (1, 3, 0), target), "MIDI CC", "3", "3" },
        { OmbrixMapping (&rack.objects, MidiMessage::controllerEvent (1, 1, 0), target), "MIDI CC", modulation, "1" },
        { OmbrixMapping (&rack.objects, MidiMessage::noteOn (1, 60, (juce::uint8) 9), target), "MIDI Note", "C4", "C4" },
        { OmbrixMapping (&rack.objects, MidiMessage::noteOn (1, 0, (juce::uint8) 9), target), "MIDI Note", "C-1", "C-1" },
        { OmbrixMapping (&rack.objects, Mmc (1, 1), target), "MIDI MMC", Mmc (1, 1).getDescription(), Mmc (1, 1).getDescription() },
        { OmbrixMapping (&rack.objects, 'A', target), "Keyboard", juce::KeyPress ('A').getTextDescription(), juce::KeyPress ('A').getTextDescription() },
        { OmbrixMapping (&rack.objects, juce::String ("Knob 3"), target), "Perform", "Knob 3", "Knob 3" },
    };
    for (auto& row : rows)
    {
        EXPECT_EQ (row.mapping.GetSourceText(), row.source);
        EXPECT_EQ (row.mapping.GetTargetText (false), row.longText) << row.source;
        EXPECT_EQ (row.mapping.GetTargetText (true), row.shortText) << row.source;
    }
    // The rows above take their expected name from the same JUCE function as the code, so this
    // fixed name checks the library's numbering on its own.
    EXPECT_EQ (juce::String (MidiMessage::getControllerName (7)), "Volume (coarse)");
}

// Copying and comparing behave differently for the two kinds, so == can't be used to look up a
// MIDI mapping by a copy of its data.
TEST (MappingRecords, CopiesCompareEqualOnlyWithoutAMessage)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    const auto midi = MappingRack::Data (knob, MidiMessage::controllerEvent (1, 20, 0));
    const MappingData midiCopy (midi);
    EXPECT_FALSE (midiCopy == midi);
    // The copy holds a message of its own, so either record can go without leaving the other with
    // a dangling pointer.
    EXPECT_NE (midiCopy.midiMessage.get(), midi.midiMessage.get());
    EXPECT_EQ (midiCopy.midiMessage->getControllerNumber(), 20);

    const auto key = MappingRack::KeyData (knob, 'K', 0.2, 0.9);
    MappingData keyCopy (key);
    EXPECT_TRUE (keyCopy == key);
    // One changed limit, from 0.9 to 0.8, is enough to make two key mappings unequal.
    keyCopy.target.controllerMax = 0.8;
    EXPECT_FALSE (keyCopy == key);
}

// Saves three mappings while the middle one's module is away, then loads the result under other
// child names. The saved names keep their gap, c_0 and c_2, and the loader goes by the properties
// alone.
TEST (MappingPersistence, ChildrenFollowListPositionsAndLoadWhateverTheirNames)
{
    MappingRack rack;
    auto& first = rack.AddModule ("first");
    auto& gone = rack.AddModule ("gone");
    auto& third = rack.AddModule ("third");
    auto& a = rack.AddKnob (first, "A");
    auto& b = rack.AddKnob (gone, "B");
    auto& c = rack.AddKnob (third, "C");
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::Data (a, MidiMessage::controllerEvent (1, 20, 0), 0.1, 0.9, 0.5));
    manager.AddMapping (MappingRack::Data (b, MidiMessage::controllerEvent (1, 21, 0)));
    manager.AddMapping (MappingRack::KeyData (c, 'Q', 0.3, 0.7));

    // The module of position 1 goes without its mappings going (a module
    // deleted outside the rack's own removal).
    juce::ValueTree saved ("controllerMappings");
    {
        // GetModules gives a const list, and the cast lets the test take a module out behind the
        // rack's back. A removal through the rack would be a different case.
        auto& list = const_cast<juce::Array<Module*>&> (rack.cabinet.GetModules());
        list.removeFirstMatchingValue (&gone);
        manager.SaveMappings (saved);
        // The module goes back, now at the end of the list, so the rack holds all its modules
        // again before the rest of the test.
        list.add (&gone);
    }
    ASSERT_EQ (saved.getNumChildren(), 2);
    EXPECT_EQ (saved.getChild (0).getType().toString(), "c_0");
    EXPECT_EQ (saved.getChild (1).getType().toString(), "c_2");
    const auto& stored = saved.getChild (0);
    EXPECT_EQ (stored["moduleUUID"].toString(), first.GetModuleIDText());
    EXPECT_EQ (stored["controlName"].toString(), "A");
    EXPECT_EQ ((int) stored["controlType"], 1);
    EXPECT_DOUBLE_EQ ((double) stored["curve"], 0.5);
    ASSERT_NE (stored["data"].getBinaryData(), nullptr);
    // A controller message is three bytes long, and it is stored as raw bytes rather than as text.
    EXPECT_EQ (stored["data"].getBinaryData()->getSize(), 3u);
    EXPECT_EQ ((int) saved.getChild (1)["keycode"], 'Q');

    // Read back into an empty list under other names.
    manager.UnlearnAll();
    ASSERT_EQ (manager.GetNumMappings(), 0);
    juce::ValueTree renamed ("controllerMappings");
    for (const char* type : { "anything", "zz" })
    {
        juce::ValueTree child (type);
        // The number of children already appended serves as the index: "anything" takes the
        // properties of child 0 and "zz" those of child 1. New trees are needed because a
        // ValueTree's type can't be changed.
        child.copyPropertiesFrom (saved.getChild (renamed.getNumChildren()), nullptr);
        renamed.appendChild (child, nullptr);
    }
    manager.LoadMappings (renamed);
    ASSERT_EQ (manager.GetNumMappings(), 2);
    const auto loaded = manager.GetMappingData (0);
    EXPECT_EQ (loaded.target.controlName, "A");
    // The tree holds no component id. Loading finds the control by its module and name and takes
    // the id from there.
    EXPECT_EQ (loaded.target.componentId, (int) a.OmbrixComponent::componentID);
    EXPECT_DOUBLE_EQ (loaded.target.controllerMin, 0.1);
    EXPECT_DOUBLE_EQ (loaded.target.controllerMax, 0.9);
    EXPECT_EQ (manager.GetMappingData (1).keyCode, 'Q');
    // The learnt channel was 1, and channel 2 matches as well. 127 is the top of the travel, where
    // the curve of 0.5 has no effect, so the knob lands exactly on the maximum of 0.9.
    EXPECT_TRUE (rack.FromAudioThread (MidiMessage::controllerEvent (2, 20, 127)));
    EXPECT_NEAR (a.GetNormalizedValue(), 0.9, 1e-9);
}

// Each row spoils one thing in an otherwise whole entry. Bad numbers are replaced and unusable
// MIDI data leaves a mapping that matches nothing; an entry is dropped only when its kind, module,
// control or parameter can't be resolved.
TEST (MappingPersistence, DamagedEntriesAreDroppedOrClamped)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    const juce::uint8 controller[] = { 0xb0, 20, 0 };
    const auto entry = [&] (std::function<void (juce::ValueTree&)> change)
    {
        juce::ValueTree t ("c_0");
        t.setProperty ("moduleUUID", module.GetModuleIDText(), nullptr);
        t.setProperty ("controlName", "Cutoff", nullptr);
        t.setProperty ("controller_min", 0.0, nullptr);
        t.setProperty ("controller_max", 1.0, nullptr);
        t.setProperty ("controlType", 1, nullptr);
        t.setProperty ("curve", 0.0, nullptr);
        t.setProperty ("data", juce::MemoryBlock (controller, 3), nullptr);
        // The change comes last, so it can overwrite or remove whatever was set before it.
        change (t);
        return t;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The numbers and the match count only for kept rows; dropped rows carry zeros that nobody
    // reads.
    struct Row { const char* what; std::function<void (juce::ValueTree&)> change; bool kept; double low, high, curve; bool matches; };
    const Row rows[] = {
        { "a whole entry", [] (juce::ValueTree&) {}, true, 0.0, 1.0, 0.0, true },
        { "minimum 1.5", [] (juce::ValueTree& t) { t.setProperty ("controller_min", 1.5, nullptr); }, true, 0.0, 1.0, 0.0, true },
        { "maximum 1.5", [] (juce::ValueTree& t) { t.setProperty ("controller_max", 1.5, nullptr); }, true, 0.0, 1.0, 0.0, true },
        { "minimum -0.5 kept", [] (juce::ValueTree& t) { t.setProperty ("controller_min", -0.5, nullptr); }, true, -0.5, 1.0, 0.0, true },
        { "not-a-number range and curve", [nan] (juce::ValueTree& t) { t.setProperty ("controller_min", nan, nullptr);
              // Not-a-number passes every plain comparison as false, so it can slip through a
              // simple clamp. It has to end as the defaults 0, 1 and 0.
              t.setProperty ("controller_max", nan, nullptr); t.setProperty ("curve", nan, nullptr); }, true, 0.0, 1.0, 0.0, true },
        { "infinite range and curve", [inf] (juce::ValueTree& t) { t.setProperty ("controller_min", -inf, nullptr);
              // An infinite curve becomes the default 0, unlike the finite 7.0 of the next row,
              // which is held at the end value 1. Range limits above 1 also go to their defaults:
              // a minimum of 1.5 becomes 0, not 1.
              t.setProperty ("controller_max", inf, nullptr); t.setProperty ("curve", inf, nullptr); }, true, 0.0, 1.0, 0.0, true },
        { "curve past its ends", [] (juce::ValueTree& t) { t.setProperty ("curve", 7.0, nullptr); }, true, 0.0, 1.0, 1.0, true },
        { "a text where a number goes", [] (juce::ValueTree& t) { t.setProperty ("controller_max", "big", nullptr); }, true, 0.0, 1.0, 0.0, true },
        { "no data", [] (juce::ValueTree& t) { t.removeProperty ("data", nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "data of 0 bytes", [] (juce::ValueTree& t) { t.setProperty ("data", juce::MemoryBlock(), nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "data without a status byte", [] (juce::ValueTree& t) { const juce::uint8 b[] = { 20, 0 };
              // The entry stays in the list though its bytes make no message, so the mapping is
              // kept for the user but drives nothing.
              t.setProperty ("data", juce::MemoryBlock (b, 2), nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "a controller cut short", [] (juce::ValueTree& t) { const juce::uint8 b[] = { 0xb0 };
              // A controller needs three bytes; with one, the missing two must not be read from
              // beyond the block.
              t.setProperty ("data", juce::MemoryBlock (b, 1), nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "thousands of bytes", [] (juce::ValueTree& t) { juce::MemoryBlock big (5000, true); big[0] = (char) 0xf0; big[4999] = (char) 0xf7;
              // The block is zero-filled, and only its first and last byte are set. The casts are
              // there because MemoryBlock hands out plain char, which may be signed.
              t.setProperty ("data", big, nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "data as text", [] (juce::ValueTree& t) { t.setProperty ("data", "b0 14 00", nullptr); }, true, 0.0, 1.0, 0.0, false },
        { "an unknown control type", [] (juce::ValueTree& t) { t.setProperty ("controlType", 9, nullptr); }, false, 0, 0, 0, false },
        { "a control type as text", [] (juce::ValueTree& t) { t.setProperty ("controlType", "MIDI", nullptr); }, false, 0, 0, 0, false },
        { "no control type", [] (juce::ValueTree& t) { t.removeProperty ("controlType", nullptr); }, false, 0, 0, 0, false },
        { "a module the rack lacks", [] (juce::ValueTree& t) { t.setProperty ("moduleUUID", "00112233445566778899aabbccddeeff", nullptr); }, false, 0, 0, 0, false },
        { "a control the module lacks", [] (juce::ValueTree& t) { t.setProperty ("controlName", "Resonance", nullptr); }, false, 0, 0, 0, false },
        { "a parameter past 128", [] (juce::ValueTree& t) { t.setProperty ("controlType", 4, nullptr);
              // Only 128 parameters exist, so index 500 drops the entry on loading. A mapping
              // built directly with such an index is still possible and shows an empty text.
              t.setProperty ("autoParamIndex", 500, nullptr); }, false, 0, 0, 0, false },
    };
    for (const auto& row : rows)
    {
        auto& manager = rack.Manager();
        juce::ValueTree parent ("controllerMappings");
        parent.appendChild (entry (row.change), nullptr);
        manager.LoadMappings (parent);
        // An assertion rather than an expectation, because the lines below read the mapping at
        // index 0.
        ASSERT_EQ (manager.GetNumMappings(), row.kept ? 1 : 0) << row.what;
        if (row.kept)
        {
            const auto data = manager.GetMappingData (0);
            EXPECT_DOUBLE_EQ (data.target.controllerMin, row.low) << row.what;
            EXPECT_DOUBLE_EQ (data.target.controllerMax, row.high) << row.what;
            EXPECT_DOUBLE_EQ (data.target.curve, row.curve) << row.what;
            // The return value tells whether a mapping took the message: true where the stored
            // bytes still say controller 20, false for the entries kept without a usable message.
            EXPECT_EQ (rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, 64)), row.matches) << row.what;
        }
        manager.UnlearnAll();
        // UnlearnAll leaves an undo step, so the history is cleared as well and no row inherits
        // anything from the one before.
        rack.Undo().clearUndoHistory();
    }
    // The knob only has to exist, so that the name "Cutoff" resolves on loading; the reference
    // itself is not used.
    juce::ignoreUnused (knob);
}
}

namespace
{
// Checks the exact property list of each kind: six shared properties, then the kind's own.
// Comparing whole arrays catches a missing property, an extra one and a changed order alike.
TEST (MappingRecords, TheTreeFormWritesEachKindsPropertiesInOrder)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    const auto target = ControlTarget::Of (knob);

    OmbrixMapping param (&rack.objects, 2, "Sweep", &knob);
    EXPECT_EQ (param.data.target.controlName, "Cutoff");
    EXPECT_EQ (param.data.target.moduleUuidHex, module.GetModuleIDText());
    EXPECT_EQ (param.data.target.moduleId, (int) module.OmbrixComponent::componentID);
    // This constructor reads the name and the module from the knob but leaves the component id at
    // 0.
    EXPECT_EQ (param.data.target.componentId, 0);

    const juce::StringArray common { "moduleUUID", "controlName", "controller_min", "controller_max", "controlType", "curve" };
    struct Row { const char* what; OmbrixMapping* mapping; juce::StringArray extra; };
    OmbrixMapping midi (&rack.objects, MidiMessage::controllerEvent (1, 20, 0), target);
    OmbrixMapping key (&rack.objects, 'K', target);
    OmbrixMapping perform (&rack.objects, juce::String ("Knob 1"), target);
    const Row rows[] = {
        { "MIDI", &midi, { "data" } },
        { "Keyboard", &key, { "keycode" } },
        { "Perform", &perform, { "perfControllerName" } },
        { "Param", &param, { "autoParamIndex", "autoParamName" } },
    };
    for (const auto& row : rows)
    {
        juce::ValueTree tree ("c_0");
        row.mapping->SaveToTree (tree);
        // A copy, since the kind's own names are added to it and the shared list must stay as it
        // is for the next row.
        auto expected = common;
        expected.addArray (row.extra);
        juce::StringArray written;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            written.add (tree.getPropertyName (i).toString());
        EXPECT_EQ (written, expected) << row.what;
        EXPECT_EQ ((int) tree["controlType"], row.mapping->GetKind()) << row.what;
    }

    // A parameter's value text is the parameter's name; none past the 128.
    EXPECT_EQ (param.GetTargetText (false), rack.Manager().GetAutomationParameterName (2));
    // Index 200 lies past the 128 parameters. The text is empty rather than the given name
    // "Nowhere", while the source text still names the kind.
    OmbrixMapping outside (&rack.objects, 200, "Nowhere", &knob);
    EXPECT_EQ (outside.GetTargetText (false), juce::String());
    EXPECT_EQ (outside.GetSourceText(), "Param");

    // Control names compare exactly.
    const int moduleId = (int) module.OmbrixComponent::componentID;
    EXPECT_TRUE (key.TargetsControl (moduleId, "Cutoff"));
    EXPECT_FALSE (key.TargetsControl (moduleId, "cutoff"));

    // Once its module has left the rack, a mapping writes nothing.
    auto& other = rack.AddModule ("other");
    // The target is taken while the module is still in the rack, so the record holds a valid
    // address that the removal below then makes stale.
    OmbrixMapping orphan (&rack.objects, 'Q', ControlTarget::Of (rack.AddKnob (other, "Level")));
    // The mapping outlives the module it points to. Saving must look the module up again, fail to
    // find it and leave the tree without a single property.
    rack.cabinetOfModules->RemoveModule (&other, true, false);
    juce::ValueTree empty ("c_1");
    orphan.SaveToTree (empty);
    EXPECT_EQ (empty.getNumProperties(), 0);
}

// Draws the label into an empty image and measures what was painted. Width and height are cut down
// separately, with half the surplus, rounded down, taken off each side, so an odd surplus leaves
// the box one pixel larger.
TEST (MappingRecords, TheLearnLabelIsASmallBoxInTheMiddleOfItsArea)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    OmbrixMapping mapping (&rack.objects, MidiMessage::noteOn (1, 60, (juce::uint8) 9), ControlTarget::Of (knob));
    struct Row { const char* what; juce::Rectangle<int> area; bool highlighted; juce::Rectangle<int> box; juce::uint32 fill; };
    // Tall: 61 is 21 more than the width of 40, so 10 go from each end and 41 remain. Wide:
    // against a width of 25, 60 has 35 too many, so 17 go from each side and 26 remain; 61 has 36
    // too many, so 18 go and 25 remain.
    const Row rows[] = {
        { "tall, even surplus", { 0, 0, 40, 60 }, false, { 0, 10, 40, 40 }, 0xffffffe0 },
        { "tall, odd surplus", { 0, 0, 40, 61 }, true, { 0, 10, 40, 41 }, 0xffffff00 },
        { "wide, odd surplus", { 0, 0, 60, 20 }, false, { 17, 0, 26, 20 }, 0xffffffe0 },
        { "wide, even surplus", { 0, 0, 61, 20 }, true, { 18, 0, 25, 20 }, 0xffffff00 },
        { "small enough", { 0, 0, 20, 20 }, false, { 0, 0, 20, 20 }, 0xffffffe0 },
    };
    for (const auto& row : rows)
    {
        // The image starts fully transparent and is larger than every area, so any pixel with some
        // alpha was painted by the label, even one outside its area.
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        {
            // The inner block ends the Graphics before the pixels are read, as a renderer may hold
            // drawing back until then.
            juce::Graphics g (image);
            mapping.DrawLabel (g, row.area, row.highlighted);
        }
        // Grows to the bounding box of all painted pixels, so a single stray pixel outside the
        // expected box fails the row.
        juce::Rectangle<int> painted;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    painted = painted.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : painted.getUnion ({ x, y, 1, 1 });
        EXPECT_EQ (painted, row.box) << row.what;
        // The box's corner belongs to its black outline, which is opaque.
        EXPECT_EQ (image.getPixelAt (row.box.getX(), row.box.getY()).getARGB(), 0xff000000u) << row.what;
        // Two pixels in from the corner is past the outline and clear of the text, so the fill
        // shows there: pale yellow normally, full yellow when highlighted.
        EXPECT_EQ (image.getPixelAt (row.box.getX() + 2, row.box.getY() + 2).getARGB(), row.fill) << row.what;
    }
}
}
