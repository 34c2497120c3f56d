/*
 * Builds the code editor page, loads it from the services and writes edits back through them. The
 * constructor lays out the controls, and InitFromServer then keeps the services pointer and shows
 * the stored values without sending notifications. From there an edit travels through
 * comboBoxChanged, buttonClicked or, for the two number fields, CTextEditorListener and
 * OnTextChanged to a setter. Most check boxes are driven by one static table: the position of a
 * row is also the position of its box in checkBoxes, and construction, loading and clicks rely on
 * that match. While the services pointer is null the handlers return without storing.
 */
#include "designer/dialogs/CPrefsPageCodeEditor.h"
#include "designer/controls/CDesignerPrompts.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/TextValidation.h"

namespace CodeEditorPageParts
{
    // The page's check boxes, in the order they are made, with the services
    // operations behind each.
    struct TBox
    {
        const char* name;
        // A translation key, not the shown text; the constructor passes it through Translate.
        const char* key;
        juce::Rectangle<int> bounds;
        bool (CGlobalsServer::*get)();
        // Null marks the row that buttonClicked stores through SetCodeEditorIndentClass, called
        // with a second argument that this pointer type has no room for.
        void (CGlobalsServer::*set) (bool);
    };

    // The field comes back unparented and without listeners; the caller must add it to the page
    // and keep the pointer.
    std::unique_ptr<juce::TextEditor> NumberField (const char* name, juce::Rectangle<int> bounds)
    {
        auto field = std::make_unique<juce::TextEditor> (name);
        field->setMultiLine (false);
        field->setReadOnly (false);
        field->setScrollbarsShown (true);
        field->setCaretVisible (true);
        field->setPopupMenuEnabled (true);
        field->setBounds (bounds);
        return field;
    }
}

struct CPrefsPageCodeEditor::TCheckBox
{
    static const CodeEditorPageParts::TBox* Table (int& count);
};

// Row i describes checkBoxes[i]. Rows may be moved or added freely because each user reads this
// same table, but a box made outside it would shift the indexes. The array is static, so the
// returned pointer stays valid after the call.
const CodeEditorPageParts::TBox* CPrefsPageCodeEditor::TCheckBox::Table (int& count)
{
    using S = CGlobalsServer;
    // The indentation box converts the open source too; it is handled apart.
    static const CodeEditorPageParts::TBox boxes[] = {
        { "indent inside class", "prefs.indent", { 295, 230, 150, 24 }, &S::GetCodeEditorIndentClass, nullptr },
        { "show compiler warnings", "prefs.compilerWarnings", { 22, 316, 249, 24 }, &S::GetShowCompilerWarnings, &S::SetShowCompilerWarnings },
        { "verbose compiler output", "prefs.verbose", { 22, 359, 328, 24 }, &S::GetShowVerboseCompilerOutput, &S::SetShowVerboseCompilerOutput },
        { "types tooltips checkbox", "prefs.typesTooltips", { 22, 187, 240, 24 }, &S::GetShouldEditorDisplayTypeTooltips, &S::SetShouldEditorDisplayTypeTooltips },
        { "debugger tooltips checkbox", "prefs.debuggerTooltips", { 22, 230, 248, 24 }, &S::GetShouldEditorDisplayDebuggerTooltips, &S::SetShouldEditorDisplayDebuggerTooltips },
        { "auto complete", "prefs.autoComplete", { 295, 187, 216, 24 }, &S::GetAutoComplete, &S::SetAutoComplete },
        { "Library Tooltips", "prefs.libraryTooltips", { 22, 273, 216, 24 }, &S::GetTooltipsEnabledForLibrary, &S::SetTooltipsEnabledForLibrary },
        { "external files auto update", "prefs.externalFileUpdates", { 22, 400, 328, 24 }, &S::GetAutoUpdateExternalSource, &S::SetAutoUpdateExternalSource },
        { "auto update jar files button", "prefs.externalJarFileUpdates", { 295, 273, 300, 24 }, &S::GetAutoUpdateExternalJarFiles, &S::SetAutoUpdateExternalJarFiles },
        { "auto update module source button", "prefs.importModuleSource", { 295, 316, 300, 24 }, &S::GetAutoImportModuleSource, &S::SetAutoImportModuleSource },
    };
    count = (int) std::size (boxes);
    return boxes;
}

void CTextEditorListener::textEditorTextChanged (juce::TextEditor& editor)
{
    if (page != nullptr)
        page->OnTextChanged (editor);
}

CPrefsPageCodeEditor::CPrefsPageCodeEditor()
{
    using namespace CodeEditorPageParts;
    fontBox = std::make_unique<juce::ComboBox> ("font combo box");
    fontBox->setEditableText (false);
    fontBox->setJustificationType (juce::Justification::centredLeft);
    fontBox->setTextWhenNothingSelected ({});
    fontBox->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    fontBox->setBounds (161, 13, 189, 24);
    fontBox->addListener (this);
    addAndMakeVisible (*fontBox);
    fontLabel = DialogControls::AddLabel (*this, "font label", Translate ("prefs.Font"), { 38, 13, 112, 24 },
                                          juce::Justification::centredLeft, "Regular", false);

    heightField = NumberField ("font height", { 164, 55, 56, 24 });
    addAndMakeVisible (*heightField);
    heightLabel = DialogControls::AddLabel (*this, "font height label", Translate ("prefs.fontHeight"), { 33, 55, 118, 24 },
                                            juce::Justification::centredLeft, "Regular", false);

    // Tabs and spaces are two views of one stored flag, so just one of them should be on at a
    // time; buttonClicked relies on this.
    tabsButton = DialogControls::AddToggleButton (*this, this, "tabs button", Translate ("prefs.tabs"), { 22, 106, 101, 24 }, 1);
    spacesButton = DialogControls::AddToggleButton (*this, this, "spaces button", Translate ("prefs.spaces"), { 152, 106, 147, 24 }, 1);

    tabSizeField = NumberField ("tab size", { 159, 141, 56, 24 });
    // A starting text for a page without services; InitFromServer replaces it with the stored
    // size.
    tabSizeField->setText (Translate ("4"), false);
    addAndMakeVisible (*tabSizeField);
    tabSizeLabel = DialogControls::AddLabel (*this, "tab size label", Translate ("prefs.tabSize"), { 33, 141, 96, 24 },
                                             juce::Justification::centredRight, "Regular", false);

    int count = 0;
    const auto* boxes = TCheckBox::Table (count);
    // The array takes ownership through release(), and boxes are appended in table order so that
    // their indexes equal the row numbers.
    for (int i = 0; i < count; ++i)
        checkBoxes.add (DialogControls::AddToggleButton (*this, this, boxes[i].name, Translate (boxes[i].key), boxes[i].bounds).release());

    // The listener is attached after the fields have been set up, so nothing done during
    // construction arrives as an edit.
    textListener = std::make_unique<CTextEditorListener> (this);
    tabSizeField->addListener (textListener.get());
    heightField->addListener (textListener.get());
    setSize (600, 400);
}

CPrefsPageCodeEditor::~CPrefsPageCodeEditor()
{
    // The fields hold a plain pointer to the listener, so it is taken off before any member is
    // destroyed.
    tabSizeField->removeListener (textListener.get());
    heightField->removeListener (textListener.get());
}

// Compares eight narrow with eight wide letters. If both runs measure 115.2 the face passes; 42
// against 180 fails. The tolerance of 0.5 covers the whole run, about 0.06 per letter, and absorbs
// rounding. A face that yields no width at all is refused, since 0 equals 0 would otherwise pass.
bool CPrefsPageCodeEditor::IsMonospacedFont (const juce::Font& face)
{
    const float narrow = face.getStringWidthFloat ("iiiiiiii");
    const float wide = face.getStringWidthFloat ("WWWWWWWW");
    return narrow > 0.0f && std::abs (narrow - wide) < 0.5f;
}

void CPrefsPageCodeEditor::InitFromServer (CGlobalsServer* server)
{
    services = server;
    if (services == nullptr)
        return;
    font = services->GetCodeEditorFont();

    // Loading shows the stored values only: nothing is written back, so a
    // height of 13.5 shows as 13 and stays 13.5.
    heightField->setInputRestrictions (2, "0123456789");
    heightField->setText (juce::String ((int) font.getHeight()), false);
    // One character from 1 to 9, so a zero cannot be typed; the field can still be emptied, which
    // OnTextChanged has to allow for.
    tabSizeField->setInputRestrictions (1, "123456789");
    tabSizeField->setText (juce::String (services->GetCodeEditorTabSize()), false);

    const auto names = juce::Font::findAllTypefaceNames();
    // Item ids are i + 1 because a combo box reserves 0 for "nothing selected". Skipped
    // proportional faces leave gaps in the ids, which does no harm: the choice is read back as
    // text, not by id.
    for (int i = 0; i < names.size(); ++i)
        if (IsMonospacedFont (juce::Font (names[i], 24.0f, juce::Font::plain)))
            fontBox->addItem (names[i], i + 1);
    // Set by name, so a stored typeface that is not in the list still shows instead of leaving the
    // box blank.
    fontBox->setText (font.getTypefaceName(), juce::dontSendNotification);

    const bool tabs = services->GetCodeEditorUsesTabs();
    tabsButton->setToggleState (tabs, juce::dontSendNotification);
    spacesButton->setToggleState (! tabs, juce::dontSendNotification);

    int count = 0;
    const auto* boxes = TCheckBox::Table (count);
    for (int i = 0; i < count; ++i)
        checkBoxes[i]->setToggleState ((services->*boxes[i].get)(), juce::dontSendNotification);
}

// Runs on each change of the text, so half-typed values arrive too. Typing 13 first gives 1, which
// is below 4 and ignored, then 13, which is stored; typing 45 stores 4 and then 45. An emptied
// field reads as 0 and leaves the stored height alone.
void CPrefsPageCodeEditor::OnTextChanged (juce::TextEditor& field)
{
    if (services == nullptr)
        return;
    if (&field == heightField.get())
    {
        const float height = field.getText().getFloatValue();
        if (height >= 4.0f && height <= 100.0f)
            services->SetCodeEditorFontHeight (height);
    }
    else if (&field == tabSizeField.get())
    {
        const auto text = field.getText().trim();
        // An emptied field is a normal step while retyping the size, so it keeps the last stored
        // value.
        if (text.isNotEmpty() && IsDigitsOnly (text))
        {
            const int size = text.getIntValue();
            if (size >= 1 && size <= 9)
                services->SetCodeEditorTabSize (size, true);
        }
    }
}

void CPrefsPageCodeEditor::buttonClicked (juce::Button* button)
{
    if (services == nullptr)
        return;
    if (button == tabsButton.get() || button == spacesButton.get())
    {
        // Selecting one button also turns the other off, which can send a click message of its
        // own. Only the button that is now on writes, so the flag is not stored from the one being
        // switched off.
        if (button->getToggleState())
            services->SetCodeEditorUsesTabs (button == tabsButton.get(), true);
        return;
    }
    int count = 0;
    const auto* boxes = TCheckBox::Table (count);
    // The cast serves the pointer comparison alone; a button that is not in the array gives -1 and
    // is ignored.
    const int index = checkBoxes.indexOf (static_cast<juce::ToggleButton*> (button));
    if (index < 0 || index >= count)
        return;
    const bool on = button->getToggleState();
    if (boxes[index].set == nullptr)
    {
        services->SetCodeEditorIndentClass (on, true);
        return;
    }
    (services->*boxes[index].set) (on);
    // The row is recognised by its setter, so moving it in the table does not break this test. The
    // message appears only when the box was turned on and the debugger port is zero or negative,
    // and by then the setting has already been stored.
    if (boxes[index].set == &CGlobalsServer::SetAutoComplete && on && services->GetDebuggerPort() <= 0)
        CDesignerPrompts::Get().ShowInformation (Translate ("autoComplete.restart.title"),
                                                 Translate ("autoComplete.restart.body"));
}

void CPrefsPageCodeEditor::comboBoxChanged (juce::ComboBox* box)
{
    // The typeface is stored by its displayed name, the same text that loading puts into the box.
    if (box == fontBox.get() && services != nullptr)
        services->SetCodeEditorTypeface (fontBox->getText());
}

// The dark fill is the fallback. The look-and-feel's colour is asked for only if it is specified,
// and goes on top, so a translucent one blends with the dark base.
void CPrefsPageCodeEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
    auto& lookAndFeel = getLookAndFeel();
    if (lookAndFeel.isColourSpecified (0x420be301))
        g.fillAll (lookAndFeel.findColour (0x420be301));
}
