/*
 * Builds the learn button and the mapping table and ties both to the manager, which serves as the
 * table's model and is asked for the learn state, so the tab keeps no copy of it. A click flips
 * that state, and a change message from the manager makes the tab read it again. The destructor
 * takes back the registrations that the constructor made.
 */
#include "runtime/rack/mapping/ControllerMapTab.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "platform/TranslationTable.h"

ControllerMapTab::ControllerMapTab (ControlMappingManager& manager, OmbrixObjects* record)
    : mappingManager (&manager), objects (record)
{
    learnButton = std::make_unique<juce::TextButton> (Translate ("MIDI Learn"));
    learnButton->setName ("learnButton");
    learnButton->addListener (this);
    addAndMakeVisible (*learnButton);

    controllerTable = std::make_unique<juce::TableListBox> ("controllerTable", &manager);
    auto& header = controllerTable->getHeader();
    const auto names = ControlMappingManager::GetColumnNames();
    const int widths[] = { 160, 80, 120, 45, 45, 45 };
    // Column ids start at 1 because the table header does not accept 0 as an id. There must be a
    // width for each name.
    for (int i = 0; i < names.size(); ++i)
        header.addColumn (names[i], i + 1, widths[i]);
    controllerTable->setRowHeight (36);
    addAndMakeVisible (*controllerTable);
    manager.SetTable (controllerTable.get());
    manager.addChangeListener (this);
    ShowLearnMode();
}

ControllerMapTab::~ControllerMapTab()
{
    mappingManager->removeChangeListener (this);
    // Another table may have been set since, and that one must stay.
    if (mappingManager->GetTable() == controllerTable.get())
        mappingManager->SetTable (nullptr);
    learnButton->removeListener (this);
}

void ControllerMapTab::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void ControllerMapTab::resized()
{
    learnButton->setBounds (4, 8, 120, 28);
    controllerTable->setBounds (4, 44, juce::jmax (0, getWidth() - 8), juce::jmax (0, getHeight() - 48));
}

void ControllerMapTab::ShowLearnMode()
{
    learnButton->setButtonText (Translate (mappingManager->IsLearnMode() ? "Stop Learning" : "MIDI Learn"));
}

void ControllerMapTab::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == mappingManager)
        ShowLearnMode();
}

void ControllerMapTab::buttonClicked (juce::Button* button)
{
    if (button != learnButton.get())
        return;
    const bool turningOn = ! mappingManager->IsLearnMode();
    // The transaction opens before learning starts, so undoable actions performed from then on are
    // not merged with earlier ones. Without a rack the mode still switches.
    if (turningOn)
        if (auto* rack = CabinetMgr::Of (objects))
            rack->GetUndoManager().beginNewTransaction (Translate ("MIDI Learn"));
    mappingManager->SetLearnMode (turningOn);
    ShowLearnMode();
}
