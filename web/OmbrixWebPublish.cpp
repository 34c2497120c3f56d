/*
 * Publishes a product in four stages: its JSON description, the icon, the placeholder image and
 * the module file. PublishModule resets the publication's state under the lock, fills the one
 * publish record and wakes the worker. Thread_Handle_Publish then sends the record and, on an
 * accepted answer, refills it for the next stage, so the stages run strictly in order. The uploads
 * need the product id from the first answer. How a publication ended stays readable through the
 * getters, which share the lock with the worker.
 */
#include "web/OmbrixWeb.h"
#include "web/PublishDialog.h"
#include "web/client/PublishRequests.h"
#include "services/TimeStampLogger.h"

namespace
{
    // What the upload's progress needs to know on the worker: the client and
    // the stage whose quarter of the bar the bytes fill.
    struct TPublishProgressContext
    {
        OmbrixWeb* web;
        // Runs from 1 to 4. Copied when a send starts, so the callback can work out the bar
        // without reading publishStage.
        int stage;
    };
}

void OmbrixWeb::ShowPublishDialog (juce::WeakReference<juce::Component> owner, const PublishInfo& info)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (publishDialog == nullptr)
        publishDialog = std::make_unique<PublishDialog>();
    {
        // The worker reads storedOwner too, hence the lock. It is released before the dialog is
        // shown, and the new owner is kept even when the dialog is already open.
        const juce::ScopedLock sl (lock);
        storedOwner = owner;
    }
    if (! publishDialog->IsShowing())
    {
        // Show works on a copy, so the caller's info stays as it was. A dialog already showing
        // keeps its contents and the new info is ignored.
        auto copy = info;
        publishDialog->Show (owner.get(), copy);
    }
}

// Starts a publication from stage one and returns without waiting for the service. Everything left
// by an earlier publication is cleared in the same locked block that fills the record, so the
// worker cannot see a new request beside old results.
void OmbrixWeb::PublishModule (juce::WeakReference<juce::Component> owner, const PublishInfo& info)
{
    // Asked before the lock is taken, so the callback never runs with it held. Without a source
    // the version is 0.
    const int apiVersion = apiVersionSource ? apiVersionSource() : 0;
    // Carries the refusal out of the locked block, so that the message below is sent after the
    // lock is released.
    juce::String refusal;
    {
        const juce::ScopedLock sl (lock);
        publishRequest.owner = owner;
        publishInfo = info;
        publishEditURL.clear();
        publishedProductID.clear();
        publishProgress = 0.0;
        publishFinished = false;
        publishCancelRequested = false;
        publishStage = 1;
        publishRequest.errorText.clear();
        publishRequest.parsedAnswer = juce::var();
        publishEnd.clear();

        juce::String body;
        if (! PublishRequests::MakeBody (info, apiVersion, body, refusal))
        {
            // Nothing goes out: the record is left idle (a publication still
            // in flight is abandoned with it).
            publishRequest.Refill (juce::URL(), true, {});
            publishRequest.Finish();
            // Set after Refill and Finish, so neither of them can overwrite the reason.
            publishRequest.errorText = refusal;
            publishEnd = WS_PUBLISH_FAILED;
            LogLine ("Publish refused: " + refusal);
        }
        else
        {
            const juce::URL url = juce::URL (BuildURL (PublishRequests::StageOnePath (info))).withPOSTData (body);
            LogLine ("Publish json \r\n" + body);
            publishRequest.Refill (url, true, JsonHeaders());
        }
    }
    if (refusal.isNotEmpty())
        sendActionMessage (WS_PUBLISH_FAILED);
    // Wakes the worker, which finds the record queued, or idle after a refusal.
    notify();
}

juce::String OmbrixWeb::GetPublishErrorText() const { const juce::ScopedLock sl (lock); return publishRequest.errorText; }
juce::String OmbrixWeb::GetPublishEditUrl() const { const juce::ScopedLock sl (lock); return publishEditURL; }
juce::String OmbrixWeb::GetPublishedProductID() const { const juce::ScopedLock sl (lock); return publishedProductID; }
// Turns true when the fourth stage is accepted. A refused, failed or cancelled publication leaves
// it false, so an idle record alone does not mean success.
bool OmbrixWeb::IsPublishFinished() const { const juce::ScopedLock sl (lock); return publishFinished; }
bool OmbrixWeb::IsPublishIdle() const { const juce::ScopedLock sl (lock); return publishRequest.state == WebRequest::idle; }
int OmbrixWeb::GetPublishStage() const { const juce::ScopedLock sl (lock); return publishStage; }
// Empty from the start of a publication until it ends; WS_DONE here stands for a cancel, not for
// success.
juce::String OmbrixWeb::GetPublishEnd() const { const juce::ScopedLock sl (lock); return publishEnd; }

// Maps the bytes of one stage onto its quarter of the bar: half of stage 2 gives 0.25 * (1 + 0.5)
// = 0.375. With no known total the bar stays where it was. Returning false asks the transfer to
// stop, on a cancel or when the thread must exit.
bool OmbrixWeb::PublishProgress (void* context, int bytesSent, int totalBytes)
{
    auto& c = *static_cast<TPublishProgressContext*> (context);
    if (totalBytes > 0)
    {
        const double within = juce::jlimit (0.0, 1.0, (double) bytesSent / (double) totalBytes);
        c.web->publishProgress = 0.25 * ((double) (c.stage - 1) + within);
    }
    return ! c.web->publishCancelRequested && ! c.web->threadShouldExit();
}

// Sends the record with the publication's progress (which also carries the
// cancel), outside the lock; called with the lock held.
OmbrixWeb::TSend OmbrixWeb::SendPublishRecord()
{
    // Lives on this stack frame, so the callback may use it only until SendRecord returns.
    TPublishProgressContext context { this, publishStage };
    return SendRecord (publishRequest, "Publish", &OmbrixWeb::PublishProgress, &context);
}

// Fills the record with a PNG upload for the product from stage one; call it with the lock held
// and publishedProductID set. The name serves as path end, form field and file name: "icon" for
// product 42 goes to /api/products/42/icon as icon.png. An invalid image gives an upload with no
// bytes.
void OmbrixWeb::PreparePublishUpload (const juce::String& uploadName, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    if (image.isValid())
        juce::PNGImageFormat().writeImageToStream (image, png);
    LogLine ("image is valid = " + juce::String (image.isValid() ? "true" : "false") + " size = "
             + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()));
    const auto url = juce::URL (BuildURL ("/api/products/" + publishedProductID + "/" + uploadName))
                         .withDataToUpload (uploadName, uploadName + ".png", png.getMemoryBlock(), "image/png");
    // The body is a form upload and not JSON, so JsonHeaders would not fit here.
    publishRequest.Refill (url, true, GetHeaders());
}

// Ends the publication on this side, with the lock held. Nothing is taken back from the service: a
// product created in stage one stays there. A WS_DONE still waiting in the queue is not added
// twice.
void OmbrixWeb::EndPublishCancelled()
{
    if (! statusQueue.contains (WS_DONE))
        statusQueue.add (WS_DONE);
    LogLine ("Publish canceled at stage " + juce::String (publishStage));
    publishEnd = WS_DONE;
    publishRequest.Finish();
}

// Takes one step per call: sends a queued record, or handles an answer that has arrived. With
// neither, it returns and a later call looks again.
void OmbrixWeb::Thread_Handle_Publish()
{
    const juce::ScopedLock sl (lock);
    auto& record = publishRequest;
    if (record.state == WebRequest::idle)
        return;

    if (record.state == WebRequest::queued)
    {
        if (publishCancelRequested)
        {
            EndPublishCancelled();
            return;
        }
        // Announced for a queued record; the later stages are sent further down, straight after
        // the previous answer, without this message.
        statusQueue.add (WS_PUBLISH_START);
        if (SendPublishRecord() == TSend::failed)
        {
            LogLine ("Bad request for publish -> Possibly bad access token or no internet");
            publishEnd = publishEndNoConnection;
        }
        return;
    }

    if (! HasAnswer (record))
    {
        // An answer already taken is handled first, so that a stage the
        // service accepted is reported as it is; a cancel stops what is left.
        if (publishCancelRequested)
            EndPublishCancelled();
        return;
    }

    // Status and text are taken out first, because the stages below refill or finish the same
    // record.
    const auto status = record.statusCode;
    const auto text = record.answer->BodyText();
    LogLine ("Publish Status Code = " + juce::String (status) + " for url => " + record.url.toString (false));

    if (status == 200 || status == 201)
    {
        // publishStage still names the stage this answer belongs to; each case but the last moves
        // it on and prepares the next request.
        switch (publishStage)
        {
            case 1:
            {
                const auto answer = PublishRequests::ReadStageOneAnswer (text);
                record.parsedAnswer = answer.data;
                publishedProductID = answer.productID;
                publishEditURL = answer.editURL;
                if (! answer.valid)
                {
                    // Without the product's id the uploads would go to no
                    // product at all.
                    record.errorText = "The web service's answer named no product, so nothing more was uploaded.";
                    LogLine ("Publish error => " + record.errorText);
                    statusQueue.add (WS_PUBLISH_FAILED);
                    publishEnd = WS_PUBLISH_FAILED;
                    record.Finish();
                    return;
                }
                // The catalog learns of the product now, before its images and build are uploaded.
                catalog.ParseProductJSON (answer.data);
                publishStage = 2;
                PreparePublishUpload ("icon", publishInfo.iconImage);
                break;
            }
            case 2:
                publishStage = 3;
                PreparePublishUpload ("placeholder", publishInfo.placeholderImage);
                break;
            case 3:
            {
                publishStage = 4;
                const juce::File moduleFile (publishInfo.moduleFile);
                const auto url = juce::URL (BuildURL ("/api/products/" + publishedProductID + "/builds"))
                                     .withFileToUpload ("file", moduleFile, "application/octet-stream");
                record.Refill (url, true, GetHeaders());
                break;
            }
            // Stage 4, the build, was accepted, so the publication is complete.
            default:
                publishFinished = true;
                statusQueue.add (WS_PUBLISH_SUCCESS);
                publishEnd = WS_PUBLISH_SUCCESS;
                record.Finish();
                RequestUserProducts (storedOwner);
                return;
        }

        // The next stage is prepared but not yet sent. If a cancel comes while the icon's accepted
        // answer is being handled, publishStage is already 3 and the placeholder is never sent.
        if (publishCancelRequested)
        {
            EndPublishCancelled();
            return;
        }
        LogLine ("Publish URL => " + record.url.toString (true));
        if (SendPublishRecord() == TSend::failed)
        {
            statusQueue.add (WS_NO_INTERNET);
            publishEnd = WS_NO_INTERNET;
        }
        return;
    }

    // Any status other than 200 or 201 ends the whole publication, whichever stage it came from;
    // there is no retry of a single stage here.
    record.errorText = PublishRequests::ErrorText (status, text);
    LogLine ("Publish error => " + record.errorText);
    statusQueue.add (WS_PUBLISH_FAILED);
    publishEnd = WS_PUBLISH_FAILED;
    // Copied before Finish, so the relogin does not depend on what Finish leaves in the record.
    const auto owner = record.owner;
    record.Finish();
    if (status == 401)
        RequestRelogin (owner);
}
