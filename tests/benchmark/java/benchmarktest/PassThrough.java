// A small module for the audio path benchmark: it passes its input to its
// output through a one-pole low-pass and, once a block, sets its meter and
// blinks its LED (or not, to measure what those cost).
package benchmarktest;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class PassThrough extends OmbrixModule
{
    public Jack input, output;
    public OmbrixVUMeter meter;
    public OmbrixLED led;
    public boolean showActivity = true;
    private double state = 0.0;
    private double peak = 0.0;
    private int sample = 0;

    public PassThrough(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize()
    {
        input = new OmbrixAudioJack("in", "In", this, JackType.JackType_AudioInput);
        output = new OmbrixAudioJack("out", "Out", this, JackType.JackType_AudioOutput);
        meter = new OmbrixVUMeter("meter", "Meter", this);
        led = new OmbrixLED("led", "LED", this);
    }

    @Override
    public void ProcessSample()
    {
        double x = input.GetValue();
        state += 0.2 * (x - state);
        output.SetValue(state);
        peak = Math.max(peak, Math.abs(state));
        if (++sample == 128)
        {
            sample = 0;
            if (showActivity)
            {
                meter.UpdateGUIValue(peak / 5.0);
                led.SetMomentaryBlink(50);
            }
            peak = 0.0;
        }
    }
}
