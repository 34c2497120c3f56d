/*
 * Holds the process-wide default list style and derives drop-down sizes from it at each call, so a
 * replaced style takes effect at once.
 */
#include "ui/lookandfeel/ListboxAppearance.h"

namespace
{
ListboxAppearance& DefaultStyle()
{
    static ListboxAppearance style;
    return style;
}
}

ListboxAppearance GetDefaultDropdownStyle()
{
    return DefaultStyle();
}

void SetDefaultDropdownStyle (const ListboxAppearance& style)
{
    DefaultStyle() = style;
}

int GetDropdownRowHeight (int iconHeight)
{
    auto style = GetDefaultDropdownStyle();
    // With a font height of 14 and the default margins, a text row is 14 + 4 = 18 high, and a row
    // with a 32 pixel icon is 14 + 8 + 12 + 8 + 32 = 74.
    if (iconHeight <= 0)
        return (int) style.fontHeight + 2 * style.verticalMargin;
    return (int) style.fontHeight + style.textBottomMargin + style.iconTopMargin + style.iconTextGap + iconHeight;
}

int GetDropdownColumnWidth (int textWidth, int iconWidth)
{
    return juce::jmax (textWidth, iconWidth) + 2 * GetDefaultDropdownStyle().horizontalMargin;
}
