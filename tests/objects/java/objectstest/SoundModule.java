// A module that makes sounds, a sound view and an audio device for the
// tests, and writes down what the host tells them.
package objectstest;
import ombrix.core.*;

public class SoundModule extends OmbrixModule
{
    public SoundModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize() {}

    public final StringBuffer events = new StringBuffer();

    public String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }

    // ---- Sounds
    public OmbrixSound sound;
    public OmbrixSoundView view;

    public long MakeSound()
    {
        sound = new OmbrixSound(this) {
            @Override public void OnSoundPlayback() { events.append("play;"); }
            @Override public void OnSoundStop() { events.append("stop;"); } };
        return sound.CreateSoundObject(moduleID);
    }

    public long MakeView(boolean clickable, int msPerPoint)
    {
        view = new OmbrixSoundView(this) {
            @Override public void OnSoundPlayback() { events.append("viewplay;"); }
            @Override public void OnSoundStop() { events.append("viewstop;"); } };
        return view.CreateSoundViewObject(moduleID, clickable, msPerPoint);
    }

    /** Sample data: a ramp of `count` samples, right channel negated unless it is left out. */
    public boolean LoadRamp(int count, int rate, boolean withRight, int arrayLength)
    {
        float[] left = new float[arrayLength];
        float[] right = withRight ? new float[arrayLength] : null;
        for (int i = 0; i < arrayLength; ++i)
        {
            left[i] = i / (float) Math.max(1, count);
            if (right != null)
                right[i] = -left[i];
        }
        return sound.LoadAudioData(left, right, count, rate);
    }

    public boolean LoadRampInto(OmbrixSound target, int count, int rate)
    {
        float[] left = new float[count];
        for (int i = 0; i < count; ++i)
            left[i] = (i % 100) / 100.0f - 0.5f;
        return target.LoadAudioData(left, null, count, rate);
    }

    public float[] readLeft, readRight;

    public int Read(int count, boolean withRight)
    {
        readLeft = new float[count];
        readRight = withRight ? new float[count] : null;
        return sound.ReadSamples(count, readLeft, readRight);
    }

    // ---- Audio device
    public OmbrixAudioDevice device;
    public volatile int calls = 0;
    public volatile int lastInputs = -1, lastOutputs = -1, lastSamples = -1;
    public volatile float lastInputSample = 0.0f;

    public long MakeDevice()
    {
        device = new OmbrixAudioDevice(this) {
            @Override public void AudioDeviceCallback(java.nio.FloatBuffer[] inputs, java.nio.FloatBuffer[] outputs, int numSamples)
            {
                ++calls;
                lastInputs = inputs != null ? inputs.length : 0;
                lastOutputs = outputs != null ? outputs.length : 0;
                lastSamples = numSamples;
                if (inputs != null && inputs.length > 0)
                    lastInputSample = inputs[0].get(numSamples - 1);
                if (outputs != null)
                    for (int ch = 0; ch < outputs.length; ++ch)
                        for (int i = 0; i < numSamples; ++i)
                            outputs[ch].put(i, 0.25f * (ch + 1));
            } };
        return device.CreateAudioDeviceObject(moduleID);
    }
}
