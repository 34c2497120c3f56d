/*
 * Builds a real module with real controls and skins, drives it through the calls the designer's
 * menus, panels and drops use, and checks the controls, the undo history and the generated Java
 * source. The fixture connects three parts: the services answer from the module under test, the
 * prompts answer file choices from a list the test fills beforehand, and the editor receives the
 * source. Add places a control by type and name, while Drop takes the route that asks for
 * pictures. The larger tests go on to compile the class and load it in a JVM, or to save the
 * project and open it in a second module.
 */
#include "ModuleDocumentFixture.h"
#include "ModuleFileTools.h"
#include "ProjectFileFixture.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableDigitalCounter.h"
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CEditableJack.h"
#include "designer/controls/CEditableVUMeter.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"

// Jacks, meters and pictures in a real module under design, made by the real
// control factory with the built-in skins: jack conversion, edits of several
// meters, and pictures chosen when an image or animation is dropped.
namespace
{
    // Size and resource requests are passed on to the module under test. The pointer is null while
    // the fixture constructs or destroys the module, so these calls then answer with zero size or
    // a null id and drop registrations.
    class TMediaModuleServices : public TModuleTestServices
    {
    public:
        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        void GetModuleSize (int& w, int& h) override
        {
            w = module != nullptr ? module->getWidth() : 0;
            h = module != nullptr ? module->getHeight() : 0;
        }
        void RegisterResource (const juce::String& id, const juce::String& name, const juce::String& category, const juce::Image& image) override
        {
            if (module != nullptr)
                module->RegisterResource (id, name, category, image);
        }
        juce::Uuid GetResourceIdByName (const juce::String& name) override
        {
            return module != nullptr ? module->GetResourceIdByName (name) : juce::Uuid::null();
        }
    };

    // Answers the designer's dialogs without showing anything: questions get yes, menus return 0
    // as if nothing had been picked, and warnings are kept as "title|message" for the test to
    // count.
    class TMediaPrompts : public CDesignerPrompts
    {
    public:
        // Set before a drop. A single choice gets the first file and a multiple choice gets the
        // whole list; an empty list acts like a cancelled dialog.
        juce::Array<juce::File> files;
        juce::StringArray warnings;
        bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
        void ShowWarning (const juce::String& t, const juce::String& m) override { warnings.add (t + "|" + m); }
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override
        {
            return files.isEmpty() ? juce::File() : files.getFirst();
        }
        juce::Array<juce::File> ChooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&) override
        {
            return files;
        }
    };

    class MediaModuleTest : public ::testing::Test
    {
    protected:
        MediaModuleTest() : scopedPrompts (prompts)
        {
            // JUCE components need a message manager, so it is created before the module and its
            // controls.
            juce::MessageManager::getInstance();
            auto texts = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("english.tqs");
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (texts.loadFileAsString()));
            auto root = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("resources");
            for (auto* folder : { "jacks", "led", "vumeters", "knobs", "switches", "digital-readout" })
            {
                auto dir = root.getChildFile (folder);
                ResourceManager::GetInstance()->AddSearchFolder (dir.getFullPathName());
                // The Skin objects are kept in the fixture's array, so the loaded skins live as
                // long as the controls that wear them.
                for (auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.skin"))
                    EXPECT_TRUE (skins.add (new Skin())->LoadFromFile (file.getFullPathName()));
            }
            services.codeEditor = &editor;
            module = std::make_unique<CEditableModule> (nullptr, &services);
            module->setSize (200, 380);
            // The services learn of the module only after its constructor has returned; calls made
            // during construction meet the null pointer.
            services.module = module.get();
            // Pictures and projects left by an interrupted run would otherwise be found by this
            // one.
            folder.deleteRecursively();
            folder.createDirectory();
        }

        ~MediaModuleTest() override
        {
            // The services forget the module before it is destroyed, so a call made from its
            // destructor does not reach a half-destroyed object.
            services.module = nullptr;
            module.reset();
            folder.deleteRecursively();
            TranslationTable::SetCurrent (nullptr);
        }

        // Gives the control one text for its three names, brings its panel tree in line and then
        // has the module write the z-order, so tests can read both right after the call. Returns
        // null when no control was made.
        CEditableControl* Add (int type, int x, int y, const juce::String& name)
        {
            auto* control = module->AddNewControl (type, { x, y }, true, {}, false, false, true);
            if (control != nullptr)
            {
                control->SetNames (name, name, name);
                control->SyncPropertiesPanelTree();
            }
            module->WriteZOrderProperties (nullptr);
            return control;
        }

        // Lists variable name and type in the order of the controls, for example "knob1:1 in1:7
        // knob2:1", so one comparison covers number, order and type.
        juce::String Kinds() const
        {
            juce::StringArray kinds;
            for (auto* control : module->GetControls())
                kinds.add (control->GetVariableName() + ":" + juce::String (control->GetControlType()));
            return kinds.joinIntoString (" ");
        }

        // The name may contain a folder, such as "x/logo.png", which is how two pictures of one
        // file name are made.
        juce::File Png (const juce::String& name, int w, int h, juce::Colour colour)
        {
            folder.getChildFile (name).getParentDirectory().createDirectory();
            return ProjectTests::MakePng (folder.getChildFile (name), w, h, colour);
        }

        // Drops a control of the type from the palette at the point.
        CEditableControl* Drop (int type)
        {
            // For picture types the prompts supply the files, so their list has to be filled
            // before this call.
            return module->AddDroppedControl (type, { 10, 10 });
        }

        // Members are destroyed from the last to the first, so the editor and module go before the
        // services whose address they were given, and the prompts outlive their scoped
        // registration.
        juce::OwnedArray<Skin> skins;
        TMediaPrompts prompts;
        ScopedDesignerPrompts scopedPrompts;
        TMediaModuleServices services;
        CCodeEditor editor { &services };
        std::unique_ptr<CEditableModule> module;
        const juce::File folder = TestSupport::GetTestRoot().getChildFile ("media-module");
    };
}

// Place is kept by the centre, not by the corner. The jack is 37 wide at 100 and its successor 25,
// so the new left edge is 100 + (37 - 25) / 2 = 106, and going back gives 106 - 6 = 100.
TEST_F (MediaModuleTest, ConvertingAJackKeepsItsPlaceNamesAndLinksInOneUndoStep)
{
    auto* knob = Add (1, 10, 10, "knob1");
    auto* jack = Add (7, 100, 100, "in1");
    auto* last = Add (1, 150, 10, "knob2");
    ASSERT_NE (jack, nullptr);
    ASSERT_EQ (jack->GetRuntimeComponent()->getWidth(), 37);
    // One link leads into the jack and one leads out of it, because a conversion has to carry both
    // directions over to the new id.
    knob->LinkControl (jack);
    jack->LinkControl (last);
    const auto oldId = jack->GetUUIDString();
    const auto before = Kinds();
    module->SelectControl (jack, false);
    // Forgets the steps of adding and linking, so that the two undos below can only meet
    // conversions.
    services.undoManager.clearUndoHistory();

    // The request arrives as the jack's menu sends it.
    module->actionListenerCallback ("Convert To Poly Jack" + oldId);

    auto* poly = module->GetControls()[1];
    ASSERT_NE (dynamic_cast<CEditableInputPolyJack*> (poly), nullptr);
    EXPECT_EQ ((int) poly->GetControlTree()[ControlKeys::controlType], 29);
    EXPECT_NE (poly->GetUUIDString(), oldId);
    EXPECT_EQ (poly->GetVariableName(), "in1");
    EXPECT_EQ (poly->GetRuntimeComponent()->getBounds(), juce::Rectangle<int> (106, 106, 25, 25));
    EXPECT_EQ ((int) poly->GetControlTree()[ControlKeys::zOrder], 1);
    EXPECT_TRUE (knob->IsLinkedTo (poly));
    EXPECT_FALSE (knob->GetLinkedControlsTree().hasProperty (juce::Identifier (oldId)));
    EXPECT_TRUE (poly->IsLinkedTo (last));
    // The converted jack was the current control: its successor is.
    EXPECT_EQ (module->GetCurrentControl(), poly);
    EXPECT_EQ (module->GetControls().size(), 3);
    EXPECT_EQ (services.undoManager.getUndoDescription(), "Change Jack Type");

    // And back: the mono jack of 37 x 37 stands where the first one stood.
    module->actionListenerCallback ("Convert To Mono Jack" + poly->GetUUIDString());
    auto* mono = module->GetControls()[1];
    ASSERT_NE (dynamic_cast<CEditableInputAudioJack*> (mono), nullptr);
    EXPECT_EQ (mono->GetRuntimeComponent()->getBounds(), juce::Rectangle<int> (100, 100, 37, 37));

    // Each conversion was one step: two undos give the first jack back.
    ASSERT_TRUE (services.Undo());
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (Kinds(), before);
    // The pointer itself is compared: undo has to bring back the very same control, which
    // therefore must stay alive while it is retired.
    EXPECT_EQ (module->GetControls()[1], jack);
    EXPECT_EQ (jack->GetUUIDString(), oldId);
    EXPECT_TRUE (knob->IsLinkedTo (jack));
}

// Going to output turns type 7 into 8, 9 into 10 and 29 into 30. The selected output jack already
// has the wanted direction and the knob is no jack, so both have to remain the same objects.
TEST_F (MediaModuleTest, ConversionTakesTheSelectedJacksThatFitTheModeAndNothingElse)
{
    auto* audioIn = Add (7, 10, 10, "audioIn");
    auto* midiIn = Add (9, 60, 10, "midiIn");
    auto* polyIn = Add (29, 120, 10, "polyIn");
    auto* audioOut = Add (8, 10, 80, "audioOut");
    auto* knob = Add (1, 60, 80, "knob");
    auto* clicked = Add (7, 120, 80, "clicked");
    for (auto* c : { audioIn, midiIn, polyIn, audioOut, knob })
        module->SelectControl (c, true);

    // Not selected itself, it is converted with the selected inputs.
    module->actionListenerCallback ("Convert To Output Jack" + clicked->GetUUIDString());
    EXPECT_EQ (Kinds(), "audioIn:8 midiIn:10 polyIn:30 audioOut:8 knob:1 clicked:8");
    EXPECT_EQ (module->GetControls()[3], audioOut);
    EXPECT_EQ (module->GetControls()[4], knob);
    // The retired jacks leave the selection; the controls left alone stay in it.
    EXPECT_EQ (module->GetNumSelectedControls(), 2);
    EXPECT_TRUE (module->IsControlSelected (audioOut));
    EXPECT_TRUE (module->IsControlSelected (knob));

    // MIDI jacks have no other family, in either direction; an unknown id
    // changes nothing.
    module->DeselectAll();
    Add (9, 10, 140, "midiAgain");
    const auto kinds = Kinds();
    // The control at index 1 is by now a MIDI output and the last one a MIDI input, so these two
    // requests cover both directions.
    module->actionListenerCallback ("Convert To Poly Jack" + module->GetControls()[1]->GetUUIDString());
    module->actionListenerCallback ("Convert To Poly Jack" + module->GetControls().getLast()->GetUUIDString());
    module->actionListenerCallback ("Convert To Poly Jack" + juce::Uuid().toString());
    EXPECT_EQ (Kinds(), kinds);

    // The converted jack writes its new direction into the source.
    module->GenerateModuleSource (&editor, false);
    EXPECT_TRUE (editor.GetDocument().getAllContent().contains (
        "clicked = new OmbrixAudioJack( \"clicked\", \"clicked\", this, JackType.JackType_AudioOutput );"));
}

// Only the first meter's panel value is written; the second has to follow because it is selected
// too. A single undo must then take both back, which would fail if each meter recorded its own
// step.
TEST_F (MediaModuleTest, DisplayModeOfSeveralSelectedMetersIsOneUndoStep)
{
    auto* first = Add (12, 10, 10, "vu1");
    auto* second = Add (12, 60, 10, "vu2");
    module->SelectControl (first, false);
    module->SelectControl (second, true);
    services.undoManager.clearUndoHistory();

    first->GetPanelValue (VUMeterKeys::logarithmic) = "linear";
    EXPECT_EQ (second->GetControlTree()[VUMeterKeys::logarithmic].toString(), "linear");
    EXPECT_EQ (services.undoManager.getUndoDescription(), "Set Display Mode for Selected VU Meters");

    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (first->GetControlTree()[VUMeterKeys::logarithmic].toString(), "logarithmic");
    EXPECT_EQ (second->GetControlTree()[VUMeterKeys::logarithmic].toString(), "logarithmic");
}

TEST_F (MediaModuleTest, AJackRestoredWithoutAVariableNameNeverWritesAHeadlessLine)
{
    auto* source = Add (30, 10, 10, "poly1");
    auto stored = source->GetControlTree().createCopy();
    stored.removeProperty (ControlKeys::variableName, nullptr);
    // The source control is still in the module, so the copy needs an id of its own to be told
    // apart from it.
    stored.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);

    auto* restored = module->AddNewControl (30, {}, false, stored, false, false, true);
    ASSERT_NE (restored, nullptr);
    EXPECT_TRUE (restored->GetVariableName().isNotEmpty());
    EXPECT_TRUE (module->IsVariableNameAvailable (restored->GetVariableName(), restored));
    module->GenerateModuleSource (&editor, false);
    // A constructor line has the form "name = new ...", so an empty variable name would leave a
    // line that begins with the equals sign.
    for (int i = 0; i < editor.GetDocument().getNumLines(); ++i)
        EXPECT_FALSE (editor.GetDocument().getLine (i).trim().startsWith ("=")) << i;
}

TEST_F (MediaModuleTest, DroppedPicturesAreFittedIntoTheModuleInTheAddStep)
{
    // The module is 200 by 380. A picture of 400 by 200 is halved to fit the width, giving 200 by
    // 100 with its proportions kept.
    prompts.files = { Png ("wide.png", 400, 200, juce::Colours::red) };
    auto* image = Drop (23);
    ASSERT_NE (dynamic_cast<CEditableImage*> (image), nullptr);
    EXPECT_EQ (image->GetRuntimeComponent()->getWidth(), 200);
    EXPECT_EQ (image->GetRuntimeComponent()->getHeight(), 100);
    // The picture is registered in the module under its file name, and the control refers to it by
    // the same id.
    EXPECT_EQ (module->GetResourceIdByName ("wide.png").toString(), image->GetControlTree()[PictureKeys::imageUUID].toString());
    // One step: undo takes the whole control away.
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (module->GetControls().size(), 0);

    // A file that is no picture makes no control.
    const auto text = folder.getChildFile ("text.png");
    text.replaceWithText ("hello");
    prompts.files = { text };
    EXPECT_EQ (Drop (23), nullptr);
    EXPECT_EQ (prompts.warnings.size(), 1);

    // Two chosen files become two frames of one animation. At 20 by 10 they already fit, so the
    // width stays 20.
    prompts.files = { Png ("a.png", 20, 10, juce::Colours::red), Png ("b.png", 20, 10, juce::Colours::green) };
    auto* animation = dynamic_cast<CEditableAnimation*> (Drop (24));
    ASSERT_NE (animation, nullptr);
    EXPECT_EQ (animation->GetFrames().getNumChildren(), 2);
    EXPECT_EQ (animation->getWidth(), 20);
}

//==============================================================================
// One control of every kind of the panel's switches, labels, counters,
// meters, lights, jacks and pictures: the generated class compiles with
// javac against our SDK, and packed into a module file it loads in a JVM of
// its own process and makes its controls.
TEST_F (MediaModuleTest, AModuleOfEveryKindCompilesAndLoadsInAJvm)
{
    using namespace ModuleFileTools;
    // Class and package name reappear below in the source path and in the name given to the probe,
    // so the three have to be changed together.
    module->GetModuleTree().setProperty (ModuleKeys::className, "EveryKind", nullptr);
    module->GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.kinds", nullptr);

    prompts.files = { Png ("logo.png", 30, 20, juce::Colours::red) };
    ASSERT_NE (Drop (23), nullptr);
    prompts.files = { Png ("a.png", 20, 10, juce::Colours::red), Png ("b.png", 20, 10, juce::Colours::green) };
    ASSERT_NE (Drop (24), nullptr);

    // Type, and whether the class writes Java code.
    const std::vector<std::pair<int, bool>> kinds = {
        { 22, true }, { 13, false }, { 6, false }, { 19, true }, { 25, true }, { 26, true }, { 21, true },
        { 7, true }, { 8, true }, { 9, true }, { 10, true }, { 29, true }, { 30, true },
        { 12, true }, { 27, true }, { 18, true } };
    // Starts at 2 for the image and the animation dropped above. The table adds 5 for the plain
    // kinds before the jacks, 12 for six jacks and 3 for the last kinds, so the probe should
    // report 22 controls and 6 jacks.
    int javaControls = 2, jacks = 0, x = 0;
    for (auto& kind : kinds)
    {
        x += 7;
        // The steps merely spread the controls over the panel, and names such as "c22" keep the
        // variables distinct.
        auto* control = Add (kind.first, x % 150, (x * 3) % 300, "c" + juce::String (kind.first));
        ASSERT_NE (control, nullptr) << kind.first;
        // A jack is made as a platter holding its first sub-jack: two controls.
        const bool jack = (kind.first >= 7 && kind.first <= 10) || kind.first >= 29;
        javaControls += kind.second ? (jack ? 2 : 1) : 0;
        jacks += jack ? 1 : 0;
    }
    // A label text that would end the literal early.
    module->GetControls()[6]->GetControlTree().setProperty (TextLabelKeys::text, "say \"hi\" \\ done", nullptr);

    module->GenerateModuleSource (&editor, false);
    const auto source = editor.GetDocument().getAllContent();
    // Checked before compiling, because a class that lacks one of these calls could still compile.
    for (auto* expected : { "SetCurrentImage( \"logo.png\" )", "AddNewImage( \"b.png\" )", "SetLinearMode( false )",
                            "JackType.JackType_PolyOutput", "new OmbrixLED(", "new OmbrixAnalogVUMeter(" })
        EXPECT_TRUE (source.contains (expected)) << expected;

    const auto work = folder.getChildFile ("every-kind");
    const auto classes = work.getChildFile ("classes");
    classes.createDirectory();
    // A public class has to be in a file of its own name; the folders mirror the package.
    const auto file = work.getChildFile ("src/com/example/kinds/EveryKind.java");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (source));

    const auto sdk = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar");
    // The release option sets both the language level and the class file version, whichever newer
    // JDK runs the tool. Compiled classes land under the output folder by package.
    const auto javac = RunTool ({ JdkTool ("javac"), "-encoding", "UTF-8", "--release", "17", "-Xlint:none",
                                  "-cp", sdk.getFullPathName(), "-d", classes.getFullPathName(), file.getFullPathName() });
    ASSERT_TRUE (javac.finished);
    ASSERT_EQ (javac.exitCode, 0) << javac.output << "\n" << source;

    // The class is named with slashes here, and the size repeats the one the fixture gave the
    // module.
    const auto probe = PackAndProbe (classes, "com/example/kinds/EveryKind", work.getChildFile ("EveryKind.module"), 200, 380);
    ASSERT_TRUE (probe.finished) << probe.output;
    EXPECT_TRUE (probe.output.contains ("LOADED=1 CONTROLS=" + juce::String (javaControls) + " JACKS=" + juce::String (jacks)))
        << probe.output << " expected " << javaControls << " controls";
}

// Two pictures of one file name but other content keep apart through a
// project save and open, and each is shown and named from its stored bytes.
TEST_F (MediaModuleTest, PicturesOfOneNameKeepApartThroughAProjectFile)
{
    // The three folders make files of one name. The red and the green picture differ in content,
    // and the animation below uses the same two contents again.
    prompts.files = { Png ("x/logo.png", 30, 20, juce::Colours::red) };
    ASSERT_NE (Drop (23), nullptr);
    prompts.files = { Png ("y/logo.png", 30, 20, juce::Colours::green) };
    ASSERT_NE (Drop (23), nullptr);
    prompts.files = { Png ("z/logo.png", 30, 20, juce::Colours::red), Png ("y/logo.png", 30, 20, juce::Colours::green) };
    ASSERT_NE (Drop (24), nullptr);
    module->GenerateModuleSource (&editor, false);
    // An animation keeps a file name on each of its frames, other pictures on the control's own
    // tree; both are joined in control order.
    auto names = [] (CEditableModule& m)
    {
        juce::StringArray result;
        for (auto* control : m.GetControls())
        {
            if (auto* animation = dynamic_cast<CEditableAnimation*> (control))
                for (auto frame : animation->GetFrames())
                    result.add (frame[PictureKeys::imageFileName].toString());
            else
                result.add (control->GetControlTree()[PictureKeys::imageFileName].toString());
        }
        return result.joinIntoString ("|");
    };
    // The green picture gets a number because its name is taken by other content. The animation's
    // frames repeat known contents and so reuse both names without adding a third.
    EXPECT_EQ (names (*module), "logo.png|logo (2).png|logo.png|logo (2).png");

    const auto project = folder.getChildFile ("pictures.obxm");
    ASSERT_TRUE (module->SaveProjectFile (project, false)) << module->GetLastProjectFileError();
    // With the source files deleted, the pictures can come only from what the project file stored.
    for (auto* file : { "x/logo.png", "y/logo.png", "z/logo.png" })
        folder.getChildFile (file).deleteFile();

    // Closes the first module completely before the second is made: the services let go of it, its
    // undo steps are dropped and the editor is emptied.
    services.module = nullptr;
    module.reset();
    services.undoManager.clearUndoHistory();
    editor.ReplaceAllText ({}, false);
    module = std::make_unique<CEditableModule> (nullptr, &services);
    module->setSize (200, 380);
    services.module = module.get();
    ASSERT_TRUE (module->LoadFromProjectFile (project)) << module->GetLastProjectFileError();
    ASSERT_EQ (module->GetControls().size(), 3);
    EXPECT_EQ (names (*module), "logo.png|logo (2).png|logo.png|logo (2).png");

    // Decodes the registered bytes and reads the last pixel of the 30 by 20 picture. An unknown
    // resource gives a transparent colour, which matches neither expectation.
    auto colourOf = [this] (const juce::String& name)
    {
        auto resource = ResourceManager::GetInstance()->FindResource (module->GetResourceIdByName (name), false);
        if (resource == nullptr)
            return juce::Colour();
        return juce::ImageFileFormat::loadFrom (resource->GetDataPointer(), resource->GetDataSize()).getPixelAt (29, 19);
    };
    EXPECT_EQ (colourOf ("logo.png"), juce::Colours::red);
    EXPECT_EQ (colourOf ("logo (2).png"), juce::Colours::green);

    module->GenerateModuleSource (&editor, false);
    const auto source = editor.GetDocument().getAllContent();
    EXPECT_TRUE (source.contains ("SetCurrentImage( \"logo (2).png\" )")) << source;
    EXPECT_TRUE (source.contains ("AddNewImage( \"logo (2).png\" )")) << source;
    EXPECT_FALSE (source.contains ("image image"));
}

// The folder of a dropped picture is where the next picture choice starts.
TEST_F (MediaModuleTest, ADroppedPictureTellsTheDesignerItsFolder)
{
    for (const int type : { 23, 24 })
    {
        SCOPED_TRACE (type);
        // Cleared for each type, so the call made for the image cannot pass for the one expected
        // from the animation.
        services.calls.clear();
        prompts.files = { Png ("chosen/p" + juce::String (type) + ".png", 20, 10, juce::Colours::red) };
        ASSERT_NE (Drop (type), nullptr);
        EXPECT_TRUE (services.calls.contains ("SetLastImagesFolder"));
    }
}
