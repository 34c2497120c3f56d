package ombrix.utility;

import ombrix.core.Values;

/** A value that glides to each new target instead of jumping, so control changes do not click. */
public class SmoothValue
{
    private double target;
    private double current;
    private double coefficient;

    /** Starts at the value; reaches most of the way to a new target in about `milliseconds`. */
    public SmoothValue(double value, double milliseconds)
    {
        target = current = value;
        SetTime(milliseconds);
    }

    public SmoothValue(double value)
    {
        this(value, 20.0);
    }

    public void SetTime(double milliseconds)
    {
        double samples = Math.max(1.0, milliseconds * Values.SamplesPerMs);
        coefficient = Math.exp(-1.0 / samples);
    }

    /** The value to glide to. */
    public void SetValue(double value) { target = value; }

    /** Jumps to the value at once. */
    public void SetValueImmediately(double value) { target = current = value; }

    public double GetTargetValue() { return target; }

    /** The next smoothed value; call once per sample. */
    public double GetSmoothValue()
    {
        current = target + (current - target) * coefficient;
        if (Math.abs(current - target) < 1e-9)
            current = target;
        return current;
    }

    /** The value reached so far, without moving on. */
    public double GetCurrentValue() { return current; }
}
