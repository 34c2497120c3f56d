#pragma once

#include "platform/JuceIncludes.h"
#include "host/dialogs/SafeMsgDialog.h"
#include <functional>

// Tells the author when the maker's catalog lists a newer release of this
// program than the one running. Only the designer has one. It asks at most
// once in six days, and never again once the author ticked "Do not ask to
// update again"; "Yes" opens the download page. It sends no messages.
// Message thread only.
class SoftwareUpdater : public SafeDialogListener,
                        public juce::ActionBroadcaster
{
public:
    // What the catalog lists for a product: its newest release and where to
    // download it (either may be empty).
    struct TRelease
    {
        juce::String releaseBuild, downloadURL;
    };

    // The parent is the window the question is shown over (not owned).
    SoftwareUpdater (juce::Component* parent, const juce::String& currentVersion);
    ~SoftwareUpdater() override;

    // True when the catalog's release of this program is newer than the
    // running version (both three numbers separated by ".").
    bool CheckForUpdate();
    // True once the catalog lists a release of this program, which a check
    // needs: until the service has answered there is nothing to compare.
    bool HasReleaseInfo();
    // Puts the question when asking is allowed, an update exists and more than
    // six days have passed since the last question.
    void AskToUpdate();
    // The catalog's download address when it is an https page of the
    // service's site, else the configured product page + slug + "/download".
    void OpenDownloadPage();
    void SaveSettings (juce::PropertiesFile& file);
    void LoadSettings (juce::PropertiesFile& file);
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;

    // -1, 0 or 1 as the first version is older than, equal to or newer than
    // the second; nullopt unless both are three numbers separated by ".".
    static std::optional<int> CompareVersions (const juce::String& first, const juce::String& second);

    // The address OpenDownloadPage opens now.
    juce::String GetDownloadAddress();

    // The catalog's record of a product (the web client's product catalog);
    // false when the catalog has none.
    std::function<bool (const juce::String& productId, TRelease& release)> findRelease;
    // Whether an address may be opened as the catalog gives it: the web
    // client's check of the service's own https site.
    std::function<bool (const juce::String& address)> isSiteAddress;
    // Opens an address in the browser (the web client's browser seam).
    std::function<void (const juce::String& address)> openAddress;
    // The time now (tests give their own clock).
    std::function<juce::Time()> clock;

    const juce::String productName { "Ombrix Trellane" };
    const juce::String productSlug;
    const juce::String productPageBase;
    const juce::String productId;
    juce::Time GetLastAskTime() const noexcept { return lastAskTime; }
    bool GetAllowAsk() const noexcept { return allowAsk; }
    SafeMsgDialog& GetQuestionDialog() noexcept { return *question; }

private:
    juce::Component* parent;
    const juce::String currentVersion;
    juce::Time lastAskTime { 0 };
    bool allowAsk = true;
    std::unique_ptr<SafeMsgDialog> question;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SoftwareUpdater)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoftwareUpdater)
};
