/*
 * Holds the fixed lists of what the API library offers and fills the library pane from them and
 * from the CSV tables in the help folder. A background thread can read the tables ahead of time;
 * Load takes each from there, or reads it itself when it is not found. Build then adds classes,
 * enums and values to the pane category by category, and hands tables to the debugger's
 * registration along the way. The names and file names in the lists are also the keys by which the
 * tables are found again, so they must agree wherever they appear.
 */
#include "source/ApiCatalogue.h"
#include "platform/TranslationTable.h"

#include "source/ApiTables.h"
#include "source/CFunctionsAndVariablesPane.h"
#include <map>
#include <thread>

namespace ApiCatalogue
{
namespace
{
    // Component functions that a control class does not offer.
    const juce::StringArray exclusionA { "SetSize", "SetRect" };
    // The class rows below point at these lists instead of copying them, so they have to live as
    // long as the rows do. Several rows may share one list, and an edit here changes each of them:
    // this one serves the canvas, image, keyboard, label, scrollbar and sound view.
    const juce::StringArray exclusionB { "SetSkin", "GetSkin" };
    const juce::StringArray exclusionC { "SetValue" };
    const juce::StringArray exclusionD { "SetEnabled", "IsEnabled", "SetSkin", "GetSkin" };
    // The longest list, for the line alone: besides the skin and enabled functions it leaves out
    // those for position and size.
    const juce::StringArray exclusionE { "SetEnabled", "IsEnabled", "SetSkin", "GetSkin", "SetPosition", "SetSize",
                                         "SetRect", "GetRect", "GetX", "GetY", "GetWidth", "GetHeight" };
    const juce::StringArray exclusionF { "SetSkin", "GetSkin", "SetValue" };

    // Short names that keep each class row on one line.
    constexpr auto C = Category::controls;
    constexpr auto G = Category::guiHelpers;
    constexpr auto A = Category::audioProcessing;

    // A group's item codes and tooltip keys follow one of these rules.
    enum class CodeRule { groupDotName, prefixDotName };
    // The lookup key of an item's tooltip: its full code plus ".tooltip", no key at all, a prefix
    // and the item's name, or the name alone. GetEnumGroups carries the rules out.
    enum class TooltipRule { codeDotTooltip, none, prefixNameTooltip, nameTooltip };

    // One enum group in compact form, which GetEnumGroups expands into one entry per item. A field
    // that the group's rules do not use is left as an empty string.
    struct TGroupSpec
    {
        const char* name;
        // Can differ from the group's own name: the items of OmbrixModule.IOPanelPolyValues get
        // codes that begin with "IOPanelValues.".
        const char* codePrefix;   // for prefixDotName
        CodeRule codeRule;
        TooltipRule tooltipRule;
        const char* tooltipPrefix; // for prefixNameTooltip
        // Item names parted by single spaces, in the order they are shown to the pane.
        const char* items;
    };

    // Adjacent literals are joined with nothing between them, so each piece but the last must end
    // in a space; without it "Centered" and "CenteredLeft" would become one name. The same goes
    // for the long item lists below.
    const char* const justifications = "Left Right HorizCentered Top Bottom VertCentered HorizJustified Centered "
                                       "CenteredLeft CenteredRight CenteredTop CenteredBottom TopLeft TopRight "
                                       "BottomLeft BottomRight";

    const TGroupSpec groupSpecs[] = {
        { "ADSREnvelope.ENV_STAGE", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "",
          "ADSR_Stage_Off ADSR_Stage_Attack ADSR_Stage_Attack_Hold ADSR_Stage_Decay ADSR_Stage_Sustain ADSR_Stage_Release" },
        { "BiQuadFilter.FilterType", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "",
          "PEAKINGEQ LOWSHELF HIGHSHELF LOWPASS HIGHPASS BANDPASS NOTCH" },
        { "Jack.JackType", "JackType", CodeRule::prefixDotName, TooltipRule::nameTooltip, "",
          "JackType_AudioInput JackType_AudioOutput JackType_MidiInput JackType_MidiOutput" },
        { "OmbrixButton.Justification", "", CodeRule::groupDotName, TooltipRule::none, "", justifications },
        { "OmbrixButton.ButtonState", "", CodeRule::groupDotName, TooltipRule::none, "", "Normal Hover Pushed Disabled" },
        { "OmbrixCurve.ControlPt1EditType", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "",
          "BothXAndYEditable XMirrorsY YMirrorsX" },
        { "OmbrixCurve.CurveType", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "", "Cubic Quadratic" },
        { "OmbrixCurve.MouseState", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "",
          "Normal Hover Pushed Disabled ALL_Mouse_States" },
        { "OmbrixDigitalCounter.Flags", "", CodeRule::groupDotName, TooltipRule::none, "",
          "None Top TopLeft TopRight Center BottomLeft BottomRight Bottom" },
        { "OmbrixDigitalCounter.Justification", "", CodeRule::groupDotName, TooltipRule::none, "", justifications },
        { "OmbrixImage.AnimationMode", "", CodeRule::groupDotName, TooltipRule::prefixNameTooltip, "AnimationMode.",
          "Forward Backward ForwardAndBack BackAndForth" },
        { "OmbrixKeyboard.KeyboardOrientation", "", CodeRule::groupDotName, TooltipRule::codeDotTooltip, "",
          "Horizontal VerticalLeft VerticalRight" },
        { "OmbrixLabel.Justification", "", CodeRule::groupDotName, TooltipRule::none, "", justifications },
        { "OmbrixModule.IOPanelPolyValues", "IOPanelValues", CodeRule::prefixDotName, TooltipRule::nameTooltip, "",
          "IOPanel_PolyPitch IOPanel_PolyGate IOPanel_PolyVelocity" },
        { "OmbrixModule.IOPanelValues", "IOPanelValues", CodeRule::prefixDotName, TooltipRule::nameTooltip, "",
          "IOPanel_Pitch IOPanel_Gate IOPanel_Trigger IOPanel_Velocity IOPanel_Aftertouch IOPanel_Sustain IOPanel_Bend "
          "IOPanel_ModWheel IOPanel_Play IOPanel_Stop IOPanel_Sync IOPanel_PlayGate" },
        { "OmbrixModule.MessageBoxType", "MessageBoxType", CodeRule::prefixDotName, TooltipRule::nameTooltip, "",
          "NoIcon QuestionIcon WarningIcon InfoIcon" },
        { "OmbrixModule.ModuleNotifications", "ModuleNotifications", CodeRule::prefixDotName, TooltipRule::nameTooltip, "",
          "Jack_Connected Jack_Disconnected Knob_Changed Slider_Changed Button_Changed Switch_Changed GUI_Update_Timer "
          "Named_Timer Canvas_Painting Canvas_Painted SoundPlayback_Start SoundPlayback_End Control_DragStart "
          "Control_DragOn Control_DragOff Control_DragEnd Label_Changed Scrollbar_Position PolyVoices_Changed "
          "File_Dropped Preset_Loading_Start Preset_Loading_Finish Variation_Loading_Start Variation_Loading_Finish "
          "Tempo_Changed Randomized VariationListChanged Object_MouseMove Object_MouseLeave Object_LeftButtonDown "
          "Object_LeftButtonUp Object_RightButtonDown Object_RightButtonUp Object_LeftButtonDoubleClick Key_Press "
          "Reset Keyboard_NoteOn Keyboard_NoteOff" },
        { "OmbrixModule.MouseCursorTypes", "", CodeRule::groupDotName, TooltipRule::prefixNameTooltip, "cursor.",
          "Parent Normal Busy IBeam Crosshair Copying PointingHand DraggingHand ResizeLeftRight ResizeUpDown "
          "ResizeLeftRightUpDown ResizeLeftEdge ResizeRightEdge ResizeTopEdge ResizeBottomEdge ResizeTopLeft "
          "ResizeTopRight ResizeBottomLeft ResizeBottomRight CustomCursor" },
    };
}

// Each row gives, in order, the class name, its JNI signature, the tooltip key, the table's file,
// the category, whether the component functions are added, and the functions to leave out (null
// for none). Rows appear in the pane in this order within their category.
const std::vector<TApiClassRow>& GetClassRows()
{
    // A nested class is written with a dot in its display name but with "$" in its signature, as
    // in "OmbrixCurve.CurveChangeNotification". The class name also serves as the table's type, so
    // two rows must not share one: GetTable would find only the first.
    static const std::vector<TApiClassRow> rows {
        { "OmbrixAnalogVUMeter", "Lombrix/core/OmbrixAnalogVUMeter;", "analogVUMeter.API.tooltip", "analogVUMeterAPI.csv", C, true, nullptr },
        { "OmbrixAudioJack", "Lombrix/core/OmbrixAudioJack;", "jack.API.tooltip", "jackAPI.csv", C, true, &exclusionA },
        { "OmbrixButton", "Lombrix/core/OmbrixButton;", "button.API.tooltip", "buttonAPI.csv", C, true, nullptr },
        { "OmbrixCanvas", "Lombrix/core/OmbrixCanvas;", "canvas.API.tooltip", "canvasAPI.csv", C, true, &exclusionB },
        { "OmbrixCurve", "Lombrix/core/OmbrixCurve;", "curve.API.tooltip", "curveAPI.csv", C, true, &exclusionF },
        { "OmbrixDigitalCounter", "Lombrix/core/OmbrixDigitalCounter;", "counter.API.tooltip", "digitalCounterAPI.csv", C, true, nullptr },
        { "OmbrixEllipse", "Lombrix/core/OmbrixEllipse;", "ellipse.API.tooltip", "ellipseAPI.csv", C, true, &exclusionD },
        { "OmbrixImage", "Lombrix/core/OmbrixImage;", "image.API.tooltip", "imageAPI.csv", C, true, &exclusionB },
        { "OmbrixKeyboard", "Lombrix/core/OmbrixKeyboard;", "keyboard.API.tooltip", "ombrixKeyboard.csv", C, true, &exclusionB },
        { "OmbrixKnob", "Lombrix/core/OmbrixKnob;", "knob.API.tooltip", "knobAPI.csv", C, true, nullptr },
        { "OmbrixLabel", "Lombrix/core/OmbrixLabel;", "label.API.tooltip", "labelAPI.csv", C, true, &exclusionB },
        { "OmbrixLED", "Lombrix/core/OmbrixLED;", "led.API.tooltip", "ledAPI.csv", C, true, nullptr },
        { "OmbrixLine", "Lombrix/core/OmbrixLine;", "line.API.tooltip", "lineAPI.csv", C, true, &exclusionE },
        { "OmbrixMidiJack", "Lombrix/core/OmbrixMidiJack;", "midiJack.API.tooltip", "midiJackAPI.csv", C, true, &exclusionA },
        { "OmbrixPolyJack", "Lombrix/core/OmbrixPolyJack;", "polyJack.API.tooltip", "polyJackAPI.csv", C, true, &exclusionA },
        { "OmbrixRectangle", "Lombrix/core/OmbrixRectangle;", "rectangle.API.tooltip", "rectangleAPI.csv", C, true, &exclusionD },
        { "OmbrixScrollbar", "Lombrix/core/OmbrixScrollbar;", "scrollbar.API.tooltip", "scrollbarAPI.csv", C, true, &exclusionB },
        { "OmbrixSlider", "Lombrix/core/OmbrixSlider;", "slider.API.tooltip", "sliderAPI.csv", C, true, nullptr },
        { "OmbrixSoundView", "Lombrix/core/OmbrixSoundView;", "ombrixSoundView.API.tooltip", "ombrixSoundViewAPI.csv", C, true, &exclusionB },
        { "OmbrixSwitch", "Lombrix/core/OmbrixSwitch;", "switch.API.tooltip", "switchAPI.csv", C, true, &exclusionC },
        { "OmbrixToggle", "Lombrix/core/OmbrixToggle;", "toggle.API.tooltip", "toggleButtonAPI.csv", C, true, nullptr },
        { "OmbrixViewport", "Lombrix/core/OmbrixViewport;", "viewport.API.tooltip", "viewportAPI.csv", C, true, nullptr },
        { "OmbrixVUMeter", "Lombrix/core/OmbrixVUMeter;", "vuMeter.API.tooltip", "vuMeterAPI.csv", C, true, nullptr },
        { "OmbrixCurve.CurveChangeNotification", "Lombrix/core/OmbrixCurve$CurveChangeNotification;", "curveChangeNotification.API.tooltip", "curveChangeNotificationAPI.csv", G, false, nullptr },
        { "OmbrixKeyPressInfo", "Lombrix/core/OmbrixKeyPressInfo;", "keyPress.API.tooltip", "ombrixKeyPressInfoAPI.csv", G, false, nullptr },
        { "OmbrixMouseKeyFlags", "Lombrix/core/OmbrixMouseKeyFlags;", "keyFlags.API.tooltip", "ombrixMouseKeyFlagsAPI.csv", G, false, nullptr },
        { "AnalogOscillator", "Lombrix/sources/AnalogOscillator;", "analogOscillator.API.tooltip", "analogOscillatorAPI.csv", A, false, nullptr },
        { "DigitalOscillator", "Lombrix/sources/DigitalOscillator;", "digitalOscillator.API.tooltip", "digitalOscillatorAPI.csv", A, false, nullptr },
        { "NoiseSource", "Lombrix/sources/NoiseSource;", "noiseSource.API.tooltip", "noiseSourceAPI.csv", A, false, nullptr },
        { "ADSREnvelope", "Lombrix/controllers/ADSREnvelope;", "adsrEnvelope.API.tooltip", "adsrAPI.csv", A, false, nullptr },
        { "PercussionEnvelope", "Lombrix/controllers/PercussionEnvelope;", "percussionEnvelope.API.tooltip", "percussionEnvelopeAPI.csv", A, false, nullptr },
        { "EnvelopeFollower", "Lombrix/processors/EnvelopeFollower;", "envelopeFollower.API.tooltip", "envelopeFollowerAPI.csv", A, false, nullptr },
        { "AnalogFilter", "Lombrix/processors/AnalogFilter;", "analogFilter.API.tooltip", "analogFilterAPI.csv", A, false, nullptr },
        { "SaturatedAnalogFilter", "Lombrix/processors/SaturatedAnalogFilter;", "saturatedAnalogFilter.API.tooltip", "saturatedAnalogFilterAPI.csv", A, false, nullptr },
        { "BiQuadFilter", "Lombrix/processors/BiQuadFilter;", "biQuadFilter.API.tooltip", "biQuadFilterAPI.csv", A, false, nullptr },
        { "DelayEffect", "Lombrix/effects/DelayEffect;", "delayEffect.API.tooltip", "delayEffectAPI.csv", A, false, nullptr },
        { "DigitalReverbEffect", "Lombrix/effects/DigitalReverbEffect;", "digitalReverbEffect.API.tooltip", "digitalReverbEffectAPI.csv", A, false, nullptr },
        { "SpringReverbEffect", "Lombrix/effects/SpringReverbEffect;", "springReverbEffect.API.tooltip", "springReverbEffectAPI.csv", A, false, nullptr },
        { "TubePreamp", "Lombrix/processors/TubePreamp;", "tubePreamp.API.tooltip", "tubePreampAPI.csv", A, false, nullptr },
        { "Limiter", "Lombrix/processors/Limiter;", "limiter.API.tooltip", "limiterAPI.csv", A, false, nullptr },
        { "Distortion", "Lombrix/processors/Distortion;", "distortion.API.tooltip", "distortionAPI.csv", A, false, nullptr },
        { "ClockDivider", "Lombrix/utility/ClockDivider;", "clockDivider.API.tooltip", "clockDividerAPI.csv", A, false, nullptr },
        { "SmoothValue", "Lombrix/utility/SmoothValue;", "smoothValue.API.tooltip", "smoothValueAPI.csv", A, false, nullptr },
        { "WaveSmoother", "Lombrix/processors/WaveSmoother;", "waveSmoother.API.tooltip", "waveSmootherAPI.csv", A, false, nullptr },
        { "OmbrixSound", "Lombrix/core/OmbrixSound;", "ombrixSound.API.tooltip", "ombrixSoundAPI.csv", A, false, nullptr },
        { "SamplerVoice", "Lombrix/core/SamplerVoice;", "samplerVoice.API.tooltip", "samplerVoiceAPI.csv", A, false, nullptr },
        { "SamplerVoiceProgram", "Lombrix/core/SamplerVoiceProgram;", "samplerVoiceProgram.API.tooltip", "samplerVoiceProgramAPI.csv", A, false, nullptr },
        { "SamplerVoiceProgram.SampleInfo", "Lombrix/core/SamplerVoiceProgram$SampleInfo;", "samplerVoiceProgram.SampleInfo.API.tooltip", "samplerVoiceProgramSampleInfoAPI.csv", A, false, nullptr },
        // The signature ends in ";" like every other, so the debugger can match it.
        { "OmbrixAudioDevice", "Lombrix/core/OmbrixAudioDevice;", "OmbrixAudioDevice.API.tooltip", "ombrixAudioDeviceAPI.csv", A, false, nullptr },
    };
    return rows;
}

const juce::Array<TApiEnumGroup>& GetEnumGroups()
{
    // Built once, at the first call, by the lambda that is called on the spot; later calls return
    // the same array.
    static const juce::Array<TApiEnumGroup> groups = []
    {
        juce::Array<TApiEnumGroup> result;
        for (auto& spec : groupSpecs)
        {
            TApiEnumGroup group;
            group.name = spec.name;
            // The group's own tooltip key follows this one rule whatever the rule for its items.
            group.tooltipKey = group.name + ".tooltip";

            for (auto& n : juce::StringArray::fromTokens (spec.items, " ", {}))
            {
                TApiEnumItem item;
                item.name = n;
                // For "OmbrixCurve.CurveType" the item "Cubic" gives
                // "OmbrixCurve.CurveType.Cubic"; for "Jack.JackType", which uses its prefix, the
                // first item gives "JackType.JackType_AudioInput".
                item.code = (spec.codeRule == CodeRule::groupDotName ? group.name : juce::String (spec.codePrefix)) + "." + n;
                // Examples of the resulting keys: "OmbrixCurve.CurveType.Cubic.tooltip" from the
                // code, "cursor.Busy.tooltip" from prefix and name, and
                // "JackType_AudioInput.tooltip" from the name alone. With the rule `none` the key
                // stays empty.
                switch (spec.tooltipRule)
                {
                    case TooltipRule::codeDotTooltip:    item.tooltipKey = item.code + ".tooltip"; break;
                    case TooltipRule::none:              break;
                    case TooltipRule::prefixNameTooltip: item.tooltipKey = spec.tooltipPrefix + n + ".tooltip"; break;
                    case TooltipRule::nameTooltip:       item.tooltipKey = n + ".tooltip"; break;
                }
                // This item's tooltip is looked up under a different name. The line has to follow
                // the switch, which has already set the key made from the item's name.
                if (n == "VariationListChanged")
                    item.tooltipKey = "SnapshotListChanged.tooltip";
                group.items.add (item);
            }
            result.add (group);
        }
        return result;
    }();
    return groups;
}

// Each entry holds the name, the declaration that heads the tooltip, the tooltip key and the code,
// as Build uses them.
const std::vector<TApiValueItem>& GetValueItems()
{
    static const std::vector<TApiValueItem> items {
        { "SampleRate", "double Values.SampleRate", "Values.SampleRate", "Values.SampleRate" },
        { "MsPerSample", "double Values.MsPerSample", "Values.MsPerSample", "Values.MsPerSample" },
        { "SamplesPerMs", "double Values.SamplesPerMs", "Values.SamplesPerMs", "Values.SamplesPerMs" },
        { "PI", "double Values.PI", "Values.PI", "Values.PI" },
        { "HALF_PI", "double Values.HALF_PI", "Values.HALF_PI", "Values.HALF_PI" },
    };
    return items;
}

// Lists the tables that Build loads, with the same types and file names. An entry that differs
// from Build's call does no more than lose the benefit of the preload: Load does not find it and
// reads the file itself.
std::vector<TApiTableFile> GetTableFiles()
{
    std::vector<TApiTableFile> files {
        { "module API", "ombrixModuleAPI.csv" },
        { "OmbrixSystem API", "systemAPI.csv" },
        { "component API", "componentAPI.csv" },
    };
    for (auto& row : GetClassRows())
        files.push_back ({ row.className, row.csvFile });
    files.push_back ({ "Values", "valuesAPI.csv" });
    return files;
}

juce::StringArray GetTableFileNames()
{
    juce::StringArray names;
    for (auto& file : GetTableFiles())
        names.add (file.fileName);
    return names;
}
}

//==============================================================================
namespace
{
    juce::String TablePath (const juce::File& helpFolder, const juce::String& fileName)
    {
        // Load and StartPreload both make their paths here, because the path is part of the
        // preload's key and the two texts must be equal to match.
        return juce::File (juce::File::addTrailingSeparator (helpFolder.getFullPathName()) + fileName).getFullPathName();
    }

    juce::ValueTree ReadTable (const juce::String& type, const juce::String& path)
    {
        // The type given here is what GetTable later compares with. The tree is returned even when
        // the loader has added nothing to it.
        juce::ValueTree table ((juce::Identifier (type)));
        LoadApiTable (path, table);
        return table;
    }

    // The tables read at start-up, by type and path. The thread writes them
    // and nothing reads them before it has been joined. Never destroyed: a
    // process that ends during its start-up must not meet a joinable thread
    // among its static destructors.
    struct TPreload
    {
        // Set by the first StartPreload and never cleared, so the tables are read ahead at most
        // once per process, even after DropPreload.
        bool started = false;
        std::thread thread;
        // Entries leave the map as Load takes them; DropPreload removes the rest.
        std::map<std::pair<juce::String, juce::String>, juce::ValueTree> tables;
    };

    TPreload& Preload()
    {
        // A plain pointer has no destructor to run at exit, and the object is made at the first
        // use.
        static auto* preload = new TPreload();
        return *preload;
    }

    // Waits until every table has been read, not just the one wanted. After the first join the
    // thread is no longer joinable and the call returns at once, so it can stand before each
    // access to the map.
    void JoinPreload()
    {
        if (Preload().thread.joinable())
            Preload().thread.join();
    }
}

// Returns without waiting for the files. Calling it is optional, since Load reads whatever it does
// not find in the preload.
void CApiTables::StartPreload (const juce::File& helpFolder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& preload = Preload();
    if (std::exchange (preload.started, true))
        return;

    // The paths are worked out here, before the thread starts, so the thread needs neither the
    // help folder nor the catalogue's lists.
    std::vector<std::pair<juce::String, juce::String>> wanted;
    for (auto& file : ApiCatalogue::GetTableFiles())
        wanted.push_back ({ file.type, TablePath (helpFolder, file.fileName) });

    // The map is captured by reference, which stays valid because the preload object is never
    // destroyed; the list of files is moved into the thread. From here until the join the map
    // belongs to the thread alone.
    preload.thread = std::thread ([&tables = preload.tables, wanted = std::move (wanted)]
    {
        for (auto& [type, path] : wanted)
            tables[{ type, path }] = ReadTable (type, path);
    });
}

// Releases the tables no Load has taken. It blocks until the thread has finished, as clearing the
// map while the thread still fills it would be a data race.
void CApiTables::DropPreload()
{
    JUCE_ASSERT_MESSAGE_THREAD
    JoinPreload();
    Preload().tables.clear();
}

// The result refers to an element of `tables`, so it holds only until that list is cleared or has
// to grow; Build copies the tree handle at once.
juce::ValueTree& CApiTables::Load (const juce::String& type, const juce::File& helpFolder, const juce::String& fileName)
{
    const auto path = TablePath (helpFolder, fileName);
    // Must come before the lookup below: the thread may still be writing to the map.
    JoinPreload();
    auto& preloaded = Preload().tables;
    const auto found = preloaded.find ({ type, path });
    if (found != preloaded.end())
    {
        tables.push_back (found->second);
        // A preloaded table is used once. A second Build finds nothing here and reads the files
        // again, so it picks up changes made to them since.
        preloaded.erase (found);
    }
    else
        tables.push_back (ReadTable (type, path));
    return tables.back();
}

// Searches the tables that have been loaded into this object, not the preload. A type not loaded
// gives an invalid tree, which callers can test with isValid.
juce::ValueTree CApiTables::GetTable (const juce::String& type) const
{
    for (auto& t : tables)
        if (t.getType().toString() == type)
            return t;
    return {};
}

void CApiTables::Build (CFunctionsAndVariablesPane& pane, const juce::File& helpFolder,
                        const DebuggerRegistration& registration)
{
    using namespace ApiCatalogue;

    // Drops the tables of an earlier Build, so that calling it again does not leave each type in
    // the list twice.
    tables.clear();
    // Room for every table the catalogue names, so the list does not move its elements while Build
    // loads them.
    tables.reserve (GetTableFiles().size() + 1);

    // Registration is optional: with an empty function the pane is filled just the same. The base
    // is passed as a pointer to a local of Build, so a receiver that needs it later has to copy
    // the tree and not keep the pointer.
    auto registerTable = [&registration] (const juce::String& signature, const juce::ValueTree& table,
                                          const juce::ValueTree* base)
    {
        if (registration)
            registration (signature, table, base);
    };

    const auto moduleTable = Load ("module API", helpFolder, "ombrixModuleAPI.csv");
    registerTable ("Lombrix/core/OmbrixModule;", moduleTable, nullptr);
    const auto systemTable = Load ("OmbrixSystem API", helpFolder, "systemAPI.csv");
    registerTable ("Lombrix/core/OmbrixSystem;", systemTable, nullptr);
    // Loaded ahead of the class rows because it is the base of every control. It gets no library
    // entry of its own.
    const auto componentTable = Load ("component API", helpFolder, "componentAPI.csv");

    auto& library = pane.GetLibraryPane();
    pane.AddLibraryClass (library.GetRootItem(), "OmbrixSystem", systemTable, nullptr,
                          Translate ("system.API.tooltip"), "OmbrixSystem", {}, nullptr);
    pane.AddLibraryClass (library.GetRootItem(), "OmbrixModule", moduleTable, nullptr,
                          Translate ("module.API.tooltip"), {}, {}, nullptr);

    // Goes through all the rows for each category and takes those that match, so the rows of
    // different categories may be mixed in the list without changing the pane.
    auto addRows = [&] (Category category, CValueTreeItem* parent)
    {
        for (auto& row : GetClassRows())
        {
            if (row.category != category)
                continue;
            // A copied ValueTree is another handle on the same data, so this costs little and does
            // not depend on the list's elements staying where they are.
            const auto table = Load (row.className, helpFolder, row.csvFile);
            const auto* base = row.hasComponentBase ? &componentTable : nullptr;
            // The class's own table and the component table go in separately, together with the
            // list of functions to leave out. The registration below gets no such list, so it is
            // told of the full base.
            pane.AddLibraryClass (parent, row.className, table, base, Translate (row.tooltipKey), {},
                                  row.className, row.excluded);
            registerTable (row.jniSignature, table, base);
        }
    };

    pane.BuildControlsTree();
    // The parent item is asked for after the category's Build call, and the other categories keep
    // the same order.
    addRows (Category::controls, library.GetControlsCategoryItem());
    // The component class is registered with an empty tree and not with the component table loaded
    // above.
    registerTable ("Lombrix/core/OmbrixComponent;", juce::ValueTree ("component"), nullptr);

    pane.BuildGuiHelpersTree();
    addRows (Category::guiHelpers, library.GetGuiHelpersCategoryItem());
    pane.BuildAudioProcTree();
    addRows (Category::audioProcessing, library.GetAudioProcCategoryItem());

    pane.BuildEnumsTree();
    for (auto& group : GetEnumGroups())
        pane.AddEnumItems (library.GetEnumsCategoryItem(), group.name, group.tooltipKey, group.items);

    pane.BuildValuesTree();
    // Without a values item the whole block is skipped: the constants are not added, and the
    // Values table is neither loaded nor registered.
    if (auto* valuesItem = library.GetValuesCategoryItem())
    {
        // A handle on the item's own tree, so children appended to it show up in the pane's data.
        auto valuesNode = valuesItem->GetValueTree();
        for (auto& value : GetValueItems())
        {
            juce::ValueTree node ("Item");
            node.setProperty ("name", value.name, nullptr);
            // The declaration stands on the first line and the translated text below it: for PI
            // the tooltip starts with "double Values.PI".
            node.setProperty ("tooltip", juce::String (value.declaration) + "\n" + Translate (value.tooltipKey), nullptr);
            // The constants carry the item type of enum entries; the null arguments mean that no
            // undo manager records the changes.
            node.setProperty ("itemType", "enum", nullptr);
            node.setProperty ("code", value.code, nullptr);
            valuesNode.appendChild (node, nullptr);
        }

        const auto valuesTable = Load ("Values", helpFolder, "valuesAPI.csv");
        // The functions of Values go under the same node, after the constants.
        pane.AddApiFunctionItems (valuesNode, valuesTable, nullptr, "Values", "Values", nullptr);
        registerTable ("Lombrix/core/Values;", valuesTable, nullptr);
    }

    // Comes last, when all the categories have their items.
    pane.CloseLibraryCategories();
}
