/*
 * Pins down how skin templates are read and turned into the two forms the editor writes. The
 * grammar tests cover the placeholders, choice lists, repeat markers and names found in a
 * template's text. The form tests take a working tree and convert it in place, either to a project
 * that can be edited again or to a finished skin whose pictures are registered with the shared
 * ResourceManager. That store outlives a single test, so the uses taken by a conversion are
 * released at the end.
 */
#include "SkinEditorTestSupport.h"

#include "designer/skineditor/SkinTemplate.h"

#include "platform/TranslationTable.h"

using SkinTemplate::Placeholder;

namespace
{
    // The editor's messages are checked in their English texts.
    struct EnglishTexts : public ::testing::Environment
    {
        // Runs once before the first test, so the table is current for the tests that compare
        // texts.
        void SetUp() override
        {
            const auto file = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs");
            TranslationTable::SetCurrent (std::make_shared<TranslationTable> (file.loadFileAsString()));
        }
        // Drops the current table after the last test instead of leaving that to static
        // destruction.
        void TearDown() override { TranslationTable::SetCurrent (nullptr); }
    };
    // Registered while statics are initialised, before main starts the tests. GoogleTest takes
    // ownership of the environment and deletes it, so nothing here may do so.
    [[maybe_unused]] auto* const englishTexts = ::testing::AddGlobalTestEnvironment (new EnglishTexts());
}

// The placeholders are tried in a fixed order and the first one contained in the value wins,
// wherever it stands. "{Text}{Int}" therefore gives intValue, as the number is tried before the
// text. An "{Int" with more text before its brace still counts, whereas the colour needs its
// closing brace directly after the word.
TEST (SkinTemplateGrammar, PlaceholderIsTheFirstOfTheTableThatTheValueHolds)
{
    const struct { const char* value; Placeholder expected; } cases[] = {
        { "{Int}", Placeholder::intValue },
        { "{Int 1-100 step 1}", Placeholder::intValue },      // trailing text is not read
        { "{Float 0.0 to 1.0}", Placeholder::floatValue },
        { "{Color}", Placeholder::colour },
        { "{Colour}", Placeholder::none },                  // only the exact form
        { "{Color }", Placeholder::none },
        { "{Text}", Placeholder::text },
        { "{Image}", Placeholder::image },
        { "{Choice=a,b}", Placeholder::choice },
        { "{UUID}", Placeholder::uuid },
        { "{UUID}{Int}", Placeholder::uuid },                // the id wins: no row
        { "{Text}{Int}", Placeholder::intValue },            // table order, not text order
        { "plain", Placeholder::none },
        { "", Placeholder::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SkinTemplate::FindPlaceholder (c.value), c.expected) << c.value;
}

// For "{Choice=x=y,z}tail" the list starts after the first equals sign and ends at the brace,
// leaving "x=y,z" to be split at the comma. Empty items are kept, so "a,,b" has three, and a value
// without an equals sign gives no items at all.
TEST (SkinTemplateGrammar, ChoiceItemsAreSplitAfterTheFirstEqualsUpToTheBrace)
{
    const struct { const char* value; juce::StringArray items; } cases[] = {
        { "{Choice=left,right}", { "left", "right" } },
        { "{Choice=two words,more words}", { "two words", "more words" } },
        { "{Choice}", {} },
        { "{Choice=a,,b}", { "a", "", "b" } },
        { "{Choice= a , b}", { " a ", " b" } },               // neither trimmed
        { "{Choice=x=y,z}tail", { "x=y", "z" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SkinTemplate::ChoiceItems (c.value), c.items) << c.value;
}

TEST (SkinTemplateGrammar, NamesOfTemplatesAndRepeatSections)
{
    EXPECT_EQ (SkinTemplate::BaseName ("/a/b/knob.skintemplate"), "knob");
    // Both kinds of slash separate folders on every platform, and only the last extension is
    // dropped, so a dot inside the name survives.
    EXPECT_EQ (SkinTemplate::BaseName ("C:\\x\\dial-ring.v2.skintemplate"), "dial-ring.v2");
    EXPECT_EQ (SkinTemplate::BaseName ("/a/noextension"), "noextension");

    EXPECT_EQ (SkinTemplate::RepeatStart ("num_RepeatSectionIncrementerFrom0_"), 0);
    EXPECT_EQ (SkinTemplate::RepeatStart ("overlay_RepeatSectionIncrementerFrom1_"), 1);
    // -1 means that the name has no repeat marker; 0 is a real start number and cannot serve for
    // that.
    EXPECT_EQ (SkinTemplate::RepeatStart ("num"), -1);
    EXPECT_EQ (SkinTemplate::RepeatBaseName ("num_RepeatSectionIncrementerFrom0_"), "num");
    EXPECT_EQ (SkinTemplate::RepeatBaseName ("plain"), "plain");
}

TEST (SkinTemplateGrammar, SkinNamesThatCannotBeFolderNamesAreRefused)
{
    // The name becomes a folder below the skins folder. A separator or ".." would lead somewhere
    // else, and a blank name or a single dot would name no folder of its own.
    for (const auto* bad : { "", " ", "..", ".", "../x", "a/b", "a\\b", "a:b", "what?" })
        EXPECT_FALSE (SkinTemplate::IsUsableSkinName (bad)) << bad;
    for (const auto* good : { "My Knob", "knob-2", "Ring (red)" })
        EXPECT_TRUE (SkinTemplate::IsUsableSkinName (good)) << good;
}

//==============================================================================
namespace
{
    // Text that does not parse gives an invalid tree, not an error.
    juce::ValueTree ParseTree (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        return element != nullptr ? juce::ValueTree::fromXml (*element) : juce::ValueTree();
    }
}

// The two values change places: Name "Mine" with _OrigVal_Name "{Text}" becomes Name "{Text}" with
// DefaultVal_Name "Mine". The placeholder is needed again so that reopening the project builds the
// row, and the default brings back what the author entered.
TEST (SkinTemplateForms, ProjectFormRestoresPlaceholdersAndKeepsTheAuthorsValues)
{
    auto tree = ParseTree (R"(<skin Name="Mine" _OrigVal_Name="{Text}" IDEName_Name="Skin Name" type="knob">
                                <Sections><knobBack><normal Data="/p/a.png" _OrigVal_Data="{Image}" ID="{UUID}" Type="image"/></knobBack></Sections>
                              </skin>)");
    SkinTemplate::PrepareProjectTree (tree);
    EXPECT_EQ (tree["Name"].toString(), "{Text}");
    EXPECT_EQ (tree["DefaultVal_Name"].toString(), "Mine");
    EXPECT_EQ (tree["IDEName_Name"].toString(), "Skin Name");
    auto normal = tree.getChild (0).getChild (0).getChild (0);
    EXPECT_EQ (normal["Data"].toString(), "{Image}");
    EXPECT_EQ (normal["DefaultVal_Data"].toString(), "/p/a.png");
    // It has no _OrigVal_ partner, so it stays as it is.
    EXPECT_EQ (normal["ID"].toString(), "{UUID}");

    const auto text = SkinTemplate::ProjectText (tree);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With the CR LF pairs taken out, a remaining line feed would be one without its carriage
    // return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
}

TEST (SkinTemplateForms, SkinFormDropsTheEditorsAttributesAndKeepsGroupChildrenInOrder)
{
    TSkinFolders folders;
    const auto picture = folders.WritePicture ("face.png", juce::Colours::red);
    // Holds one case of each kind: a picture that exists, an empty one and a missing one inside a
    // group, an element after the group, and a repeat section beside a numbered copy made from it.
    auto tree = ParseTree (R"(<skin ID="{UUID}" Name="N" IDEName_Name="Skin Name" _OrigVal_Name="{Text}" type="knob"
                                    defaultWidth="0" DefaultVal_defaultWidth="3">
                                <Sections>
                                  <knobBack>
                                    <_IDEGroup_ _group_name_="Back">
                                      <normal ID="{UUID}" Type="image" Data=")" + picture.getFullPathName() + R"("/>
                                      <hover ID="{UUID}" Type="image" Data=""/>
                                      <pushed ID="{UUID}" Type="image" Data="/nowhere/missing.png"/>
                                    </_IDEGroup_>
                                    <after/>
                                  </knobBack>
                                  <num_RepeatSectionIncrementerFrom0_ numSections="1"><normal/></num_RepeatSectionIncrementerFrom0_>
                                  <num0 repeater="1"><normal/></num0>
                                </Sections>
                              </skin>)");
    // Starts at -1, a size the conversion cannot report, so the checks below show that the
    // callback ran.
    int w = -1, h = -1;
    SkinTemplate::TConversionResources resources;
    SkinTemplate::ConvertToSkinTree (tree, resources, [&] (int a, int b) { w = a; h = b; });

    // The stored default of 3 is not used in place of the 0: the width is raised to 1.
    EXPECT_EQ (tree["defaultSize"].toString(), "1,1");   // width 0 and no height: each at least 1
    EXPECT_EQ (w, 1);
    EXPECT_EQ (h, 1);
    // Width and height are folded into defaultSize, so the separate attribute must be gone.
    EXPECT_FALSE (tree.hasProperty ("defaultWidth"));
    const juce::Uuid skinId (tree["ID"].toString());
    EXPECT_FALSE (skinId.isNull());
    // The "{UUID}" placeholder has become a new id, written as 32 hex digits without dashes.
    EXPECT_EQ (tree["ID"].toString().length(), 32);

    const auto text = SkinTemplate::SkinText (tree);
    // Searched in the written text, so a leftover at any depth is found. The repeat section itself
    // is dropped, while its numbered copy stays and keeps its repeater attribute.
    for (const auto* gone : { "DefaultVal_", "_OrigVal_", "IDEName_", "_group_name_", "_IDEGroup_", "_RepeatSection" })
        EXPECT_FALSE (text.contains (gone)) << gone;
    EXPECT_TRUE (text.contains ("repeater=\"1\""));

    auto back = tree.getChildWithName ("Sections").getChildWithName ("knobBack");
    // The group's three children take the group's place, ahead of the element that followed it,
    // which makes four.
    ASSERT_EQ (back.getNumChildren(), 4);
    EXPECT_EQ (back.getChild (0).getType().toString(), "normal");
    EXPECT_EQ (back.getChild (1).getType().toString(), "hover");
    EXPECT_EQ (back.getChild (2).getType().toString(), "pushed");
    EXPECT_EQ (back.getChild (3).getType().toString(), "after");

    // A real picture becomes a resource and is named by its bare file name.
    const auto normal = back.getChild (0);
    EXPECT_EQ (normal["Data"].toString(), "face.png");
    EXPECT_TRUE (juce::Uuid (normal["ID"].toString()) != juce::Uuid::null());
    ASSERT_EQ (resources.added.size(), 1);
    // The id in the tree is the one the resource is stored under; that is how a skin finds its
    // picture.
    EXPECT_EQ (resources.added[0]->GetId(), juce::Uuid (normal["ID"].toString()));
    // An empty row leaves both empty; a missing file gets an id and its name, but no resource.
    EXPECT_EQ (back.getChild (1)["Data"].toString(), "");
    EXPECT_EQ (back.getChild (1)["ID"].toString(), "");
    EXPECT_EQ (back.getChild (2)["Data"].toString(), "missing.png");
    EXPECT_EQ (back.getChild (2)["ID"].toString().length(), 32);

    // A second conversion finds the picture in the store instead of adding it.
    auto again = ParseTree (R"(<skin><normal ID="{UUID}" Type="image" Data=")" + picture.getFullPathName() + R"("/></skin>)");
    SkinTemplate::TConversionResources second;
    // An empty callback is allowed when the caller has no need of the size.
    SkinTemplate::ConvertToSkinTree (again, second, {});
    EXPECT_EQ (second.added.size(), 0);
    ASSERT_EQ (second.referenced.size(), 1);
    EXPECT_EQ (again.getChild (0)["ID"].toString(), normal["ID"].toString());

    // Finding a picture takes a use just as adding one does, so both conversions must release
    // theirs before the count is back at 0.
    second.ReleaseAll();
    resources.ReleaseAll();
    EXPECT_EQ (ResourceManager::GetInstance()->GetUseCount (juce::Uuid (normal["ID"].toString())), 0);
}

// The extension alone does not decide: the contents must load as an image. The value is still cut
// to the bare file name, as it is for a missing file.
TEST (SkinTemplateForms, AFileThatIsNoPictureBecomesNoResource)
{
    TSkinFolders folders;
    auto fake = folders.pictures.getChildFile ("fake.png");
    fake.replaceWithText ("this is not a picture");
    auto tree = ParseTree (R"(<skin><normal ID="{UUID}" Type="image" Data=")" + fake.getFullPathName() + R"("/></skin>)");
    SkinTemplate::TConversionResources resources;
    SkinTemplate::ConvertToSkinTree (tree, resources, {});
    EXPECT_EQ (resources.added.size(), 0);
    EXPECT_EQ (tree.getChild (0)["Data"].toString(), "fake.png");
}

TEST (SkinTemplateForms, BadFilesReadAsNoTree)
{
    TSkinFolders folders;
    auto write = [&] (const juce::String& name, const juce::String& text)
    {
        auto f = folders.root.getChildFile (name);
        f.replaceWithText (text);
        return f;
    };
    // 5000 nested elements that are never closed. Reading them must end in an invalid tree and not
    // exhaust the stack.
    juce::String deep;
    for (int i = 0; i < 5000; ++i) deep << "<a>";
    juce::String manyAttributes ("<skin");
    for (int i = 0; i < 5000; ++i) manyAttributes << " a" << i << "=\"{Int}\"";
    manyAttributes << "/>";

    EXPECT_FALSE (SkinTemplate::ReadFile (write ("empty.skintemplate", "")).isValid());
    EXPECT_FALSE (SkinTemplate::ReadFile (write ("text.skintemplate", "not xml at all")).isValid());
    EXPECT_FALSE (SkinTemplate::ReadFile (write ("deep.skintemplate", deep)).isValid());
    EXPECT_FALSE (SkinTemplate::ReadFile (folders.root.getChildFile ("missing.skintemplate")).isValid());
    // A default File has an empty path, as after a cancelled chooser.
    EXPECT_FALSE (SkinTemplate::ReadFile (juce::File()).isValid());
    // The counterpart to the refusals: a large but well-formed file is read whole, with none of
    // its 5000 attributes lost.
    EXPECT_EQ (SkinTemplate::ReadFile (write ("wide.skintemplate", manyAttributes)).getNumProperties(), 5000);
}
