#pragma once

#include "platform/JuceIncludes.h"

// The keys of the module's property tree, made once at program start. The
// project file stores the tree under these names, so they never change.
namespace ModuleKeys
{
    // Identity and class
    inline const juce::Identifier name ("CEditableModule.name");
    inline const juce::Identifier className ("class name");
    inline const juce::Identifier packageName ("package name");
    inline const juce::Identifier moduleType ("module type");
    inline const juce::Identifier manufacturer ("manufacturer");
    inline const juce::Identifier copyright ("copyright");
    inline const juce::Identifier notes ("notes");
    inline const juce::Identifier testModeModuleUUID ("test mode module UUID");
    inline const juce::Identifier bypassable ("CEditableModule.bypassable");

    // Size and look
    inline const juce::Identifier widthInches ("width Inches");
    inline const juce::Identifier widthPixels ("CEditableModule.width");
    inline const juce::Identifier skin ("CEditableModule.skin");
    inline const juce::Identifier skinID ("skin ID");
    inline const juce::Identifier backgroundColor ("background color");
    inline const juce::Identifier showScrews ("show screws");
    inline const juce::Identifier useWornScrews ("use worn screws");
    inline const juce::Identifier backgroundImageFile ("background image file");
    inline const juce::Identifier backgroundFileName ("background file name");
    inline const juce::Identifier hiResBackgroundImageFile ("hi-res background image file");
    inline const juce::Identifier hiResBackgroundFileName ("hi-res background file name");
    inline const juce::Identifier bgImageTempFile ("bg image temp file");
    inline const juce::Identifier hiResBgImageTempFile ("hi-res bg image temp file");
    inline const juce::Identifier bgUndoRedoGroup ("module bg undo/redo group");
    inline const juce::Identifier zoomLevel ("CEditableModule.idZoomLevel");

    // Per-type counters of new control names
    inline const juce::Identifier nextKnobID ("next knob ID");
    inline const juce::Identifier nextInputJackID ("next input jack ID");
    inline const juce::Identifier nextOutputJackID ("next output jack ID");
    inline const juce::Identifier nextPolyInputJackID ("next poly input jack ID");
    inline const juce::Identifier nextPolyOutputJackID ("next poly output jack ID");
    inline const juce::Identifier nextSliderID ("next slider ID");
    inline const juce::Identifier nextMidiInputJackID ("next MIDI input jack ID");
    inline const juce::Identifier nextMidiOutputJackID ("next MIDI output jack ID");
    inline const juce::Identifier nextButtonID ("next button ID");
    inline const juce::Identifier nextToggleButtonID ("next toggle button ID");
    inline const juce::Identifier nextListboxID ("next listbox ID");
    inline const juce::Identifier nextVUMeterID ("next VU meter ID");
    inline const juce::Identifier nextAnalogVUMeterID ("next analog VU meter ID");
    inline const juce::Identifier nextScrollbarID ("next scrollbar ID");
    inline const juce::Identifier nextLEDID ("next LED ID");
    inline const juce::Identifier nextCounterID ("next counter ID");
    inline const juce::Identifier nextCanvasID ("next canvas ID");
    inline const juce::Identifier nextSwitchID ("next switch ID");
    inline const juce::Identifier nextImageID ("next image ID");
    inline const juce::Identifier nextAnimationID ("next animation ID");
    inline const juce::Identifier nextTextLabelID ("next text label ID");
    inline const juce::Identifier nextEditableTextID ("next editable text ID");
    inline const juce::Identifier nextCurveID ("CEditableModule.idNextCurveID");
    // Not set in a new module, so the first of these kinds is numbered 0.
    inline const juce::Identifier nextLineID ("next line ID");
    inline const juce::Identifier nextRectangleID ("next rectangle ID");
    inline const juce::Identifier nextEllipseID ("next ellipse ID");

    // Editing state
    inline const juce::Identifier zOrderStart ("z-order start");
    inline const juce::Identifier zOrderFinish ("z-order finish");
    inline const juce::Identifier testModeWindowState ("test mode window state");
    inline const juce::Identifier profilerTestModeWindowProperties ("CEditableModule.idProfilerTestModeWindowProperties");
    inline const juce::Identifier tabSize ("tab size");
    inline const juce::Identifier useTabs ("use tabs");
    inline const juce::Identifier indentClass ("indent class");
    inline const juce::Identifier lastModuleSourceExportFile ("CEditableModule.lastModuleSourceExportFile");
    inline const juce::Identifier sourceFileWriteDate ("CEditableModule.idPermanentModuleSourceFileWriteDate");
    // What the source file beside the project held when this designer last
    // wrote or read it (FileContent::Digest); not in a new module.
    inline const juce::Identifier sourceFileContent ("CEditableModule.idPermanentModuleSourceFileContent");

    // Names that projects of older versions used for three of the keys.
    inline const juce::Identifier oldName ("name");
    inline const juce::Identifier oldWidth ("width");
    inline const juce::Identifier oldSkin ("skin");

    // The side trees of the module's extra files, and the id of an extra file.
    inline const juce::Identifier extraSkinsType ("extra skins");
    inline const juce::Identifier extraResourcesType ("extra resources");
    inline const juce::Identifier extraJarFilesType ("extra JAR files");
    inline const juce::Identifier extraJavaFilesType ("extra Java files");
    inline const juce::Identifier extraFileUUID ("extra-file UUID");

    // Tree types and the properties of the module code child.
    inline const juce::Identifier moduleType_ ("module");
    inline const juce::Identifier codeType ("code");
    inline const juce::Identifier controlsType ("controls");
    inline const juce::Identifier moduleCodeType ("module code");
    inline const juce::Identifier moduleSource ("MODULE.SOURCE");
    inline const juce::Identifier lineProperties ("line properties");
    inline const juce::Identifier bypassedSampleChild ("ProcessBypassedSample");

    // The values the z-order commands set between their empty texts.
    inline const char* const zOrderUndoStart = "z-order undo start";
    inline const char* const zOrderUndoEnd = "z-order undo end";

    // Every value "module type" may hold, with the translation key the
    // property panel shows for it.
    struct TModuleTypeValue
    {
        const char* value;
        const char* translationKey;
    };

    inline constexpr TModuleTypeValue moduleTypeValues[] = {
        { "ModuleType.ModuleType_Controller", "moduleType.controller" },
        { "ModuleType.ModuleType_CVProcessors", "moduleType.CVProcessor" },
        { "ModuleType.ModuleType_Drums", "moduleType.Drums" },
        { "ModuleType.ModuleType_Effect", "moduleType.effect" },
        { "ModuleType.ModuleType_EnvelopeGenerators", "moduleType.envGen" },
        { "ModuleType.ModuleType_Filters", "moduleType.filter" },
        { "ModuleType.ModuleType_Instruments", "moduleType.instruments" },
        { "ModuleType.ModuleType_IO", "moduleType.io" },
        { "ModuleType.ModuleType_Logic", "moduleType.logic" },
        { "ModuleType.ModuleType_Metering", "moduleType.metering" },
        { "ModuleType.ModuleType_MIDI", "moduleType.MIDI" },
        { "ModuleType.ModuleType_Mixers", "moduleType.mixers" },
        { "ModuleType.ModuleType_Oscillators", "moduleType.osc" },
        { "ModuleType.ModuleType_PolyphonicUtilities", "moduleType.polyUtility" },
        { "ModuleType.ModuleType_Processor", "moduleType.processor" },
        { "ModuleType.ModuleType_Sequencers", "moduleType.sequencers" },
        { "ModuleType.ModuleType_Source", "moduleType.source" },
        { "ModuleType.ModuleType_Switches", "moduleType.switch" },
        { "ModuleType.ModuleType_Utility", "moduleType.utility" },
        { "ModuleType.ModuleType_Visualizers", "moduleType.visual" },
    };

    // Sets the properties of a new module, in the order in which the project
    // file lists them, without undo. `testModeId` is the module's fresh id.
    void SetNewModuleProperties (juce::ValueTree& moduleTree, const juce::Uuid& testModeId);

    // Milliseconds since 1970 from the stored source-file write date: decimal
    // text, or ISO 8601 text as some project files hold it; 0 when neither.
    juce::int64 ReadSourceFileWriteDate (const juce::String& stored);
}

// Reads a module width text "whole.fraction" (digits only, either part may
// be empty) as a decimal number of inches into pixels at 72 per inch, kept
// within 14 … 2160. False, and pixels untouched, for any other text.
bool ParseModuleWidthInches (const juce::String& text, int& pixels);
