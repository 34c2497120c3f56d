/*
 * Puts a source pane with a module into a real window and gives tests the means to edit, parse,
 * type and take pictures. The services object is the link between the parts: module and pane are
 * both built on it, and it in turn points back to them, so those pointers are set after
 * construction and cleared before destruction. Everything runs on the test's own thread, so
 * timers, repaints and posted messages happen just while Pump or another dispatching wait runs. A
 * typical test inserts lines, calls Parse so that the pane knows their names, and then sends keys.
 */
#pragma once

#include "source/SourcePaneFixture.h"
#include "support/TestSupport.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "platform/TranslationTable.h"

// The services of a source pane on the screen: the shipped help tables,
// completion switched on with a debugger port, library tooltips on.
class TDisplayPaneServices : public TPaneTestServices
{
public:
    // The settings are public so that a test can change them while the pane is running.
    bool autoComplete = true;
    int debuggerPort = 5005;
    // Not owned; it points to the fixture's own look and feel.
    CTrellaneLookAndFeel* lookAndFeel = nullptr;

    juce::String GetHelpFolder() override
    {
        return TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/help").getFullPathName();
    }
    bool GetAutoComplete() override { return autoComplete; }
    int GetDebuggerPort() override { return debuggerPort; }
    bool GetTooltipsEnabledForLibrary() override { return true; }
    CTrellaneLookAndFeel* GetDesignerLookAndFeel() override { return lookAndFeel; }
    // The pane pointer is null while the pane is being constructed and again during teardown, and
    // the questions below may arrive then.
    bool IsAutoCompleteListVisible() override { return pane != nullptr && pane->IsAutoCompleteListVisible(); }
    bool IsSearchBarVisible() override { return pane != nullptr && pane->IsSearchBarVisible(); }
    juce::String GetSearchText() override { return pane != nullptr ? pane->GetSearchText() : juce::String(); }
};

// A module under design whose source pane sits in a window of its own on the
// test display, with the designer's look and feel and its English texts.
class SourcePaneDisplayTest : public ::testing::Test
{
protected:
    SourcePaneDisplayTest()
    {
        // The texts and the look and feel are set before the module and the pane are built, so
        // that both are there for anything their constructors read.
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        services.lookAndFeel = &lookAndFeel;
        module = std::make_unique<TDocModule> (nullptr, &services);
        services.module = module.get();
        pane = std::make_unique<CSourcePane> (&services);
        services.pane = pane.get();
        pane->AttachToModule (module.get());
        pane->CloseProject();

        window.setSize (1100, 700);
        window.addAndMakeVisible (*pane);
        pane->setBounds (window.getLocalBounds());
        // Gives the window a native peer. Without one its components cannot take the keyboard
        // focus.
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        Pump (100);
    }

    ~SourcePaneDisplayTest() override
    {
        // The pane lets go of the module first, and the services forget both before either is
        // deleted, so that no late call reaches a dead object through them. The default look and
        // feel is reset last because the fixture's own is destroyed right after this body.
        pane->AttachToModule (nullptr);
        services.pane = nullptr;
        services.module = nullptr;
        window.removeFromDesktop();
        module.reset();
        pane.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TranslationTable::SetCurrent (nullptr);
    }

    static void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    CCodeEditor& Editor() { return *pane->GetModuleSourceEditor(); }
    COmbrixCodeEditorComponent& Component() { return *Editor().GetEditorComponent(); }
    COmbrixCodeDocument& Document() { return Editor().GetDocument(); }
    juce::String Line (int i) { return Document().getLine (i).trimCharactersAtEnd ("\r\n"); }

    // Writes lines into the author's section and answers the first one's index.
    int AddUserLines (const juce::String& text)
    {
        // The text goes directly below the marked line. It should end with a line break, or its
        // last line runs together with the one that follows.
        const int userLine = Editor().FindLineWithProperty ("ID", "user code and variables");
        Document().insertText (COmbrixCodeDocument::Position (Document(), userLine + 1, 0), text);
        return userLine + 1;
    }

    // The parser's result for the module source, as the hand-over leaves it.
    void Parse()
    {
        juce::OwnedArray<CodeEditorLine> lines;
        Component().TokenizeLines (&lines, true);
        TBrowseInfo info;
        info.ParseVariables (lines);
        {
            // The browse information is replaced under the component's lock, which is released
            // again before the functions list is updated.
            const juce::ScopedLock lock (Component().lock);
            Component().browseInfo = info;
        }
        pane->UpdateUserFunctionsList (&Editor(), info, false);
    }

    void Type (const juce::String& text)
    {
        // Keys go straight to the editor, whichever component has the focus. The pause after each
        // lets the work that one letter starts happen before the next arrives, as with a person
        // typing.
        for (auto c : text)
        {
            Component().keyPressed (juce::KeyPress (c, 0, c));
            Pump (30);
        }
    }

    void Press (int keyCode, juce::ModifierKeys mods = {})
    {
        // The text character is 0, so the key acts as a command and inserts no character of its
        // own.
        Component().keyPressed (juce::KeyPress (keyCode, mods, 0));
        Pump (30);
    }

    static void Save (const juce::Image& image, const juce::String& name)
    {
        const juce::File dir (TRELLANE_SCREENSHOT_DIR);
        TestSupport::WriteScreenshot (dir, name, image);
    }

    // Declared first, so that JUCE is initialised before the members below are built and shut down
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    CTrellaneLookAndFeel lookAndFeel;
    TDisplayPaneServices services;
    std::unique_ptr<TDocModule> module;
    std::unique_ptr<CSourcePane> pane;
    juce::Component window;
};
