#include "SourceLinesSupport.h"
#include "designer/module/ModuleDocumentFixture.h"
#include "designer/module/ModuleKeys.h"
#include "source/ModuleSourceSync.h"
#include "designer/controls/ControlFactory.h"

// The module's services with the two batch rows on record, so that a test
// can tell whether an edit took the road through the services.
class TSyncTestServices : public TModuleTestServices
{
public:
    void EndCodeUpdateBatch (const juce::String& reason) override
    {
        calls.add ("EndCodeUpdateBatch");
        TModuleTestServices::EndCodeUpdateBatch (reason);
    }
};

// What a source pane gives the sync: one code editor, its indentation and
// the notice of changed source.
class TSyncTestHost : public ModuleSourceSync::Host
{
public:
    explicit TSyncTestHost (CGlobalsServer& services) : editor (&services) {}

    CCodeEditor* GetSyncedSourceEditor() override { return &editor; }
    juce::String GetSyncedIndentUnit() override { return unit; }
    bool IsSyncedClassBodyIndented() override { return classIndented; }
    void SyncedSourceChanged() override { ++changes; }
    bool IsSyncedModuleRendering() override { return rendering; }

    CCodeEditor editor;
    bool rendering = false;
    juce::String unit { "\t" };
    bool classIndented = false;
    int changes = 0;
};

// A module with its source in one code editor, kept in step by a sync: no
// controller and no source pane.
class ModuleSourceSyncTest : public ::testing::Test
{
protected:
    ModuleSourceSyncTest()
    {
        module = std::make_unique<TDocModule> (nullptr, &services);
        services.module = module.get();
        sync.AttachToModule (module.get());
        module->GenerateModuleSource (&host.editor, false);
    }

    ~ModuleSourceSyncTest() override
    {
        sync.AttachToModule (nullptr);
        services.module = nullptr;
        module.reset();
    }

    CEditableControl* Add (int type, int x, int y)
    {
        return module->AddNewControl (type, { x, y }, true, {}, false, false, true);
    }

    COmbrixCodeDocument& Document() { return host.editor.GetDocument(); }

    juce::StringArray Lines() { return SourceLines::Of (Document()); }
    static juce::StringArray ChangedLines (const juce::StringArray& before, const juce::StringArray& after) { return SourceLines::Changed (before, after); }
    int LineWith (const juce::String& text) { return SourceLines::IndexWith (Lines(), text); }
    void TellSyncOf (const juce::Identifier& key) { SourceLines::TellOfModuleKey (*module, sync, key); }

    // An edit in the property panel, as the author types it.
    void EditInPanel (CEditableControl* control, const juce::Identifier& key, const juce::var& value)
    {
        services.undoManager.beginNewTransaction();
        control->GetPanelTree().setProperty (key, value, nullptr);
    }

    // Whether one of the operations the sync answers was asked of the services.
    bool ServicesWereAskedForTheSource() const
    {
        for (auto* name : { "AdjustSourceUpdateLock", "EndCodeUpdateBatch", "GetControlSourceLine", "GetIndentForLevel" })
            if (services.calls.contains (name))
                return true;
        return false;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TSyncTestServices services;
    TSyncTestHost host { services };
    ModuleSourceSync sync { host };
    std::unique_ptr<TDocModule> module;
};

//==============================================================================
// The module and every control it holds take the sync as their source link;
// detaching hands them back to the services, and a later control is linked
// when it joins.
TEST_F (ModuleSourceSyncTest, TheModuleAndItsControlsAreLinkedWhileFollowed)
{
    auto* first = Add (1, 10, 20);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (module->GetSourceSync(), &sync);
    EXPECT_EQ (&first->GetSourceSync(), static_cast<CSourceSyncLink*> (&sync));

    sync.AttachToModule (nullptr);
    EXPECT_EQ (module->GetSourceSync(), nullptr);
    EXPECT_NE (&first->GetSourceSync(), static_cast<CSourceSyncLink*> (&sync));

    sync.AttachToModule (module.get());
    auto* second = Add (1, 50, 60);
    EXPECT_EQ (&first->GetSourceSync(), static_cast<CSourceSyncLink*> (&sync));
    EXPECT_EQ (&second->GetSourceSync(), static_cast<CSourceSyncLink*> (&sync));

    // Indentation: the unit level times, one more for an indented class body.
    host.unit = "  ";
    EXPECT_EQ (second->GetSourceSync().GetIndentForLevel (2), "    ");
    host.classIndented = true;
    EXPECT_EQ (module->GetIndentForLevel (1), "    ");
    EXPECT_EQ (sync.GetIndentForLevel (-1), "  ");
    EXPECT_EQ (sync.GetControlSourceLine (nullptr, "control.SetPosition"), -1);
}

// A property edit in the panel rewrites exactly that control's lines, and a
// breakpoint on one of them stays on it; nothing of it asks the services. A
// removed control leaves no line behind, also where its lines are not next
// to each other.
TEST_F (ModuleSourceSyncTest, AControlsEditRewritesItsOwnLinesAndKeepsItsBreakpoint)
{
    auto* first = Add (1, 10, 20);
    auto* second = Add (1, 50, 60);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto secondPosition = second->GetVariableName() + ".SetPosition( 50, 60 );";
    const int positionLine = LineWith (secondPosition);
    ASSERT_GE (positionLine, 0) << host.editor.GetDocument().getAllContent();
    Document().SetBreakpoint (positionLine, true);

    services.calls.clear();
    const int changesBefore = host.changes;
    const auto before = Lines();
    EditInPanel (second, ControlKeys::left, 70);
    const auto after = Lines();

    ASSERT_EQ (before.size(), after.size());
    const auto changed = ChangedLines (before, after);
    ASSERT_EQ (changed.size(), 1);
    EXPECT_EQ (changed[0].trim(), second->GetVariableName() + ".SetPosition( 70, 60 );");
    EXPECT_TRUE (Document().HasBreakpoint (positionLine));
    EXPECT_GT (host.changes, changesBefore);
    EXPECT_FALSE (ServicesWereAskedForTheSource()) << services.calls.joinIntoString (", ");
    EXPECT_EQ (sync.GetSourceUpdateLockCount(), 0);

    // Removal: declaration and creation lines stand apart in the class.
    const auto uuid = second->GetUUIDString();
    int tagged = 0;
    for (int i = 0; i < Document().getNumLines(); ++i)
        if (Document().GetLineRecord (i)->lineProperties["Control ID"].toString() == uuid)
            ++tagged;
    EXPECT_GE (tagged, 4);

    services.undoManager.beginNewTransaction();
    ASSERT_TRUE (module->RemoveControlByUUID (second->GetUUID(), true));
    for (int i = 0; i < Document().getNumLines(); ++i)
        EXPECT_NE (Document().GetLineRecord (i)->lineProperties["Control ID"].toString(), uuid) << i;
    EXPECT_GE (LineWith (first->GetVariableName() + ".SetPosition( 10, 20 );"), 0);
}

// While the source-update lock is held, a moved control changes no line and
// is only marked; the release of the outermost lock writes it once. A
// z-order notice alone never rewrites a marked control.
TEST_F (ModuleSourceSyncTest, HeldUpdatesAreMarkedAndWrittenWhenTheLockEnds)
{
    auto* control = Add (1, 10, 20);
    ASSERT_NE (control, nullptr);
    const auto before = Lines();

    sync.AdjustSourceUpdateLock (false, "outer");
    sync.AdjustSourceUpdateLock (false, "inner");
    EXPECT_TRUE (sync.IsSourceUpdateLocked());
    control->GetControlTree().setProperty (ControlKeys::left, 33, nullptr);
    EXPECT_EQ (Lines(), before);
    EXPECT_TRUE (control->IsCodeChangePending());

    sync.AdjustSourceUpdateLock (true, "inner");
    EXPECT_EQ (Lines(), before);
    sync.AdjustSourceUpdateLock (true, "outer");
    EXPECT_FALSE (sync.IsSourceUpdateLocked());
    EXPECT_FALSE (control->IsCodeChangePending());
    EXPECT_GE (LineWith (control->GetVariableName() + ".SetPosition( 33, 20 );"), 0);

    // Outside any batch, a z-order notice for a marked control writes
    // nothing; any other notice of it does.
    const auto beforeZOrder = Lines();
    control->GetControlTree().setPropertyExcludingListener (control, ControlKeys::top, 44, nullptr);
    control->SetSettingChangedPending (true);
    ASSERT_FALSE (sync.IsSourceUpdateLocked());
    sync.OnControlMessage (control, "Z-Order changed");
    EXPECT_EQ (Lines(), beforeZOrder);
    sync.OnControlMessage (control, "control setting");
    EXPECT_GE (LineWith (control->GetVariableName() + ".SetPosition( 33, 44 );"), 0);
    control->SetSettingChangedPending (false);

    // A closed project starts outside any batch.
    sync.AdjustSourceUpdateLock (false, "left open");
    sync.ResetSourceUpdateLock();
    EXPECT_EQ (sync.GetSourceUpdateLockCount(), 0);
}

// The end of a batch in which several controls changed (or a full rebuild
// was asked for) rebuilds the control code once instead of each control
// rewriting its lines; an inner batch leaves that to the outermost one. One
// press and drag reaches the source in one pass.
TEST_F (ModuleSourceSyncTest, ABatchRebuildsTheControlCodeOnceWhenSeveralControlsChanged)
{
    for (int i = 0; i < 5; ++i)
        Add (1, 25 * i, 10);
    auto at = [this] (int index) { return module->GetControls()[index]; };

    struct TCase { int pending; bool fullRequest; int rebuilds; };
    const TCase cases[] = { { 0, false, 0 }, { 1, false, 0 }, { 2, false, 1 }, { 3, false, 1 }, { 0, true, 1 } };
    for (auto& c : cases)
    {
        module->constructorRebuilds = 0;
        module->OnControlMouseDown (at (0));
        for (int i = 0; i < c.pending; ++i)
            at (i)->SetSettingChangedPending (true);
        module->RequestFullCodeRegeneration (c.fullRequest);
        module->OnControlMouseUp (at (0));

        EXPECT_EQ (module->constructorRebuilds, c.rebuilds) << c.pending << " pending";
        EXPECT_EQ (module->CountControlsWithPendingCode(), 0);
        EXPECT_FALSE (module->IsFullCodeRegenerationRequested());
        EXPECT_EQ (sync.GetSourceUpdateLockCount(), 0);
    }

    module->constructorRebuilds = 0;
    module->OnControlMouseDown (at (0));
    module->OnControlMouseDown (at (0));
    at (0)->SetSettingChangedPending (true);
    at (1)->SetSettingChangedPending (true);
    module->OnControlMouseUp (at (0));
    EXPECT_EQ (module->constructorRebuilds, 0);
    module->OnControlMouseUp (at (0));
    EXPECT_EQ (module->constructorRebuilds, 1);

    // The rebuilt source still holds every control's position once.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE (LineWith (at (i)->GetVariableName() + ".SetPosition( " + juce::String (25 * i) + ", 10 );"), 0) << i;
}

// Each change of the module rewrites exactly the line tagged for it; the
// author's code and every other line stay as they were.
TEST_F (ModuleSourceSyncTest, ModuleChangesRewriteOnlyTheirTaggedLines)
{
    struct TCase
    {
        juce::Identifier key;
        juce::var value;
        juce::StringArray expectedChanges;
    };
    const TCase cases[] = {
        { ModuleKeys::className, "Renamed", { "public class Renamed extends OmbrixModule",
                                              "public Renamed( long moduleID, OmbrixObjects ombrixObjects )" } },
        { ModuleKeys::packageName, "org.example.synth", { "package org.example.synth;" } },
        { ModuleKeys::name, "Other Name", {} },
        { ModuleKeys::manufacturer, "Someone Else", {} },
        { ModuleKeys::moduleType, "ModuleType.ModuleType_Filters", {} },
        { ModuleKeys::widthInches, "3.0", {} },
    };

    // The author's own line inside the class.
    const int openBracket = Document().FindLineWithProperty ("ID", "class open bracket");
    ASSERT_GE (openBracket, 0);
    Document().InsertLine ("    int authorsOwn = 1;", openBracket + 1, false, {}, true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString());
        const auto before = Lines();
        // Only the sync's reaction: the module's own (a new background for a
        // new width, say) is left out.
        module->GetModuleTree().setPropertyExcludingListener (module.get(), c.key, c.value, nullptr);
        TellSyncOf (c.key);
        const auto after = Lines();
        ASSERT_EQ (before.size(), after.size());
        auto changed = ChangedLines (before, after);

        if (c.expectedChanges.isEmpty())
        {
            // Name, type and width live in the super call, which the maker's
            // change rewrites as well (to the same text).
            ASSERT_EQ (changed.size(), c.key == ModuleKeys::manufacturer ? 0 : 1);
            if (! changed.isEmpty())
            {
                EXPECT_TRUE (changed[0].trim().startsWith ("super( moduleID, ombrixObjects,"));
            }
            EXPECT_EQ (Document().GetLineRecord (LineWith ("super("))->lineProperties["ID"].toString(), "super");
        }
        else
        {
            for (auto& line : changed)
                line = line.trim();
            EXPECT_EQ (changed, c.expectedChanges);
        }
    }

    EXPECT_EQ (LineWith ("int authorsOwn = 1;"), openBracket + 1);
}

// A new background skin rewrites the module's skin line; while the module
// file is being written that asks for no parse.
TEST_F (ModuleSourceSyncTest, TheSkinLineIsRewrittenAndAsksForAParseOnlyOutsideARender)
{
    for (bool rendering : { false, true })
    {
        SCOPED_TRACE (rendering);
        host.rendering = rendering;
        const auto skinId = juce::Uuid().toDashedString().removeCharacters ("-");
        module->GetModuleTree().setPropertyExcludingListener (module.get(), ModuleKeys::skinID, skinId, nullptr);
        const int before = host.changes;
        sync.ModuleSkinChanged();
        const int line = LineWith ("SetSkin( \"" + skinId + "\" );");
        ASSERT_GE (line, 0);
        EXPECT_EQ (Document().GetLineRecord (line)->lineProperties["ID"].toString(), "module.SetSkin");
        EXPECT_EQ (host.changes, before + (rendering ? 0 : 1));
    }
}

// Adding controls while a project is being opened writes nothing: the
// stored text already holds their lines.
TEST_F (ModuleSourceSyncTest, ControlsAddedWhileOpeningAProjectWriteNoLines)
{
    const auto before = Lines();
    module->SetLoadingProject (true);
    auto* control = Add (1, 10, 20);
    module->SetLoadingProject (false);
    EXPECT_EQ (Lines(), before);
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (&control->GetSourceSync(), static_cast<CSourceSyncLink*> (&sync));
}

//==============================================================================
// Every kind of control, edited in the panel as the author edits it, leaves
// the source exactly as a fresh regeneration of the module writes it: the
// same text byte for byte, and the same read-only lines and tags. Each kind,
// in a module of its own, is moved three times, resized and renamed for
// display, has each of its yes-or-no settings turned over and back, and
// takes the settings of its own listed below.
TEST_F (ModuleSourceSyncTest, EveryKindsEditsLeaveTheSourceAsARegenerationWritesIt)
{
    const struct
    {
        int type;
        const char* key;
        const char* value;
    } ownSettings[] = {
        { 12, "logarithmic", "linear" },
        { 12, "logarithmic", "logarithmic" },
    };

    // The sync follows a module that makes the real controls of each kind,
    // not the fixture's; it follows the fixture's again at the end.
    std::unique_ptr<CEditableModule> followed;
    const juce::ScopeGuard followTheFixturesAgain { [this]
    {
        sync.AttachToModule (nullptr);
        services.module = module.get();
        sync.AttachToModule (module.get());
    } };

    auto expectAsRegenerated = [this, &followed] (const juce::String& what)
    {
        CCodeEditor fresh (&services);
        followed->GenerateModuleSource (&fresh, false);
        auto& freshDocument = fresh.GetDocument();
        if (Document().getAllContent() != freshDocument.getAllContent())
        {
            // Only the first difference, with the lines around it.
            const auto synced = SourceLines::Of (Document());
            const auto regenerated = SourceLines::Of (freshDocument);
            int first = 0;
            while (first < synced.size() && first < regenerated.size() && synced[first] == regenerated[first])
                ++first;
            juce::String around;
            for (int i = juce::jmax (0, first - 2); i < first + 3; ++i)
                around << i << ": synced \"" << synced[i] << "\", regenerated \"" << regenerated[i] << "\"\n";
            FAIL() << what << ": the texts part at line " << first << "\n" << around;
        }
        for (int i = 0; i < freshDocument.getNumLines(); ++i)
        {
            auto* record = Document().GetLineRecord (i);
            auto* freshRecord = freshDocument.GetLineRecord (i);
            ASSERT_EQ (Document().IsLineReadOnly (i), freshDocument.IsLineReadOnly (i)) << what << ", line " << i;
            // Compared as trees: a tag's names are not names that XML allows.
            const auto tag = record != nullptr && record->IsTagged() ? record->lineProperties : juce::ValueTree();
            const auto freshTag = freshRecord != nullptr && freshRecord->IsTagged() ? freshRecord->lineProperties
                                                                                      : juce::ValueTree();
            ASSERT_TRUE (tag.isEquivalentTo (freshTag)) << what << ", line " << i;
        }
    };

    int kinds = 0;
    for (int type = 0; type < 64; ++type)
    {
        if (! IsKnownControlType (type))
            continue;
        ++kinds;
        const juce::String kind = juce::String (FindControlTypeInfo (type)->editableClass) + " (" + juce::String (type) + ")";
        SCOPED_TRACE (kind);

        sync.AttachToModule (nullptr);
        followed = std::make_unique<CEditableModule> (nullptr, &services);
        services.module = followed.get();
        sync.AttachToModule (followed.get());
        host.editor.ReplaceAllText ({}, false);
        followed->GenerateModuleSource (&host.editor, false);

        auto* control = followed->AddNewControl (type, { 20, 30 }, true, {}, false, false, true);
        ASSERT_NE (control, nullptr);
        expectAsRegenerated (kind + " added");

        for (int step = 1; step <= 3; ++step)
        {
            EditInPanel (control, ControlKeys::left, 40 + 10 * step);
            expectAsRegenerated (kind + " moved " + juce::String (step) + " times");
        }
        EditInPanel (control, ControlKeys::top, 77);
        EditInPanel (control, ControlKeys::width, 61);
        EditInPanel (control, ControlKeys::height, 43);
        EditInPanel (control, ControlKeys::displayName, "Shown " + juce::String (type));
        expectAsRegenerated (kind + " placed, sized and named");

        for (auto& setting : ownSettings)
            if (setting.type == type)
            {
                EditInPanel (control, setting.key, setting.value);
                expectAsRegenerated (kind + " " + setting.key + " set to " + setting.value);
            }

        auto panel = control->GetPanelTree();
        for (int p = 0; p < panel.getNumProperties(); ++p)
        {
            const auto key = panel.getPropertyName (p);
            if (! panel[key].isBool())
                continue;
            const bool was = panel[key];
            EditInPanel (control, key, ! was);
            expectAsRegenerated (kind + " " + key.toString() + " turned over");
            EditInPanel (control, key, was);
            expectAsRegenerated (kind + " " + key.toString() + " turned back");
        }
    }
    EXPECT_EQ (kinds, 27);
}

// A jack turned into the other direction or family leaves the source as a
// regeneration writes it: the new jack's lines in, the old jack's out (one
// declaration of the variable, as javac needs), and one undo brings the old
// jack's lines back.
TEST_F (ModuleSourceSyncTest, AJackConversionReplacesTheOldJacksLines)
{
    sync.AttachToModule (nullptr);
    auto followed = std::make_unique<CEditableModule> (nullptr, &services);
    services.module = followed.get();
    sync.AttachToModule (followed.get());
    const juce::ScopeGuard followTheFixturesAgain { [&]
    {
        sync.AttachToModule (nullptr);
        services.module = module.get();
        sync.AttachToModule (module.get());
    } };
    host.editor.ReplaceAllText ({}, false);
    followed->GenerateModuleSource (&host.editor, false);

    auto* jack = followed->AddNewControl (7, { 20, 30 }, true, {}, false, false, true);
    ASSERT_NE (jack, nullptr);
    const auto variable = jack->GetVariableName();
    const auto regenerated = [&]
    {
        CCodeEditor fresh (&services);
        followed->GenerateModuleSource (&fresh, false);
        return fresh.GetDocument().getAllContent();
    };
    const auto declarations = [&]
    {
        const auto text = Document().getAllContent();
        int count = 0;
        for (int at = text.indexOf (variable + " = new "); at >= 0; at = text.indexOf (at + 1, variable + " = new "))
            ++count;
        return count;
    };
    const auto asInput = Document().getAllContent();
    ASSERT_EQ (declarations(), 1);

    const struct
    {
        const char* request;
        const char* jackType;
    } conversions[] = { { "Convert To Output Jack", "JackType.JackType_AudioOutput" },
                        { "Convert To Poly Jack", "JackType.JackType_PolyOutput" },
                        { "Convert To Input Jack", "JackType.JackType_PolyInput" },
                        { "Convert To Mono Jack", "JackType.JackType_AudioInput" } };
    for (auto& conversion : conversions)
    {
        SCOPED_TRACE (conversion.request);
        services.undoManager.beginNewTransaction();
        auto* current = followed->GetControls().getFirst();
        followed->actionListenerCallback (conversion.request + current->GetUUIDString());
        ASSERT_NE (followed->GetControls().getFirst(), current);
        EXPECT_EQ (declarations(), 1);
        EXPECT_TRUE (Document().getAllContent().contains (conversion.jackType));
        EXPECT_EQ (Document().getAllContent(), regenerated());
    }

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (services.Undo());
    EXPECT_EQ (declarations(), 1);
    EXPECT_EQ (Document().getAllContent(), asInput);
}
