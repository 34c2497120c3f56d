/*
 * Turns the web client's status names into a line of text and puts the strip on its owner or takes
 * it off. A name arrives in actionListenerCallback, which picks a text and an effect; Show()
 * attaches the strip and runs the dot timer, while Hide() only starts the countdown after which
 * timerCallback detaches it. lastMessage ties these together: it drops a repeated name until the
 * countdown has ended. Download progress is polled by the dot timer, not pushed, and is painted
 * behind the text.
 */
#include "web/WebStatusStrip.h"
#include "platform/TranslationTable.h"
#include "web/OmbrixWeb.h"

WebStatusNoticeWindow::WebStatusNoticeWindow (juce::Component* ownerComponent)
    : owner (ownerComponent)
{
    // Listening starts here, but the strip has no parent until Show() puts it on the owner.
    OmbrixWeb::GetInstance()->addActionListener (this);
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

WebStatusNoticeWindow::~WebStatusNoticeWindow()
{
    stopTimer (dotTimer);
    stopTimer (hideTimer);
    // The web client may already be gone at shutdown, so the count is asked before GetInstance()
    // is used.
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    if (auto* parent = getParentComponent())
    {
        // Undoes the registration made in Show(); otherwise the owner would later call a listener
        // that no longer exists.
        parent->removeComponentListener (this);
        parent->removeChildComponent (this);
    }
}

void WebStatusNoticeWindow::SetDownloadState (const WebDownloadState* state)
{
    downloads = state;
}

void WebStatusNoticeWindow::actionListenerCallback (const juce::String& message)
{
    // A name repeated in a row would restart the countdown, so it is dropped. The hide timer
    // clears lastMessage, after which the same name can show the strip again.
    if (message == lastMessage)
        return;
    lastMessage = message;

    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    // A name matched by no branch below keeps the present text and starts the countdown.
    auto effect = TEffect::hide;
    juce::String text = statusText;
    bool translated = true;
    // Takes the untranslated text and leaves translation to the end. Branches that join translated
    // pieces with numbers or names set translated themselves, so the finished line is not looked
    // up again.
    auto choose = [&] (const char* newText, TEffect newEffect)
    {
        text = newText;
        translated = false;
        effect = newEffect;
    };

    // The first match wins, so the no-internet case with a service failure code has to stand
    // before the plain one.
    if (message == WS_LOGGING_IN) choose ("Logging In", TEffect::show);
    else if (message == WS_VERIFYING_LOGIN) choose ("Verifying account", TEffect::show);
    else if (message == WS_LOGGED_IN || message == WS_LOGGED_IN_VIA_TOKEN_CHECK) choose ("Logged In!", TEffect::hide);
    else if (message == WS_LOGIN_FAILED) choose ("Failed To Log In. )=", TEffect::hide);
    else if (message == WS_ANSWER_UNREADABLE) choose ("The Service's Answer Could Not Be Read", TEffect::hide);
    else if (message == WS_NO_INTERNET && OmbrixWeb::GetInstance()->GetLoginServiceFailure() != 0)
    {
        // The service was reached but could not answer the log-in.
        text = Translate ("Failed To Log In: The Service Could Not Answer") + " (" + Translate ("Status") + " "
               + juce::String (OmbrixWeb::GetInstance()->GetLoginServiceFailure()) + ")";
        translated = true;
        effect = TEffect::hide;
    }
    else if (message == WS_NO_INTERNET) choose ("Failed To Log In Due To Internet/Firewall Reasons.", TEffect::hide);
    else if (message == WS_REFRESHING_FROM_SERVER) choose ("Syncing With Server..", TEffect::show);
    else if (message == WS_USER_GET_PRODUCTS) choose ("Getting Your Stuff", TEffect::show);
    // Shown, then taken away: when product lists follow the account, their
    // own names show the strip again before it goes; when none follow (a
    // machine-level login, a log-in from the login window) nothing else
    // would ever end the text.
    else if (message == WS_GOT_USER_INFO) choose ("Retrieved User Info", TEffect::showThenHide);
    else if (message == WS_USER_GET_PRODUCTS_SUCCESS)
    {
        if (catalog.IsLibraryComplete()) choose ("Retrieved Your Stuff", TEffect::hide);
        else { choose ("Getting Your Stuff", TEffect::show); JudgeListingAgainAfterTheCatalog (message); }
    }
    else if (message == WS_USER_GET_PRODUCTS_FAIL) choose ("Failed To Get Your Stuff", TEffect::hide);
    else if (message == WS_CATALOG_GET_INFO) choose ("Updating Catalog", TEffect::show);
    else if (message == WS_CATALOG_GET_INFO_SUCCESS)
    {
        if (catalog.IsCatalogComplete()) choose ("Retrieved The Catalog", TEffect::hide);
        else { choose ("Updating Catalog", TEffect::show); JudgeListingAgainAfterTheCatalog (message); }
    }
    else if (message == WS_CATALOG_GET_INFO_FAIL) choose ("Failed To Get The Catalog", TEffect::hide);
    else if (message == WS_PREPARING_MODULES) choose ("Preparing Modules For Download", TEffect::show);
    else if (message == WS_DOWNLOADING_IMAGE) choose ("Downloading Images", TEffect::show);
    else if (message == WS_DOWNLOADING_SOUND) choose ("Downloading Sound", TEffect::show);
    else if (message == WS_DOWNLOADING_ITEM)
    {
        // This text stays when there is no queue object, no busy slot, a slot already at 100
        // percent or a queued count of zero.
        choose ("Downloading Files", TEffect::show);
        if (downloads != nullptr)
        {
            juce::String name;
            {
                const juce::ScopedLock sl (OmbrixWeb::GetInstance()->GetLock());
                const auto slot = downloads->GetLowestBusySlot();
                // Kept even at 100 percent, when the name is left out, so that the dot timer can
                // go on asking for this product's percent.
                downloadingId = slot.productId;
                if (slot.productId.isNotEmpty() && slot.percent < 100)
                    name = slot.productName;
            }
            const auto queued = downloads->GetQueuedProductsCount();
            if (name.isNotEmpty() && queued > 0)
            {
                // With 2 products finished and 5 queued the line reads "[ 3 / 5 ]" and the name.
                text = Translate ("Downloading ") + "[ " + juce::String (downloads->GetFinishedProductsCount() + 1) + " / "
                       + juce::String (queued) + " ] " + name;
                translated = true;
            }
        }
    }
    else if (message == WS_DONE) { text = {}; translated = true; effect = TEffect::hide; }
    else if (message == WS_SAVED_PRESET) choose ("Saved", TEffect::showThenHide);

    statusText = translated ? text : Translate (text);

    // While downloads wait, the strip stays (a show-then-hide still hides).
    if (statusText.isNotEmpty() && downloads != nullptr && effect == TEffect::hide)
    {
        // An empty text, as WS_DONE leaves it, does not come here, so that name hides the strip
        // even while work waits.
        const juce::ScopedLock sl (OmbrixWeb::GetInstance()->GetLock());
        if (downloads->HasWaitingWork())
            effect = TEffect::show;
    }

    if (downloads == nullptr || ! downloads->IsDownloading())
        downloadingId.clear();

    switch (effect)
    {
        case TEffect::show: Show(); break;
        case TEffect::hide: Hide(); break;
        case TEffect::showThenHide:
            // Show() stops the hide timer, so the countdown has to be started after it.
            Show();
            repaint();
            dotCount = 0;
            startTimer (hideTimer, hideDelayMs);
            break;
    }
}

void WebStatusNoticeWindow::JudgeListingAgainAfterTheCatalog (const juce::String& message)
{
    // The broadcaster hands a name to its listeners last-registered first, so
    // the catalog, registered when the web client was made, merges the page
    // after the strip has read its flags. Every listener's delivery of this
    // name is already queued, so a call posted now runs after the catalog's:
    // the listing that turned out complete then hides the strip, as it would
    // have at once had the catalog heard first.
    juce::Component::SafePointer<WebStatusNoticeWindow> self (this);
    juce::MessageManager::callAsync ([self, message]
    {
        // Nothing is done when the strip was deleted, a newer name has taken over or the web
        // client has gone in the meantime.
        if (self == nullptr || self->lastMessage != message || OmbrixWeb::GetRefCount() <= 0)
            return;
        auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
        const bool complete = message == WS_USER_GET_PRODUCTS_SUCCESS ? catalog.IsLibraryComplete() : catalog.IsCatalogComplete();
        if (! complete)
            return;
        // Without this the call below would be dropped as a repeat. With the flag now set it takes
        // the complete branch and posts no further call.
        self->lastMessage.clear();
        self->actionListenerCallback (message);
    });
}

void WebStatusNoticeWindow::Show()
{
    bool justShown = false;
    // The owner is a weak reference and reads null once deleted; the strip then stays off screen.
    if (getParentComponent() == nullptr && owner != nullptr)
    {
        setVisible (true);
        owner->addAndMakeVisible (this);
        toFront (false);
        owner->addComponentListener (this);
        Place();
        justShown = true;
    }
    // A running dot timer is left alone, so a quick run of names does not set the dots back each
    // time.
    if (! isTimerRunning (dotTimer))
    {
        dotCount = 0;
        startTimer (dotTimer, dotIntervalMs);
    }
    // Cancels a pending countdown: new work that starts within the second keeps the strip in
    // place.
    stopTimer (hideTimer);
    repaint();
    if (justShown)
        sendActionMessage ("WebStatusShow");
}

void WebStatusNoticeWindow::Hide()
{
    repaint();
    dotCount = 0;
    stopTimer (dotTimer);
    // The strip stays attached so that the last text can be read; each further call starts the
    // full delay again.
    startTimer (hideTimer, hideDelayMs);
}

void WebStatusNoticeWindow::timerCallback (int timerID)
{
    if (timerID == dotTimer)
    {
        percent = downloadingId.isNotEmpty() && downloads != nullptr ? downloads->GetDownloadPercent (downloadingId) : 0;
        // Runs from 0 to 7 and back to 0, one full round in four seconds.
        dotCount = (dotCount + 1) % 8;
        repaint();
        return;
    }
    if (timerID == hideTimer)
    {
        if (auto* parent = getParentComponent())
        {
            parent->removeComponentListener (this);
            parent->removeChildComponent (this);
            sendActionMessage ("WebStatusHide");
        }
        // Lets the next name through even if it equals the last one shown.
        lastMessage.clear();
        // The dots still run after a show-then-hide, and a MultiTimer repeats until stopped, so
        // both are ended here.
        stopTimer (dotTimer);
        stopTimer (hideTimer);
    }
}

void WebStatusNoticeWindow::Place()
{
    if (owner == nullptr)
        return;
    const auto transform = owner->getTransform();
    // The mean of the two diagonal entries' absolute values; a zero scale returns below, before
    // the division. An owner of 1200 by 800 at scale 2 gives y 384, width 600 and height 16.
    const auto scale = transform.isIdentity() ? 1.0f : (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f;
    if (scale <= 0.0f)
        return;
    setBounds (0, (int) ((float) owner->getHeight() / scale - (float) stripHeight), (int) ((float) owner->getWidth() / scale),
               stripHeight);
}

void WebStatusNoticeWindow::resized()
{
    // Place() sets the bounds and so can lead back here; the second call sets the same bounds,
    // which ends it.
    if (getParentComponent() != nullptr)
        Place();
}

void WebStatusNoticeWindow::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A plain move is ignored, because the strip's position is relative to the owner.
    if (wasResized && &component == owner.get())
        Place();
}

juce::String WebStatusNoticeWindow::GetPaintedText() const
{
    juce::String suffix;
    if (statusText.contains ("Downloading") && downloadingId.isNotEmpty())
        suffix = " [" + juce::String (percent) + "%] ";
    // At 42 percent with three dots this gives "Downloading Files [42%] ...".
    return statusText + suffix + juce::String::repeatedString (".", dotCount);
}

void WebStatusNoticeWindow::paint (juce::Graphics& g)
{
    // The constructor declared the strip opaque, so every paint has to cover its whole area.
    g.fillAll (juce::Colour (0xff141414));
    g.setColour (juce::Colour (0xffffff00));
    g.drawText (GetPaintedText(), juce::Rectangle<int> (5, 0, juce::jmax (0, getWidth() - 5), getHeight()),
                juce::Justification::centredLeft, true);
}
