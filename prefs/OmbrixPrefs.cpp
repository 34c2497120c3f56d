/*
 * Keeps one process-wide object that loads the host's settings when it is made and writes them
 * back when it is deleted. HostKeys builds a table of rows that tie file keys to fields, and
 * LoadSettings and SaveSettings walk that same table, so a new stored setting needs a field and a
 * row. Loading ends by moving old module properties to their store and switching the host log as
 * the settings say. The object owns that log while the process logger is given a plain pointer to
 * it, so the pointer must be withdrawn before the log goes.
 */
#include "prefs/OmbrixPrefs.h"
#include "web/client/SharedLoginFile.h"
#include "runtime/rack/CableMgr.h"
#include "prefs/HostLogFiles.h"
#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlInputCheck.h"
#include "platform/CompanyDataFolder.h"
#include "platform/ShutdownRelease.h"
#include "web/catalog/ModulePropertiesStore.h"
#include <cmath>
#include <map>

int HostInstanceCount = 0;

namespace
{
    // Still null while the constructor runs, so nothing the constructor reaches may call
    // GetInstance: it would start to build a second object.
    OmbrixPrefs* thePrefs = nullptr;
    // The process-wide instance that no owner deleted goes (saving its
    // settings) with the framework's shutdown.
    ShutdownRelease* prefsAtShutdown = nullptr;

    const char* const lastPresetPrefix = "last-preset-";

    juce::PropertiesFile::Options HostFileOptions()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Ombrix Modular";
        o.filenameSuffix = ".settings";
        o.folderName = "Ombrix/Settings";
        o.osxLibrarySubFolder = "Application Support";
        o.commonToAllUsers = false;
        o.ignoreCaseOfKeyNames = false;
        o.doNotSave = false;
        // With 0 the framework writes the file as soon as a value changes, which is why
        // SaveSettings and the migration end without a save call. A negative value would need one
        // added.
        o.millisecondsBeforeSaving = 0;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.processLock = nullptr;
        return o;
    }

    bool IsStandalone()
    {
        // True in a program with its own application object, false when loaded as a plugin. It
        // decides which window size rows apply.
        return juce::JUCEApplicationBase::isStandaloneApp();
    }

}

juce::PropertiesFile::Options OmbrixPrefs::GetHostFileOptions()
{
    return HostFileOptions();
}

int GetHostInstanceCount()
{
    return HostInstanceCount;
}

// Lets a caller look at the settings without creating them in a process that has no host. With a
// count of 1 or more GetInstance may still create them, which reads the file and can start the
// log. The pointer becomes invalid with DeleteInstance.
HostSettings* GetOmbrixSettingsIfActive()
{
    if (HostInstanceCount <= 0)
        return nullptr;
    return &OmbrixPrefs::GetInstance()->settings;
}

void ApplyHostCablePrefs (CableMgr& layer)
{
    layer.ApplyCablePrefs (OmbrixPrefs::GetInstance()->settings.cables);
}

OmbrixPrefs::OmbrixPrefs()
    : fileHolder (std::make_unique<SettingsFileHolder>())
{
    // The holder has to know the file's name and folder before LoadSettings asks it for the file.
    fileHolder->SetStorageParameters (HostFileOptions());
    LoadSettings();
}

OmbrixPrefs::~OmbrixPrefs()
{
    // Saving needs the file holder, and the log stays open until saving is done, so the order of
    // these three steps matters.
    SaveSettings();
    StopHostLog();
    fileHolder.reset();
}

// The first call does real work: it reads the file, may migrate module properties and may open a
// log. Later calls return the same object until DeleteInstance.
OmbrixPrefs* OmbrixPrefs::GetInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (thePrefs == nullptr)
    {
        thePrefs = new OmbrixPrefs();
        if (prefsAtShutdown == nullptr)
            prefsAtShutdown = new ShutdownRelease ([] {
                // Cleared first, so that DeleteInstance hands Dismiss a null pointer and not the
                // object whose callback is running.
                prefsAtShutdown = nullptr;
                OmbrixPrefs::DeleteInstance();
            });
    }
    return thePrefs;
}

// Works without an instance too, since deleting null does nothing. The pointer is cleared after
// the destructor has run, so a GetInstance call made during the final save still finds this object
// and does not build another.
void OmbrixPrefs::DeleteInstance()
{
    delete thePrefs;
    thePrefs = nullptr;
    ShutdownRelease::Dismiss (prefsAtShutdown);
}

bool OmbrixPrefs::HasInstance()
{
    return thePrefs != nullptr;
}

//==============================================================================
// The host settings file's keys, in their writing order. Each row names the
// field it keeps, what a missing key gives, and the limits of a number read
// back: a value outside them (or not finite) is ignored, reads as the row's
// value for a missing key, or is clamped, as the row says.

namespace
{
    // The first four kinds share the common path in ReadKey and WriteKey. A step brings its own
    // functions, and the missing-key value and limits of its row are not looked at.
    enum class TKind { flag, whole, real, text, step };
    // The standalone and plugin rows are both read and written in that kind of process alone;
    // readOnly rows are read in either and not written.
    enum class TWhen { always, standalone, plugin, readOnly };
    // With limits 0 to 1 and a stored 1.7, ignored leaves the field as it is, readsAsAbsent sets
    // the row's absent value and clamped sets 1.
    enum class TOutside { ignored, readsAsAbsent, clamped };

    // The order of the members matters: Key, CableKey, Step and the library view rows fill this
    // struct by position, so a new member belongs after the ones they name.
    struct THostKey
    {
        juce::String key;
        TKind kind;
        std::function<juce::var (const HostSettings&)> get;
        std::function<void (HostSettings&, const juce::var&)> set;
        // While true, a missing key leaves the field as it is, which at the first load means its
        // initialiser in HostSettings. When false, the value in absent is set instead.
        bool absentKeepsCurrent = true;
        juce::var absent;
        TWhen when = TWhen::always;
        // These defaults let every finite number pass. The lower end is written as minus max
        // because min() of a double is the smallest positive normal value, not the most negative.
        double minimum = -std::numeric_limits<double>::max(), maximum = std::numeric_limits<double>::max();
        TOutside outside = TOutside::ignored;
        // Used by step rows. read may be empty, but write may not, as WriteKey calls it without a
        // test.
        std::function<void (HostSettings&, juce::PropertiesFile&)> write, read;
    };

    template <typename Field>
    THostKey Key (const juce::String& key, TKind kind, Field field)
    {
        using Value = std::decay_t<decltype (HostSettings().*field)>;
        // The member pointer is captured by value because the row outlives this call. The cast
        // brings the stored value to the field's own type, for instance a double to the float of
        // LastStandaloneTempo.
        return { key, kind,
                 [field] (const HostSettings& s) { return juce::var (s.*field); },
                 [field] (HostSettings& s, const juce::var& v) { s.*field = static_cast<Value> (v); } };
    }

    template <typename Field>
    THostKey CableKey (const juce::String& key, TKind kind, Field field)
    {
        using Value = std::decay_t<decltype (CableSettings().*field)>;
        // Works as Key does, one level down: the field is a member of s.cables, so the row still
        // takes a whole HostSettings.
        return { key, kind,
                 [field] (const HostSettings& s) { return juce::var (s.cables.*field); },
                 [field] (HostSettings& s, const juce::var& v) { s.cables.*field = static_cast<Value> (v); } };
    }

    THostKey Absent (THostKey row, juce::var value)
    {
        // The row came in by value and goes out changed, so these helpers can be nested around Key
        // in one expression.
        row.absentKeepsCurrent = false;
        row.absent = std::move (value);
        return row;
    }

    THostKey When (THostKey row, TWhen when)
    {
        row.when = when;
        return row;
    }

    THostKey Step (const juce::String& key, std::function<void (HostSettings&, juce::PropertiesFile&)> write,
                   std::function<void (HostSettings&, juce::PropertiesFile&)> read)
    {
        // The key is just a label for a step: neither ReadKey nor WriteKey looks it up, so the two
        // functions must name their file keys themselves.
        THostKey row { key, TKind::step, {}, {} };
        row.write = std::move (write);
        row.read = std::move (read);
        return row;
    }

    // Stored 0, 1, 2 stand for the rotary vertical, horizontal and circular drags.
    const int knobStyles[] = { juce::Slider::RotaryVerticalDrag, juce::Slider::RotaryHorizontalDrag, juce::Slider::Rotary };

    const std::vector<THostKey>& HostKeys()
    {
        // Built on the first call and shared from then on. The lambdas in the rows run long after
        // this builder has returned, so they may capture by value but not by reference.
        static const std::vector<THostKey> rows = []
        {
            using H = HostSettings;
            using B = CableSettings;
            const auto flag = TKind::flag, whole = TKind::whole, real = TKind::real, text = TKind::text;
            std::vector<THostKey> r;

            // Standalone and plugin windows have keys of their own, so resizing one does not
            // change the size stored for the other.
            r.push_back (When (Absent (Key ("WindowWidth", whole, &H::WindowWidth), 1265), TWhen::standalone));
            r.push_back (When (Absent (Key ("WindowHeight", whole, &H::WindowHeight), 700), TWhen::standalone));
            r.push_back (When (Absent (Key ("PluginWindowWidth", whole, &H::PluginWindowWidth), 1265), TWhen::plugin));
            r.push_back (When (Absent (Key ("PluginWindowHeight", whole, &H::PluginWindowHeight), 700), TWhen::plugin));
            r.push_back (Absent (Key ("Showing Perform", flag, &H::ShowingPerform), true));
            r.push_back (Absent (Key ("Showing Library", flag, &H::ShowingLibrary), true));
            r.push_back (Absent (Key ("Showing Cables", flag, &H::ShowingCables), true));
            r.push_back (Absent (Key ("TabPanel Width", whole, &H::TabPanelWidth), 600));

            auto tempo = Absent (Key ("LastStandaloneTempo", real, &H::LastStandaloneTempo), 120.0);
            // A stored 500 or 0 lies outside 1 to 450 and reads as 120, the same as a missing key.
            tempo.minimum = 1.0;
            tempo.maximum = 450.0;
            tempo.outside = TOutside::readsAsAbsent;
            r.push_back (tempo);

            r.push_back (Key ("AddUndoForControls", flag, &H::AddUndoForControls));
            r.push_back (Key ("DoubleClickToEdit", flag, &H::DoubleClickToEdit));
            r.push_back (Key ("DefaultZoom", whole, &H::DefaultZoom));
            r.push_back (Key ("LibraryOnLeft", flag, &H::LibraryOnLeft));
            r.push_back (Key ("HiDefMode", flag, &H::HiDefMode));
            r.push_back (Absent (Key ("MinCabinetWidth", whole, &H::MinCabinetWidth), 600));
            r.push_back (Key ("LoggingOn", flag, &H::LoggingOn));
            r.push_back (Key ("tooltipDelayMils", whole, &H::tooltipDelayMils));
            r.push_back (Key ("bAskToUpdateModules", flag, &H::bAskToUpdateModules));
            r.push_back (Key ("bMouseWheelingOverControlsAdjustsValue", flag, &H::bMouseWheelingOverControlsAdjustsValue));
            r.push_back (Absent (Key ("LastPrefPage", text, &H::LastPrefPage), juce::String()));
            r.push_back (Key ("bUseMultipleThreadsForMixingV2", flag, &H::bUseMultipleThreadsForMixingV2));
            r.push_back (Key ("numThreadsForMixingV2", whole, &H::numThreadsForMixingV2));
            r.push_back (Key ("bProgramChangesChangePresets", flag, &H::bProgramChangesChangePresets));
            r.push_back (Key ("bDelayPlayUntilMeasure", flag, &H::bDelayPlayUntilMeasure));
            r.push_back (Key ("bAutoAlignNewCabinets", flag, &H::bAutoAlignNewCabinets));
            r.push_back (Key ("bShowTooltipsWhenAdjustingAControl", flag, &H::bShowTooltipsWhenAdjustingAControl));
            r.push_back (Key ("bAllowDraggingOfModulesFromAnySpot", flag, &H::bAllowDraggingOfModulesFromAnySpot));
            r.push_back (Key ("bShowTooltipsOnMouseDown", flag, &H::bShowTooltipsOnMouseDown));
            r.push_back (Absent (Key ("bPinPresetDrop", flag, &H::bPinPresetDrop), false));
            r.push_back (Key ("bAskToSavePresets", flag, &H::bAskToSavePresets));
            r.push_back (Key ("bLocalWantsNotifications", flag, &H::bLocalWantsNotifications));
            r.push_back (Key ("bAwaitingMessageFromServer", flag, &H::bAwaitingMessageFromServer));

            r.push_back (Step ("KnobStyle",
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   // A style that is not in the table is stored as 0.
                                   int stored = 0;
                                   for (int i = 0; i < 3; ++i)
                                       if (s.KnobStyle == knobStyles[i])
                                           stored = i;
                                   f.setValue ("KnobStyle", stored);
                               },
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   const int stored = f.getIntValue ("KnobStyle", 0);
                                   // A missing key has already become 0, the vertical drag. Any
                                   // number outside 0 to 2 would index past the array, so it
                                   // leaves the style alone.
                                   if (stored >= 0 && stored <= 2)
                                       s.KnobStyle = knobStyles[stored];
                               }));

            for (int i = 0; i < 3; ++i)
            {
                const auto tab = juce::String (i);
                // The closing false and 0 are absentKeepsCurrent and absent, so a missing key
                // reads as 0. For LibFilterType that replaces the 1 a new HostSettings starts
                // with. The index is captured by value, so each row keeps its own view.
                r.push_back ({ "LibViewType" + tab, whole,
                               [i] (const H& s) { return juce::var (s.libViews[i].LibViewType); },
                               [i] (H& s, const juce::var& v) { s.libViews[i].LibViewType = v; }, false, 0 });
                r.push_back ({ "LibFilterType" + tab, whole,
                               [i] (const H& s) { return juce::var (s.libViews[i].LibFilterType); },
                               [i] (H& s, const juce::var& v) { s.libViews[i].LibFilterType = v; }, false, 0 });
                r.push_back ({ "LibSortType" + tab, whole,
                               [i] (const H& s) { return juce::var (s.libViews[i].LibSortType); },
                               [i] (H& s, const juce::var& v) { s.libViews[i].LibSortType = v; }, false, 0 });
            }

            r.push_back (Absent (Key ("ActiveLibTab", whole, &H::ActiveLibTab), 0));
            // A new HostSettings holds false, but a file without this key reads as true, so the
            // initialiser counts just when no file can be had.
            r.push_back (Absent (Key ("LoadLastPresetStandalone", flag, &H::LoadLastPresetStandalone), true));
            r.push_back (Absent (Key ("LastPresetLoadedForStandalone", text, &H::LastPresetLoadedForStandalone), juce::String()));
            // PresetInfo reads and writes its own values and is given the prefix for them, so both
            // directions must pass the same one.
            r.push_back (Step (lastPresetPrefix,
                               [] (H& s, juce::PropertiesFile& f) { s.lastPreset.SaveToProperties (f, lastPresetPrefix); },
                               [] (H& s, juce::PropertiesFile& f) { s.lastPreset.LoadFromProperties (f, lastPresetPrefix); }));

            auto transparency = CableKey ("TransparencyLevel", real, &B::TransparencyLevel);
            // A value out of range moves to the nearer end: 1.7 reads as 1 and -0.2 as 0.
            transparency.minimum = 0.0;
            transparency.maximum = 1.0;
            transparency.outside = TOutside::clamped;
            r.push_back (transparency);
            r.push_back (CableKey ("Antensity", real, &B::Antensity));
            r.push_back (CableKey ("3DCables", flag, &B::b3DCables));
            r.push_back (CableKey ("CableShadows", flag, &B::CableShadows));
            r.push_back (CableKey ("TransButCurModule", flag, &B::TransButCurModule));
            r.push_back (CableKey ("TransButCurJack", flag, &B::TransButCurJack));
            r.push_back (CableKey ("CablesMoveAway", flag, &B::CablesMoveAway));
            r.push_back (Step ("CableColor",
                               [] (H& s, juce::PropertiesFile& f)
                               { f.setValue ("CableColor", juce::String::toHexString ((int) s.cables.CableColor.getARGB())); },
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   // The colour is stored as ARGB in hexadecimal. Without this
                                   // test a missing key would read as 0, which is fully
                                   // transparent, and the cables would vanish.
                                   if (f.containsKey ("CableColor"))
                                       s.cables.CableColor = juce::Colour ((juce::uint32) f.getValue ("CableColor").getHexValue32());
                               }));
            r.push_back (CableKey ("AnimateCables", flag, &B::AnimateCables));
            r.push_back (CableKey ("RandomCableColor", flag, &B::RandomCableColor));
            r.push_back (CableKey ("CableThickness", real, &B::CableThickness));
            r.push_back (CableKey ("HideCablesDuringModuleDrag", flag, &B::HideCablesDuringModuleDrag));
            r.push_back (CableKey ("bDoJackPlatterAnimations", flag, &B::bDoJackPlatterAnimations));

            r.push_back (Step ("RecordingFolder",
                               [] (H& s, juce::PropertiesFile& f) { f.setValue ("RecordingFolder", s.RecordingFolder); },
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   // Reading has a side effect: the folder is created during
                                   // loading, so it normally exists before anything is recorded. A
                                   // missing key gives "Ombrix Modular" in the documents folder.
                                   s.RecordingFolder = f.getValue ("RecordingFolder",
                                                                   PlatformFolders::ChildOf (PlatformFolders::GetDocumentsFolder().getFullPathName(),
                                                                                             "Ombrix Modular").getFullPathName());
                                   // A juce::File has to be made from an absolute path. A relative
                                   // or empty text stays in the setting, but no folder is made for
                                   // it.
                                   if (juce::File::isAbsolutePath (s.RecordingFolder))
                                       juce::File (s.RecordingFolder).createDirectory(); // a failure here is not fatal
                               }));
            r.push_back (Key ("bShowVariations", flag, &H::bShowVariations));
            r.push_back (Step ("lastAutoCheckTime",
                               [] (H& s, juce::PropertiesFile& f) { f.setValue ("lastAutoCheckTime", s.lastAutoCheckTime.toISO8601 (true)); },
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   auto checkTime = f.getValue ("lastAutoCheckTime");
                                   // A missing or empty text leaves the time as it was, which is 0
                                   // at the first load.
                                   if (checkTime.isNotEmpty())
                                       s.lastAutoCheckTime = juce::Time::fromISO8601 (checkTime);
                               }));
            r.push_back (Absent (Key ("lastVersionUsed", text, &H::lastVersionUsed), juce::String()));
            // Written empty; reading it moves the module properties of older
            // versions to their store (OmbrixPrefs::MigrateModuleProperties).
            r.push_back (Step ("propertiesForModulesCount",
                               [] (H&, juce::PropertiesFile& f) { f.setValue ("propertiesForModulesCount", juce::String()); },
                               {}));

            r.push_back (Step ("libpref",
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   // The text is kept to one line without an XML header because it
                                   // is stored as a value inside the settings file.
                                   for (int i = 0; i < s.libPrefTrees.size(); ++i)
                                       if (auto xml = s.libPrefTrees.getReference (i).createXml())
                                           f.setValue ("libpref" + juce::String (i),
                                                       xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
                               },
                               [] (H& s, juce::PropertiesFile& f)
                               {
                                   // A text that gives no valid tree skips its index and leaves
                                   // the tree there as it was, so the other trees keep their
                                   // positions.
                                   for (int i = 0; i < 3; ++i)
                                   {
                                       auto xml = XmlInputCheck::Parse (f.getValue ("libpref" + juce::String (i)));
                                       if (xml == nullptr)
                                           continue;
                                       auto tree = juce::ValueTree::fromXml (*xml);
                                       if (! tree.isValid())
                                           continue;
                                       if (i < s.libPrefTrees.size())
                                           s.libPrefTrees.set (i, tree);
                                       else
                                           s.libPrefTrees.add (tree);
                                   }
                               }));

            // These two take effect when the file holds them, but saving passes them over, so a
            // value in the file stays as it was put there.
            r.push_back (When (Absent (Key ("UseTestServer", flag, &H::UseTestServer), false), TWhen::readOnly));
            r.push_back (When (Absent (Key ("CabinetTheme", text, &H::CabinetTheme), "Mahogany Wood"), TWhen::readOnly));
            return r;
        }();
        return rows;
    }

    // Read-only rows count as applying, because loading must read them; SaveSettings leaves them
    // out with a test of its own.
    bool AppliesHere (const THostKey& row)
    {
        if (row.when == TWhen::standalone)
            return IsStandalone();
        if (row.when == TWhen::plugin)
            return ! IsStandalone();
        return true;
    }

    void WriteKey (const THostKey& row, HostSettings& s, juce::PropertiesFile& f)
    {
        if (row.kind == TKind::step)
            row.write (s, f);
        else
            f.setValue (row.key, row.get (s));
    }

    void ReadKey (const THostKey& row, HostSettings& s, juce::PropertiesFile& f)
    {
        if (row.kind == TKind::step)
        {
            // A step may have no reader, as propertiesForModulesCount shows, and calling an empty
            // std::function throws.
            if (row.read)
                row.read (s, f);
            return;
        }

        if (! f.containsKey (row.key))
        {
            if (! row.absentKeepsCurrent)
                row.set (s, row.absent);
            return;
        }

        switch (row.kind)
        {
            case TKind::flag:  row.set (s, f.getBoolValue (row.key)); break;
            case TKind::text:  row.set (s, f.getValue (row.key)); break;
            case TKind::whole:
            case TKind::real:
            {
                // Both kinds of number are checked as a double, which holds every int exactly, so
                // one range test serves for both.
                const double value = row.kind == TKind::whole ? (double) f.getIntValue (row.key)
                                                              : f.getValue (row.key).getDoubleValue();
                // Neither NaN nor an infinity passes here. A clamped row turns an infinity into
                // the nearer limit, but a NaN has no nearer limit and is ignored there; a
                // readsAsAbsent row gives its missing-key value for both.
                if (std::isfinite (value) && value >= row.minimum && value <= row.maximum)
                    row.set (s, row.kind == TKind::whole ? juce::var ((int) value) : juce::var (value));
                else if (row.outside == TOutside::readsAsAbsent)
                    row.set (s, row.absent);
                else if (row.outside == TOutside::clamped && ! std::isnan (value))
                    row.set (s, juce::jlimit (row.minimum, row.maximum, value));
                break;
            }
            case TKind::step: break;
        }
    }
}

// When no file can be had, the fields keep their initialisers and no log is started. The log comes
// last because it depends on the LoggingOn value just read, and that value is not remembered again
// since it came from the settings.
void OmbrixPrefs::LoadSettings()
{
    auto* file = fileHolder->GetUserSettings();
    if (file == nullptr)
        return;

    for (const auto& row : HostKeys())
        if (AppliesHere (row))
            ReadKey (row, settings, *file);

    MigrateModuleProperties (*file);
    SetHostLogging (settings.LoggingOn, false);
}

// Older files keep each property as a pair, PropModulesKeys and PropModulesValues followed by the
// same number, and a count beside them. A count that is missing, 0 or empty, as SaveSettings
// writes it, ends the work here.
void OmbrixPrefs::MigrateModuleProperties (juce::PropertiesFile& f)
{
    auto count = f.getIntValue ("propertiesForModulesCount", 0);
    if (count <= 0)
        return;

    // The reference count is asked after this Acquire, so 1 means that nobody else holds the
    // store. No return may be added before the Release below, or the count would stay too high.
    ModulePropertiesStore::Acquire();
    auto* store = ModulePropertiesStore::GetInstance();
    bool soleHolder = store->GetReferenceCount() == 1;

    // A store made just now holds nothing yet; saving it as it is would
    // overwrite the properties its files already keep, so it reads them first.
    if (soleHolder)
        store->Load();

    // The settings' keys go only once the store holds their values on disk:
    // a failed save (or a store another holder saves later) keeps them here.
    // Only the pairs the file holds are visited, whatever count it claims.
    std::map<int, juce::String> indices;
    const juce::String prefix ("PropModulesKeys");
    for (auto& name : f.getAllProperties().getAllKeys())
    {
        // With a count of 3 the numbers 0 to 2 are taken and 3 is passed over. Nine digits at most
        // keep the number within an int. The digits are stored as the file spells them, so that
        // the name of the value can be built from the same text.
        const auto digits = name.substring (prefix.length());
        if (name.startsWith (prefix) && digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789")
            && digits.getIntValue() < count)
            indices[digits.getIntValue()] = digits;
    }
    juce::StringArray moved;
    for (auto& index : indices)
    {
        auto keyName = prefix + index.second;
        auto valueName = "PropModulesValues" + index.second;
        auto key = f.getValue (keyName);
        auto value = f.getValue (valueName);
        if (key.isEmpty() || value.isEmpty())
            continue;

        // The split is at the first dash, so "A-B-C" gives "A" and "B-C". A key without a dash, or
        // with one at its start, has no first part and is not passed to the store.
        auto dash = key.indexOfChar ('-');
        if (dash > 0)
            store->SetModuleProperty (key.substring (0, dash), key.substring (dash + 1), value);
        moved.add (keyName);
        moved.add (valueName);
    }

    // With another holder Save is not called at all and the result is false, so nothing is removed
    // from the settings.
    const bool saved = soleHolder && store->Save();
    ModulePropertiesStore::Release();
    if (! saved)
    {
        LogLine ("Module properties kept in the host settings: the store was not saved");
        return;
    }
    for (auto& name : moved)
        f.removeValue (name);
    f.removeValue ("propertiesForModulesCount");
}

// Writes the fields as they are now, in the order of the table. Without a holder or a file it
// returns with nothing written and tells the caller nothing.
void OmbrixPrefs::SaveSettings()
{
    if (fileHolder == nullptr)
        return;
    fileHolder->OpenFiles();
    auto* file = fileHolder->GetUserSettings();
    if (file == nullptr)
        return;

    for (const auto& row : HostKeys())
        if (AppliesHere (row) && row.when != TWhen::readOnly)
            WriteKey (row, settings, *file);
}

// Loading, saving and switching the log do not send this; code that changes settings others depend
// on has to call it.
void OmbrixPrefs::SendPrefsChanged()
{
    sendActionMessage ("Prefs_Changed");
}

// Switches the log and, with remember, the setting as well. The return value is the state asked
// for, not proof that a log of our own is running.
bool OmbrixPrefs::SetHostLogging (bool on, bool remember)
{
    if (on)
    {
        // A log already running (the designer's, the test client's or our own) stays as it is.
        if (GetProcessLogger() == nullptr)
            StartHostLog();
    }
    else
    {
        StopHostLog();
    }

    if (remember)
        settings.LoggingOn = on;
    return on;
}

void OmbrixPrefs::StartHostLog()
{
    auto folder = HostLogFiles::GetLogsFolder();
    // Pruning comes before the new file exists, so 19 old logs and the new one make 20, unless
    // some could not be deleted.
    HostLogFiles::PruneOldLogs (folder, 19);

    auto file = folder.getChildFile (HostLogFiles::GetLogFileName (juce::Time::getCurrentTime()));
    hostLogger = std::make_unique<TimeStampLogger> (file, "Ombrix firing up - caution!");
    // The process logger gets a plain pointer while hostLogger keeps the ownership; StopHostLog
    // relies on that.
    InstallProcessLogger (hostLogger.get());

    for (auto& line : HostLogFiles::GetBannerLines())
        hostLogger->logMessage (line);
}

void OmbrixPrefs::StopHostLog()
{
    // Only a log this switch started is stopped; the process logger of the
    // designer or the test client belongs to its controller.
    if (hostLogger == nullptr)
        return;
    // Somebody else may have installed another logger since, which must stay. Ours has to be
    // withdrawn before the reset below, or later log lines would go to a deleted object.
    if (GetProcessLogger() == hostLogger.get())
        InstallProcessLogger (nullptr);
    hostLogger.reset();
}

namespace
{
    // Whether the folder lies inside the user's own folders: the home (a real
    // folder other than the root) or an absolute XDG_CONFIG_HOME. With HOME
    // set but empty the data folder would be "/.config/...", which is no one's.
    bool LiesInUsersFolders (const juce::File& folder)
    {
        // This folder counts by itself, even outside the home, and the data folder may be the same
        // folder or lie below it.
        const auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        if (config.isNotEmpty() && juce::File::isAbsolutePath (config))
        {
            const juce::File configFolder (config);
            if (folder == configFolder || folder.isAChildOf (configFolder))
                return true;
        }
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // Any absolute path lies below the root, so a home of "/" would let every folder pass the
        // test at the end.
        if (home == juce::File() || home.getParentDirectory() == home || ! home.isDirectory())
            return false;
        return folder.isAChildOf (home);
    }
}

// Returns true when there is nothing to delete, and false when the folder lies elsewhere or some
// part of it could not be removed.
bool OmbrixPrefs::DeleteLogsFolder()
{
    const auto logs = PlatformFolders::ChildOf (GetOmbrixDataFolder (false), "Logs");
    // Checked before anything is touched, because the deletion below takes the whole tree. The
    // test is made on the company folder, from which the logs path is built.
    if (! LiesInUsersFolders (juce::File (GetCompanyDataFolder (false))))
    {
        LogLine ("Log files not cleared: " + logs.getFullPathName() + " lies outside the user's folders");
        return false;
    }
    if (! logs.isDirectory())
        return true;
    return logs.deleteRecursively();
}

void OmbrixPrefs::ClearLogs()
{
    // Copied first, since the next call overwrites the setting with false. The log is closed
    // before its folder goes, and if logging was on, a new log is started afterwards.
    auto wasOn = settings.LoggingOn;
    SetHostLogging (false, true);
    DeleteLogsFolder();
    SetHostLogging (wasOn, true);
}

juce::String OmbrixPrefs::GetOmbrixDataFolder (bool common)
{
    const auto folder = PlatformFolders::ChildOf (GetCompanyDataFolder (common), "Ombrix");
    // The result ends in a separator, so callers can append a name directly. Without the test an
    // empty folder would turn into "/" alone, the root.
    return folder == juce::File() ? juce::String() : folder.getFullPathName() + juce::File::getSeparatorString();
}

juce::String OmbrixPrefs::GetMakerDataFolder()
{
    // Unlike GetOmbrixDataFolder, this gives the path without a separator at its end.
    return PlatformFolders::ChildOf (GetCompanyDataFolder (false), "ZorvikAudio").getFullPathName();
}

bool OmbrixPrefs::HasMachineLevelLogin()
{
    return SharedLoginFile::HasMachineLevelFile();
}
