/*
 * Checks a SkinEditor from its layout and preview to the questions it asks about unsaved edits,
 * then its toolbar, its property rows and the skins it writes. Scripted answers in a TSkinPrompts
 * take the place of menus, message boxes and file choosers, and the same object records what was
 * asked. A skin type is chosen through a juce::Value, whose listeners are called later from the
 * message loop, so the tests pump that loop until the result shows. A test that opens the dialog
 * closes it again before the component given to Show is destroyed.
 */
#include "SkinEditorTestSupport.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "platform/TranslationTable.h"

#ifndef TRELLANE_SCREENSHOT_DIR
 // Applies only when the build defines no folder of its own, so a definition from the build wins.
 #define TRELLANE_SCREENSHOT_DIR "screenshots"
#endif

namespace
{
    // Member order matters. The prompts are installed after they exist, and the editor comes after
    // the server whose address it is given. Destruction runs in reverse, so the editor goes first,
    // while server, prompts and folders are still there.
    struct ShippedFixture : private juce::ActionListener
    {
        ShippedFixture()
        {
            // Templates are read from the shipped folder, but skins are saved below the fixture's
            // own folder, where the tests look for them.
            editor.SetFolders (TSkinFolders::ShippedTemplates(), folders.skins);
            editor.globalsServer = &server;
            editor.addActionListener (this);
        }
        // The destructor's body runs before the members are destroyed, so the editor is still
        // alive to drop this listener.
        ~ShippedFixture() override { editor.removeActionListener (this); }

        juce::File Template (const juce::String& type) const
        {
            return TSkinFolders::ShippedTemplates().getChildFile (type + ".skintemplate");
        }

        void actionListenerCallback (const juce::String& message) override { actions.add (message); }

        TSkinFolders folders;
        TSkinPrompts prompts;
        ScopedDesignerPrompts installed { prompts };
        TSkinServer server;
        SkinEditor editor { nullptr, &server };
        juce::StringArray actions;
    };

    // Describes a single click without a drag, pressed and released at the same point. The point
    // is relative to the component and is not limited to its bounds, so a caller can place a
    // release outside it.
    juce::MouseEvent MouseAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                                 p, juce::Time::getCurrentTime(), 1, false);
    }

    // Counts the change messages a broadcaster sends.
    struct TChanges : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    };

    juce::File ScreenshotFolder() { return juce::File (TRELLANE_SCREENSHOT_DIR); }
}

TEST (SkinEditorWindow, LayoutFollowsTheEditorsSize)
{
    ShippedFixture f;
    // The second size is odd in width and too low for both bars. At 901 by 77 the toolbar takes t
    // = 40, the preview bar gets the remaining b = 37 and the preview area is left with height 0.
    // The rows side is r = 450, so the preview side gets the odd pixel and is 451 wide.
    for (const auto size : { juce::Point<int> (650, 400), juce::Point<int> (901, 77) })
    {
        f.editor.setSize (size.x, size.y);
        // The order of the limits shows who gives way first: the toolbar takes up to 40 pixels of
        // the height, and the preview bar only what is left after it.
        const int w = size.x, h = size.y, t = juce::jmin (h, 40), b = juce::jmin (h - t, 40), r = w / 2;
        EXPECT_EQ (f.editor.GetToolbar().getBounds(), juce::Rectangle<int> (10, 0, w - 10, t));
        // The rows run down to the bottom edge beside the preview bar and stop 10 pixels short of
        // the right edge: at width 650 they span 325 to 640.
        EXPECT_EQ (f.editor.GetRowsPanel().getBounds(), juce::Rectangle<int> (w - r, t, r - 10, h - t));
        EXPECT_EQ (f.editor.GetPreviewArea().getBounds(), juce::Rectangle<int> (0, t, w - r, h - t - b));
        EXPECT_EQ (f.editor.GetPreviewBar().getBounds(), juce::Rectangle<int> (0, h - b, w - r, b));
    }
    EXPECT_EQ (f.editor.GetEnabledToggle().getBounds(), juce::Rectangle<int> (7, 7, 24, 24));
    auto& label = f.editor.GetValueLabel();
    EXPECT_EQ (label.getText(), "Control Value: ");
    // The width is the measured text rounded up plus 5, so it depends on the font. The slider
    // below starts at the label's right edge and moves with it.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (30, 7, (int) std::ceil (label.getFont().getStringWidthFloat (label.getText())) + 5, 24));
    auto& slider = f.editor.GetValueSlider();
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (label.getRight(), 8, 180, 24));
    EXPECT_EQ (slider.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (slider.getInterval(), 0.01);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (slider.getTextBoxWidth(), 60);
    EXPECT_TRUE (slider.isTextBoxEditable());
}

TEST (SkinEditorWindow, PreviewControlsTakeTheirKindsSizesAndFollowSliderAndToggle)
{
    ShippedFixture f;
    f.editor.LoadTemplate (f.Template ("jack"));
    ASSERT_NE (f.editor.GetPreviewComponent(), nullptr);
    EXPECT_EQ (f.editor.GetPreviewComponent()->getWidth(), 37);
    EXPECT_EQ (f.editor.GetPreviewComponent()->getHeight(), 37);
    f.editor.LoadTemplate (f.Template ("midijack"));
    ASSERT_NE (f.editor.GetPreviewComponent(), nullptr);
    EXPECT_EQ (f.editor.GetPreviewComponent()->getWidth(), 57);
    // A component's bounds are relative to its parent, so the centre is compared with the area's
    // local bounds, not with its place in the editor.
    EXPECT_EQ (f.editor.GetPreviewComponent()->getBounds().getCentre(),
               f.editor.GetPreviewArea().getLocalBounds().getCentre());

    f.editor.LoadTemplate (f.Template ("knob"));
    f.editor.RefreshPreview();
    // Fetched after the refresh, because a refresh rebuilds the preview and a pointer taken
    // earlier could be out of date.
    auto* knob = f.editor.GetPreviewControl();
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->component->getWidth(), 48);   // the template's default size
    // A right click on the preview opens none of the control's run-time menus.
    EXPECT_FALSE (knob->showsContextMenu);
    // The synchronous notification reaches the editor before setValue returns, so the knob can be
    // read without pumping messages. 0.75 is a whole number of the slider's 0.01 steps and passes
    // through unrounded.
    f.editor.GetValueSlider().setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (knob->GetNormalizedValue(), 0.75, 1e-6);

    f.editor.GetEnabledToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (f.editor.GetValueSlider().isEnabled());
    EXPECT_FALSE (f.editor.GetValueLabel().isEnabled());
    ASSERT_NE (f.editor.GetPreviewComponent(), nullptr);
    EXPECT_FALSE (f.editor.GetPreviewComponent()->isEnabled());
    // The new control has to be disabled too, so the state must be applied again on a rebuild and
    // not only when the toggle is clicked.
    f.editor.RefreshPreview();
    EXPECT_FALSE (f.editor.GetPreviewComponent()->isEnabled());   // every rebuilt control
    f.editor.GetEnabledToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (f.editor.GetValueSlider().isEnabled());
    EXPECT_TRUE (f.editor.GetPreviewComponent()->isEnabled());
}

TEST (SkinEditorWindow, UnsavedChangesAreAskedAboutOnNewOpenTypeChangeAndClose)
{
    ShippedFixture f;
    f.editor.NewSkin();
    // The count of questions asked so far makes each name different, starting with "Dirty 0".
    // Distinct names matter because setting a Value to what it already holds is no change, and
    // because saved skins are looked up by name below.
    auto dirty = [&] { f.editor.GetSkinNameValue().setValue ("Dirty " + juce::String (f.prompts.asked.size())); };

    // New: Cancel keeps the edit; No drops it.
    dirty();
    ASSERT_TRUE (f.editor.HasUnsavedChanges());
    // Answers are numbers: 0 is Cancel, 1 is Yes and 2 is No. One is supplied for each question
    // expected.
    f.prompts.yesNoCancelAnswers = { 0 };
    f.editor.NewSkin();
    // The exact comparison also shows that the NewSkin call before the first edit asked nothing.
    EXPECT_EQ (f.prompts.asked, juce::StringArray ("Save Changes?|You have unsaved changes. Would you like to save your changes?"));
    EXPECT_TRUE (f.editor.GetSkinNameValue().toString().startsWith ("Dirty"));
    f.prompts.yesNoCancelAnswers = { 2 };
    f.editor.NewSkin();
    EXPECT_EQ (f.editor.GetSkinNameValue().toString(), "");
    EXPECT_FALSE (f.editor.HasUnsavedChanges());

    // Open: Yes saves first; a cancelled chooser then starts a new skin.
    dirty();
    // Read before OpenSkin, which ends with an empty name here.
    const auto savedName = f.editor.GetSkinNameValue().toString();
    f.prompts.yesNoCancelAnswers = { 1 };
    f.editor.OpenSkin();
    // The save reports once and opens no chooser of its own: the single file question is the one
    // for opening.
    EXPECT_EQ (f.prompts.informed.size(), 1);
    EXPECT_EQ (f.prompts.fileQuestions, 1);
    // A chooser is recorded as title, start folder and file patterns, joined by bars.
    EXPECT_EQ (f.prompts.chooserQuestions,
               juce::StringArray ("Open Skin|" + f.folders.skins.getFullPathName() + "|*.skintemplate;*.skinproject"));
    EXPECT_EQ (f.folders.skins.findChildFiles (juce::File::findDirectories, true, savedName).size(), 1);
    EXPECT_EQ (f.editor.GetSkinNameValue().toString(), "");

    // Type change: Cancel puts the previous template back and loads nothing.
    dirty();
    const auto previous = f.editor.GetCurrentTemplatePath();
    const auto tree = f.editor.GetWorkingTree();
    f.prompts.yesNoCancelAnswers = { 0 };
    // The listener runs from the message loop, so nothing has been asked yet when this returns.
    // Putting the old path back is itself a change of the same Value, which the editor must
    // ignore. The wait therefore covers the ignore flag as well: if it were still set, the next
    // choice could be swallowed.
    f.editor.GetTemplateValue().setValue (f.Template ("led").getFullPathName());
    TestSupport::PumpUntil ([&] { return f.editor.GetTemplateValue().toString() == previous
                                         && ! f.editor.IsIgnoringNextTemplateChange(); }, 10000);
    EXPECT_EQ (f.editor.GetCurrentTemplatePath(), previous);
    // ValueTree equality compares the shared underlying object, not its contents, so even a reload
    // of the same template would fail here.
    EXPECT_EQ (f.editor.GetWorkingTree(), tree);
    // No goes on to the chosen template.
    f.prompts.yesNoCancelAnswers = { 2 };
    f.editor.GetTemplateValue().setValue (f.Template ("led").getFullPathName());
    TestSupport::PumpUntil ([&] { return f.editor.GetWorkingTree()["type"].toString() == "led"; }, 10000);
    EXPECT_EQ (f.editor.GetWorkingTree()["type"].toString(), "led");

    // Close: Cancel keeps the window open; No closes it.
    juce::Component around;
    around.setBounds (0, 0, 800, 600);
    f.editor.Show (&around);
    ASSERT_NE (f.editor.GetDialogWindow(), nullptr);
    dirty();
    // No messages are pumped after the edit, so the title has to gain its asterisk at once.
    EXPECT_EQ (f.editor.GetDialogWindow()->getName(), "Skin Editor *");
    f.prompts.yesNoCancelAnswers = { 0 };
    EXPECT_FALSE (f.editor.TryClose());
    EXPECT_TRUE (f.editor.GetDialogWindow()->isCurrentlyModal());
    // Escape goes the same way.
    f.prompts.yesNoCancelAnswers = { 2 };
    // Called through the public Component::keyPressed; virtual dispatch still reaches the window's
    // own handling of Escape.
    EXPECT_TRUE (static_cast<juce::Component*> (f.editor.GetDialogWindow())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // TryClose and Escape only start the closing; the window goes away later from the message
    // loop.
    TestSupport::PumpUntil ([&] { return f.editor.GetDialogWindow() == nullptr; }, 10000);
    EXPECT_EQ (f.editor.GetDialogWindow(), nullptr);
    // A skin was saved by this editor: every close says so.
    EXPECT_EQ (f.actions, juce::StringArray ("skin editor closed"));

    // Yes saves the edit, then closes.
    f.editor.Show (&around);
    ASSERT_NE (f.editor.GetDialogWindow(), nullptr);
    dirty();
    const auto lastName = f.editor.GetSkinNameValue().toString();
    f.prompts.yesNoCancelAnswers = { 1 };
    EXPECT_TRUE (f.editor.TryClose());
    TestSupport::PumpUntil ([&] { return f.editor.GetDialogWindow() == nullptr; }, 10000);
    EXPECT_EQ (f.editor.GetDialogWindow(), nullptr);
    // The search goes through subfolders, since a skin's folder lies inside a folder named after
    // its type.
    EXPECT_EQ (f.folders.skins.findChildFiles (juce::File::findDirectories, true, lastName).size(), 1);
}

TEST (SkinEditorWindow, ToolbarOffersItsThreeButtonsAndSendsOneMessagePerLeftReleaseInside)
{
    // The factory is tested without an editor. Ids 1, 2 and 6 lie just outside its range and must
    // give null.
    SkinEditorToolbarItemFactory factory (nullptr);
    juce::Array<int> all, defaults;
    factory.getAllToolbarItemIds (all);
    factory.getDefaultItemSet (defaults);
    EXPECT_EQ (all, juce::Array<int> ({ 3, 4, 5 }));
    EXPECT_EQ (defaults, juce::Array<int> ({ 3, 4, 5 }));
    for (int id : { 1, 2, 6 })
        EXPECT_EQ (factory.createItem (id), nullptr) << id;

    for (int id : { 3, 4, 5 })
    {
        // createItem hands over a new object that the caller owns.
        std::unique_ptr<juce::ToolbarItemComponent> item (factory.createItem (id));
        auto* button = dynamic_cast<SkinToolbarButton*> (item.get());
        ASSERT_NE (button, nullptr);
        int preferred = 0, minimum = 0, maximum = 0;
        // The second argument says whether the toolbar is vertical. False as a result means that
        // the button does not fit such a toolbar; on a horizontal one, equal minimum and maximum
        // keep it from being stretched or squeezed.
        EXPECT_FALSE (button->getToolbarItemSizes (40, true, preferred, minimum, maximum));
        EXPECT_TRUE (button->getToolbarItemSizes (40, false, preferred, minimum, maximum));
        EXPECT_EQ (preferred, 100);
        EXPECT_EQ (minimum, 100);
        EXPECT_EQ (maximum, 100);
    }

    SkinToolbarButton button (3, "New Skin");
    // The releases below are judged against these bounds: x = 150 lies beyond the right edge and y
    // = -1 above the top.
    button.setBounds (0, 0, 100, 37);
    EXPECT_EQ (button.getTooltip(), "New Skin");
    TChanges changes;
    button.addChangeListener (&changes);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier), right (juce::ModifierKeys::rightButtonModifier);
    // Each release's message, if any, is delivered before the next release:
    // messages waiting together would come as one.
    button.mouseUp (MouseAt (button, { 50.0f, 18.0f }, left));
    // Delivers a waiting change message right here, without the message loop.
    button.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    const std::pair<juce::Point<float>, juce::ModifierKeys> noMessage[] = {
        { { 50.0f, 18.0f }, right }, { { 150.0f, 18.0f }, left }, { { 50.0f, -1.0f }, left }
    };
    for (const auto& [at, mods] : noMessage)
    {
        button.mouseUp (MouseAt (button, at, mods));
        button.dispatchPendingMessages();
        // The count stays at 1 from the first release; a message sent wrongly would make it 2.
        EXPECT_EQ (changes.count, 1) << at.toString() << (mods.isRightButtonDown() ? " right" : " left");
    }

    // Disabled, the button draws its empty state 3.
    button.setEnabled (false);
    // Being disabled outranks both arguments. Enabled, the first argument alone gives 1, the
    // second alone gives 2 and neither gives 0.
    EXPECT_EQ (button.StateFor (true, true), 3);
    EXPECT_FALSE (button.GetImageSet().GetEntry (3, true).present);
    button.setEnabled (true);
    EXPECT_EQ (button.StateFor (false, true), 2);
    EXPECT_EQ (button.StateFor (true, false), 1);
    EXPECT_EQ (button.StateFor (false, false), 0);
    // The listener is declared after the button and so destroyed before it; removing it keeps the
    // button from holding a dangling pointer.
    button.removeChangeListener (&changes);
}

TEST (SkinEditorWindow, ColourRowShowsShortHexAndClosesItsDialogWhenDestroyed)
{
    // The stored text is read as a hex number and shown without leading zeros. "0000ff00" has
    // alpha 0 and shows as "ff00", empty text counts as 0, and in "zz12" the characters that are
    // not hex digits are skipped, which leaves 0x12.
    const struct { const char* stored; const char* shown; juce::uint32 colour; } cases[] = {
        { "ff00ff00", "ff00ff00", 0xff00ff00 },
        { "0000ff00", "ff00", 0x0000ff00 },
        { "", "0", 0 },
        { "zz12", "12", 0x12 },
    };
    for (const auto& c : cases)
    {
        juce::Value value (juce::String (c.stored));
        SkinColorButtonProp row (value, "Tint", nullptr);
        EXPECT_EQ (row.getButtonText(), c.shown) << c.stored;
        EXPECT_EQ (row.GetSelector().getCurrentColour().getARGB(), c.colour) << c.stored;
    }

    juce::Value value (juce::String ("ff00ff00"));
    // Held by pointer so that the row can be destroyed while its dialog is open.
    auto row = std::make_unique<SkinColorButtonProp> (value, "Tint", nullptr);
    row->buttonClicked();
    // A SafePointer turns null when its component is deleted, so the last check can ask about the
    // dialog without touching freed memory.
    auto dialog = juce::Component::SafePointer<juce::DialogWindow> (row->GetDialogWindow());
    ASSERT_NE (dialog.getComponent(), nullptr);
    EXPECT_EQ (dialog->getName(), "Choose color");
    // The selector's sliders report after all of them moved.
    row->GetSelector().setCurrentColour (juce::Colour (0x00000000), juce::sendNotificationAsync);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return value.toString() == "0"; }, 10000));
    EXPECT_EQ (row->getButtonText(), "0");
    row->GetSelector().setCurrentColour (juce::Colour (0xffff0000), juce::sendNotificationAsync);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return value.toString() == "ffff0000"; }, 10000));

    row.reset();
    // Checked before any message is pumped: the dialog must go together with the row, not at some
    // later time.
    EXPECT_EQ (dialog.getComponent(), nullptr);
    // The condition is never true, so this pumps for the whole 100 ms. Messages still queued for
    // the destroyed row or dialog get their turn here, inside the test.
    TestSupport::PumpUntil ([] { return false; }, 100);
}

TEST (SkinEditorWindow, ImageRowShowsTheFileAndOffersClearOnARightClick)
{
    TSkinFolders folders;
    TSkinPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    const auto knob = folders.WritePicture ("knob.png", juce::Colours::white);

    juce::Value value (knob.getFullPathName());
    // A null editor means that the row has no server from which to take a start folder.
    SkinImageButtonProp row (value, "Picture", nullptr);
    row.setBounds (0, 0, 200, 25);
    EXPECT_EQ (row.getButtonText(), "knob.png");

    // A right click offers "Clear"; choosing it empties the row.
    row.mouseDown (MouseAt (row, { 150.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    // The answer is the id of the menu item, the 1 in "1 Clear".
    prompts.menuAnswer = 1;
    row.buttonClicked();
    EXPECT_EQ (prompts.menuItems, juce::StringArray ("1 Clear"));
    EXPECT_EQ (row.getButtonText(), "Edit...");
    // Clearing leaves a void value, which is not the same as an empty string.
    EXPECT_TRUE (value.getValue().isVoid());
    EXPECT_EQ (prompts.fileQuestions, 0);

    // A left click opens the chooser; the chosen file shows.
    row.mouseDown (MouseAt (row, { 150.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    prompts.fileAnswer = knob;
    row.buttonClicked();
    EXPECT_EQ (prompts.fileQuestions, 1);
    EXPECT_EQ (value.toString(), knob.getFullPathName());
    EXPECT_EQ (row.getButtonText(), "knob.png");

    // Without the editor's services the chooser starts nowhere in particular.
    const auto title = Translate ("module bg file-open dlg title");
    // The middle field, the start folder, is empty. A single entry also shows that the right click
    // opened no chooser.
    EXPECT_EQ (prompts.chooserQuestions, juce::StringArray (title + "||*.jpg;*.jpeg;*.png;*.svg;*.gif"));

    // With them it starts in the last images folder and remembers the new one.
    {
        TSkinServer server;
        // Deliberately a different folder from the picture's, so that the update after the choice
        // can be seen.
        server.lastImagesFolder = folders.skins.getFullPathName();
        SkinEditor editor { nullptr, &server };
        editor.globalsServer = &server;
        juce::Value served;
        SkinImageButtonProp servedRow (served, "Picture", &editor);
        servedRow.mouseDown (MouseAt (servedRow, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        // The record still holds the earlier question, and the comparison below is exact. The file
        // answer stays as it was, so the same picture is chosen again.
        prompts.chooserQuestions.clear();
        servedRow.buttonClicked();
        EXPECT_EQ (prompts.chooserQuestions,
                   juce::StringArray (title + "|" + folders.skins.getFullPathName() + "|*.jpg;*.jpeg;*.png;*.svg;*.gif"));
        EXPECT_EQ (server.lastImagesFolder, knob.getParentDirectory().getFullPathName());
    }

    // A right click with no file shows no menu; a deleted file shows "Edit...".
    knob.deleteFile();
    // Nothing has told the row about the deletion, and its value still holds the path: the text
    // has to come from a look at the disk.
    EXPECT_EQ (row.getButtonText(), "Edit...");
    prompts.menuItems.clear();
    row.mouseDown (MouseAt (row, { 150.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    row.buttonClicked();
    EXPECT_TRUE (prompts.menuItems.isEmpty());
}

// The buttons share the right half of the row and rounding goes to the minus button. At width 7
// the half is 3 pixels from x = 4: plus gets 3 / 2 = 1 pixel and minus the remaining 2, ending at
// 7.
TEST (SkinEditorWindow, SectionRowPlacesPlusAndMinus)
{
    const struct { int width; juce::Rectangle<int> plus, minus; } cases[] = {
        { 200, { 100, 0, 50, 25 }, { 150, 0, 50, 25 } },
        { 7, { 4, 0, 1, 25 }, { 5, 0, 2, 25 } },
    };
    for (const auto& c : cases)
    {
        SkinSectionAdderButtonProp row (juce::ValueTree ("x"), "Digits", nullptr);
        row.setSize (c.width, 25);
        EXPECT_EQ (row.GetPlusButton().getBounds(), c.plus) << c.width;
        EXPECT_EQ (row.GetMinusButton().getBounds(), c.minus) << c.width;
    }
}

TEST (SkinEditorWindow, KnobTemplatePreviewedAndSavedSkinDrawsInItsControl)
{
    ShippedFixture f;
    // As large as the knob's default size, so the back alone decides the colour in the middle
    // until the top is drawn over it.
    const auto back = f.folders.WritePicture ("back.png", juce::Colour (0xff2060d0), 48, 48);
    const auto top = f.folders.WritePicture ("top.png", juce::Colour (0xfff0c020), 8, 8);
    juce::Component around;
    around.setBounds (0, 0, 900, 700);
    f.editor.Show (&around);
    // The chooser accepts a template as well as a project; a template starts a skin of its type.
    f.prompts.fileAnswer = f.Template ("knob");
    f.editor.OpenSkin();
    ASSERT_EQ (f.editor.GetWorkingTree()["type"].toString(), "knob");

    f.editor.GetSkinNameValue().setValue ("Blue Knob");
    auto images = juce::Array<SkinImageButtonProp*>();
    for (auto* row : RowsOf (f.editor))
        if (auto* image = dynamic_cast<SkinImageButtonProp*> (row))
            images.add (image);
    // The rows are picked by index below, so a change in the number of image rows stops the test
    // here.
    ASSERT_EQ (images.size(), 7);
    // Chosen through the rows, as the author does; each choice redraws the preview.
    auto probe = [&f] (int x, int y)
    {
        auto* preview = f.editor.GetPreviewComponent();
        return preview == nullptr ? 0u : preview->createComponentSnapshot (preview->getLocalBounds()).getPixelAt (x, y).getARGB();
    };
    f.prompts.fileAnswer = back;
    // No mouseDown comes first, and the row then behaves as on a left click and opens the chooser.
    images.getFirst()->buttonClicked();
    EXPECT_EQ (probe (24, 24), 0xff2060d0u);
    f.prompts.fileAnswer = top;
    images[4]->buttonClicked();   // the knob top's normal picture, drawn over the back
    EXPECT_EQ (probe (24, 24), 0xfff0c020u);
    EXPECT_EQ (f.server.lastImagesFolder, f.folders.pictures.getFullPathName());

    if (auto* window = f.editor.GetDialogWindow())
    {
        window->setSize (900, 560);
        // Gives the resized window 300 ms of messages to lay itself out and paint before the
        // picture is taken.
        TestSupport::PumpUntil ([] { return false; }, 300);
        TestSupport::WriteScreenshot (ScreenshotFolder(), "skin-editor-knob.png",
                                      window->createComponentSnapshot (window->getLocalBounds()));
    }

    f.editor.SaveSkin();
    // The path is the skin type, then a folder with the skin's name, then the file of the same
    // name.
    const auto skinFile = f.folders.skins.getChildFile ("knob/Blue Knob/Blue Knob.skin");
    ASSERT_TRUE (skinFile.existsAsFile());
    // The pictures are copied beside the skin file, so the skin does not depend on the folder they
    // were chosen from.
    EXPECT_TRUE (skinFile.getSiblingFile ("back.png").existsAsFile());
    EXPECT_TRUE (skinFile.getSiblingFile ("top.png").existsAsFile());

    // The skin file drawn by a fresh runtime knob, its pictures found beside it.
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName()));
    EXPECT_EQ (skin.GetSkinType(), "knob");
    auto* knob = f.editor.GetPreviewControl();
    ASSERT_NE (knob, nullptr);
    knob->ApplySkin (skin);
    const auto drawn = knob->component->createComponentSnapshot (knob->component->getLocalBounds());
    EXPECT_EQ (drawn.getPixelAt (24, 24).getARGB(), 0xfff0c020u);

    // Reopened, the project's rows come back; the next skin type chosen
    // loads its template.
    f.prompts.fileAnswer = skinFile.getSiblingFile ("Blue Knob.skinproject");
    f.editor.OpenSkin();
    EXPECT_EQ (f.editor.GetSkinNameValue().toString(), "Blue Knob");
    // Opening a project must not leave the editor ignoring the next template change; if it did,
    // this choice would be swallowed and the wait would time out.
    f.editor.GetTemplateValue().setValue (f.Template ("led").getFullPathName());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return f.editor.GetWorkingTree()["type"].toString() == "led"; }, 10000));

    // The component given to Show is declared after the fixture and destroyed first, so the window
    // is closed while both still exist.
    f.editor.TryClose();
    TestSupport::PumpUntil ([&] { return f.editor.GetDialogWindow() == nullptr; }, 10000);
}

namespace
{
    // The preview shows what a new meter on the panel shows with the
    // built-in skin.
    void ExpectTheDefaultMeter (SkinEditor& editor)
    {
        auto* preview = editor.GetPreviewComponent();
        ASSERT_NE (preview, nullptr);
        ASSERT_EQ (preview->getWidth(), 200);
        ASSERT_EQ (preview->getHeight(), 100);
        const auto shown = preview->createComponentSnapshot (preview->getLocalBounds());

        const auto faces = TSkinFolders::ShippedTemplates().getSiblingFile ("vumeters");
        // The skin names its pictures by file name, so their folder has to be searchable before
        // the skin is loaded.
        ResourceManager::GetInstance()->AddSearchFolder (faces.getFullPathName());
        Skin builtIn;
        ASSERT_TRUE (builtIn.LoadFromFile (faces.getChildFile ("Analog Meter.skin").getFullPathName()));
        OmbrixAnalogVUMeter onPanel (nullptr);
        // The same size as the preview, since the two snapshots are compared pixel by pixel.
        onPanel.setSize (200, 100);
        onPanel.ApplySkin (builtIn);
        const auto expected = onPanel.createComponentSnapshot (onPanel.getLocalBounds());

        // The face is light where the preview area is dark; the needle is the
        // skin's near-black.
        int differing = 0, light = 0, needle = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto a = shown.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                // The sum is formed before the comparison: a pixel counts as different when its
                // red, green and blue differences add up to more than 12. Differences of 5, 4 and
                // 3 still pass; 5, 4 and 4 do not. Alpha is left out.
                differing += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                                 + std::abs (a.getBlue() - b.getBlue()) > 12 ? 1 : 0;
                light += a.getBrightness() > 0.6f ? 1 : 0;
                needle += a.getARGB() == 0xff202020u ? 1 : 0;
            }
        // Two blank snapshots would match as well, so the counts below make sure that something
        // was drawn: more than 10000 of the 20000 pixels light, and more than 20 in the exact
        // needle colour, which blended edge pixels do not reach.
        EXPECT_EQ (differing, 0);
        EXPECT_GT (light, 200 * 100 / 2);
        EXPECT_GT (needle, 20);
    }
}

// The analog meter's template, untouched, previews as a new meter on the
// panel draws with the built-in skin, the face and the needle at rest:
// chosen as the skin type, after New, and opened as a file.
TEST (SkinEditorWindow, TheAnalogMeterTemplatePreviewsAsTheDefaultMeterOnThePanel)
{
    ShippedFixture f;
    juce::Component around;
    around.setBounds (0, 0, 900, 700);
    f.editor.Show (&around);
    f.editor.GetTemplateValue().setValue (f.Template ("analog-vumeter").getFullPathName());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return f.editor.GetWorkingTree()["type"].toString() == "analog-vumeter"; }, 10000));
    ExpectTheDefaultMeter (f.editor);
    // New keeps the skin type and starts from its template again, so the same meter is expected.
    f.editor.NewSkin();
    ExpectTheDefaultMeter (f.editor);
    f.prompts.fileAnswer = f.Template ("analog-vumeter");
    f.editor.OpenSkin();
    ExpectTheDefaultMeter (f.editor);

    if (auto* window = f.editor.GetDialogWindow())
    {
        window->setSize (900, 560);
        TestSupport::PumpUntil ([] { return false; }, 300);
        TestSupport::WriteScreenshot (ScreenshotFolder(), "skin-editor-analog-meter.png",
                                      window->createComponentSnapshot (window->getLocalBounds()));
    }
    f.editor.TryClose();
    TestSupport::PumpUntil ([&] { return f.editor.GetDialogWindow() == nullptr; }, 10000);
}
