package com.example.library;

// A library class of the debugger's stop tests: no editor tab shows its source.
public class Gauge
{
    public static int Read (int scale)
    {
        int reading = scale * 14;                       // @gauge-read
        return reading;
    }
}
