/*
 * Checks that the curve control reads its double-click flag live from the process-wide preferences
 * and, without an instance, answers true and creates none.
 */
#include "host/prefs/OmbrixPrefs.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include <gtest/gtest.h>

TEST (CurveDoubleClickSetting, TheCurveReadsTheHostSettingOfTheProcessWideInstance)
{
    juce::ScopedJuceInitialiser_GUI gui;
    EXPECT_TRUE (OmbrixCurveControl::DoubleClickToEdit());   // the setting's default while no settings exist

    auto* prefs = OmbrixPrefs::GetInstance();
    const bool saved = prefs->settings.DoubleClickToEdit;
    // False differs from the fallback, so a control that ignored the instance would fail here.
    prefs->settings.DoubleClickToEdit = false;
    EXPECT_FALSE (OmbrixCurveControl::DoubleClickToEdit());
    prefs->settings.DoubleClickToEdit = true;
    EXPECT_TRUE (OmbrixCurveControl::DoubleClickToEdit());

    prefs->settings.DoubleClickToEdit = saved;
    OmbrixPrefs::DeleteInstance();
    EXPECT_FALSE (OmbrixPrefs::HasInstance());
    EXPECT_TRUE (OmbrixCurveControl::DoubleClickToEdit());
    // Catches a read that creates the instance, which the check of the value alone could miss.
    EXPECT_FALSE (OmbrixPrefs::HasInstance());
}
