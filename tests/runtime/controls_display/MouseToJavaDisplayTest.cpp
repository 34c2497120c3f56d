#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ControlsDisplaySupport::Panel;

namespace
{
// The controls of the module under java/mousetojava, which leave every
// mouse event to their Java peer (the scroll bar drags its thumb as well).
const char* const controlNames[] = { "vu", "needle", "counter", "led", "image", "ellipse", "rectangle", "line", "label", "bar" };
}

TEST (MouseToJavaDisplay, ControlsWithoutMouseHandlingPassEveryMouseEventToJava)
{
    Panel panel;
    juce::String failure;
    ASSERT_TRUE (panel.LoadModule ("mousetojava/MouseModule", failure)) << failure;
    panel.CallString ("TakeEvents");

    for (const char* controlName : controlNames)
    {
        SCOPED_TRACE (controlName);
        auto* control = panel.module->FindComponentByName (controlName);
        ASSERT_NE (control, nullptr);
        auto& target = *control->component;
        ASSERT_TRUE (target.isShowing());
        const auto at = target.getLocalBounds().getCentre();

        panel.Move (target, at);
        panel.Press (target, at);
        panel.Drag (target, at.translated (1, 0));
        panel.Release (target, at.translated (1, 0));
        panel.DoubleClick (target, at);
        // The label is not editable: its double click only tells Java.
        if (auto* label = dynamic_cast<juce::Label*> (&target))
            EXPECT_EQ (label->getCurrentTextEditor(), nullptr);
        panel.Move (*panel.module, { 390, 290 });   // where no control lies

        auto events = juce::StringArray::fromTokens (panel.CallString ("TakeEvents"), ";", {});
        events.removeEmptyStrings();
        const juce::String name (controlName);
        // A drag reaches Java as a move with the left button's flag (16).
        for (const char* what : { " move0", " down", " move16", " up", " double", " leave" })
            EXPECT_TRUE (events.contains (name + what)) << what << " missing from " << events.joinIntoString (";").toStdString();
        for (const auto& e : events)
            EXPECT_TRUE (e.startsWith (name + " ")) << "another control was told: " << e;
    }
}
