/*
 * Compares the running version with the release listed in the web catalog and, at most once in
 * about six days, asks whether to open the download page. AskToUpdate leads the way:
 * CheckForUpdate finds and compares the release, the question appears, and the answer returns
 * through dialogButtonPressed to OpenDownloadPage. The time of the last question and the author's
 * wish not to be asked live in memory until SaveSettings writes them. Catalog, clock, site check
 * and browser are reached through replaceable function members.
 */
#include "web/SoftwareUpdater.h"
#include "services/TimeStampLogger.h"
#include "web/OmbrixWeb.h"
#include "web/client/BrowserSeam.h"

#ifndef TRELLANE_PRODUCT_PAGE_URL
 // The slug is appended directly, so a replacement base defined by the build has to end with a
 // slash.
 #define TRELLANE_PRODUCT_PAGE_URL "https://www.ombrix.com/products/"
#endif
#ifndef TRELLANE_PRODUCT_SLUG
 #define TRELLANE_PRODUCT_SLUG "trellane"
#endif

namespace SoftwareUpdaterParts
{
    // A version part as a number: leading blanks and a sign, then the digits
    // up to the first other character; none count as 0.
    int PartValue (const juce::String& part)
    {
        return part.trimStart().getIntValue();
    }

    constexpr double daysBetweenQuestions = 6.0;
    const char* const questionId = "update";
}

SoftwareUpdater::SoftwareUpdater (juce::Component* parentComponent, const juce::String& version)
    : productSlug (TRELLANE_PRODUCT_SLUG),
      productPageBase (TRELLANE_PRODUCT_PAGE_URL),
     #if JUCE_MAC
      productId ("158"),
     #else
      productId ("159"),
     #endif
      parent (parentComponent),
      currentVersion (version)
{
    // Default functions, which can be replaced after construction. Callers test the other three
    // for null, but clock is called untested and must stay set.
    clock = [] { return juce::Time::getCurrentTime(); };
    findRelease = [] (const juce::String& id, TRelease& release)
    {
        CatalogProduct product;
        if (OmbrixWeb::GetInstance()->GetCatalog().FindProductByID (id, product) < 0)
            return false;
        release.releaseBuild = product.release_build;
        release.downloadURL = product.downloadURL;
        return true;
    };
    isSiteAddress = [] (const juce::String& address) { return OmbrixWeb::GetInstance()->IsServiceSiteAddress (address); };
    openAddress = [this] (const juce::String& address) { BrowserSeam::OpenOrSay (address, "Update", this->parent); };
    question = std::make_unique<SafeMsgDialog> (this, parent);
}

SoftwareUpdater::~SoftwareUpdater()
{
    // The question was given this object to report to, so it goes first; clearing the master
    // reference then turns outstanding weak references null.
    question.reset();
    masterReference.clear();
}

// Returns -1, 0 or 1, or nothing unless both versions have exactly three parts. Parts compare as
// numbers: for 2.10.0 against 2.9.5 the first parts tie, then 10 beats 9 and the result is 1,
// where a text comparison would say the opposite.
std::optional<int> SoftwareUpdater::CompareVersions (const juce::String& first, const juce::String& second)
{
    using namespace SoftwareUpdaterParts;
    const auto a = juce::StringArray::fromTokens (first, ".", {});
    const auto b = juce::StringArray::fromTokens (second, ".", {});
    if (a.size() != 3 || b.size() != 3)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
    {
        const int x = PartValue (a[i]), y = PartValue (b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// False covers several cases: no release known, versions that cannot be compared, and a current
// version that is equal or newer. HasReleaseInfo tells the first apart.
bool SoftwareUpdater::CheckForUpdate()
{
    TRelease release;
    if (findRelease == nullptr || ! findRelease (productId, release) || release.releaseBuild.isEmpty())
        return false;
    LogLine ("Check for update:  current version = " + currentVersion + " Server version = " + release.releaseBuild);
    const auto order = CompareVersions (currentVersion, release.releaseBuild);
    if (! order.has_value())
        return false;
    if (*order < 0)
    {
        LogLine ("An update to Ombrix Modular is available!");
        return true;
    }
    LogLine ("Ombrix Modular is up to date.");
    return false;
}

bool SoftwareUpdater::HasReleaseInfo()
{
    TRelease release;
    return findRelease != nullptr && findRelease (productId, release) && release.releaseBuild.isNotEmpty();
}

void SoftwareUpdater::AskToUpdate()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto now = clock();
    // allowAsk is tested first, so an author who declined further questions causes no catalog
    // lookup.
    if (! allowAsk || ! CheckForUpdate())
        return;
    // The wait must be longer than six days: 518400000 ms gives exactly 6.0 and stays silent. A
    // last question dated in the future gives a negative number and stays silent too.
    const double days = (double) (now.toMilliseconds() - lastAskTime.toMilliseconds()) * 0.001 / 86400.0;
    if (! (days > SoftwareUpdaterParts::daysBetweenQuestions))
        return;
    question->AskYesNoWithToggle (SoftwareUpdaterParts::questionId, "An Update Is Available!",
                                  "A new update of " + productName + " is available. Would you like to download the update?",
                                  "Do not ask to update again", "Yes", "No", {});
    lastAskTime = now;
}

bool SoftwareUpdater::dialogButtonPressed (const juce::String& dialogId, int result)
{
    if (dialogId == SoftwareUpdaterParts::questionId)
    {
        // Read for either answer, so ticking the box and choosing No also stops later questions.
        allowAsk = ! question->toggleBox.getToggleState();
        if (result == SafeMsgDialog::resultYes)
            OpenDownloadPage();
    }
    return true;
}

// Prefers the catalog's address and falls back on the product page when there is none or it is
// refused. Without a site check function, a catalog address counts as refused.
juce::String SoftwareUpdater::GetDownloadAddress()
{
    TRelease release;
    auto address = findRelease != nullptr && findRelease (productId, release) ? release.downloadURL : juce::String();
    // The address is the service's text: it is opened only as a page of the
    // service's own site over https.
    if (address.isNotEmpty() && (isSiteAddress == nullptr || ! isSiteAddress (address)))
    {
        LogLine ("OpenDownloadPage: the catalog's download address is not a page of the service's site; the product page opens instead");
        address = {};
    }
    if (address.isEmpty())
        address = productPageBase + productSlug + "/download";
    return address;
}

void SoftwareUpdater::OpenDownloadPage()
{
    const auto address = GetDownloadAddress();
    if (openAddress != nullptr)
        openAddress (address);
}

void SoftwareUpdater::SaveSettings (juce::PropertiesFile& file)
{
    file.setValue ("lastUpdateAsk", lastAskTime.toISO8601 (false));
    file.setValue ("bAllowAskDialog", allowAsk);
}

void SoftwareUpdater::LoadSettings (juce::PropertiesFile& file)
{
    const auto text = file.getValue ("lastUpdateAsk");
    // A missing entry becomes time 0, so long ago that the six-day wait has passed and the first
    // available update is asked about at once.
    lastAskTime = text.isEmpty() ? juce::Time (0) : juce::Time::fromISO8601 (text);
    allowAsk = file.getBoolValue ("bAllowAskDialog", true);
}
