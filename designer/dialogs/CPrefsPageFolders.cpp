/*
 * Builds the miscellaneous page and passes its edits to the services. InitFromServer must run
 * before edits can be stored, as the services pointer is null until then. The JDK path has several
 * ways in, typing, Return, Escape and the folder chooser, and they all end in StoreJdkFolder,
 * which stores the field's text. The other settings go directly from slider or button to their
 * setter. Choosing a folder and opening the log folder also work without services, so
 * buttonClicked handles them before its null check.
 */
#include "designer/dialogs/CPrefsPageFolders.h"
#include "designer/controls/CDesignerPrompts.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "web/client/BrowserSeam.h"

CPrefsPageFolders::CPrefsPageFolders()
{
    using namespace DialogControls;
    // The three helpers share the page as parent, and the two button helpers also hand it over as
    // listener, so clicks arrive in buttonClicked.
    auto textButton = [this] (std::unique_ptr<juce::TextButton>& b, const char* name, const char* key, juce::Rectangle<int> bounds)
    {
        b = AddTextButton (*this, this, name, Translate (key), bounds);
    };
    auto checkBox = [this] (std::unique_ptr<juce::ToggleButton>& b, const char* name, const char* key, juce::Rectangle<int> bounds)
    {
        b = AddToggleButton (*this, this, name, Translate (key), bounds);
    };
    auto label = [this] (const char* name, const char* key, juce::Rectangle<int> bounds)
    {
        return AddLabel (*this, name, Translate (key), bounds, juce::Justification::centredLeft, "Regular", false);
    };

    jdkField = std::make_unique<juce::TextEditor> ("JDK folder");
    jdkField->setMultiLine (false);
    jdkField->setReadOnly (false);
    jdkField->setScrollbarsShown (true);
    jdkField->setCaretVisible (true);
    jdkField->setPopupMenuEnabled (true);
    jdkField->setBounds (40, 88, 312, 24);
    addAndMakeVisible (*jdkField);
    jdkLabel = label ("JDK label", "prefs:jdk folder", { 40, 53, 240, 24 });
    textButton (jdkButton, "JDK button", "prefs:LocateJDKBtn", { 367, 88, 133, 24 });

    opacitySlider = std::make_unique<juce::Slider> ("selection rect opacity slider");
    opacitySlider->setSliderStyle (juce::Slider::LinearHorizontal);
    // An interval of 0 means no snapping: the slider takes any value between 0 and 1.
    opacitySlider->setRange (0.0, 1.0, 0.0);
    opacitySlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    opacitySlider->setBounds (266, 134, 87, 24);
    opacitySlider->addListener (this);
    addAndMakeVisible (*opacitySlider);
    opacityLabel = label ("selection rect opacity label", "prefs.selectionOpacity", { 40, 134, 209, 24 });

    checkBox (backupBox, "backup button", "prefs.backupProject", { 40, 176, 352, 24 });
    checkBox (autoUpdateBox, "auto update toggle button", "prefs.autoUpdate", { 40, 258, 320, 24 });
    checkBox (compressionBox, "project file compression", "prefs.compression", { 40, 216, 328, 24 });
    textButton (logFolderButton, "log folder button", "prefs:logFolderBtn", { 45, 309, 216, 24 });
    textButton (windowSizeButton, "reset window size button", "prefs.wdoSize", { 40, 16, 296, 24 });

    // Attached last, so the field's set-up is not taken for an edit.
    jdkField->addListener (this);
    setSize (600, 400);
}

CPrefsPageFolders::~CPrefsPageFolders()
{
    // Taken off while the page is still whole, so the field cannot call back into it during
    // destruction.
    jdkField->removeListener (this);
}

void CPrefsPageFolders::InitFromServer (CGlobalsServer* server)
{
    services = server;
    if (services == nullptr)
        return;
    // Loading shows the stored values only: nothing is written back.
    jdkField->setText (services->GetJdkFolder(), false);
    opacitySlider->setValue (services->GetSelectionRectOpacity(), juce::dontSendNotification);
    backupBox->setToggleState (services->GetBackupFilesWhenSaving(), juce::dontSendNotification);
    autoUpdateBox->setToggleState (services->GetAutoUpdateApp(), juce::dontSendNotification);
    // The box shows a level as on or off: 1 to 9 is ticked, anything else is not. A stored 6
    // appears ticked and stays 6 until the box is clicked; unticking then writes 0 and ticking
    // again writes 9, so the 6 does not come back.
    const int level = services->GetCompressionLevel();
    compressionBox->setToggleState (level >= 1 && level <= 9, juce::dontSendNotification);
}

// Stores the text as it stands, without checking that the folder exists, so partly typed paths are
// stored on the way to the full one.
void CPrefsPageFolders::StoreJdkFolder()
{
    if (services != nullptr)
        services->SetJdkFolder (jdkField->getText());
}

// These three store the same thing. Escape therefore keeps what was typed and does not bring back
// the earlier path.
void CPrefsPageFolders::textEditorTextChanged (juce::TextEditor&) { StoreJdkFolder(); }
void CPrefsPageFolders::textEditorReturnKeyPressed (juce::TextEditor&) { StoreJdkFolder(); }
void CPrefsPageFolders::textEditorEscapeKeyPressed (juce::TextEditor&) { StoreJdkFolder(); }

void CPrefsPageFolders::sliderValueChanged (juce::Slider* slider)
{
    // The value is narrowed to float first and then limited, so the setter receives a number from
    // 0 to 1 even after rounding.
    if (slider == opacitySlider.get() && services != nullptr)
        services->SetSelectionRectOpacity (juce::jlimit (0.0f, 1.0f, (float) opacitySlider->getValue()));
}

void CPrefsPageFolders::buttonClicked (juce::Button* button)
{
    if (button == jdkButton.get())
    {
        const auto folder = CDesignerPrompts::Get().ChooseFolder (Translate ("choose folder"), juce::File());
        // A result that does not exist, such as an empty File, leaves both the field and the
        // stored path as they were.
        if (! folder.exists())
            return;
        const auto path = folder.getFullPathName();
        // Stored once, here; the field is filled without its change message.
        jdkField->setText (path, false);
        StoreJdkFolder();
        return;
    }
    // Works only while the current logger is a FileLogger; with no logger or one of another kind
    // the cast gives null and the click does nothing.
    if (button == logFolderButton.get())
    {
        // The log's folder opens in the system's file browser.
        if (auto* logger = dynamic_cast<juce::FileLogger*> (juce::Logger::getCurrentLogger()))
            BrowserSeam::OpenOrSay (juce::URL (logger->getLogFile().getParentDirectory()).toString (false),
                                    logFolderButton->getButtonText(), this);
        return;
    }
    // The remaining buttons act on the services alone, so one check covers them.
    if (services == nullptr)
        return;
    if (button == backupBox.get())
        services->SetBackupFilesWhenSaving (backupBox->getToggleState());
    else if (button == autoUpdateBox.get())
        services->SetAutoUpdateApp (autoUpdateBox->getToggleState());
    else if (button == compressionBox.get())
        services->SetCompressionLevel (compressionBox->getToggleState() ? 9 : 0);
    else if (button == windowSizeButton.get())
        services->ConstrainMainWindow();
}

void CPrefsPageFolders::paint (juce::Graphics& g)
{
    // Painted first as a base; the look-and-feel's colour covers it only where one is specified.
    g.fillAll (juce::Colour (0xff282828));
    auto& lookAndFeel = getLookAndFeel();
    if (lookAndFeel.isColourSpecified (0x420be301))
        g.fillAll (lookAndFeel.findColour (0x420be301));
}
