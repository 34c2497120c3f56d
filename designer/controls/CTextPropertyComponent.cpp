/*
 * Edits a bound text value in two layers: the label runs the editor, the row judges what was
 * typed. Return goes from the label to the row's IsTextAcceptable; if the text passes, juce::Label
 * writes it to the shared Value and closes the editor. Three remembered texts steer this:
 * lastSetText decides whether Return has anything to commit, lastWrittenText tells the label's own
 * writes from foreign ones when the Value reports a change, and lastAcceptedText is what a refusal
 * restores. Each must be set before the step that reads it.
 */
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "ui/lookandfeel/DesignerColours.h"

//==============================================================================
CLabelComp::CLabelComp (CTextPropertyComponent& ownerIn, int maxCharsIn, bool multiLine, const juce::String& allowed)
    : juce::Label (juce::String(), juce::String()),
      owner (ownerIn), maxChars (maxCharsIn), isMultiLine (multiLine), allowedCharacters (allowed)
{
    // With the last argument false, juce::Label treats a click outside the open editor as Return,
    // so such a text passes the same check.
    setEditable (true, true, false);
    UpdateColours();
}

void CLabelComp::SetText (const juce::String& text, juce::NotificationType notification)
{
    // Set before the write, so that valueChanged recognises the resulting report as the label's
    // own. The notification argument concerns label listeners only: juce::Label updates the bound
    // Value either way, and closes an open editor.
    lastWrittenText = text;
    setText (text, notification);
    lastSetText = text;
}

void CLabelComp::UpdateColours()
{
    const auto background = owner.findColour (juce::TextPropertyComponent::backgroundColourId);
    const auto outline = owner.findColour (juce::TextPropertyComponent::outlineColourId);
    const auto text = owner.findColour (juce::TextPropertyComponent::textColourId);

    setColour (juce::Label::backgroundColourId, background);
    setColour (juce::Label::outlineColourId, outline);
    setColour (juce::Label::textColourId, text);

    // An open editor is a component with colours of its own. Text already in it keeps the colour
    // it was inserted with, hence applyColourToAllText.
    if (auto* editor = getCurrentTextEditor())
    {
        editor->setColour (juce::TextEditor::backgroundColourId, background);
        editor->setColour (juce::TextEditor::outlineColourId, outline);
        editor->setColour (juce::TextEditor::textColourId, text);
        editor->applyColourToAllText (text);
        editor->repaint();
    }
    repaint();
}

juce::TextEditor* CLabelComp::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maxChars, allowedCharacters);
    if (isMultiLine)
    {
        editor->setMultiLine (true, true);
        // Return now inserts a line break and no longer reaches textEditorReturnKeyPressed; a
        // multi-line text is committed by clicking outside the editor.
        editor->setReturnKeyStartsNewLine (true);
    }
    return editor;
}

void CLabelComp::editorShown (juce::TextEditor* editor)
{
    juce::Label::editorShown (editor);
    UpdateColours();
}

void CLabelComp::textWasEdited()
{
    owner.textWasEdited();
}

void CLabelComp::valueChanged (juce::Value& value)
{
    // A change that reaches the field from outside (an undo, another row) is
    // what the field now shows: a later Return compares against it, and a
    // refused entry goes back to it rather than to an older text. The field's
    // own writes (a commit, a drop) already show and change nothing here.
    juce::Label::valueChanged (value);
    // Example: after committing "abc", the report finds "abc" in lastWrittenText and nothing
    // happens. An undo to "ab" differs, so "ab" becomes the text that Return compares against and
    // that a refusal restores.
    const auto text = getTextValue().toString();
    if (text != lastWrittenText)
    {
        lastWrittenText = text;
        lastSetText = text;
        owner.TakeAcceptedText (text);
    }
}

bool CLabelComp::isInterestedInFileDrag (const juce::StringArray&)
{
    return interestedInFileDrag;
}

void CLabelComp::filesDropped (const juce::StringArray& files, int, int)
{
    const auto paths = files.joinIntoString (isMultiLine ? "\n" : ", ");
    // Remembered before setText for the same reason as in SetText. The editor opens last because
    // setText would close it, and it then starts with the paths included.
    lastWrittenText = getText() + paths;
    setText (lastWrittenText, juce::sendNotificationSync);
    showEditor();
}

void CLabelComp::paintOverChildren (juce::Graphics& g)
{
    if (getText().isNotEmpty() || isBeingEdited())
        return;

    const auto font = getLookAndFeel().getLabelFont (*this);
    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    g.setColour (owner.findColour (juce::TextPropertyComponent::textColourId).withAlpha (alphaToUseForEmptyText));
    g.setFont (font);
    // The line limit is how many font heights fit the area: height 40 with font height 14 gives 2.
    // At least one line is kept for an area lower than the font.
    g.drawFittedText (textToDisplayWhenEmpty, area, getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      getMinimumHorizontalScale());
}

void CLabelComp::textEditorTextChanged (juce::TextEditor& editor)
{
    // The base handler is not called here or in the focus handler below: juce::Label would commit
    // the text once focus has left it.
    owner.OnEditorTextChanged (editor);
}

void CLabelComp::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The hook runs first: both outcomes below delete the editor.
    owner.OnEditorReturnKey (editor);

    // A copy, because the editor no longer exists when lastSetText is assigned after the commit.
    auto text = editor.getText();
    // The comparison comes first, so an unchanged text is neither checked nor able to raise a
    // warning.
    if (text != lastSetText && owner.IsTextAcceptable (text))
    {
        lastWrittenText = text;
        // Writing the value may make a listener rebuild the panel.
        juce::Component::SafePointer<CLabelComp> alive (this);
        // The base class reads the editor, writes the Value, closes the editor and, if the text
        // changed, calls textWasEdited.
        juce::Label::textEditorReturnKeyPressed (editor);
        if (alive != nullptr)
            lastSetText = text;
        return;
    }
    // Reached for an unchanged or a refused text; true discards the editor's contents.
    hideEditor (true);
}

void CLabelComp::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    owner.OnEditorEscapeKey (editor);
}

void CLabelComp::textEditorFocusLost (juce::TextEditor& editor)
{
    owner.OnEditorFocusLost (editor);
}

//==============================================================================
CTextPropertyComponent::CTextPropertyComponent (juce::Value& valueToControl, const juce::String& name, int minimumLengthIn,
                                                int maximumLength, const juce::String& allowedCharacters, bool isMultiLine,
                                                const juce::String& tooltip, const juce::String& initialText)
    : CPropertyComponentBase (name, 25), minimumLength (minimumLengthIn)
{
    textEditor = std::make_unique<CLabelComp> (*this, maximumLength, isMultiLine, allowedCharacters);
    addAndMakeVisible (*textEditor);
    if (isMultiLine)
    {
        textEditor->setJustificationType (juce::Justification::topLeft);
        preferredHeight = 150;
    }

    // Taken from the value up front, so that even the first refused entry has a text to go back
    // to.
    lastAcceptedText = valueToControl.toString();
    tooltipText = tooltip;
    // Bound before the first SetText, so a non-empty initialText also ends up in the bound value.
    textEditor->getTextValue().referTo (valueToControl);
    textEditor->SetText (initialText.isNotEmpty() ? initialText : valueToControl.toString(), juce::dontSendNotification);
}

CTextPropertyComponent::~CTextPropertyComponent() = default;

void CTextPropertyComponent::SetInputChecker (CInputChecker* checker, const juce::String& defaultTitle,
                                              const juce::String& defaultMessage, const juce::Identifier& id,
                                              const juce::Uuid& tag)
{
    // Used at every confirmed text of sufficient length, so the checker must outlive the row or be
    // replaced by null, which leaves only the length check.
    inputChecker = checker;
    defaultErrorTitle = defaultTitle;
    defaultErrorMessage = defaultMessage;
    propertyId = id;
    checkTag = tag;
}

void CTextPropertyComponent::setText (const juce::String& text, bool notify)
{
    textEditor->SetText (text, notify ? juce::sendNotificationSync : juce::dontSendNotification);
}

juce::String CTextPropertyComponent::getText() const
{
    return textEditor->getText();
}

void CTextPropertyComponent::textWasEdited()
{
    // By now the label has written its text to the Value. If the Value holds something else, for
    // instance because its source adjusted the text, the field is brought into line with it.
    const auto bound = textEditor->getTextValue().toString();
    if (bound != getText())
        setText (bound, true);
}

void CTextPropertyComponent::refresh()
{
    // Setting the shown text again realigns lastSetText and lastWrittenText with it; an open
    // editor is closed and its unconfirmed contents are lost.
    textEditor->SetText (getText(), juce::dontSendNotification);
}

void CTextPropertyComponent::colourChanged()
{
    textEditor->UpdateColours();
}

void CTextPropertyComponent::SetRowIndex (int index)
{
    CPropertyComponentBase::SetRowIndex (index);
    // Odd rows change only the outline; even rows, such as index 0 or 2, take the alternate colour
    // for both fill and outline, so no border stands out.
    if ((index & 1) != 0)
    {
        textEditor->setColour (juce::Label::outlineColourId, findColour (juce::PropertyComponent::backgroundColourId));
    }
    else
    {
        const auto alternate = DesignerColours::Find (*this, alternateBackgroundColourId);
        textEditor->setColour (juce::Label::backgroundColourId, alternate);
        textEditor->setColour (juce::Label::outlineColourId, alternate);
    }
}

void CTextPropertyComponent::TakeAcceptedText (const juce::String& text)
{
    lastAcceptedText = text;
}

bool CTextPropertyComponent::IsTextAcceptable (juce::String& text)
{
    juce::String message, title;
    // A text that is too short never reaches the checker: with a minimum of 1, an empty entry
    // leaves message and title empty, and the default texts are used.
    if (text.length() >= minimumLength)
    {
        if (inputChecker == nullptr || inputChecker->IsInputValid (propertyId, text, checkTag, message, title))
        {
            lastAcceptedText = text;
            return true;
        }
    }

    // Restored before the warning, so the field already shows the accepted text when the warning
    // comes up. This also closes the editor.
    setText (lastAcceptedText, false);
    // The checker's texts count only as a pair; if either is missing the default pair is tried,
    // and if that is incomplete too the refusal is silent.
    if (message.isNotEmpty() && title.isNotEmpty())
        CDesignerPrompts::Get().ShowWarning (title, message);
    else if (defaultErrorTitle.isNotEmpty() && defaultErrorMessage.isNotEmpty())
        CDesignerPrompts::Get().ShowWarning (defaultErrorTitle, defaultErrorMessage);
    return false;
}

//==============================================================================
CPackageTextPropertyComponent::CPackageTextPropertyComponent (juce::Value& valueToControl, const juce::String& name,
                                                              const juce::String& allowedCharacters,
                                                              const juce::String& tooltip)
    : CTextPropertyComponent (valueToControl, name, 1, 512, allowedCharacters, false, tooltip, {})
{
}
