#include "app/shell_window/ProjectWindowFixture.h"
#include "editor/CCodeEditor.h"

namespace
{
    // Keys typed at a window through the X server, as xdotool sends them;
    // false when the tool is missing or fails.
    bool TypeKeysAt (juce::Component& window, const juce::String& keys)
    {
        const auto id = juce::String ((juce::int64) (juce::pointer_sized_int) window.getWindowHandle());
        return TestSupport::RunXdotool ({ "key", "--window", id, keys });
    }

    // The file's bytes hold the text (a project file is not all text).
    bool FileHoldsText (const juce::File& file, const juce::String& text)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return false;
        const std::string content (static_cast<const char*> (bytes.getData()), bytes.getSize());
        return content.find (text.toStdString()) != std::string::npos;
    }

    // The first editable text of the component's children, depth first, opened
    // for typing as a click opens it: its text field.
    juce::TextEditor* OpenFirstTextFieldIn (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child);
                label != nullptr && label->isShowing() && label->isEditableOnSingleClick())
            {
                label->showEditor();
                if (auto* field = label->getCurrentTextEditor())
                    return field;
            }
            if (auto* field = OpenFirstTextFieldIn (*child))
                return field;
        }
        return nullptr;
    }
}

// Ctrl+S, typed at the designer's window through the X server, saves the
// project to its file, whether the design surface, the code editor or a
// field of the properties pane has the keyboard focus, or another window,
// as when the key is sent to the window while the focus is elsewhere.
TEST_F (ProjectWindowTest, CtrlSTypedAtTheWindowSavesTheProjectWhereverTheFocusIs)
{
    if (! TypeKeysAt (*window, "shift"))
        GTEST_SKIP() << "needs xdotool";

    const auto project = SaveAs ("Keyed");
    ASSERT_TRUE (project.existsAsFile());
    window->toFront (true);
    TestSupport::PumpUntil ([] { return false; }, 300);

    // Another window of the process, whose field may hold the focus while
    // the key is sent to the designer's window.
    juce::TextEditor otherField;
    otherField.setSize (200, 30);
    juce::DocumentWindow other ("Other", juce::Colours::grey, 0);
    other.setUsingNativeTitleBar (true);
    other.setContentNonOwned (&otherField, true);
    other.setTopLeftPosition (20, 20);
    other.setVisible (true);

    struct TCase { const char* where; std::function<juce::Component*()> target; };
    const TCase cases[] = {
        { "design surface", [this] { return static_cast<juce::Component*> (&Module()); } },
        { "code editor", [this] { return static_cast<juce::Component*> (Pane().GetModuleSourceEditor()); } },
        { "properties field", [this] { return static_cast<juce::Component*> (OpenFirstTextFieldIn (*Controller().GetPropertiesPaneHolder())); } },
        { "another window", [&otherField] { return static_cast<juce::Component*> (&otherField); } },
    };

    int knobs = 0;
    for (const auto& c : cases)
    {
        auto* knob = AddKnob (20 + 30 * knobs++, 40);
        ASSERT_NE (knob, nullptr);
        ASSERT_TRUE (Controller().IsProjectModified()) << c.where;
        const auto name = knob->GetName();

        auto* target = c.target();
        ASSERT_NE (target, nullptr) << c.where;
        // The window takes the X focus a moment after it asks for it; until
        // then the framework gives no component the keyboard focus.
        EXPECT_TRUE (TestSupport::PumpUntil ([target]
        {
            if (! target->hasKeyboardFocus (true))
                target->grabKeyboardFocus();
            return target->hasKeyboardFocus (true);
        }, 5000)) << c.where;

        ASSERT_TRUE (TypeKeysAt (*window, "ctrl+s")) << c.where;
        EXPECT_TRUE (TestSupport::PumpUntil ([this] { return ! Controller().IsProjectModified(); }, 10000)) << c.where;
        EXPECT_TRUE (FileHoldsText (project, name)) << c.where << ": " << name << " is not in the saved file";
        EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
    }
}
