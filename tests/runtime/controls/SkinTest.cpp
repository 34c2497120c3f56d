/*
 * Loads small skins written to a temporary folder and checks what they leave in the shared
 * resource store and what their image sets paint. Data runs one way: skin text and pictures become
 * a Skin, the Skin registers records in the ResourceManager, and a SkinImageSet looks those up and
 * draws them into images whose pixels are read back. The store is common to skins, copies and
 * image sets, so many checks compare use counts before and after a holder goes out of scope. Inner
 * blocks are therefore part of the tests: closing one is what releases its references.
 */
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "host/engine/SvgDrawableCache.h"
#include "SkinFixtures.h"
#include <gtest/gtest.h>

using namespace SkinFixtures;

namespace
{
    // Goes through the fixture's Id text, so the number written into a skin's XML and the number
    // looked up in the store name the same resource.
    juce::Uuid U (int n) { return juce::Uuid (Id (n)); }

    int Uses (int n) { return ResourceManager::GetInstance()->GetUseCount (U (n)); }

    // The image starts fully transparent, so a pixel nothing was drawn on reads as alpha 0. The
    // destination is passed explicitly, which lets sets without an owner component be rendered.
    juce::Image Render (const SkinImageSet& set, int state, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        set.Draw (g, state, false, 0.0f, juce::Rectangle<int> (0, 0, w, h));
        return image;
    }
}

TEST (Skin, LoadsAFileRegistersItsImagesAndGivesEveryReferenceBack)
{
    Folder f;
    WriteKnobSkin (f);
    {
        // The skin must die before the use counts are checked at the end of the test, hence the
        // block around everything that holds a reference.
        Skin skin;
        ASSERT_TRUE (skin.LoadFromFile ("knob.skin"));
        EXPECT_EQ (skin.GetName(), "Test Knob");
        EXPECT_EQ (skin.GetSkinType(), "knob");
        EXPECT_EQ (skin.GetID(), U (0x5111));
        EXPECT_EQ (skin.GetDefaultWidth(), 23);
        EXPECT_EQ (skin.GetDefaultHeight(), 23);
        EXPECT_GT (skin.GetFileTime(), 0);
        EXPECT_EQ (skin.GetSectionCount(), 2);
        EXPECT_EQ (skin.IndexOfSection ("knobTop"), 1);
        EXPECT_EQ (skin.IndexOfSection ("nope"), -1);
        EXPECT_EQ (skin.GetSectionName (0), "knobBack");
        EXPECT_EQ (skin.GetSectionValue ("knobBack", "normal").toString(), "back.png");
        EXPECT_EQ (skin.HasSectionImage ("knobBack", "disabled"), 1);
        // States are addressed by position: 0 normal, 1 hover, 2 pushed, 3 disabled. This asks for
        // the hover image of knobBack.
        EXPECT_EQ (skin.GetSectionImageID (0, 1), U (0xa2));

        auto skinRecord = ResourceManager::GetInstance()->FindResource (U (0x5111), false);
        ASSERT_NE (skinRecord, nullptr);
        EXPECT_EQ (skinRecord->GetKind(), ResourceKindSkin);
        // The count is still 1 although skinRecord points at the record: a lookup with false adds
        // no use, so only real holders are counted.
        EXPECT_EQ (Uses (0x5111), 1);
        EXPECT_EQ (Uses (0xa1), 1);

        juce::Array<OmbResource*> collected;
        skin.CollectResources (collected);
        // Four entries: the skin's own record and the three images 0xa1, 0xa2 and 0xa3.
        EXPECT_EQ (collected.size(), 4);

        // A copy shares the tree, holds references of its own, keeps no file time.
        {
            Skin copy (skin);
            EXPECT_EQ (copy.GetFileTime(), 0);
            // ValueTree's == compares the underlying object and not the contents, so this proves
            // that the tree is shared and not duplicated.
            EXPECT_EQ (copy.GetTree(), skin.GetTree());
            EXPECT_EQ (Uses (0xa3), 2);
        }
        EXPECT_EQ (Uses (0xa3), 1);

        // The images draw from the store: PNG state and SVG state.
        SkinImageSet back;
        ASSERT_TRUE (back.LoadFromSkin (skin, "knobBack"));
        // One use belongs to the skin and one to the image set, so the set could outlive the skin
        // without losing its picture.
        EXPECT_EQ (Uses (0xa1), 2);
        auto normal = Render (back, 0, 40, 40);
        EXPECT_EQ (normal.getPixelAt (20, 20).getARGB(), 0xffff0000u);
        auto disabled = Render (back, 3, 40, 40);
        EXPECT_EQ (disabled.getPixelAt (20, 20).getBlue(), 0xff);
        // No red at all rules out a fallback to the red normal image under the disabled shade,
        // which would leave some red behind.
        EXPECT_EQ (disabled.getPixelAt (20, 20).getRed(), 0);

        SkinImageSet top;
        ASSERT_TRUE (top.LoadFromSkin (skin, "knobTop"));
        EXPECT_EQ (top.GetNormalBounds(), juce::Rectangle<int> (0, 0, 10, 10));
        auto topImage = Render (top, 2, 30, 30);   // pushed falls back to normal, no overlay
        EXPECT_EQ (topImage.getPixelAt (15, 15).getARGB(), 0xff00ff00u);
        // The picture is only 10 by 10, so colour at (27, 27) shows that it was stretched over the
        // whole 30 by 30 destination.
        EXPECT_EQ (topImage.getPixelAt (27, 27).getARGB(), 0xff00ff00u);
    }
    // Skin and image sets gone: every reference came back.
    for (int id : { 0x5111, 0xa1, 0xa2, 0xa3 })
        EXPECT_EQ (Uses (id), 0) << id;
    // This counts everything in the store, so a record kept alive by any other holder fails here
    // too.
    EXPECT_EQ (ResourceManager::GetInstance()->GetNumResources(), 0);
    // The pointer can be null, and then there are no entries to check.
    if (auto* cache = SvgDrawableCache::GetInstance (false))
    {
        EXPECT_EQ (cache->GetNumEntries(), 0);
    }
}

TEST (Skin, DefaultSizeForms)
{
    struct Case { const char* attributes; int width; int height; };
    // The attribute name is matched in several capitalisations, but the value needs exactly two
    // numbers. A bad part voids the whole size: width 40 with height "3x" gives 0 by 0, not 40 by
    // 0.
    const Case cases[] = {
        { " defaultSize=\"23,23\"", 23, 23 },
        { " DefaultSize=\"40,12\"", 40, 12 },
        { " defaultsize=\"7,9\"", 7, 9 },
        { " defaultSize=\"23\"", 0, 0 },
        { " defaultSize=\"1,2,3\"", 0, 0 },
        { " defaultWidth=\"40\" defaultHeight=\"30\"", 40, 30 },
        { " defaultWidth=\"40\" defaultHeight=\"3x\"", 0, 0 },
    };
    Folder f;
    for (auto& c : cases)
    {
        f.WriteText ("size.skin", KnobSkinXml (c.attributes));
        // A new Skin for each case keeps the size read in the previous pass from hiding a failed
        // parse.
        Skin skin;
        ASSERT_TRUE (skin.LoadFromFile (f.folder.getChildFile ("size.skin").getFullPathName()));
        EXPECT_EQ (skin.GetDefaultWidth(), c.width) << c.attributes;
        EXPECT_EQ (skin.GetDefaultHeight(), c.height) << c.attributes;
    }
}

TEST (Skin, IdsTypesAndStateKinds)
{
    // Dashes and letter case do not matter when an id is read. Writing it back gives one form, 32
    // lower-case digits without dashes, so texts made by IdToText can be compared directly.
    EXPECT_EQ (juce::Uuid ("12345678-9abc-def0-1234-56789abcdef0"), juce::Uuid ("123456789abcdef0123456789abcdef0"));
    EXPECT_TRUE (juce::Uuid (juce::String()).isNull());
    EXPECT_EQ (Skin::IdToText (juce::Uuid ("12345678-9ABC-def0-1234-56789abcdef0")), "123456789abcdef0123456789abcdef0");

    EXPECT_EQ (Skin::ResourceTypeFromName ("image"), 1);
    EXPECT_EQ (Skin::ResourceTypeFromName ("audio"), 4);
    // A number in text form is accepted when it is a known type, so "3" gives 3 while "7" gives 0.
    // Names must match in case, which is why "Image" is unknown.
    EXPECT_EQ (Skin::ResourceTypeFromName ("3"), 3);
    EXPECT_EQ (Skin::ResourceTypeFromName ("7"), 0);
    EXPECT_EQ (Skin::ResourceTypeFromName ("picture"), 0);
    EXPECT_EQ (Skin::ResourceTypeFromName ("Image"), 0);

    // Each state's file is registered under the kind its type names; a
    // colour state with data gets a record of kind 0. Two states naming one
    // image are collected once; a forced id replaces the file's.
    struct StateKind { const char* type; int id; int kind; };
    const StateKind states[] = {
        { "image", 0x78, ResourceKindImageFile }, { "data", 0x79, ResourceKindData },
        { "audio", 0x7a, ResourceKindAudio }, { "color", 0x7b, ResourceKindNone },
    };
    Folder f;
    // All four states point at this one text file, so the kind of each record can only come from
    // the state's Type and not from the bytes.
    f.WriteText ("swatch.txt", "ff00ff");
    juce::String stateNodes;
    const char* stateNames[] = { "normal", "hover", "pushed", "disabled" };
    for (int i = 0; i < 4; ++i)
        stateNodes << "<" << stateNames[i] << " ID=\"" << Id (states[i].id) << "\" Type=\"" << states[i].type << "\" Data=\"swatch.txt\"/>";
    // The file carries id 0x77, while the load below forces 0x76. The ledOn section repeats image
    // 0x78 from the led section to create the duplicate.
    f.WriteText ("colour.skin", "<skin ID=\"" + Id (0x77) + "\" Name=\"c\" type=\"led\"><Sections><led>" + stateNodes
                                + "</led><ledOn><normal ID=\"" + Id (0x78) + "\" Type=\"image\" Data=\"swatch.txt\"/></ledOn>"
                                "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile ("colour.skin", U (0x76)));
    EXPECT_EQ (skin.GetID(), U (0x76));
    EXPECT_NE (ResourceManager::GetInstance()->FindResource (U (0x76), false), nullptr);
    for (const auto& state : states)
    {
        auto record = ResourceManager::GetInstance()->FindResource (U (state.id), false);
        ASSERT_NE (record, nullptr) << state.type;
        EXPECT_EQ (record->GetKind(), state.kind) << state.type;
    }
    juce::Array<OmbResource*> collected;
    skin.CollectResources (collected);
    // Five: the skin's record and the ids 0x78 to 0x7b. Without removal of duplicates the second
    // 0x78 would make it six.
    EXPECT_EQ (collected.size(), 5);
}

TEST (Skin, ClearKeepsACallersTreeAndBadLoadsKeepTheSkin)
{
    Folder f;
    WriteKnobSkin (f);
    Skin fromFile;
    ASSERT_TRUE (fromFile.LoadFromFile ("knob.skin"));

    // A tree handed over by a caller stays whole when the record lets go.
    juce::ValueTree callers = fromFile.GetTree().createCopy();
    {
        Skin adopted;
        EXPECT_TRUE (adopted.LoadFromTree (callers));
        // One use from fromFile and one from adopted; Clear must give back only the second, taking
        // the count to 1.
        EXPECT_EQ (Uses (0xa1), 2);
        adopted.Clear();
        EXPECT_FALSE (adopted.HasID());
        EXPECT_EQ (Uses (0xa1), 1);
    }
    EXPECT_EQ (callers.getChildWithName ("Sections").getNumChildren(), 2);
    EXPECT_EQ (callers.getProperty ("Name").toString(), "Test Knob");

    // Clearing an empty record changes nothing.
    Skin empty;
    auto emptyTree = empty.GetTree();
    empty.Clear();
    // This is again a comparison of identity: Clear on an empty skin must not swap in a fresh
    // tree.
    EXPECT_EQ (empty.GetTree(), emptyTree);

    // Loading from the stored skin resource, through OmbResource too.
    Skin loaded;
    // fromFile has to stay alive up to here, because its reference keeps the 0x5111 record in the
    // store.
    EXPECT_TRUE (loaded.LoadFromResource (U (0x5111)));
    EXPECT_EQ (loaded.GetName(), "Test Knob");
    EXPECT_EQ (loaded.GetSkinType(), "");   // the tree load keeps the type as it was
    Skin viaRecord;
    EXPECT_TRUE (ResourceManager::GetInstance()->FindResource (U (0x5111), false)->LoadSkin (viaRecord));
    EXPECT_EQ (viaRecord.GetID(), U (0x5111));

    // A missing resource, an image resource and a missing file: false, and
    // the loaded skin stays.
    EXPECT_FALSE (loaded.LoadFromResource (U (0x9999)));
    EXPECT_FALSE (loaded.LoadFromResource (U (0xa1)));
    EXPECT_FALSE (loaded.LoadFromFile ("no-such.skin"));
    f.WriteText ("broken.skin", "this is no skin file");
    EXPECT_FALSE (loaded.LoadFromFile ("broken.skin"));
    // Nested far deeper than the parser can recurse: refused before parsing.
    f.WriteText ("deep.skin", "<skin ID=\"" + Id (0x5113) + "\" Name=\"Deep\"><Sections>"
                                  + juce::String::repeatedString ("<s>", 200000) + "</Sections></skin>");
    EXPECT_FALSE (loaded.LoadFromFile ("deep.skin"));
    // Skin bytes that claim far more properties than they hold.
    juce::MemoryBlock damaged;
    // The length is given because the bytes contain a zero right after "skin"; measuring the text
    // as a C string would stop at 4 instead of 10.
    damaged.append ("skin\0\x04\xff\xff\xff\x7f", 10);
    EXPECT_FALSE (OmbResource (U (0x5112), ResourceKindSkin, damaged).LoadSkin (loaded));
    // Six failed loads lie behind this point, and none may have cleared or half replaced what
    // loaded held.
    EXPECT_EQ (loaded.GetID(), U (0x5111));
    EXPECT_EQ (loaded.GetSectionCount(), 2);

    // SaveToTree writes "Type" and a copy of the sections.
    juce::ValueTree saved ("control");
    fromFile.SaveToTree (saved);
    EXPECT_EQ (saved.getProperty ("ID").toString(), Id (0x5111));
    EXPECT_EQ (saved.getProperty ("Type").toString(), "knob");
    // A lower-case "type" may be absent, but if it is there it has to agree with "Type".
    EXPECT_FALSE (saved.hasProperty ("type") && saved.getProperty ("type").toString() != "knob");
    EXPECT_EQ (saved.getChildWithName ("Sections").getNumChildren(), 2);
    saved.getChildWithName ("Sections").removeAllChildren (nullptr);
    EXPECT_EQ (fromFile.GetSectionCount(), 2) << "the written sections are a copy";
}

TEST (SkinImageSet, LowQualityChoiceOverlayAndDefaults)
{
    Folder f;
    f.WritePng ("big.png", juce::Colour (0xffff0000), 80, 80);
    f.WritePng ("small.png", juce::Colour (0xff0000ff), 40, 40);
    // The low-quality pictures of a section sit in a second section whose name adds
    // "-low-quality". "lowonly" exists but is empty, so a set loaded from it gets only the small
    // picture.
    f.WriteText ("two.skin", "<skin ID=\"" + Id (0x200) + "\" Name=\"two\" type=\"button\"><Sections>"
                             "<button><normal ID=\"" + Id (0x201) + "\" Type=\"image\" Data=\"big.png\"/></button>"
                             "<button-low-quality><normal ID=\"" + Id (0x202) + "\" Type=\"image\" Data=\"small.png\"/></button-low-quality>"
                             "<lowonly/><lowonly-low-quality><normal ID=\"" + Id (0x202) + "\" Type=\"image\" Data=\"small.png\"/></lowonly-low-quality>"
                             "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile ("two.skin"));

    juce::Component owner;
    // Draw without a rectangle fills the owner's area, so the tests below resize the owner to
    // choose the drawing size.
    SkinImageSet set (&owner, {});
    ASSERT_TRUE (set.LoadFromSkin (skin, "button"));
    EXPECT_TRUE (set.HasNormal());
    EXPECT_TRUE (set.HasLowQuality());

    auto centreOf = [&] (int w, int h)
    {
        owner.setSize (w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        set.Draw (g, 0, false, 0.0f);
        return image.getPixelAt (w / 2, h / 2).getARGB();
    };
    // Being larger in one direction is not enough: 40 by 60 exceeds the 40 by 40 picture in height
    // only and still gets the small one.
    EXPECT_EQ (centreOf (40, 60), 0xff0000ffu);   // not larger than the low-quality image
    EXPECT_EQ (centreOf (41, 41), 0xffff0000u);   // larger both ways: the normal image

    // Disabled without a disabled image: the normal image under black of alpha 0x4c.
    owner.setSize (41, 41);
    juce::Image disabled (juce::Image::ARGB, 41, 41, true);
    {
        juce::Graphics g (disabled);
        set.Draw (g, 3, false, 0.0f);
    }
    // 0x4c is 76 of 255, so full red drops to about 255 - 76 = 179. The tolerance of 1 allows for
    // rounding in the blend.
    auto expected = juce::Colour (0xffff0000).overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    EXPECT_NEAR (disabled.getPixelAt (20, 20).getRed(), expected.getRed(), 1);
    // Hover without a hover image: no overlay.
    juce::Image hover (juce::Image::ARGB, 41, 41, true);
    {
        juce::Graphics g (hover);
        set.Draw (g, 1, false, 0.0f);
    }
    EXPECT_EQ (hover.getPixelAt (20, 20).getARGB(), 0xffff0000u);

    // Only a low-quality set draws at every size.
    SkinImageSet lowOnly (&owner, {});
    ASSERT_TRUE (lowOnly.LoadFromSkin (skin, "lowonly"));
    EXPECT_FALSE (lowOnly.HasNormal());
    // Five times the picture's 40 pixels each way, so the pixel near the far corner also shows
    // that the picture is stretched.
    owner.setSize (200, 200);
    juce::Image large (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (large);
        lowOnly.Draw (g, 0, false, 0.0f);
    }
    EXPECT_EQ (large.getPixelAt (190, 190).getARGB(), 0xff0000ffu);

    // A copy takes references of its own; Clear keeps the bounds and draws nothing.
    {
        SkinImageSet copy;
        copy.CopyFrom (set);
        // The three holders of the big picture are the skin, set and copy. lowOnly does not count,
        // since it uses 0x202 only.
        EXPECT_EQ (Uses (0x201), 3);
    }
    EXPECT_EQ (Uses (0x201), 2);
    set.Clear();
    // The size of big.png survives Clear, so code that lays itself out by these bounds keeps its
    // size while nothing is shown.
    EXPECT_EQ (set.GetNormalBounds(), juce::Rectangle<int> (0, 0, 80, 80));
    juce::Image afterClear (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (afterClear);
        set.Draw (g, 0, false, 0.0f, juce::Rectangle<int> (0, 0, 10, 10));
    }
    EXPECT_EQ (afterClear.getPixelAt (5, 5).getAlpha(), 0);

    // Built-in jack images: pushed falls back to normal without overlay.
    SkinImageSet jack (nullptr, "jack");
    EXPECT_TRUE (jack.HasNormal());
    EXPECT_EQ (jack.GetNormalBounds(), juce::Rectangle<int> (0, 0, 37, 37));
    // The built-in set has a hover picture but no pushed one, which makes state 2 the case that
    // must fall back.
    EXPECT_TRUE (jack.GetEntry (1, true).present);
    EXPECT_FALSE (jack.GetEntry (2, true).present);
    auto pushed = Render (jack, 2, 37, 37);
    auto normal = Render (jack, 0, 37, 37);
    // Two points are compared, the middle and one near the left edge, so a shade over either part
    // would show.
    EXPECT_EQ (pushed.getPixelAt (18, 18), normal.getPixelAt (18, 18));
    EXPECT_EQ (pushed.getPixelAt (5, 18), normal.getPixelAt (5, 18));
    SkinImageSet platter (nullptr, "jackplatter");
    EXPECT_EQ (platter.GetNormalBounds(), juce::Rectangle<int> (0, 0, 301, 301));
}

// A knob turns its picture about the middle of where it is drawn, and its
// disabled shade is round, leaving the corners of its square as they are.
TEST (SkinImageSet, RotationTurnsAboutTheMiddleAndARoundShadeSparesTheCorners)
{
    juce::Image halves (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (halves);
        g.fillAll (juce::Colour (0xffff0000));
        g.setColour (juce::Colour (0xff0000ff));
        g.fillRect (20, 0, 20, 40);   // right half blue
    }
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (halves, png);

    SkinImageSet set;
    ASSERT_TRUE (set.SetImageData (png.getData(), (int) png.getDataSize(), 0));

    juce::Image turned (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (turned);
        // The destination's middle is (30, 30), not the image origin. With y pointing down, a
        // point 15 to the right of it moves to 15 below, so blue ends up at (30, 45) and red at
        // (30, 15).
        set.Draw (g, 0, true, juce::MathConstants<float>::halfPi, juce::Rectangle<int> (10, 10, 40, 40));
    }
    // A quarter turn clockwise: the blue right half lies below, the red above.
    EXPECT_EQ (turned.getPixelAt (30, 45).getARGB(), 0xff0000ffu);
    EXPECT_EQ (turned.getPixelAt (30, 15).getARGB(), 0xffff0000u);
    EXPECT_EQ (turned.getPixelAt (5, 5).getAlpha(), 0) << "nothing outside the destination";

    // A circle fitted into the 40 by 40 square has radius 20 about (20, 20). Pixel (1, 1) is about
    // 27 away and stays untouched, while (10, 20) is 10 away and darkens. It is also in the red
    // half; in the blue half red would be 0 with or without a shade.
    set.roundDisabledOverlay = true;
    juce::Image shaded (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (shaded);
        set.Draw (g, 3, false, 0.0f, juce::Rectangle<int> (0, 0, 40, 40));
    }
    EXPECT_EQ (shaded.getPixelAt (1, 1).getARGB(), 0xffff0000u) << "a corner outside the round shade";
    EXPECT_LT (shaded.getPixelAt (10, 20).getRed(), 0xf0) << "inside the round shade";
}

TEST (SkinImageSet, SvgResourceGoesToTheNormalSetAndLowQualitySvgReplacesNormal)
{
    Folder f;
    auto svg = FlatSvg ("00ff00", 16, 16);
    juce::MemoryBlock bytes (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
    auto record = ResourceManager::GetInstance()->AddResource (U (0x300), ResourceKindImageFile, bytes);

    SkinImageSet set;
    // The false asks for the low-quality set, yet an SVG lands in the normal one, as the next two
    // checks show.
    EXPECT_TRUE (set.SetImageFromResource (record.get(), false, 1.0f, juce::Uuid::null()));
    EXPECT_TRUE (set.HasNormal());
    EXPECT_FALSE (set.HasLowQuality());

    // The two pictures differ in colour, so the blue pixel below proves that the low-quality SVG
    // took the place of the red PNG.
    f.WritePng ("n.png", juce::Colour (0xffff0000), 16, 16);
    f.WriteText ("s.svg", FlatSvg ("0000ff", 16, 16));
    f.WriteText ("mix.skin", "<skin ID=\"" + Id (0x310) + "\" Name=\"m\" type=\"button\"><Sections>"
                             "<button><normal ID=\"" + Id (0x311) + "\" Type=\"image\" Data=\"n.png\"/></button>"
                             "<button-low-quality><normal ID=\"" + Id (0x312) + "\" Type=\"image\" Data=\"s.svg\"/></button-low-quality>"
                             "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile ("mix.skin"));
    SkinImageSet mixed;
    ASSERT_TRUE (mixed.LoadFromSkin (skin, "button"));
    EXPECT_FALSE (mixed.HasLowQuality());
    auto image = Render (mixed, 0, 16, 16);
    EXPECT_EQ (image.getPixelAt (8, 8).getARGB(), 0xff0000ffu);
    // The remaining use is the skin's own.
    EXPECT_EQ (Uses (0x311), 1);   // the replaced PNG gave its entry's reference back
}

TEST (SkinImageSet, BitmapBytesAtAnAddressOfEarlierBytesDecodeAsThemselves)
{
    // Bytes from Java or from a released resource live in memory that the
    // next image may reuse: the same buffer, refilled, must not give back the
    // image decoded from what it held before. Equal bytes still share one
    // decoded image.
    const auto red = FlatPng (juce::Colour (0xffff0000), 8, 8);
    const auto green = FlatPng (juce::Colour (0xff00ff00), 8, 8);
    // Sized for the longer of the two PNGs, so that both fit at the same address.
    juce::HeapBlock<char> buffer (juce::jmax (red.getSize(), green.getSize()));

    SkinImageSet first, second, third;
    std::memcpy (buffer, red.getData(), red.getSize());
    ASSERT_TRUE (first.SetBitmapEntry (buffer, (int) red.getSize(), 0, true, 1.0f, juce::Uuid::null()));
    // The first set must already own its decoded picture here, because the bytes it was made from
    // are now overwritten.
    std::memcpy (buffer, green.getData(), green.getSize());
    ASSERT_TRUE (second.SetBitmapEntry (buffer, (int) green.getSize(), 0, true, 1.0f, juce::Uuid::null()));
    ASSERT_TRUE (third.SetBitmapEntry (green.getData(), (int) green.getSize(), 0, true, 1.0f, juce::Uuid::null()));

    EXPECT_EQ (Render (first, 0, 8, 8).getPixelAt (4, 4).getARGB(), 0xffff0000u);
    EXPECT_EQ (Render (second, 0, 8, 8).getPixelAt (4, 4).getARGB(), 0xff00ff00u);
    EXPECT_EQ (Render (third, 0, 8, 8).getPixelAt (4, 4).getARGB(), 0xff00ff00u);
    // The same pixel data object is expected although the bytes came from two addresses, so
    // sharing follows content and not location.
    EXPECT_EQ (second.GetEntry (0, true).image->getPixelData(), third.GetEntry (0, true).image->getPixelData());
}

// A resource that a set looked up but cannot show is given back: the set
// holds a store reference only for an entry that shows its image.
TEST (SkinImageSet, ResourcesThatShowNothingAreNotHeld)
{
    Folder f;
    auto* store = ResourceManager::GetInstance();
    const auto notAPicture = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    auto data = store->AddResource (U (0x401), ResourceKindData, notAPicture ("plain data, no picture"));
    // The bytes begin as a PNG does but hold no picture, so the record has the right kind and
    // still cannot be shown.
    auto broken = store->AddResource (U (0x402), ResourceKindImageFile, notAPicture ("\x89PNG but nothing more"));
    f.WritePng ("fine.png", juce::Colour (0xffff0000), 8, 8);
    // The first two states carry no Data and refer by id to the records added above; only the
    // pushed state brings a file.
    f.WriteText ("odd.skin", "<skin ID=\"" + Id (0x400) + "\" Name=\"odd\" type=\"button\"><Sections><button>"
                             "<normal ID=\"" + Id (0x401) + "\" Type=\"image\"/>"
                             "<hover ID=\"" + Id (0x402) + "\" Type=\"image\"/>"
                             "<pushed ID=\"" + Id (0x403) + "\" Type=\"image\" Data=\"fine.png\"/>"
                             "</button></Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile ("odd.skin"));
    // Taken after the skin has loaded, so that its own references are part of the baseline and
    // later differences belong to the image set alone.
    const int dataUses = Uses (0x401), brokenUses = Uses (0x402), fineUses = Uses (0x403);

    {
        SkinImageSet set;
        // The load succeeds even though two of the three states show nothing; whether a state is
        // usable has to be asked per entry through present.
        EXPECT_TRUE (set.LoadFromSkin (skin, "button"));
        EXPECT_FALSE (set.GetEntry (0, true).present);
        EXPECT_FALSE (set.GetEntry (1, true).present);
        EXPECT_TRUE (set.GetEntry (2, true).present);
        EXPECT_EQ (Uses (0x401), dataUses);
        EXPECT_EQ (Uses (0x402), brokenUses);
        EXPECT_EQ (Uses (0x403), fineUses + 1);

        EXPECT_FALSE (set.SetImageFromResourceID (U (0x402), true, 1.0f));
        EXPECT_EQ (Uses (0x402), brokenUses);
        EXPECT_TRUE (set.SetImageFromResourceID (U (0x403), true, 1.0f));
        // Two uses by one set: the pushed entry from the skin and the entry just set by id each
        // hold their own reference to the same resource.
        EXPECT_EQ (Uses (0x403), fineUses + 2);
    }
    EXPECT_EQ (Uses (0x403), fineUses);
}
