#pragma once

#include "CRecordingGlobalsServer.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "support/TestSupport.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

#include <gtest/gtest.h>

// The services that key and mouse handling ask: the auto-complete list, the
// application's key commands and command manager, the search bar and the
// main window's tooltip.
class TInputTestServices : public CRecordingGlobalsServer
{
public:
    bool autoCompleteShowing = false;
    juce::Array<juce::KeyPress> mappedKeys;    // keys the application takes as commands
    juce::Array<juce::KeyPress> invokedKeys;
    juce::Array<bool> searchBarHidden;         // the moveFocus argument of each call
    int tooltipHidden = 0;
    juce::ApplicationCommandManager* commandManager = nullptr;

    bool IsAutoCompleteListVisible() override { return autoCompleteShowing; }

    // Claims a key only if a test has put it in mappedKeys, and records the claimed ones. With the
    // default empty list each key is declined.
    bool InvokeCommandForKeyPress (const juce::KeyPress& key) override
    {
        if (! mappedKeys.contains (key))
            return false;
        invokedKeys.add (key);
        return true;
    }

    void HideSearchBar (bool moveFocus) override { searchBarHidden.add (moveFocus); }
    void HideMainWindowTooltip() override { ++tooltipHidden; }
    // Null unless a test supplies a manager; the menu then has no breakpoint item.
    juce::ApplicationCommandManager* GetCommandManager() override { return commandManager; }
};

// Everything the editor tells its listeners, in order, as text.
struct TInputEvents : public COmbrixCodeEditorComponent::Listener
{
    juce::StringArray seen;
    // One time in milliseconds for each "text changed" entry. Load clears seen but not this array,
    // so earlier times stay in it.
    juce::Array<juce::uint32> textChangedAt;

    void BreakpointToggled (int line, bool isSet) override
    {
        seen.add ("breakpoint " + juce::String (line) + (isSet ? " on" : " off"));
    }
    void SourceTextChanged (COmbrixCodeEditorComponent*) override
    {
        seen.add ("text changed");
        textChangedAt.add (juce::Time::getMillisecondCounter());
    }
    void CharacterTyped (COmbrixCodeEditorComponent*) override { seen.add ("typed"); }
    void EditorFocusLost (COmbrixCodeEditorComponent*) override { seen.add ("focus lost"); }
    void NonTypingInput() override { seen.add ("non-typing"); }
    void AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent*) override
    {
        seen.add ("auto-complete " + key.getTextDescription());
    }

    // Matches whole entries: "breakpoint 7 on" does not count "breakpoint 7 off".
    int Count (const juce::String& what) const
    {
        int n = 0;
        for (auto& s : seen)
            n += s == what ? 1 : 0;
        return n;
    }
};

// An editor component with the Java tokenizer in a window of its own on the
// test display, drawn with the designer's look and feel. Rows are 12 pixels.
class EditorInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the editor is created, so that it is built with this look from the start.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        editor = std::make_unique<COmbrixCodeEditorComponent> (document, &tokenizer, &services);
        editor->AddListener (&events);
        // 16 + 20 * 12 = 256 pixels high.
        editor->setSize (600, 16 + 20 * 12);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        Pump (50);
    }

    void TearDown() override
    {
        // The editor goes first, while its look and feel, document and services still exist. The
        // default is then reset so that JUCE keeps no pointer to the look and feel member.
        editor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Runs the real message loop for the given time, so timers, repaints and posted callbacks are
    // delivered. A plain sleep would leave them waiting.
    static void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Loads the lines (joined by CR LF) and marks the listed ones read-only.
    void Load (const juce::StringArray& lines, std::initializer_list<int> readOnlyLines = {})
    {
        // The order matters: the marks refer to line numbers of the new text, the history is
        // cleared so that undo cannot go back past the load, and the events are cleared last
        // because the steps before can add some.
        document.replaceAllContent (lines.joinIntoString ("\r\n"), false);
        SetReadOnlyLines (readOnlyLines);
        document.clearUndoHistory();
        editor->moveCaretTo ({ document, 0, 0 }, false);
        editor->TokenizeLines (nullptr, true);
        events.seen.clear();
    }

    // Makes exactly the listed lines read-only, as the project's line information does.
    void SetReadOnlyLines (std::initializer_list<int> readOnlyLines)
    {
        juce::ValueTree info ("line properties");
        for (int n : readOnlyLines)
        {
            juce::ValueTree node ("line info");
            node.setProperty ("line number", n, nullptr);
            node.setProperty ("read only", 1, nullptr);
            info.appendChild (node, nullptr);
        }
        document.ReadLineInfo (info);
    }

    juce::StringArray Lines() const
    {
        juce::StringArray out;
        for (int i = 0; i < document.getNumLines(); ++i)
            out.add (document.getLine (i).trimCharactersAtEnd ("\r\n"));
        return out;
    }

    // The text of every read-only line.
    juce::StringArray ReadOnlyLines() const
    {
        // Unlike Lines, this keeps the line endings, so a change to the ending of a read-only line
        // shows as well.
        juce::StringArray out;
        for (int i = 0; i < document.getNumLines(); ++i)
            if (document.IsLineReadOnly (i))
                out.add (document.getLine (i));
        return out;
    }

    // The first move sets the anchor and the second extends the selection, so the caret ends at
    // the second position. Equal positions select nothing.
    void Select (int line1, int index1, int line2, int index2)
    {
        editor->moveCaretTo ({ document, line1, index1 }, false);
        editor->moveCaretTo ({ document, line2, index2 }, true);
    }

    void Caret (int line, int index) { editor->moveCaretTo ({ document, line, index }, false); }

    // Calls the handler directly, so the window does not need the keyboard focus.
    bool Press (const juce::KeyPress& key) { return editor->keyPressed (key); }
    static juce::KeyPress Char (juce::juce_wchar c) { return juce::KeyPress ((int) c, {}, c); }
    // The text character is 0, so unlike Char this sends a key that carries no text to type.
    static juce::KeyPress Code (int code, juce::ModifierKeys mods = {}) { return juce::KeyPress (code, mods, 0); }
    static juce::KeyPress Ctrl (int code) { return juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0); }

    juce::MouseEvent Mouse (juce::Component& target, juce::Point<int> at, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        // The press position and time equal the event's own and the moved flag is false, so this
        // is a click in place and not a drag. The position is relative to the target.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, now, at.toFloat(), now, clicks, false);
    }

    static juce::ModifierKeys Left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys Right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    juce::Image Snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    void SaveScreenshot (const juce::Image& image, const juce::String& name)
    {
        EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name + ".png", image));
    }

    // Members are destroyed in reverse order, so JUCE's initialiser stays first, to outlive the
    // rest, and the editor stays last, after the document, tokenizer and services it is given.
    juce::ScopedJuceInitialiser_GUI gui;
    CTrellaneLookAndFeel lookAndFeel;
    TInputTestServices services;
    TInputEvents events;
    COmbrixCodeDocument document;
    CJavaCodeTokenizer tokenizer;
    std::unique_ptr<COmbrixCodeEditorComponent> editor;
};
