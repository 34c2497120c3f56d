/*
 * Checks the publishing of a module: first the texts PublishRequests builds, then whole
 * publications by the client against the fake service. A publication creates or updates the
 * product, then uploads icon, placeholder and build to paths that carry the product's id. The
 * tests script those stages, change single answers, and read the outcome from statuses, getters
 * and recorded requests. Statuses stay in the recorder between publications, so a test that
 * publishes again clears them first.
 */
#include "WebClientFixture.h"
#include "web/client/PublishRequests.h"

namespace
{
    // The format is found from the bytes themselves. Bytes that are no image give a null image
    // with empty bounds, so the size checks fail on them.
    juce::Image DecodePublishPng (const std::string& bytes)
    {
        return juce::ImageFileFormat::loadFrom (bytes.data(), bytes.size());
    }

    juce::Image SolidPublishImage (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }
}

// A logged-in client (a stored token) whose SDK reports API version 7, and a
// module file to upload.
class Publish : public WebClientFixture
{
public:
    void SetUp() override
    {
        // The base class comes first, as it provides the client that the next lines set up.
        WebClientFixture::SetUp();
        web->SetLoginInfo (StoredLogin (true));
        web->SetApiVersionSource ([] { return 7; });
        // The random number in the name keeps runs from meeting in the same folder.
        folder = TestSupport::GetTestRoot().getChildFile ("publish-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
    }

    void TearDown() override
    {
        // The folder goes last, after the fixture's own teardown, because a publication reads its
        // module file from there.
        WebClientFixture::TearDown();
        folder.deleteRecursively();
    }

    // The size is also the seed, so the same size gives the same bytes in each run. The file name
    // is fixed: a second call replaces the file of the first. The content is random and no real
    // archive.
    juce::File WriteModuleFile (size_t size)
    {
        juce::MemoryBlock bytes (size);
        juce::Random random (size);
        for (size_t i = 0; i < size; ++i)
            static_cast<char*> (bytes.getData())[i] = (char) random.nextInt (256);
        auto file = folder.getChildFile ("PubModule.jar");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // A new product is marked by revision 1 and needs no product id; tests of updates set a higher
    // revision and an id. The name and the build comments hold a quote, a backslash and a line
    // break, so a text that goes out without escaping breaks the expected body.
    PublishInfo NewProduct (const juce::File& moduleFile) const
    {
        PublishInfo info;
        info.name = "Quote\" and \\ back";
        info.className = "PubModule";
        info.packageName = "com.example.pub";
        info.category = "Filters";
        info.manufacturerName = "Zorvik";
        info.manufacturerID = "4";
        info.buildComments = "First\nbuild";
        info.revision = 1;
        info.moduleFile = moduleFile.getFullPathName();
        // Icon and placeholder differ in size and colour, so one sent in place of the other is
        // noticed.
        info.iconImage = SolidPublishImage (150, 380, juce::Colours::red);
        info.placeholderImage = SolidPublishImage (360, 360, juce::Colours::blue);
        return info;
    }

    // Not for a connection lost at the first stage: that queues none of these statuses and the
    // wait would run out.
    bool WaitForEnd (int timeoutMs = 15000)
    {
        return WaitForAnyStatus ({ WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED, WS_NO_INTERNET, WS_DONE }, timeoutMs);
    }

    juce::File folder;
};

// Both bodies byte for byte: the members in their order, texts escaped (the
// class and package names too), the manufacturer id bare, the API version
// quoted; an update carries four members and no ids.
TEST_F (Publish, BodiesKeepTheirLayoutAndEscapeEveryText)
{
    PublishInfo info;
    info.name = "A \"q\" \\ b";
    info.manufacturerID = "12";
    info.className = "Cls\"X";
    info.packageName = "com.ex\\pub";
    info.buildComments = "line1\nline2";
    info.category = "I/O";

    juce::String body, error;
    ASSERT_TRUE (PublishRequests::MakeBody (info, 7, body, error));
    EXPECT_EQ (body, R"({"name": "A \"q\" \\ b","manufacturer_id": 12,"class_name": "Cls\"X","package_name": "com.ex\\pub",)"
                     R"("build_comments": "line1\nline2","category": "I/O","api_version": "7","product_type": "modules"})");
    // No revision was set up to here, and the default counts as a new product. The update below is
    // the same record with a revision and an id added; its class, package and manufacturer stay
    // set but are not sent.
    EXPECT_EQ (PublishRequests::StageOnePath (info), "/api/products");

    info.revision = 8;
    info.productID = "903";
    ASSERT_TRUE (PublishRequests::MakeBody (info, 7, body, error));
    EXPECT_EQ (body, R"({"name": "A \"q\" \\ b","api_version": "7","build_comments": "line1\nline2","category": "I/O"})");
    EXPECT_EQ (PublishRequests::StageOnePath (info), "/api/products/903");
}

// Ids that would change the body or the address are refused before anything
// is sent; the refusal reaches the dialog as "publish_failed" with a text.
TEST_F (Publish, IdsThatAreNotDigitsAreRefused)
{
    // The revision decides which id is needed: 1 asks for the manufacturer's and 2 for the
    // product's. The fifth row passes without a manufacturer, while the sixth fails for want of a
    // product id although it has one.
    struct TCase { int revision; const char* manufacturerID; const char* productID; bool accepted; };
    const TCase cases[] =
    {
        { 1, "4", "", true },
        { 1, "", "", false },                  // no manufacturer chosen
        { 1, "4,\"admin\": true", "", false }, // would add a member
        { 1, "-4", "", false },
        { 2, "", "77", true },                 // an update sends no manufacturer
        { 2, "4", "", false },
        { 2, "4", "../77", false },
        { 2, "4", "77?x=1", false },
    };
    for (auto& c : cases)
    {
        PublishInfo info;
        info.revision = c.revision;
        info.manufacturerID = c.manufacturerID;
        info.productID = c.productID;
        juce::String body, error;
        EXPECT_EQ (PublishRequests::MakeBody (info, 1, body, error), c.accepted) << c.manufacturerID << " / " << c.productID;
        // An error text is there exactly when the body is refused; body and error are new for each
        // row, so nothing carries over.
        EXPECT_EQ (error.isEmpty(), c.accepted);
    }

    auto info = NewProduct (WriteModuleFile (100));
    // Begins with a digit, so reading just the leading number would let it pass; the whole text
    // has to be digits.
    info.manufacturerID = "4 OR 1";
    web->PublishModule ({}, info);
    ASSERT_TRUE (WaitForEnd());
    // "publish_start" is looked for as well, to show that the refusal comes before the publication
    // starts.
    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_START, WS_PUBLISH_FAILED }), juce::StringArray { WS_PUBLISH_FAILED });
    EXPECT_TRUE (web->GetPublishErrorText().isNotEmpty());
    // Gives a request that should not exist the time to arrive before the record is checked.
    SettleWorker();
    EXPECT_TRUE (fake.Requests().empty());
}

// The service's refusals as the author reads them, whatever their shape.
TEST_F (Publish, ErrorTextsFromRefusals)
{
    struct TCase { int status; const char* answer; const char* text; };
    // The text is the status, the message, then the first entry of the fields it knows, in a fixed
    // order: the second row gives "Badpc" because product_type comes before class_name, though the
    // answer has them the other way round. "q" is a second entry and "other" is not a known field,
    // so both are left out. Fields that are no list, are empty or hold an object add nothing, and
    // a body that is no JSON leaves just the status.
    const TCase cases[] =
    {
        { 422, R"({"message": "Invalid", "errors": {"name": ["taken"]}})", "Error code: 422. Invalidtaken" },
        { 422, R"({"message": "Bad", "errors": {"class_name": ["c"], "product_type": ["p", "q"], "other": ["o"]}})", "Error code: 422. Badpc" },
        { 422, R"({"message": "M", "errors": {"name": "not a list", "package_name": [], "class_name": [{"a": 1}]}})", "Error code: 422. M" },
        { 422, R"({"message": 5, "errors": ["name"]})", "Error code: 422. 5" },
        { 500, "<html>proxy</html>", "Error code: 500. " },
        { 403, "", "Error code: 403. " },
    };
    for (auto& c : cases)
        EXPECT_EQ (PublishRequests::ErrorText (c.status, c.answer), c.text) << c.answer;

    const auto huge = "{\"message\": \"" + juce::String::repeatedString ("m", 100000) + "\", \"errors\": {\"name\": [\""
                      + juce::String::repeatedString ("n", 100000) + "\"]}}";
    EXPECT_LE (PublishRequests::ErrorText (422, huge).length(), PublishRequests::maximumErrorTextLength + 3);
}

// A new product end to end: four requests in order, the JSON with eight
// members, the icon at its own size, the placeholder, the module file's
// bytes; the catalog holds the returned product and the edit address is kept.
TEST_F (Publish, NewProductGoesOutInFourStages)
{
    // The id in the first answer is the one the client must put into the three upload paths.
    fake.AnswerPublishStages ("5001", "https://example.invalid/edit/5001");
    const auto moduleFile = WriteModuleFile (40000);
    web->PublishModule ({}, NewProduct (moduleFile));
    ASSERT_TRUE (WaitForEnd());

    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_START, WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED, WS_NO_INTERNET }),
               (juce::StringArray { WS_PUBLISH_START, WS_PUBLISH_SUCCESS }));
    // Keeps just the product paths, because the library request that follows a publication may
    // already be among the recorded ones.
    std::vector<juce::String> paths;
    for (auto& r : fake.Requests())
        if (r.path.startsWith ("/api/products"))
            paths.push_back (r.method + " " + r.path);
    EXPECT_EQ (paths, (std::vector<juce::String> { "POST /api/products", "POST /api/products/5001/icon",
                                                   "POST /api/products/5001/placeholder", "POST /api/products/5001/builds" }));

    const auto create = fake.RequestsTo ("POST", "/api/products").front();
    EXPECT_EQ (create.BodyText(), R"({"name": "Quote\" and \\ back","manufacturer_id": 4,"class_name": "PubModule",)"
                                  R"("package_name": "com.example.pub","build_comments": "First\nbuild","category": "Filters",)"
                                  R"("api_version": "7","product_type": "modules"})");
    EXPECT_EQ (create.Header ("Authorization"), juce::String ("Bearer ") + token);
    EXPECT_TRUE (create.Header ("Content-Type").contains ("application/json"));

    const auto icon = fake.RequestsTo ("POST", "/api/products/5001/icon").front();
    EXPECT_TRUE (icon.BodyText().contains ("name=\"icon\"; filename=\"icon.png\""));
    const auto iconImage = DecodePublishPng (icon.UploadContent());
    EXPECT_EQ (iconImage.getBounds(), juce::Rectangle<int> (0, 0, 150, 380));
    // Red is 255 in the icon and 0 in the blue placeholder, so this also tells the two apart.
    EXPECT_EQ (iconImage.getPixelAt (10, 10).getRed(), 255);
    const auto placeholder = fake.RequestsTo ("POST", "/api/products/5001/placeholder").front();
    EXPECT_EQ (DecodePublishPng (placeholder.UploadContent()).getWidth(), 360);

    const auto build = fake.RequestsTo ("POST", "/api/products/5001/builds").front();
    EXPECT_TRUE (build.BodyText().contains ("name=\"file\"; filename=\"PubModule.jar\""));
    juce::MemoryBlock fileBytes;
    moduleFile.loadFileAsData (fileBytes);
    // The length is given because the random bytes may contain zeros, which would end a plain C
    // string. EXPECT_TRUE keeps 40000 bytes of binary data out of a failure message.
    EXPECT_TRUE (build.UploadContent() == std::string (static_cast<const char*> (fileBytes.getData()), fileBytes.getSize()));

    EXPECT_TRUE (web->IsPublishFinished());
    EXPECT_TRUE (web->IsPublishIdle());
    EXPECT_EQ (web->GetPublishEditUrl(), "https://example.invalid/edit/5001");
    CatalogProduct product;
    EXPECT_GE (web->GetCatalog().FindProductByPackage ("com.example.pub", product), 0);
    EXPECT_EQ (product.productID, "5001");
    // The build upload fills the last quarter of the progress, so a value above 0.75 shows that
    // this stage was under way.
    EXPECT_GT (web->publishProgress.load(), 0.75);
    // The library is asked again, so that it shows the published product.
    EXPECT_TRUE (WaitForRequest ("GET", "/api/library"));
}

// An update addresses the product's own path with four members.
TEST_F (Publish, UpdateGoesToTheProductsAddress)
{
    fake.AnswerPublishStages ("77", "https://example.invalid/edit/77");
    auto info = NewProduct (WriteModuleFile (1000));
    info.revision = 8;
    info.productID = "77";
    web->PublishModule ({}, info);
    ASSERT_TRUE (WaitForEnd());
    ASSERT_TRUE (recorder.names.contains (WS_PUBLISH_SUCCESS));
    // The create path must stay untouched, or the update would make a second product.
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products"), 0);
    // An ASSERT, because front() below needs at least one request.
    ASSERT_EQ (fake.CountRequests ("POST", "/api/products/77"), 1);
    EXPECT_EQ (fake.RequestsTo ("POST", "/api/products/77").front().BodyText(),
               R"({"name": "Quote\" and \\ back","api_version": "7","build_comments": "First\nbuild","category": "Filters"})");
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/77/builds"), 1);
}

// Refusals and missing ids end the publication at the stage they happen.
TEST_F (Publish, RefusalsEndThePublication)
{
    fake.AnswerJson ("POST", "/api/products", 422, R"({"message": "Invalid", "errors": {"name": ["taken"]}})");
    web->PublishModule ({}, NewProduct (WriteModuleFile (100)));
    ASSERT_TRUE (WaitForEnd());
    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_START, WS_PUBLISH_FAILED }), (juce::StringArray { WS_PUBLISH_START, WS_PUBLISH_FAILED }));
    EXPECT_EQ (web->GetPublishErrorText(), "Error code: 422. Invalidtaken");
    // A 422 is about the product and not the login, so the token has to be kept.
    EXPECT_TRUE (web->IsLoggedIn() || web->GetLoginInfo().accessToken.isNotEmpty());

    // A 200 whose "data" names no product, or no "data" at all: nothing is
    // uploaded to "/api/products//icon".
    for (auto answer : { R"({"data": {"name": "x"}})", R"({"result": 1})", "not json", R"({"data": {"id": "../../x"}})" })
    {
        // The "publish_failed" of the last publication would otherwise end the next wait at once.
        recorder.names.clear();
        fake.ClearRequests();
        // Takes the place of the answer scripted before for the same request.
        fake.AnswerJson ("POST", "/api/products", 200, answer);
        web->PublishModule ({}, NewProduct (WriteModuleFile (100)));
        ASSERT_TRUE (WaitForEnd());
        EXPECT_TRUE (recorder.names.contains (WS_PUBLISH_FAILED)) << answer;
        EXPECT_TRUE (web->GetPublishErrorText().isNotEmpty());
        SettleWorker();
        // The one request is the creation itself. An id such as "../../x" must not become part of
        // an upload path, so no upload may follow it.
        EXPECT_EQ (fake.Requests().size(), 1u) << answer;
    }

    // A refused token at a later stage: the token is forgotten and the login
    // window asked for.
    recorder.names.clear();
    fake.AnswerPublishStages ("9", "https://example.invalid/edit/9");
    // Scripted after the four stages so that it replaces their answer for the placeholder.
    fake.AnswerJson ("POST", "/api/products/9/placeholder", 401, R"({"message": "Unauthenticated."})");
    web->PublishModule ({}, NewProduct (WriteModuleFile (100)));
    ASSERT_TRUE (WaitForEnd());
    EXPECT_TRUE (recorder.names.contains (WS_PUBLISH_FAILED));
    EXPECT_EQ (web->GetPublishErrorText(), "Error code: 401. Unauthenticated.");
    EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty());
    EXPECT_EQ (CountLogLines ("OmbrixWeb - login window requested"), 1);
    // The build comes after the placeholder, so the refusal has to keep it from being sent.
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/9/builds"), 0);
}

// No connection: at the first stage only the log tells (the client's end
// says so for the dialog); at a later stage "no_internet" is queued.
TEST_F (Publish, LostConnectionAtFirstAndLaterStage)
{
    web->SetBaseURLs ("http://127.0.0.1:1", "http://127.0.0.1:1");
    web->PublishModule ({}, NewProduct (WriteModuleFile (100)));
    // Waits for the client's own end mark, since no closing status comes at this stage.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetPublishEnd().isNotEmpty(); }, 15000));
    EXPECT_EQ (web->GetPublishEnd(), OmbrixWeb::publishEndNoConnection);
    EXPECT_TRUE (web->IsPublishIdle());
    // A status that came late would be missed without this pause, and the next line claims that
    // there is none beyond "publish_start".
    SettleWorker();
    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_START, WS_PUBLISH_FAILED, WS_NO_INTERNET }), juce::StringArray { WS_PUBLISH_START });
    EXPECT_EQ (CountLogLines ("Bad request for publish -> Possibly bad access token or no internet"), 1);

    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    recorder.names.clear();
    fake.AnswerPublishStages ("31", "https://example.invalid/edit/31");
    // The answer promises 500 bytes and delivers 2. Its status is 200, yet it has to count as a
    // lost connection because the body never arrives whole.
    FakeWebService::TAnswer cut = FakeWebService::Json (200, "{}");
    cut.declaredLength = 500;
    fake.Answer ("POST", "/api/products/31/icon", cut);
    web->PublishModule ({}, NewProduct (WriteModuleFile (100)));
    ASSERT_TRUE (WaitForEnd());
    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_START, WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED, WS_NO_INTERNET }),
               (juce::StringArray { WS_PUBLISH_START, WS_NO_INTERNET }));
    EXPECT_TRUE (web->IsPublishIdle());
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/31/placeholder"), 0);
}

// Cancel while the build trickles out: the transfer stops part way, the
// client reports "no_internet" and is idle; the build never arrives whole.
TEST_F (Publish, CancelStopsAThrottledBuildUpload)
{
    // The new client does not have the login that SetUp gave to the first one, so it is stored
    // again below.
    FreshClient (5000);
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerPublishStages ("44", "https://example.invalid/edit/44");
    fake.ThrottleUpload ("POST", "/api/products/44/builds", 16384, 20);
    // 12 MiB is 768 times the 16384 given to the throttle, so the upload lasts long enough to be
    // cancelled in the middle.
    const size_t size = 12 * 1024 * 1024;
    web->PublishModule ({}, NewProduct (WriteModuleFile (size)));

    // Bytes of the build at the service prove that the last stage has begun; a cancel before that
    // would test another stage.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.BodyBytesArrived ("POST", "/api/products/44/builds") > 0; }, 15000));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return web->publishProgress.load() > 0.75; }, 15000)) << "the last quarter fills";
    EXPECT_LT (web->publishProgress.load(), 1.0);
    // The cancel is only a flag: the client has to notice it during the transfer, so the end is
    // waited for.
    web->publishCancelRequested = true;
    ASSERT_TRUE (WaitForEnd());

    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_SUCCESS, WS_NO_INTERNET, WS_DONE }), juce::StringArray { WS_NO_INTERNET });
    EXPECT_TRUE (web->IsPublishIdle());
    EXPECT_FALSE (web->IsPublishFinished());
    SettleWorker();
    // The service counts a request once its body is whole, so this stays 0 although bytes of it
    // have arrived.
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/44/builds"), 0);
    EXPECT_LT (fake.BodyBytesArrived ("POST", "/api/products/44/builds"), (juce::int64) size);

    // Cancel while idle changes nothing.
    recorder.names.clear();
    // With no publication running, the flag must not bring up a status.
    web->publishCancelRequested = true;
    SettleWorker();
    EXPECT_TRUE (recorder.names.isEmpty());
}

// A second publish while the first waits for its answer replaces it: the
// first answer is never read, and one publication goes out whole.
TEST_F (Publish, ASecondPublishReplacesTheFirst)
{
    // The longer limit leaves room for the 1500 ms delay below, so the first publication ends by
    // being replaced and not by a time-out.
    FreshClient (5000);
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerPublishStages ("61", "https://example.invalid/edit/61");
    // The answer depends on the body: just the creation that carries the name "first" is held
    // back, and the second gets its answer at once.
    auto slow = [this] (const FakeWebService::TRequest& request)
    {
        auto answer = FakeWebService::Json (201, R"({"data": {"id": "61", "edit_url": "https://example.invalid/edit/61"}})");
        if (request.BodyText().contains ("\"first\""))
            answer.delayMs = 1500;
        return answer;
    };
    // Set after the stages so that it replaces their answer for the creation; the upload answers
    // stay as they were.
    fake.Answer ("POST", "/api/products", slow);
    auto first = NewProduct (WriteModuleFile (100));
    first.name = "first";
    web->PublishModule ({}, first);
    // The second publish has to come while the first creation is at the service; sooner, the first
    // might not have been sent at all.
    ASSERT_TRUE (fake.WaitForRequests ("POST", "/api/products", 1));
    auto second = first;
    second.name = "second";
    web->PublishModule ({}, second);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED, WS_NO_INTERNET }));
    // Lets the delayed work settle, so that a second closing status from the first publication
    // would show in the list.
    SettleWorker();
    EXPECT_EQ (StatusesAmong ({ WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED, WS_NO_INTERNET }), juce::StringArray { WS_PUBLISH_SUCCESS });
    const auto creates = fake.RequestsTo ("POST", "/api/products");
    ASSERT_EQ (creates.size(), 2u);
    EXPECT_TRUE (creates[1].BodyText().contains ("\"second\""));
    // Both creations reached the service and both answers name product 61, so a count of one shows
    // that only one of them was carried on.
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/61/icon"), 1);
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/61/builds"), 1);
}
