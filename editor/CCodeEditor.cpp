/*
 * Hosts a code editor component over its own document and tokenizer, and stands between that
 * component and the listeners registered here. The constructor makes this object the component's
 * listener, so a notification arrives in one of the methods at the end and goes out again through
 * CallListeners. Both ways of replacing the text keep one order: forget the waiting breakpoints,
 * change the document, set the save point, then bring caret and view to the start.
 */
#include "editor/CCodeEditor.h"

#include "debugger/CJavaVariable.h"
#include "ui/helpers/ListenerCalls.h"

CCodeEditor::CCodeEditor (CGlobalsServer* services) : CGlobalsClient (services)
{
    // Holds because paint fills the whole area whichever look and feel is set.
    setOpaque (true);

    editorComponent = std::make_unique<COmbrixCodeEditorComponent> (document, &tokenizer, services);
    addAndMakeVisible (editorComponent.get());
    editorComponent->AddListener (this);
    editorComponent->setColour (COmbrixCodeEditorComponent::backgroundColourId, juce::Colour (0xffffffff));
    editorComponent->setColour (COmbrixCodeEditorComponent::lineNumberTextId, juce::Colour (0xff80ff80));

    // The editor listens to its own broadcaster: an action message it sends comes back later, on
    // the message thread, in actionListenerCallback.
    addActionListener (this);
}

CCodeEditor::~CCodeEditor()
{
    // The timer and the action messages are cut off first, so that neither calls into a
    // half-destroyed editor. The component goes last here, while the document and tokenizer it was
    // built on still exist.
    stopTimer();
    removeActionListener (this);
    classFields.clear();
    editorComponent.reset();
}

void CCodeEditor::AddListener (Listener* listener)
{
    // A listener added twice is kept once, so a single RemoveListener is enough.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CCodeEditor::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CCodeEditor::CallListeners (const std::function<void (Listener&)>& call)
{
    CallListenersLastFirst (listeners, call);
}

//==============================================================================
void CCodeEditor::ReplaceAllText (const juce::String& text, bool undoable)
{
    if (editorComponent == nullptr)
        return;

    // Breakpoints waiting for lines of the text that goes wait no more.
    storedAnchors.clear();

    document.remove (0, document.getNumCharacters(), undoable, false);
    document.insert (text, 0, undoable);

    if (undoable)
        document.GetActiveUndoManager().clearUndoHistory();

    // Must follow the edits: the text at this moment is what counts as unchanged.
    document.setSavePoint();

    const COmbrixCodeDocument::Position start (document, 0, 0);
    editorComponent->moveCaretTo (start, false);
    editorComponent->scrollToLine (0);
}

void CCodeEditor::ReplaceAllLines (COmbrixCodeDocument& generated, const juce::String* generatedText)
{
    // Leaving here keeps the lines in `generated`, as they are only taken over below.
    if (editorComponent == nullptr)
        return;

    storedAnchors.clear();
    document.TakeAllLines (generated, generatedText);
    document.setSavePoint();

    const COmbrixCodeDocument::Position start (document, 0, 0);
    editorComponent->moveCaretTo (start, false);
    editorComponent->scrollToLine (0);
}

//==============================================================================
void CCodeEditor::paint (juce::Graphics& g)
{
    if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&getLookAndFeel()))
        g.fillAll (v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::windowBackground));
    else
        g.fillAll (juce::Colour (0xffd3d3d3));
}

void CCodeEditor::resized()
{
    if (editorComponent != nullptr)
        editorComponent->setBounds (0, 0, juce::jmax (0, getWidth()), juce::jmax (0, getHeight()));
}

juce::Colour CCodeEditor::GetLookAndFeelColour (int index, juce::Colour defaultColour) const
{
    auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&getLookAndFeel());
    if (v4 == nullptr)
        return defaultColour;

    // The default is only for a look and feel that is not V4. Under V4 an index of -1 gives
    // transparent black, whatever default was passed.
    if (! juce::isPositiveAndBelow (index, (int) juce::LookAndFeel_V4::ColourScheme::numColours))
        return juce::Colours::transparentBlack;

    return v4->getCurrentColourScheme().getUIColour ((juce::LookAndFeel_V4::ColourScheme::UIColour) index);
}

//==============================================================================
void CCodeEditor::BreakpointToggled (int line, bool isSet)
{
    // Two full rounds: every listener hears the plain toggle before the first one hears the form
    // naming the editor.
    CallListeners ([=] (Listener& l) { l.BreakpointToggled (line, isSet); });
    CallListeners ([=] (Listener& l) { l.OnBreakpointToggled (line, isSet, this); });
}

void CCodeEditor::SourceTextChanged (COmbrixCodeEditorComponent*)
{
    // Listeners get this editor in place of the component that reported the change.
    CallListeners ([this] (Listener& l) { l.SourceTextChanged (this); });
}

void CCodeEditor::CharacterTyped (COmbrixCodeEditorComponent* editor)
{
    CallListeners ([=] (Listener& l) { l.CharacterTyped (editor); });
}

void CCodeEditor::EditorFocusLost (COmbrixCodeEditorComponent* editor)
{
    CallListeners ([=] (Listener& l) { l.EditorFocusLost (editor); });
}

void CCodeEditor::NonTypingInput()
{
    CallListeners ([] (Listener& l) { l.NonTypingInput(); });
}

void CCodeEditor::AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* editor)
{
    CallListeners ([&] (Listener& l) { l.AutoCompleteKeyPressed (key, editor); });
}

void CCodeEditor::LinesRetokenized()
{
    CallListeners ([] (Listener& l) { l.LinesRetokenized(); });
}

void CCodeEditor::CaretLineChanged (COmbrixCodeEditorComponent*)
{
    CallListeners ([this] (Listener& l) { l.CaretLineChanged (this); });
}
