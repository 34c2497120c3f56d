// The rack's perform panel: nine knobs and four buttons, each with an
// editable label under it, that the host maps onto other modules' controls.
// The host does the rest (names, values, saved state); the class only builds
// the panel.
package com.zorvikaudio.performer;

import ombrix.core.*;

public class Performer extends OmbrixModule
{
    static final int[] KNOB_X = { 30, 105, 181, 259, 339, 416, 494, 573, 649 };
    static final int[] KNOB_LABEL_X = { 25, 99, 176, 253, 332, 409, 487, 567, 642 };
    static final int[] BUTTON_X = { 733, 777, 823, 868 };
    static final int[] BUTTON_LABEL_X = { 728, 773, 819, 864 };

    public Performer(long moduleID, OmbrixObjects objects)
    {
        super(moduleID, objects, "Performer", ModuleType.ModuleType_Utility, 12.8);
        for (int n = 1; n <= 9; ++n)
        {
            OmbrixKnob knob = new OmbrixKnob("Knob " + n, "Knob " + n, this, 0.0, 1.0, 0.0);
            Place(knob, KNOB_X[n - 1], 9, 57, 57, "Plastic White");
            knob.SetRingSkin(n <= 5 ? "Solid PC White Blue" : "Solid PC White Green");
            knob.SetKnobParams(215.0, 145.0);
            knob.DisplayValueInPercent(true);
            knob.SetKnobAdjustsRing(true);
            Label("knobText" + n, KNOB_LABEL_X[n - 1], 69);
        }
        for (int n = 1; n <= 4; ++n)
        {
            OmbrixButton button = new OmbrixButton("Button " + n, "Button " + n, this);
            Place(button, BUTTON_X[n - 1], 18, 32, 32, n <= 2 ? "Green Square" : "Red Square");
            button._SetOverlayText("");
            button._ShowOverlay(false);
            button._SetAutoRepeat(false);
            Label("buttonText" + n, BUTTON_LABEL_X[n - 1], 40);
        }
        canBeBypassed = false;
        SetSkin("5e7d3b0b2a6c4f1e9d8c7b6a5f4e3d2c");
    }

    private void Place(OmbrixComponent control, int x, int y, int width, int height, String skin)
    {
        control.SetPosition(x, y);
        control.SetSize(width, height);
        control.SetSkin(skin);
        control.SetWantsMouseNotifications(false);
        AddComponent(control);
    }

    private void Label(String name, int x, int width)
    {
        OmbrixLabel label = new OmbrixLabel(name, name, this, "-");
        label.SetPosition(x, 56);
        label.SetSize(width, 29);
        label.SetJustificationFlags(OmbrixLabel.Justification.Centered);
        label.SetEditable(false, true);
        label.SetTextColor(255, 255, 255, 255);
        label.SetBackgroundColor(0, 0, 0, 0);
        label.SetZeBorderColor(0, 0, 0, 0);
        label.SetBorderSize(1);
        label.SetZeEditBackColor(0, 0, 0, 0);
        label.SetZeEditOutlineColor(0, 0, 0, 0);
        label.SetZeEditTextColor(0, 0, 0, 255);
        label.SetFont("Arial", 12, false, false);
        label.SetMultiLineEdit(false);
        label._SetIsNumberEditor(false);
        label.SetWantsMouseNotifications(false);
        AddComponent(label);
    }

    @Override
    public void Initialize() {}
}
