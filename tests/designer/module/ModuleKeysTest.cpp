#include "ModuleTestFixture.h"

TEST (ModuleKeys, ZoomIsKeptOnlyWithinTheDesignSurfacesRange)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    struct TCase
    {
        float zoom;
        double stored;
    };
    for (auto c : { TCase { 0.2f, 1.0 }, TCase { 0.25f, 0.25 }, TCase { 5.5f, 0.25 }, TCase { 5.0f, 5.0 },
                    TCase { 1.5f, 1.5 } })
    {
        f.module.SetZoomLevel (c.zoom);
        EXPECT_DOUBLE_EQ ((double) tree[ModuleKeys::zoomLevel], c.stored) << c.zoom;
    }
    EXPECT_EQ (f.services.designerUndo.getNumActionsInCurrentTransaction(), 0);
}

TEST (ModuleKeys, UndoableSetterNeedsAnUndoManagerAndNamesTheStep)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();

    f.module.SetModulePropertyUndoable (ModuleKeys::manufacturer, "module.manufacturer", "Acme");
    EXPECT_EQ (tree[ModuleKeys::manufacturer].toString(), "Acme");
    EXPECT_EQ (f.services.designerUndo.getUndoDescription(), "module.manufacturer");
    f.services.designerUndo.undo();
    EXPECT_EQ (tree[ModuleKeys::manufacturer].toString(), "My Company");

    // Suspended (as while a project loads): no undo manager, nothing changes.
    ++f.services.undoSuspendCount;
    f.module.SetModulePropertyUndoable (ModuleKeys::manufacturer, "module.manufacturer", "Other");
    EXPECT_EQ (tree[ModuleKeys::manufacturer].toString(), "My Company");
    --f.services.undoSuspendCount;

    // And without services at all.
    TTestModule alone (nullptr, nullptr);
    alone.SetModulePropertyUndoable (ModuleKeys::notes, "module.notes", "text");
    EXPECT_EQ (alone.GetModuleTree()[ModuleKeys::notes].toString(), "");
    EXPECT_FALSE (alone.IsBypassable());
}

TEST (ModuleKeys, SkinIdIsRewrittenOnEveryControlThatUsesIt)
{
    ModuleFixture f;
    const juce::Uuid oldId, newId, otherId;
    auto* upper = f.AddControl ("upper");
    auto* lower = f.AddControl ("lower");
    auto* other = f.AddControl ("other");
    auto* removed = f.module.removedControls.add (new TTestControl (&f.services, "removed"));

    upper->GetControlTree().setProperty (ControlKeys::skin, oldId.toString().toUpperCase(), nullptr);
    lower->GetControlTree().setProperty (ControlKeys::skin, oldId.toString(), nullptr);
    other->GetControlTree().setProperty (ControlKeys::skin, otherId.toString(), nullptr);
    removed->GetControlTree().setProperty (ControlKeys::skin, oldId.toString(), nullptr);

    f.module.ApplySkinUUIDToControls (oldId, newId);

    for (auto* control : { static_cast<CEditableControl*> (upper), static_cast<CEditableControl*> (lower),
                           static_cast<CEditableControl*> (removed) })
        EXPECT_EQ (control->GetControlTree()[ControlKeys::skin].toString(), newId.toString());
    EXPECT_EQ (other->GetControlTree()[ControlKeys::skin].toString(), otherId.toString());

    // Nothing of it can be undone, and the counters are back where they were.
    EXPECT_FALSE (f.services.designerUndo.canUndo());
    EXPECT_EQ (f.services.undoSuspendCount, 0);
    EXPECT_EQ (f.services.undoGroupCount, 0);
}
