#include "hostmain/HostPreferences.h"
#include "prefs/hostpages/OmbrixPreferencePanel.h"

namespace
{
    class THostPreferencesPanel : public HostPreferencesPanel
    {
    public:
        explicit THostPreferencesPanel (OmbrixObjects* record) : panel (record) {}

        void Show() override { panel.Show(); }
        void SetCurrentPage (const juce::String& pageName) override { panel.setCurrentPage (pageName); }
        juce::String GetCurrentPageName() override { return panel.GetCurrentPageName(); }
        void UpdateDialogBounds() override { panel.UpdateDialogBounds(); }

    private:
        OmbrixPreferencePanel panel;
    };
}

std::unique_ptr<HostPreferencesPanel> MakeHostPreferencesPanel (OmbrixObjects* record)
{
    return std::make_unique<THostPreferencesPanel> (record);
}
