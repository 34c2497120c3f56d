package ombrix.processors;

/** A two-pole, two-zero filter; its responses are named here. */
public class BiQuadFilter
{
    public enum FilterType { PEAKINGEQ, LOWSHELF, HIGHSHELF, LOWPASS, HIGHPASS, BANDPASS, NOTCH }
}
