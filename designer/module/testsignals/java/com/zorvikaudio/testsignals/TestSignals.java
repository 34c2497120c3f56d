package com.zorvikaudio.testsignals;

import ombrix.core.*;
import ombrix.core.Jack.JackType;
import ombrix.core.OmbrixModule.IOPanelValues;
import ombrix.sources.AnalogOscillator;
import ombrix.utility.SmoothValue;

/**
 * The test-signal source beside a module under test: it plays the host's part in the test cabinet. It turns the
 * block's MIDI into pitch, gate, trigger, velocity and controller voltages, plays a sine, a square, the device input
 * or an audio file into the rack, runs every module of the rack sample by sample, and hands back what reaches the
 * host.
 */
public class TestSignals extends OmbrixModule
{
    static final double SEMITONE = (double) (1.0f / 12.0f);
    static final int MAX_VOICES = OmbrixObjects.MAX_POLY_VOICES;

    public static class Voice
    {
        public double frequency;
        public double velocity;
        public int note;
        public long noteID;
        public boolean gate;
    }

    double tempo = 120;
    final java.util.ArrayDeque<Integer> keyStack = new java.util.ArrayDeque<>();
    double cv = 0;
    boolean gate = false, lastgate = false, trigger = false, retrigger = false;
    int currentNote = -1;
    final AnalogOscillator pulseWave = new AnalogOscillator(440.0);
    double pulseWaveFreq = 440.0;
    final SmoothValue smoothVolume = new SmoothValue(1.0), smoothModWheel = new SmoothValue(0.0);
    final SmoothValue smoothPitchBend = new SmoothValue(0.0), smoothAftertouch = new SmoothValue(0.0);
    double pitchBend = 0, modWheel = 0, aftertouch = 0, sustain = 0, velocity = 0;
    volatile int externalAudioMode = 0;
    volatile boolean hasMidiInput = false;
    final Voice[] voices = new Voice[MAX_VOICES];
    long noteID = 0;
    int nextVoice = 0;

    Jack pitchFromHost, gateFromHost, triggerFromHost, midiFromHost, monoOutput, leftOutput, rightOutput;
    Jack leftToHost, rightToHost, polyPitchFromHost, polyGateFromHost;
    OmbrixKnob frequencyKnob, volumeKnob;
    OmbrixLED midiLed;

    public TestSignals(long moduleID, OmbrixObjects objects)
    {
        super(moduleID, objects, "Test Signals", ModuleType.ModuleType_Utility, 2.4);
        pitchFromHost = AddJack(new OmbrixAudioJack("Pitch From Host", "", this, JackType.JackType_AudioOutput), 4, 27, 37, "Jack Straight");
        gateFromHost = AddJack(new OmbrixAudioJack("Gate From Host", "", this, JackType.JackType_AudioOutput), 39, 27, 37, "Jack Straight");
        triggerFromHost = AddJack(new OmbrixAudioJack("Trigger From Host", "", this, JackType.JackType_AudioOutput), 76, 27, 37, "Jack Straight");
        midiFromHost = AddJack(new OmbrixMidiJack("MIDI From Host", "", this, JackType.JackType_MidiOutput), 112, 26, 57, "MIDI Jack");
        monoOutput = AddJack(new OmbrixAudioJack("mono output", "", this, JackType.JackType_AudioOutput), 41, 244, 37, "Jack Straight");
        leftOutput = AddJack(new OmbrixAudioJack("Test Signal Left Output", "", this, JackType.JackType_AudioOutput), 82, 244, 37, "Jack Straight");
        rightOutput = AddJack(new OmbrixAudioJack("Test Signal Right Output", "", this, JackType.JackType_AudioOutput), 121, 244, 37, "Jack Straight");
        leftToHost = AddJack(new OmbrixAudioJack("Left Output To Host", "", this, JackType.JackType_AudioInput), 82, 304, 37, "Jack Straight");
        rightToHost = AddJack(new OmbrixAudioJack("Right Output To Host", "", this, JackType.JackType_AudioInput), 121, 304, 37, "Jack Straight");

        AddToggle("oscillator toggle button", 64, 199, 2, true, "Red Square", "button-label-sine.svg", null, 8);
        AddToggle("Ext In toggle button", 97, 184, 2, false, "Red Square", null, "EXT IN", 8);
        AddToggle("AUDIO FILE toggle button", 127, 184, 2, false, "Red Square", null, "FILE", 8);
        frequencyKnob = AddKnob("osc frequency", 1, 2000, 440, 13, 173, "Crescent White/Red", 440);
        volumeKnob = AddKnob("volume knob", 0, 2, 1, 41, 307, "Ramp White/Red", 1);
        AddButton("playButton", 4, 125, "Green Square", "button-label-play.svg", null);
        AddButton("stopButton", 35, 125, "Red Square", "button-label-stop.svg", null);
        AddButton("loadFileButton", 128, 125, "Green Square", null, "LOAD");
        AddToggle("loopButton", 97, 125, 0, false, "Purple Square", null, "LOOP", 9);
        AddButton("rewindButton", 66, 125, "Blue Square", "button-label-rewind-full.svg", null);
        AddToggle("squareWaveButton", 64, 169, 2, false, "Red Square", "button-label-pulse.svg", null, 8);

        OmbrixSlider progress = new OmbrixSlider("Progress Slider", "", this, false, 0.0, 1.0, 0.0, 0);
        Place(progress, 6, 158, 151, 5, "Magenta Progress Bar");
        progress.DisplayValueInPercent(false);

        polyPitchFromHost = AddJack(new OmbrixPolyJack("Poly Pitch From Host", "", this, JackType.JackType_PolyOutput), 10, 76, 25, "Poly Jack Straight");
        polyGateFromHost = AddJack(new OmbrixPolyJack("Poly Gate From Host", "", this, JackType.JackType_PolyOutput), 45, 76, 25, "Poly Jack Straight");
        midiLed = new OmbrixLED("MIDI From Host LED", "", this);
        Place(midiLed, 157, 21, 11, 11, "Red");

        canBeBypassed = false;
        _SetSkinOfModule();
    }

    private void _SetSkinOfModule()
    {
        SetSkin("86c01f65b8394d4d8c40be92cefd34e9");
    }

    private void Place(OmbrixComponent control, int x, int y, int width, int height, String skin)
    {
        control.SetPosition(x, y);
        control.SetSize(width, height);
        control.SetSkin(skin);
        control.SetWantsMouseNotifications(false);
        AddComponent(control);
    }

    private Jack AddJack(Jack jack, int x, int y, int size, String skin)
    {
        Place(jack, x, y, size, size, skin);
        return jack;
    }

    private void Overlay(OmbrixButton button, String image, String text, int fontSize)
    {
        if (image != null)
            button._SetImageOverlay(image);
        if (text != null)
        {
            button._SetOverlayText(text);
            button._SetOverlayTextFont("<Sans-Serif>", fontSize, false, false);
            button._SetOverlayTextColor(0, 0, 0, 255);
        }
        button._SetOverlayTextJustification(OmbrixButton.Justification.Centered);
        button._SetOverlayArea(0, 0, 0, 0);
        button._ShowOverlay(true);
    }

    private void AddToggle(String name, int x, int y, long group, boolean on, String skin, String image, String text, int fontSize)
    {
        OmbrixToggle toggle = new OmbrixToggle(name, "", this, on, group);
        Place(toggle, x, y, 31, 31, skin);
        Overlay(toggle, image, text, fontSize);
    }

    private void AddButton(String name, int x, int y, String skin, String image, String text)
    {
        OmbrixButton button = new OmbrixButton(name, "", this);
        Place(button, x, y, 31, 31, skin);
        Overlay(button, image, text, 8);
        button._SetAutoRepeat(false);
    }

    private OmbrixKnob AddKnob(String name, double min, double max, double value, int x, int y, String ring, double centre)
    {
        OmbrixKnob knob = new OmbrixKnob(name, "", this, min, max, value);
        Place(knob, x, y, 35, 35, "Cosmo Small");
        knob.SetRingSkin(ring);
        knob.SetMidpointValue(centre);
        knob.SetRange(min, max, value, false, 0);
        knob.SetKnobParams(225.0, 135.0);
        knob.DisplayValueInPercent(false);
        knob.SetKnobAdjustsRing(true);
        return knob;
    }

    // ---- OmbrixModule

    @Override
    public void Initialize()
    {
        pulseWaveFreq = frequencyKnob.GetValue() > 0 ? frequencyKnob.GetValue() : 440.0;
        pulseWave.SetFrequency(pulseWaveFreq);
        smoothVolume.SetValueImmediately(volumeKnob.GetValue() > 0 ? volumeKnob.GetValue() : 1.0);
        externalAudioMode = 0;
        for (int i = 0; i < voices.length; ++i)
            voices[i] = new Voice();
        StartGuiUpdateTimer(50);
    }

    @Override
    public boolean Notify(OmbrixComponent component, ModuleNotifications notification, double value, long longValue, int x, int y, Object object)
    {
        String name = component != null ? component.componentName : "";
        switch (notification)
        {
            case Knob_Changed:
                if (name.equals("volume knob"))
                    smoothVolume.SetValue(value);
                else if (name.equals("osc frequency"))
                {
                    pulseWaveFreq = value;
                    pulseWave.SetFrequency(value);
                }
                break;
            case Button_Changed:
                if (value == 1.0)
                {
                    if (name.equals("oscillator toggle button")) externalAudioMode = 0;
                    else if (name.equals("Ext In toggle button")) externalAudioMode = 1;
                    else if (name.equals("AUDIO FILE toggle button")) externalAudioMode = 2;
                    else if (name.equals("squareWaveButton")) externalAudioMode = 3;
                }
                break;
            case GUI_Update_Timer:
                if (hasMidiInput)
                {
                    midiLed.SetMomentaryBlink(100);
                    hasMidiInput = false;
                }
                break;
            default:
                break;
        }
        return false;
    }

    @Override
    public void ProcessSample() {}

    @Override
    public void OnUndoRedo(String undoType, double value, Object data) {}

    @Override
    public byte[] GetStateInformation() { return null; }

    @Override
    public void SetStateInformation(byte[] state) {}

    public void SetTempo(double bpm)
    {
        if (bpm == tempo)
            return;
        tempo = bpm;
        if (objects != null)
            objects.SetTempo(bpm);
    }

    /** The rack's poly voices, never more than the voices kept here. */
    int PolyVoices()
    {
        int n = objects != null ? objects.GetNumberOfPolyVoices() : 1;
        return Math.max(1, Math.min(n, MAX_VOICES));
    }

    // ---- The block

    public void MixSamples(int count, java.nio.ByteBuffer left, java.nio.ByteBuffer right, int midiCount, int[] midi)
    {
        OmbrixSystem.PrepareProcessor();
        java.nio.DoubleBuffer l = left.order(java.nio.ByteOrder.LITTLE_ENDIAN).asDoubleBuffer();
        java.nio.DoubleBuffer r = right.order(java.nio.ByteOrder.LITTLE_ENDIAN).asDoubleBuffer();

        if (midiFromHost.IsConnected())
            midiFromHost.ClearMessages();
        int event = 0;
        int due = -1;
        if (midiCount > 0 && midi != null && midi.length >= 4)
        {
            hasMidiInput = true;
            due = midi[3];
        }
        int events = midi != null ? Math.min(midiCount, midi.length / 4) : 0;

        OmbrixObjects o = objects;
        synchronized (o.GetModuleListLock())
        {
            o.UpdateModuleLists();
            o.PreMix(count);
            int polyVoices = PolyVoices();
            for (int i = 0; i < count; ++i)
            {
                midiFromHost.ClearMessages();
                o.GetHostMidiInput().clear();
                while (due == i && event < events)
                {
                    ProcessMidiCommand(midi[4 * event], midi[4 * event + 1], midi[4 * event + 2]);
                    ++event;
                    due = event < events ? midi[4 * event + 3] : -1;
                }

                pitchFromHost.SetValue(cv);
                o.GetHostCable(IOPanelValues.IOPanel_Pitch).SetValue(cv);
                o.GetHostCable(IOPanelValues.IOPanel_Velocity).SetValue(velocity);
                o.GetHostCable(IOPanelValues.IOPanel_Bend).SetValue(smoothPitchBend.GetSmoothValue());
                o.GetHostCable(IOPanelValues.IOPanel_Aftertouch).SetValue(smoothAftertouch.GetSmoothValue());
                o.GetHostCable(IOPanelValues.IOPanel_ModWheel).SetValue(smoothModWheel.GetSmoothValue());
                o.GetHostCable(IOPanelValues.IOPanel_Sustain).SetValue(sustain);

                double trig = trigger ? 5.0 : 0.0;
                trigger = false;
                triggerFromHost.SetValue(trig);
                o.GetHostCable(IOPanelValues.IOPanel_Trigger).SetValue(trig);

                double g = 0.0;
                if (gate && ! retrigger)
                {
                    g = 5.0;
                    lastgate = true;
                }
                else
                    lastgate = false;
                retrigger = false;
                gateFromHost.SetValue(g);
                o.GetHostCable(IOPanelValues.IOPanel_Gate).SetValue(g);

                for (int v = 0; v < polyVoices; ++v)
                {
                    Voice voice = voices[v];
                    double vg = voice.gate ? 5.0 : 0.0;
                    polyPitchFromHost.SetPolyValue(v, voice.frequency);
                    o.GetHostCable(IOPanelValues.IOPanel_PolyPitch).SetPolyValue(v, voice.frequency);
                    polyGateFromHost.SetPolyValue(v, vg);
                    o.GetHostCable(IOPanelValues.IOPanel_PolyGate).SetPolyValue(v, vg);
                    o.GetHostCable(IOPanelValues.IOPanel_PolyVelocity).SetPolyValue(v, voice.velocity);
                }

                double sl, sr;
                int mode = externalAudioMode;
                if (mode == 0 || mode == 3)
                {
                    sl = sr = mode == 0 ? pulseWave.GetSineValue() : pulseWave.GetPulseValue();
                    pulseWave.Advance();
                }
                else
                {
                    sl = l.get(i) * 5.0;
                    sr = r.get(i) * 5.0;
                }
                leftOutput.SetValue(sl);
                o.SetHostAudioInput(0, sl);
                rightOutput.SetValue(sr);
                o.SetHostAudioInput(1, sr);
                monoOutput.SetValue((sl + sr) * 0.5);

                o.ResetHostOutputBuses();
                o.Mix();

                double volume = smoothVolume.GetSmoothValue() * 0.2;
                double outL = leftToHost.GetValue() * volume;
                double outR = rightToHost.IsConnected() ? rightToHost.GetValue() * volume : outL;
                outL += o.GetHostOutputBus(0) * volume;
                outR += o.GetHostOutputBus(1) * volume;
                l.put(i, outL);
                r.put(i, outR);
            }
            o.PostMix();
        }
    }

    static double Pitch(int note)
    {
        return (note - 36) * SEMITONE;
    }

    void ProcessMidiCommand(int status, int data1, int data2)
    {
        int command = status & 0xf0;
        int channel = status & 0x0f;
        if (command == 0x90 && data2 == 0)
        {
            command = 0x80;
            status = 0x80 | channel;
        }

        if (command == 0x90)
        {
            keyStack.push(data1);
            currentNote = data1;
            if (lastgate)
                retrigger = true;
            gate = true;
            trigger = true;
            cv = Pitch(data1);
            VoiceOn(data1, data2);
        }
        else if (command == 0x80)
        {
            keyStack.remove(Integer.valueOf(data1));
            if (data1 == currentNote)
            {
                if (! keyStack.isEmpty())
                {
                    currentNote = keyStack.peek();
                    gate = trigger = retrigger = true;
                    cv = Pitch(currentNote);
                }
                else
                    gate = false;
            }
            VoiceOff(data1);
        }
        else if (command == 0xe0)
        {
            int v = (data1 | (data2 << 7)) - 8192;
            pitchBend = v >= 0 ? v / 8191.0 * 5.0 : v / 8192.0 * 5.0;
            smoothPitchBend.SetValue(pitchBend);
        }
        else if (command == 0xd0)
        {
            aftertouch = data1 / 127.0 * 5.0;
            smoothAftertouch.SetValue(aftertouch);
        }
        else if (command == 0xb0)
        {
            if (data1 == 1)
            {
                modWheel = data2 / 127.0 * 5.0;
                smoothModWheel.SetValue(modWheel);
            }
            else if (data1 == 64)
                sustain = data2 / 127.0 * 5.0;
        }

        try
        {
            javax.sound.midi.ShortMessage message = new javax.sound.midi.ShortMessage(status, data1, data2);
            if (midiFromHost.IsConnected())
                midiFromHost.AddMessage(message);
            if (objects != null)
                objects.GetHostMidiInput().add(message);
        }
        catch (javax.sound.midi.InvalidMidiDataException e)
        {
            OmbrixSystem.LogError("Invalid MIDI data received! " + status + ", " + data1 + ", " + data2 + ", " + e.getMessage());
        }
    }

    void VoiceOn(int note, int data2)
    {
        int n = PolyVoices();
        Voice taken = null;
        Voice free = null;
        for (int k = 0; k < n && taken == null; ++k)
        {
            Voice v = voices[(nextVoice + k) % n];
            if (v.note == note && (v.gate || v.noteID > 0))
                taken = v;
            else if (free == null && ! v.gate)
                free = v;
        }
        if (taken == null)
            taken = free;
        if (taken != null)
            nextVoice = (nextVoice + 1) % n;
        else
        {
            for (int k = 0; k < n; ++k)
                if (voices[k].noteID > 0 && (taken == null || voices[k].noteID > taken.noteID))
                    taken = voices[k];
            if (taken == null)
                taken = voices[0];
        }
        taken.note = note;
        taken.frequency = Pitch(note);
        taken.velocity = data2 / 127.0 * 5.0;
        taken.noteID = noteID++;
        taken.gate = true;
    }

    void VoiceOff(int note)
    {
        int n = PolyVoices();
        for (int k = 0; k < n; ++k)
            if (voices[k].gate && voices[k].note == note)
            {
                voices[k].gate = false;
                return;
            }
    }
}
