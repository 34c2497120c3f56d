#pragma once

#include "platform/JuceIncludes.h"

// The names with which the web client announces what it does, sent as
// action messages through its broadcaster and compared by text. Names that
// end in an underscore carry an id behind them and are recognised by
// containment; the id is what remains. Every unit has its own copies.

static const juce::String WS_LOGGING_IN = "logging_in";
static const juce::String WS_LOGGED_IN = "logged_in";
static const juce::String WS_LOGIN_FAILED = "login_failed";
static const juce::String WS_NO_INTERNET = "no_internet";
// The service answered, but with nothing the client can read (no strict
// JSON, no account, no token): not a refusal of the credentials.
static const juce::String WS_ANSWER_UNREADABLE = "answer_unreadable";
// The user closed the login window without logging in: whatever waited for
// the log-in gives up.
static const juce::String WS_LOGIN_CANCELLED = "login_cancelled";
static const juce::String WS_VERIFYING_LOGIN = "verifying_login";
static const juce::String WS_LOGGED_IN_VIA_TOKEN_CHECK = "logged_in_via_token_check";
static const juce::String WS_REFRESHING_FROM_SERVER = "refreshing_from_server";
static const juce::String WS_GOT_USER_INFO = "got_user_info";
static const juce::String WS_USER_GET_PRODUCTS = "user_getProducts";
static const juce::String WS_USER_GET_PRODUCTS_SUCCESS = "user_getProducts_success";
static const juce::String WS_USER_GET_PRODUCTS_FAIL = "user_getProducts_fail";
static const juce::String WS_CATALOG_GET_INFO = "catalog_getInfo";
static const juce::String WS_CATALOG_GET_INFO_SUCCESS = "catalog_getInfo_success";
static const juce::String WS_CATALOG_GET_INFO_FAIL = "catalog_getInfo_fail";
static const juce::String WS_PREPARING_MODULES = "preparing_Modules_"; // sent without an id
static const juce::String WS_DOWNLOADING_IMAGE = "downloading_image";
static const juce::String WS_DOWNLOADING_SOUND = "downloading_sound";
static const juce::String WS_DOWNLOADING_ITEM = "downloading_item";
static const juce::String WS_DONE = "done";
static const juce::String WS_DOWNLOADED_IMAGE = "downloaded_image_";
static const juce::String WS_DOWNLOADED_SOUND = "downloaded_sound_";
static const juce::String WS_DOWNLOADED_FILE = "downloaded_file_";
static const juce::String WS_ALL_PRODUCT_DOWNLOADS_DONE = "all_product_downloads_done";
static const juce::String WS_PUBLISH_START = "publish_start";
static const juce::String WS_PUBLISH_SUCCESS = "publish_success";
static const juce::String WS_PUBLISH_FAILED = "publish_failed";
static const juce::String WS_REVIEW_PRODUCT = "review_Product_";
static const juce::String WS_NOTIFICATIONS_RECEIVED = "notifications_received";
static const juce::String WS_SAVED_PRESET = "saved_preset";

// Query fragments added to the catalog, library and prepare addresses: the
// server interface version this client speaks and the product family asked for.
static const juce::String WS_SERVER_API = "server_api=" + juce::String (2);
static const juce::String WS_ECOSYSTEM_ID = "ecosystem_id=" + juce::String (1);

// The resource kind names, by kind index.
static const juce::String WS_RESOURCE_KINDS[5] = { "", "image", "color", "data", "audio" };

// The preset store's names.
static const juce::String WS_PDB_UPDATE_EVERYTHING = "pdb_update_everything";
static const juce::String WS_USER_PRESETS = "User Presets";
static const juce::String WS_MODULE_PRESETS = "__Module_Presets__";

// Whether a message is the name that carries an id, and the id it carries.
inline bool IsWebStatusWithId (const juce::String& message, const juce::String& name)
{
    return message.contains (name);
}

inline juce::String WebStatusId (const juce::String& message, const juce::String& name)
{
    return message.replaceFirstOccurrenceOf (name, {});
}
