#pragma once

#include "host/dialogs/SafeMsgDialog.h"
#include "host/ui/SafeDialog.h"
#include "web/PublishSuccessDialog.h"
#include "web/client/PublishInfo.h"

// The last step of publishing a module: shows what goes out (a picture of
// the module on cabinet wood, names, category, build number, manufacturer),
// lets the author pick the manufacturer of a new product and write notes,
// runs the upload through the web client with progress and cancel, and
// reports the outcome. Owned by the web client, shown in a SafeDialog.
// Message thread only.
class PublishDialog : public juce::Component,
                      public juce::ActionListener,
                      public juce::Timer,
                      public SafeDialogListener,
                      public juce::Button::Listener,
                      public juce::ComboBox::Listener
{
public:
    enum class TState { idle, publishing, cancelling };

    PublishDialog();
    ~PublishDialog() override;

    // Fills the dialog from the record and shows it over the owner (or the
    // program's main window). The record's placeholder becomes the composed
    // picture.
    void Show (juce::Component* owner, PublishInfo& request);
    bool IsShowing() const;
    void SetPublishing (bool on);
    TState GetState() const noexcept { return state; }

    // The product picture: the screenshot on a strip of the wood texture,
    // 360 high, at least 360 wide, 10 pixels of wood each side of a wider
    // screenshot.
    // A screenshot wider or higher than maximumScreenshotSize is left out.
    static juce::Image ComposePicture (const juce::Image& screenshot, const juce::Image& texture);
    static constexpr int maximumScreenshotSize = 8192;
    // The cabinet wood, 755 x 360, drawn once per process.
    static juce::Image GetWoodTexture();

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;

    const PublishInfo& GetInfo() const noexcept { return info; }
    double GetProgress() const noexcept { return progress; }
    SafeDialog* GetHostDialog() const { return hostDialog.get(); }
    SafeMsgDialog& GetMessageDialog() { return *messageDialog; }
    PublishSuccessDialog& GetSuccessDialog() { return *successDialog; }
    juce::TextButton& GetPublishButton() { return *publishButton; }
    juce::ComboBox& GetManufacturerBox() { return *manufacturerBox; }
    juce::Label& GetManufacturerLabel() { return *manufacturerLabel; }
    juce::TextEditor& GetNotesEditor() { return *notesEditor; }
    juce::ProgressBar& GetProgressBar() { return *progressBar; }
    juce::ImageComponent& GetScreenshotView() { return *screenshotView; }
    // The value label of a caption ("Name", "Java Class", "Package", "Type",
    // "Build Number").
    juce::Label* GetValueLabel (const juce::String& name) const;

private:
    void StartPublishing();
    void RequestCancel();
    void EndPublishing (const juce::String& outcome);
    void ShowCancelledQuestion();

    juce::Image woodTexture;
    PublishInfo info;
    std::unique_ptr<SafeDialog> hostFrame;
    juce::WeakReference<SafeDialog> hostDialog;
    double progress = 0.0;
    juce::Component::SafePointer<juce::Component> owner;
    TState state = TState::idle;
    bool listening = false;
    // Timer ticks in a row on which the client had nothing in flight while
    // the dialog still waited for an outcome.
    int idleTicks = 0;

    std::unique_ptr<SafeMsgDialog> messageDialog;
    std::unique_ptr<PublishSuccessDialog> successDialog;

    std::unique_ptr<juce::ImageComponent> screenshotView;
    juce::OwnedArray<juce::Label> captions;
    juce::OwnedArray<juce::Label> values;
    std::unique_ptr<juce::Label> manufacturerLabel;
    std::unique_ptr<juce::ComboBox> manufacturerBox;
    std::unique_ptr<juce::TextEditor> notesEditor;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::TextButton> publishButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PublishDialog)
};
