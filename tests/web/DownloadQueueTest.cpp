#include "DownloadFixture.h"
#include "web/WebStatusStrip.h"

using DownloadQueue = DownloadFixture;

// Four products on three slots: the slots start in order, the fourth waits
// and starts in the first slot that finishes; asking again for a waiting
// product moves it to the head, for one in a slot changes nothing; the
// counter holds until nothing downloads; every product is handed over once.
TEST_F (DownloadQueue, FourProductsShareThreeSlots)
{
    Fresh (15000);
    auto gate = NewGate();
    for (auto id : { "p1", "p2", "p3", "p4", "p5" })
    {
        AddToCatalog (Product (id));
        ServeBuild (id, Held (Build (juce::String ("bytes of ") + id), gate));
    }
    web->AddProductsForDownload ({ Product ("p1"), Product ("p2"), Product ("p3"), Product ("p4"), Product ("p5") });
    EXPECT_EQ (web->GetWaitingProductIDs(), juce::StringArray ({ "p4", "p5" }));
    EXPECT_EQ (web->GetQueuedProductsCount(), 5);

    web->AddProductForDownload (Product ("p5"));
    web->AddProductForDownload (Product ("p2"));
    EXPECT_EQ (web->GetWaitingProductIDs(), juce::StringArray ({ "p5", "p4" }));
    EXPECT_EQ (web->GetQueuedProductsCount(), 5);

    ASSERT_TRUE (WaitForBuildRequests ("p3"));
    EXPECT_TRUE (web->IsProductDownloading ("p1"));
    EXPECT_FALSE (web->IsProductDownloading ("p4"));
    EXPECT_TRUE (web->IsProductQueuedForDownload ("p4"));
    EXPECT_EQ (web->GetDownloadingProductID(), "p1");
    EXPECT_EQ (web->GetDownloadingProductName(), "Product p1");
    EXPECT_EQ (CountBuildRequests ("p4"), 0);

    gate->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_ALL_PRODUCT_DOWNLOADS_DONE }));
    const auto order = fake.Requests();
    juce::StringArray started;
    for (auto& r : order)
        started.add (r.path.fromFirstOccurrenceOf ("/api/products/", false, false).upToFirstOccurrenceOf ("/", false, false));
    EXPECT_EQ (started, juce::StringArray ({ "p1", "p2", "p3", "p5", "p4" }));
    for (auto id : { "p1", "p2", "p3", "p4", "p5" })
    {
        EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + id), 1) << id;
        EXPECT_EQ (DownloadFolder (id).getChildFile (id).loadFileAsString(), juce::String ("bytes of ") + id);
    }
    EXPECT_EQ (CountStatus (WS_ALL_PRODUCT_DOWNLOADS_DONE), 1);
    EXPECT_FALSE (web->IsDownloading());
    EXPECT_EQ (web->GetQueuedProductsCount(), 0);
    EXPECT_EQ (web->GetFinishedProductsCount(), 0);
    EXPECT_EQ (web->GetDownloadPercent ("p1"), 100) << "no slot holds a finished product";
    EXPECT_EQ (web->GetDownloadPercent ("never-queued"), 100);
}

// The status strip reads the web client's own queue: the lowest busy slot's
// product with its counters and progress, and the waiting work that keeps
// the strip on screen.
TEST_F (DownloadQueue, TheStatusStripReadsTheQueue)
{
    Fresh (15000);
    auto gate = NewGate();
    for (auto id : { "s1", "s2", "s3", "s4" })
    {
        AddToCatalog (Product (id));
        ServeBuild (id, Held (Build (juce::String ("bytes of ") + id), gate));
    }
    juce::Component owner;
    owner.setSize (800, 600);
    WebStatusNoticeWindow strip (&owner);
    strip.SetDownloadState (web);
    web->AddProductsForDownload ({ Product ("s1"), Product ("s2"), Product ("s3"), Product ("s4") });
    ASSERT_TRUE (WaitForBuildRequests ("s3"));

    EXPECT_TRUE (web->HasWaitingWork()) << "the fourth waits for a slot";
    const auto slot = web->GetLowestBusySlot();
    EXPECT_EQ (slot.productId, "s1");
    EXPECT_EQ (slot.productName, "Product s1");
    strip.actionListenerCallback ("downloading_item");
    EXPECT_EQ (strip.GetStatusText(), "Downloading [ 1 / 4 ] Product s1");
    EXPECT_EQ (strip.GetDownloadingId(), "s1");
    // Products waiting keep the strip up after a name that would hide it.
    strip.actionListenerCallback ("logged_in");
    EXPECT_TRUE (strip.isTimerRunning (WebStatusNoticeWindow::dotTimer));
    EXPECT_FALSE (strip.isTimerRunning (WebStatusNoticeWindow::hideTimer));

    gate->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_ALL_PRODUCT_DOWNLOADS_DONE }));
    EXPECT_FALSE (web->HasWaitingWork());
    EXPECT_TRUE (web->GetLowestBusySlot().productId.isEmpty());
    strip.actionListenerCallback ("done");
    EXPECT_EQ (strip.GetDownloadingId(), "");
}

// The request names the product's compatible build, or "latest" when it
// has none, and the SDK's API version; it carries the bearer token.
TEST_F (DownloadQueue, RequestNamesTheBuild)
{
    web->SetLoginInfo (StoredLogin (true));
    web->SetApiVersionSource ([] { return 31; });
    ServeBuild ("a", Build ("a"));
    ServeBuild ("b", Build ("b"));
    web->AddProductForDownload (Product ("a", "expansions", 0));
    web->AddProductForDownload (Product ("b", "expansions", 7));
    ASSERT_TRUE (WaitForBuildRequests ("a") && WaitForBuildRequests ("b"));
    const auto a = fake.RequestsTo ("GET", "/api/products/a/builds/latest/download");
    const auto b = fake.RequestsTo ("GET", "/api/products/b/builds/7/download");
    ASSERT_EQ (a.size(), 1u);
    ASSERT_EQ (b.size(), 1u);
    EXPECT_EQ (a[0].query, "api_version=31");
    EXPECT_EQ (a[0].Header ("Authorization"), juce::String ("Bearer ") + token);
}

// The pass that finishes the last transfer hands the file over before it
// broadcasts its names: the installed file and the end of the downloads are
// announced before the "done" that the same pass queued.
TEST_F (DownloadQueue, AFinishedFileIsAnnouncedBeforeThePassEnds)
{
    Fresh (15000);
    AddToCatalog (Product ("h1"));
    ServeBuild ("h1", Build ("bytes of h1"));
    web->AddProductForDownload (Product ("h1"));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_ALL_PRODUCT_DOWNLOADS_DONE }));
    EXPECT_EQ (StatusesAmong ({ WS_DOWNLOADED_FILE + "h1", WS_ALL_PRODUCT_DOWNLOADS_DONE, WS_DONE }),
               (juce::StringArray { WS_DOWNLOADED_FILE + "h1", juce::String (WS_ALL_PRODUCT_DOWNLOADS_DONE), juce::String (WS_DONE) }));
}

// A build still being prepared (202) is asked for again after at least a
// second; another slot goes on meanwhile.
TEST_F (DownloadQueue, PreparingBuildIsAskedAgainAfterASecond)
{
    std::vector<double> asked;
    std::mutex mutex;
    fake.Answer ("GET", "/api/products/slow/builds/*", [&] (const FakeWebService::TRequest&)
    {
        std::lock_guard<std::mutex> guard (mutex);
        asked.push_back (juce::Time::getMillisecondCounterHiRes());
        return asked.size() < 3 ? FakeWebService::Json (202, "{}") : Build ("ready");
    });
    ServeBuild ("quick", Build ("quick"));
    AddToCatalog (Product ("slow"));
    web->AddProductsForDownload ({ Product ("slow"), Product ("quick") });

    ASSERT_TRUE (WaitForAnyStatus ({ WS_DOWNLOADED_FILE + "quick" }));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DOWNLOADED_FILE + "slow" }));
    std::lock_guard<std::mutex> guard (mutex);
    ASSERT_EQ (asked.size(), 3u);
    EXPECT_GE (asked[1] - asked[0], 999.0);
    EXPECT_GE (asked[2] - asked[1], 999.0);
    EXPECT_EQ (CountLogLines ("Product Product slow still preparing - delaying download for a bit."), 2);
    EXPECT_EQ (DownloadFolder ("slow").getChildFile ("slow").loadFileAsString(), "ready");
}

// The answer's type decides how the file is installed; "Content-Disposition"
// names the file.
TEST_F (DownloadQueue, ContentTypeAndDispositionDecideTheInstall)
{
    struct TCase { const char* id; const char* type; const char* disposition; const char* installedAs; };
    const TCase cases[] = {
        { "zip", "application/zip", "", "inside.txt" },
        { "octet", "application/octet-stream", "attachment; filename=\"mod.zip\"", "mod.zip" },
        { "dosexec", "application/x-dosexec", "attachment; filename=\"setup.exe", "setup.exe" },
        { "xar", "application/x-xar", "attachment", "xar" },
        { "html", "text/html", "", nullptr },
        { "upper", "Application/Zip", "", nullptr },
    };
    const auto zip = TestZip::Make ({ TestZip::File ("inside.txt", "unpacked") });
    for (auto& c : cases)
    {
        auto answer = juce::String (c.id) == "zip" ? Build (zip, c.type) : Build ("plain", c.type);
        if (*c.disposition != 0)
            answer.headers.push_back ({ "Content-Disposition", c.disposition });
        ServeBuild (c.id, answer);
        AddToCatalog (Product (c.id));
        web->AddProductForDownload (Product (c.id));
    }
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountStatus (WS_DOWNLOADED_FILE + "xar") == 1
                                                      && CountLogLines ("Type wrong") == 2; }));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_ALL_PRODUCT_DOWNLOADS_DONE }));
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        if (c.installedAs == nullptr)
        {
            EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + c.id), 0);
            EXPECT_FALSE (DownloadFolder (c.id).exists());
            EXPECT_EQ (CountLogLines (juce::String ("Download product failed. ID ") + c.id + " . Type wrong. Type = " + c.type), 1);
            continue;
        }
        EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + c.id), 1);
        EXPECT_TRUE (DownloadFolder (c.id).getChildFile (c.installedAs).existsAsFile());
    }
    EXPECT_EQ (DownloadFolder ("zip").getChildFile ("inside.txt").loadFileAsString(), "unpacked");
}

// 100,000 bytes come in four reads and report 32, 65 and 98 percent on the way.
TEST_F (DownloadQueue, ProgressOfAHundredThousandBytes)
{
    Fresh (15000);
    juce::MemoryBlock bytes (100000);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char) (i * 7);
    std::vector<std::shared_ptr<TGate>> pieces { NewGate(), NewGate(), NewGate(), NewGate() };
    auto answer = Build (bytes);
    answer.chunkBytes = 32768;
    answer.beforePiece = [pieces] (int piece) { return pieces[(size_t) piece]->Wait(); };
    ServeBuild ("big", answer);
    AddToCatalog (Product ("big"));
    web->AddProductForDownload (Product ("big"));

    EXPECT_EQ (web->GetDownloadPercent ("big"), 0);
    const int expected[] = { 32, 65, 98 };
    for (int i = 0; i < 3; ++i)
    {
        pieces[(size_t) i]->open.signal();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetDownloadPercent ("big") == expected[i]; }))
            << "piece " << i << ": " << web->GetDownloadPercent ("big");
    }
    pieces[3]->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DOWNLOADED_FILE + "big" }));
    juce::MemoryBlock installed;
    ASSERT_TRUE (DownloadFolder ("big").getChildFile ("big").loadFileAsData (installed));
    EXPECT_EQ (installed, bytes);
}

// Answers of no, a short, an oversized or a missing length: an empty body
// completes at once, one without a length is read to its end, the others
// are dropped with a line and install nothing, and the previous install stays.
TEST_F (DownloadQueue, AnnouncedLengths)
{
    struct TCase { const char* id; juce::int64 declared; bool noLength; const char* body; const char* logged; };
    const TCase cases[] = {
        { "empty", -1, false, "", nullptr },
        { "unsized", -1, true, "read to the end", nullptr },
        { "short", 400, false, "only this", "Download product failed. ID short . the answer " },
        { "huge", 2147483648LL, false, "tiny", "Download product failed. ID huge . the answer announces 2147483648 bytes" },
    };
    for (auto& c : cases)
    {
        auto answer = Build (c.body);
        answer.declaredLength = c.declared;
        answer.noLength = c.noLength;
        ServeBuild (c.id, answer);
        auto product = Product (c.id);
        DownloadFolder (c.id).createDirectory();
        DownloadFolder (c.id).getChildFile (c.id).replaceWithText ("previous");
        product.filePath = DownloadFolder (c.id).getChildFile (c.id).getFullPathName();
        AddToCatalog (product);
        web->AddProductForDownload (product);
    }
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Download product failed. ID") == 2
                                                      && CountStatus (WS_DOWNLOADED_FILE + "unsized") == 1
                                                      && CountStatus (WS_DOWNLOADED_FILE + "empty") == 1
                                                      && ! web->IsDownloading(); }));
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto file = DownloadFolder (c.id).getChildFile (c.id);
        if (c.logged == nullptr)
        {
            EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + c.id), 1);
            EXPECT_EQ (file.loadFileAsString(), c.body);
            continue;
        }
        EXPECT_EQ (CountLogLines (c.logged), 1);
        EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + c.id), 0);
        EXPECT_EQ (file.loadFileAsString(), "previous");
    }
    const auto incoming = root.getChildFile ("config/Ombrix Trellane/Cache/Incoming");
    EXPECT_TRUE (incoming.findChildFiles (juce::File::findFiles, true).isEmpty()) << "no part file is left behind";
}

// A download above the size limit is cut off whether its length is
// announced or not.
TEST_F (DownloadQueue, SizeLimitHoldsWithoutAnnouncedLength)
{
    auto limits = web->GetLimits();
    limits.maxDownloadBytes = 50000;
    web->SetLimits (limits);
    auto answer = Build (juce::String::repeatedString ("z", 80000));
    answer.noLength = true;
    ServeBuild ("endless", answer);
    AddToCatalog (Product ("endless"));
    web->AddProductForDownload (Product ("endless"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("passes the limit of 50000 bytes") == 1; }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! web->IsDownloading(); }));
    EXPECT_FALSE (DownloadFolder ("endless").exists());
}

// A build whose answer has a head longer than any service sends is refused
// as such, and nothing of it is kept.
TEST_F (DownloadQueue, AHugeHeadIsRefused)
{
    // Time enough for the transfer layer to read the head however slowly.
    Fresh (20000);
    auto answer = Build (juce::String ("build bytes"));
    for (int i = 0; i < 3000; ++i)
        answer.headers.push_back ({ "X-Filler-" + juce::String (i), "a header line of the answer" });
    ServeBuild ("headed", answer);
    AddToCatalog (Product ("headed"));
    web->AddProductForDownload (Product ("headed"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("refused an answer whose header lines hold more than 65536 bytes") == 1; }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! web->IsDownloading(); }));
    EXPECT_FALSE (DownloadFolder ("headed").exists());
    EXPECT_EQ (CountLogLines ("X-Filler-"), 0) << "the head is not logged";
}

// A product whose connection fails drops every other transfer and every
// waiting product.
TEST_F (DownloadQueue, ConnectionFailureDropsTheOthers)
{
    auto gate = NewGate();
    FakeWebService::TAnswer silent;
    silent.noAnswer = true;
    ServeBuild ("dead", silent);
    for (auto id : { "p2", "p3", "p4" })
        ServeBuild (id, Held (Build (id), gate));
    web->AddProductsForDownload ({ Product ("dead"), Product ("p2"), Product ("p3"), Product ("p4") });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Download product failed. ID dead . Webstream == nullptr - timeout") == 1; }));
    EXPECT_FALSE (web->IsDownloading());
    EXPECT_TRUE (web->GetWaitingProductIDs().isEmpty());
    gate->open.signal();
    SettleWorker();
    EXPECT_EQ (CountBuildRequests ("p4"), 0);
    for (auto id : { "p2", "p3", "p4" })
        EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + id), 0) << id;
}

// While the service prepares module builds no transfer starts.
TEST_F (DownloadQueue, NoTransferDuringAPrepare)
{
    Fresh (15000);
    web->SetLoginInfo (StoredLogin (true));
    auto gate = NewGate();
    std::atomic<bool> prepareAnswered { false };
    fake.Answer ("GET", "/api/products/*", [&, gate] (const FakeWebService::TRequest& r)
    {
        if (r.path.endsWith ("/prepare"))
        {
            gate->Wait();
            prepareAnswered = true;
            return FakeWebService::Json (200, "{}");
        }
        EXPECT_TRUE (prepareAnswered.load()) << "a download started while the prepare ran";
        return Build ("module");
    });
    web->PrepareModules ({ "m1" });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("GET", "/api/products/m1/prepare") == 1; }));
    web->AddProductForDownload (Product ("m2"));
    EXPECT_TRUE (web->IsProductDownloading ("m2"));
    gate->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DOWNLOADED_FILE + "m2" }));
}

// Cancelling empties the queue and the slots: nothing downloads, both
// counters are 0, a cancelled product reads 0 percent, and the next product
// downloads as before.
TEST_F (DownloadQueue, CancelDropsEverything)
{
    Fresh (15000);
    auto gate = NewGate();
    for (auto id : { "c1", "c2", "c3", "c4" })
        ServeBuild (id, Held (Build (id), gate));
    web->AddProductsForDownload ({ Product ("c1"), Product ("c2"), Product ("c3"), Product ("c4") });
    ASSERT_TRUE (WaitForBuildRequests ("c3"));
    const auto linesBefore = CountLogLines ("OmbrixWeb::CancelDownloads exit");
    web->CancelDownloads (true);
    EXPECT_FALSE (web->IsDownloading());
    EXPECT_EQ (web->GetQueuedProductsCount(), 0);
    EXPECT_EQ (web->GetFinishedProductsCount(), 0);
    EXPECT_EQ (web->GetDownloadPercent ("c1"), 0);
    EXPECT_EQ (CountLogLines ("OmbrixWeb::CancelDownloads(true)"), 1);
    EXPECT_EQ (CountLogLines ("OmbrixWeb::CancelDownloads exit"), linesBefore + 1);

    gate->open.signal();
    ServeBuild ("after", Build ("after"));
    AddToCatalog (Product ("after"));
    web->AddProductForDownload (Product ("after"));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DOWNLOADED_FILE + "after" }));
    EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + "c1"), 0);
}

// Images and sounds are fetched only with the media switch on and a token;
// a queued image moves to second place; sounds come one after the other.
TEST_F (DownloadQueue, MediaDownloads)
{
    // Every answer comes: a busy machine must not make one look stalled.
    Fresh (15000);
    web->SetMediaDownloadsEnabled (false);
    web->SetLoginInfo (StoredLogin (true));
    web->QueueImageDownload ("img0", Product ("x"));
    web->QueueSoundDownload ("snd0");

    web->SetMediaDownloadsEnabled (true);
    auto gate = NewGate();
    juce::Image picture (juce::Image::RGB, 4, 3, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    auto imageAnswer = Held (Build (png.getMemoryBlock(), "image/png"), gate);
    fake.Answer ("GET", "/api/images/*", imageAnswer);
    fake.Answer ("GET", "/api/sounds/*", Held (Build ("ID3 sound", "audio/mpeg"), gate));

    for (auto id : { "i1", "i2", "i3", "i4" })
        web->QueueImageDownload (id, Product ("x"));
    web->QueueImageDownload ("i4", Product ("x"));
    web->QueueSoundDownload ("A");
    web->QueueSoundDownload ("B");
    web->QueueSoundDownload ("C");
    web->QueueSoundDownload ("C");
    gate->open.signal();

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountStatus (WS_DOWNLOADED_IMAGE + "i3") == 1
                                                      && CountStatus (WS_DOWNLOADED_SOUND + "B") == 1; }));
    SettleWorker();
    juce::StringArray images, sounds;
    for (auto& r : fake.Requests())
    {
        if (r.path.startsWith ("/api/images/"))
            images.add (r.path.fromLastOccurrenceOf ("/", false, false));
        if (r.path.startsWith ("/api/sounds/"))
            sounds.add (r.path.fromLastOccurrenceOf ("/", false, false));
    }
    EXPECT_EQ (images, juce::StringArray ({ "i1", "i2", "i4", "i3" })) << "i4 moved to second place behind i2";
    EXPECT_EQ (sounds, juce::StringArray ({ "A", "C", "B" })) << "C moved to the head of the sounds still waiting";
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (Catalog().GetImagesFolder().getChildFile ("i4.png")).isValid());
    EXPECT_EQ (Catalog().GetSoundsFolder().getChildFile ("B.mp3").loadFileAsString(), "ID3 sound");
}

TEST (DownloadNames, DispositionFileName)
{
    struct TCase { const char* value; const char* name; };
    const TCase cases[] = {
        { "attachment; filename=\"mod.zip\"", "mod.zip" },
        { "attachment", "" },
        { "attachment; filename=\"rest of it", "rest of it" },
        { "", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (FileNameFromDisposition (c.value), c.name) << c.value;
}

// A refused token ends every product transfer and asks for the login once.
TEST_F (DownloadQueue, RefusedTokenCancelsTheQueue)
{
    web->SetLoginInfo (StoredLogin (true));
    fake.Answer ("GET", "/api/products/*", FakeWebService::Json (401, "{}"));
    web->AddProductsForDownload ({ Product ("r1"), Product ("r2"), Product ("r3"), Product ("r4") });
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! web->IsDownloading(); }));
    EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty()) << "the refused token is forgotten";
    EXPECT_EQ (CountBuildRequests ("r4"), 0);
    EXPECT_EQ (CountStatus (WS_DOWNLOADED_FILE + "r1"), 0);
}

// Deleting all module files empties the Modules folder and the cache, and
// asks for nothing while logged out.
TEST_F (DownloadQueue, DeleteAllModuleFiles)
{
    ModulesFolder().getChildFile ("a.module").replaceWithText ("a");
    const auto outside = root.getChildFile ("outside/keep.txt");
    outside.create();
    ASSERT_TRUE (outside.getParentDirectory().createSymbolicLink (ModulesFolder().getChildFile ("link"), true));
    web->DeleteAllModuleFiles (true, true);
    EXPECT_FALSE (ModulesFolder().getChildFile ("a.module").exists());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (CountLogLines ("Deleting all module files!"), 1);
    SettleWorker();
    EXPECT_TRUE (fake.Requests().empty());
}

// Images that fail are listed with their sizes and stored nowhere; the
// queue goes on with the next image.
TEST_F (DownloadQueue, FailedImagesAreListed)
{
    web->SetMediaDownloadsEnabled (true);
    web->SetLoginInfo (StoredLogin (true));
    auto shortAnswer = Build ("PNG cut off", "image/png");
    shortAnswer.declaredLength = 400;
    fake.Answer ("GET", "/api/images/cut", shortAnswer);
    fake.Answer ("GET", "/api/images/page", Build ("<html/>", "text/html"));
    fake.Answer ("GET", "/api/images/gone", FakeWebService::Json (404, "{}"));
    auto owner = Product ("m", "modules");
    owner.name = "Mod";
    owner.placeholder_id = "page";
    for (auto id : { "cut", "page", "gone" })
        web->QueueImageDownload (id, owner);
    const auto list = root.getChildFile ("config/Ombrix Trellane/Cache/missing-images.txt");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.loadFileAsString().contains ("gone,"); }));
    const auto lines = juce::StringArray::fromLines (list.loadFileAsString().trimEnd());
    EXPECT_EQ (lines, juce::StringArray ({ "ImageID,ProductID,IsPlaceHolder,ProductName,ImageSize,AmountDownloaded",
                                           "cut,m,false,Mod,400,11", "page,m,true,Mod,0,0", "gone,m,false,Mod,0,0" }))
        << lines.joinIntoString ("\n");
    EXPECT_EQ (CountLogLines ("Download image failed. ID page . Type wrong. Type = text/html"), 1);
    EXPECT_EQ (CountLogLines ("Download image failed. ID gone . Error code: 404. "), 1);
    for (auto id : { "cut", "page", "gone" })
        EXPECT_FALSE (Catalog().GetImagesFolder().getChildFile (juce::String (id) + ".png").exists()) << id;
}

// A preparation asked for while one runs goes out after it in the same run;
// a refused preparation cancels the download queued behind it, which never
// starts.
TEST_F (DownloadQueue, APreparationJoinsTheRunningOneAndARefusedOneCancelsTheDownloads)
{
    Fresh (15000);
    web->SetLoginInfo (StoredLogin (true));
    auto first = NewGate();
    fake.Answer ("GET", "/api/products/*", Held (FakeWebService::Json (200, R"({"data": "preparing"})"), first));
    web->PrepareModules ({ "q1" });
    web->PrepareModules ({ "q2" });
    first->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    SettleWorker();
    juce::StringArray prepared;
    for (auto& request : fake.Requests())
        if (request.path.endsWith ("/prepare"))
            prepared.add (request.path);
    EXPECT_EQ (prepared, juce::StringArray ({ "/api/products/q1/prepare", "/api/products/q2/prepare" }));

    recorder.names.clear();
    AddToCatalog (Product ("q3"));
    ServeBuild ("q3", Build ("bytes of q3"));
    auto refused = NewGate();
    fake.Answer ("GET", "/api/products/*", Held (FakeWebService::Json (404, "{}"), refused));
    web->PrepareModules ({ "q3" });
    web->AddProductForDownload (Product ("q3"));
    refused->open.signal();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    SettleWorker();
    EXPECT_EQ (web->GetQueuedProductsCount(), 0);
    for (auto& request : fake.Requests())
        EXPECT_FALSE (request.path.contains ("/builds/")) << request.path;
}
