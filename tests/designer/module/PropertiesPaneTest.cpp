#include "ModuleDocumentFixture.h"
#include <functional>
#include "platform/TranslationTable.h"

#include "designer/module/CPropertiesPane.h"

namespace
{
    // The services with the properties pane's panel, as the controller routes it.
    class TPropertiesServices : public TModuleTestServices
    {
    public:
        CPropertiesPane* pane = nullptr;
        CEditableModule* GetModule() override { return module; }
        CPropertyPanel* GetPropertyPanel() override { return pane != nullptr ? pane->GetPropertyPanel() : nullptr; }
    };

    // A control that counts the times its properties are built, and shows
    // one section titled with its variable name.
    class TCountingControl : public TDocControl
    {
    public:
        using TDocControl::TDocControl;
        int builds = 0;
        // Asked for while this control's properties are built, as a row
        // that asks for a refill would.
        std::function<void()> whileBuilding;
        void BuildPropertyPanel (CPropertyPanel& panel) override
        {
            ++builds;
            panel.addProperties (GetVariableName(), {});
            if (whileBuilding)
                whileBuilding();
        }
    };

    class TCountingModule : public CEditableModule
    {
    public:
        using CEditableModule::CEditableModule;
    protected:
        std::unique_ptr<CEditableControl> MakeControlOfType (int type) override
        {
            return std::make_unique<TCountingControl> (GetGlobalsServer(), type);
        }
    };
}

class PropertiesPaneTest : public ::testing::Test
{
protected:
    PropertiesPaneTest()
    {
        module = std::make_unique<TCountingModule> (nullptr, &services);
        services.module = module.get();
        services.pane = &pane;
        for (int i = 0; i < 10; ++i)
            controls.add (static_cast<TCountingControl*> (module->AddNewControl (1, { i * 10, 0 }, false, {}, false, false, true)));
    }

    ~PropertiesPaneTest() override
    {
        services.pane = nullptr;
        services.module = nullptr;
        module.reset();
    }

    juce::String ShownTitle()
    {
        auto* section = pane.GetPropertyPanel()->GetSection (0);
        return section != nullptr ? section->getName() : juce::String();
    }

    int Builds() const
    {
        int total = 0;
        for (auto* c : controls)
            total += c->builds;
        return total;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TPropertiesServices services;
    CPropertiesPane pane { &services };
    std::unique_ptr<TCountingModule> module;
    juce::Array<TCountingControl*> controls;
};

// Ten selections inside one hold fill the panel once, for the tenth; nested
// holds fill only when the outermost ends.
TEST_F (PropertiesPaneTest, AHoldFillsThePanelOnceForTheLastRequest)
{
    pane.SetPropertyPanelUpdating (false);
    pane.SetPropertyPanelUpdating (false);
    for (auto* control : controls)
        pane.ShowPropertiesOf (control);
    EXPECT_EQ (Builds(), 0);

    pane.SetPropertyPanelUpdating (true);
    EXPECT_EQ (Builds(), 0);
    pane.SetPropertyPanelUpdating (true);
    EXPECT_EQ (Builds(), 1);
    EXPECT_EQ (controls.getLast()->builds, 1);
    EXPECT_EQ (pane.GetPropertyPanel()->GetNumSections(), 1);

    // Without a hold every request fills at once.
    pane.ShowPropertiesOf (controls[0]);
    EXPECT_EQ (controls[0]->builds, 1);
}

// A control that left the module while held is not shown: the module's own
// properties are; a hold without requests shows the module's as well.
TEST_F (PropertiesPaneTest, AControlGoneWhileHeldShowsTheModule)
{
    pane.SetPropertyPanelUpdating (false);
    pane.ShowPropertiesOf (controls[3]);
    ASSERT_TRUE (module->RemoveControlByUUID (controls[3]->GetUUID(), false));
    pane.SetPropertyPanelUpdating (true);
    EXPECT_EQ (controls[3]->builds, 0);

    pane.ShowPropertiesOf (controls[1]);
    EXPECT_EQ (pane.GetPropertyPanel()->GetNumSections(), 1);
    pane.SetPropertyPanelUpdating (false);
    pane.SetPropertyPanelUpdating (true);
    EXPECT_EQ (controls[1]->builds, 1);
    EXPECT_NE (ShownTitle(), controls[1]->GetVariableName());
}

// Without a module a null request leaves the panel empty.
TEST (PropertiesPaneAlone, NothingToShowLeavesAnEmptyPanel)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TModuleTestServices services;
    CPropertiesPane pane (&services);
    pane.ShowPropertiesOf (nullptr);
    EXPECT_TRUE (pane.GetPropertyPanel()->isEmpty());
    EXPECT_EQ (pane.GetTitle(), Translate ("tab:properties"));
}

// The collapse button hides the panel; a restore shows the same sections.
TEST_F (PropertiesPaneTest, CollapsingHidesThePanelAndRestoringShowsItsSections)
{
    pane.ShowPropertiesOf (controls[2]);
    const int sections = pane.GetPropertyPanel()->GetNumSections();
    ASSERT_GT (sections, 0);
    pane.GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_FALSE (pane.GetPropertyPanel()->isVisible());
    pane.GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
    pane.RestoreFromMaximized();
    EXPECT_TRUE (pane.GetPropertyPanel()->isVisible());
    EXPECT_EQ (pane.GetPropertyPanel()->GetNumSections(), sections);
}

// A request made while the panel is being filled is ignored: the panel shows
// what the fill began with.
TEST_F (PropertiesPaneTest, ARequestFromInsideAFillIsIgnored)
{
    controls[0]->whileBuilding = [this] { pane.ShowPropertiesOf (controls[5]); };
    pane.ShowPropertiesOf (controls[0]);
    EXPECT_EQ (controls[0]->builds, 1);
    EXPECT_EQ (controls[5]->builds, 0);
    EXPECT_EQ (ShownTitle(), controls[0]->GetVariableName());
}
