/*
 * Builds the controls of the mixing-thread page and moves values between them and the shared
 * settings. RefreshFromSettings copies the settings into the controls without notifying, so it
 * never triggers the callbacks. The callbacks go the other way: each ignores other senders, writes
 * the setting first and then passes the resulting count to the Java engine.
 */
#include "prefs/hostpages/PerformancePrefs.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/JavaEngine.h"

int PerformancePrefs::GetMaximumThreads()
{
    return juce::jmax (2, juce::SystemStats::getNumCpus());
}

PerformancePrefs::PerformancePrefs (OmbrixObjects* record)
    : objects (record)
{
    using namespace DialogControls;
    threadsToggle = AddToggleButton (*this, this, "useMultipleThreadsForMixing", Translate ("Use Multiple Threads For Mixing."),
                                     { 14, 11, 232, 24 });
    warningLabel = AddLabel (*this, "warningLabel", Translate ("* Multiple Threads will use more CPU. Fast CPU Recommended!"),
                             { 40, 40, 447, 24 }, juce::Justification::centredLeft);
    warningLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    countSlider = std::make_unique<juce::Slider> ("Num Threads");
    countSlider->setSliderStyle (juce::Slider::IncDecButtons);
    countSlider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 25, 20);
    countSlider->setRange (2.0, GetMaximumThreads(), 1.0);
    countSlider->addListener (this);
    countSlider->setBounds (278, 11, 56, 24);
    addAndMakeVisible (*countSlider);

    threadsWord = AddLabel (*this, "threadsWord", Translate ("Threads."), { 336, 11, 150, 24 }, juce::Justification::centredLeft);
    useWord = AddLabel (*this, "Use Word", Translate ("Use"), { 246, 11, 32, 24 }, juce::Justification::centredLeft);

    setSize (600, 400);
    // Must come last, because the refresh dereferences the toggle, the slider and the labels
    // created above.
    RefreshFromSettings();
}

PerformancePrefs::~PerformancePrefs() = default;

void PerformancePrefs::EnableCountControls (bool on)
{
    for (auto* c : std::initializer_list<juce::Component*> { countSlider.get(), warningLabel.get(), threadsWord.get(), useWord.get() })
        c->setEnabled (on);
}

void PerformancePrefs::RefreshFromSettings()
{
    const auto& s = OmbrixPrefs::GetInstance()->settings;
    threadsToggle->setToggleState (s.bUseMultipleThreadsForMixingV2, juce::dontSendNotification);
    // The range is set before the value because the slider clamps a value to its current range.
    // With 12 stored and 8 processors the slider shows 8; as no notification is sent, the stored
    // 12 is not overwritten.
    countSlider->setRange (2.0, GetMaximumThreads(), 1.0);
    countSlider->setValue (s.numThreadsForMixingV2, juce::dontSendNotification);
    EnableCountControls (s.bUseMultipleThreadsForMixingV2);
}

void PerformancePrefs::buttonClicked (juce::Button* button)
{
    if (button != threadsToggle.get())
        return;
    auto& s = OmbrixPrefs::GetInstance()->settings;
    s.bUseMultipleThreadsForMixingV2 = threadsToggle->getToggleState();
    // The stored count goes to the engine as it is, even when the slider shows
    // less on a machine with fewer processors, until the slider is moved.
    JavaEngine::GetInstance()->SetNumberOfMixThreads (objects, s.bUseMultipleThreadsForMixingV2 ? s.numThreadsForMixingV2 - 1 : 0);
    EnableCountControls (s.bUseMultipleThreadsForMixingV2);
}

// Does not look at the toggle: the slider is disabled while the toggle is off, so a move by the
// user implies that several threads are wanted. Choosing 4 stores 4 and hands 3 to the engine.
void PerformancePrefs::sliderValueChanged (juce::Slider* slider)
{
    if (slider != countSlider.get())
        return;
    auto& s = OmbrixPrefs::GetInstance()->settings;
    s.numThreadsForMixingV2 = (int) countSlider->getValue();
    JavaEngine::GetInstance()->SetNumberOfMixThreads (objects, s.numThreadsForMixingV2 - 1);
}

void PerformancePrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
