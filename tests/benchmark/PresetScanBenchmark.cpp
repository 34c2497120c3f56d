// The preset database's scanner and its list reads over 10,000 preset files
// (20 collections of 25 categories of 20 presets), each against a bare
// baseline measured in the same run:
//
//   preset_scan_benchmark [rounds]
//
// - first pass: the scanner's pass over folders with no database yet, against
//   loading the same files and reading their trees with the bounded reader
//   in a plain loop (goal 2 or less);
// - second pass, nothing changed: against a plain recursive listing of the
//   same files with their modification times (goal 2 or less);
// - reading every node's PresetInfo, a category at a time as the list
//   rebuild reads them: against copying the same properties out of the same
//   trees in a plain loop (goal 1.5 or less).
// The two sides of each pair run one after the other, their order swapping
// every round; prints the medians in milliseconds and the
// ratios. Exits 1 when a pass does not find every preset.

#include "BenchmarkTimes.h"
#include "prefs/presetdb/PresetDB.h"
#include "platform/ValueTreeReader.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using BenchmarkTimes::Median;
using BenchmarkTimes::Now;
constexpr int collectionCount = 20, categoryCount = 25, presetsPerCategory = 20;

juce::Array<juce::File> LayOut (const juce::File& root)
{
    juce::Array<juce::File> files;
    for (int c = 0; c < collectionCount; ++c)
        for (int k = 0; k < categoryCount; ++k)
        {
            const auto folder = root.getChildFile ("Collection " + juce::String (c)).getChildFile ("Category " + juce::String (k));
            folder.createDirectory();
            for (int p = 0; p < presetsPerCategory; ++p)
            {
                juce::ValueTree main ("main");
                main.setProperty ("presetName", "Preset " + juce::String (p), nullptr);
                main.setProperty ("presetType", 1 + p % 3, nullptr);
                main.setProperty ("optionalKeywords", "warm soft", nullptr);
                main.setProperty ("preset_File_Version", 2, nullptr);
                juce::ValueTree cabinet ("cabinet_0");
                cabinet.setProperty ("data", juce::MemoryBlock (2048, true), nullptr);
                main.appendChild (cabinet, nullptr);
                juce::ValueTree snapshots ("snapshots");
                snapshots.setProperty ("num-snaps", 1, nullptr);
                snapshots.appendChild (juce::ValueTree ("snapshot_0").setProperty ("name", "Soft", nullptr), nullptr);
                main.appendChild (snapshots, nullptr);
                const auto file = folder.getChildFile ("Preset " + juce::String (p) + ".ombrixpreset");
                juce::FileOutputStream out (file);
                main.writeToStream (out);
                files.add (file);
            }
        }
    return files;
}

int CountPresets (PresetDB& db)
{
    int total = 0;
    for (int c = 0; c < db.GetNumCollections(); ++c)
        for (int k = 0; k < db.GetNumCategories (c); ++k)
            total += db.GetNumPresets (c, k);
    return total;
}
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    const auto home = BenchmarkTimes::MakeHome ("/tmp/trellane-preset-bench-XXXXXX");
    if (home == juce::File())
        return 1;
    // The scanner's log lines go to a file, as in the test client.
    juce::FileLogger logger (home.getChildFile ("scan.log"), "preset scan benchmark");
    juce::Logger::setCurrentLogger (&logger);
    const juce::File root (PresetDB::GetDefaultUserPresetFolder());
    root.createDirectory();
    const auto files = LayOut (root);
    const int expected = files.size();

    std::vector<double> firstPass, readLoop, secondPass, listing, infos, copies;
    bool complete = true;
    int sink = 0;
    for (int round = 0; round < rounds; ++round)
    {
        // Each pair of sides runs in turn, the order swapping every round, so
        // that a change of the machine's load reaches both alike.
        const bool baseFirst = round % 2 != 0;
        auto pair = [baseFirst] (const std::function<void()>& ours, const std::function<void()>& bare)
        {
            if (baseFirst)
            {
                bare();
                ours();
            }
            else
            {
                ours();
                bare();
            }
        };

        // The first pass: no database file yet, every file read.
        std::unique_ptr<PresetDB> db;
        pair ([&]
              {
                  for (auto& entry : juce::RangedDirectoryIterator (root, false, "*.presetdb"))
                      entry.getFile().deleteFile();
                  db = std::make_unique<PresetDB>();
                  const double start = Now();
                  db->ScanAllFolders();
                  firstPass.push_back (Now() - start);
              },
              [&]
              {
                  const double start = Now();
                  for (auto& file : files)
                  {
                      juce::MemoryBlock bytes;
                      file.loadFileAsData (bytes);
                      sink += ValueTreeReader::Read (bytes).getNumProperties();
                  }
                  readLoop.push_back (Now() - start);
              });

        // Nothing changed since.
        pair ([&]
              {
                  const double start = Now();
                  db->ScanAllFolders();
                  secondPass.push_back (Now() - start);
                  complete = complete && CountPresets (*db) == expected;
              },
              [&]
              {
                  const double start = Now();
                  for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.ombrixpreset"))
                      sink += (int) (entry.getModificationTime().toMilliseconds() & 1);
                  listing.push_back (Now() - start);
              });

        // Every node's record, then the same properties copied bare.
        pair ([&]
              {
                  const double start = Now();
                  std::vector<PresetInfo> records;
                  for (int c = 0; c < db->GetNumCollections(); ++c)
                      for (int k = 0; k < db->GetNumCategories (c); ++k)
                      {
                          db->GetPresetInfos (c, k, records);
                          for (const auto& info : records)
                              sink += info.presetType;
                      }
                  infos.push_back (Now() - start);
              },
              [&]
              {
                  const double start = Now();
                  for (int c = 0; c < db->GetNumCollections(); ++c)
                  {
                      const auto record = db->GetCollection (c);
                      for (const auto& category : record.presetTree)
                          for (const auto& node : category)
                          {
                              PresetInfo info;
                              info.collection = record.name;
                              info.category = category.getType().toString();
                              info.name = info.displayName = node["displayName"].toString();
                              info.location = node["location"].toString();
                              info.keywords = node["optionalKeywords"].toString();
                              info.presetID = node["id"].toString();
                              info.presetType = node["presetType"];
                              if (auto* names = node["snaps"].getArray())
                                  for (auto& name : *names)
                                      info.snapshotNames.add (name.toString());
                              info.bIsDeletedFactoryPreset = node["bFakeDeleted"];
                              sink += info.presetType;
                          }
                  }
                  copies.push_back (Now() - start);
              });
    }
    juce::Logger::setCurrentLogger (nullptr);
    home.deleteRecursively();

    const double first = Median (firstPass), read = Median (readLoop), second = Median (secondPass),
                 list = Median (listing), info = Median (infos), copy = Median (copies);
    std::printf ("preset files: %d in %d collections, %d rounds\n", expected, collectionCount, rounds);
    std::printf ("first pass        %8.1f ms   bounded reads   %8.1f ms   ratio %.2f (goal <= 2)\n", first, read, first / read);
    std::printf ("unchanged pass    %8.1f ms   listing + dates %8.1f ms   ratio %.2f (goal <= 2)\n", second, list, second / list);
    std::printf ("preset records    %8.1f ms   plain copies    %8.1f ms   ratio %.2f (goal <= 1.5)\n", info, copy, info / copy);
    if (! complete)
        std::printf ("ERROR: a pass did not list all %d presets\n", expected);
    return complete && sink != -1 ? 0 : 1;
}
