#include "RackBench.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "support/TestSupport.h"
#include "runtime/controls/SkinFixtures.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
// A catalog over a fixture folder of pictures, with a download state the
// test sets and the web client's messages posted by the test.
struct FixtureCatalog : public TableRackCatalog
{
    FixtureCatalog()
    {
        folder.createDirectory();
        TRackProduct product;
        product.productID = "77";
        product.name = "Phaser";
        product.fullyQualifiedPackage = "com/maker/Phaser";
        product.placeholderID = "img-77";
        AddProduct (product);
    }
    ~FixtureCatalog() override { folder.deleteRecursively(); }

    bool GetImage (const TRackProduct&, const juce::String& imageID, juce::Image& image, bool) override
    {
        const auto file = folder.getChildFile (imageID + ".png");
        if (! file.existsAsFile())
            return false;
        image = juce::ImageFileFormat::loadFrom (file);
        return image.isValid();
    }
    // Puts the picture into the folder, as a finished download does.
    void Arrive (const juce::String& imageID)
    {
        juce::Image picture (juce::Image::RGB, 40, 30, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::orange);
        juce::FileOutputStream out (folder.getChildFile (imageID + ".png"));
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
    bool IsProductDownloading (const juce::String& id) override { return id == downloading; }
    int GetDownloadPercent (const juce::String&) override { return percent; }
    juce::ActionBroadcaster* GetDownloadBroadcaster() override { return &web; }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("trellane-placeholder-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    juce::ActionBroadcaster web;
    juce::String downloading;
    int percent = 0;
};

juce::ValueTree JackEntry (const juce::String& type, std::initializer_list<juce::NamedValueSet::NamedValue> properties)
{
    juce::ValueTree tree (type);
    for (auto& p : properties)
        tree.setProperty (p.name, p.value, nullptr);
    return tree;
}

juce::ValueTree Info (int width, int height)
{
    return juce::ValueTree ("missingInfo", { { "NumJacks", 99 }, { "packageName", "com/maker/Phaser" },
                                             { "width", width }, { "height", height } });
}

struct PlaceholderBench
{
    PlaceholderBench() { bench.cabinet.SetCatalog (&catalog); }
    ~PlaceholderBench() { bench.cabinet.SetCatalog (nullptr); }

    std::unique_ptr<MissingModule> Make (const juce::ValueTree& info, bool expectBuilt = true)
    {
        auto placeholder = std::make_unique<MissingModule> (&bench.objects, "000000000000000000000000000000b7");
        EXPECT_EQ (placeholder->BuildPlaceholderPanel (info), expectBuilt);
        return placeholder;
    }
    static void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    FixtureCatalog catalog;
    Bench bench;
};

// A module whose controls tell their values, as a Java class does.
class ValueTextModule : public BenchModule
{
public:
    using BenchModule::BenchModule;
    juce::String GetModuleValueText (OmbrixComponent& control) override { return juce::String (control.GetValue(), 1) + " kHz"; }
};

juce::StringArray JacksOf (Module& module)
{
    juce::StringArray out;
    for (int i = 0; i < module.getNumChildComponents(); ++i)
        if (auto* jack = dynamic_cast<OmbrixMultiJack*> (module.getChildComponent (i)))
            out.add (jack->name + " " + juce::String (jack->GetJackKind()) + " " + jack->getBounds().toString());
    return out;
}
}

// Jacks come back in child order whatever their names; a missing size gives
// the kind's square; jacks outside the module and a zero size are refused.
TEST (Placeholders, JacksSizesAndRefusedEntries)
{
    PlaceholderBench b;
    b.Make (Info (0, 360), false);
    b.Make (juce::ValueTree ("missingInfo", { { "width", 100 }, { "height", 360 } }), false);

    auto info = Info (200, 360);
    info.appendChild (JackEntry ("Jack0", { { "x", 1 }, { "y", 2 }, { "w", 30 }, { "h", 31 }, { "name", "in" }, { "type", 0 } }), nullptr);
    info.appendChild (JackEntry ("Plug", { { "x", 10 }, { "y", 50 }, { "name", "out" }, { "type", 1 } }), nullptr);
    info.appendChild (JackEntry ("Jack2", { { "x", 10 }, { "y", 100 }, { "w", 20 }, { "name", "poly" }, { "type", 4 } }), nullptr);
    info.appendChild (JackEntry ("Jack3", { { "x", 10 }, { "y", 150 }, { "h", 9 }, { "name", "midi" }, { "type", 2 } }), nullptr);
    info.appendChild (JackEntry ("Jack4", { { "x", 10 }, { "y", 250 }, { "name", "odd" }, { "type", 9 } }), nullptr);
    info.appendChild (JackEntry ("Jack5", { { "x", -20 }, { "y", 10 }, { "name", "left of it" }, { "type", 0 } }), nullptr);
    info.appendChild (JackEntry ("Jack6", { { "x", 10 }, { "y", 10 }, { "w", 99999 }, { "h", 99999 }, { "name", "huge" }, { "type", 0 } }), nullptr);
    info.appendChild (JackEntry ("Jack7", { { "x", 10 }, { "y", 10 }, { "w", 0 }, { "h", 0 }, { "name", "empty" }, { "type", 0 } }), nullptr);
    auto placeholder = b.Make (info);
    EXPECT_EQ (placeholder->getBounds().getWidth(), 200);
    EXPECT_EQ (JacksOf (*placeholder), juce::StringArray ({ "in 0 1 2 30 31", "out 1 10 50 37 37", "poly 4 10 100 25 25",
                                                            "midi 2 10 150 57 57", "odd 9 10 250 57 57" }));

    // Saved again, the entry keeps the jacks with their sizes, and the class.
    juce::ValueTree again ("missingInfo");
    placeholder->SaveMissingInfo (again);
    EXPECT_EQ ((int) again["NumJacks"], 5);
    EXPECT_EQ (again["packageName"].toString(), "com/maker/Phaser");
    EXPECT_EQ ((int) again["width"], 200);
    EXPECT_EQ (again.getChild (1)["w"].toString(), "37");
    auto rebuilt = b.Make (again);
    EXPECT_EQ (JacksOf (*rebuilt), JacksOf (*placeholder));

    // Two jacks one after the other at one place are saved as one; the same
    // place again after another jack is saved again.
    auto stacked = Info (200, 360);
    for (auto [name, y] : { std::pair<const char*, int> { "a", 10 }, { "b", 10 }, { "c", 60 }, { "d", 10 } })
        stacked.appendChild (JackEntry ("Jack", { { "x", 10 }, { "y", y }, { "name", name }, { "type", 0 } }), nullptr);
    auto stackedPlaceholder = b.Make (stacked);
    juce::ValueTree saved ("missingInfo");
    stackedPlaceholder->SaveMissingInfo (saved);
    juce::StringArray names;
    for (int i = 0; i < saved.getNumChildren(); ++i)
        names.add (saved.getChild (i)["name"].toString());
    EXPECT_EQ (names, juce::StringArray ({ "a", "c", "d" }));
    EXPECT_EQ ((int) saved["NumJacks"], 3);
}

// The picture arrives with the message naming its own id; the bar shows
// its text until a download reports more than nothing.
TEST (Placeholders, PictureMessagesAndDownloadBar)
{
    PlaceholderBench b;
    auto placeholder = b.Make (Info (120, 360));
    EXPECT_FALSE (placeholder->GetPlaceholderImage().isValid());
    // Dark until the picture comes, then the picture under a dark veil.
    auto centre = [&] { return placeholder->createComponentSnapshot (placeholder->getLocalBounds()).getPixelAt (60, 200); };
    EXPECT_EQ (centre().getARGB(), 0xff282828u);
    b.catalog.Arrive ("img-other");
    b.catalog.web.sendActionMessage ("downloaded_image_img-other");
    PlaceholderBench::Pump (50);
    EXPECT_FALSE (placeholder->GetPlaceholderImage().isValid());
    b.catalog.Arrive ("img-77");
    b.catalog.web.sendActionMessage ("downloaded_image_ img-77 ");
    PlaceholderBench::Pump (50);
    EXPECT_TRUE (placeholder->GetPlaceholderImage().isValid());
    const auto veiled = centre();   // orange, 180/255 of the way to the dark grey
    EXPECT_NEAR (veiled.getRed(), 103, 3);
    EXPECT_NEAR (veiled.getGreen(), 77, 3);
    EXPECT_NEAR (veiled.getBlue(), 28, 3);

    EXPECT_EQ (placeholder->GetBarText(), "Downloading");
    b.catalog.downloading = "77";
    placeholder->timerCallback();
    EXPECT_EQ (placeholder->GetBarText(), "Downloading") << "0 % keeps the text";
    b.catalog.percent = 40;
    placeholder->timerCallback();
    EXPECT_EQ (placeholder->GetBarText(), "");
    EXPECT_DOUBLE_EQ (placeholder->GetProgress(), 0.4);
}

// A rack picture for a person: a placeholder with its picture and jacks, a
// module with note tapes in several styles, and a knob's value bubble.
TEST (Placeholders, ScreenshotOfTapesBubbleAndPlaceholder)
{
    PlaceholderBench b;
    b.catalog.Arrive ("img-77");
    auto info = Info (150, 360);
    info.appendChild (JackEntry ("Jack0", { { "x", 20 }, { "y", 280 }, { "name", "in" }, { "type", 0 } }), nullptr);
    info.appendChild (JackEntry ("Jack1", { { "x", 80 }, { "y", 280 }, { "name", "out" }, { "type", 5 } }), nullptr);
    auto placeholder = b.Make (info);
    placeholder->setTopLeftPosition (440, 20);
    b.bench.window.addAndMakeVisible (*placeholder);

    ValueTextModule module (&b.bench.objects);
    module.setTopLeftPosition (20, 20);
    b.bench.window.addAndMakeVisible (module);
    const char* styles[] = { "Pressel Red", "Pressel Yellow", "Tape Cream", "Tape Black", "Pressel Blue" };
    for (int i = 0; i < 5; ++i)
        module.AddNoteTape (juce::String ("Label ") + juce::String (i + 1), { 10 + 10 * i, 150 + 30 * i }, false)->ApplyStyle (styles[i], false);

    auto* knob = new OmbrixKnob (&b.bench.objects);
    knob->SetDisplayName ("Cutoff");
    knob->SetKnobRange (0.0, 10.0, 5.0, false, 0);
    knob->setBounds (60, 40, 60, 60);
    module.addAndMakeVisible (knob);
    module.AddOmbrixComponent (OwnedControl (knob));
    b.bench.cabinet.ShowValueToolTip (knob, true, false);
    PlaceholderBench::Pump (300);

    const auto picture = b.bench.Snapshot (b.bench.window);
    Bench::SaveScreenshot (picture, "rack_tapes_bubble_placeholder.png");
    // The placeholder's picture shows through its veil, darker than itself.
    const auto veiled = picture.getPixelAt (440 + 75, 20 + 200);
    EXPECT_GT (veiled.getRed(), veiled.getBlue());
    EXPECT_NE (veiled, juce::Colour (0xff282828));
    b.bench.cabinet.GetToolTipManager()->DeleteAll();
}

namespace
{
// The rack's input/output module as the placeholder sees it: a resource
// lookup that knows the audio jack's skin only.
class IoModuleStandIn : public BenchModule
{
public:
    IoModuleStandIn (OmbrixObjects* record, juce::Uuid audioJack) : BenchModule (record), audioSkin (audioJack) {}
    juce::Uuid FindResourceID (const juce::String& name, const juce::String& category) const override
    {
        asked.add (category + "/" + name);
        return name == "Jack Straight" && category == "jack" ? audioSkin : juce::Uuid::null();
    }

    juce::Uuid audioSkin;
    mutable juce::StringArray asked;
};
}

// The placeholder's jacks take their skins from the rack's input/output
// module by kind; a skin the module does not have leaves the jack without.
TEST (Placeholders, JacksWearTheInputOutputModulesSkins)
{
    SkinFixtures::Folder folder;
    SkinFixtures::WriteKnobSkin (folder);
    Skin onDisk;
    ASSERT_TRUE (onDisk.LoadFromFile ("knob.skin"));
    const juce::Uuid skinId (SkinFixtures::Id (0x5111));

    PlaceholderBench b;
    IoModuleStandIn* io = nullptr;
    b.bench.cabinet.makeIoModule = [&] (OmbrixObjects* record) { return io = new IoModuleStandIn (record, skinId); };
    b.bench.cabinet.CreateSpecialCabinets();
    ASSERT_NE (io, nullptr);
    ASSERT_EQ (b.bench.cabinet.GetIOModule(), io);

    auto info = Info (200, 360);
    info.appendChild (JackEntry ("Jack0", { { "x", 1 }, { "y", 2 }, { "name", "in" }, { "type", 1 } }), nullptr);
    info.appendChild (JackEntry ("Jack1", { { "x", 10 }, { "y", 100 }, { "name", "midi" }, { "type", 2 } }), nullptr);
    auto placeholder = b.Make (info);
    EXPECT_EQ (io->asked.joinIntoString ("|"), "jack/Jack Straight|midijack/MIDI Jack|polyjack/Poly Jack Straight");

    juce::Array<OmbrixMultiJack*> jacks;
    for (int i = 0; i < placeholder->getNumChildComponents(); ++i)
        if (auto* jack = dynamic_cast<OmbrixMultiJack*> (placeholder->getChildComponent (i)))
            jacks.add (jack);
    ASSERT_EQ (jacks.size(), 2);
    EXPECT_EQ (jacks[0]->skin.GetID(), skinId);
    EXPECT_EQ (jacks[0]->getBounds(), juce::Rectangle<int> (1, 2, 37, 37));
    EXPECT_FALSE (jacks[1]->skin.HasID());
    placeholder.reset();
    b.bench.cabinet.makeIoModule = {};
}
