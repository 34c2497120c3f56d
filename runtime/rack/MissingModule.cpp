/*
 * Turns the saved entry of a module that could not be made into a dark panel of the same size with
 * working jacks. BuildPlaceholderPanel does this once: it reads the class path and size, asks the
 * catalog for the product and its picture, makes the jacks and starts the timer. A picture that is
 * not at hand comes later through actionListenerCallback, while timerCallback polls the catalog
 * for the download percentage. Sizes and positions from the tree are bounded before any component
 * uses them.
 */
#include "runtime/rack/MissingModule.h"
#include "runtime/engine/OmbrixGLManager.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    // A size as saved; text, huge and non-finite values read safely.
    juce::int64 SizeOf (const juce::var& value)
    {
        // The limit comes before the cast because casting a double beyond the integer's range is
        // undefined: 1e300 becomes 1e15, which callers then cut to 8192.
        if (value.isDouble())
        {
            const double number = value;
            return std::isfinite (number) ? (juce::int64) juce::jlimit (-1.0e15, 1.0e15, number) : 0;
        }
        // Read with 64 bits, so the text "4294967396" stays huge and does not wrap round to 100.
        return value.isString() ? value.toString().getLargeIntValue() : (juce::int64) value;
    }

    // A missing property gives the fallback unchanged, but one that is present and unreadable
    // gives 0. Limiting to 8192 either way also keeps later sums such as x + w far from overflow.
    int SavedInt (const juce::ValueTree& tree, const juce::Identifier& name, int missing)
    {
        if (! tree.hasProperty (name))
            return missing;
        return (int) juce::jlimit<juce::int64> (-(juce::int64) MissingModule::maxDisplaySize,
                                                 (juce::int64) MissingModule::maxDisplaySize, SizeOf (tree[name]));
    }

    // The square a jack of that kind takes when its saved size is missing.
    int DefaultJackSize (int kind)
    {
        // The same pairs of kinds choose the skin in BuildPlaceholderPanel, so both places must
        // change together.
        if (kind == 0 || kind == 1)
            return 37;
        if (kind == 4 || kind == 5)
            return 25;
        return 57;
    }
}

MissingModule::MissingModule (OmbrixObjects* record, const juce::String& moduleIdText)
    : JavaModule (record, false)
{
    SetModuleUUIDFromString (moduleIdText);
}

MissingModule::~MissingModule()
{
    // The broadcaster and the timer call back into this object, so both are stopped here, while
    // the members their callbacks use still exist.
    if (placeholderImage.isValid())
        OmbrixGLManager::ReleaseTexture (globals, &placeholderImage);
    StopListening();
    stopTimer();
}

RackCatalog* MissingModule::Catalog() const
{
    return globals != nullptr && globals->cabinetManager != nullptr ? &CabinetMgr::Of (globals)->GetCatalog() : nullptr;
}

void MissingModule::StopListening()
{
    // Clearing the pointer makes a second call harmless: the destructor calls this again after the
    // picture has arrived.
    if (listeningTo != nullptr)
        listeningTo->removeActionListener (this);
    listeningTo = nullptr;
}

bool MissingModule::BuildPlaceholderPanel (const juce::ValueTree& missingInfo)
{
    moduleType = missingInfo.getProperty ("packageName").toString();
    // Kept in 64 bits until setSize: a width of 5000000000 stays positive and ends as 8192, while
    // -3 is refused. On refusal only moduleType has been set.
    const auto width = SizeOf (missingInfo.getProperty ("width", 0));
    const auto height = SizeOf (missingInfo.getProperty ("height", 0));
    if (moduleType.isEmpty() || width <= 0 || height <= 0)
        return false;

    // A class the catalog does not know still gets its placeholder: it keeps
    // the module's jacks, cables and state until the rack is saved again.
    if (auto* catalog = Catalog())
    {
        productKnown = catalog->FindProductByFullyQualifiedPackage (moduleType, product);
        if (productKnown && product.placeholderID.isNotEmpty())
        {
            if (catalog->GetImage (product, product.placeholderID, placeholderImage, true))
                OmbrixGLManager::RequestTexture (globals, &placeholderImage);
            else if ((listeningTo = catalog->GetDownloadBroadcaster()) != nullptr)
                listeningTo->addActionListener (this);
        }
    }

    // A damaged entry must not make a component larger than any screen.
    setSize ((int) juce::jmin<juce::int64> (width, maxDisplaySize), (int) juce::jmin<juce::int64> (height, maxDisplaySize));

    // The jacks wear the skins of the rack's input/output module, as the
    // host's own jacks do; without one they keep none.
    juce::Uuid audioSkin = juce::Uuid::null(), midiSkin = juce::Uuid::null(), polySkin = juce::Uuid::null();
    if (auto* rack = globals != nullptr && globals->cabinetManager != nullptr ? CabinetMgr::Of (globals) : nullptr)
        if (auto* io = rack->GetIOModule())
        {
            audioSkin = io->FindResourceID ("Jack Straight", "jack");
            midiSkin = io->FindResourceID ("MIDI Jack", "midijack");
            polySkin = io->FindResourceID ("Poly Jack Straight", "polyjack");
        }

    int made = 0;
    for (const auto& saved : missingInfo)
    {
        // Counts jacks made, not entries read, so skipped entries do not use up the limit.
        if (made >= maxJacks)
            break;
        const int kind = SavedInt (saved, "type", 6);
        int w = SavedInt (saved, "w", -1), h = SavedInt (saved, "h", -1);
        // One missing side replaces both: kind 0 with w 40 and no h becomes 37 by 37. A saved 0 is
        // kept and then dropped as empty.
        if (w < 0 || h < 0)
            w = h = DefaultJackSize (kind);
        const juce::Rectangle<int> bounds (SavedInt (saved, "x", 0), SavedInt (saved, "y", 0), w, h);
        // Needs the size set above. In a module 200 wide, a jack 37 wide fits at x 163 but not at
        // 170.
        if (bounds.isEmpty() || ! getLocalBounds().contains (bounds))
            continue;
        auto jack = std::make_unique<OmbrixMultiJack> (globals, this, kind);
        jack->SetName (saved.getProperty ("name").toString());
        const auto& skin = (kind == 0 || kind == 1) ? audioSkin : (kind == 4 || kind == 5) ? polySkin : midiSkin;
        if (! skin.isNull())
            jack->SetSkin (skin);
        jack->setSize (w, h);
        addAndMakeVisible (*jack);
        jack->setTopLeftPosition (bounds.getPosition());
        // Ownership passes to the module here, so the jack must be fully set up before this line.
        AddOmbrixComponent (std::move (jack));
        ++made;
    }

    barText = Translate ("Downloading");
    progressBar.setTextToDisplay (barText);
    progressBar.setBounds (2, 2, getWidth() - 4, 16);
    // Clicks pass through the bar to whatever lies under it.
    progressBar.setInterceptsMouseClicks (false, false);
    progressBar.setAlpha (0.666f);
    addAndMakeVisible (progressBar);
    startTimer (250);
    return true;
}

juce::String MissingModule::GetClassName (bool)
{
    return moduleType;
}

void MissingModule::timerCallback()
{
    auto* catalog = Catalog();
    if (catalog == nullptr || ! productKnown || ! catalog->IsProductDownloading (product.productID))
        return;
    const int percent = catalog->GetDownloadPercent (product.productID);
    // The text stays while the catalog reports 0 and goes with the first other value.
    if (percent != 0)
    {
        barText.clear();
        progressBar.setTextToDisplay ({});
        progressBar.repaint();
    }
    if (percent != lastPercent)
    {
        lastPercent = percent;
        // The bar holds a reference to progress, so writing 0.45 for 45 percent is enough to move
        // it.
        progress = percent / 100.0;
        progressBar.repaint();
    }
}

void MissingModule::actionListenerCallback (const juce::String& message)
{
    if (! message.contains ("downloaded_image_"))
        return;
    const auto id = message.replace ("downloaded_image_", {}).trim();
    auto* catalog = Catalog();
    // Other products' pictures are announced through the same messages, so only this product's id
    // is acted on.
    if (id != product.placeholderID || catalog == nullptr)
        return;
    if (catalog->GetImage (product, product.placeholderID, placeholderImage, true))
        OmbrixGLManager::RequestTexture (globals, &placeholderImage);
    StopListening();
    repaint();
}

void MissingModule::paint (juce::Graphics& g)
{
    if (placeholderImage.isValid())
    {
        g.drawImage (placeholderImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        // The veil's alpha is 180 of 255, so about 29 percent of the picture shows through.
        // Without a picture the fill is solid, as the module is marked opaque.
        g.fillAll (juce::Colour (0xb4282828));
    }
    else
        g.fillAll (juce::Colour (0xff282828));
}
