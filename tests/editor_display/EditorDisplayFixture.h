#pragma once

#include "CRecordingGlobalsServer.h"
#include "editor/CCodeEditor.h"
#include "support/TestSupport.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

#include <gtest/gtest.h>

// The services an editor asks while it runs: whether a project is being
// opened, and the source pane's search bar. Everything else answers empty.
class TEditorTestServices : public CRecordingGlobalsServer
{
public:
    bool loadingProject = false;
    bool searchBarVisible = false;
    juce::String searchText;

    bool IsLoadingProject() override { return loadingProject; }
    bool IsSearchBarVisible() override { return searchBarVisible; }
    juce::String GetSearchText() override { return searchText; }
};

// Records what an editor pane passes on to the source pane.
struct TEditorEvents : public CCodeEditor::Listener
{
    juce::Array<juce::uint32> textChangedAt; // milliseconds counter at each SourceTextChanged
    juce::Array<CCodeEditor*> textChangedBy;
    int retokenized = 0;
    juce::Array<std::pair<int, bool>> breakpoints;

    void SourceTextChanged (CCodeEditor* editor) override
    {
        textChangedAt.add (juce::Time::getMillisecondCounter());
        textChangedBy.add (editor);
    }
    void LinesRetokenized() override { ++retokenized; }
    void BreakpointToggled (int line, bool isSet) override { breakpoints.add ({ line, isSet }); }
};

// A code editor pane in a window of its own on the test display, drawn with
// the designer's look and feel.
class EditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        pane = std::make_unique<CCodeEditor> (&services);
        pane->AddListener (&events);
        pane->setSize (600, 16 + 20 * 12); // twenty rows of the 12-pixel font
        pane->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        pane->setVisible (true);
        Pump (50);
    }

    void TearDown() override
    {
        pane.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    COmbrixCodeEditorComponent& Editor() { return *pane->GetEditorComponent(); }
    COmbrixCodeDocument& Document() { return pane->GetDocument(); }

    // Runs the message loop for a while.
    static void Pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    // Loads the text and lets the editor redraw its rows.
    void Load (const juce::String& text)
    {
        pane->ReplaceAllText (text, false);
        Editor().TokenizeLines (nullptr, true);
    }

    juce::Image Snapshot() { return Editor().createComponentSnapshot (Editor().getLocalBounds(), true, 1.0f); }

    void SaveScreenshot (const juce::Image& image, const juce::String& name)
    {
        EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name + ".png", image));
    }

    // The middle of a text row, right of the text.
    juce::Point<int> RowProbe (int row, int x = 560) const
    {
        return { x, row * 12 + 6 };
    }

    juce::ScopedJuceInitialiser_GUI gui;
    CTrellaneLookAndFeel lookAndFeel;
    TEditorTestServices services;
    TEditorEvents events;
    std::unique_ptr<CCodeEditor> pane;
};
