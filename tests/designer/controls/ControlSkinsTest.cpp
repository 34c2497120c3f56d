/*
 * Drives a skinned control through property edits, undo and direct calls, and checks that its
 * size, aspect ratio, questions, undo steps and listener notices follow its skin. The fixture
 * loads four small skins first, because a control applies its default skin while it is being
 * constructed. Most tests then write a skin id through Edit and compare the control, its trees and
 * the store's use counts with the sizes those skins were given. Undo goes through the services,
 * which raise their suspend count while it runs.
 */
#include "ControlTestSupport.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/ResourceManager.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace ControlSkinsTests
{
    // A skinned control as the classes build one: its runtime part is a real
    // panel control that loads skins from the resource store.
    class CSkinnedControl : public juce::Component,
                            public OmbrixComponent,
                            public CEditableControl
    {
    public:
        CSkinnedControl (CGlobalsServer* server, juce::String defaultSkinId)
            : OmbrixComponent (nullptr, this), CEditableControl (this, server, 1), defaultSkin (std::move (defaultSkinId))
        {
            // This runs in the constructor body because defaultSkin is set by then and virtual
            // calls such as GetDefaultSkinId reach this class; from a base constructor they would
            // not. No test skin is 61 by 61, so that size shows that no skin size was taken.
            ApplyDefaultSkin (61, 61, false);
            SyncPropertiesPanelTree();
        }

        juce::String GetDefaultSkinId() const override { return defaultSkin; }
        juce::String GetSkinTag() const override { return "knob"; }
        // The four fixture skins are of this type and are accepted; the vert-slider skin of the
        // snapshot test is not.
        bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("knob"); }
        // One flat colour lets the snapshot test recognise the control's drawing from a single
        // pixel.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::orange); }

        juce::String defaultSkin;
    };

    // These are 32 lowercase hex digits, the form juce::Uuid prints, so tests can compare them
    // directly with the text in a tree or a listener's event.
    const juce::String skin80 ("000000000000000000000000000080a0");
    const juce::String skin100x50 ("0000000000000000000000000100050a");
    const juce::String skin300x150 ("0000000000000000000000000300150a");
    // Has the size of skin80 under another id, so a test can change the skin while the size stays
    // the same.
    const juce::String otherSkin80 ("000000000000000000000000000080b0");
    const juce::String missingSkin ("0000000000000000000000000000dead");

    class ControlSkinsTest : public ControlTest
    {
    protected:
        ControlSkinsTest()
        {
            skins.push_back (LoadTestSkin (skin80, "Eighty", "knob", "80,80"));
            skins.push_back (LoadTestSkin (skin100x50, "Wide", "knob", "100,50"));
            // The snapshot test reaches this skin as skins[2], so the order of these calls
            // matters.
            skins.push_back (LoadTestSkin (skin300x150, "Large", "knob", "300,150"));
            skins.push_back (LoadTestSkin (otherSkin80, "Other", "knob", "80,80"));
        }

        CSkinnedControl& AddSkinned (const juce::String& defaultSkin = skin80)
        {
            skinned.push_back (std::make_unique<CSkinnedControl> (&services, defaultSkin));
            // The reference stays good when a later call grows the vector, since only the owning
            // pointers move, not the controls.
            auto& c = *skinned.back();
            services.controls.push_back (&c);
            panel.addAndMakeVisible (c);
            // Tests count undo steps from zero, so nothing recorded while the control was set up
            // may remain.
            services.undo.clearUndoHistory();
            return c;
        }

        // Members are destroyed in reverse order: the controls go first, then these skin records,
        // and only then the base fixture's panel and services.
        std::vector<std::unique_ptr<Skin>> skins;
        std::vector<std::unique_ptr<CSkinnedControl>> skinned;
    };
}

using namespace ControlSkinsTests;

TEST_F (ControlSkinsTest, TheDefaultSkinGivesTheStartingSize)
{
    auto& c = AddSkinned();
    EXPECT_EQ (c.getBounds().getWidth(), 80);
    EXPECT_EQ (c.getBounds().getHeight(), 80);
    EXPECT_EQ ((int) c.GetControlTree()[width], 80);
    EXPECT_EQ (c.GetAspectRatio(), 1.0);
    EXPECT_EQ (c.GetAppliedSkinId(), juce::Uuid (skin80));
    EXPECT_EQ (c.GetControlTree()[skin].toString(), skin80);

    // A default skin the store cannot load leaves the given size.
    auto& broken = AddSkinned (missingSkin);
    EXPECT_EQ (broken.getWidth(), 61);
    EXPECT_EQ (broken.getHeight(), 61);
    EXPECT_FALSE (broken.skin.HasID());
    EXPECT_TRUE (broken.GetAppliedSkinId().isNull()) << "no skin was applied";
}

TEST_F (ControlSkinsTest, ChoosingASkinTakesItsSizeAndRatioInOneUndoStep)
{
    auto& c = AddSkinned();
    TRecordingListener listener;
    c.CEditableControl::AddListener (&listener);

    Edit (c, skin, skin100x50);
    EXPECT_EQ (c.getWidth(), 100);
    EXPECT_EQ (c.getHeight(), 50);
    EXPECT_EQ (c.GetAspectRatio(), 2.0);
    EXPECT_EQ (c.skin.GetID(), juce::Uuid (skin100x50));
    // Skin, width and height change together, yet one undo must take them all back, so they have
    // to share one transaction.
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    // The services name the first control knob1, and the "control.skin.1" text puts that name in
    // place of %NAME%.
    EXPECT_EQ (services.undo.getUndoDescription(), "Change knob1 Skin");
    EXPECT_TRUE (prompts.questions.isEmpty());

    // Undo puts the old skin and size back without a question or a new step.
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (c.skin.GetID(), juce::Uuid (skin80));
    EXPECT_EQ (c.getWidth(), 80);
    EXPECT_EQ (c.getHeight(), 80);
    EXPECT_EQ (c.GetPanelTree()[skin].toString(), skin80);
    EXPECT_TRUE (prompts.questions.isEmpty());
    // The step has moved to the redo side. Had putting back the skin or size recorded a step of
    // its own, these two counts would differ.
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    EXPECT_EQ (services.undo.getRedoDescriptions().size(), 1);
    c.CEditableControl::RemoveListener (&listener);
}

// Controls wearing one skin wear its one tree: a skin chosen for one of them,
// and the undo of that, leave the other as it was, and the store counts one
// reference for each control wearing a skin.
TEST_F (ControlSkinsTest, ControlsWearingOneSkinStayApartWhenOneChangesIt)
{
    auto& first = AddSkinned();
    auto& second = AddSkinned();
    // Comparing two ValueTrees asks whether they refer to the same shared node, not whether their
    // contents match, so this proves that one tree is shared.
    EXPECT_EQ (first.skin.GetTree(), second.skin.GetTree());
    // The store is one instance for the whole process and may hold other references, so the test
    // compares counts with their starting values instead of fixed numbers.
    auto uses = [] (const juce::String& id) { return ResourceManager::GetInstance()->GetUseCount (juce::Uuid (id)); };
    const int eighty = uses (skin80), wide = uses (skin100x50);
    TRecordingListener listener;
    second.CEditableControl::AddListener (&listener);

    Edit (first, skin, skin100x50);
    EXPECT_EQ (first.skin.GetID(), juce::Uuid (skin100x50));
    EXPECT_EQ (first.getWidth(), 100);
    EXPECT_EQ (second.skin.GetID(), juce::Uuid (skin80));
    EXPECT_EQ (second.skin.GetName(), "Eighty");
    EXPECT_EQ (second.skin.GetDefaultWidth(), 80);
    EXPECT_EQ (second.getWidth(), 80);
    EXPECT_EQ (second.GetControlTree()[skin].toString(), skin80);
    // One of the two wearers has left: if the count began at 2 it is now 1, while the wide skin's
    // count rises by one.
    EXPECT_EQ (uses (skin80), eighty - 1);
    EXPECT_EQ (uses (skin100x50), wide + 1);

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (first.skin.GetID(), juce::Uuid (skin80));
    EXPECT_EQ (first.skin.GetTree(), second.skin.GetTree());
    EXPECT_EQ (first.getWidth(), 80);
    EXPECT_EQ (uses (skin80), eighty);
    EXPECT_EQ (uses (skin100x50), wide);
    EXPECT_TRUE (listener.events.isEmpty());
    second.CEditableControl::RemoveListener (&listener);
}

TEST_F (ControlSkinsTest, ASizeLockedControlAsksBeforeTakingTheSkinSize)
{
    // Here answer is what the prompt would reply, asked is whether it should be reached at all,
    // and w and h are the size expected afterwards.
    struct TCase { const juce::String& skinId; int selected; bool answer; bool asked; int w, h; bool suspended = false; };
    const TCase cases[] = {
        { skin100x50, 1, false, true, 80, 80 },     // declined: the new skin at the old size
        { skin100x50, 1, true, true, 100, 50 },
        { otherSkin80, 1, true, false, 80, 80 },    // already the skin's size: nothing to ask
        { skin100x50, 2, false, false, 100, 50 },   // several selected: no question, every control resizes
        { skin100x50, 1, false, false, 100, 50, true }, // undo held back: no question, no step
    };
    for (auto& t : cases)
    {
        SCOPED_TRACE (t.skinId + " " + juce::String (t.selected));
        auto& c = AddSkinned();
        // Written straight to the control's tree without an undo manager, so locking the size adds
        // no step of its own.
        c.GetControlTree().setProperty (lockSize, true, nullptr);
        services.selectedCount = t.selected;
        prompts.answer = t.answer;
        prompts.questions.clear();
        services.undo.clearUndoHistory();

        // A raised count stands for undo being held back, and it must drop again straight after
        // the edit or the later rows would run suspended too.
        services.undoSuspendCount += t.suspended ? 1 : 0;
        Edit (c, skin, t.skinId);
        services.undoSuspendCount -= t.suspended ? 1 : 0;
        EXPECT_EQ (prompts.questions.size(), t.asked ? 1 : 0);
        if (t.asked)
        {
            // TPrompts records a question as its title, a bar and its message, both taken from the
            // "skin resize" texts.
            EXPECT_EQ (prompts.questions[0], "Resize to Fit Skin?|This control's size is locked. Do you want to resize it "
                                             "anyway to fit the new skin's recommended size?");
        }
        // The skin changes in every row, even when the resize is declined; the answer decides only
        // about the size.
        EXPECT_EQ (c.skin.GetID(), juce::Uuid (t.skinId));
        EXPECT_EQ (c.getWidth(), t.w);
        EXPECT_EQ (c.getHeight(), t.h);
        EXPECT_EQ (c.GetControlTree()[skin].toString(), t.skinId);
        // A declined resize still leaves one step, because the skin itself changed.
        EXPECT_EQ (services.undo.getUndoDescriptions().size(), t.suspended ? 0 : 1);
    }
}

TEST_F (ControlSkinsTest, ApplyingTheSameSkinAgainDoesNothing)
{
    auto& c = AddSkinned();
    TRecordingListener listener;
    c.CEditableControl::AddListener (&listener);
    // The control already wears the skin its tree names, so a repeated call must not announce a
    // size, skin or code change to listeners.
    c.CEditableControl::ApplySkin (false);
    EXPECT_TRUE (listener.events.isEmpty());
    c.CEditableControl::RemoveListener (&listener);
}

TEST_F (ControlSkinsTest, ASnapshotFitsTheSkinIntoOneHundredPixels)
{
    auto& c = AddSkinned();
    juce::Image snapshot;
    // The 300 by 150 skin is scaled by 100 / 300, which gives 100 by 50 and puts pixel (50, 25) in
    // the middle.
    ASSERT_TRUE (c.CreateSnapshotImage (snapshot, skins[2].get()));
    EXPECT_EQ (snapshot.getWidth(), 100);
    EXPECT_EQ (snapshot.getHeight(), 50);
    EXPECT_EQ (snapshot.getPixelAt (50, 25), juce::Colours::orange);

    // A skin of another type makes no image and keeps the old one.
    auto slider = LoadTestSkin ("00000000000000000000000000005111", "Slider", "vert-slider", "30,200");
    EXPECT_FALSE (c.CreateSnapshotImage (snapshot, slider.get()));
    EXPECT_EQ (snapshot.getWidth(), 100);
}

// The source pane rewrites a control's skin line when told of its skin: a
// chosen skin is told, and so is the one an undo brings back.
TEST_F (ControlSkinsTest, AChosenSkinIsToldAndSoIsTheOneAnUndoBringsBack)
{
    auto& c = AddSkinned();
    TRecordingListener listener;
    c.CEditableControl::AddListener (&listener);
    Edit (c, skin, skin100x50);
    // StringArray matches whole entries, so the event must be exactly the word skin, a space and
    // the id.
    EXPECT_TRUE (listener.events.contains ("skin " + skin100x50)) << listener.events.joinIntoString ("|");
    // Emptied so that the next check can be met only by a notice sent during the undo.
    listener.events.clear();
    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (listener.events.contains ("skin " + skin80)) << listener.events.joinIntoString ("|");
    c.CEditableControl::RemoveListener (&listener);
}
