/*
 * Builds the library tree of the functions pane, from the shipped help tables or from small CSV
 * files, and checks its nodes, their order, tooltips and drags. CApiTables::Build reads the
 * tables, fills the pane's library and passes each table's signature to a callback; the smaller
 * tests call LoadApiTable and AddLibraryClass themselves, once the category they add to has been
 * built. The nodes are juce::ValueTrees with properties such as name, functionID, tooltip and
 * prefix, and the tree's items are made from them when a level opens. The translation table is
 * shared by the whole process, so tests that need the shipped texts keep a TEnglish for as long as
 * they run.
 */
#include "source/ApiCatalogue.h"
#include "CRecordingGlobalsServer.h"
#include "source/CFunctionsAndVariablesPane.h"
#include "editor/CCodeEditor.h"
#include "ui/trees/TreeItemNode.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>

// The library tree as the catalogue builds it from the shipped tables, and
// from small tables that show the merge, the exclusions and the tooltips.
namespace
{
// Makes the shipped English texts current while it lives. It is declared ahead of the pane in a
// test, so that it is destroyed after it.
struct TEnglish
{
    TEnglish()
    {
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
    }
    // Leaves no table current rather than the one from before, so the lifetimes of two of these
    // must not overlap.
    ~TEnglish() { TranslationTable::SetCurrent (nullptr); }
};

// Names of the direct children in tree order; a child without a name gives an empty string, so the
// count still matches the node's.
juce::StringArray ChildNames (const juce::ValueTree& node)
{
    juce::StringArray names;
    for (auto child : node)
        names.add (child["name"].toString());
    return names;
}

// The first direct child of exactly that name. Without one the result is an invalid tree, which
// has no children and gives void for each property, so a caller that checks for something's
// absence first has to know that the node is there.
juce::ValueTree ChildNamed (const juce::ValueTree& node, const juce::String& name)
{
    return node.getChildWithProperty ("name", name);
}

// Writes a table under the header row, replacing a file of the same name. Rows have the header's
// eight columns and end in a carriage return and line feed; a signature with a comma in it needs
// quotation marks, or the columns after it shift.
juce::File WriteHelpTable (const juce::File& folder, const juce::String& name, const juce::String& rows)
{
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    file.replaceWithText ("ID,Function Name,Return Type,# parameters,signature,help key,signature prefix,native\r\n" + rows);
    return file;
}
}

// The counts and names follow the shipped tables, so a class, enumeration or value added to those
// has to be added here as well.
TEST (LibraryTree, TheCatalogueFillsTheTreeInItsOrderFromTheShippedTables)
{
    TEnglish english;
    CFunctionsAndVariablesPane pane (nullptr);
    CApiTables tables;
    juce::StringArray registered;
    // The callback gets a signature for each table. Repeated ones are kept in the list, so the
    // count at the end would show a class registered twice.
    tables.Build (pane, TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help"),
                  [&registered] (const juce::String& signature, const juce::ValueTree&, const juce::ValueTree*)
                  { registered.add (signature); });

    auto& library = pane.GetLibraryPane();
    auto* root = library.GetRootItem();
    ASSERT_NE (root, nullptr);

    // The root's node holds the two top-level classes only; the categories
    // are items of their own.
    EXPECT_EQ (ChildNames (root->tree), juce::StringArray ({ "OmbrixSystem", "OmbrixModule" }));
    juce::StringArray top;
    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        top.add (root->getSubItem (i)->getUniqueName());
        EXPECT_FALSE (root->getSubItem (i)->isOpen()) << i;
    }
    EXPECT_EQ (top, juce::StringArray ({ "OmbrixSystem", "OmbrixModule", "GUI Controls", "Other GUI",
                                         "Audio Processing", "Enumerations", "Values" }));

    EXPECT_EQ (library.GetControlsCategoryItem()->tree.getNumChildren(), 23);
    EXPECT_EQ (library.GetGuiHelpersCategoryItem()->tree.getNumChildren(), 3);
    EXPECT_EQ (library.GetAudioProcCategoryItem()->tree.getNumChildren(), 23);
    const auto enums = library.GetEnumsCategoryItem()->tree;
    EXPECT_EQ (enums.getNumChildren(), 18);
    // Summed over all the groups, so that a value missing from one enumeration shows even while
    // there are still 18 groups.
    int values = 0;
    for (auto group : enums)
        values += group.getNumChildren();
    EXPECT_EQ (values, 171);

    // The five values, then the functions of the values table with their prefix.
    const auto valuesNode = library.GetValuesCategoryItem()->tree;
    // There must be a sixth node, since the functions follow the five values.
    ASSERT_GT (valuesNode.getNumChildren(), 5);
    // Cut just before the first function, the joined names hold whatever comes ahead of it, so an
    // extra value or a changed order fails too.
    EXPECT_EQ (ChildNames (valuesNode).joinIntoString (",").upToFirstOccurrenceOf (",ParseStringToDouble", false, false),
               "SampleRate,MsPerSample,SamplesPerMs,PI,HALF_PI");
    EXPECT_EQ (ChildNamed (valuesNode, "PI")["tooltip"].toString(), "double Values.PI\nthe value of pi to 20 decimal places");
    EXPECT_EQ (ChildNamed (valuesNode, "ParseStringToDouble")["prefix"].toString(), "Values");

    // An enumeration value's name is only its last part; its code is the whole dotted path that a
    // drop puts into the source.
    const auto keyboard = ChildNamed (enums, "OmbrixKeyboard.KeyboardOrientation");
    EXPECT_EQ (ChildNamed (keyboard, "VerticalLeft")["code"].toString(), "OmbrixKeyboard.KeyboardOrientation.VerticalLeft");
    const auto cursors = ChildNamed (enums, "OmbrixModule.MouseCursorTypes");
    EXPECT_EQ (ChildNamed (cursors, "CustomCursor")["code"].toString(), "OmbrixModule.MouseCursorTypes.CustomCursor");
    EXPECT_EQ (ChildNamed (enums, "OmbrixModule.IOPanelPolyValues")["tooltip"].toString(), "");
    EXPECT_EQ (ChildNamed (enums, "ADSREnvelope.ENV_STAGE")["tooltip"].toString(), "");

    // Knob: constructor, own methods, then every component function; Line
    // without the twelve names of its list.
    const auto controls = library.GetControlsCategoryItem()->tree;
    const auto knob = ChildNamed (controls, "OmbrixKnob");
    ASSERT_GT (knob.getNumChildren(), 3);
    EXPECT_EQ (knob.getChild (0)["name"].toString(), "OmbrixKnob");
    // IDs may repeat but never go down, which puts the constructor first and the component's
    // functions, from 10100 on, last.
    int previous = 0;
    for (auto f : knob)
    {
        EXPECT_GE ((int) f["functionID"], previous);
        previous = f["functionID"];
        EXPECT_EQ (f["parent"].toString(), "OmbrixKnob");
    }
    // SetSize comes from the component's table, so it is here only if the two tables were merged.
    EXPECT_TRUE (ChildNames (knob).contains ("SetSize"));
    const auto line = ChildNamed (controls, "OmbrixLine");
    for (auto* n : { "SetSize", "SetSkin" })
        EXPECT_FALSE (ChildNames (line).contains (n)) << n;
    // The line's own SetPosition (start and end points) stays; the
    // component's, numbered from 10100, is excluded.
    int linePositions = 0;
    for (auto f : line)
        if (f["name"].toString() == "SetPosition")
        {
            ++linePositions;
            EXPECT_LT ((int) f["functionID"], 10100);
        }
    EXPECT_EQ (linePositions, 1);
    // Not on the line's list, so it stays.
    EXPECT_TRUE (ChildNames (line).contains ("SetHighDensity"));
    // The method that moves a meter says what range it takes.
    const auto meterUpdate = ChildNamed (ChildNamed (controls, "OmbrixVUMeter"), "UpdateGUIValue")["tooltip"].toString();
    EXPECT_TRUE (meterUpdate.startsWith ("native void UpdateGUIValue(double value)\n")) << meterUpdate;
    EXPECT_TRUE (meterUpdate.contains ("from 0.0 (empty, off) to 1.0 (full, fully lit)")) << meterUpdate;

    // The corrected signature is registered; every table and the component's.
    EXPECT_TRUE (registered.contains ("Lombrix/core/OmbrixAudioDevice;"));
    EXPECT_TRUE (registered.contains ("Lombrix/core/OmbrixComponent;"));
    // The module and the system, the 49 classes of the three class categories (23 + 3 + 23), the
    // component and the values.
    EXPECT_EQ (registered.size(), 2 + 49 + 1 + 1);
}

// The tables read on the start-up's thread are the very ones a Build would
// read itself, and only a Build from the same folder takes them, once.
// A table as text, for comparing whole tables: their names ("function
// name") are not names that XML allows.
static juce::String TableText (const juce::ValueTree& tree)
{
    // Type first, then the properties in their stored order, then the children by the same method,
    // so a change in the order of rows or properties changes the text as well as a change of value
    // does.
    juce::String text = tree.getType().toString() + " {";
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        // The quotation marks show where a value ends, as signatures have blanks of their own.
        text << " " << name.toString() << "=" << tree[name].toString().quoted();
    }
    for (const auto& child : tree)
        text << " " << TableText (child);
    return text + " }";
}

// The order of the builds matters. After StartPreload comes one from another folder, which must
// leave the preloaded tables alone, then the first from the shipped folder, which may take them,
// then a second, for which they are gone. Both shipped builds must give the texts of the one made
// before the preload.
TEST (LibraryTree, TablesReadAtStartUpAreTheOnesABuildReadsItself)
{
    TEnglish english;
    juce::StringArray types;
    for (auto& file : ApiCatalogue::GetTableFiles())
        types.add (file.type);
    // Each build has its own pane and tables, so nothing passes from one to the next except the
    // preload. The texts come in the order of GetTableFiles, which puts the module's table at
    // index 0.
    auto build = [&types] (const juce::File& folder)
    {
        CFunctionsAndVariablesPane pane (nullptr);
        CApiTables tables;
        tables.Build (pane, folder, {});
        juce::StringArray texts;
        for (auto& type : types)
            texts.add (TableText (tables.GetTable (type)));
        return texts;
    };

    const auto shipped = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help");
    const auto readItself = build (shipped);
    ASSERT_EQ (readItself.size(), 4 + 49);
    EXPECT_TRUE (readItself[0].contains ("function name")) << "the shipped module table has rows";

    const auto other = TestSupport::GetTestRoot().getChildFile ("preload-other-help");
    // Only the module's table is written, as the check reads no other.
    WriteHelpTable (other, "ombrixModuleAPI.csv", "7,Only,void,0,Only(),module.Only,public,0\r\n");

    CApiTables::StartPreload (shipped);
    const auto otherTables = build (other);
    EXPECT_TRUE (otherTables[0].contains ("Only")) << "another folder's Build reads its own files";
    EXPECT_EQ (build (shipped), readItself) << "the tables read at start-up";
    EXPECT_EQ (build (shipped), readItself) << "and, once they are taken, read again";
    // The preload belongs to the class and not to an object, so it is dropped here rather than
    // left to the tests that follow.
    CApiTables::DropPreload();
}

// Six rows go in and five come out. By ID they are Dial (1), Turn and Twin (both 1001), the
// class's own SetSkin (1002) and the base's SetPosition (10100); the base's SetSkin (10200) is the
// one left out.
TEST (LibraryTree, ClassRowsMergeWithTheBaseTableByIdLessTheExcludedNames)
{
    const auto help = TestSupport::GetTestRoot().getChildFile ("tree-help");
    // Neither file lists its rows by ID, so the order checked below cannot come from the files.
    WriteHelpTable (help, "base.csv",
                    "10100,SetPosition,void,2,\"SetPosition(int x, int y)\",component.SetPosition,public native,1\r\n"
                    "10200,SetSkin,void,1,SetSkin(String skin),component.SetSkin,public,0\r\n"
                    "1001,Twin,void,0,Twin(),component.Twin,public,0\r\n");
    WriteHelpTable (help, "own.csv",
                    "1001,Turn,double,0,Turn(),knob.Turn,public,0\r\n"
                    "1,Dial,,0,Dial(),knob.constructor,public,0\r\n"
                    "1002,SetSkin,void,1,SetSkin(String name),knob.SetSkin,public,0\r\n");

    juce::ValueTree base ("component API"), own ("Dial");
    LoadApiTable (help.getChildFile ("base.csv").getFullPathName(), base);
    LoadApiTable (help.getChildFile ("own.csv").getFullPathName(), own);

    CLibraryPane library (nullptr);
    // Makes the category item the class is added to; a class without a parent item is not added at
    // all.
    library.BuildControlsTree();
    const juce::StringArray excluded { "SetSkin" };
    library.AddLibraryClass (library.GetControlsCategoryItem(), "Dial", own, &base, "a dial", {}, "Dial", &excluded);

    const auto dial = ChildNamed (library.GetControlsCategoryItem()->tree, "Dial");
    const auto names = ChildNames (dial);
    ASSERT_EQ (names.size(), 5);
    EXPECT_EQ (names[0], "Dial");
    // Equal IDs sit next to each other, in either order.
    EXPECT_TRUE ((names[1] == "Turn" && names[2] == "Twin") || (names[1] == "Twin" && names[2] == "Turn"));
    // An excluded name leaves out the base's row, never the class's own.
    EXPECT_EQ (names[3], "SetSkin");
    // The parameter is called name in the class's row and skin in the base's, so the tooltip tells
    // which of the two was kept. Its second line is the help key itself, as there is no
    // translation for it.
    EXPECT_EQ (dial.getChild (3)["tooltip"].toString(), "void SetSkin(String name)\nknob.SetSkin");
    EXPECT_EQ (names[4], "SetPosition");

    // A constructor has no return type, which leaves a blank at the start of its tooltip.
    // SetPosition is marked public native in its row, and so its tooltip starts with native.
    struct Case { int index; const char* tooltip; const char* drag; };
    for (auto c : { Case { 0, " Dial()\nknob.constructor", "library function" },
                    Case { 4, "native void SetPosition(int x, int y)\ncomponent.SetPosition", "library function" } })
    {
        EXPECT_EQ (dial.getChild (c.index)["tooltip"].toString(), c.tooltip);
        CValueTreeItem item (dial.getChild (c.index));
        EXPECT_EQ (item.getDragSourceDescription().toString(), c.drag);
    }
    // A row without a prefix lacks the property altogether, rather than holding an empty one.
    EXPECT_FALSE (dial.getChild (0).hasProperty ("prefix"));

    // Classes, enumerations and categories start no drag; values do.
    library.BuildEnumsTree();
    // Three items go in and two nodes come out, as the one without a name is skipped. Fast has no
    // help key and so an empty tooltip; the key of Slow has no translation and is shown as it is,
    // below the name.
    library.AddEnumItems (library.GetEnumsCategoryItem(), "Dial.Mode", "modes",
                          juce::Array<TApiEnumItem> { TApiEnumItem { "Fast", "", "Dial.Mode.Fast" }, TApiEnumItem { "", "x", "skipped" },
                                                      TApiEnumItem { "Slow", "no.such.key", "Dial.Mode.Slow" } });
    const auto mode = ChildNamed (library.GetEnumsCategoryItem()->tree, "Dial.Mode");
    ASSERT_EQ (mode.getNumChildren(), 2);
    EXPECT_EQ (mode.getChild (0)["tooltip"].toString(), "");
    EXPECT_EQ (mode.getChild (1)["tooltip"].toString(), "Slow\nno.such.key");
    EXPECT_EQ (CValueTreeItem (mode.getChild (1)).getDragSourceDescription().toString(), "enum");
    EXPECT_TRUE (CValueTreeItem (mode).getDragSourceDescription().isVoid());
    EXPECT_TRUE (CValueTreeItem (dial).getDragSourceDescription().isVoid());

    // A missing parent adds nothing; a missing table leaves the base rows.
    library.AddLibraryClass (nullptr, "Lost", own, &base, {}, {}, {}, nullptr);
    // The file does not exist, so the table stays valid but without rows.
    juce::ValueTree none ("None");
    LoadApiTable (help.getChildFile ("absent.csv").getFullPathName(), none);
    library.AddLibraryClass (library.GetControlsCategoryItem(), "Bare", none, &base, {}, {}, "Bare", &excluded);
    // The base's rows less SetSkin, by ID: Twin (1001), then SetPosition (10100), although the
    // file has them the other way round.
    EXPECT_EQ (ChildNames (ChildNamed (library.GetControlsCategoryItem()->tree, "Bare")),
               juce::StringArray ({ "Twin", "SetPosition" }));
}

// The debugger learns every table in the catalogue's order, the control
// classes with the component table as their base; a help folder that holds
// only the component table still lists and registers every class, each
// control with the component functions its list leaves it.
TEST (LibraryTree, EveryClassIsRegisteredInOrderAndListedWhenItsTableIsMissing)
{
    TEnglish english;
    const auto help = TestSupport::GetTestRoot().getChildFile ("catalogue-component-only");
    // A table left there by an earlier run would give its class rows that this test expects to be
    // missing.
    help.deleteRecursively();
    help.createDirectory();
    TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help/componentAPI.csv")
        .copyFileTo (help.getChildFile ("componentAPI.csv"));
    ASSERT_TRUE (help.getChildFile ("componentAPI.csv").existsAsFile());

    CFunctionsAndVariablesPane pane (nullptr);
    CApiTables tables;
    juce::StringArray registered;
    juce::ValueTree componentTable;
    tables.Build (pane, help, [&] (const juce::String& signature, const juce::ValueTree& table, const juce::ValueTree* base)
    {
        registered.add (signature + (base != nullptr ? " +component" : "") + (table.getNumChildren() > 0 ? " rows" : ""));
        // A ValueTree refers to shared data, so this copy can still be read after Build has
        // returned.
        if (base != nullptr)
            componentTable = *base;
    });
    ASSERT_GT (componentTable.getNumChildren(), 0);

    juce::StringArray expected { "Lombrix/core/OmbrixModule;", "Lombrix/core/OmbrixSystem;" };
    // Taken from the catalogue itself, so a class added there is expected here without a change.
    // The component has no class row: its entry follows directly on the OmbrixVUMeter's, and the
    // values come last.
    for (auto& row : ApiCatalogue::GetClassRows())
    {
        expected.add (juce::String (row.jniSignature) + (row.hasComponentBase ? " +component" : ""));
        if (juce::String (row.className) == "OmbrixVUMeter")
            expected.add ("Lombrix/core/OmbrixComponent;");
    }
    expected.add ("Lombrix/core/Values;");
    EXPECT_EQ (registered, expected);

    auto& library = pane.GetLibraryPane();
    const auto controls = library.GetControlsCategoryItem()->tree;
    EXPECT_EQ (controls.getNumChildren(), 23);
    EXPECT_EQ (library.GetGuiHelpersCategoryItem()->tree.getNumChildren(), 3);
    EXPECT_EQ (library.GetAudioProcCategoryItem()->tree.getNumChildren(), 23);
    // With neither a table of its own nor a component base the class still has its node, only an
    // empty one.
    EXPECT_EQ (ChildNamed (library.GetAudioProcCategoryItem()->tree, "SmoothValue").getNumChildren(), 0);

    juce::StringArray componentNames;
    for (auto row : componentTable)
        componentNames.add (row["function name"].toString());
    // The knob excludes nothing and its own table is missing, so it lists the component's names
    // just as that table has them.
    EXPECT_EQ (ChildNames (ChildNamed (controls, "OmbrixKnob")), componentNames);
    auto lineNames = componentNames;
    // The line's twelve excluded names. removeString takes out each match, so overloads of a name
    // go together, as they do in the tree.
    for (auto* n : { "SetEnabled", "IsEnabled", "SetSkin", "GetSkin", "SetPosition", "SetSize",
                     "SetRect", "GetRect", "GetX", "GetY", "GetWidth", "GetHeight" })
        lineNames.removeString (n);
    // At least one name must really have been removed, or the next comparison would say nothing
    // about the exclusions.
    EXPECT_LT (lineNames.size(), componentNames.size());
    EXPECT_EQ (ChildNames (ChildNamed (controls, "OmbrixLine")), lineNames);
    help.deleteRecursively();
}

// Each opening builds one level, closed; closing drops the level, and a
// class added to a node opens the item that shows it. The tree starts 28
// pixels down, below the header, and gets no height in a pane that short.
TEST (LibraryTree, OpeningBuildsOneClosedLevelAndClosingDropsIt)
{
    TEnglish english;
    CFunctionsAndVariablesPane pane (nullptr);
    CApiTables tables;
    tables.Build (pane, TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help"), {});
    auto& library = pane.GetLibraryPane();
    auto* controls = library.GetControlsCategoryItem();
    ASSERT_FALSE (controls->isOpen());
    // The node already holds its 23 classes, but items for them are made only on opening.
    EXPECT_EQ (controls->getNumSubItems(), 0);

    // The second pass finds the first class closed again, though the first pass had opened it:
    // reopening makes new items and does not bring back the old ones.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass);
        controls->setOpen (true);
        ASSERT_EQ (controls->getNumSubItems(), 23);
        for (int i = 0; i < controls->getNumSubItems(); ++i)
        {
            auto* classItem = controls->getSubItem (i);
            EXPECT_FALSE (classItem->isOpen()) << i;
            EXPECT_EQ (classItem->getNumSubItems(), 0) << i;
            // A closed item has to answer this from its node, since it has no sub-items yet; were
            // it false, the tree view would show no button to open it with.
            EXPECT_TRUE (classItem->mightContainSubItems()) << i;
        }
        controls->getSubItem (0)->setOpen (true);
        EXPECT_GT (controls->getSubItem (0)->getNumSubItems(), 0);
        controls->setOpen (false);
        EXPECT_EQ (controls->getNumSubItems(), 0);
    }

    auto* enums = library.GetEnumsCategoryItem();
    // The category was closed until now. Adding to it opens it and builds the whole level, the 18
    // shipped groups and this one.
    library.AddEnumItems (enums, "Late.Kind", {}, juce::Array<TApiEnumItem> { TApiEnumItem { "One", "", "Late.Kind.One" } });
    EXPECT_TRUE (enums->isOpen());
    EXPECT_EQ (enums->getNumSubItems(), 19);

    // The tree gets what the header leaves: 400 - 28 = 372. At a height of 28 nothing is left, and
    // the height must be 0 rather than negative.
    library.setSize (200, 400);
    EXPECT_EQ (library.GetTreeView().getBounds(), juce::Rectangle<int> (0, 28, 200, 372));
    library.setSize (200, 28);
    EXPECT_EQ (library.GetTreeView().getHeight(), 0);
    EXPECT_EQ (library.GetTreeView().getY(), 28);
}

namespace
{
// Adds a switch for the library's tooltips that a test can set; the mouseMovedSinceKey flag comes
// from the base class.
class TTooltipServices : public CRecordingGlobalsServer
{
public:
    bool libraryTooltips = true;
    bool GetTooltipsEnabledForLibrary() override { return libraryTooltips; }
};
}

// Both conditions have to hold, so each of the two failing cases turns off just one of them.
TEST (LibraryTree, TooltipsShowOnlyWhileSwitchedOnAndAfterTheMouseMoved)
{
    TTooltipServices services;
    CLibraryPane library (&services);
    library.BuildValuesTree();
    auto* values = library.GetValuesCategoryItem();
    auto node = CreateTreeItemNode ("PI");
    node.setProperty ("tooltip", "double Values.PI", nullptr);
    // The item watches its node: the new child opens the category and gets its item without a call
    // to setOpen.
    values->GetValueTree().appendChild (node, nullptr);
    ASSERT_EQ (values->getNumSubItems(), 1);
    auto* item = values->getSubItem (0);

    struct Case { bool switchedOn; bool moved; const char* expected; };
    for (auto c : { Case { true, true, "double Values.PI" }, Case { false, true, "" }, Case { true, false, "" } })
    {
        services.libraryTooltips = c.switchedOn;
        services.mouseMovedSinceKey = c.moved;
        EXPECT_EQ (item->getTooltip(), c.expected) << c.switchedOn << c.moved;
    }

    // A move over the tree's rows lets them show again; staying still does not.
    auto& view = library.GetTreeView();
    view.setBounds (0, 0, 200, 200);
    // Made by hand and passed straight to the view. The same event is sent twice, so the second
    // has the same position as the first.
    const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {},
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                     juce::Time(), { 10.0f, 10.0f }, juce::Time(), 1, false);
    view.mouseMove (e);
    EXPECT_TRUE (services.mouseMovedSinceKey);
    // Cleared so that only the second event could set it again, which it must not do, as the
    // pointer is where it was.
    services.mouseMovedSinceKey = false;
    view.mouseMove (e);
    EXPECT_FALSE (services.mouseMovedSinceKey);
}

// Rows of the tree the shipped tables make, dropped into the code editor:
// a class's constructor row drops a declaration with its name selected, a
// method its call and an enumeration value its code.
TEST (LibraryTree, ItsRowsDropIntoTheCodeEditorAsCode)
{
    TEnglish english;
    CFunctionsAndVariablesPane pane (nullptr);
    CApiTables tables;
    tables.Build (pane, TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help"), {});
    auto& library = pane.GetLibraryPane();

    // Opens the parent first, because a closed item has no sub-items to look through, and returns
    // null when no row has the name. The parent itself must not be null. The row belongs to the
    // parent and lasts only while that stays open.
    auto open = [] (auto* parent, const juce::String& name) -> CValueTreeItem*
    {
        parent->setOpen (true);
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (auto* item = dynamic_cast<CValueTreeItem*> (parent->getSubItem (i)); item != nullptr
                && item->GetPropertyText ("name") == name)
                return item;
        return nullptr;
    };
    auto* knob = open (library.GetControlsCategoryItem(), "OmbrixKnob");
    ASSERT_NE (knob, nullptr);
    // The constructor's row has the same name as its class, one level further down.
    auto* constructor = open (knob, "OmbrixKnob");
    auto* getValue = open (knob, "GetValue");
    auto* stage = open (open (library.GetEnumsCategoryItem(), "ADSREnvelope.ENV_STAGE"), "ADSR_Stage_Off");
    ASSERT_TRUE (constructor != nullptr && getValue != nullptr && stage != nullptr);

    CRecordingGlobalsServer services;
    CCodeEditor editor (&services);
    editor.setSize (900, 400);
    editor.ReplaceAllText ("class M {\n    void Init() {\n\n        double v = ;\n        int s = ;\n    }\n}\n", false);
    auto& c = *editor.GetEditorComponent();
    // The drag details carry only the kind of row and the tree view, and a constructor and a
    // method are the same kind. The row is therefore selected first, with any other deselected, as
    // the selection is what tells them apart.
    auto drop = [&] (CValueTreeItem* row, int line, int index)
    {
        row->setSelected (true, true);
        const COmbrixCodeDocument::Position pos (editor.GetDocument(), line, index);
        // One pixel in and half a line down, the point lies inside the character's box and not on
        // the edge it shares with its neighbours.
        const auto point = c.getCharacterBounds (pos).getPosition() + juce::Point<int> (1, c.getLineHeight() / 2);
        juce::DragAndDropTarget::SourceDetails details (row->getDragSourceDescription(), &library.GetTreeView(), point);
        // A failed assertion leaves only the lambda; the test goes on and then fails at the line's
        // text as well.
        ASSERT_TRUE (c.isInterestedInDragSource (details)) << row->GetPropertyText ("name");
        c.itemDropped (details);
    };
    auto lineText = [&] (int line) { return editor.GetDocument().getLine (line).trimCharactersAtEnd ("\r\n"); };

    // Each drop changes its own line and adds none, so the line numbers of the later drops still
    // hold.
    drop (getValue, 3, 19);
    EXPECT_EQ (lineText (3), "        double v = GetValue();");
    drop (stage, 4, 16);
    EXPECT_EQ (lineText (4), "        int s = ADSREnvelope.ENV_STAGE.ADSR_Stage_Off;");

    // Dropped at index 0 of an empty line, the declaration brings its own four blanks of
    // indentation. The parameters stay as the signature has them, types included.
    drop (constructor, 2, 0);
    const juce::String declaration ("    OmbrixKnob <name> = new OmbrixKnob(String name, String displayName, OmbrixModule module, "
                                    "double minimum, double maximum, double defaultValue);");
    EXPECT_EQ (lineText (2), declaration);
    // Selected, the placeholder is replaced by whatever is typed next.
    EXPECT_EQ (editor.GetDocument().getTextBetween (c.selectionStart, c.selectionEnd), "<name>");

    auto* pi = open (library.GetValuesCategoryItem(), "PI");
    ASSERT_NE (pi, nullptr);
    // Index 4 is just before the closing brace, which therefore ends up behind the value. The name
    // comes with its class, as Values.PI.
    drop (pi, 5, 4);
    EXPECT_EQ (lineText (5), "    Values.PI}");
}

// Every control class offers each component function (numbered from 10100)
// but the names of its exclusion list; the system class's rows call through
// its name, the module's rows through nothing.
TEST (LibraryTree, EachControlClassOffersTheComponentFunctionsLessItsList)
{
    TEnglish english;
    CFunctionsAndVariablesPane pane (nullptr);
    CApiTables tables;
    tables.Build (pane, TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help"), {});
    auto& library = pane.GetLibraryPane();
    const auto controls = library.GetControlsCategoryItem()->tree;
    // Goes by the ID and not by the name, because a class can have a method of its own under an
    // excluded name: the line's own SetPosition is numbered below 10100 and is not counted here.
    auto inherited = [&controls] (const char* className)
    {
        juce::StringArray names;
        for (auto f : ChildNamed (controls, className))
            if ((int) f["functionID"] >= 10100)
                names.add (f["name"].toString());
        return names;
    };
    // The knob has no exclusion list, so its inherited names stand for the full set. Were it given
    // one, every expectation below would change with it.
    const auto component = inherited ("OmbrixKnob");
    ASSERT_GT (component.size(), 0);

    // Classes that leave out the same names share a list.
    const juce::StringArray a { "SetSize", "SetRect" }, b { "SetSkin", "GetSkin" }, c { "SetValue" },
        d { "SetEnabled", "IsEnabled", "SetSkin", "GetSkin" },
        e { "SetEnabled", "IsEnabled", "SetSkin", "GetSkin", "SetPosition", "SetSize", "SetRect", "GetRect", "GetX", "GetY",
            "GetWidth", "GetHeight" },
        f { "SetSkin", "GetSkin", "SetValue" }, none;
    // These 22 classes and the knob make up the 23 controls. A control added to the catalogue is
    // checked only once it has a row here.
    const std::pair<const char*, const juce::StringArray*> lists[] = {
        { "OmbrixAnalogVUMeter", &none }, { "OmbrixAudioJack", &a }, { "OmbrixButton", &none }, { "OmbrixCanvas", &b },
        { "OmbrixCurve", &f }, { "OmbrixDigitalCounter", &none }, { "OmbrixEllipse", &d }, { "OmbrixImage", &b },
        { "OmbrixKeyboard", &b }, { "OmbrixLabel", &b }, { "OmbrixLED", &none }, { "OmbrixLine", &e },
        { "OmbrixMidiJack", &a }, { "OmbrixPolyJack", &a }, { "OmbrixRectangle", &d }, { "OmbrixScrollbar", &b },
        { "OmbrixSlider", &none }, { "OmbrixSoundView", &b }, { "OmbrixSwitch", &c }, { "OmbrixToggle", &none },
        { "OmbrixViewport", &none }, { "OmbrixVUMeter", &none },
    };
    for (auto& [className, excluded] : lists)
    {
        // A copy for each class, as the names are taken out of it. The rest keep their order, so
        // the comparison checks the order too.
        auto expected = component;
        for (auto& name : *excluded)
            expected.removeString (name);
        EXPECT_EQ (inherited (className), expected) << className;
    }

    const auto root = library.GetRootItem()->tree;
    // Without this the loop below would pass on a class that has no rows.
    ASSERT_GT (ChildNamed (root, "OmbrixSystem").getNumChildren(), 0);
    for (auto fn : ChildNamed (root, "OmbrixSystem"))
        EXPECT_EQ (fn["prefix"].toString(), "OmbrixSystem") << fn["name"].toString();
    for (auto fn : ChildNamed (root, "OmbrixModule"))
        EXPECT_FALSE (fn.hasProperty ("prefix")) << fn["name"].toString();
}

// A base function is left out only under its exact name.
TEST (LibraryTree, ExclusionsMatchNamesExactly)
{
    // The two names differ only in the case of their first letter. Excluding SetSize must take out
    // row 10100 and leave row 10200.
    const auto help = TestSupport::GetTestRoot().getChildFile ("tree-help-case");
    WriteHelpTable (help, "base.csv",
                    "10100,SetSize,void,2,\"SetSize(int w, int h)\",component.SetSize,public,0\r\n"
                    "10200,setSize,void,2,\"setSize(int w, int h)\",component.setSize,public,0\r\n");
    // No file is loaded into the class's own table, so whatever is listed comes from the base.
    juce::ValueTree base ("component API"), own ("Dial");
    LoadApiTable (help.getChildFile ("base.csv").getFullPathName(), base);
    CLibraryPane library (nullptr);
    library.BuildControlsTree();
    const juce::StringArray excluded { "SetSize" };
    library.AddLibraryClass (library.GetControlsCategoryItem(), "Dial", own, &base, {}, {}, "Dial", &excluded);
    EXPECT_EQ (ChildNames (ChildNamed (library.GetControlsCategoryItem()->tree, "Dial")), juce::StringArray ({ "setSize" }));
    help.deleteRecursively();
}
