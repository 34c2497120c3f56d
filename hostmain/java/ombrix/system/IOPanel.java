package ombrix.system;

import ombrix.core.*;
import ombrix.core.Jack.JackType;
import java.lang.management.GarbageCollectorMXBean;
import java.lang.management.ManagementFactory;
import java.nio.DoubleBuffer;
import java.nio.IntBuffer;

// The host's built-in input/output panel: the rack's audio and MIDI
// connections, transport, tempo, recording and the variation buttons. The
// host's audio code drives it through the methods below; each call is also
// written to a call log that the host's tests read.
public class IOPanel extends OmbrixModule
{
    private static final StringBuilder calls = new StringBuilder();

    private double tempo = 120.0;
    private boolean mixingPaused = false;
    private boolean playing = false;
    private int numerator = 4, denominator = 4;
    private double playPosition = 0.0;
    private final int[] pendingMidi = new int[0];

    public IOPanel(long moduleID, OmbrixObjects objects)
    {
        super(moduleID, objects, "Input/Output", ModuleType.ModuleType_Utility, 1.0);
        // Audio from and to the sound card: 16 in, 16 out.
        for (int i = 0; i < 16; ++i)
            AddJack(new OmbrixAudioJack("Audio In " + (i + 1), "", this, JackType.JackType_AudioOutput), 40 + i * 26, 20);
        for (int i = 0; i < 16; ++i)
            AddJack(new OmbrixAudioJack("Audio Out " + (i + 1), "", this, JackType.JackType_AudioInput), 40 + i * 26, 80);
        AddJack(new OmbrixMidiJack("MIDI In", "", this, JackType.JackType_MidiOutput), 480, 20);

        AddButton("Save Variation", 560, 20, 90);
        AddButton("Variation Name Selector", 560, 50, 140);
        AddButton("Select Record Folder", 720, 20, 120);
        AddButton("Snap-Previous", 560, 80, 76);
        AddButton("Snap-Next", 644, 80, 60);
        AddToggleButton("Play", 720, 50);
        AddToggleButton("Record", 790, 50);
        canBeBypassed = false;
    }

    // The bus platter of the panel's audio inputs.
    private MultiJack busPlatter;

    @Override public void Initialize()
    {
        busPlatter = new MultiJack("Audio Bus", "", this, JackType.JackType_AudioInput);
    }

    private void AddJack(Jack jack, int x, int y)
    {
        jack.SetPosition(x, y);
        jack.SetSize(24, 24);
        AddComponent(jack);
    }

    private void AddButton(String name, int x, int y, int width)
    {
        OmbrixButton button = new OmbrixButton(name, name, this);
        button.SetPosition(x, y);
        button.SetSize(width, 22);
        Caption(button, name);
        AddComponent(button);
    }

    private void AddToggleButton(String name, int x, int y)
    {
        OmbrixToggle toggle = new OmbrixToggle(name, name, this, false, 0);
        toggle.SetPosition(x, y);
        toggle.SetSize(60, 22);
        Caption(toggle, name);
        AddComponent(toggle);
    }

    // The panel has no button skins: each button shows its name.
    private void Caption(OmbrixButton button, String text)
    {
        button._SetOverlayText(text);
        button._SetOverlayTextFont("<Sans-Serif>", 11, false, false);
        button._SetOverlayTextColor(225, 225, 225, 255);
        button._SetOverlayTextJustification(OmbrixButton.Justification.Centered);
        button._SetOverlayArea(0, 0, 0, 0);
        button._ShowOverlay(true);
    }

    private static synchronized void Note(String call)
    {
        calls.append(call).append(';');
    }

    // The calls since the last time, "SetTempo 90.0;PauseMixing false gc 3;".
    public static synchronized String TakeCalls()
    {
        String text = calls.toString();
        calls.setLength(0);
        return text;
    }

    // Collections the JVM has run so far.
    public static long CollectionCount()
    {
        long total = 0;
        for (GarbageCollectorMXBean bean : ManagementFactory.getGarbageCollectorMXBeans())
            total += Math.max(0, bean.getCollectionCount());
        return total;
    }

    public void MixSamples(int numSamples, DoubleBuffer in1, DoubleBuffer in2, DoubleBuffer in3, DoubleBuffer in4,
                           DoubleBuffer out1, DoubleBuffer out2, DoubleBuffer out3, DoubleBuffer out4,
                           int numMidi, IntBuffer midi)
    {
    }

    public void PauseMixing(boolean pause)
    {
        mixingPaused = pause;
        Note("PauseMixing " + pause + " gc " + CollectionCount());
    }

    public void SetPlaying(boolean isPlaying, int samplePosition)
    {
        playing = isPlaying;
        Note("SetPlaying " + isPlaying + " " + samplePosition);
    }

    public void SetTempo(double bpm)
    {
        tempo = bpm;
        Note("SetTempo " + bpm);
    }

    public void SetTimeSignature(int top, int bottom)
    {
        numerator = top;
        denominator = bottom;
        Note("SetTimeSignature " + top + "/" + bottom);
    }

    public void SetPlayPosition(double beats, double seconds)
    {
        playPosition = beats;
    }

    public int GetNumMIDIOutputMessages()
    {
        return pendingMidi.length / 4;
    }

    public void GetMIDIOutputMessages(IntBuffer out)
    {
    }

    // What the panel holds, for the host's state; a restored state brings
    // the tempo back.
    @Override public byte[] GetStateInformation()
    {
        return Double.toString(tempo).getBytes();
    }

    @Override public void SetStateInformation(byte[] data)
    {
        try { tempo = Double.parseDouble(new String(data)); } catch (NumberFormatException e) { }
        Note("SetStateInformation " + tempo);
    }
}
