package ombrix.sources;

import ombrix.core.Values;

/** A sine and pulse oscillator at the engine's fixed rate of 48000 samples per second. */
public class AnalogOscillator
{
    public static final double SAMPLE_RATE = Values.SampleRate;

    private double frequency = 440.0;
    private double phase = 0.0;
    private double pulseWidth = 0.5;

    public AnalogOscillator() {}

    public AnalogOscillator(double frequency)
    {
        SetFrequency(frequency);
    }

    /** The frequency in Hz; negative values count as 0, values past half the rate as half the rate. */
    public void SetFrequency(double hz)
    {
        frequency = Math.max(0.0, Math.min(hz, SAMPLE_RATE / 2));
    }

    public double GetFrequency() { return frequency; }

    /** The part of each cycle the pulse stays high, 0.01 to 0.99. */
    public void SetPulseWidth(double width)
    {
        pulseWidth = Math.max(0.01, Math.min(width, 0.99));
    }

    public void Reset() { phase = 0.0; }

    /** The sine at the current phase, -1 to 1. */
    public double GetSineValue() { return Math.sin(2.0 * Math.PI * phase); }

    /** The pulse at the current phase: 1 while high, -1 while low. */
    public double GetPulseValue() { return phase < pulseWidth ? 1.0 : -1.0; }

    /** Moves on by one sample. */
    public void Advance()
    {
        phase += frequency / SAMPLE_RATE;
        if (phase >= 1.0)
            phase -= Math.floor(phase);
    }
}
