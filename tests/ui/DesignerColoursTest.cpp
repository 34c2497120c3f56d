#include "ui/widgets/CIxoTableListBox.h"
#include <gtest/gtest.h>

namespace
{
juce::uint32 RowGround (CIxoTableListBox& table, int row, bool selected)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    table.model.paintRowBackground (g, row, 8, 8, selected);
    return image.getPixelAt (4, 4).getARGB();
}
}

// Under a look and feel that sets none of the designer's ids (the framework's
// own, as a dialog or a test may use), a designer table paints its rows in the
// designer's colours instead of the black the framework answers.
TEST (DesignerColours, ATableUnderAnotherLookAndFeelPaintsTheDesignersRows)
{
    juce::LookAndFeel_V4 plain;
    CIxoTableListBox table;
    table.setLookAndFeel (&plain);
    table.AddColumn ("Name", 1, 100, 20, CIxoTableListBox::TextColumn);
    table.AddRow (juce::Uuid());
    table.AddRow (juce::Uuid());

    EXPECT_EQ (RowGround (table, 0, false), 0xff282828u);
    EXPECT_EQ (RowGround (table, 1, false), 0xff363636u);
    EXPECT_EQ (RowGround (table, 0, true), 0xfffee600u);

    // A colour the table or its look and feel sets still wins.
    table.setColour (CIxoTableListBox::rowBackgroundColourId, juce::Colour (0xff102030));
    EXPECT_EQ (RowGround (table, 0, false), 0xff102030u);
    table.setLookAndFeel (nullptr);
}
