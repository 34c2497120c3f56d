package ombrix.core;

public class OmbrixKnob extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /**
     * The value changed. From the host (fromModule false, message thread) the module's Notify hears Knob_Changed
     * with the new value; the module's own change (fromModule true) shows on the panel and is not reported back.
     */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
        if (fromModule)
            ShowValueFromModule(newValue);
        else
            NotifyModule(OmbrixModule.ModuleNotifications.Knob_Changed, newValue, 0, 0, 0, null);
    }

    public double GetValue()
    {
        return value;
    }


    public OmbrixKnob() {}

    public OmbrixKnob(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixKnob(String name, String displayName, OmbrixModule module, double minimum, double maximum, double defaultValue)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateKnobGUIObject(moduleID, minimum, maximum, defaultValue);
    }

    /** The text shown after the value in the knob's tooltip. */
    protected String units = "";
    /** The tooltip shows the value times 100 with a percent sign. */
    protected boolean valueInPercent = false;

    public void SetRange(double minimum, double maximum, double defaultValue, boolean levelFromCenter, int numberOfStops)
    {
        SetKnobRange(minimum, maximum, defaultValue, levelFromCenter, numberOfStops);
    }

    /** Angles in degrees clockwise from 12 o'clock, for the minimum and the maximum. */
    public void SetKnobParams(double startAngle, double endAngle)
    {
        SetKnobParams((float) startAngle, (float) endAngle);
    }

    public void SetRingSkin(String skinName) { _SetRingSkin(skinName != null ? skinName : ""); }
    public void SetKnobAdjustsRing(boolean knobAdjustsRing) { _SetKnobAdjustsRing(knobAdjustsRing); }
    public void SetRingValue(double value) { _SetRingValue(value); }
    public void SetRangeSkewValue(double skew, boolean fromMidpoint) { _SetRangeSkewValue(skew, fromMidpoint); }
    public void SetMidpointValue(double value) { _SetMidpointValue(value); }
    public void SetUnits(String text) { units = text != null ? text : ""; }
    public String GetUnits() { return units; }
    public void DisplayValueInPercent(boolean inPercent) { valueInPercent = inPercent; }
    public boolean IsValueDisplayedInPercent() { return valueInPercent; }

    // @native-methods
}
