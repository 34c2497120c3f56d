#pragma once

#include "platform/JuceIncludes.h"

// Where the program keeps its files on this system. Every folder getter of the
// program goes through here, so that tests can point the whole program at a
// temporary directory through the environment (HOME, XDG_CONFIG_HOME,
// TRELLANE_COMMON_DATA, TMPDIR).
namespace PlatformFolders
{
    // Where the user's home folder comes from, and why the usual places gave
    // none when they did not.
    struct THome
    {
        enum class TSource { none, environment, passwordDatabase, fallback };
        juce::File folder; // none when no home can be had
        TSource source = TSource::none;
        // For the fallback and for none: why HOME and the password database
        // give no home; for none also why the fallback could not be had.
        juce::String whyNot;
    };

    // The status a program ends with when it has no home folder at all (the
    // system's "configuration error").
    constexpr int noHomeExitStatus = 78;

    // The user's home folder: $HOME when it is an absolute path, else the one
    // the password database gives. A user with neither (a process run under
    // a user id the system does not know, without HOME) gets one fallback
    // for every folder of the user's: the temporary folder's
    // "OmbrixTrellane-home-<uid>", taken as this user's own folder
    // (TakeOwnFolder). None when even that cannot be had.
    THome FindUserHome();
    juce::File GetUserHomeFolder();
    juce::File GetFallbackHomeFolder();

    // The per-user application-data folder: $XDG_CONFIG_HOME, else .config in
    // the home folder; none without a home folder (never the root's).
    juce::File GetUserApplicationDataFolder();

    // The product data root (shared by all users): $TRELLANE_COMMON_DATA when
    // set; else the folder "common" beside the executable when it exists;
    // else /usr/share/ombrix.
    juce::File GetCommonApplicationDataFolder();

    // The running program's own file, read from /proc/self/exe. The
    // framework's answer (currentExecutableFile) names the file that holds
    // the framework's code, which is a shared library in some builds.
    juce::File GetExecutableFile();

    // The user's documents and pictures folders; none without a home folder.
    juce::File GetDocumentsFolder();
    juce::File GetPicturesFolder();

    // The system temporary folder ($TMPDIR, else /tmp).
    juce::File GetTemporaryFolder();

    // Creates a folder of the program's own data. Inside the user
    // application-data folder every folder from there down to it is the
    // program's, and only its owner may enter it (0700): a missing one is
    // created so, and an existing one of this user's that others may enter
    // (made by an earlier version, or by a thread that did not come through
    // here) is tightened; a link on the way is left as it is. Elsewhere the
    // missing folders get the usual permissions. Any thread, whichever asks
    // first. True when the folder exists afterwards.
    bool CreateProgramDataFolder (const juce::File& folder);

    // Creates a folder that only its owner may enter (0700): inside the user
    // application-data folder as CreateProgramDataFolder does; elsewhere a
    // missing folder is created 0700, the folders it needs above it get the
    // usual permissions and an existing folder is left as it is. True when
    // the folder exists afterwards.
    bool CreatePrivateFolder (const juce::File& folder);

    // Takes a folder in a place where others may write too (the temporary
    // folder) as this user's own. A missing folder is created 0700 (and the
    // folders above it with the usual permissions). What is there is opened
    // without following a link and judged as opened, so that nobody can swap
    // it between the look and the answer: it is a folder, this user's, and
    // only its owner may enter it (one of this user's that others may only
    // enter is tightened first; one they could write into is refused, since
    // it may hold their links). False otherwise, with why: a text that names
    // the folder ("folder <path> belongs to another user").
    bool TakeOwnFolder (const juce::File& folder, juce::String* whyNot = nullptr);

    // The same judgement without creating or tightening anything: true when
    // the folder is a folder, not a link, this user's, and of mode 0700.
    bool IsOwnPrivateFolder (const juce::File& folder, juce::String* whyNot = nullptr);

    // A path below a folder, or no file when the folder is empty or not an
    // absolute path, or the name is empty: a name joined to a folder that is
    // not known is never taken from the root or the current directory.
    juce::File ChildOf (const juce::String& folder, const juce::String& relativePath);
    // A file of that name that is not there yet in the folder (the name, then
    // numbered names: the framework's getNonexistentChildFile with numbers in
    // brackets), or no file when the folder is empty or not an absolute path.
    juce::File NewFileIn (const juce::String& folder, const juce::String& prefix, const juce::String& suffix);

    // The file a PropertiesFile with these options is kept in: the user
    // application-data folder (or the common one when the options say so),
    // the options' folder name, and the application name with its suffix.
    juce::File GetPropertiesFileFor (const juce::PropertiesFile::Options& options);
}
