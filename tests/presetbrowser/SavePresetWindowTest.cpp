// The save preset window over a test client's rack: its defaults, the file
// it saves to, the overwrite question and its answers, factory presets saved
// as user copies, and collection and category names that would leave their
// folder.

#include "presetbrowser/PresetBrowserTestSupport.h"
#include "host/dialogs/SafeMsgDialog.h"

using namespace PresetBrowserTests;

namespace
{
void Answer (SafeMsgDialog& question, int result)
{
    for (auto* b : question.buttons)
        if (b->isShowing() && b->getComponentID().getIntValue() == result)
        {
            Click (*b, { 5, 5 });
            return;
        }
    ADD_FAILURE() << "no button for answer " << result;
}

struct SaveClient : BrowserClient
{
    SavePresetWindow& Form() { return browser->GetSaveWindow(); }
    void Open() { manager.ShowSavePresetWindow (false, {}, nullptr); Pump(); }
    void Fill (const juce::String& category, const juce::String& name)
    {
        Form().GetCategoryDrop().setText (category, juce::dontSendNotification);
        Form().GetNameEditor().setText (name, false);
    }
    void PressSave() { Click (Form().GetSaveButton(), { 10, 10 }); Pump(); }
};
}

TEST (SavePresetWindow, DefaultsFileNameAndRefusedFolderNames)
{
    SaveClient client;
    client.Open();
    auto& form = client.Form();
    ASSERT_TRUE (form.IsOpen());
    // Over the rack's window, as the test client has no host component.
    ASSERT_NE (form.GetDialog(), nullptr);
    EXPECT_EQ (form.GetDialog()->getTopLevelComponent(), &client.window);
    EXPECT_EQ (form.GetDialog()->title, "Save Preset");
    EXPECT_EQ (form.GetDialog()->dialogId, "SavePreset");
    EXPECT_EQ (form.getWidth(), 425);
    EXPECT_EQ (form.getHeight(), 310);
    EXPECT_EQ (form.GetCollectionDrop().getText(), "User Presets");
    EXPECT_TRUE (form.GetInstrumentToggle().getToggleState());
    // No category yet: it takes the focus.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return form.GetCategoryDrop().hasKeyboardFocus (true); }, 2000));
    auto shot = Snapshot (client.window);
    EXPECT_TRUE (TestSupport::WriteScreenshot (ScreenshotFolder(), "save-preset-window.png", shot));

    // Nothing happens without a category or a name.
    client.Fill ({}, "Name");
    client.PressSave();
    EXPECT_TRUE (form.IsOpen());
    EXPECT_FALSE (form.GetMessageDialog().IsShowing());

    // Names that would climb out of the preset folder or split into folders.
    for (auto* bad : { "..", ".", "../x", "a/b" })
    {
        EXPECT_FALSE (SavePresetWindow::IsAcceptableFolderName (bad)) << bad;
        client.Fill (bad, "Escape");
        client.PressSave();
        EXPECT_TRUE (form.GetMessageDialog().IsShowing()) << bad;
        EXPECT_TRUE (form.IsOpen()) << bad;
        Answer (form.GetMessageDialog(), SafeMsgDialog::resultOk);
        client.Pump();
    }
    EXPECT_TRUE (SavePresetWindow::IsAcceptableFolderName ("..x"));
    const auto userRoot = PresetDBTests::UserRoot();
    juce::Array<juce::File> written;
    userRoot.findChildFiles (written, juce::File::findFiles, true, "*.ombrixpreset");
    EXPECT_TRUE (written.isEmpty());
    EXPECT_FALSE (userRoot.getParentDirectory().getChildFile ("x").exists());

    // A name the file system cannot hold: a 32-digit file name, the typed
    // name kept in the record.
    client.Fill ("Pads", "?:*");
    form.GetKeywordsEditor().setText ("airy", false);
    form.GetEffectToggle().setToggleState (true, juce::sendNotification);
    client.PressSave();
    EXPECT_FALSE (form.IsOpen());
    const auto& saved = form.GetPendingInfo();
    const auto file = juce::File (saved.location);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), userRoot.getChildFile ("User Presets").getChildFile ("Pads"));
    EXPECT_EQ (file.getFileNameWithoutExtension().length(), 32);
    EXPECT_TRUE (file.getFileNameWithoutExtension().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (saved.name, "?:*");
    EXPECT_EQ (saved.displayName, "?:*");
    EXPECT_EQ (saved.presetType, 1);
    PresetInfo current;
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_EQ (current.location, saved.location);
    EXPECT_EQ (current.keywords, "airy");

}

// The form's collections in the manager's order, its categories without
// the pseudo categories and refilled when another collection is chosen
// (which the manager shows then); the dialog's size, the bands behind the
// rows, the name selected when it takes the keys, Cancel.
TEST (SavePresetWindow, CollectionsCategoriesLayoutAndCancel)
{
    SaveClient client;
    client.WriteStandardPresets();
    client.manager.SetCurrentCategory ("Bass");
    ASSERT_TRUE (client.manager.SelectPreset (1));
    client.Pump (60);
    client.Open();
    auto& form = client.Form();
    ASSERT_TRUE (form.IsOpen());
    const auto items = [] (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    };
    EXPECT_EQ (items (form.GetCollectionDrop()), client.manager.GetCollectionNames());
    EXPECT_EQ (items (form.GetCategoryDrop()), (juce::StringArray { "Bass", "Leads" }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return form.GetNameEditor().hasKeyboardFocus (true); }, 2000));
    EXPECT_EQ (form.GetNameEditor().getHighlightedText(), "Bass 2");
    // The content, the title bar of 31 and the frame's 1 px on each side.
    EXPECT_EQ (form.GetDialog()->getBounds(), juce::Rectangle<int> (115, 40, 425 + 2, 310 + 31 + 2));

    // Black bands behind the input rows on the form's grey.
    auto shot = Snapshot (form);
    for (int y : { 33, 88, 136, 192 })
    {
        EXPECT_EQ (shot.getPixelAt (10, y + 1).getARGB(), 0xff000000u) << y;
        EXPECT_EQ (shot.getPixelAt (10, y + 22).getARGB(), 0xff000000u) << y;
    }
    EXPECT_EQ (shot.getPixelAt (10, 122).getARGB(), 0xff282828u);

    auto& collections = form.GetCollectionDrop();
    const int mine = items (collections).indexOf ("Mine");
    ASSERT_GE (mine, 0);
    collections.setSelectedItemIndex (mine, juce::sendNotificationSync);
    client.Pump();
    EXPECT_EQ (items (form.GetCategoryDrop()), juce::StringArray ("Pads"));
    EXPECT_EQ (client.manager.GetShownCollection(), "Mine");

    Click (form.GetCancelButton(), { 10, 10 });
    client.Pump();
    EXPECT_FALSE (form.IsOpen());
    EXPECT_EQ (client.manager.GetCurrentPresetDisplayName(), "Bass 2");
}

// What follows a save when the window was opened for it: a new empty
// preset, or the load of the preset the user had chosen, shown in its
// collection and category.
TEST (SavePresetWindow, FollowUpsAfterTheSave)
{
    SaveClient client;
    client.WriteStandardPresets();
    client.manager.SetCurrentCategory ("Bass");
    auto& form = client.Form();

    // A preset file loaded from outside the list is current without a row:
    // the form takes its name and category from its record (which names the
    // category shown at the load).
    const auto warm = PresetDBTests::UserRoot().getChildFile ("Mine/Pads/Warm.ombrixpreset");
    ASSERT_TRUE (client.manager.LoadPresetFile (warm.getFullPathName(), false));
    client.Pump (60);
    ASSERT_LT (client.manager.GetCurrentPresetIndex(), 0);
    client.Open();
    EXPECT_EQ (form.GetNameEditor().getText(), "Warm");
    EXPECT_EQ (form.GetCategoryDrop().getText(), "Bass");
    form.GetDialog()->Close();

    client.manager.SetCurrentCategory ("Bass");
    ASSERT_TRUE (client.manager.SelectPreset (1));
    client.Pump (60);
    client.manager.ShowSavePresetWindow (true, {}, nullptr);
    client.Pump();
    ASSERT_TRUE (form.IsOpen());
    client.Fill ("Bass", "Fresh");
    client.PressSave();
    EXPECT_FALSE (form.IsOpen());
    EXPECT_TRUE (juce::File (form.GetPendingInfo().location).existsAsFile());
    EXPECT_EQ (client.manager.GetCurrentPresetIndex(), -1);
    EXPECT_EQ (client.manager.GetCurrentPresetDisplayName(), "");
    // The new preset's form: no name, the keywords and category written last.
    client.Open();
    EXPECT_EQ (form.GetNameEditor().getText(), "");
    EXPECT_EQ (form.GetKeywordsEditor().getText(), "kw Bass 2");
    EXPECT_EQ (form.GetCategoryDrop().getText(), "Bass");
    form.GetDialog()->Close();

    ASSERT_TRUE (client.manager.SelectPreset (client.manager.FindPresetIndexByDisplayName ("Bass 3")));
    client.Pump (60);
    PresetInfo warmInfo;
    warmInfo.collection = "Mine";
    warmInfo.category = "Pads";
    client.manager.ShowSavePresetWindow (false, warm.getFullPathName(), &warmInfo);
    client.Pump();
    client.Fill ("Bass", "Fresher");
    client.PressSave();
    EXPECT_FALSE (form.IsOpen());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return client.manager.GetCurrentPresetDisplayName() == "Warm"; }, 3000));
    EXPECT_EQ (client.manager.GetShownCollection(), "Mine");
    EXPECT_EQ (client.manager.GetCategoryName (false), "Pads");
}

// Saving again under the loaded preset's own names asks first; No and
// Cancel keep the form open as it was, Yes overwrites the same file with the
// listed preset's id.
TEST (SavePresetWindow, OverwriteQuestionAndItsAnswers)
{
    SaveClient client;
    client.WriteStandardPresets();
    client.manager.SetCurrentCategory ("Bass");
    const int row = client.manager.FindPresetIndexByDisplayName ("Bass 2");
    ASSERT_GE (row, 0);
    ASSERT_TRUE (client.manager.SelectPreset (row));
    PresetInfo loaded;
    client.manager.GetCurrentPresetInfo (loaded);

    client.Open();
    auto& form = client.Form();
    EXPECT_EQ (form.GetNameEditor().getText(), "Bass 2");
    EXPECT_EQ (form.GetCategoryDrop().getText(), "Bass");
    EXPECT_EQ (form.GetKeywordsEditor().getText(), "kw Bass 2");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return form.GetNameEditor().hasKeyboardFocus (true); }, 2000));

    for (int answer : { SafeMsgDialog::resultNo, SafeMsgDialog::resultCancel })
    {
        client.PressSave();
        ASSERT_TRUE (form.GetMessageDialog().IsShowing()) << answer;
        Answer (form.GetMessageDialog(), answer);
        client.Pump();
        EXPECT_FALSE (form.GetMessageDialog().IsShowing()) << answer;
        EXPECT_TRUE (form.IsOpen()) << answer;
        EXPECT_EQ (form.GetNameEditor().getText(), "Bass 2");
        EXPECT_EQ (form.GetCategoryDrop().getText(), "Bass");
    }

    const auto before = juce::File (loaded.location).getLastModificationTime();
    client.PressSave();
    ASSERT_TRUE (form.GetMessageDialog().IsShowing());
    Answer (form.GetMessageDialog(), SafeMsgDialog::resultYes);
    client.Pump();
    EXPECT_FALSE (form.IsOpen());
    EXPECT_EQ (form.GetPendingInfo().location, loaded.location);
    EXPECT_EQ (form.GetPendingInfo().presetID, loaded.presetID);
    EXPECT_GE (juce::File (loaded.location).getLastModificationTime(), before);
    juce::Array<juce::File> bassFiles;
    juce::File (loaded.location).getParentDirectory().findChildFiles (bassFiles, juce::File::findFiles, false);
    EXPECT_EQ (bassFiles.size(), 4);
}

// A loaded factory preset saved under its own names goes to a user copy,
// and the factory file stays as it was.
TEST (SavePresetWindow, FactoryPresetIsSavedAsUserCopy)
{
    SaveClient client;
    const auto factory = WriteBrowserPreset (PresetDBTests::FactoryRoot(), "Tones", "Keys", "Grand", 2);
    const auto factoryBytes = factory.loadFileAsString();
    client.Rescan();
    client.manager.SetCurrentCollection ("Tones");
    client.manager.SetCurrentCategory ("Keys");
    const int row = client.manager.FindPresetIndexByDisplayName ("Grand");
    ASSERT_GE (row, 0);
    ASSERT_TRUE (client.manager.SelectPreset (row));
    PresetInfo factoryInfo;
    client.manager.GetPresetInfo (row, factoryInfo);
    ASSERT_TRUE (factoryInfo.presetID.isNotEmpty());

    client.Open();
    auto& form = client.Form();
    EXPECT_EQ (form.GetCollectionDrop().getText(), "Tones");
    EXPECT_EQ (form.GetCategoryDrop().getText(), "Keys");
    client.PressSave();
    EXPECT_FALSE (form.GetMessageDialog().IsShowing());
    EXPECT_FALSE (form.IsOpen());
    const auto copy = PresetDBTests::UserRoot().getChildFile ("Tones").getChildFile ("Keys").getChildFile ("Grand.ombrixpreset");
    EXPECT_EQ (form.GetPendingInfo().location, copy.getFullPathName());
    // The copy keeps the factory preset's id.
    EXPECT_EQ (form.GetPendingInfo().presetID, factoryInfo.presetID);
    EXPECT_TRUE (copy.existsAsFile());
    EXPECT_EQ (factory.loadFileAsString(), factoryBytes);
}

// With a variation as the current preset the form shows its main preset.
TEST (SavePresetWindow, AVariationFillsTheFormWithItsMainPreset)
{
    ActiveHostSettings active;
    OmbrixPrefs::GetInstance()->settings.bShowVariations = true;
    SaveClient client;
    client.WriteStandardPresets ({ "Soft", "Hard" });
    client.manager.SetCurrentCategory ("Leads");
    const int row = client.manager.FindPresetIndexByDisplayName ("Hard");
    ASSERT_GE (row, 0);
    ASSERT_TRUE (client.manager.SelectPreset (row));
    PresetInfo current;
    ASSERT_TRUE (client.manager.GetCurrentPreset (current));
    ASSERT_TRUE (current.IsVariationEntry());

    client.Open();
    auto& form = client.Form();
    EXPECT_EQ (form.GetNameEditor().getText(), "Lead");
    EXPECT_EQ (form.GetKeywordsEditor().getText(), "kw Lead");
    EXPECT_TRUE (form.GetEffectToggle().getToggleState());
    EXPECT_EQ (form.GetCategoryDrop().getText(), "Leads");
    form.GetDialog()->Close();
}
