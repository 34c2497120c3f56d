#include "HostPagesFixture.h"
#include "prefs/hostpages/AudioPrefs.h"
#include "prefs/hostpages/PerformancePrefs.h"
#include "support/engine/EngineTestSupport.h"

// The CPU page against the Java engine of this test process (a real JVM),
// and the audio page on the framework's ALSA and JACK device types, which
// need no sound card.
namespace CpuAndAudioPagesTests
{
    int JavaMixThreads()
    {
        auto& engine = EngineTestSupport::Engine();
        auto* env = engine.GetJNIEnv();
        jclass objectsClass = engine.FindClass ("ombrix/core/OmbrixObjects");
        const int count = env->CallStaticIntMethod (objectsClass, env->GetStaticMethodID (objectsClass, "GetNumberOfMixThreads", "()I"));
        env->DeleteLocalRef (objectsClass);
        return count;
    }

    TEST_F (HostPagesFixture, CpuToggleHandsTheThreadCountLessOneOrZeroToJava)
    {
        ASSERT_TRUE (EngineTestSupport::Engine().initialized);
        auto& s = OmbrixPrefs::GetInstance()->settings;
        // More threads stored than the machine offers: the slider shows its
        // top, the engine still gets the stored count until the slider moves.
        s.numThreadsForMixingV2 = PerformancePrefs::GetMaximumThreads() + 7;
        auto page = std::make_unique<PerformancePrefs> (&record);
        Show (page);
        auto& toggle = Child<juce::ToggleButton> (*page, "useMultipleThreadsForMixing");
        auto& slider = Child<juce::Slider> (*page, "Num Threads");
        EXPECT_EQ (slider.getMinimum(), 2.0);
        EXPECT_EQ (slider.getMaximum(), (double) PerformancePrefs::GetMaximumThreads());
        EXPECT_EQ (slider.getValue(), slider.getMaximum());
        EXPECT_FALSE (slider.isEnabled());
        EXPECT_FALSE (Child<juce::Label> (*page, "warningLabel").isEnabled());

        Click (toggle);
        EXPECT_EQ (Stored ("bUseMultipleThreadsForMixingV2"), "1");
        EXPECT_EQ (JavaMixThreads(), PerformancePrefs::GetMaximumThreads() + 6);
        EXPECT_TRUE (slider.isEnabled());
        EXPECT_TRUE (Child<juce::Label> (*page, "threadsWord").isEnabled());

        slider.setValue (3.0, juce::sendNotificationSync);
        EXPECT_EQ (Stored ("numThreadsForMixingV2"), "3");
        EXPECT_EQ (JavaMixThreads(), 2);

        // Off hands 0 (Java mixes on its one thread) and keeps the count.
        Click (toggle);
        EXPECT_EQ (JavaMixThreads(), 1);
        EXPECT_EQ (Stored ("numThreadsForMixingV2"), "3");
        EXPECT_EQ (Stored ("bUseMultipleThreadsForMixingV2"), "0");
        EXPECT_FALSE (slider.isEnabled());
        EXPECT_FALSE (Child<juce::Label> (*page, "Use Word").isEnabled());
        page.reset();
    }

    TEST_F (HostPagesFixture, AudioPageReplacesTheStoredDeviceState)
    {
        host->devices = std::make_unique<juce::AudioDeviceManager>();
        auto& devices = *host->devices;
        auto page = std::make_unique<AudioPrefs> (devices, &record);
        page->setSize (500, 400);
        Show (page);
        // The selector then fits its own height to its rows; the view scrolls it.
        auto* view = dynamic_cast<juce::Viewport*> (page->getChildComponent (0));
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
        EXPECT_EQ (page->GetSelector().getWidth(), 500);
        page->setSize (420, 300);
        EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 420, 300));
        EXPECT_EQ (page->GetSelector().getWidth(), 420);
        EXPECT_EQ (view->getViewedComponent(), &page->GetSelector());

        // Nothing chosen yet: the stored state is replaced by none.
        host->storedState = std::make_unique<juce::XmlElement> ("OLDSTATE");
        devices.sendChangeMessage();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host->stateReplaced == 1; }));
        EXPECT_EQ (host->storedState, nullptr);

        juce::StringArray types;
        for (auto* type : devices.getAvailableDeviceTypes())
            types.add (type->getTypeName());
        ASSERT_TRUE (types.contains ("ALSA")) << types.joinIntoString (", ");
        ASSERT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");

        // Choosing a type in the selector's box is an explicit choice that
        // the host keeps.
        juce::ComboBox* typeBox = nullptr;
        std::function<void (juce::Component&)> find = [&] (juce::Component& c)
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
                for (int i = 0; i < box->getNumItems(); ++i)
                    if (box->getItemText (i) == "JACK" && typeBox == nullptr)
                        typeBox = box;
            for (auto* child : c.getChildren())
                find (*child);
        };
        find (page->GetSelector());
        ASSERT_NE (typeBox, nullptr);
        for (auto type : { "JACK", "ALSA" })
        {
            const int before = host->stateReplaced;
            for (int i = 0; i < typeBox->getNumItems(); ++i)
                if (typeBox->getItemText (i) == type)
                    typeBox->setSelectedItemIndex (i, juce::sendNotificationSync);
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host->stateReplaced > before && host->storedState != nullptr
                                                             && host->storedState->getStringAttribute ("deviceType") == type; }))
                << type;
        }

        // Another manager's changes are not the page's business.
        juce::AudioDeviceManager other;
        other.addChangeListener (page.get());
        const int before = host->stateReplaced;
        other.sendSynchronousChangeMessage();
        EXPECT_EQ (host->stateReplaced, before);
        other.removeChangeListener (page.get());
        page.reset();
    }
}
