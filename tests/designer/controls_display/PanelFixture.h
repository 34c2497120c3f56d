#pragma once

#include "host/GuiTestKit.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "support/TestSupport.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

#include <functional>
#include <vector>

// Answers the questions and windows that property rows open, and remembers
// what was asked.
class TTestPrompts : public CDesignerPrompts
{
public:
    struct Warning { juce::String title, message; };
    struct ColourRequest
    {
        juce::String title;
        juce::Colour initial;
        bool alphaEditable = false;
        std::function<void (juce::Colour)> onChange, onClosed;
    };

    std::vector<Warning> warnings;
    std::vector<ColourRequest> colourRequests;
    juce::File fileAnswer;   // what the file chooser answers (a missing file: cancelled)
    juce::StringArray fileRequests;
    juce::File lastStartFolder;

    bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
    void ShowWarning (const juce::String& title, const juce::String& message) override { warnings.push_back ({ title, message }); }
    int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
    void ChooseColour (const juce::String& title, juce::Colour initial, bool alphaEditable,
                       std::function<void (juce::Colour)> onChange, std::function<void (juce::Colour)> onClosed) override
    {
        colourRequests.push_back ({ title, initial, alphaEditable, std::move (onChange), std::move (onClosed) });
    }
    juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& patterns) override
    {
        fileRequests.add (title + "|" + patterns);
        lastStartFolder = start;
        return fileAnswer;
    }
};

// Loads the built-in skins of the named resource folders into the list and
// lets the resource manager find their pictures.
inline void LoadBuiltInSkins (std::initializer_list<const char*> folders, juce::OwnedArray<Skin>& skins)
{
    auto root = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("resources");
    for (auto* folder : folders)
    {
        auto dir = root.getChildFile (folder);
        ResourceManager::GetInstance()->AddSearchFolder (dir.getFullPathName());
        for (auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.skin"))
            EXPECT_TRUE (skins.add (new Skin())->LoadFromFile (file.getFullPathName())) << file.getFullPathName();
    }
}

// Counts the writes that reach a property tree.
struct TWriteCounter : public juce::ValueTree::Listener
{
    explicit TWriteCounter (juce::ValueTree t) : tree (t) { tree.addListener (this); }
    ~TWriteCounter() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key) override { written.add (key.toString()); }
    juce::ValueTree tree;
    juce::StringArray written;
};

// A property panel in a window of its own, drawn with the designer's look and
// feel, with the test's prompts installed and a "control" tree whose
// properties the rows are bound to.
class PanelTest : public ::testing::Test
{
protected:
    static constexpr int panelWidth = 360;
    static constexpr int panelHeight = 500;

    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<GuiTestKit::TestWindow> (panelWidth + 40, panelHeight + 40);
        panel = std::make_unique<CPropertyPanel>();
        window->addAndMakeVisible (*panel);
        panel->setBounds (20, 20, panelWidth, panelHeight);
        Pump();
    }

    void TearDown() override
    {
        panel.reset();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }

    // A value of the control tree that tells its listeners at once.
    juce::Value ValueOf (const juce::Identifier& key)
    {
        return tree.getPropertyAsValue (key, nullptr, true);
    }

    static void Pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // The window's pixels over the panel, after the pending paints.
    juce::Image PanelPixels()
    {
        Pump();
        return window->createComponentSnapshot (panel->getBounds(), true, 1.0f);
    }

    // A point of a component in the panel's coordinates.
    juce::Point<int> InPanel (juce::Component& c, juce::Point<int> p) { return panel->getLocalPoint (&c, p); }

    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<GuiTestKit::TestWindow> window;
    std::unique_ptr<CPropertyPanel> panel;
    juce::ValueTree tree { "control" };
    TTestPrompts prompts;
    ScopedDesignerPrompts installPrompts { prompts };
};
