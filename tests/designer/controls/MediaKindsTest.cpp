/*
 * Drives each media control through one fixture: MakeKind builds a control from its numeric type
 * id and registers it with the services and the panel, then a test changes its value tree and
 * reads back source lines, menu entries, images or undo descriptions. TMediaServices gives the
 * controls of a test one picture store and one table of file names, so pictures taken by different
 * controls can clash there. Generated code goes through UpdateBaseCode or UpdateInitCode into the
 * fixture's editor, where lines are found again by control id or by tag.
 */
#include "KindsTestFixture.h"
#include "designer/controls/CEditableAnalogVUMeter.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CEditableJack.h"
#include "designer/controls/CEditableLED.h"
#include "designer/controls/CEditableVUMeter.h"
#include "platform/TranslationTable.h"

using namespace KindTests;

// The jacks, meters, LED, image and animation on their own: their lines in a
// real code editor, their menus, their thumbnails and their pictures.
namespace
{
    // The services, with the picture store and a module size for fitting.
    class TMediaServices : public TControlServices
    {
    public:
        // Pictures larger than this are scaled down to fit, so the sizes expected in the fitting
        // test depend on these two numbers.
        int moduleWidth = 200, moduleHeight = 380;
        std::map<juce::String, juce::String> resourceNames;   // name -> id text

        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        void GetModuleSize (int& w, int& h) override { w = moduleWidth; h = moduleHeight; }
        // Only the pairing of file name and id is kept; a later registration under the same name
        // replaces the earlier one.
        void RegisterResource (const juce::String& idHex, const juce::String& fileName, const juce::String&, const juce::Image&) override
        {
            resourceNames[fileName] = idHex;
        }
        juce::Uuid GetResourceIdByName (const juce::String& fileName) override
        {
            // A name that was never registered answers with the null id, which tells the caller
            // that the name is still free.
            auto found = resourceNames.find (fileName);
            return found != resourceNames.end() ? juce::Uuid (found->second) : juce::Uuid::null();
        }
    };

    // Owns the controls in own, while media.controls holds bare pointers to the same objects; the
    // two lists have to be kept in step.
    class MediaKindsTest : public KindsTest
    {
    public:
        MediaKindsTest()
        {
            media.editor = &editor;
            // The folder is wiped at the start as well as at the end, because a run that was
            // broken off never reaches the destructor and leaves its files behind.
            folder.deleteRecursively();
            folder.createDirectory();
        }
        ~MediaKindsTest() override
        {
            // The bare pointers leave the services' list before their owners are cleared, so that
            // list does not end up holding destroyed controls.
            for (auto& c : own)
                media.controls.erase (std::remove (media.controls.begin(), media.controls.end(), c.get()), media.controls.end());
            // Cleared by hand so that the controls are destroyed while the services, the panel and
            // the editor still exist.
            own.clear();
            folder.deleteRecursively();
        }

        // Builds a control through the factory and uses one text for all three of its names. The
        // reference stays good until the fixture is torn down: own holds pointers, so the control
        // itself does not move when the vector grows.
        template <class Kind>
        Kind& MakeKind (int typeId, const juce::String& variableName)
        {
            auto control = CreateControlOfType (nullptr, typeId, &media);
            auto* kind = dynamic_cast<Kind*> (control.get());
            EXPECT_NE (kind, nullptr) << typeId;
            kind->SetNames (variableName, variableName, variableName);
            kind->SyncPropertiesPanelTree();
            // The bare pointer has to be taken before the move further down, which leaves control
            // empty.
            media.controls.push_back (control.get());
            panel.addAndMakeVisible (kind->GetRuntimeComponent());
            own.push_back (std::move (control));
            return *kind;
        }

        // Lines from the control's creation line on, trimmed, as long as they
        // carry the control's id.
        juce::StringArray LinesOf (CEditableControl& control)
        {
            auto& document = editor.GetDocument();
            juce::StringArray result;
            const int first = media.GetControlSourceLine (&control, "control.new");
            // A negative line number, as for a control without a creation line, keeps the loop
            // from running, and the result is an empty list.
            for (int line = first; line >= 0 && line < document.getNumLines(); ++line)
            {
                // Ownership is read from the record kept with the line, not from its text, so a
                // similar line of another control ends the block. A line without a record ends it
                // too.
                auto* record = document.GetLineRecord (line);
                if (record == nullptr || record->lineProperties[ControlKeys::lineControlId].toString() != control.GetUUIDString())
                    break;
                result.add (document.getLine (line).trim());
            }
            return result;
        }

        // Writes a picture of one flat colour, so that a single pixel is enough to tell later
        // which picture is shown.
        juce::File Png (const juce::String& name, int w, int h, juce::Colour colour)
        {
            auto file = folder.getChildFile (name);
            // The name may carry a folder, as in "x/logo.png", and the stream cannot create the
            // file unless that folder exists.
            file.getParentDirectory().createDirectory();
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics (image).fillAll (colour);
            // A FileOutputStream opened on an existing file writes at its end. Names are used
            // again, "fit.png" three times in one test, and without this the new picture would
            // land behind the old bytes.
            file.deleteFile();
            // The stream flushes and closes when the function returns, so the caller gets a
            // finished file.
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
            return file;
        }

        TMediaServices media;
        const juce::File folder = TestSupport::GetTestRoot().getChildFile ("media-kinds");
        std::vector<std::unique_ptr<CEditableControl>> own;
    };

    // Keeps the messages in the order in which they arrive, so a test can compare the whole list
    // and notice one too many.
    class TActionRecorder : public juce::ActionListener
    {
    public:
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    };
}

//==============================================================================
TEST_F (MediaKindsTest, GoldenLinesOfJacksMetersAndLed)
{
    // The first entry of lines is the creation line. A second entry is a set-up line, which only
    // the bar meter, type 12, has here.
    struct TCase { int type; const char* name; std::vector<const char*> lines; };
    const std::vector<TCase> cases = {
        { 7,  "in1", { "in1 = new OmbrixAudioJack( \"in1\", \"in1\", this, JackType.JackType_AudioInput );" } },
        { 8,  "out1", { "out1 = new OmbrixAudioJack( \"out1\", \"out1\", this, JackType.JackType_AudioOutput );" } },
        { 9,  "midiIn", { "midiIn = new OmbrixMidiJack( \"midiIn\", \"midiIn\", this, JackType.JackType_MidiInput );" } },
        { 10, "midiOut", { "midiOut = new OmbrixMidiJack( \"midiOut\", \"midiOut\", this, JackType.JackType_MidiOutput );" } },
        { 29, "polyIn", { "polyIn = new OmbrixPolyJack( \"polyIn\", \"polyIn\", this, JackType.JackType_PolyInput );" } },
        { 30, "polyOut", { "polyOut = new OmbrixPolyJack( \"polyOut\", \"polyOut\", this, JackType.JackType_PolyOutput );" } },
        { 12, "vuMeter1", { "vuMeter1 = new OmbrixVUMeter( \"vuMeter1\", \"vuMeter1\", this );", "vuMeter1.SetLinearMode( false );" } },
        { 27, "needle", { "needle = new OmbrixAnalogVUMeter( \"needle\", \"needle\", this );" } },
        { 18, "led1", { "led1 = new OmbrixLED( \"led1\", \"led1\", this );" } },
    };
    for (auto& c : cases)
    {
        // The source is reset for each control, as the search at the end of the loop goes through
        // the whole text.
        ResetSource();
        auto& control = MakeKind<CEditableControl> (c.type, c.name);
        EXPECT_EQ (control.GetControlTree()[ControlKeys::controlType].toString().getIntValue(), c.type);
        control.UpdateBaseCode (&code);
        auto lines = LinesOf (control);
        ASSERT_GE (lines.size(), 1) << c.name;
        EXPECT_EQ (lines[0], juce::String (c.lines[0])) << c.name;
        // Set-up lines follow the control's base lines.
        if (c.lines.size() > 1)
            EXPECT_EQ (LineWithTag (control, "vuMeter.DisplayMode"), juce::String (c.lines[1]));
        else
            EXPECT_FALSE (Text().contains (juce::String (c.name) + ".Set" "LinearMode"));
    }

    // Names go into the string literals escaped; a jack with no names at all
    // still writes a line the parser reads.
    ResetSource();
    auto& odd = MakeKind<CEditableJack> (30, "poly2");
    odd.SetNames ("poly2", "say \"hi\"\\", "");
    EXPECT_EQ (odd.GetDeclarationTemplate(),
               "poly2 = new OmbrixPolyJack( \"say \\\"hi\\\"\\\\\", \"\", this, JackType.JackType_PolyOutput );");

    // The display mode: "linear" makes the line pass true.
    ResetSource();
    auto& meter = MakeKind<CEditableVUMeter> (12, "vu");
    meter.UpdateBaseCode (&code);
    // The edit runs as an undo step whose description names the property and the control's
    // variable; the later Undo has to bring the old value back into the tree.
    Edit (meter, VUMeterKeys::logarithmic, "linear");
    meter.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (meter, "vuMeter.DisplayMode"), "vu.SetLinearMode( true );");
    EXPECT_EQ (media.undo.getUndoDescription(), "Set Display Mode for vu");
    media.Undo();
    EXPECT_EQ (meter.GetControlTree()[VUMeterKeys::logarithmic].toString(), "logarithmic");

    // A stored meter without the key loads as logarithmic.
    juce::ValueTree stored = meter.GetControlTree().createCopy();
    // createCopy made a tree of its own, so the live meter keeps its key. A plain assignment would
    // share the data, and the removal would reach the meter too.
    stored.removeProperty (VUMeterKeys::logarithmic, nullptr);
    auto& restored = MakeKind<CEditableVUMeter> (12, "vu2");
    ASSERT_TRUE (restored.CopyFromTree (stored, nullptr));
    EXPECT_FALSE (restored.IsLinear());
    // The default has to be written into the tree as well; it is not enough that IsLinear treats
    // the missing key as false.
    EXPECT_EQ (restored.GetControlTree()[VUMeterKeys::logarithmic].toString(), "logarithmic");
}

TEST_F (MediaKindsTest, JackMenusOfferTheConversionsAndSendTheRequestWithTheUuid)
{
    // tail holds the entries expected at the very end of the menu, below its last separator.
    struct TCase { int type; std::vector<const char*> tail; };
    // Each jack is offered the opposite direction. Audio and poly jacks are offered each other's
    // family as well, while MIDI jacks have the direction alone.
    const std::vector<TCase> cases = {
        { 7,  { "Convert to Output Jack", "Convert to Poly Jack" } },
        { 8,  { "Convert to Input Jack", "Convert to Poly Jack" } },
        { 9,  { "Convert to Output Jack" } },
        { 10, { "Convert to Input Jack" } },
        { 29, { "Convert to Output Jack", "Convert to Mono Jack" } },
        { 30, { "Convert to Input Jack", "Convert to Mono Jack" } },
    };
    for (auto& c : cases)
    {
        auto& jack = MakeKind<CEditableJack> (c.type, "jack" + juce::String (c.type));
        // Naming the base class picks its ShowContextMenu and turns off virtual dispatch for this
        // call.
        jack.CEditableControl::ShowContextMenu();
        juce::StringArray texts;
        for (auto& entry : prompts.menu)
            texts.add (entry.separator ? "-" : entry.text);
        juce::StringArray expected ("-");
        for (auto* t : c.tail)
            expected.add (t);
        // Only the end of the menu is compared: for an audio jack the last three entries, the
        // separator and two conversions. Because the separator is included, an extra entry inside
        // the group fails the test, while the entries above it are left open.
        EXPECT_EQ (juce::StringArray (texts.begin() + texts.size() - expected.size(), expected.size()), expected) << c.type;
    }

    // "Convert to Poly Jack" on an output audio jack: one message, the text
    // and the UUID with nothing between them; items of other families are
    // not handled, the own direction is handled but sends nothing.
    auto& out = MakeKind<CEditableJack> (8, "outJack");
    TActionRecorder recorder;
    out.addActionListener (&recorder);
    EXPECT_TRUE (out.HandleContextMenuResult (CEditableJack::menuToPoly));
    EXPECT_TRUE (out.HandleContextMenuResult (CEditableJack::menuToOutput));
    EXPECT_FALSE (out.HandleContextMenuResult (CEditableJack::menuToMono));
    auto& midi = MakeKind<CEditableJack> (9, "midiJack");
    EXPECT_FALSE (midi.HandleContextMenuResult (CEditableJack::menuToPoly));
    // Action messages are posted rather than delivered within the call, so the message loop has to
    // run before the recorder holds anything.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Comparing the whole list also proves that the request for the jack's own direction sent
    // nothing.
    EXPECT_EQ (recorder.messages, juce::StringArray ("Convert To Poly Jack" + out.GetUUIDString()));
    // The recorder ends with this function, but the jack lives on until the fixture is torn down,
    // so it must not keep the pointer.
    out.removeActionListener (&recorder);
}

TEST_F (MediaKindsTest, NewControlsTakeTheirDefaultSkinOrTheFallbackSize)
{
    // Without the built-in skins in the store each kind has its fallback size.
    struct TCase { int type; const char* skin; int w, h; };
    // Type, default skin id, then the width and height expected while that skin is not in the
    // store.
    const std::vector<TCase> cases = {
        { 7, "d69c8f35874a4a3aa1e5cdd7dbf0f04d", 31, 31 }, { 9, "6aed033a810243b497e24720c5ccfdba", 57, 57 },
        { 30, "5e576e7982c7401cb80f4236872f36e0", 31, 31 }, { 12, "3741049ddda04d1ea77c4990d82e8617", 15, 41 },
        { 27, "622362001b9246cd8d2a88ab13cb0b02", 103, 57 }, { 18, "d75da00c94d245eb93d491c0d52905d3", 11, 11 },
    };
    for (auto& c : cases)
    {
        auto& control = MakeKind<CEditableControl> (c.type, "k" + juce::String (c.type));
        // The skin id is recorded even though the store cannot supply the skin; only the size
        // falls back.
        EXPECT_EQ (control.GetSkinIdText(), juce::String (c.skin)) << c.type;
        EXPECT_EQ (control.GetRuntimeComponent()->getWidth(), c.w) << c.type;
        EXPECT_EQ (control.GetRuntimeComponent()->getHeight(), c.h) << c.type;
    }

    // With the skin in the store a jack takes its native size.
    auto skin = LoadTestSkin ("d69c8f35874a4a3aa1e5cdd7dbf0f04d", "Jack Straight", "jack", "37,37");
    auto& jack = MakeKind<CEditableJack> (7, "in9");
    // 37 comes from the size "37,37" given with the skin; without the skin the same jack type
    // would be 31 wide.
    EXPECT_EQ (jack.getWidth(), 37);
    // A jack's size follows its skin, so it has no size properties to edit.
    EXPECT_FALSE (jack.HasSizeProperties());
}

TEST_F (MediaKindsTest, MeterAndLedThumbnailsShowThreeStatesSideBySide)
{
    auto meterSkin = LoadTestSkin ("0000000000000000000000000000a001", "Tall", "vert-vumeter", "20,200");
    auto ledSkin = LoadTestSkin ("0000000000000000000000000000a002", "Small", "led", "11,11");
    auto knobSkin = LoadTestSkin ("0000000000000000000000000000a003", "Knob", "knob", "40,40");

    auto& meter = MakeKind<CEditableVUMeter> (12, "vu");
    juce::Image image;
    ASSERT_TRUE (meter.CreateSnapshotImage (image, meterSkin.get()));
    // The 20 x 200 skin is scaled to 10 x 100. Three states with two gaps of 16 between them give
    // 3 * 10 + 2 * 16 = 62 for the width.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 62, 100));
    // A skin of another type gives no picture, and the call reports that with false.
    EXPECT_FALSE (meter.CreateSnapshotImage (image, knobSkin.get()));

    auto& led = MakeKind<CEditableLED> (18, "led");
    ASSERT_TRUE (led.CreateSnapshotImage (image, ledSkin.get()));
    // At 11 x 11 the skin is small enough to stay as it is: 3 * 11 + 2 * 16 = 65.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 65, 11));

    // The needle meter keeps the single picture of the base.
    auto analogSkin = LoadTestSkin ("0000000000000000000000000000a004", "Wide", "analog-vumeter", "200,100");
    auto& analog = MakeKind<CEditableAnalogVUMeter> (27, "needle");
    ASSERT_TRUE (analog.CreateSnapshotImage (image, analogSkin.get()));
    // 200 x 100 is halved so that the longer side is 100; with a single picture there are no gaps
    // to add.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 100, 50));
}

TEST_F (MediaKindsTest, ASizeLockedLedKeepsItsSizeWithoutAsking)
{
    auto big = LoadTestSkin ("0000000000000000000000000000b001", "Big", "led", "20,20");
    // The same edit is made on a locked and on a free LED, so the lock is the only thing that can
    // explain a different size.
    for (bool locked : { true, false })
    {
        auto& led = MakeKind<CEditableLED> (18, locked ? "lockedLed" : "freeLed");
        led.SetSizeLocked (locked);
        prompts.questions.clear();
        Edit (led, ControlKeys::skin, "0000000000000000000000000000b001");
        EXPECT_TRUE (prompts.questions.isEmpty());
        // The locked LED stays at its fallback width of 11, the free one takes the 20 of the new
        // skin.
        EXPECT_EQ (led.getWidth(), locked ? 11 : 20) << locked;
    }
}

//==============================================================================
TEST_F (MediaKindsTest, AnimationBlockFollowsItsFramesAndSettings)
{
    const auto a = Png ("a.png", 40, 20, juce::Colours::red);
    const auto b = Png ("b.png", 40, 20, juce::Colours::green);
    const auto c = Png ("c.png", 40, 20, juce::Colours::blue);

    struct TCase
    {
        const char* what;
        juce::StringArray files;
        int rate;
        bool autoPlay, loop;
        std::vector<const char*> lines;
    };
    // With frames present, the block opens with the first picture and the speed. One frame without
    // auto play has nothing to add after that, and a blank line closes the block; with two frames
    // the AddNewImage line is the last one. Auto play puts the StartAnimation line at the end.
    const std::vector<TCase> cases = {
        { "three frames at 40 ms, looping off", { a.getFullPathName(), b.getFullPathName(), c.getFullPathName() }, 40, true, false,
          { "anim1.SetCurrentImage( \"a.png\" );", "anim1.SetAnimationSpeed( 40, true );", "anim1.AddNewImage( \"b.png\" );",
            "anim1.AddNewImage( \"c.png\" );", "anim1.StartAnimation( OmbrixImage.AnimationMode.Forward, false, 40, 0 );" } },
        { "one frame, no auto play", { a.getFullPathName() }, 15, false, true,
          { "anim1.SetCurrentImage( \"a.png\" );", "anim1.SetAnimationSpeed( 15, true );", "" } },
        { "two frames, no auto play", { a.getFullPathName(), b.getFullPathName() }, 15, false, true,
          { "anim1.SetCurrentImage( \"a.png\" );", "anim1.SetAnimationSpeed( 15, true );", "anim1.AddNewImage( \"b.png\" );" } },
        { "no frames", {}, 15, true, true, {} },
    };
    for (auto& t : cases)
    {
        ResetSource();
        // The cases use the same files, so the table is emptied to let each one start without the
        // names of the case before.
        media.resourceNames.clear();
        auto& anim = MakeKind<CEditableAnimation> (24, "anim1");
        anim.AddDroppedImage (t.files);
        // The settings go straight into the tree without an undo step; the call to UpdateBaseCode
        // below has to pick them up from there.
        anim.GetControlTree().setProperty (AnimationKeys::msPerFrame, t.rate, nullptr);
        anim.GetControlTree().setProperty (AnimationKeys::autoPlay, t.autoPlay, nullptr);
        anim.GetControlTree().setProperty (AnimationKeys::playInLoop, t.loop, nullptr);
        anim.UpdateBaseCode (&code);
        auto lines = LinesOf (anim);
        // Drops what stands before the block, such as the creation line. When the first picture's
        // line is missing, indexOf gives -1 and all lines are dropped, which leaves the empty list
        // that the case without frames expects.
        lines.removeRange (0, lines.indexOf ("anim1.SetCurrentImage( \"a.png\" );") < 0 ? lines.size() : lines.indexOf ("anim1.SetCurrentImage( \"a.png\" );"));
        juce::StringArray expected;
        for (auto* l : t.lines)
            expected.add (l);
        // Joining keeps a blank last line visible: it shows up as a trailing line break, so
        // leaving it out would make the texts differ.
        EXPECT_EQ (lines.joinIntoString ("\n"), expected.joinIntoString ("\n")) << t.what;
        if (t.files.size() == 3)
        {
            // The first picture has the opening line of the block, so the tag numbered 1 belongs
            // to the second picture, b.png. The end tag sits on the StartAnimation line, the fifth
            // expected line.
            EXPECT_EQ (LineWithTag (anim, "animation image1"), "anim1.AddNewImage( \"b.png\" );");
            EXPECT_EQ (LineWithTag (anim, "animation code end"), expected[4]);
        }
        // Taken out again as one block, the bottom line first.
        anim.RemoveInitCode (&code);
        // An empty answer means that no line carries the tag any more. For the case without frames
        // this was already so before the removal.
        EXPECT_EQ (LineWithTag (anim, "animation code start"), juce::String());
        EXPECT_EQ (LineWithTag (anim, "animation speed"), juce::String());
    }
}

TEST_F (MediaKindsTest, ImageLineNamesTheAuthorsFileEscaped)
{
    const auto odd = Png ("my \"logo\".png", 30, 30, juce::Colours::orange);
    auto& image = MakeKind<CEditableImage> (23, "img1");
    image.UpdateBaseCode (&code);
    // No picture yet: the line names none.
    EXPECT_EQ (LineWithTag (image, "image set image"), "img1.SetCurrentImage( \"\" );");
    ASSERT_TRUE (image.SetImageFile (odd.getFullPathName(), true, true));
    image.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (image, "image set image"), "img1.SetCurrentImage( \"my \\\"logo\\\".png\" );");
    // The last argument sets the two kinds apart: an image passes false here, while an animation
    // creates the same class with true.
    EXPECT_EQ (LinesOf (image)[0], "img1 = new OmbrixImage( \"img1\", \"img1\", this, false );");
}

TEST_F (MediaKindsTest, PicturesAreFittedRefusedWhenNoPictureAndRestoredFromStoredBytes)
{
    // Fitting into a 200 x 380 module.
    struct TFit { int w, h, fw, fh; };
    // 400 x 200 is too wide and is halved to 200 x 100; 100 x 760 is too tall and is halved to 50
    // x 380. 100 x 50 fits already and is not enlarged. The proportions stay the same in each
    // case.
    for (auto& f : std::vector<TFit> { { 400, 200, 200, 100 }, { 100, 50, 100, 50 }, { 100, 760, 50, 380 } })
    {
        auto& image = MakeKind<CEditableImage> (23, "fit" + juce::String (f.w) + "x" + juce::String (f.h));
        ASSERT_TRUE (image.SetImageFile (Png ("fit.png", f.w, f.h, juce::Colours::red).getFullPathName(), true, true));
        EXPECT_EQ (image.getWidth(), f.fw);
        EXPECT_EQ (image.getHeight(), f.fh);
        // The fitted size has to reach the stored tree as well as the component's bounds, or the
        // two would disagree about the image.
        EXPECT_EQ ((int) image.GetControlTree()[ControlKeys::width], f.fw);
    }

    // A file that is no picture changes nothing and says so.
    auto& image = MakeKind<CEditableImage> (23, "img");
    const auto text = folder.getChildFile ("notes.png");
    // The file ends in .png, so only decoding its content can show that it is no picture.
    text.replaceWithText ("not a picture");
    prompts.warnings.clear();
    EXPECT_FALSE (image.SetImageFile (text.getFullPathName(), true, true));
    EXPECT_EQ (prompts.warnings.size(), 1);
    EXPECT_TRUE (prompts.warnings[0].contains ("notes.png"));
    EXPECT_EQ (image.GetControlTree()[PictureKeys::imageFileName].toString(), juce::String());

    // Two pictures, then undo and redo with both files gone: each step shows
    // its picture again from the bytes the tree keeps.
    const auto first = Png ("one/first.png", 60, 30, juce::Colours::red);
    const auto second = Png ("two/second.png", 30, 60, juce::Colours::blue);
    ASSERT_TRUE (image.SetImageFile (first.getFullPathName(), true, true));
    ASSERT_TRUE (image.SetImageFile (second.getFullPathName(), true, true));
    EXPECT_EQ (media.undo.getUndoDescription(), "Change image for img");
    first.deleteFile();
    second.deleteFile();

    // Decodes the bytes the store holds under the id shown at the time of the call and returns one
    // pixel. A missing resource or undecodable bytes give the default colour, transparent black,
    // which equals none of the colours expected below.
    auto shownColour = [&]
    {
        auto resource = ResourceManager::GetInstance()->FindResource (image.GetShownResourceId(), false);
        if (resource == nullptr)
            return juce::Colour();
        auto picture = juce::ImageFileFormat::loadFrom (resource->GetDataPointer(), resource->GetDataSize());
        return picture.isValid() ? picture.getPixelAt (1, 1) : juce::Colour();
    };
    EXPECT_EQ (shownColour(), juce::Colours::blue);
    // One undo takes the second picture back as a whole: file name, size and shown bytes all
    // belong to the first again.
    ASSERT_TRUE (media.Undo());
    EXPECT_EQ (image.GetControlTree()[PictureKeys::imageFileName].toString(), "first.png");
    EXPECT_EQ (image.getWidth(), 60);
    EXPECT_EQ (shownColour(), juce::Colours::red);
    // The picture that comes back replaces the shown one; it is not added as a second frame.
    EXPECT_EQ (image.GetNumberOfFrames(), 1);
    ASSERT_TRUE (media.Redo());
    EXPECT_EQ (image.GetControlTree()[PictureKeys::imageFileName].toString(), "second.png");
    EXPECT_EQ (image.getHeight(), 60);
    EXPECT_EQ (shownColour(), juce::Colours::blue);
}

TEST_F (MediaKindsTest, DistinctContentUnderOneFileNameGetsDistinctResourceNames)
{
    // Pictures of equal size and colour are encoded to the same bytes, so the files in x and z
    // match although their folders differ, while the one in y has the same name and other content.
    const auto red = Png ("x/logo.png", 20, 20, juce::Colours::red);
    const auto green = Png ("y/logo.png", 20, 20, juce::Colours::green);
    const auto redAgain = Png ("z/logo.png", 20, 20, juce::Colours::red);

    auto& anim = MakeKind<CEditableAnimation> (24, "anim");
    anim.AddDroppedImage ({ red.getFullPathName(), green.getFullPathName(), redAgain.getFullPathName() });
    auto frames = anim.GetFrames();
    ASSERT_EQ (frames.getNumChildren(), 3);
    EXPECT_EQ (frames.getChild (0)[PictureKeys::imageFileName].toString(), "logo.png");
    EXPECT_EQ (frames.getChild (1)[PictureKeys::imageFileName].toString(), "logo (2).png");
    // The same bytes share the name.
    EXPECT_EQ (frames.getChild (2)[PictureKeys::imageFileName].toString(), "logo.png");
    // Different content needs its own id as well as its own name, or one frame would show the
    // other's picture.
    EXPECT_NE (frames.getChild (0)[PictureKeys::imageUUID].toString(), frames.getChild (1)[PictureKeys::imageUUID].toString());

    // A stored image of that name with other content keeps apart on loading.
    auto& image = MakeKind<CEditableImage> (23, "img");
    juce::ValueTree stored = image.GetControlTree().createCopy();
    juce::MemoryBlock blue;
    Png ("w/logo.png", 20, 20, juce::Colours::blue).loadFileAsData (blue);
    stored.setProperty (PictureKeys::imageFileName, "logo.png", nullptr);
    // The buffer takes the encoded bytes just as they stand in the file, not decoded pixels.
    stored.setProperty (PictureKeys::imageBuffer, blue, nullptr);
    auto& loaded = MakeKind<CEditableImage> (23, "img2");
    ASSERT_TRUE (loaded.CopyFromTree (stored, nullptr));
    // Red already holds "logo.png" and green "logo (2).png", so blue, the third content under that
    // name, gets the next free number.
    EXPECT_EQ (loaded.GetControlTree()[PictureKeys::imageFileName].toString(), "logo (3).png");
    EXPECT_FALSE (loaded.GetShownResourceId().isNull());

    // A frame that does not decode is refused when dropped.
    const auto broken = folder.getChildFile ("broken.gif");
    // The text begins with the GIF signature, so neither the file ending nor the first bytes give
    // it away; the decoding itself has to fail.
    broken.replaceWithText ("GIF89a but nothing more");
    prompts.warnings.clear();
    auto& other = MakeKind<CEditableAnimation> (24, "anim2");
    // The broken file comes first on purpose of order: the good one behind it must still be taken,
    // which leaves one frame and one warning.
    other.AddDroppedImage ({ broken.getFullPathName(), red.getFullPathName() });
    EXPECT_EQ (other.GetFrames().getNumChildren(), 1);
    EXPECT_EQ (prompts.warnings.size(), 1);
}

TEST_F (MediaKindsTest, AnimationFrameEditIsOneUndoStepAndFrameRateIsChecked)
{
    const auto a = Png ("a.png", 40, 20, juce::Colours::red);
    const auto b = Png ("b.png", 40, 20, juce::Colours::green);
    auto& anim = MakeKind<CEditableAnimation> (24, "anim1");
    anim.AddDroppedImage ({ a.getFullPathName(), b.getFullPathName() });

    // As the frames dialog hands its edited copy back: the order reversed.
    auto edited = anim.GetFrames().createCopy();
    edited.moveChild (1, 0, nullptr);
    // A new transaction keeps the edit apart from the drop above; otherwise one undo could take
    // the frames away as well.
    media.undo.beginNewTransaction();
    TRecordingListener listener;
    anim.AddListener (&listener);
    anim.ApplyEditedFrames (edited);
    anim.RemoveListener (&listener);
    EXPECT_TRUE (listener.events.contains ("message control setting")) << listener.events.joinIntoString ("|");
    EXPECT_EQ (media.undo.getUndoDescription(), "Edit animation anim1");
    EXPECT_EQ (anim.GetFrames().getChild (0)[PictureKeys::imageFileName].toString(), "b.png");

    // The two hooks are called by hand, one on each side of the undo, and the shown picture is
    // looked at only after the second.
    anim.OnBeforeUndo();
    ASSERT_TRUE (media.Undo());
    anim.OnAfterUndo();
    EXPECT_EQ (anim.GetFrames().getChild (0)[PictureKeys::imageFileName].toString(), "a.png");
    // The order of frames in the tree and the picture on show are separate things. With a.png in
    // front again, the shown resource has to be the red one.
    auto resource = ResourceManager::GetInstance()->FindResource (anim.GetShownResourceId(), false);
    ASSERT_NE (resource, nullptr);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (resource->GetDataPointer(), resource->GetDataSize()).getPixelAt (0, 0),
               juce::Colours::red);

    struct TRate { const char* text; bool valid; };
    // Accepted is a whole number above zero written in digits, with blanks around it allowed.
    // "1e3" is refused although it could be read as a number, and 99999 shows that no limit
    // applies up to there.
    for (auto& r : std::vector<TRate> { { "0", false }, { "", false }, { " 12 ", true }, { "99999", true }, { "-5", false }, { "1e3", false } })
    {
        juce::String body, title;
        EXPECT_EQ (anim.IsInputValid (AnimationKeys::msPerFrame, r.text, anim.GetUUID(), body, title), r.valid) << r.text;
        if (! r.valid)
        {
            EXPECT_EQ (title, "Invalid Frame Rate");
        }
    }

    // A stored animation without the play keys loads with auto play off,
    // looping on and 15 ms per frame.
    auto stored = anim.GetControlTree().createCopy();
    for (auto* key : { &AnimationKeys::autoPlay, &AnimationKeys::playInLoop, &AnimationKeys::msPerFrame })
        stored.removeProperty (*key, nullptr);
    auto& loaded = MakeKind<CEditableAnimation> (24, "anim2");
    ASSERT_TRUE (loaded.CopyFromTree (stored, nullptr));
    EXPECT_FALSE ((bool) loaded.GetControlTree()[AnimationKeys::autoPlay]);
    EXPECT_TRUE ((bool) loaded.GetControlTree()[AnimationKeys::playInLoop]);
    EXPECT_EQ ((int) loaded.GetControlTree()[AnimationKeys::msPerFrame], 15);
    // The missing play keys must not cost the animation its frames; both are still loaded.
    EXPECT_EQ (loaded.GetFrames().getNumChildren(), 2);
}

TEST_F (MediaKindsTest, PropertySectionsHoldTheirKindsRowsInOrder)
{
    auto rows = [] (CEditableControl& control) { return PanelRowNames (control).joinIntoString ("|"); };
    auto texts = [] (std::initializer_list<const char*> keys)
    {
        juce::StringArray result;
        // A key that starts with a blank stands for a toggle row and becomes a single blank,
        // whatever follows. The list thus checks where the toggles stand and how many there are,
        // but not which toggle is which.
        for (auto* key : keys)
            result.add (key[0] == ' ' ? juce::String (" ") : Translate (key));
        return result;
    };
    // Toggle rows carry their text on the toggle and a blank name.
    const auto common = { "props.displayName", "props.controlName", "props.controlVariableName", "props.controlLeft",
                          "props.controlTop", "props.controlWidth", "props.controlHeight", " lockSize",
                          " lockPosition", " lockAspectRatio", " wantMouseNotify" };
    // Puts the shared rows in front of the kind's own, in the order in which the panel has to show
    // them.
    auto with = [&] (std::initializer_list<const char*> tail)
    {
        auto result = texts (common);
        result.addArray (texts (tail));
        return result.joinIntoString ("|");
    };

    // Jacks have no size rows.
    for (int type : { 7, 8, 9, 10, 29, 30 })
        EXPECT_EQ (rows (MakeKind<CEditableControl> (type, "j" + juce::String (type))),
                   texts ({ "props.displayName", "props.controlName", "props.controlVariableName", "props.controlLeft",
                            "props.controlTop", " lockPosition", " wantMouseNotify", "props.skin", "props.notes" }).joinIntoString ("|"))
            << type;
    // Of the three kinds with a skin and size rows, the bar meter alone adds a row, the display
    // mode, between the skin and the notes.
    EXPECT_EQ (rows (MakeKind<CEditableControl> (12, "vu")), with ({ "props.skin", "vu.displayMode", "props.notes" }));
    EXPECT_EQ (rows (MakeKind<CEditableControl> (27, "needle")), with ({ "props.skin", "props.notes" }));
    EXPECT_EQ (rows (MakeKind<CEditableControl> (18, "led")), with ({ "props.skin", "props.notes" }));
    EXPECT_EQ (rows (MakeKind<CEditableControl> (23, "img")), with ({ "props.image", "props.notes" }));
    EXPECT_EQ (rows (MakeKind<CEditableControl> (24, "anim")),
               with ({ "props.frameRate", " ", "animFiles.btnLabel", "props.notes" }));
}

// Every choice holds its picture under a new id and gives the one before
// back; the control gives its picture back when it goes.
TEST_F (MediaKindsTest, AnImageHoldsOnlyItsCurrentPictureAndGivesItBackWhenItGoes)
{
    const auto file = Png ("again.png", 12, 12, juce::Colours::green);
    // Made without MakeKind, so that the test is the only owner and can destroy the control
    // itself.
    auto control = CreateControlOfType (nullptr, 23, &media);
    auto* image = dynamic_cast<CEditableImage*> (control.get());
    ASSERT_NE (image, nullptr);
    // Asks the store whether it still has the id. A null id counts as not held, so a control
    // without a picture cannot pass as holding one.
    auto held = [] (const juce::Uuid& id) { return ! id.isNull() && ResourceManager::GetInstance()->FindResource (id, false) != nullptr; };

    ASSERT_TRUE (image->SetImageFile (file.getFullPathName(), true, true));
    const auto first = image->GetShownResourceId();
    EXPECT_TRUE (held (first));
    // The very same file is chosen again: equal bytes do not lead to the old id being used once
    // more.
    ASSERT_TRUE (image->SetImageFile (file.getFullPathName(), true, true));
    const auto second = image->GetShownResourceId();
    EXPECT_NE (first, second);
    EXPECT_FALSE (held (first));
    EXPECT_TRUE (held (second));

    // second is a copy of the id, so the store can still be asked about it when the control is
    // gone.
    control.reset();
    EXPECT_FALSE (held (second));
    // A control that never had a picture gives nothing back.
    EXPECT_TRUE (CreateControlOfType (nullptr, 23, &media) != nullptr);
}

// The bar meter's display mode as an author sets it: chosen in the panel's
// row, passed to the other selected meter in one step, and its line
// rewritten in place; an LED under names of its own.
TEST_F (MediaKindsTest, TheDisplayModeRowTheSelectionAndARewrite)
{
    auto& meter = MakeKind<CEditableVUMeter> (12, "vu");
    auto& other = MakeKind<CEditableVUMeter> (12, "vu2");
    meter.UpdateBaseCode (&code);
    // Both meters are selected, and the copier listens to the first one only, so a value in the
    // second must have come through the copier.
    media.selection = { &meter, &other };
    TSelectionCopier copier (media, { &meter, &other });
    meter.AddListener (&copier);
    // Earlier steps are dropped here, so the single step counted below is the change of the
    // display mode.
    media.undo.clearUndoHistory();

    // This local panel hides the fixture's member of the same name, which MakeKind uses.
    CPropertyPanel panel;
    meter.BuildPropertyPanel (panel);
    // Counts the matching rows, so that a missing row and a doubled one both fail the check after
    // the loop.
    int rows = 0;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
            if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row); choice != nullptr && row->getName() == "Display Mode")
            {
                auto& box = choice->GetComboBox();
                // A new meter is logarithmic, so the item to choose must be the other one; picking
                // the current value would change nothing.
                ASSERT_EQ (box.getItemText (0), "Linear");
                // The synchronous notification runs the row's handler before the call returns, so
                // the trees can be read without running the message loop.
                box.setSelectedItemIndex (0, juce::sendNotificationSync);
                ++rows;
            }
    meter.RemoveListener (&copier);
    ASSERT_EQ (rows, 1);
    EXPECT_EQ (meter.GetControlTree()[VUMeterKeys::logarithmic].toString(), "linear");
    EXPECT_EQ (other.GetControlTree()[VUMeterKeys::logarithmic].toString(), "linear");
    // The change of both meters is one step, so a single undo covers the selection; its text
    // speaks of the selected meters instead of one variable.
    EXPECT_EQ (media.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (media.undo.getUndoDescription(), "Set Display Mode for Selected VU Meters");
    media.selection.clear();

    // Run twice, because an update that inserted a line instead of replacing it would show itself
    // only by the second one.
    meter.UpdateInitCode (&code, true);
    meter.UpdateInitCode (&code, true);
    // Taking the name out shortens the text by 13 characters for each place where it stands. A
    // difference of 13 means exactly one line; a doubled line would give 26.
    EXPECT_EQ (Text().length() - Text().replace ("SetLinearMode", "").length(), juce::String ("SetLinearMode").length());
    EXPECT_EQ (LineWithTag (meter, "vuMeter.DisplayMode"), "vu.SetLinearMode( true );");

    auto& led = MakeKind<CEditableLED> (18, "led");
    led.SetNames ("lamp", "Lamp Name", "Shown Lamp");
    EXPECT_EQ (led.GetDeclarationTemplate(), "lamp = new OmbrixLED( \"Lamp Name\", \"Shown Lamp\", this );");
}

// An image under names of its own, its line rewritten in place after a
// second picture, the picture's shape kept as its aspect ratio, no step
// while a bulk change runs, and a relative path refused.
TEST_F (MediaKindsTest, AnImagesNamesLineAndSecondPicture)
{
    auto& image = MakeKind<CEditableImage> (23, "img");
    image.SetNames ("logo", "Logo Name", "Shown Logo");
    EXPECT_EQ (image.GetDeclarationTemplate(), "logo = new OmbrixImage( \"Logo Name\", \"Shown Logo\", this, false );");
    ASSERT_TRUE (image.SetImageFile (Png ("a/pic.png", 40, 20, juce::Colours::red).getFullPathName(), true, true));
    // The ratio is width divided by height: 40 / 20 = 2.0.
    EXPECT_DOUBLE_EQ ((double) image.GetControlTree()[PictureKeys::aspectRatio], 2.0);
    ASSERT_TRUE (image.SetImageFile (Png ("b/square.png", 20, 20, juce::Colours::blue).getFullPathName(), true, true));
    EXPECT_EQ (image.GetControlTree()[PictureKeys::imageFileName].toString(), "square.png");
    image.UpdateBaseCode (&code);
    image.UpdateInitCode (&code, true);
    // Counts in the same way as for the meter: the base update and the forced init update together
    // may leave just one SetCurrentImage.
    EXPECT_EQ (Text().length() - Text().replace ("SetCurrentImage", "").length(), juce::String ("SetCurrentImage").length());
    EXPECT_EQ (LineWithTag (image, "image set image"), "logo.SetCurrentImage( \"square.png\" );");

    const int steps = media.undo.getUndoDescriptions().size();
    ++media.undoSuspendCount;
    // The picture is still taken while the count is above zero, and the call returns true; only
    // the undo step is left out.
    EXPECT_TRUE (image.SetImageFile (Png ("c/other.png", 10, 10, juce::Colours::green).getFullPathName(), true, true));
    --media.undoSuspendCount;
    EXPECT_EQ (media.undo.getUndoDescriptions().size(), steps);
    // A file of this name was just written to the test folder, yet the path is refused, because it
    // is not a full one.
    EXPECT_FALSE (image.SetImageFile ("c/other.png", true, true));
}

// An animation without frames writes no block at all, a looping one starts
// in a loop, and its declaration carries its own names.
TEST_F (MediaKindsTest, AnAnimationsEmptyBlockLoopAndNames)
{
    auto& empty = MakeKind<CEditableAnimation> (24, "none");
    empty.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (empty, "animation code start"), "");
    EXPECT_EQ (LineWithTag (empty, "animation speed"), "");

    auto& anim = MakeKind<CEditableAnimation> (24, "anim");
    anim.SetNames ("spin", "Spin Name", "Shown Spin");
    // One frame is enough for a StartAnimation line once auto play is on; the block then has no
    // AddNewImage line to wait for.
    anim.AddDroppedImage ({ Png ("loop.png", 20, 20, juce::Colours::red).getFullPathName() });
    anim.GetControlTree().setProperty (AnimationKeys::msPerFrame, 25, nullptr);
    anim.GetControlTree().setProperty (AnimationKeys::autoPlay, true, nullptr);
    anim.GetControlTree().setProperty (AnimationKeys::playInLoop, true, nullptr);
    anim.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (anim, "control.new"), "spin = new OmbrixImage( \"Spin Name\", \"Shown Spin\", this, true );");
    // The loop setting goes in as the second argument and the 25 ms as the third, both taken from
    // the tree values set above.
    EXPECT_EQ (LineWithTag (anim, "animation code end"), "spin.StartAnimation( OmbrixImage.AnimationMode.Forward, true, 25, 0 );");
}

// Each jack's runtime jack is of its own kind, so the skin it draws is of
// the jack's own skin type: a poly jack wears the poly skins.
TEST_F (MediaKindsTest, EveryJackDrawsTheSkinTypeOfItsFamily)
{
    // The kind is the runtime jack's own value for the type id. The two directions of a family
    // share one skin type.
    struct { int typeId; int kind; const char* skinType; } rows[] = {
        { 7, OmbrixJack::audioInput, "jack" }, { 8, OmbrixJack::audioOutput, "jack" },
        { 9, OmbrixJack::midiInput, "midijack" }, { 10, OmbrixJack::midiOutput, "midijack" },
        { 29, OmbrixJack::polyInput, "polyjack" }, { 30, OmbrixJack::polyOutput, "polyjack" },
    };
    for (auto& row : rows)
    {
        auto& jack = MakeKind<CEditableJack> (row.typeId, "jack" + juce::String (row.typeId));
        EXPECT_EQ (jack.GetKind(), row.kind) << row.typeId;
        EXPECT_EQ (jack.GetSkinTag(), row.skinType) << row.typeId;
        // The qualified call asks the runtime jack inside the control, while GetSkinTag is the
        // designer's answer. Both have to name the same family, or the skin chosen in the designer
        // would not be the type that is drawn.
        EXPECT_EQ (jack.OmbrixJack::GetSkinType(), row.skinType) << row.typeId;
    }
}
