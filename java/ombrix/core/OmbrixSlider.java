package ombrix.core;

public class OmbrixSlider extends OmbrixComponent
{
    /** The value last reported by the host. */
    protected double value = 0.0;

    /**
     * The value changed. From the host (fromModule false, message thread) the module's Notify hears Slider_Changed
     * with the new value; the module's own change (fromModule true) shows on the panel and is not reported back.
     */
    public void SetValue(double newValue, boolean fromModule)
    {
        value = newValue;
        if (fromModule)
            ShowValueFromModule(newValue);
        else
            NotifyModule(OmbrixModule.ModuleNotifications.Slider_Changed, newValue, 0, 0, 0, null);
    }

    public double GetValue()
    {
        return value;
    }


    public OmbrixSlider() {}

    public OmbrixSlider(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixSlider(String name, String displayName, OmbrixModule module, boolean vertical, double minimum, double maximum, double defaultValue, int numberOfStops)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateSliderGUIObject(moduleID, vertical, minimum, maximum, defaultValue, numberOfStops);
    }

    /** The text shown after the value in the slider's tooltip. */
    protected String units = "";
    /** The tooltip shows the value times 100 with a percent sign. */
    protected boolean valueInPercent = false;

    public void SetRangeSkewValue(double skew, boolean fromMidpoint) { _SetRangeSkewValue(skew, fromMidpoint); }
    public void SetMidpointValue(double value) { _SetMidpointValue(value); }
    public void SetRangeMinBlankPixels(int pixels) { _SetRangeMinBlankPixels(pixels); }
    public void SetRangeMaxBlankPixels(int pixels) { _SetRangeMaxBlankPixels(pixels); }
    public void SetUnits(String text) { units = text != null ? text : ""; }
    public String GetUnits() { return units; }
    public void DisplayValueInPercent(boolean inPercent) { valueInPercent = inPercent; }
    public boolean IsValueDisplayedInPercent() { return valueInPercent; }

    // @native-methods
}
